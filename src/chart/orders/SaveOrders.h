#pragma once
// Saving the orders grid: every row one order in the nursing station's
// logbook, all in one transaction, after the account is read again.
#include "chart/orders/OrderContext.h"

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

// Appends every line as one order of the patient, in order, inside one
// transaction: all are stored or none. Throws OrdersRefused before writing
// when the account refuses a line's department, his::db::DbError when the
// database fails (nothing stored). Returns the order numbers.
QStringList Save_Orders(const OrderContext& context, const std::vector<OrderLine>& lines);

} // namespace chart::orders
