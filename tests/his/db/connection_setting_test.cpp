// The PostgreSQL setting: every parameter the client library knows reaches
// the connection, an unknown one is refused, and no message shows a password.
#include "his/db/ConnectionSetting.h"
#include "his/db/DbError.h"
#include "his/db/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace his::db;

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

// What the program's settings file says about the database: the setting it
// gives, none at all, or a refusal that names the file.
TEST(SettingsFile, GivesTheDatabaseWholeOrIsRefusedByName)
{
    const struct {
        const char* why;
        const char* contents;      // nullptr: no file
        const char* taken;         // the setting's text when taken
        const char* refusal;       // a word of the refusal otherwise
    } cases[] = {
        {"no file", nullptr, nullptr, nullptr},
        {"no database setting", "[AccessCodeCipher]\nKey=QWERTYUIOPASD\n", nullptr, nullptr},
        {"plain", "[database]\nconnection=sqlite:/srv/rehab\n", "sqlite:/srv/rehab", nullptr},
        {"hosts by commas",
         "[database]\nconnection=postgresql://rehab@db1:5432,db2:5432/hospital?target_session_attrs=read-write\n",
         "postgresql://rehab@db1:5432,db2:5432/hospital?target_session_attrs=read-write", nullptr},
        {"hosts by commas, quoted",
         "[database]\nconnection=\"postgresql://rehab@db1,db2/hospital?sslmode=verify-full&sslrootcert=/etc/r.crt\"\n",
         "postgresql://rehab@db1,db2/hospital?sslmode=verify-full&sslrootcert=/etc/r.crt", nullptr},
        {"a folder with a comma", "[database]\nconnection=sqlite:/srv/rehab,2026\n", "sqlite:/srv/rehab,2026", nullptr},
        {"another case", "[Database]\nConnection=sqlite:/srv/rehab\n", "sqlite:/srv/rehab", nullptr},
        {"given twice", "[database]\nconnection=sqlite:/a\n[Database]\nConnection=sqlite:/b\n", nullptr, "twice"},
        {"empty value", "[database]\nconnection=\n", nullptr, "no value"},
        {"mistyped key", "[database]\nconection=sqlite:/srv/rehab\n", nullptr, "conection"},
        {"outside its group", "connection=sqlite:/srv/rehab\n", nullptr, "outside the [database] group"},
        {"in another group", "[db]\nconnection=sqlite:/srv/rehab\n", nullptr, "outside the [database] group"},
        {"a remark sign", "[database]\nconnection=postgresql://rehab@db/hospital?application_name=a;b\n", nullptr,
         "remark"},
        {"not understood", "[database]\nconnection=mysql://rehab@db/hospital\n", nullptr, "not understood"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
        if (c.contents) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contents);
        }
        try {
            const std::optional<ConnectionSetting> s = DatabaseSettingOfFile(file);
            ASSERT_EQ(c.refusal, nullptr) << "taken: " << (s ? s->text.toStdString() : "nothing");
            ASSERT_EQ(s.has_value(), c.taken != nullptr);
            if (s) {
                EXPECT_EQ(s->text, QString::fromLatin1(c.taken));
                EXPECT_TRUE(s->source.contains(file)) << s->source.toStdString();
            }
        } catch (const DbError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.refusal))) << e.message().toStdString();
        }
    }
}

} // namespace
