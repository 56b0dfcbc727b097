// rehabmed-setup SETTING COMMAND …: sets up a hospital database for real use
// without the demo's public secrets: the administration password and the
// department's users with their password, access code and rights. Secrets
// are asked for (twice: without echo at a terminal, two lines each from a
// pipe), never taken as arguments. What a command gives is checked, then
// what it asks of the database (the ID free, the rights in the catalogue,
// the user there), and only then are the secrets asked for, all of them
// before anything is written. A command that only reads, or names no user,
// never makes the tables of an empty database; one that only reads takes the
// database as it is, of an earlier schema or read-only. A command that
// writes does its whole work in one transaction, from the opening that makes
// or upgrades the tables to its last word, which is printed once the work is
// committed: a refused command changes nothing and says so. What it asks of
// a database that holds tables is checked before its secrets by a rehearsal
// of that transaction, undone.
#include "SecretInput.h"
#include "UserTable.h"
#include "app/DatabaseBootstrap.h"
#include "his/db/HospitalTimeZone.h"
#include "his/dberror/DbError.h"
#include "his/db/Schema.h"
#include "his/db/procedures/password/UserIds.h"
#include "his/db/setup/Installation.h"
#include "platform/text/EscapedText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringDecoder>
#include <cstdio>

using namespace his::db;
using his::dbsetting::CommandLineSource;
using his::dbsetting::ConnectionSetting;
using platform::text::Escaped;

