#pragma once
// frmReceivableCharges, "Receivable List of Charges": the chart window's
// list of charges run on the billed patient the receivable entry hands it.
// A charge is cancelled by Enter or a double-click on its row (the
// "&Cancel" button stays hidden), through the receivable way.
#include "charging/chart/lists/frmListCharges.h"

namespace receivables {

class frmReceivableCharges : public charging::chart::frmListCharges {
    Q_OBJECT
public:
    // auditEmployee: whose audit entry a cancellation is (the validated
    // user); empty gives the cancelling employee.
    frmReceivableCharges(charging::chart::ChargeListContext context, const QString& auditEmployee,
                         QWidget* parent = nullptr);
};

} // namespace receivables
