/*
 * The modal answer loads the cash walk-in list, selects the last grid row whose third column holds
 * idNum, double-clicks the grid, and returns the dialog's result.
 */
#include "testkit/CashPatientPick.h"
#include "cash/frmCashWalkIn.h"
#include "platform/ui/FlexGrid.h"

namespace testkit {

platform::ui::DialogScript::ModalAnswer PickCashPatient(const QString& idNum)
{
    return [idNum](QDialog& d) {
        auto& list = dynamic_cast<cash::frmCashWalkIn&>(d);
        list.Form_Load();
        auto* grid = list.findChild<platform::ui::FlexGrid*>(QStringLiteral("MSHFlexCash"));
        // Row 0 is skipped. If no row matches, the current row is left as it is and the
        // double-click acts on it.
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 2) == idNum)
                grid->setRow(r);
        list.MSHFlexCash_DblClick();
        return list.result();
    };
}

} // namespace testkit
