#pragma once
// Small pieces the cash windows share (the connection is shared::ProgramConnection): the user log, an
// error box, upper-casing a typed key, and a named button or box.
#include "shared/ProgramConnection.h"
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;
namespace his::db { class Connection; }

namespace cash::kit {

// Appends one remark to the logged-in user's log; a failure is shown.
void LogRemark(const QString& remark);
// A database failure, told in a box titled "Message".
void ShowError(const QString& action, const std::exception& e);
// A doctor as the cash-patient charge entry shows one: "LAST ,FIRST MIDDLE".
QString DoctorText(const QString& last, const QString& first, const QString& middle);
// The key filter's AllUppers.
int AllUppers(int keyAscii);
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* Box(QWidget* parent, const QString& name);

} // namespace cash::kit
