/*
 * Turns a message of the PostgreSQL client library into words about the setting. SettingMistake
 * tries valueMistake, serviceMistake and fileMistake in that order; each matches the library's
 * English message with regular expressions and gives an empty string when nothing matches. A file
 * the library could not use is judged again with JudgeFileAccess, so the file's own state is told
 * in place of the library's reason. serviceFiles and serviceOf find the service files and the
 * service name the same way for the undefined-service message, for ServiceFileProblem's check of
 * who may change those files, and for ServiceValue, which reads a keyword as the library would.
 */
#include "his/dbsetting/SettingMistake.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "his/dbsetting/FileAccess.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

namespace his::dbsetting {

using platform::text::Escaped;
using platform::text::ShellPath;

namespace {

// Follows the program's own words after a full stop, for example "… which is not a whole number.
// The client library said: invalid integer value …".
QString libraryWords(const QString& said) { return QStringLiteral(". The client library said: ") + said; }

// A value the client library does not take.
QString valueMistake(const QString& said)
{
    static const QRegularExpression choice(QStringLiteral("invalid (\\w+) value: \"([^\"]*)\""));
    static const QRegularExpression integer(
        QStringLiteral("invalid integer value \"([^\"]*)\" for connection option \"(\\w+)\""));
    static const QRegularExpression port(QStringLiteral("invalid port number: \"([^\"]*)\""));
    static const QRegularExpression address(QStringLiteral("could not parse network address \"([^\"]*)\""));
    static const QRegularExpression count(
        QStringLiteral("could not match (\\d+) (host names|port numbers) to (\\d+) (hostaddr values|hosts)"));
    // Capture 1 is the option and capture 2 the value. Only sslmode has its accepted values
    // listed: `invalid sslmode value: "verify-ful"` becomes "gives sslmode the value "verify-ful",
    // which is not one the client library takes (disable, …)".
    if (const auto m = choice.match(said); m.hasMatch()) {
        const QString takes = m.captured(1) == QLatin1String("sslmode")
                                  ? QStringLiteral(" (disable, allow, prefer, require, verify-ca or verify-full)")
                                  : QString();
        return QStringLiteral("gives %1 the value \"%2\", which is not one the client library takes%3")
            .arg(m.captured(1), m.captured(2), takes);
    }
    // The library names the value before the option, so the captures go in reverse: `invalid
    // integer value "abc" for connection option "connect_timeout"` becomes "gives connect_timeout
    // the value "abc"".
    if (const auto m = integer.match(said); m.hasMatch())
        return QStringLiteral("gives %1 the value \"%2\", which is not a whole number").arg(m.captured(2), m.captured(1));
    if (const auto m = port.match(said); m.hasMatch())
        return QStringLiteral("gives the port \"%1\", which is not a port number (1 to 65535)").arg(m.captured(1));
    if (const auto m = address.match(said); m.hasMatch())
        return QStringLiteral("gives hostaddr the value \"%1\", which is not a network address").arg(m.captured(1));
    // Capture 3 is the second count. "could not match 2 host names to 3 hostaddr values" becomes
    // "gives 2 hosts but 3 hostaddr values", and "could not match 3 port numbers to 2 hosts"
    // becomes "gives 3 ports for 2 hosts".
    if (const auto m = count.match(said); m.hasMatch())
        return m.captured(2) == QLatin1String("host names")
                   ? QStringLiteral("gives %1 hosts but %2 hostaddr values").arg(m.captured(1), m.captured(3))
                   : QStringLiteral("gives %1 ports for %2 hosts").arg(m.captured(1), m.captured(3));
    if (said.contains(QLatin1String("invalid SSL protocol version range")))
        return QStringLiteral("gives ssl_min_protocol_version above ssl_max_protocol_version");
    // An empty result lets SettingMistake go on to the service and file messages.
    return {};
}

// A file of the TLS connection that the client library could not use.
QString fileMistake(const QString& said)
{
    // One row for each library message about a TLS file. The first row whose pattern matches
    // decides the message. `what` and `parameter` name the file in the message, and `notOfItsKind`
    // is said of a file that is there and readable.
    static const struct {
        QRegularExpression pattern;  // the file's name, then the library's reason where it gives one
        const char* what;
        const char* parameter;
        const char* notOfItsKind;
    } files[] = {
        {QRegularExpression(QStringLiteral("could not read root certificate file \"([^\"]*)\": ?(.*)")),
         "the authority's certificate", "sslrootcert", "is not a certificate"},
        {QRegularExpression(QStringLiteral("could not (?:open|read) certificate file \"([^\"]*)\": ?(.*)")),
         "the workstation's certificate", "sslcert", "is not a certificate"},
        {QRegularExpression(QStringLiteral("could not (?:load|open|stat) private key file \"([^\"]*)\": ?(.*)")),
         "the workstation's private key", "sslkey", "is not a private key"},
        {QRegularExpression(QStringLiteral("private key file \"([^\"]*)\" is not a regular file()")),
         "the workstation's private key", "sslkey", "is not a file"},
        {QRegularExpression(QStringLiteral("certificate present, but not private key file \"([^\"]*)\"()")),
         "the workstation's private key", "sslkey", "is not a private key"},
    };
    for (const auto& f : files) {
        const QRegularExpressionMatch m = f.pattern.match(said);
        if (!m.hasMatch())
            continue;
        const QString path = m.captured(1);
        const FileAccess access = JudgeFileAccess(path);
        // For example "cannot be used: the authority's certificate /etc/x/root.crt (sslrootcert)
        // ". The trailing blank lets the reason follow.
        const QString named = QStringLiteral("cannot be used: %1 %2 (%3) ")
                                  .arg(QLatin1String(f.what), QDir::toNativeSeparators(path), QLatin1String(f.parameter));
        // Where the file itself is the trouble, the library's reason is
        // empty or worse; the file's own state says it.
        if (access.state != FileAccess::State::Readable && access.state != FileAccess::State::Missing)
            return Escaped(named + access.why);
        // `why` is empty for Missing, so the words are given here.
        if (access.state == FileAccess::State::Missing)
            return Escaped(named + QStringLiteral("does not exist"));
        // The file was read but not taken, so its content is the trouble, and the library's words
        // follow.
        return Escaped(named + QLatin1String(f.notOfItsKind) + libraryWords(said));
    }
    // This message holds a command, so only the path is Escaped and the command is built by
    // ShellPath. Escaping the whole text would change what the command says.
    static const QRegularExpression openKey(QStringLiteral("private key file \"([^\"]*)\" has group or world access"));
    if (const auto m = openKey.match(said); m.hasMatch()) {
        const QString path = QDir::toNativeSeparators(m.captured(1));
        return QStringLiteral("cannot be used: the workstation's private key %1 (sslkey) can be read by other users "
                              "(mode %2), and the client library takes only a key that is its owner's alone: chmod 600 %3")
            .arg(Escaped(path), ModeText(JudgeFileAccess(m.captured(1)).mode), ShellPath(path));
    }
    return {};
}

// HOME comes first, then the password entry of the effective user. The result is empty when
// neither gives a folder.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_dir ? QString::fromLocal8Bit(pw->pw_dir) : QString();
}

// The service files the client library reads a service's definition from,
// in its order: the user's own (PGSERVICEFILE, else ~/.pg_service.conf),
// then the system's (pg_service.conf in PGSYSCONFDIR, else in the folder
// the library was built with).
QStringList serviceFiles()
{
    QString own = qEnvironmentVariable("PGSERVICEFILE");
    if (own.isEmpty())
        own = homeFolder() + QStringLiteral("/.pg_service.conf");
    QString system = qEnvironmentVariable("PGSYSCONFDIR");
    // Without PGSYSCONFDIR, the folder given at build time as REHABMED_PG_SYSCONFDIR is used.
    if (system.isEmpty())
        system = QStringLiteral(REHABMED_PG_SYSCONFDIR);
    // The user's own file is listed first, as the library reads it first.
    return {QDir::toNativeSeparators(own), QDir::toNativeSeparators(system + QStringLiteral("/pg_service.conf"))};
}

// The service the client library looks up for the setting: its `service`,
// else PGSERVICE; empty when there is none.
struct Service {
    QString name;
    bool fromEnvironment = false;  // PGSERVICE names it
};

Service serviceOf(const ConnectionSetting& setting)
{
    // The first non-empty `service` decides. An empty one is passed over in favour of PGSERVICE,
    // which may be empty too; callers take an empty name as no service.
    for (const auto& [key, value] : setting.parameters)
        if (key == QLatin1String("service") && !value.isEmpty())
            return {value, false};
    return {qEnvironmentVariable("PGSERVICE"), true};
}

QString throughEnvironment(const Service& service)
{
    return service.fromEnvironment ? QStringLiteral(" (through PGSERVICE)") : QString();
}

// A service (the setting's `service`, else PGSERVICE) that no service file
// defines, or a service file that cannot be read or is not understood.
QString serviceMistake(const QString& said, const ConnectionSetting& setting)
{
    static const QRegularExpression undefined(QStringLiteral("definition of service \"([^\"]*)\" not found"));
    static const QRegularExpression unread(QStringLiteral("service file \"([^\"]*)\" not found"));
    // `misread` would also match the `unread` message, so `unread` must be tried before it.
    static const QRegularExpression misread(QStringLiteral("service file \"([^\"]*)\""));
    if (const auto m = undefined.match(said); m.hasMatch()) {
        QStringList lookedIn;
        for (const QString& file : serviceFiles()) {
            // Any state except Missing counts as there. A file inside a folder that cannot be
            // opened is therefore not marked "(not there)".
            const bool there = JudgeFileAccess(file).state != FileAccess::State::Missing;
            lookedIn << file + (there ? QString() : QStringLiteral(" (not there)"));
        }
        return QStringLiteral("asks for the service \"%1\"%2, which no service file defines: the client library "
                              "looked for it in %3. Define the service in one of them, or correct the setting")
            .arg(m.captured(1), throughEnvironment(serviceOf(setting)), lookedIn.join(QStringLiteral(" and ")));
    }
    if (const auto m = unread.match(said); m.hasMatch()) {
        const FileAccess access = JudgeFileAccess(m.captured(1));
        // "cannot be read" covers a Readable file, whose `why` is empty: it is there and readable,
        // yet the library did not find it.
        return QStringLiteral("cannot be used: the service file %1 (PGSERVICEFILE) %2")
            .arg(QDir::toNativeSeparators(m.captured(1)),
                 access.state == FileAccess::State::Missing ? QStringLiteral("does not exist")
                 : access.why.isEmpty()                     ? QStringLiteral("cannot be read")
                                                            : access.why);
    }
    if (const auto m = misread.match(said); m.hasMatch())
        return QStringLiteral("cannot be used: the service file %1 is not understood")
                   .arg(QDir::toNativeSeparators(m.captured(1)))
               + libraryWords(said);
    return {};
}

} // namespace

