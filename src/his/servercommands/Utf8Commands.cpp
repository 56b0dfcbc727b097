#include "his/servercommands/Utf8Commands.h"
#include "his/servercommands/NewDatabaseCommands.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

namespace his::servercommands {

using platform::text::Escaped;
using platform::text::SqlName;

const QString kWholeUtf8 = QStringLiteral(
    "\\A(?:[\\x01-\\x7f]|[\\xc2-\\xdf][\\x80-\\xbf]|\\xe0[\\xa0-\\xbf][\\x80-\\xbf]|[\\xe1-\\xec\\xee\\xef][\\x80-\\xbf]{2}"
    "|\\xed[\\x80-\\x9f][\\x80-\\xbf]|\\xf0[\\x90-\\xbf][\\x80-\\xbf]{2}|[\\xf1-\\xf3][\\x80-\\xbf]{3}"
    "|\\xf4[\\x80-\\x8f][\\x80-\\xbf]{2})*\\Z");

namespace {

// The longest name the server keeps whole, in bytes.
constexpr int kNameBytes = 63;
// The longest part of a text a message shows as an example.
constexpr int kExampleCharacters = 40;

// The length of the whole UTF-8 sequence at bytes[i], 0 when there is none.
int wholeSequenceAt(const QByteArray& bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
    const unsigned b = at(i);
    const auto cont = [&](qsizetype k, unsigned lo = 0x80, unsigned hi = 0xBF) { return at(k) >= lo && at(k) <= hi; };
    if (b >= 0x01 && b <= 0x7F)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (b == 0xE0)
        return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    if (b == 0xED)
        return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (b == 0xF0)
        return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b == 0xF4)
        return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
}

// Stored bytes as a message shows them: whole characters as Escaped
// writes them, any other byte by its code ("JOS\xC9"), cut after a few
// characters.
QString shownBytes(const QByteArray& bytes)
{
    QString out;
    int shown = 0;
    for (qsizetype i = 0; i < bytes.size(); ++shown) {
        if (shown == kExampleCharacters)
            return out + QStringLiteral("…");
        const int n = wholeSequenceAt(bytes, i);
        if (n > 0)
            out += Escaped(QString::fromUtf8(bytes.mid(i, n)));
        else
            out += QStringLiteral("\\x") + QString::number(static_cast<unsigned char>(bytes[i]), 16).toUpper();
        i += n > 0 ? n : 1;
    }
    return out;
}

// Why a database in this encoding cannot keep what the program stores.
QString shortcoming(const QString& encoding)
{
    if (encoding == QLatin1String("SQL_ASCII"))
        return QStringLiteral("which checks no character and measures a text in bytes, not characters");
    return QStringLiteral("which cannot hold every character the program takes");
}

QString columnName(const TextsNotUtf8& texts)
{
    return texts.schema + u'.' + texts.table + u'.' + texts.column;
}

// The texts a move would stop at, named.
QString textsNotUtf8(const DatabaseNotInUtf8& database)
{
    QStringList named;
    for (const TextsNotUtf8& texts : database.notUtf8)
        named << QStringLiteral("%1 (%2 %3, such as \"%4\")")
                     .arg(Escaped(columnName(texts)))
                     .arg(texts.rows)
                     .arg(texts.rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"), shownBytes(texts.example));
    return QStringLiteral("Here it would stop at texts that are not UTF-8, as another program wrote them in another "
                          "encoding: %1. If that program wrote Latin-1, the first command turns just those texts into "
                          "UTF-8 before the move. ")
        .arg(named.join(QStringLiteral(", ")));
}

// The command that turns those texts from Latin-1 into UTF-8 in place, every
// other text left as it is, in one transaction.
QString fromLatin1Command(const DatabaseNotInUtf8& database, const ServerForCommands& server)
{
    QStringList words{QStringLiteral("--no-psqlrc"), QStringLiteral("--dbname=") + DatabaseArgument(database.name),
                      QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction")};
    for (const TextsNotUtf8& texts : database.notUtf8)
        words << QStringLiteral("-c")
              << QStringLiteral("UPDATE %1.%2 SET %3 = convert_from(convert(convert_to(%3, $$SQL_ASCII$$), $$LATIN1$$, "
                                "$$UTF8$$), $$SQL_ASCII$$) WHERE %3 !~ $u$%4$u$")
                     .arg(SqlName(texts.schema), SqlName(texts.table), SqlName(texts.column), kWholeUtf8);
    return ServerCommand(server, QStringLiteral("psql"), words);
}

// The move of a hospital database into a new one in UTF-8 under its name:
// made under a name of its own, filled from a dump in UTF-8 (the server
// checks every text as it reads it: one that is not whole UTF-8, or that
// the database's encoding cannot convert, ends the dump or the restore,
// which restores in one transaction), and only then renamed into place, the
// old one renamed beside it in the same transaction; a step that fails
// drops the new database, leaving the old one as it was.
QString moveCommands(const DatabaseNotInUtf8& database, const ServerForCommands& server, const QString& kept)
{
    const QString made = NameBeside(database.name, QStringLiteral("_utf8"));
    const QString dump = ServerCommand(server, QStringLiteral("pg_dump"),
                                       {QStringLiteral("--format=custom"), QStringLiteral("--encoding=UTF8"),
                                        QStringLiteral("--dbname=") + DatabaseArgument(database.name)});
    const QString restore = ServerCommand(server, QStringLiteral("pg_restore"),
                                          {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                                           QStringLiteral("--dbname=") + DatabaseArgument(made)});
    const QString rename = ServerCommand(
        server, QStringLiteral("psql"),
        {QStringLiteral("--no-psqlrc"), QStringLiteral("--dbname=postgres"), QStringLiteral("-v"),
         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"), QStringLiteral("-c"),
         QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(SqlName(database.name), SqlName(kept)),
         QStringLiteral("-c"), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(SqlName(made), SqlName(database.name))});
    const QString dropMade = ServerCommand(server, QStringLiteral("dropdb"), DatabaseWord(made));
    return MakeUtf8DatabaseCommand(server, database.owner, made) + QStringLiteral(" && { ") + dump
           + QStringLiteral(" | ") + restore + QStringLiteral(" && ") + rename + QStringLiteral(" || { ") + dropMade
           + QStringLiteral("; false; }; }");
}

} // namespace

QString NameBeside(const QString& name, const QString& suffix)
{
    QString base = name;
    while (!base.isEmpty() && (base + suffix).toUtf8().size() > kNameBytes)
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + suffix;
}

QString MakeUtf8DatabaseCommand(const ServerForCommands& server, const QString& owner, const QString& name)
{
    return ServerCommand(server, QStringLiteral("createdb"),
                         QStringList{QStringLiteral("--owner"), owner, QStringLiteral("--encoding=UTF8"),
                                     QStringLiteral("--template=template0"), QStringLiteral("--locale=C.UTF-8")}
                             + DatabaseWord(name));
}

QString NotInUtf8Refusal(const DatabaseNotInUtf8& database, const ServerForCommands& server, const QString& named)
{
    // The sentences, then who runs the commands, then each command on a line of its own.
    QString said =
        QStringLiteral("The PostgreSQL database %1 named by %2 keeps its texts in %3, %4: the program works only on a "
                       "database in UTF-8. Nothing was changed. ")
            .arg(Escaped(database.name), Escaped(named), Escaped(database.encoding), shortcoming(database.encoding));
    QStringList commands;
    if (database.schemaVersion > 0) {
        const QString kept = NameBeside(database.name, u'_' + database.encoding.toLower());
        said += QStringLiteral("It holds a hospital database (schema %1) made by an earlier version of the program. "
                               "With the program closed on every workstation, move it into a new database in UTF-8 of "
                               "the same name, keeping this one as it is under the name %2. The move stops, with "
                               "nothing changed, at a text it cannot keep whole. ")
                    .arg(database.schemaVersion)
                    .arg(Escaped(kept));
        if (!database.notUtf8.isEmpty()) {
            said += textsNotUtf8(database);
            commands << fromLatin1Command(database, server);
        }
        commands << moveCommands(database, server, kept);
    } else if (!database.objects.isEmpty()) {
        said += QStringLiteral("It holds objects of another program, left as they are: %1. Make a new database in "
                               "UTF-8 and name it in the setting. ")
                    .arg(ObjectsNamed(database.objects));
        commands << MakeUtf8DatabaseCommand(server, database.user, NameBeside(database.name, QStringLiteral("_utf8")));
    } else {
        said += QStringLiteral("It holds nothing yet: make it again in UTF-8. ");
        commands << ServerCommand(server, QStringLiteral("dropdb"), DatabaseWord(database.name))
                        + QStringLiteral(" && ") + MakeUtf8DatabaseCommand(server, database.user, database.name);
    }
    return said + WhoRunsThem(server) + u'\n' + commands.join(u'\n');
}

} // namespace his::servercommands
