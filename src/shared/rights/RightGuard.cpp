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
    switch (right) {
    case Right::AssessmentEntry: return QStringLiteral("Assessment Entry");
    case Right::AssessmentStatus: return QStringLiteral("Assessment Status");
    case Right::Charging: return QStringLiteral("Post Charges");
    case Right::RehabNotes: return QStringLiteral("Rehab. Notes");
    case Right::Notes: return QStringLiteral("Notes");
    case Right::Results: return QStringLiteral("Result Entry");
    case Right::Reports: return QStringLiteral("Reports");
    case Right::ReprintChargeSlip: return QStringLiteral("Reprint Charge Slip");
    case Right::ListOfCharges: return QStringLiteral("List of Charges Entered");
    case Right::CancelBilledCharges: return QStringLiteral("Cancel Billed Charges");
    case Right::Modalities: return QStringLiteral("PT/OT Modalities");
    case Right::SoftGoods: return QStringLiteral("Soft Goods");
    }
    return QString();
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
