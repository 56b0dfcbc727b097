/*
 * Resolves a typed revenue code to a single row of the revenue search, or lets the user pick one
 * from the revenue list when the code does not match exactly one row. It then copies that row's
 * fields into the program's single instance.
 */
#include "shared/codes/clsRevenueCode.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/codes/frmRevenue.h"

#include <QApplication>

namespace shared {

using his::db::clinical_area::spPT_SearchRevenue;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

clsRevenueCode& clsRevenueCode::instance()
{
    // A function-local static, built on the first call and shared by every later caller.
    static clsRevenueCode one;
    return one;
}

bool clsRevenueCode::ValidateRevenue(const QString& code, QWidget* parent)
{
    if (!Values().cnSQL)
        throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
    his::db::Connection& cn = *Values().cnSQL;

    platform::RowSet found = spPT_SearchRevenue(cn, QStringLiteral("1"), code);
    // Anything other than exactly one row from the "1" query falls back to the count from the "2"
    // query.
    if (found.rowCount() != 1) {
        const platform::RowSet count = spPT_SearchRevenue(cn, QStringLiteral("2"), code);
        // When no rows are counted, the message is shown and the properties keep the last code
        // that validated.
        if (count.isEmpty() || count.integer(0, QStringLiteral("recCount")) <= 0) {
            MsgBox(QStringLiteral("Item does not exists."), MsgBoxStyle::Exclamation | MsgBoxStyle::OKOnly);
            return false;
        }
        frmRevenue list(parent ? parent : QApplication::activeWindow());
        list.setSearchCaption(QStringLiteral("Revenue Codes"));
        list.setCriteria(code);
        platform::ui::showModal(list);
        if (!list.Valid())
            return false;
        // The chosen code is read again with the "1" query; an empty result returns false without
        // a message.
        found = spPT_SearchRevenue(cn, QStringLiteral("1"), list.ResultCode());
        if (found.isEmpty())
            return false;
    }

    // Properties change only here, all taken from row 0 and trimmed; any nonzero SearchInventory
    // counts as true.
    m_revenueID = found.text(0, QStringLiteral("RevenueID")).trimmed();
    m_revenue = found.text(0, QStringLiteral("Revenue")).trimmed();
    m_withItems = found.text(0, QStringLiteral("WithItems")).trimmed();
    m_searchInventory = found.integer(0, QStringLiteral("SearchInventory")) != 0;
    m_locationID = found.text(0, QStringLiteral("LocationID")).trimmed();
    m_inventoryCode = found.text(0, QStringLiteral("InvCode")).trimmed();
    return true;
}

} // namespace shared
