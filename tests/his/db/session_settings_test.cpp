// The settings a PostgreSQL database or role may carry (ALTER DATABASE …
// SET, ALTER ROLE … SET), set the other way from what the program's SQL
// relies on, on a server of the test's own: each changes nothing the
// program stores or shows, or is refused in words that name it.
#include "his/db/Counter.h"
#include "his/db/Dialect.h"
#include "his/db/HospitalTables.h"
#include "his/db/Schema.h"
#include "his/db/SessionSettings.h"
#include "his/db/demo/DemoBuilder.h"
#include "his/db/setup/Installation.h"
#include "platform/text/Quoting.h"
#include "testkit/Environment.h"
#include "testkit/OwnServer.h"
#include "testkit/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace his::db;
using namespace his::dbsetting;
using platform::text::SqlText;

namespace {

const QString kRole = QStringLiteral("rehab");
const QString kTemplate = QStringLiteral("hospital_template");

// Texts that a setting could read or write otherwise: quotes, backslashes
// (before a letter, a digit, a quote), LIKE's wildcards, letters beyond
// ASCII, a line break, an array's and a JSON text's own characters.
const QString kName = QStringLiteral("O'NEIL \\ \\' \\x41 %_ ÑOÑO \"Q\" {NULL,a}");
const QString kRemarks = QStringLiteral("first line\\nstill first\nsecond \\\\ line é {\"k\": \"v\\\"\"}");

std::unique_ptr<Connection> openAs(const QString& setting, Connection::OpenFor purpose = Connection::OpenFor::Work)
{
    return Connection::open(ConnectionSetting::parse(setting, QStringLiteral("REHABMED_DATABASE")), purpose);
}

// A cell as text with its type, so that a value read back as another type
// or in another form shows.
QString cellText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("%1:<null>").arg(QString::fromLatin1(v.metaType().name()));
    QString text;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        text = v.toDateTime().toString(Qt::ISODateWithMs) + u' ' + QString::number(int(v.toDateTime().timeSpec()));
        break;
    case QMetaType::QDate:
        text = v.toDate().toString(Qt::ISODate);
        break;
    case QMetaType::QByteArray:
        text = QString::fromLatin1(v.toByteArray().toHex());
        break;
    case QMetaType::Double:
        text = QString::number(v.toDouble(), 'g', 17);
        break;
    default:
        text = v.toString();
    }
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(v.metaType().name()), text);
}

QString rowsText(const RowSet& rows)
{
    QStringList lines{rows.columns().join(u',')};
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << cellText(rows.row(r)[size_t(c)]);
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines.join(u'\n');
}

const QStringList kCommColumns{
    QStringLiteral("CommID"),      QStringLiteral("RequestNum"),      QStringLiteral("IdNum"),
    QStringLiteral("HospNum"),     QStringLiteral("RevenueID"),       QStringLiteral("ItemID"),
    QStringLiteral("Description"), QStringLiteral("Quantity"),        QStringLiteral("Price"),
    QStringLiteral("Amount"),      QStringLiteral("WithItems"),       QStringLiteral("OpenPrice"),
    QStringLiteral("SearchInventory"), QStringLiteral("RequestDate"), QStringLiteral("Remarks")};

QVariantList commRow(long long id)
{
    return {id,
            QStringLiteral("PT%1").arg(id),
            QStringLiteral("100004"),
            QStringLiteral("0000104"),
            QStringLiteral("PT"),
            QStringLiteral("C1P"),
            kName,
            QVariant::fromValue(Quantity::fromUnits(1500)),
            QVariant::fromValue(Money::fromUnits(45050)),
            QVariant::fromValue(Money::fromUnits(67575)),
            QStringLiteral("N"),
            QStringLiteral("Y"),
            1,
            QDateTime(QDate(2026, 12, 14), QTime(9, 15, 30)),
            kRemarks};
}

