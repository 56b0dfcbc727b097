// rehabmed-setup SETTING COMMAND …: sets up a hospital database for real use
// without the demo's public secrets: the administration password and the
// department's users with their password, access code and rights. Secrets
// are asked for (without echo on a terminal, one line each from a pipe),
// never taken as arguments.
#include "app/DatabaseBootstrap.h"
#include "his/db/setup/Installation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace his::db;

namespace {

const char* const kCommands =
    "Commands:\n"
    "  admin-password        set the administration password (asked for)\n"
    "  add-user ID --last NAME --first NAME [--middle NAME] [--position TEXT] [--rights 1,3,...]\n"
    "                        add a user of the department; the password and the\n"
    "                        access code are asked for\n"
    "  list-users            the department's users with their status and rights\n"
    "  disable-user ID       the user can no longer log in or validate a save\n"
    "  enable-user ID        the user can log in again\n"
    "  user-secrets ID       give a user a new password and access code (asked for)\n"
    "SETTING is the program's database setting: sqlite:FOLDER (an existing folder)\n"
    "or postgresql://user@host:port/dbname. An empty database gets the tables first.\n";

// The terminal's settings while echo is off, to put back however the run ends.
std::optional<termios> g_echoing;

void restoreEcho()
{
    if (g_echoing)
        tcsetattr(STDIN_FILENO, TCSANOW, &*g_echoing);
}

void interrupted(int)
{
    restoreEcho();
    std::_Exit(130);
}

// One line of standard input, without its line end; nullopt at its end.
std::optional<QString> readLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

std::optional<QString> readHidden(const QString& prompt)
{
    std::fprintf(stderr, "%s: ", qPrintable(prompt));
    std::fflush(stderr);
    termios quiet{};
    tcgetattr(STDIN_FILENO, &quiet);
    g_echoing = quiet;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    const std::optional<QString> line = readLine();
    restoreEcho();
    g_echoing.reset();
    std::fprintf(stderr, "\n");
    return line;
}

// A secret: from a terminal asked twice without echo, from a pipe one line.
QString askSecret(const QString& what)
{
    const bool terminal = isatty(STDIN_FILENO);
    if (!terminal) {
        const auto line = readLine();
        if (!line)
            throw DbError(QStringLiteral("The %1 was not given (standard input ended).").arg(what));
        return *line;
    }
    for (;;) {
        const auto first = readHidden(QStringLiteral("New %1").arg(what));
        const auto again = first ? readHidden(QStringLiteral("The %1 again").arg(what)) : std::nullopt;
        if (!first || !again)
            throw DbError(QStringLiteral("The %1 was not given.").arg(what));
        if (*first == *again)
            return *first;
        std::fprintf(stderr, "The two differ; once more.\n");
    }
}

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
    std::signal(SIGINT, interrupted);
    std::signal(SIGTERM, interrupted);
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
    parser.addOptions({last, first, middle, position, rights});
    // Unknown options end the run with a message; --help prints the usage.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(1);
    const bool needsId = command == QLatin1String("add-user") || command == QLatin1String("disable-user")
                         || command == QLatin1String("enable-user") || command == QLatin1String("user-secrets");
    const bool known = needsId || command == QLatin1String("admin-password") || command == QLatin1String("list-users");
    const bool userOptions = parser.isSet(last) || parser.isSet(first) || parser.isSet(middle)
                             || parser.isSet(position) || parser.isSet(rights);
    if (!known || args.size() != (needsId ? 3 : 2) || (userOptions && command != QLatin1String("add-user"))) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const QString id = args.value(2);
    try {
        const ConnectionSetting setting = ConnectionSetting::parse(args[0], QStringLiteral("the command line"));
        app::OpenedDatabase opened = app::OpenHospitalDatabase(setting);
        Connection& conn = *opened.connection;
        setup::PrepareHospital(conn);
        if (command == QLatin1String("admin-password")) {
            setup::SetAdministrationPassword(conn, askSecret(QStringLiteral("administration password")));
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
            user.password = askSecret(QStringLiteral("password of %1").arg(id));
            user.accessCode = askSecret(QStringLiteral("access code of %1").arg(id));
            setup::AddUser(conn, user);
            std::printf("User %s is added.\n", qPrintable(id));
        } else if (command == QLatin1String("user-secrets")) {
            const QString password = askSecret(QStringLiteral("password of %1").arg(id));
            const QString accessCode = askSecret(QStringLiteral("access code of %1").arg(id));
            setup::SetUserSecrets(conn, id, password, accessCode);
            std::printf("User %s has a new password and access code.\n", qPrintable(id));
        } else if (command == QLatin1String("list-users")) {
            printUsers(setup::ListUsers(conn));
        } else {
            const bool enable = command == QLatin1String("enable-user");
            if (!setup::SetUserActive(conn, id, enable)) {
                std::fprintf(stderr, "No user of the department has the ID %s.\n", qPrintable(id));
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
