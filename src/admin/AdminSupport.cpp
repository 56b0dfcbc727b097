/*
 * Shared helpers for the administration windows: the logged-in user's employee code, appending a
 * remark to the activity log, and telling the user why a statement failed. A log failure is caught
 * and shown rather than thrown, so the action being logged goes on.
 */
#include "admin/AdminSupport.h"
#include "his/components/ColumnLimit.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"

#include <QLineEdit>

namespace admin {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

QString LoginEmployeeCode()
{
    const auto& v = Values();
    return v.objCurrentUser ? v.objCurrentUser->employeecode() : v.strCurrentEmployeeCode;
}

void AppendLogRemark(const QString& remark)
{
    try {
        // The remark is written under strCurrentEmployeeCode, not under LoginEmployeeCode().
        shared::objPatientLog().Update_LogFile(Values().strCurrentEmployeeCode, remark);
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("Your activity log could not be written"), e, QStringLiteral("Message"));
    }
}

void TellFailure(const QString& what, const std::exception& e, const QString& title)
{
    // A database error shows its own message; any other exception shows its what() text, read as
    // UTF-8.
    const auto* db = dynamic_cast<const his::db::DbError*>(&e);
    const QString why = db ? db->message() : QString::fromUtf8(e.what());
    MsgBox(what + QStringLiteral(".\n\n") + why, MsgBoxStyle::Exclamation, title);
}

void UpperCaseBox(QLineEdit* box, const QString& table, const QString& column)
{
    platform::ui::UpperCaseFilter::install(box);
    his::components::LimitToColumn(*box, table, column);
}

} // namespace admin
