/*
 * The diagnosis pick list; its search is static, so other code can run the same bound query
 * without showing the list.
 */
#include "shared/codes/frmPTDiagnosis.h"
#include "his/db/Connection.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "shared/ProgramValues.h"

namespace shared {

frmPTDiagnosis::frmPTDiagnosis(QWidget* parent) : CodePickerDialog(QStringLiteral("frmPTDiagnosis"), parent)
{
    setSearchCaption(QStringLiteral("PT Diagnosis Codes"));
}

platform::RowSet frmPTDiagnosis::SearchDiagnoses(const QString& text)
{
    // Throws DbError instead of querying when the program holds no connection.
    if (!Values().cnSQL)
        throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
    return his::db::patient_data::SearchPTDiagnoses(*Values().cnSQL, text);
}

} // namespace shared
