// The PostgreSQL setting: every parameter the client library knows reaches
// the connection, an unknown one is refused, and no message shows a password.
#include "his/db/Connection.h"
#include "his/dberror/DbError.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"
#include "testkit/Environment.h"
#include "testkit/TestDatabase.h"
#include "testkit/TypedIntoShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace his::db;
using namespace his::dbsetting;
using namespace platform::text;

namespace {

QString refusalOf(const QString& text)
{
    try {
        ConnectionSetting::parse(text, QStringLiteral("REHABMED_DATABASE"));
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// A setting that holds no password: shown as written, taken, its user as given.
void expectTakenAsWritten(const char* setting, const char* user)
{
    const QString text = QString::fromLatin1(setting);
    EXPECT_EQ(MaskedSetting(text), text);
    EXPECT_TRUE(refusalOf(text).isEmpty()) << setting << ": " << refusalOf(text).toStdString();
    EXPECT_EQ(ConnectionSetting::parse(text, QStringLiteral("test")).user, QString::fromLatin1(user)) << setting;
}

// A setting that holds a password ("…Secret…"): refused as holding one, and
// neither the refusal nor the setting as shown holds any of it.
void expectRefusedAsHoldingAPassword(const char* setting)
{
    const QString text = QString::fromLatin1(setting);
    const QString message = refusalOf(text);
    EXPECT_TRUE(message.contains(QStringLiteral("holds a password"))) << setting << ": " << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Secret"))) << setting << ": " << message.toStdString();
    const QString shown = MaskedSetting(text);
    EXPECT_FALSE(shown.contains(QStringLiteral("Secret"))) << setting << " shown as " << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("*****"))) << setting << " shown as " << shown.toStdString();
}

TEST(PostgresSetting, APasswordIsRefusedAndNeverShown)
{
    const char* settings[] = {
        "postgresql://rehab:Secret42@dbserver/hospital",
        "postgres://rehab:Secret42@dbserver:5432/hospital?sslmode=require",
        "postgresql://rehab:Secret42%40x@dbserver/hospital",
        "postgresql://rehab@dbserver/hospital?password=Secret42",
        "postgresql://rehab@dbserver/hospital?sslmode=require&sslpassword=Secret42",
        "postgresql://rehab:Secret42@dbserver/hospital?sslmod=typo",
        "POSTGRESQL://rehab:Secret42@dbserver/hospital",
    };
    for (const char* text : settings) {
        const QString message = refusalOf(QString::fromLatin1(text));
        EXPECT_TRUE(message.contains(QStringLiteral("password"))) << text << ": " << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Secret42"))) << text << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("*****"))) << text << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("REHABMED_DATABASE"))) << text;
    }
    EXPECT_EQ(MaskedSetting(QStringLiteral("postgresql://rehab:Secret42@dbserver/hospital?sslmode=require")),
              QStringLiteral("postgresql://rehab:*****@dbserver/hospital?sslmode=require"));
}

TEST(PostgresSetting, AParameterTheClientLibraryDoesNotKnowIsRefusedByName)
{
    for (const char* text : {"postgresql://rehab@dbserver/hospital?sslmod=require",
                             "postgresql://rehab@dbserver/hospital?sslmode=require&keepalive_idle=5"}) {
        const QString message = refusalOf(QString::fromLatin1(text));
        EXPECT_TRUE(message.contains(QStringLiteral("invalid URI query parameter"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("REHABMED_DATABASE"))) << message.toStdString();
    }
    EXPECT_FALSE(refusalOf(QStringLiteral("postgresql://rehab@dbserver/hospital?sslrootcert=/a;b")).isEmpty());
}

TEST(PostgresSetting, EveryGivenParameterReachesTheConnectionBeforeTheProgramsDefaults)
{
    const ConnectionSetting s = ConnectionSetting::parse(
        QStringLiteral("postgresql://rehab@db.example:6543/hospital?sslmode=verify-full&sslrootcert=/etc/ca%20files/"
                       "root.crt&application_name=ward3&connect_timeout=4&keepalives_idle=12"),
        QStringLiteral("test"));
    EXPECT_EQ(s.host, QStringLiteral("db.example"));
    EXPECT_EQ(s.port, 6543);
    EXPECT_EQ(s.user, QStringLiteral("rehab"));
    EXPECT_EQ(s.database, QStringLiteral("hospital"));
    const QString options = s.connectOptions();
    for (const char* given : {"sslmode='verify-full'", "sslrootcert='/etc/ca files/root.crt'",
                              "application_name='ward3'", "connect_timeout='4'", "keepalives_idle='12'",
                              "host='db.example'", "port='6543'", "dbname='hospital'", "user='rehab'"})
        EXPECT_TRUE(options.contains(QString::fromLatin1(given))) << given << " in " << options.toStdString();
    // The program's own values only for what the setting leaves out.
    EXPECT_FALSE(options.contains(QStringLiteral("connect_timeout='10'"))) << options.toStdString();
    EXPECT_FALSE(options.contains(QStringLiteral("keepalives_idle='30'"))) << options.toStdString();
    EXPECT_FALSE(options.contains(QStringLiteral("fallback_application_name"))) << options.toStdString();
    for (const char* keepalive : {"keepalives='1'", "keepalives_interval='10'", "keepalives_count='3'"})
        EXPECT_TRUE(options.contains(QString::fromLatin1(keepalive))) << keepalive;

    const QString bare =
        ConnectionSetting::parse(QStringLiteral("postgresql://rehab@/hospital?host=/run/postgresql"), QStringLiteral("test"))
            .connectOptions();
    for (const char* fallback : {"host='/run/postgresql'", "connect_timeout='10'", "keepalives_idle='30'",
                                 "fallback_application_name='rehabmed'"})
        EXPECT_TRUE(bare.contains(QString::fromLatin1(fallback))) << fallback << " in " << bare.toStdString();
    // A quote in a value stays inside it.
    EXPECT_TRUE(ConnectionSetting::parse(QStringLiteral("postgresql://rehab@/hospital?application_name=o'neil"),
                                         QStringLiteral("test"))
                    .connectOptions()
                    .contains(QStringLiteral("application_name='o\\'neil'")));
}

TEST(PostgresSetting, NoFormOfTheSettingShowsItsPassword)
{
    // Well-formed or not, an address or the client library's words: every
    // form's message and shown text lack the secret.
    const struct {
        const char* setting;
        const char* secret;
    } cases[] = {
        {"postgresql://rehab:Top/SecretPw@host/hospital", "SecretPw"},
        {"postgresql://rehab:Top/SecretPw@host/hospital", "Top"},
        {"postgresql://rehab:p@ss@host/hospital", "ss@"},
        {"postgresql://rehab:pa?ss@host/hospital", "pa?ss"},
        {"postgresql:/rehab:Secret42@host/hospital", "Secret42"},
        {"postgresq://rehab:Secret42@host/hospital", "Secret42"},
        {"rehab:Secret42@host/hospital", "Secret42"},
        {"host=dbserver password=Secret42 dbname=hospital", "Secret42"},
        {"host=dbserver password = 'Secret 42' dbname=hospital", "Secret"},
        {"host=dbserver PASSWORD=Secret42", "Secret42"},
        {"postgresql://rehab@host/hospital?pass%77ord=Secret42", "Secret42"},
        {"postgresql://rehab@host/hospital?password=Secret&42&sslmode=require", "42"},
        {"postgresql://rehab@host/hospital?sslpassword=Secret42", "Secret42"},
    };
    for (const auto& c : cases) {
        const QString setting = QString::fromLatin1(c.setting);
        const QString secret = QString::fromLatin1(c.secret);
        const QString shown = MaskedSetting(setting);
        EXPECT_FALSE(shown.contains(secret)) << c.setting << " shown as " << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("*****"))) << c.setting << " shown as " << shown.toStdString();
        const QString message = refusalOf(setting);
        EXPECT_FALSE(message.isEmpty()) << c.setting << " was taken";
        EXPECT_FALSE(message.contains(secret)) << c.setting << ": " << message.toStdString();
    }
    // What holds no password is shown as written.
    for (const char* plain : {"postgresql://rehab@db1:5432,db2:5432/hospital?target_session_attrs=read-write",
                              "postgresql://rehab@[::1]:5432/hospital?sslmode=verify-full&sslrootcert=/etc/a.crt",
                              "postgresql://rehab@/hospital?host=/run/postgresql", "sqlite:/srv/rehab/database"}) {
        EXPECT_EQ(MaskedSetting(QString::fromLatin1(plain)), QString::fromLatin1(plain));
        EXPECT_TRUE(refusalOf(QString::fromLatin1(plain)).isEmpty()) << plain;
    }
}