// What the program shows of its session and of what it saved: every
// setting the rule gives, as the session holds it, and the saved rows read
// back through each of the program's reading paths (kept statements, a
// report's planned afresh, the driver's own, a prefix search), with values
// the server computes of every type the program reads.
QStringList shown(Connection& conn)
{
    QStringList names;
    for (const auto* list : {&SettingsGivenAtConnect(), &SettingsOfLaterServers()})
        for (const auto& [name, value] : *list)
            names << SqlText(name);
    const QString rows = QStringLiteral("SELECT %1 FROM station.tbNurseCommunicationFile ORDER BY CommID")
                             .arg(kCommColumns.join(QStringLiteral(", ")));
    QStringList out;
    out << rowsText(conn.query(QStringLiteral("SELECT name, setting FROM pg_settings WHERE name IN (%1) ORDER BY name")
                                   .arg(names.join(QStringLiteral(", ")))));
    out << rowsText(conn.query(rows));
    out << rowsText(conn.queryPlannedAfresh(
        QStringLiteral("SELECT CommID, Amount, RequestDate FROM station.tbNurseCommunicationFile "
                       "WHERE RequestDate >= ? AND RequestDate < ? ORDER BY CommID"),
        {QDate(2026, 12, 14), QDate(2026, 12, 15)}));
    out << rowsText(conn.prepare(rows).query({}));
    out << rowsText(conn.query(QStringLiteral("SELECT CommID FROM station.tbNurseCommunicationFile WHERE ")
                                   + Dialect::likePrefix(QStringLiteral("Description")) + QStringLiteral(" ORDER BY CommID"),
                               {Dialect::prefixPattern(kName.left(12))}));
    out << rowsText(conn.query(
        QStringLiteral("SELECT CAST(? AS date) + 1 AS NextDay, CAST(? AS timestamp) - CAST(? AS timestamp) AS Span, "
                       "CAST(? AS float8) / 3 AS Third, convert_to(CAST(? AS text), 'UTF8') AS Bytes, "
                       "CAST(? AS numeric(14,2)) * 3 AS Thrice, CAST(? AS text) = NULL AS EqualsNull, "
                       "CAST(? AS timestamp) AS Moment"),
        {QDate(2026, 12, 31), QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QDateTime(QDate(2026, 12, 12), QTime(8, 30, 15)),
         0.1, kName, QVariant::fromValue(Money::fromUnits(333)), kName, QDateTime(QDate(2026, 3, 8), QTime(2, 30))}));
    const setup::HospitalDetails details = setup::ReadHospitalDetails(conn);
    out << details.name + u'|' + details.address + u'|' + details.phone;
    return out;
}

