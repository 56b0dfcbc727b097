// The PostgreSQL setting: every parameter the client library knows reaches
// the connection, an unknown one is refused, and no message shows a password.
#include "his/db/ConnectionSetting.h"
#include "his/db/DbError.h"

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

} // namespace
