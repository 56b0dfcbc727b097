#include "shared/rights/RightGuard.h"
#include "his/components/CurrentUser.h"
#include "his/db/procedures/clinical_area/Rights.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/rights/SavedUserRights.h"

namespace shared {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

QString RightName(Right right)
{
    return his::db::clinical_area::ProgramRights().value(int(right) - 1);
}

QString MissingRightText(const QString& employeeCode, Right right)
{
    return QStringLiteral("User %1 does not have the right \"%2\" (right %3).")
        .arg(employeeCode.trimmed(), RightName(right), RightCode(right));
}

RightRefused::RightRefused(const QString& employeeCode, Right right)
    : his::db::DbError(MissingRightText(employeeCode, right)), m_right(right)
{
}

bool UserHoldsRight(his::db::Connection& conn, const QString& employeeCode, Right right)
{
    const QString code = employeeCode.trimmed();
    return !code.isEmpty() && HoldsRight(LoadSavedUserRights(conn, code), right);
}

void RequireRight(his::db::Connection& conn, const QString& employeeCode, Right right)
{
    const QString code = employeeCode.trimmed();
    if (code.isEmpty() || !HoldsRight(his::db::clinical_area::SavedRightsOf(conn, code), right))
        throw RightRefused(employeeCode, right);
}

bool MayOpen(his::db::Connection& conn, const QString& employeeCode, Right right)
{
    try {
        if (UserHoldsRight(conn, employeeCode, right))
            return true;
        MsgBox(MissingRightText(employeeCode, right), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Your rights could not be read, so nothing was opened.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    return false;
}

QString LoggedInEmployee()
{
    const ProgramValues& v = Values();
    return (v.objCurrentUser && !v.objCurrentUser->employeecode().isEmpty() ? v.objCurrentUser->employeecode()
                                                                            : v.strCurrentEmployeeCode)
        .trimmed();
}

std::function<bool(QWidget*)> RightGate(Right right, GateUser user)
{
    return [right, user](QWidget*) {
        const ProgramValues& v = Values();
        if (!v.cnSQL)
            return true;
        const QString validated = v.strValidatedUserID.trimmed();
        const QString employee = user == GateUser::Validated && !validated.isEmpty() ? validated : LoggedInEmployee();
        return MayOpen(*v.cnSQL, employee, right);
    };
}

} // namespace shared