// A save through the program's paths: a key taken from its counter, a row
// written with bound values, a row written in bulk (values the driver
// writes into the statement), and the set-up's save of the hospital.
void save(Connection& conn)
{
    conn.transaction([&] {
        const long long id = TakeSeries(conn, QStringLiteral("station"), QStringLiteral("COMM"));
        QStringList marks;
        for (int i = 0; i < kCommColumns.size(); ++i)
            marks << QStringLiteral("?");
        conn.exec(QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (%1) VALUES (%2)")
                      .arg(kCommColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  commRow(id));
        demo::detail::Inserter bulk(conn, QStringLiteral("station.tbNurseCommunicationFile"), kCommColumns);
        bulk.add(commRow(id + 1000));
        bulk.finish();
        setup::SetHospitalDetails(conn, {kName, kRemarks.left(20), QStringLiteral("+63 2 \\ 8888")});
    });
}

// What the database holds, read by a session of the test's own.
QStringList stored(Connection& admin)
{
    return {rowsText(admin.query(QStringLiteral("SELECT CAST(t AS text) AS r FROM station.tbNurseCommunicationFile t "
                                                 "ORDER BY CommID"))),
            rowsText(admin.query(QStringLiteral("SELECT Company, Address1, PhoneNum FROM patient_data.tbHospitalInfo")))};
}

// A value of the setting other than `value`, from what the server says the
// setting takes: the other of a switch, the first other choice of a list,
// the least whole number or one more than none; a text from `texts`.
std::optional<QString> otherValue(Connection& admin, const QString& name, const QString& value,
                                  const QMap<QString, QString>& texts)
{
    const RowSet s = admin.query(QStringLiteral("SELECT vartype, array_to_string(enumvals, '|') AS choices, min_val "
                                                "FROM pg_settings WHERE name = ?"),
                                 {name});
    if (s.isEmpty())
        return std::nullopt;  // a later server's
    const QString type = s.text(0, QStringLiteral("vartype"));
    if (type == QLatin1String("bool"))
        return value == QLatin1String("on") ? QStringLiteral("off") : QStringLiteral("on");
    if (type == QLatin1String("enum")) {
        for (const QString& choice : s.text(0, QStringLiteral("choices")).split(u'|'))
            if (choice.compare(value, Qt::CaseInsensitive) != 0)
                return choice;
    }
    if (type == QLatin1String("integer") || type == QLatin1String("real"))
        return value == QLatin1String("0") ? QStringLiteral("1") : s.text(0, QStringLiteral("min_val"));
    if (texts.contains(name))
        return texts.value(name);
    ADD_FAILURE() << "no other value of the text setting " << name.toStdString();
    return std::nullopt;
}

class SessionSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.missing().isEmpty())
            GTEST_SKIP() << server.missing().toStdString();
        admin = openAs(server.setting());
        admin->exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB").arg(kRole));
        admin->exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(kTemplate, kRole));
        // The hospital's tables and the rows a new hospital needs, made by the
        // program's own step as the role it logs in as.
        auto conn = openAs(settingOf(kTemplate));
        BringToProgramsSchema(*conn);
        setup::PrepareHospital(*conn);
    }
    QString settingOf(const QString& database) const
    {
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(kRole).arg(server.port()).arg(database);
    }
    // A new hospital database, a copy of the template.
    QString freshDatabase()
    {
        const QString name = QStringLiteral("case_%1").arg(++made);
        admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 OWNER %3").arg(name, kTemplate, kRole));
        return name;
    }
    // What the program shows and stores in a database with nothing set.
    struct Seen {
        QStringList work, reading, stored;
    };
    Seen baseline()
    {
        const QString database = freshDatabase();
        Seen seen;
        auto conn = openAs(settingOf(database));
        save(*conn);
        seen.work = shown(*conn);
        seen.reading = shown(*openAs(settingOf(database), Connection::OpenFor::Reading));
        seen.stored = stored(*openAs(server.settingOf(database, false)));
        return seen;
    }
    testkit::OwnServer server;
    std::unique_ptr<Connection> admin;
    int made = 0;
};

enum class Where { Database, Role };

