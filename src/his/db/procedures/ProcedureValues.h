#pragma once
// Small values the procedures share: texts for NOT NULL columns, codes that
// must be digits, and the one-row answer that names a saved code.
#include "platform/data/RowSet.h"

#include <QString>

namespace his::db {

// A text a procedure stores in a NOT NULL column: a null QString binds as
// SQL Null, so an empty box's text is written as the empty text instead.
inline QString NotNullText(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// Whether a text is one or more of the digits 0 to 9 and nothing else.
inline bool OnlyDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// One row with one column, Code: what a save gives back.
inline platform::RowSet CodeRow(const QString& code)
{
    platform::RowSet rs(QStringList{QStringLiteral("Code")});
    rs.appendRow({code});
    return rs;
}

} // namespace his::db
