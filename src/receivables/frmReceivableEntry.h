#pragma once
// The receivable entry ("Receivable Entry"): late charges for one billed
// patient. The billed-patient search hands it the patient; it hosts the
// charge-entry panel through its own charge context, posts the grid as late
// charges under one charge slip (Save, Save/Print), and opens the patient's
// list of charges and the receivable reprint. A window serves one patient
// and is made anew for the next.
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeHost.h"
#include "receivables/BilledPatientChoice.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace charging::panel { class ChargeEntryPanel; }

namespace receivables {

class frmReceivableEntry : public QDialog, public charging::panel::ChargeHost {
    Q_OBJECT
    Q_PROPERTY(QString IdNum WRITE setIdNum)
public:
    explicit frmReceivableEntry(QWidget* parent = nullptr);
    ~frmReceivableEntry() override;
    // The window's size where the screen has room for it.
    static QSize DesignedSize();

    // ChargeHost
    charging::panel::ChargeHostKind HostKind() const override
    {
        return charging::panel::ChargeHostKind::ReceivableEntry;
    }
    charging::panel::ChargeContext& Context() override { return m_charge; }
    void EnableSaveButtons() override;

    charging::panel::ChargeEntryPanel& panel() const { return *m_panel; }
    // Stores the IdNum as the program's current one (strCurrentIdNum).
    void setIdNum(const QString& idNum);
    // The patient the search chose; call before the window is shown.
    void PutPatient(const ReceivablePatient& patient);
    // The slip of the last save ("" before one).
    QString LastChargeSlip() const { return m_chargeSlip; }

    void Form_Load();
    // Posts the grid (the save buttons' fifth step); true after a commit.
    bool Save_Request();
    void cmdSave_Click();   // "Save/Print"
    void Command1_Click();  // "Save"
    void cmdIgnore_Click();
    void cmdList_Click();
    void cmdRePrint_Click();
    void cmdOptions_Click();

    QLineEdit *txtPatient, *txtDoctor1, *txtDoctor2, *txtDoctor3, *txtId, *txtPno, *txtDateAdmitted, *txtRoom,
        *txtDiagnosis, *txtCompany, *txtDob, *txtSex, *txtStatus, *txtAge;
    QPushButton *cmdList, *cmdReprint, *Command1, *cmdSave, *cmdIgnore, *cmdOptions;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool checkBeforeSave();
    void saveButton(bool print);
    void printSlip();
    void logRemark(const QString& remark);

    charging::panel::ChargeContext m_charge;
    charging::panel::ChargeEntryPanel* m_panel = nullptr;
    ReceivablePatient m_patient;
    bool m_loaded = false;
    bool m_closed = false;
    QString m_postingUserID, m_postingUserName, m_chargeSlip;
};

} // namespace receivables
