#pragma once
// A value in quotes, a backslash before each quote and backslash inside: the
// form of both the client library's "key='value'" words and a quoted value
// of the settings file.
#include <QString>

namespace his::db {

inline QString BackslashQuoted(const QString& value, QChar quote)
{
    QString out(quote);
    for (const QChar c : value) {
        if (c == quote || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + quote;
}

} // namespace his::db
