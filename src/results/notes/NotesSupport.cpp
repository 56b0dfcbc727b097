#include "results/notes/NotesSupport.h"

#include "his/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"

namespace results {

his::db::Connection& NotesConnection()
{
    if (!shared::Values().cnSQL)
        throw his::db::DbError(QStringLiteral("There is no connection to the database."));
    return *shared::Values().cnSQL;
}

void WriteLogRemark(const QString& remark)
{
    try {
        shared::objPatientLog().Update_LogFile(shared::Values().strCurrentEmployeeCode, remark);
    } catch (const std::exception& e) {
        platform::ui::MsgBox(QStringLiteral("The user log could not be written.\n\n") + QString::fromUtf8(e.what()),
                             platform::ui::MsgBoxStyle::Exclamation, QStringLiteral("Message"));
    }
}

void TellFailure(const QString& text, const std::exception& error)
{
    platform::ui::MsgBox(text + QStringLiteral("\n\n") + QString::fromUtf8(error.what()), platform::ui::MsgBoxStyle::Critical,
                         QStringLiteral("Message"));
}

platform::RowSet& ListDates(platform::RowSet& rows)
{
    for (const char* name : {"TRANS DATE", "RESULT DATE"}) {
        const int col = rows.column(QString::fromLatin1(name));
        if (col < 0)
            continue;
        for (auto& row : rows.rows()) {
            QVariant& v = row[size_t(col)];
            const QDateTime at = platform::RowSet::toDateTime(v);
            v = at.isValid() ? at.toString(QStringLiteral("MM/dd/yyyy")) : QString();
        }
    }
    return rows;
}

} // namespace results
