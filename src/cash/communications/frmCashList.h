#pragma once
// The cash-patient list: finds the patient of a cash communication among the
// in-patients, out-patients or registered cash patients (Register records a
// new one), and on a double-click opens the charge entry (frmCash) filled
// with the patient, the default doctor and the communication. An admission,
// visit or cash patient that cannot be loaded is refused with "No Records
// Found!" and the list stays open.
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform::ui { class FlexGrid; }

namespace cash {

struct CashPatientFill;

// The civil-status text of a registered cash patient's code 0 to 5; "" for
// any other.
QString CashCivilStatusText(const QString& code);

class frmCashList : public QDialog {
    Q_OBJECT
public:
    // name: the search box's text; reference: the chosen communication.
    frmCashList(const QString& name, const QString& reference, QWidget* parent = nullptr);
    ~frmCashList() override;

    void Form_Load();
    void cmdSearch_Click();
    void txtCash_KeyPress(int& keyAscii);
    void cmdRegister_Click();
    void MSHFlexCash_DblClick();

    // What a double-click on the current row hands the charge entry;
    // nullopt (after telling the user) when the patient cannot be loaded.
    std::optional<CashPatientFill> FillForCurrentRow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layOutGrid();
    QString typeCode() const;

    QString m_reference;
    bool m_loaded = false;
    QLineEdit* txtCash;
    QRadioButton* optType[3] = {};
    QPushButton* cmdSearch;
    QPushButton* cmdRegister;
    platform::ui::FlexGrid* MSHFlexCash;
};

} // namespace cash
