#include "platform/text/Quoting.h"
#include "platform/text/EscapedText.h"

#include <QRegularExpression>

namespace platform::text {

namespace {

// Characters no shell reads otherwise, wherever they stand in a word.
bool plain(const QString& word)
{
    // (Anchored as a whole: "$" alone would also match before a line break that ends it.)
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_./:=@%+,-]+")));
    return re.match(word).hasMatch();
}

// A run of characters that show as they are, quoted.
QString quotedRun(const QString& run)
{
    if (!run.contains(u'\''))
        return u'\'' + run + u'\'';
    // Double quotes leave $ ` \ " special, and an interactive bash reads a
    // history expansion after !.
    static const QRegularExpression special(QStringLiteral("[$`\\\\\"!]"));
    if (!run.contains(special))
        return u'"' + run + u'"';
    QString quoted = run;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// Characters a message would show by their code, as printf makes them.
QString printed(const QString& run)
{
    QString format;
    for (const char byte : run.toUtf8())
        format += u'\\' + QString::number(uint(static_cast<unsigned char>(byte)), 8).rightJustified(3, u'0');
    return QStringLiteral("\"$(printf '%1')\"").arg(format);
}

} // namespace

QString ShellWord(const QString& word)
{
    if (plain(word))
        return word;
    const QList<uint> chars = word.toUcs4();
    QString out, shown;
    for (qsizetype i = 0; i < chars.size();) {
        const char32_t c = chars[i];
        if (!ShownByItsCode(c)) {
            shown += QString::fromUcs4(&c, 1);
            ++i;
            continue;
        }
        if (!shown.isEmpty())
            out += quotedRun(shown);
        shown.clear();
        QString byCode;
        for (; i < chars.size() && ShownByItsCode(chars[i]); ++i)
            byCode += QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1);
        if (byCode.endsWith(u'\n')) {
            if (i == chars.size()) {
                // A command substitution drops the line breaks that end it:
                // those that end the word stay in quotes.
                qsizetype kept = byCode.size();
                while (kept > 0 && byCode.at(kept - 1) == u'\n')
                    --kept;
                if (kept > 0)
                    out += printed(byCode.left(kept));
                out += quotedRun(byCode.mid(kept));
                continue;
            }
            // A line that begins with ^ is a substitution to an interactive
            // bash: the character after a line break goes with it.
            byCode += QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1);
            ++i;
        }
        out += printed(byCode);
    }
    if (!shown.isEmpty())
        out += quotedRun(shown);
    return out.isEmpty() ? QStringLiteral("''") : out;
}

QString ShellCommand(const QStringList& words)
{
    QStringList quoted;
    for (const QString& w : words)
        quoted << ShellWord(w);
    return quoted.join(u' ');
}

QString ShellPath(const QString& path)
{
    return ShellWord(path.startsWith(u'-') ? QStringLiteral("./") + path : path);
}

} // namespace platform::text
