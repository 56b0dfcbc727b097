#pragma once
// A value as a report prints it: a number in its pattern, a date in its
// format in the report's locale (US English, whatever the workstation's),
// a text as it is; a parameter's value, or the words it gives no value.
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>

namespace platform::report::layout {

const QLocale& reportLocale();

// A date and time as the value reads, with no time-zone arithmetic (which
// costs a look at the system's zone files per value): SQLite's ISO text is
// read by hand, a database date-time taken as it is.
QDateTime readDateTime(const QVariant& v);

bool isNumericType(const QVariant& v);

// Formats one value as a field prints it, and keeps its value for exports.
ExportCell formatValue(const QVariant& v, ValueKind kind, const QString& format);

// A parameter's value as a text prints it, or without a value the words of
// no value ("the first notice").
QString formatParameter(const ParameterField& p, const QString& format);

} // namespace platform::report::layout
