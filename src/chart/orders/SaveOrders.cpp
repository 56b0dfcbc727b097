/*
 * Turns the orders grid's rows into logbook orders and cancels single requests, each inside one
 * transaction on the context's connection. Save_Orders checks the right, reads the account once
 * and tests every line's department against it, then appends the lines in grid order and collects
 * one number per line. CancelOrder picks the update procedure by the list the request came from
 * and runs it after the same right check.
 */
#include "chart/orders/SaveOrders.h"
#include "chart/orders/OrderRules.h"
#include "his/db/Connection.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/station/Orders.h"
#include "shared/rights/RightGuard.h"

namespace chart::orders {

QStringList Save_Orders(const OrderContext& context, const std::vector<OrderLine>& lines)
{
    his::db::Connection& conn = *context.conn;
    const QString patientType = PatientTypeOf(context.IdNum);
    return conn.transaction([&] {
        // A right revoked since the chart window opened stops the save here.
        shared::RequireRight(conn, context.EmployeeCode, OrdersRight);
        const OrderAccountFacts account = ReadOrderAccount(conn, context.IdNum);
        // Every line is checked before the second loop writes anything, so a refusal on the last
        // line still leaves the logbook untouched.
        for (const OrderLine& line : lines) {
            const AccountRefusal refusal = CheckAccount(account, line.Dept);
            if (refusal != AccountRefusal::None)
                throw OrdersRefused(AccountRefusalMessage(refusal, line.Dept));
        }
        QStringList numbers;
        for (const OrderLine& line : lines) {
            std::optional<his::db::Money> amount;
            const QString amountText = line.Amount.trimmed();
            // A blank amount passes no amount; " 12.50 " is parsed as 12.50, while "abc" throws
            // inside the transaction, so nothing is stored.
            if (!amountText.isEmpty()) {
                amount = his::db::Money::parse(amountText);
                if (!amount)
                    throw his::db::DbError(QStringLiteral("The amount \"%1\" of %2 is not a number.")
                                               .arg(amountText, line.Description.trimmed()));
            }
            // Only "Y" in any case and spacing counts as stat: " y " gives "Y", while "X" or ""
            // gives "N".
            const QString stat = line.Stat.trimmed().toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
            const platform::RowSet rs = his::db::station::spKidney_AppendKidneyLogBook(
                conn, context.HospNum.trimmed(), context.IdNum.trimmed(), patientType, line.Code.trimmed(), amount,
                his::db::Quantity::fromWhole(1), QStringLiteral(" "), line.Section.trimmed(), context.now(),
                line.Dept.trimmed(), context.AttendingDoctorCode.trimmed(), QStringLiteral(" "), context.EmployeeCode.trimmed(),
                line.Remarks.trimmed(), line.Description.trimmed(), context.DeptName.trimmed(), stat, QStringLiteral("0"));
            // The first cell of the procedure's result is taken as this line's order number.
            numbers << rs.text(0, 0);
        }
        return numbers;
    });
}

void CancelOrder(const OrderContext& context, const OrderToCancel& order, OrderList list)
{
    his::db::Connection& conn = *context.conn;
    // The pending list uses the station's procedure; any other list value uses the clinical-area
    // one.
    const auto cancel = list == OrderList::Pending ? his::db::station::Nurse_UpdateNurseLogBook
                                                   : his::db::clinical_area::Rehab_UpdateNurseLogBook;
    conn.transaction([&] {
        // Whatever window reached the list, only a user of the orders page cancels.
        shared::RequireRight(conn, context.EmployeeCode, OrdersRight);
        return cancel(conn, context.HospNum, context.IdNum, order.Code, order.Dept, order.Requested,
                      QStringLiteral(" "), context.now(), context.EmployeeCode);
    });
}

} // namespace chart::orders