// A setting the client library cannot read is shown with every value
// masked: a misspelt key ("pasword", "passwd", "pwd", an encoded "="), a
// user name with a password after a colon, a password inside the database's
// name or in the path never reaches a message. Of the library's words only a
// parameter's name is quoted.
TEST(PostgresSetting, ASettingTheLibraryRefusesShowsNoValue)
{
    const char* settings[] = {
        "postgresql://rehab@db1/hospital?pasword=ZQXpw25",
        "postgresql://rehab@db1/hospital?sslmode=require&passwd=ZQXpw25",
        "postgresql://rehab@db1/hospital?pwd=ZQXpw25&sslmode=require",
        "postgresql://rehab@db1/hospital?password%3DZQXpw25",
        "postgresql://rehab@db1/hospital?Password%3dZQXpw25&sslmod=x",
        "postgresql://db1/hospital?user=rehab:ZQXpw25",
        "postgresql://db1/hospital?user=rehab%3AZQXpw25&sslmod=x",
        "postgresql://rehab@db1/hospital?dbname=hospital%20password%3DZQXpw25",
        "postgresql://rehab@db1/hospital?dbname=hospital password=ZQXpw25",
        "postgresql://rehab@db1/password=ZQXpw25",
        "postgresql://rehab@db1/hospital/password=ZQXpw25?sslmod=x",
        "postgresql://rehab@db1/ZQXpw25?sslmod=x",
        "postgresql://rehab@db1/hospital?application_name=ZQXpw25&sslmod=x",
        "postgresql://rehab@db1/hospital?ZQXpw25",
        "mysql://rehab@db1/hospital?pasword=ZQXpw25",
        "host=db1 pasword=ZQXpw25",
    };
    for (const char* text : settings) {
        const QString message = refusalOf(QString::fromLatin1(text));
        EXPECT_FALSE(message.isEmpty()) << text << " was taken";
        EXPECT_FALSE(message.contains(QStringLiteral("ZQXpw25"))) << text << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("REHABMED_DATABASE"))) << text << ": " << message.toStdString();
    }
    // The library names the parameter it does not know.
    EXPECT_TRUE(refusalOf(QStringLiteral("postgresql://rehab@db1/hospital?pasword=ZQXpw25"))
                    .contains(QStringLiteral("\"pasword\"")));
}

