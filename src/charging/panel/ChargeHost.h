#pragma once
// What a window that hosts the charge-entry panel gives it. The chart window
// (frmFinal), the cash assessment entry (frmAssessment) and the receivable
// entry (frmReceivableEntry) each implement this and embed one panel.
#include <QString>

namespace charging::panel {

enum class ChargeHostKind {
    Final,           // frmFinal, "Clinical Procedures"
    Assessment,      // frmAssessment, "Cash Assessment Entry"
    ReceivableEntry  // frmReceivableEntry, "Receivable Entry"
};

class ChargeHost {
public:
    virtual ~ChargeHost() = default;

    virtual ChargeHostKind HostKind() const = 0;
    // The text of the patient's admission or visit number box, as it stands
    // (frmFinal and frmReceivableEntry: txtId; frmAssessment: txtIdnum).
    virtual QString HostIdNum() const = 0;
    // The text of the hospital-number box (txtPno; frmAssessment: txtHospNum).
    virtual QString HostHospNum() const = 0;
    // The window's blnInventorySwitch, read once when it loaded.
    virtual bool InventorySwitch() const = 0;
    // Enables the window's two save buttons (cmdSave and Command1;
    // frmAssessment: cmdSave and cmdSavePrint). The panel never disables them.
    virtual void EnableSaveButtons() = 0;
    // Empties txtDoctor, then txtDoctorID (the requesting doctor; in
    // frmAssessment the fee doctor of fmeProfFee).
    virtual void ClearDoctorBoxes() = 0;
};

} // namespace charging::panel
