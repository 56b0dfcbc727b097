#pragma once
// What a window that hosts the charge-entry panel gives it. The chart window
// (frmFinal), the cash assessment entry (frmAssessment) and the receivable
// entry (frmReceivableEntry) each implement this and embed one panel.
#include <QString>

namespace charging::panel {

struct ChargeContext;

enum class ChargeHostKind {
    Final,           // frmFinal, "Clinical Procedures"
    Assessment,      // frmAssessment, "Cash Assessment Entry"
    ReceivableEntry  // frmReceivableEntry, "Receivable Entry"
};

class ChargeHost {
public:
    virtual ~ChargeHost() = default;

    virtual ChargeHostKind HostKind() const = 0;
    // The patient and the settings this window charges under. The panel
    // reads it at every look-up and writes back only the room class the
    // rate rule finds; it lives as long as the window.
    virtual ChargeContext& Context() = 0;
    // Enables the window's two save buttons (cmdSave and Command1;
    // frmAssessment: cmdSave and cmdSavePrint). The panel never disables them.
    virtual void EnableSaveButtons() = 0;
};

} // namespace charging::panel