// Every setting the rule gives or checks, set the other way on the database
// and on the role: one the rule gives changes nothing the program stores or
// shows; one it checks is refused for the program's work in words naming
// the setting, its value, where it is set and the command that lifts it,
// which does, while a connection that only reads works under it.
TEST_F(SessionSettings, EverySettingSetTheOtherWayChangesNothingStoredOrShownOrIsRefusedByName)
{
    const Seen expected = baseline();
    // The text settings' other values (a switch, a list's choice or a number
    // is found from the server's own description of the setting).
    const QMap<QString, QString> texts{{QStringLiteral("DateStyle"), QStringLiteral("SQL, DMY")},
                                       {QStringLiteral("search_path"), QStringLiteral("public")},
                                       {QStringLiteral("client_encoding"), QStringLiteral("LATIN1")},
                                       {QStringLiteral("restrict_nonsystem_relation_kind"), QStringLiteral("view")}};
    struct Case {
        QString name, value;
        bool refused;
    };
    std::vector<Case> cases;
    for (const auto* list : {&SettingsGivenAtConnect(), &SettingsOfLaterServers()})
        for (const auto& [name, value] : *list)
            if (const auto other = otherValue(*admin, name, value, texts))
                cases.push_back({name, *other, false});
    // The checked ones, set the other way from the server's own default.
    const RowSet checked = admin->query(QStringLiteral("SELECT name, boot_val FROM pg_settings ORDER BY name"));
    for (int r = 0; r < checked.rowCount(); ++r) {
        const QString name = checked.text(r, 0);
        if (HowTheProgramTakes(name, {}) == SettingTaken::Checked && name != QLatin1String("transaction_read_only"))
            if (const auto other = otherValue(*admin, name, checked.text(r, 1), texts))
                cases.push_back({name, *other, true});
    }
    ASSERT_GE(cases.size(), 20u);

    for (const Case& c : cases) {
        for (const Where where : {Where::Database, Where::Role}) {
            const QString database = freshDatabase();
            const QString target = where == Where::Database ? QStringLiteral("DATABASE ") + database
                                                            : QStringLiteral("ROLE ") + kRole;
            SCOPED_TRACE(QStringLiteral("%1 = %2 on the %3").arg(c.name, c.value, target).toStdString());
            const auto set = [&] { admin->exec(QStringLiteral("ALTER %1 SET %2 = %3").arg(target, c.name, SqlText(c.value))); };
            const auto resetAll = [&] { admin->exec(QStringLiteral("ALTER %1 RESET ALL").arg(target)); };
            auto reset = qScopeGuard(resetAll);
            set();
            if (c.refused) {
                const QString refusal = testkit::OpeningRefusal(settingOf(database));
                EXPECT_TRUE(refusal.contains(QStringLiteral("%1 = %2").arg(c.name, c.value))
                            || refusal.contains(QStringLiteral("%1 is %2").arg(c.name, c.value)))
                    << refusal.toStdString();
                const QString whereSet = where == Where::Database ? QStringLiteral("set on the database ") + database
                                                                  : QStringLiteral("set on the role ") + kRole;
                EXPECT_TRUE(refusal.contains(whereSet)) << refusal.toStdString();
                // The command the refusal gives lifts it.
                const QString lift = refusal.section(QStringLiteral("lifts it with: "), 1);
                if (lift.isEmpty()) {
                    ADD_FAILURE() << "no command lifts it: " << refusal.toStdString();
                    continue;
                }
                admin->exec(lift);
            }
            try {
                auto conn = openAs(settingOf(database));
                save(*conn);
                EXPECT_EQ(shown(*conn), expected.work);
                // A connection that only reads works under every one of them.
                if (c.refused)
                    set();
                EXPECT_EQ(shown(*openAs(settingOf(database), Connection::OpenFor::Reading)), expected.reading);
            } catch (const DbError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
            reset.dismiss();
            resetAll();
            EXPECT_EQ(stored(*openAs(server.settingOf(database, false))), expected.stored);
            admin->exec(QStringLiteral("DROP DATABASE ") + database);
        }
    }
}

// The rule covers every setting a database or a role may carry: each that a
// user or a superuser may set on this server is given, checked, or of those
// the program leaves as the administrator set them.
TEST_F(SessionSettings, EverySettingADatabaseOrRoleMayCarryIsJudged)
{
    const RowSet all = admin->query(
        QStringLiteral("SELECT name, category FROM pg_settings WHERE context IN ('user', 'superuser') ORDER BY name"));
    ASSERT_GT(all.rowCount(), 100);
    QStringList notJudged;
    for (int r = 0; r < all.rowCount(); ++r)
        if (HowTheProgramTakes(all.text(r, 0), all.text(r, 1)) == SettingTaken::NotYetJudged)
            notJudged << all.text(r, 0) + QStringLiteral(" (") + all.text(r, 1) + u')';
    EXPECT_TRUE(notJudged.isEmpty()) << notJudged.join(QStringLiteral(", ")).toStdString();
    // Every setting given at connect is one this server knows: a setting it
    // did not know would refuse every connection.
    for (const auto& [name, value] : SettingsGivenAtConnect())
        EXPECT_FALSE(admin->query(QStringLiteral("SELECT 1 FROM pg_settings WHERE name = ?"), {name}).isEmpty())
            << name.toStdString();
}

// The program's command timeout holds over a statement_timeout the role
// carries, and again on a connection made anew.
TEST_F(SessionSettings, TheCommandTimeoutIsTheProgramsOverTheRolesAndAfterConnectingAgain)
{
    const QString database = freshDatabase();
    admin->exec(QStringLiteral("ALTER ROLE %1 SET statement_timeout = '50ms'").arg(kRole));
    auto reset = qScopeGuard([&] { admin->exec(QStringLiteral("ALTER ROLE %1 RESET ALL").arg(kRole)); });
    auto conn = openAs(settingOf(database));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT pg_sleep(0.2)::text")).toString(), QString());
    conn->setCommandTimeout(1);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "connected again" : "as opened");
        if (again) {
            admin->query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = ?"), {kRole});
            QThread::msleep(200);
        }
        EXPECT_EQ(conn->scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("1s"));
        try {
            conn->query(QStringLiteral("SELECT pg_sleep(1.5)"));
            ADD_FAILURE() << "a statement ran past the command timeout";
        } catch (const DbError& e) {
            EXPECT_EQ(e.nativeCode(), QStringLiteral("57014")) << e.message().toStdString();
        }
    }
}

