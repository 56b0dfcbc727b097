/*
 * Checks employee rights before actions and windows. Refusal texts name each right from the
 * catalogue. RequireAnyRight throws RightRefused inside a save, MayOpen shows a message box
 * instead, and RightGate wraps MayOpen for the window registry. The boolean checks read through
 * LoadSavedUserRights (the dump table), while RequireAnyRight reads the saved rights through
 * SavedRightsOf.
 */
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
    // The catalogue list is zero-based while codes start at 1, so right 3 reads index 2;
    // QStringList::value gives an empty name for an index out of range.
    return his::db::clinical_area::ProgramRights().value(int(right) - 1);
}

QString MissingRightText(const QString& employeeCode, Right right)
{
    return QStringLiteral("User %1 does not have the right \"%2\" (right %3).")
        .arg(employeeCode.trimmed(), RightName(right), RightCode(right));
}

QString MissingRightText(const QString& employeeCode, const std::vector<Right>& anyOf)
{
    if (anyOf.size() == 1)
        return MissingRightText(employeeCode, anyOf.front());
    QStringList named;
    for (Right right : anyOf)
        named << QStringLiteral("\"%1\" (right %2)").arg(RightName(right), RightCode(right));
    // takeLast removes the last name so that it follows "or": with rights A, B and C the text
    // reads "A, B or C".
    const QString last = named.isEmpty() ? QString() : named.takeLast();
    return QStringLiteral("User %1 does not have any of the rights %2 or %3.")
        .arg(employeeCode.trimmed(), named.join(QStringLiteral(", ")), last);
}

RightRefused::RightRefused(const QString& employeeCode, Right right) : RightRefused(employeeCode, std::vector{right}) {}

RightRefused::RightRefused(const QString& employeeCode, const std::vector<Right>& anyOf)
    : his::db::DbError(MissingRightText(employeeCode, anyOf)), m_rights(anyOf)
{
}

namespace {

bool holdsAny(const QStringList& codes, const std::vector<Right>& anyOf)
{
    for (Right right : anyOf)
        if (HoldsRight(codes, right))
            return true;
    return false;
}

} // namespace

bool UserHoldsRight(his::db::Connection& conn, const QString& employeeCode, Right right)
{
    return UserHoldsAnyRight(conn, employeeCode, {right});
}

bool UserHoldsAnyRight(his::db::Connection& conn, const QString& employeeCode, const std::vector<Right>& anyOf)
{
    const QString code = employeeCode.trimmed();
    // A blank code gives false at once, with no read of the database.
    return !code.isEmpty() && holdsAny(LoadSavedUserRights(conn, code), anyOf);
}

void RequireRight(his::db::Connection& conn, const QString& employeeCode, Right right)
{
    RequireAnyRight(conn, employeeCode, {right});
}

void RequireAnyRight(his::db::Connection& conn, const QString& employeeCode, const std::vector<Right>& anyOf)
{
    const QString code = employeeCode.trimmed();
    // The untrimmed code goes into the exception; MissingRightText trims it for the message.
    if (code.isEmpty() || !holdsAny(his::db::clinical_area::SavedRightsOf(conn, code), anyOf))
        throw RightRefused(employeeCode, anyOf);
}

bool MayOpen(his::db::Connection& conn, const QString& employeeCode, Right right)
{
    // A refusal and a failed read both end at false; the exception never reaches the caller, only
    // a message box does.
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
    // The current user object's code wins when that object exists and its code is non-empty;
    // otherwise the employee code kept in the program values is used.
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
