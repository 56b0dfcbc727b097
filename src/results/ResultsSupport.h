#pragma once
// Small services the result windows share: the key-filter component, the
// user log, and how a database failure and a date are shown.
#include "shared/ProgramConnection.h"
#include <QString>
#include <QVariant>

namespace his::components { class KeyPress; }
namespace his::db { class Connection; }

namespace results {

// The program's key-filter component (objKeyPress), or a stand-in with the
// same rules when the program has not created one (a window on its own).
const his::components::KeyPress& KeyFilter();

// Appends a LogRemark to the user's open login record; a failure to write it
// is shown and the window goes on.
void WriteLogRemark(const QString& remark);

// Tells the user that something could not be read or written.
void ShowError(const QString& description);

// A date as the workstation writes a general date: its short date, followed
// by the time of day when the value has one; "" for Null or a non-date.
QString GeneralDate(const QVariant& value);

} // namespace results
