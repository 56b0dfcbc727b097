#pragma once
// How the orders' windows tell a failure: the action that failed followed by
// its reason (a database error's own words), in a critical box; and the
// user-log remarks they write, whose failure is told without stopping the
// action they log.
#include <QString>
#include <exception>

namespace chart::orders {

// The reason to show for a failure: a database error's message, else the
// exception's text.
QString FailureReason(const std::exception& e);
// Shows `action` followed at once by the reason (no title of its own).
void ShowFailure(const QString& action, const std::exception& e);
// Appends a remark to the user's open login record; a failed write is told.
void WriteLogRemark(const QString& remark);

} // namespace chart::orders