// The client library decodes the user, the host, the keys and the values of
// an address before it uses them: every form of a password is judged as the
// library will read it, so an encoded colon, "@" or key hides nothing that
// the same text written plainly would show.
TEST(PostgresSetting, AnEncodedPasswordIsJudgedAsTheLibraryDecodesIt)
{
    const char* settings[] = {
        // The user part's password after an encoded colon, in either case.
        "postgresql://rehab%3ATopSecret123@dbserver:55475/hospital",
        "postgresql://rehab%3aTopSecret123@dbserver/hospital?sslmode=require",
        // An encoded "@" inside the password, after a plain or encoded colon.
        "postgresql://rehab:Top%40Secret123@dbserver/hospital",
        "postgresql://rehab%3ATop%40Secret123@dbserver/hospital",
        // The whole user part encoded, its "@" too: the library reads a host.
        "postgresql://rehab%3ATopSecret123%40dbserver/hospital",
        // A user with a colon in the query, its value or its key encoded.
        "postgresql://dbserver/hospital?user=rehab%3ATopSecret123",
        "postgresql://dbserver/hospital?%75ser=rehab:TopSecret123",
        "postgresql://dbserver/hospital?us%65r=rehab%3ATopSecret123&sslmode=require",
        // The password keys encoded, and an encoded "&" or "?" before them.
        "postgresql://rehab@dbserver/hospital?%70assword=TopSecret123",
        "postgresql://rehab@dbserver/hospital?sslpass%77ord=TopSecret123",
        "postgresql://rehab@dbserver/hospital?sslmode=require%26password%3DTopSecret123",
        "postgresql://rehab@dbserver/hospital%3Fpassword%3DTopSecret123",
        // With a parameter the library does not know beside it.
        "postgresql://rehab%3ATopSecret123@dbserver/hospital?sslmod=require",
    };
    for (const char* text : settings)
        expectRefusedAsHoldingAPassword(text);
    EXPECT_EQ(MaskedSetting(QStringLiteral("postgresql://rehab%3ATopSecret123@dbserver:55475/hospital")),
              QStringLiteral("postgresql://rehab%3A*****@dbserver:55475/hospital"));
    // What decodes to no password is taken as written.
    const struct {
        const char* setting;
        const char* user;
    } taken[] = {
        {"postgresql://rehab%40ward@dbserver/hospital", "rehab@ward"},
        {"postgresql://rehab@dbserver/hospital?application_name=ward%3A3", "rehab"},
        {"postgresql://rehab@dbserver/hospital?sslrootcert=/etc/ca%20files/root.crt", "rehab"},
        {"postgresql://db1:5432/hospital?user=rehab%40ward", "rehab@ward"},
    };
    for (const auto& c : taken)
        expectTakenAsWritten(c.setting, c.user);
}

