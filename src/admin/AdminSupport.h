#pragma once
// What the administration windows share (the connection is shared::ProgramConnection): the
// activity log, and how a failed statement is told.
#include "shared/ProgramConnection.h"
#include <QString>

#include <exception>

namespace his::db { class Connection; }
class QLineEdit;

namespace admin {

// The logged-in user's employee code as the login component gives it (not
// trimmed); strCurrentEmployeeCode when there is no login component.
QString LoginEmployeeCode();

// Appends a remark to the user's open login record. A failure is told and
// does not stop the action that is being logged.
void AppendLogRemark(const QString& remark);

// Tells the user that `what` failed and why (the window stays as it was).
void TellFailure(const QString& what, const std::exception& e, const QString& title);

// Gives a control its name (the object name tests and the log know it by).
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A text box whose letters are typed in upper case and that takes at most
// what `column` of `table` holds.
void UpperCaseBox(QLineEdit* box, const QString& table, const QString& column);

} // namespace admin
