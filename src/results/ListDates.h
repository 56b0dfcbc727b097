#pragma once
// Lists show a date as the department writes it: the date columns of a
// result are turned into text before the grid binds it (both engines give
// dates in their own forms).
#include "platform/data/RowSet.h"

#include <QString>
#include <initializer_list>

namespace results {

// Writes the named columns (absent ones are skipped) as `format`; a Null or
// unreadable value stays as it is.
void FormatDateColumns(platform::RowSet& rows, std::initializer_list<const char*> columns, const QString& format);

} // namespace results
