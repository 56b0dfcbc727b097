#pragma once
// Quoting a text for where it goes. A value in quotes, a backslash before
// each quote and backslash inside: the form of both the client library's
// "key='value'" words and a quoted value of the settings file.
#include <QString>
#include <QStringList>

namespace platform::text {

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

// A word of a command a message gives to be typed into a POSIX shell, which
// the shell reads back as exactly `word`: as it is when it holds only
// characters no shell reads otherwise ("hospital", "--port=5432"); else in
// double quotes when it holds a single quote and nothing double quotes leave
// special ("o'brien"); else in single quotes, a quote inside as '\''. A
// character a message shows by its code (EscapedText: a control or format
// character, one that shows nothing) is given as its bytes to printf
// ("$(printf '\342\200\213')"), so that the word shows as it is typed;
// the character after a line break goes with it (an interactive bash takes
// a line that begins with ^ for a substitution), and line breaks that end
// the word stay in quotes (a command substitution drops them). A message
// holding such words is to be shown as written: escaping it again would
// change what its commands say.
QString ShellWord(const QString& word);
// Words of one command, each a ShellWord, separated by blanks.
QString ShellCommand(const QStringList& words);
// A path as a command's argument: one that begins with "-" as "./-…", so
// that no program takes it for an option.
QString ShellPath(const QString& path);

// A name in SQL, in double quotes (a double quote inside doubled): it
// names exactly that object, whatever its case or a keyword it matches.
inline QString SqlName(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A text in SQL, in single quotes (a quote inside doubled).
inline QString SqlText(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace platform::text