// A session refused as it is made again, after the server ended the one
// before, is told by its refusal, not as a server that cannot be reached;
// lifted, the next action connects.
TEST_F(SessionSettings, ASessionRefusedAsItIsMadeAgainIsToldByName)
{
    const QString database = freshDatabase();
    auto conn = openAs(settingOf(database));
    admin->exec(QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(kRole));
    auto reset = qScopeGuard([&] { admin->exec(QStringLiteral("ALTER ROLE %1 RESET ALL").arg(kRole)); });
    admin->query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = ?"), {kRole});
    QThread::msleep(200);
    for (int action = 0; action < 2; ++action) {
        try {
            conn->query(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "a session that takes no changes was taken for the program's work";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("default_transaction_read_only is on, set on the role ")
                                             + kRole))
                << e.message().toStdString();
        }
    }
    admin->exec(QStringLiteral("ALTER ROLE %1 RESET ALL").arg(kRole));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

// The setting's own options, and PGOPTIONS where it gives none, reach the
// server as they are, and give way to the program's settings: every one set
// the other way there changes nothing shown, while another setting they
// give holds.
TEST_F(SessionSettings, TheSettingsOwnOptionsHoldButGiveWayToTheProgramsSettings)
{
    const Seen expected = baseline();
    const QString database = freshDatabase();
    save(*openAs(settingOf(database)));
    const QMap<QString, QString> texts{{QStringLiteral("DateStyle"), QStringLiteral("SQL,DMY")},
                                       {QStringLiteral("search_path"), QStringLiteral("public")},
                                       {QStringLiteral("client_encoding"), QStringLiteral("LATIN1")}};
    QStringList words{QStringLiteral("-c work_mem=7MB")};
    for (const auto& [name, value] : SettingsGivenAtConnect())
        if (const auto other = otherValue(*admin, name, value, texts))
            words << QStringLiteral("-c %1=%2").arg(name, QString(*other).replace(u' ', QStringLiteral("\\ ")));
    const QString options = words.join(u' ');
    // The client library's order: the setting's own options, else its
    // service's, else PGOPTIONS (set here to what the first two outrank).
    QTemporaryDir folder;
    const QString serviceFile = folder.filePath(QStringLiteral("pg_service.conf"));
    {
        QFile file(serviceFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("# the ward's\n[ward]\noptions=%1\n").arg(options).toUtf8());
    }
    enum class From { Setting, Service, Environment };
    for (const From from : {From::Setting, From::Service, From::Environment}) {
        SCOPED_TRACE(from == From::Setting ? "the setting's options" : from == From::Service ? "the service's" : "PGOPTIONS");
        const testkit::Environment environment(
            {{"PGOPTIONS", from == From::Environment ? options : QStringLiteral("-c work_mem=5MB")},
             {"PGSERVICEFILE", serviceFile}});
        QString setting = settingOf(database);
        if (from == From::Setting)
            setting += QStringLiteral("?options=") + QString::fromLatin1(QUrl::toPercentEncoding(options));
        else if (from == From::Service)
            setting += QStringLiteral("?service=ward");
        auto conn = openAs(setting, Connection::OpenFor::Reading);
        EXPECT_EQ(conn->scalar(QStringLiteral("SHOW work_mem")).toString(), QStringLiteral("7MB"));
        EXPECT_EQ(shown(*conn), expected.reading);
    }
}

