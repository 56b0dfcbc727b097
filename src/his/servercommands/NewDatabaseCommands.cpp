/*
 * Builds the texts the program shows about a UTF8 database it will not make its tables in.
 * ObjectsNamed and FromTemplateSaid build the list of objects and the sentence about the template,
 * which HeldByAnotherProgramRefusal splices into its refusal. That refusal then says who runs the
 * commands (WhoRunsThem) and ends with a createdb command for the free name.
 * NoRightToMakeTablesRefusal instead ends with a psql GRANT built by ServerCommand.
 * FirstNameBeside tries suffixed names until the caller's predicate accepts one.
 */
#include "his/servercommands/NewDatabaseCommands.h"
#include "his/servercommands/Utf8Commands.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

namespace his::servercommands {

using platform::text::Escaped;
using platform::text::SqlName;

namespace {

// How many objects a message names before it counts the rest.
constexpr int kObjectsNamed = 8;

} // namespace

QString ObjectsNamed(const QStringList& objects)
{
    QStringList named;
    // mid(0, kObjectsNamed) takes at most the first eight, or fewer when there are fewer; each is
    // Escaped before it is joined.
    for (const QString& object : objects.mid(0, kObjectsNamed))
        named << Escaped(object);
    // With 11 objects, eight are named and the list ends "and 3 more"; with eight or fewer, no
    // count is added.
    if (objects.size() > kObjectsNamed)
        named << QStringLiteral("and %1 more").arg(objects.size() - kObjectsNamed);
    return named.join(QStringLiteral(", "));
}

QString FromTemplateSaid(const ObjectsHeld& objects)
{
    if (objects.fromTemplate == 0)
        return {};
    // If 2 of 5 objects came from the template, all is false and many is true, so it reads "2 of
    // them were … they … them". With 1 of 5 it reads "1 of them was … it … it". When every object
    // came from it, it reads "All of it was … it … it".
    const bool all = objects.fromTemplate == objects.named.size();
    const bool many = !all && objects.fromTemplate > 1;
    return QStringLiteral("%1 there before the database itself was made: %2 came with the template the database was "
                          "copied from (template1, unless createdb was given another), which its administrator "
                          "filled, and every database made from that template holds %3 too. The command below makes "
                          "one from template0, which holds nothing of anyone's. ")
        .arg(all    ? QStringLiteral("All of it was")
             : many ? QStringLiteral("%1 of them were").arg(objects.fromTemplate)
                    : QStringLiteral("1 of them was"),
             many ? QStringLiteral("they") : QStringLiteral("it"), many ? QStringLiteral("them") : QStringLiteral("it"));
}

QString FirstNameBeside(const QString& name, const QString& suffix, const std::function<bool(const QString&)>& free)
{
    // The loop has no bound of its own; it returns only once `free` accepts a candidate.
    for (int n = 1;; ++n) {
        // The first try uses the suffix alone; later tries append "_2", "_3" and so on, and
        // NameBeside may shorten the name so the whole fits.
        const QString candidate = NameBeside(name, n == 1 ? suffix : QStringLiteral("%1_%2").arg(suffix).arg(n));
        if (free(candidate))
            return candidate;
    }
}

QString HeldByAnotherProgramRefusal(const DatabaseNotOurs& database, const ServerForCommands& server,
                                    const QString& named)
{
    return QStringLiteral("The PostgreSQL database %1 named by %2 holds objects of another program: %3. The program "
                          "makes its tables only in a database that holds nothing yet, and changes nothing of "
                          "another's. Nothing was changed. %4Make a new database in UTF-8 and name it in the "
                          "setting; this one is left as it is, for its administrator to look at. ")
               .arg(Escaped(database.name), Escaped(named), ObjectsNamed(database.objects.named),
                    FromTemplateSaid(database.objects))
           + WhoRunsThem(server) + u'\n' + MakeUtf8DatabaseCommand(server, database.user, database.freeName);
}

QString NoRightToMakeTablesRefusal(const DatabaseNotOurs& database, const ServerForCommands& server,
                                   const QString& named)
{
    // The GRANT runs in the database postgres, with both names quoted by SqlName so that any name
    // is read whole.
    const QString grant = ServerCommand(
        server, QStringLiteral("psql"),
        {QStringLiteral("--no-psqlrc"), QStringLiteral("--dbname=postgres"), QStringLiteral("-v"),
         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
         QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(SqlName(database.name), SqlName(database.user))});
    // After the sentences come the line saying who runs the command, then the GRANT command on a
    // line of its own.
    return QStringLiteral("The database user %1 may not make the program's tables in the PostgreSQL database %2 named "
                          "by %3: the database is %4's, and %1 lacks the right to make schemas in it (CREATE). "
                          "Nothing was changed. Grant it that right, then run the command again. ")
               .arg(Escaped(database.user), Escaped(database.name), Escaped(named), Escaped(database.owner))
           + WhoRunsThem(server) + u'\n' + grant;
}

} // namespace his::servercommands
