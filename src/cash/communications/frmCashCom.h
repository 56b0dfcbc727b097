#pragma once
// The list of cash communications ("CASH COMMUNICATION"): pending requests
// for procedures of patients who pay in cash, searched by the patient's last
// name as it is typed. A double-click keeps the communication's reference and
// opens the cash-patient list on the patient's name.
#include <QDialog>

class QLineEdit;
namespace platform { class RowSet; }
namespace platform::ui { class FlexGrid; }

namespace cash {

class frmCashCom : public QDialog {
    Q_OBJECT
public:
    explicit frmCashCom(QWidget* parent = nullptr);
    ~frmCashCom() override;

    void Form_Load();
    // Lists the communications of the patients whose last name starts with
    // the text (the box's text once a key has changed it).
    void txtSearch_Change(const QString& text);
    void MSHFlexCashcom_DblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bind(platform::RowSet rows);

    bool m_loaded = false;
    QLineEdit* txtSearch;
    platform::ui::FlexGrid* MSHFlexCashcom;
};

} // namespace cash