// The client library reads the database's name as a connection string of
// its own when it begins with an address's scheme or holds "=": a password
// given there, in any form, is judged by the same rule as one given in the
// address itself, and never shown.
TEST(PostgresSetting, AConnectionStringInsideAValueIsJudgedByTheSameRule)
{
    const char* settings[] = {
        "postgresql://dbserver:55475/hospital?dbname=postgresql%3A%2F%2Frehab%3ATopSecret123%40dbserver%2Fhospital",
        "postgresql://dbserver:55475/hospital?dbname=postgresql://rehab:TopSecret123@dbserver/hospital",
        "postgresql://dbserver/hospital?sslmode=require&dbname=postgres%3A%2F%2Frehab%3ATopSecret123%40db2%3A5432%2Fh",
        "postgresql://dbserver:55475/postgresql%3A%2F%2Frehab%3ATopSecret123%40dbserver%2Fhospital",
        "postgresql://dbserver:55475/hospital?dbname=user%3Drehab%3ATopSecret123%20host%3Ddbserver",
        // A connection string inside one inside the setting.
        "postgresql://dbserver:55475/hospital?dbname=postgresql%3A%2F%2Fdb2%3A5432%2Fh%3Fdbname%3D"
        "postgresql%253A%252F%252Frehab%253ATopSecret123%2540db3%252Fh",
        "postgresql://rehab@dbserver:55475/hospital?application_name=x&dbname=postgresql://rehab:TopSecret123@db2:5432/h",
    };
    for (const char* text : settings)
        expectRefusedAsHoldingAPassword(text);
    EXPECT_EQ(MaskedSetting(QString::fromLatin1(settings[0])),
              QStringLiteral("postgresql://dbserver:55475/hospital?dbname=*****"));
    // A connection string without a password is taken as written.
    expectTakenAsWritten("postgresql://dbserver:55475/hospital?dbname=postgresql%3A%2F%2Frehab%40db2%2Fh", "");
    expectTakenAsWritten("postgresql://rehab@dbserver:55475/hospital?dbname=postgresql://rehab@db2:5432/h", "rehab");
}

// An '@' in a parameter's value after a host with its port is not the end of
// a user part: nothing there is a password.
TEST(PostgresSetting, AnAtSignInAParameterAfterAPortHoldsNoPassword)
{
    const struct {
        const char* setting;
        const char* user;
    } taken[] = {
        {"postgresql://db1:5432/hospital?user=rehab@ward", "rehab@ward"},
        {"postgresql://db1:5432,db2:5433/hospital?sslmode=require&user=rehab@ward", "rehab@ward"},
        {"postgresql://[::1]:5432/hospital?user=rehab@ward", "rehab@ward"},
        {"postgresql://rehab@db1:5432/hospital?application_name=ward@3", "rehab"},
    };
    for (const auto& c : taken)
        expectTakenAsWritten(c.setting, c.user);
    // A password that only looks like a port stays masked.
    for (const char* secret : {"postgresql://rehab:5432/x?y@db1/hospital", "postgresql://rehab:pa?ss@db1/hospital"})
        EXPECT_TRUE(MaskedSetting(QString::fromLatin1(secret)).startsWith(QStringLiteral("postgresql://rehab:*****@db1")))
            << secret;
}

