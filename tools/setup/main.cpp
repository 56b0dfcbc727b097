// rehabmed-setup SETTING COMMAND …: sets up a hospital database for real use
// without the demo's public secrets: the administration password and the
// department's users with their password, access code and rights. Secrets
// are asked for (twice: without echo at a terminal, two lines each from a
// pipe), never taken as arguments, and read before anything is written.
#include "SecretInput.h"
#include "app/DatabaseBootstrap.h"
#include "his/db/setup/Installation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace his::db;

namespace {

const char* const kCommands =
    "Commands:\n"
    "  hospital [--name NAME] [--address TEXT] [--phone TEXT]\n"
    "                        the hospital's name and address, which head the\n"
    "                        reports and slips, and its phone\n"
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
    "a shell). An empty database gets the tables first; a demo database is refused.\n"
    "Secrets are asked for twice: without echo at a terminal, or as two lines each\n"
    "from a pipe (the input ends with the last). A password has at least 8\n"
    "characters; no secret may be blank or one of the demo's.\n";

void printUsers(const RowSet& users)
{
    std::printf("%-10s  %-40s  %-8s  %s\n", "ID", "Name", "Status", "Rights");
    for (int r = 0; r < users.rowCount(); ++r)
        std::printf("%-10s  %-40s  %-8s  %s\n", qPrintable(users.text(r, QStringLiteral("ID"))),
                    qPrintable(users.text(r, QStringLiteral("Name"))), qPrintable(users.text(r, QStringLiteral("Status"))),
                    qPrintable(users.text(r, QStringLiteral("Rights"))));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sets up a hospital database for real use: the administration "
                                                    "password and the department's users.\n")
                                     + QString::fromLatin1(kCommands));
    parser.addHelpOption();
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
    parser.addOptions({last, first, middle, position, rights, name, address, phone});
    // Unknown options end the run with a message; --help prints the usage.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(1);
    const bool needsId = command == QLatin1String("add-user") || command == QLatin1String("disable-user")
                         || command == QLatin1String("enable-user") || command == QLatin1String("user-secrets");
    const bool known = needsId || command == QLatin1String("admin-password") || command == QLatin1String("list-users")
                       || command == QLatin1String("hospital");
    const bool userOptions = parser.isSet(last) || parser.isSet(first) || parser.isSet(middle)
                             || parser.isSet(position) || parser.isSet(rights);
    const bool hospitalOptions = parser.isSet(name) || parser.isSet(address) || parser.isSet(phone);
    if (!known || args.size() != (needsId ? 3 : 2) || (userOptions && command != QLatin1String("add-user"))
        || (hospitalOptions != (command == QLatin1String("hospital")))) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const QString id = args.value(2);
    try {
        const ConnectionSetting setting = ConnectionSetting::parse(args[0], CommandLineSource());
        // Every secret is read, and the input seen to end, before the
        // database is opened: a refused secret leaves it as it was.
        SecretInput input;
        QString password, accessCode;
        if (command == QLatin1String("admin-password")) {
            password = input.ask(QStringLiteral("administration password"), setup::SecretKind::Password);
            input.finish();
        } else if (command == QLatin1String("add-user") || command == QLatin1String("user-secrets")) {
            password = input.ask(QStringLiteral("password of %1").arg(id), setup::SecretKind::Password);
            accessCode = input.ask(QStringLiteral("access code of %1").arg(id), setup::SecretKind::AccessCode);
            input.finish();
        }

        app::OpenedDatabase opened = app::OpenHospitalDatabase(setting);
        Connection& conn = *opened.connection;
        setup::PrepareHospital(conn);
        if (command == QLatin1String("hospital")) {
            setup::HospitalDetails details;
            if (parser.isSet(name))
                details.name = parser.value(name);
            if (parser.isSet(address))
                details.address = parser.value(address);
            if (parser.isSet(phone))
                details.phone = parser.value(phone);
            setup::SetHospitalDetails(conn, details);
            const setup::HospitalDetails now = setup::ReadHospitalDetails(conn);
            std::printf("The hospital is set:\n  Name:    %s\n  Address: %s\n  Phone:   %s\n", qPrintable(now.name),
                        qPrintable(now.address), qPrintable(now.phone));
        } else if (command == QLatin1String("admin-password")) {
            setup::SetAdministrationPassword(conn, password);
            std::printf("The administration password is set.\n");
        } else if (command == QLatin1String("add-user")) {
            setup::NewUser user;
            user.id = id;
            user.lastName = parser.value(last);
            user.firstName = parser.value(first);
            user.middleName = parser.value(middle);
            user.position = parser.value(position);
            for (const QString& code : parser.value(rights).split(u',', Qt::SkipEmptyParts))
                user.rights << code.trimmed();
            user.password = password;
            user.accessCode = accessCode;
            setup::AddUser(conn, user);
            std::printf("User %s is added.\n", qPrintable(id));
        } else if (command == QLatin1String("user-secrets")) {
            setup::SetUserSecrets(conn, id, password, accessCode);
            std::printf("User %s has a new password and access code.\n", qPrintable(id));
        } else if (command == QLatin1String("list-users")) {
            printUsers(setup::ListUsers(conn));
        } else {
            const bool enable = command == QLatin1String("enable-user");
            if (!setup::SetUserActive(conn, id, enable)) {
                std::fprintf(stderr, "%s\n", qPrintable(setup::NoUserOfTheDepartment(id)));
                return 1;
            }
            std::printf("User %s is %s.\n", qPrintable(id), enable ? "enabled" : "disabled");
        }
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