// The value and service messages hold no command, so they are escaped whole. fileMistake escapes
// its own parts, because its key message holds a command.
QString SettingMistake(const QString& said, const ConnectionSetting& setting)
{
    // Words without a command are escaped whole.
    if (const QString value = valueMistake(said); !value.isEmpty())
        return Escaped(value + libraryWords(said));
    if (const QString service = serviceMistake(said, setting); !service.isEmpty())
        return Escaped(service);
    return fileMistake(said);
}

// Only PostgreSQL settings have service files. The first file that others may change decides.
// `fix` is put in unescaped because it holds a command that is already written as shown.
QString ServiceFileProblem(const ConnectionSetting& setting)
{
    if (setting.engine != Engine::PostgreSQL)
        return {};
    const Service service = serviceOf(setting);
    if (service.name.isEmpty())
        return {};
    // Each file the client library may read the service from, whether it is
    // there or not: a file others may make is as bad as one they may write.
    for (const QString& file : serviceFiles()) {
        // A missing file is judged too: others who may create it in its folder could name the
        // database.
        const OthersMayChange others = JudgeWhoMayChange(file);
        if (others.why.isEmpty())
            continue;
        const bool there = JudgeFileAccess(file).state != FileAccess::State::Missing;
        return QStringLiteral("asks for the service \"%1\"%2, which the client library looks up in the service file "
                              "%3%4, and that file may be changed by other users: %5. The program connects only "
                              "through service files that no other user may change, as they name the database it "
                              "opens, and has connected to nothing. %6 and try again")
            .arg(Escaped(service.name), throughEnvironment(service), Escaped(file),
                 there ? QString() : QStringLiteral(" (not there yet)"), Escaped(others.why), others.fix);
    }
    return {};
}