// Every message that names where a setting came from reads as a sentence,
// a tool's command line included.
TEST(PostgresSetting, TheSourceOfASettingReadsAsASentence)
{
    try {
        ConnectionSetting::parse(QStringLiteral("mysql://db1/hospital"), CommandLineSource());
        FAIL() << "taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("The database setting given on the command line (\"mysql://db1/*****\") is not understood.")))
            << e.message().toStdString();
    }
}

// What the server, or the client library checking its certificate, answered
// when no connection could be made, in the client library's own words.
TEST(PostgresSetting, ARefusedConnectionSaysWhatTheServerAnswered)
{
    const struct {
        const char* said;
        const char* told;  // nullptr: the server was not reached
    } cases[] = {
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  password authentication failed for user \"rehab\"",
         "refused the password"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: fe_sendauth: no password supplied", "none was found"},
        {"connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  Peer authentication failed for user \"rehab\"",
         "authentication failed"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user \"rehab\", database \"hospital\", no encryption",
         "pg_hba.conf"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: server certificate for \"db.example\" (and 1 other name) does not match host name \"dbserver\"",
         "does not name the host"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: SSL error: certificate verify failed", "did not sign"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: root certificate file \"/etc/rehabmed/root.crt\" does not exist\nEither provide the file, use the system's trusted roots with sslrootcert=system, or change sslmode to disable server certificate verification.",
         "not on this workstation"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: server does not support SSL, but SSL was required", "does not offer TLS"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  database \"hospitl\" does not exist", "no such database"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  role \"rehab\" does not exist", "no such user"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: Connection refused\n\tIs the server running on that host and accepting TCP/IP connections?",
         nullptr},
        {"could not translate host name \"dbserver\" to address: Name or service not known", nullptr},
        {"connection to server at \"10.0.0.5\", port 5432 failed: timeout expired", nullptr},
    };
    for (const auto& c : cases) {
        const QString told = ConnectionRefusal(QString::fromLatin1(c.said));
        if (!c.told)
            EXPECT_TRUE(told.isEmpty()) << c.said << ": " << told.toStdString();
        else
            EXPECT_TRUE(told.contains(QString::fromLatin1(c.told))) << c.said << ": " << told.toStdString();
    }
}

} // namespace

