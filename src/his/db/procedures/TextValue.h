#pragma once
// A text a procedure stores in a NOT NULL column: a null QString binds as
// SQL Null, so an empty box's text is written as the empty text instead.
#include <QString>

namespace his::db {

inline QString NotNullText(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace his::db
