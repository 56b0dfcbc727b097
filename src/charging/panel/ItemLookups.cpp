// The drug and supply lookup of a stock department's row and the
// other-revenue lookup of the chart window. Both answer "not found" until
// those lookups are built on the panel: a stock code says so itself, an
// other-revenue code gets the dispatch's "Invalid Code.".
#include "charging/panel/ChargeEntryPanel.h"

namespace charging::panel {

bool ChargeEntryPanel::LookupDrugOrSupply(QString&, QString&)
{
    message(QStringLiteral("Item not found on file."), platform::ui::MsgBoxStyle::Information, QString());
    return false;
}

bool ChargeEntryPanel::LookupOtherRevenue(QString&)
{
    return false;
}

} // namespace charging::panel