// A service the client library finds no definition of is a mistake of the
// setting, not a server that cannot be reached: the message names the
// service and the files looked in, in whole sentences.
TEST(PostgresSetting, AServiceNoFileDefinesIsToldNamingTheFilesLookedIn)
{
    QTemporaryDir home, system;
    const QString own = home.filePath(QStringLiteral(".pg_service.conf"));
    const QString systems = system.filePath(QStringLiteral("pg_service.conf"));
    const QString setting = QStringLiteral("postgresql://rehab@/hospital?host=/nowhere&service=ward");
    const QString bare = QStringLiteral("postgresql://rehab@/hospital?host=/nowhere");
    const QString head = QStringLiteral("The database setting REHABMED_DATABASE (%1) ");
    const struct {
        const char* why;
        QString setting;
        QString serviceEnv, serviceFileEnv;
        bool ownFile;
        QString told;
    } cases[] = {
        {"no service file at all", setting, {}, {}, false,
         head.arg(setting)
             + QStringLiteral("asks for the service \"ward\", which no service file defines: the client library looked "
                              "for it in %1 (not there) and %2 (not there). Define the service in one of them, or "
                              "correct the setting.")
                   .arg(own, systems)},
        {"the user's file defines another", setting, {}, {}, true,
         head.arg(setting)
             + QStringLiteral("asks for the service \"ward\", which no service file defines: the client library looked "
                              "for it in %1 and %2 (not there). Define the service in one of them, or correct the "
                              "setting.")
                   .arg(own, systems)},
        {"PGSERVICE names it", bare, QStringLiteral("ward"), {}, false,
         head.arg(bare)
             + QStringLiteral("asks for the service \"ward\" (through PGSERVICE), which no service file defines: the "
                              "client library looked for it in %1 (not there) and %2 (not there). Define the service "
                              "in one of them, or correct the setting.")
                   .arg(own, systems)},
        {"PGSERVICEFILE names no file", setting, {}, home.filePath(QStringLiteral("none.conf")), false,
         head.arg(setting)
             + QStringLiteral("cannot be used: the service file %1 (PGSERVICEFILE) does not exist.")
                   .arg(home.filePath(QStringLiteral("none.conf")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(own);
        if (c.ownFile) {
            QFile f(own);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[clinic]\nhost=/nowhere\n");
        }
        const testkit::Environment env{{"HOME", home.path()},
                              {"PGSYSCONFDIR", system.path()},
                              {"PGSERVICE", c.serviceEnv},
                              {"PGSERVICEFILE", c.serviceFileEnv}};
        EXPECT_EQ(testkit::OpeningRefusal(c.setting), c.told);
    }
}

namespace {

// The service file cases below, in a throw-away home made from the template.
void refusesAServiceFileOthersMayChange(const QString& homeTemplate)
{
    QTemporaryDir home(homeTemplate), system;
    ASSERT_TRUE(home.isValid() && system.isValid());
    const QString own = home.filePath(QStringLiteral(".pg_service.conf"));
    const QString systems = system.filePath(QStringLiteral("pg_service.conf"));
    const QString named = home.filePath(QStringLiteral("services.conf"));
    const QString setting = QStringLiteral("postgresql://rehab@/hospital?host=/nowhere&service=ward");
    const QString bare = QStringLiteral("postgresql://rehab@/hospital?host=/nowhere");
    const passwd* me = ::getpwuid(::geteuid());
    const QString myName = QString::fromLocal8Bit(me->pw_name);
    const auto define = [](const QString& file, mode_t mode) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("[ward]\nhost=/nowhere\ndbname=hospital\n");
        f.close();
        ::chmod(QFile::encodeName(file).constData(), mode);
    };
    // Where the message names a file in its words, and where its command does.
    const QString ownShown = Escaped(own), systemsShown = Escaped(systems), namedShown = Escaped(named);
    const struct {
        const char* why;
        QString setting;
        QString serviceEnv, serviceFileEnv;
        std::function<void()> prepare;
        QString file;  // the file refused, as the message names it; empty when none is
        QString said;  // what others may change
        QString fix;
    } cases[] = {
        {"the user's file closed", setting, {}, {}, [&] { define(own, 0644); }, {}, {}, {}},
        {"no service asked for", bare, {}, {}, [&] { define(own, 0666); }, {}, {}, {}},
        {"the user's file open to all", setting, {}, {}, [&] { define(own, 0666); }, ownShown,
         QStringLiteral("users other than its owner may write it (mode 0666, owner %1)").arg(myName),
         QStringLiteral("Close it (chmod go-w %1)").arg(ShellWord(own))},
        {"the user's file through PGSERVICE", bare, QStringLiteral("ward"), {}, [&] { define(own, 0666); }, ownShown,
         QStringLiteral("users other than its owner may write it"), QStringLiteral("Close it (chmod go-w %1)").arg(ShellWord(own))},
        {"the user's file, its access list giving another user write", setting, {}, {},
         [&] {
             define(own, 0644);
             const testkit::ShellRun set =
                 testkit::TypedInto(QStringLiteral("sh"), QStringLiteral("setfacl -m u:nobody:rw %1").arg(ShellWord(own)));
             EXPECT_EQ(set.status, 0) << set.said().toStdString();
         },
         ownShown, QStringLiteral("its access list lets the user nobody write it (mode 0664 with an access list, owner %1)").arg(myName),
         QStringLiteral("Close it (setfacl -m u:nobody:r-- %1)").arg(ShellWord(own))},
        {"the file PGSERVICEFILE names open to all", setting, {}, named, [&] { define(named, 0646); }, namedShown,
         QStringLiteral("users other than its owner may write it (mode 0646, owner %1)").arg(myName),
         QStringLiteral("Close it (chmod go-w %1)").arg(ShellWord(named))},
        {"the system's file open to all", setting, {}, {}, [&] { define(own, 0644); define(systems, 0666); }, systemsShown,
         QStringLiteral("users other than its owner may write it (mode 0666, owner %1)").arg(myName),
         QStringLiteral("Close it (chmod go-w %1)").arg(ShellWord(systems))},
        {"no file yet, in a home open to all", setting, {}, {},
         [&] { ::chmod(QFile::encodeName(home.path()).constData(), 0777); }, ownShown + QStringLiteral(" (not there yet)"),
         QStringLiteral("others may write the folder %1 (mode 0777, owner %2) on its way").arg(Escaped(home.path()), myName),
         QStringLiteral("Close the folder (chmod go-w %1)").arg(ShellWord(home.path()))},
    };
    const QString head = QStringLiteral("The database setting REHABMED_DATABASE (%1) asks for the service \"ward\"");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const QString& file : {own, systems, named})
            QFile::remove(file);
        ::chmod(QFile::encodeName(home.path()).constData(), 0700);
        const testkit::Environment env{{"HOME", home.path()},
                              {"PGSYSCONFDIR", system.path()},
                              {"PGSERVICE", c.serviceEnv},
                              {"PGSERVICEFILE", c.serviceFileEnv}};
        c.prepare();
        const QString told = testkit::OpeningRefusal(c.setting);
        if (c.file.isEmpty()) {
            EXPECT_TRUE(told.startsWith(QStringLiteral("Cannot reach the PostgreSQL server"))) << told.toStdString();
            continue;
        }
        const QString refused = head.arg(c.setting) + (c.serviceEnv.isEmpty() ? QString() : QStringLiteral(" (through PGSERVICE)"))
                                + QStringLiteral(", which the client library looks up in the service file %1, and that file may "
                                                 "be changed by other users: %2")
                                      .arg(c.file, c.said);
        EXPECT_TRUE(told.startsWith(refused)) << told.toStdString() << "\nexpected: " << refused.toStdString();
        EXPECT_TRUE(told.contains(c.fix + QStringLiteral(" and try again."))) << told.toStdString();
        EXPECT_FALSE(told.contains(QChar(0x200B))) << "shown raw: " << told.toStdString();
        // Run as shown (the words in the parentheses before " and try
        // again."), what it says lets the next opening past the files.
        const QString end = QStringLiteral(") and try again.");
        ASSERT_TRUE(told.endsWith(end)) << told.toStdString();
        const qsizetype open = told.indexOf(QStringLiteral(" ("), told.indexOf(QStringLiteral("has connected to nothing. ")));
        const QString command = told.mid(open + 2, told.size() - end.size() - open - 2);
        const testkit::ShellRun run = testkit::TypedInto(QStringLiteral("sh"), command);
        ASSERT_EQ(run.status, 0) << command.toStdString() << ": " << run.said().toStdString();
        const QString after = testkit::OpeningRefusal(c.setting);
        EXPECT_FALSE(after.contains(QStringLiteral("may be changed by other users"))) << after.toStdString();
    }
    ::chmod(QFile::encodeName(home.path()).constData(), 0700);
}

} // namespace

// A service file names the server and the database a connection opens: one
// the client library would read a service from that another user may
// change, make or replace (by its mode, its access list or its folder) is
// refused before the library reads it, naming the file, what others may
// change and what closes it. Running what it says, as shown, in the
// throw-away home, lets the next opening past it, whatever the home's name.
// A service file is not judged when no service is asked for, as the library
// then reads none.
TEST(PostgresSetting, AServiceFileOthersMayChangeIsRefusedBeforeItIsRead)
{
    // Homes whose names a shell would split or end at a quote, read a
    // variable or a backslash in, or that hold a character a message shows
    // by its code.
    for (const QString& homeName : {QStringLiteral("rehab's home-XXXXXX"), QStringLiteral("a\\b 'x' $y\u200B-XXXXXX")}) {
        SCOPED_TRACE(homeName.toStdString());
        refusesAServiceFileOthersMayChange(QDir::tempPath() + u'/' + homeName);
    }
}