// A standby of the server (in recovery) takes no changes: the program's
// work is refused in words that say so and name what picks the primary;
// a connection that only reads reads there what the primary saved.
TEST_F(SessionSettings, AStandbyIsRefusedForWorkAndReadFrom)
{
    const QString database = freshDatabase();
    save(*openAs(settingOf(database)));
    QString bin;
    for (const QString& v : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_basebackup").arg(v)).isExecutable())
            bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
    // The standby listens on a socket of a folder of its own, at the same port.
    const QString copy = server.file(QStringLiteral("standby"));
    const QString socket = server.file(QStringLiteral("standby-socket"));
    ASSERT_TRUE(server.run(QStringLiteral("mkdir"), {socket}, true));
    ASSERT_TRUE(server.run(bin + QStringLiteral("/pg_basebackup"),
                           {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(server.port()),
                            QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-D"), copy, QStringLiteral("-R"),
                            QStringLiteral("--checkpoint=fast")},
                           true));
    ASSERT_TRUE(server.run(bin + QStringLiteral("/pg_ctl"),
                           {QStringLiteral("-D"), copy, QStringLiteral("-l"), copy + QStringLiteral(".log"), QStringLiteral("-w"),
                            QStringLiteral("-o"),
                            QStringLiteral("-c listen_addresses='' -p %1 -k %2").arg(server.port()).arg(socket),
                            QStringLiteral("start")},
                           true));
    auto stop = qScopeGuard([&] {
        server.run(bin + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), copy, QStringLiteral("-m"), QStringLiteral("immediate"),
                                                     QStringLiteral("stop")},
                   true);
    });
    const QString standby = QStringLiteral("postgresql://%1@/%2?host=%3&port=%4").arg(kRole, database, socket).arg(server.port());
    const QString refusal = testkit::OpeningRefusal(standby);
    EXPECT_TRUE(refusal.contains(QStringLiteral("is on a standby server (in recovery), which takes no changes")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("target_session_attrs=read-write"))) << refusal.toStdString();
    const auto reader = openAs(standby, Connection::OpenFor::Reading);
    EXPECT_EQ(shown(*reader), shown(*openAs(settingOf(database), Connection::OpenFor::Reading)));
}

// The encoding's check reads its own patterns as written whatever the
// database or the role carries: an SQL_ASCII hospital database holding one
// Latin-1 name and valid UTF-8 elsewhere is refused in the same words, the
// Latin-1 column named and the move given, with every setting the program
// gives set the other way at once.
TEST_F(SessionSettings, TheEncodingsCheckIsTheSameUnderEverySettingAtOnce)
{
    const QString name = QStringLiteral("ascii_hospital");
    testkit::DatabaseInEncoding db(QStringLiteral("SQL_ASCII"), name,
                                   QStringLiteral("postgresql://%1@127.0.0.1:%2/postgres").arg(kRole).arg(server.port()));
    // A hospital of an earlier schema: a later one's view holds blanks
    // beyond ASCII, which SQL_ASCII cannot convert.
    db.makeHospitalOfSchema(10);
    db.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                           "VALUES ('1001', 'PEÑA', 'JOS' || convert_from('\\xc9'::bytea, 'SQL_ASCII'), 'A')"));
    db.exec(QStringLiteral("INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, Barangay) "
                           "VALUES ('0000001', 'CRUZ', 'ANA', 'BRGY. SANTO NIÑO')"));
    db.close();
    const QString setting = settingOf(name);
    const QString plain = testkit::OpeningRefusal(setting);
    ASSERT_TRUE(plain.contains(QStringLiteral("password.tbpasswordmain.firstname (1 row, such as \"JOS\\xC9\")")))
        << plain.toStdString();
    ASSERT_FALSE(plain.contains(QStringLiteral("barangay"))) << plain.toStdString();
    for (const Where where : {Where::Database, Where::Role}) {
        const QString target = where == Where::Database ? QStringLiteral("DATABASE ") + name : QStringLiteral("ROLE ") + kRole;
        SCOPED_TRACE(target.toStdString());
        const QMap<QString, QString> texts{{QStringLiteral("DateStyle"), QStringLiteral("SQL, DMY")},
                                           {QStringLiteral("search_path"), QStringLiteral("public")},
                                           {QStringLiteral("client_encoding"), QStringLiteral("LATIN1")},
                                           {QStringLiteral("restrict_nonsystem_relation_kind"), QStringLiteral("view")}};
        for (const auto& [given, value] : SettingsGivenAtConnect())
            if (const auto other = otherValue(*admin, given, value, texts))
                admin->exec(QStringLiteral("ALTER %1 SET %2 = %3").arg(target, given, SqlText(*other)));
        EXPECT_EQ(testkit::OpeningRefusal(setting), plain);
        admin->exec(QStringLiteral("ALTER %1 RESET ALL").arg(target));
    }
}

} // namespace