namespace {

const char* const kCommands =
    "Commands:\n"
    "  hospital [--name NAME] [--address TEXT] [--phone TEXT] [--time-zone ZONE]\n"
    "                        the hospital's name and address, which head the\n"
    "                        reports and slips, its phone, and its time zone\n"
    "  admin-password        set the administration password (asked for)\n"
    "  add-user ID --last NAME --first NAME [--middle NAME] [--position TEXT] [--rights 1,3,...]\n"
    "                        add a user of the department; the password and the\n"
    "                        access code are asked for\n"
    "  list-users            the department's users with their status and rights\n"
    "  disable-user ID       the user can no longer log in or validate a save\n"
    "  enable-user ID        the user can log in again\n"
    "  user-secrets ID       give a user a new password and access code (asked for)\n"
    "SETTING is the program's database setting: sqlite:FOLDER (an existing folder)\n"
    "or postgresql://user@host:port/dbname[?sslmode=verify-full&...] (in quotes in\n"
    "a shell). An empty database gets the tables with the first command that\n"
    "writes; a demo database is refused, and so is a PostgreSQL database that\n"
    "holds another program's objects. A user ID is one however its letters'\n"
    "case is typed (Abc and ABC are one user, as at the login); an ID typed in\n"
    "another case than stored that also looks like another user's is refused:\n"
    "give it as stored. A new one has at most 10 characters, letters and digits\n"
    "of one script only (no blank, mark, punctuation, letter that reads as one,\n"
    "or character that does not show), and may not look like another user's ID\n"
    "in any case (a Cyrillic A for a Latin A; o001 beside 0001, as O001 reads\n"
    "as 0001). A name takes no control, format or line-separating character.\n"
    "list-users shows such a character stored in an ID or a name escaped\n"
    "(\\x1B, \\u200B, \\u2028).\n"
    "Secrets are asked for twice: without echo at a terminal, and again while\n"
    "refused; or as two lines each from a pipe (the input ends with the last).\n"
    "A password has at least 8 characters; no secret may be blank, one of the\n"
    "demo's, or hold a control character; an access code holds no apostrophe and\n"
    "no blank at either end. A refused command changes nothing.\n"
    "The hospital's time zone is the one every time is stamped, shown and counted\n"
    "in on every workstation, whatever the workstation's own: a zone's name in\n"
    "the time-zone database (Asia/Manila, America/New_York, UTC). A new database\n"
    "takes the zone of the workstation that makes it, unless the command that\n"
    "makes it is hospital --time-zone; times stored before a change keep the\n"
    "clock they were written in. A database an earlier version made that holds\n"
    "times but names no zone is brought up to date only by hospital --time-zone,\n"
    "naming the zone its times were stamped in.\n"
    "A new database holds no patients, prices or doctors: the README's section\n"
    "\"What the hospital's other systems write\" says where they come from.\n";

const QString kNothingChanged = QStringLiteral("Nothing is changed.");

bool isOneOf(const QString& command, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (command == QLatin1String(n))
            return true;
    return false;
}

// Why a command that only reads, or changes a user, has nothing to work on
// in a database that holds no table yet.
QString refusalOfAnEmptyDatabase(const QString& command, const QString& id, const ConnectionSetting& setting)
{
    const QString empty =
        QStringLiteral("The database %1 holds no tables yet: no hospital was set up in it. Check the setting.")
            .arg(setting.text);
    return command == QLatin1String("list-users") ? empty : setup::NoUserOfTheDepartment(id) + u' ' + empty;
}

// What the command line gives that the set-up does not understand, named
// ("" when it understands it all): a missing or unknown command, a missing
// or extra word, an option of another command.
QString notUnderstood(const QStringList& args, const QStringList& userOptionsGiven,
                      const QStringList& hospitalOptionsGiven)
{
    const QString command = args.value(1);
    const bool needsId = isOneOf(command, {"add-user", "disable-user", "enable-user", "user-secrets"});
    if (args.isEmpty())
        return QStringLiteral("Give the database setting and a command.");
    if (args.size() == 1)
        return QStringLiteral("Give a command after the database setting.");
    if (!needsId && !isOneOf(command, {"hospital", "admin-password", "list-users"}))
        return QStringLiteral("\"%1\" is not a command of the set-up.").arg(command);
    if (needsId && args.size() == 2)
        return QStringLiteral("The command %1 needs a user ID.").arg(command);
    if (args.size() > (needsId ? 3 : 2)) {
        // What follows a command that asks for secrets may be one: not shown.
        if (isOneOf(command, {"admin-password", "add-user", "user-secrets"}))
            return QStringLiteral("The command %1 takes no more words: its secrets are asked for, never given on "
                                  "the command line.")
                .arg(command);
        return QStringLiteral("\"%1\" after the command %2 is not understood.")
            .arg(args.mid(needsId ? 3 : 2).join(u' '), args.mid(1, needsId ? 2 : 1).join(u' '));
    }
    if (!userOptionsGiven.isEmpty() && command != QLatin1String("add-user"))
        return QStringLiteral("--%1 is an option of add-user, not of %2.").arg(userOptionsGiven.front(), command);
    if (!hospitalOptionsGiven.isEmpty() && command != QLatin1String("hospital"))
        return QStringLiteral("--%1 is an option of hospital, not of %2.").arg(hospitalOptionsGiven.front(), command);
    if (hospitalOptionsGiven.isEmpty() && command == QLatin1String("hospital"))
        return QStringLiteral("The command hospital needs --name, --address, --phone or --time-zone.");
    return {};
}

// A command line the set-up does not understand: what, then the usage, then
// that nothing is changed.
int refuseCommandLine(const QString& what, const QCommandLineParser& parser)
{
    std::fprintf(stderr, "%s\n\n%s\n%s\n", qPrintable(Escaped(what)), qPrintable(parser.helpText()),
                 qPrintable(kNothingChanged));
    return 2;
}

// A rehearsal of a command's transaction, undone once it checked what the
// command asks of the database.
struct Rehearsed {};

// What a command does once the database is opened.
struct Command {
    QString name, id;
    setup::NewUser user;
    setup::HospitalDetails details;
    QByteArray zone;  // the hospital's time zone, when named
    QString password, accessCode;
};

// The command's work, inside its transaction on a database brought to the
// program's schema; returns what it says it did, to be printed once the
// transaction is committed.
QString commandWork(Connection& conn, Command& c, const QByteArray& hospitalZone)
{
    if (c.name == QLatin1String("hospital")) {
        const QByteArray zoneBefore = c.zone.isEmpty() ? QByteArray() : SetHospitalTimeZone(conn, c.zone);
        setup::SetHospitalDetails(conn, c.details);
        const setup::HospitalDetails now = setup::ReadHospitalDetails(conn);
        QString said =
            QStringLiteral("The hospital is set:\n  Name:    %1\n  Address: %2\n  Phone:   %3\n  Time zone: %4\n")
                .arg(Escaped(now.name), Escaped(now.address), Escaped(now.phone),
                     Escaped(QString::fromUtf8(c.zone.isEmpty() ? hospitalZone : c.zone)));
        if (!zoneBefore.isEmpty() && !SameTimeZone(zoneBefore, c.zone))
            said += QStringLiteral("The time zone was %1: times stored before keep the clock they were written in.\n")
                        .arg(Escaped(QString::fromUtf8(zoneBefore)));
        return said;
    }
    if (c.name == QLatin1String("admin-password")) {
        setup::SetAdministrationPassword(conn, c.password);
        return QStringLiteral("The administration password is set.\n");
    }
    if (c.name == QLatin1String("add-user")) {
        c.user.password = c.password;
        c.user.accessCode = c.accessCode;
        setup::AddUser(conn, c.user);
        return QStringLiteral("User %1 is added.\n").arg(Escaped(his::db::password::UserIdAsStored(c.id)));
    }
    if (c.name == QLatin1String("user-secrets"))
        return QStringLiteral("User %1 has a new password and access code.\n")
            .arg(Escaped(setup::SetUserSecrets(conn, c.id, c.password, c.accessCode)));
    const bool enable = c.name == QLatin1String("enable-user");
    return QStringLiteral("User %1 is %2.\n")
        .arg(Escaped(setup::SetUserActive(conn, c.id, enable)),
             enable ? QStringLiteral("enabled") : QStringLiteral("disabled"));
}

// A refusal of the run on one line, ending with "Nothing is changed."; one
// that gives commands as written, each on its line, with that on a line
// after them (never on a command's line, which would run it as words). Where
// files an empty folder's opening made could not be removed, what is left
// is said in its place, with the command that removes it.
void tellRefusal(const DbError& refusal, const QString& left)
{
    const bool commands = refusal.isShownAsWritten();
    QString text = commands ? refusal.message() : Escaped(refusal.message());
    if (!left.isEmpty())
        text += u'\n' + left;
    else if (!text.contains(kNothingChanged) && !text.contains(QStringLiteral("Nothing was changed")))
        text += (commands ? u'\n' : u' ') + kNothingChanged;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The command line as given. QCoreApplication::arguments() drops a
// byte-order mark (U+FEFF) that begins an argument, so that "\uFEFF1002"
// would be added as 1002 without a word: here it is kept, for the checks to
// refuse as the character that does not show it is.
QStringList argumentsAsGiven(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        args << utf8(QByteArrayView(argv[i]));
    }
    return args;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    his::db::EngineWordsLeftOut();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sets up a hospital database for real use: the administration "
                                                    "password and the department's users.\n")
                                     + QString::fromLatin1(kCommands));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("SETTING"), QStringLiteral("The database setting."));
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("What to do (below)."));
    const QCommandLineOption last(QStringLiteral("last"), QStringLiteral("The user's last name."), QStringLiteral("NAME"));
    const QCommandLineOption first(QStringLiteral("first"), QStringLiteral("The user's first name."), QStringLiteral("NAME"));
    const QCommandLineOption middle(QStringLiteral("middle"), QStringLiteral("The user's middle name."),
                                    QStringLiteral("NAME"));
    const QCommandLineOption position(QStringLiteral("position"), QStringLiteral("The user's position."),
                                      QStringLiteral("TEXT"));
    const QCommandLineOption rights(QStringLiteral("rights"),
                                    QStringLiteral("The user's rights: codes of the rights catalogue, by commas."),
                                    QStringLiteral("CODES"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The hospital's name."), QStringLiteral("NAME"));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("The hospital's address."),
                                     QStringLiteral("TEXT"));
    const QCommandLineOption phone(QStringLiteral("phone"), QStringLiteral("The hospital's phone."), QStringLiteral("TEXT"));
    const QCommandLineOption timeZone(QStringLiteral("time-zone"),
                                      QStringLiteral("The hospital's time zone, as the time-zone database names it."),
                                      QStringLiteral("ZONE"));
    parser.addOptions({last, first, middle, position, rights, name, address, phone, timeZone});
    // --help prints the usage; anything not understood is named first.
    if (!parser.parse(argumentsAsGiven(argc, argv)))
        return refuseCommandLine(parser.errorText(), parser);
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    const auto given = [&](std::initializer_list<const QCommandLineOption*> options) {
        QStringList names;
        for (const QCommandLineOption* o : options)
            if (parser.isSet(*o))
                names << o->names().front();
        return names;
    };
    const QStringList args = parser.positionalArguments();
    if (const QString what = notUnderstood(args, given({&last, &first, &middle, &position, &rights}),
                                           given({&name, &address, &phone, &timeZone}));
        !what.isEmpty())
        return refuseCommandLine(what, parser);
    Command c;
    c.name = args.value(1);
    c.id = args.value(2);
    app::OpenedDatabase opened;
    try {
        const ConnectionSetting setting = ConnectionSetting::parse(args[0], CommandLineSource());
        // What the command gives is checked first, before the database is
        // opened: a refusal leaves it as it was.
        if (c.name == QLatin1String("add-user")) {
            c.user.id = c.id;
            c.user.lastName = parser.value(last);
            c.user.firstName = parser.value(first);
            c.user.middleName = parser.value(middle);
            c.user.position = parser.value(position);
            if (parser.isSet(rights))
                for (const QString& code : parser.value(rights).split(u','))
                    c.user.rights << code.trimmed();
            if (const QString refusal = setup::NewUserRefusal(c.user); !refusal.isEmpty())
                throw DbError(refusal);
        } else if (c.name == QLatin1String("hospital")) {
            if (parser.isSet(name))
                c.details.name = parser.value(name);
            if (parser.isSet(address))
                c.details.address = parser.value(address);
            if (parser.isSet(phone))
                c.details.phone = parser.value(phone);
            if (const QString refusal = setup::HospitalDetailsRefusal(c.details); !refusal.isEmpty())
                throw DbError(refusal);
            if (parser.isSet(timeZone)) {
                c.zone = parser.value(timeZone).toUtf8();
                if (const QString refusal = TimeZoneRefusal(c.zone); !refusal.isEmpty())
                    throw DbError(QStringLiteral("The hospital's time zone (--time-zone): %1").arg(refusal));
            }
        }
        // The set-up asks nobody: a database that holds times of a zone
        // nobody recorded is brought up to date only with --time-zone.
        app::ZoneNaming naming;
        naming.named = c.zone;
        // Then what the command asks of the database, before a secret is
        // asked for. An empty database gets its tables only from a command
        // that writes a hospital, and only once nothing can refuse it any
        // more.
        const bool empty = setup::HoldsNoTablesYet(setting);
        // A command that only reads takes the database as it is: one of an
        // earlier schema is not brought up to date, one read-only to this
        // user is read all the same.
        if (c.name == QLatin1String("list-users") && !empty) {
            const auto conn = app::OpenHospitalDatabaseToRead(setting);
            setup::RefuseDemo(*conn);
            std::printf("%s", qPrintable(UserTable(setup::ListUsers(*conn))));
            return 0;
        }
        if (empty) {
            if (isOneOf(c.name, {"list-users", "disable-user", "enable-user", "user-secrets"}))
                throw DbError(refusalOfAnEmptyDatabase(c.name, c.id, setting));
            if (const QString refusal = setup::RightsRefusal(c.user.rights, setup::NewCatalogueCodes());
                !refusal.isEmpty())
                throw DbError(refusal);
            setup::RequireRoomForTables(setting);
            // The zone the new database would keep, which may be refused.
            if (const ZoneDecision zone = DecideHospitalZone(NewDatabaseZoneFacts(ProcessTimeZone(), c.zone));
                zone.zone.isEmpty())
                throw DbError(zone.refusal);
        } else {
            opened = app::ConnectToHospitalDatabase(setting);
        }

        // The command's whole work, from the opening to its last word, in
        // one transaction: a refusal at any step leaves the database as it
        // was. A command that asks for secrets is rehearsed without them
        // first, and undone, so that what it asks of the database is checked
        // before a secret is typed in vain.
        const auto run = [&](bool rehearsal) {
            Connection& conn = *opened.connection;
            return conn.transaction([&] {
                app::BringHospitalDatabase(opened, app::DecideTheHospitalsZone(opened, naming));
                setup::RefuseDemo(conn);
                if (c.name == QLatin1String("add-user")) {
                    if (const QString refusal = setup::AddUserRefusal(conn, c.user); !refusal.isEmpty())
                        throw DbError(refusal);
                } else if (c.name == QLatin1String("user-secrets")) {
                    setup::RequireUserOfTheDepartment(conn, c.id);
                }
                if (rehearsal)
                    throw Rehearsed{};
                return commandWork(conn, c, opened.hospitalZone);
            });
        };
        const bool asksSecrets = isOneOf(c.name, {"admin-password", "add-user", "user-secrets"});
        if (asksSecrets && opened.connection) {
            try {
                run(true);
            } catch (const Rehearsed&) {
            }
        }

        SecretInput input;
        if (c.name == QLatin1String("admin-password")) {
            c.password = input.ask(QStringLiteral("administration password"), setup::SecretKind::Password);
            input.finish();
        } else if (isOneOf(c.name, {"add-user", "user-secrets"})) {
            c.password = input.ask(QStringLiteral("password of %1").arg(c.id), setup::SecretKind::Password);
            c.accessCode = input.ask(QStringLiteral("access code of %1").arg(c.id), setup::SecretKind::AccessCode);
            input.finish();
        }

        if (!opened.connection)
            opened = app::ConnectToHospitalDatabase(setting);
        const QString said = run(false);
        std::printf("%s%s", qPrintable(app::WhatTheOpeningMade(opened)), qPrintable(said));
        return 0;
    } catch (const DbError& e) {
        tellRefusal(e, app::RemoveWhatTheOpeningMade(opened));
        return 1;
    }
}
