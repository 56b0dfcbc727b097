/*
 * The revenue pick list; it runs the revenue search with the flag "0" for the list's search text.
 */
#include "shared/codes/frmRevenue.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "shared/ProgramValues.h"

namespace shared {

frmRevenue::frmRevenue(QWidget* parent) : CodePickerDialog(QStringLiteral("frmRevenue"), parent)
{
    setSearchCaption(QStringLiteral("Revenue Codes"));
}

platform::RowSet frmRevenue::records(const QString& criteria)
{
    // Throws DbError instead of querying when the program holds no connection.
    if (!Values().cnSQL)
        throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
    return his::db::clinical_area::spPT_SearchRevenue(*Values().cnSQL, QStringLiteral("0"), criteria);
}

} // namespace shared
