#include "shared/codes/frmPTDiagnosis.h"
#include "his/db/Connection.h"
#include "shared/ProgramValues.h"

namespace shared {

frmPTDiagnosis::frmPTDiagnosis(QWidget* parent) : CodePickerDialog(QStringLiteral("frmPTDiagnosis"), parent)
{
    setSearchCaption(QStringLiteral("PT Diagnosis Codes"));
}

platform::RowSet frmPTDiagnosis::SearchDiagnoses(const QString& text)
{
    if (!Values().cnSQL)
        throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
    return Values().cnSQL->query(QStringLiteral("SELECT Code, Diagnosis, Status FROM clinical_area.tbcoPTDiagnosis WHERE ")
                                     + his::db::Dialect::likePrefix(QStringLiteral("Diagnosis"))
                                     + QStringLiteral(" ORDER BY Diagnosis, Code"),
                                 {his::db::Dialect::prefixPattern(text.trimmed())});
}

} // namespace shared
