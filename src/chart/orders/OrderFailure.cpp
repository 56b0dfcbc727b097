/*
 * Turns a failure into the text the orders windows show, preferring a database error's own
 * message, and writes user-log remarks only while the shared cnLog is set, showing a failed write
 * in a box rather than passing the exception on.
 */
#include "chart/orders/OrderFailure.h"
#include "his/dberror/DbError.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"

namespace chart::orders {

QString FailureReason(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const his::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

void ShowFailure(const QString& action, const std::exception& e)
{
    platform::ui::MsgBox(action + FailureReason(e), platform::ui::MsgBoxStyle::Critical);
}

void WriteLogRemark(const QString& remark)
{
    // Without a log connection the remark is dropped silently.
    if (!shared::Values().cnLog)
        return;
    try {
        shared::objPatientLog().Update_LogFile(shared::Values().strCurrentEmployeeCode, remark);
    } catch (const std::exception& e) {
        ShowFailure(QStringLiteral("Your activity log could not be written: "), e);
    }
}

} // namespace chart::orders
