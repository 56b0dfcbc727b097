#pragma once
// The cash and walk-in patient pick list ("PATIENT'S LIST "): the cash
// patients of one kind whose last name begins with the searched text. A pick
// refuses an admission that is not under cash basis; otherwise it writes the
// program-wide patient values and hands the patient back to its opener
// (Picked()). In walk-in mode, Register records a new walk-in and the list
// comes back showing the walk-ins of that last name.
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
namespace platform::ui { class FlexGrid; }
namespace his::db { class Connection; }

namespace cash {

struct CashPick {
    QString HospNum;
    QString IdNum;
    QString PatientName;
    QString DoctorCode;
    QString DoctorName;
    QString RoomClass;
};

class frmCashWalkIn : public QDialog {
    Q_OBJECT
public:
    // patientType "I", "O" or "W"; searchName the text typed by the opener.
    frmCashWalkIn(const QString& patientType, const QString& searchName, QWidget* parent = nullptr);

    const std::optional<CashPick>& Picked() const { return m_picked; }

    void Form_Load();
    void cmdSearch_Click();
    void txtCash_KeyPress(int& keyAscii);
    // A double-click or a character key on the list.
    void MSHFlexCash_DblClick();
    void cmdRegister_Click();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    his::db::Connection& conn() const;
    // The search of an opening list; in walk-in mode Register is offered.
    void listAsOpened();

    QString m_patientType;
    QString m_searchName;
    bool m_loaded = false;
    std::optional<CashPick> m_picked;
    QLineEdit* txtCash;
    QPushButton* cmdSearch;
    platform::ui::FlexGrid* MSHFlexCash;
    QPushButton* cmdRegister;
    QPushButton* Command1;
};

} // namespace cash
