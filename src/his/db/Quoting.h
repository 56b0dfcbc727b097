#pragma once
// Quoting a text for where it goes. A value in quotes, a backslash before
// each quote and backslash inside: the form of both the client library's
// "key='value'" words and a quoted value of the settings file.
#include <QRegularExpression>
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

// A word of a command a message gives to be typed into a shell: as it is
// when it holds only characters no shell reads otherwise, else in single
// quotes (a quote inside as '\'').
inline QString ShellWord(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=@%+,-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// A name in SQL, in double quotes (a double quote inside doubled): it
// names exactly that object, whatever its case or a keyword it matches.
inline QString SqlName(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace his::db