// What the opening says names what is so: the server the client library
// reached (a service file's port, not the default), a server that answered
// and refused apart from one that did not answer, the one source of a
// setting given with the connection, own options that would swallow the
// program's, and a default_tablespace the role may not make tables in.
TEST_F(SessionSettings, TheOpeningNamesWhatIsSo)
{
    const QString database = freshDatabase();
    const QString empty = QStringLiteral("empty_%1").arg(++made);
    admin->exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(empty, kRole));
    const QString place = server.file(QStringLiteral("ward_space"));
    ASSERT_TRUE(server.run(QStringLiteral("mkdir"), {place}, true));
    admin->exec(QStringLiteral("CREATE TABLESPACE ward_space LOCATION '%1'").arg(place));
    admin->exec(QStringLiteral("ALTER DATABASE %1 SET default_tablespace = ward_space").arg(empty));
    QTemporaryDir folder;
    const QString serviceFile = folder.filePath(QStringLiteral("pg_service.conf"));
    {
        QFile file(serviceFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[ward]\nhost=127.0.0.1\nport=%1\n"
                                  "[readonly]\nhost=127.0.0.1\nport=%1\noptions=-c default_transaction_read_only=on\n"
                                  "[replica]\nhost=127.0.0.1\nport=%1\noptions=-c session_replication_role=replica\n")
                       .arg(server.port())
                       .toUtf8());
    }
    const QString viaService = QStringLiteral("postgresql://%1@/%2?service=").arg(kRole, database);
    const struct {
        const char* what;
        QString setting;
        QString pgoptions;
        QString said;     // what the refusal holds
    } cases[] = {
        {"read-only from a service's options", viaService + QStringLiteral("readonly"), {},
         QStringLiteral("default_transaction_read_only is on, given by the options of the service readonly.")},
        {"read-only from PGOPTIONS", settingOf(database), QStringLiteral("-c default_transaction_read_only=on"),
         QStringLiteral("default_transaction_read_only is on, given by PGOPTIONS.")},
        {"PGOPTIONS ending in a backslash", settingOf(database), QStringLiteral("-c work_mem=5MB\\"),
         // as shown: a text from outside with its backslash escaped
         QStringLiteral("PGOPTIONS (-c work_mem=5MB\\\\), the options of the connections to the database setting "
                        "REHABMED_DATABASE (%1), ends in a backslash")
             .arg(settingOf(database))},
        {"a server that answered and refused", viaService + QStringLiteral("replica"), {},
         QStringLiteral("answered and refused the connection. The client library said: ")},
        {"a server that did not answer", QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(kRole).arg(server.port() + 1).arg(database),
         {}, QStringLiteral("Cannot reach the PostgreSQL server")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testkit::Environment environment({{"PGOPTIONS", c.pgoptions}, {"PGSERVICEFILE", serviceFile}});
        const QString refusal = testkit::OpeningRefusal(c.setting);
        EXPECT_TRUE(refusal.contains(c.said)) << refusal.toStdString();
        EXPECT_FALSE(refusal.contains(QStringLiteral("Cannot reach")) && !c.said.startsWith(QStringLiteral("Cannot")))
            << refusal.toStdString();
    }
    const testkit::Environment environment({{"PGSERVICEFILE", serviceFile}});
    auto conn = openAs(viaService + QStringLiteral("ward"));
    EXPECT_EQ(conn->describe(), QStringLiteral("PostgreSQL: %1@127.0.0.1:%2/%3").arg(kRole).arg(server.port()).arg(database));
    try {
        RequireRoomForHospitalTables(*openAs(settingOf(empty)));
        ADD_FAILURE() << "tables made in a tablespace the role may not use";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(
            QStringLiteral("default_tablespace, set on the database %1, names the tablespace ward_space, in which %2 "
                           "lacks the right to make tables (CREATE)")
                .arg(empty, kRole)))
            << e.message().toStdString();
    }
}
