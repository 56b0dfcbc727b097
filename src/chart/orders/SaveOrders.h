#pragma once
// Saving the orders grid: every row one order in the nursing station's
// logbook, all in one transaction, after the account is read again. And the
// cancellation of one of the patient's requests from the request lists.
#include "chart/orders/OrderContext.h"
#include "shared/rights/RightCodes.h"

#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <vector>

namespace chart::orders {

// One row of the orders grid as the save reads it (texts as they stand).
struct OrderLine {
    QString Dept, Code, Description, Amount, Section, Stat, Remarks;
};

// The account refuses the save (closed, or a department put on cash basis
// since the exam was chosen); message() is the text to show.
class OrdersRefused : public std::runtime_error {
public:
    explicit OrdersRefused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The right of the orders page, for placing orders and for the request
// lists' cancellations: the page is the "View Results" page of the chart
// window, which that right opens.
inline constexpr shared::Right OrdersRight = shared::Right::Results;

// Appends every line as one order of the patient, in order, inside one
// transaction: all are stored or none. The transaction first checks that
// context.EmployeeCode holds OrdersRight (shared::RightRefused otherwise).
// Throws OrdersRefused before writing when the account refuses a line's
// department, his::db::DbError when the database fails (nothing stored).
// Returns the order numbers.
QStringList Save_Orders(const OrderContext& context, const std::vector<OrderLine>& lines);

// One request of the patient, as a request list's row reads.
struct OrderToCancel {
    QString Code, Dept;
    QDateTime Requested;
};
// Which list it was picked from: the pending list cancels through the
// nursing station, the older processed grid through the department.
enum class OrderList { Pending, OlderProcessed };

// Cancels the request for context.EmployeeCode in one transaction, which
// first checks that the employee holds OrdersRight (shared::RightRefused
// otherwise, nothing written); a database failure passes to the caller.
void CancelOrder(const OrderContext& context, const OrderToCancel& order, OrderList list);

} // namespace chart::orders