// Reads the files in the library's order. Only the first file that defines the service is read,
// and in it only the first section of that name.
QString ServiceValue(const ConnectionSetting& setting, const QString& keyword)
{
    const Service service = serviceOf(setting);
    if (setting.engine != Engine::PostgreSQL || service.name.isEmpty())
        return {};
    for (const QString& path : serviceFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        bool inService = false, defined = false;
        QString value;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // Lines are trimmed first, so an indented "#" is still a remark.
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            if (line.startsWith(u'[')) {
                // The library reads the first section of the name alone.
                if (defined)
                    break;
                // The section name must match exactly, case included. "[Ward]" does not define
                // "ward".
                inService = line == u'[' + service.name + u']';
                defined = inService;
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            // `equals > 0` passes over a line that begins with "=". `value.isNull()` keeps the
            // first line of the keyword and ignores later ones.
            if (inService && equals > 0 && value.isNull() && line.left(equals).trimmed() == keyword)
                value = line.mid(equals + 1).trimmed();
        }
        // The first file that defines the service is the only one read.
        if (defined)
            return value;
    }
    return {};
}

QString PasswordFileProblem(const ConnectionSetting& setting)
{
    // With PGPASSWORD set, no password file is read, so there is nothing to report.
    if (!qEnvironmentVariable("PGPASSWORD").isEmpty())
        return {};
    QString path = qEnvironmentVariable("PGPASSFILE");
    // There is no break, so a later passfile entry wins over an earlier one, and any passfile
    // entry wins over PGPASSFILE.
    for (const auto& [key, value] : setting.parameters)
        if (key == QLatin1String("passfile"))
            path = value;
    if (path.isEmpty())
        path = homeFolder() + QStringLiteral("/.pgpass");
    const FileAccess access = JudgeFileAccess(path);
    const QString shown = QDir::toNativeSeparators(path);
    switch (access.state) {
    case FileAccess::State::Missing:
        return {};
    case FileAccess::State::Readable:
        // A readable file with no group or other bits (for example 0600) is the one the library
        // uses.
        if ((access.mode & 077) == 0)
            return {};
        // The worst access is named first. Mode 0644 gives "read", 0620 gives "change", and 0601
        // gives "run": only an execute bit is left, yet any bit of 077 makes the file ignored.
        return QStringLiteral("the password file %1 is ignored because other users can %2 it (mode %3); make it "
                              "yours alone: chmod 600 %4")
            .arg(Escaped(shown),
                 (access.mode & 044)   ? QStringLiteral("read")
                 : (access.mode & 022) ? QStringLiteral("change")
                                       : QStringLiteral("run"),
                 ModeText(access.mode), ShellPath(shown));
    // Unreadable, NotAFile, DanglingLink and Unreachable all carry their own `why`. There is no
    // command, so the text is escaped whole.
    default:
        return Escaped(
            QStringLiteral("the password file %1 %2, so the client library passed it over").arg(shown, access.why));
    }
}

} // namespace his::dbsetting
