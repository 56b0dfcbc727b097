#include "his/db/Counter.h"
#include "his/db/Decimal.h"
#include "his/db/Schema.h"
#include "testkit/TestDatabase.h"
#include "testkit/TimeZone.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <ctime>

using namespace his::db;
using namespace his::dbsetting;

namespace {

// Every table the DDL files create, read back from the files themselves.
QStringList tablesInDdl()
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral("CREATE TABLE (\\w+)\\.(\\w+)"));
    for (const QString& file : schemaFiles()) {
        auto it = re.globalMatch(readSchemaFile(file));
        while (it.hasNext()) {
            const auto m = it.next();
            out << m.captured(1) + u'.' + m.captured(2).toLower();
        }
    }
    out.sort();
    return out;
}

// Expects `read` to hold the rows the Qt driver reads for `sql`: `rows` of
// them, every cell of the same type, null-ness and value.
void expectTheDriversValues(const RowSet& read, Connection& conn, const QString& sql, const QVariantList& params,
                            int rows)
{
    QSqlQuery q(conn.database());
    ASSERT_TRUE(q.prepare(sql));
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, Connection::toSqlValue(params[i]));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_EQ(read.rowCount(), rows);
    const QSqlRecord rec = q.record();
    ASSERT_EQ(read.columns().size(), rec.count());
    for (int r = 0; r < rows; ++r) {
        ASSERT_TRUE(q.next());
        for (int c = 0; c < rec.count(); ++c) {
            const QVariant mine = read.rows()[size_t(r)][size_t(c)];
            const QVariant theirs = q.value(c);
            const std::string name = rec.fieldName(c).toStdString() + " of row " + std::to_string(r);
            EXPECT_EQ(read.columns()[c], rec.fieldName(c));
            EXPECT_EQ(mine.typeId(), theirs.typeId()) << name;
            EXPECT_EQ(mine.isNull(), theirs.isNull()) << name;
            EXPECT_EQ(mine, theirs) << name << ": " << mine.toString().toStdString() << " / "
                                    << theirs.toString().toStdString();
            if (theirs.typeId() == QMetaType::QDateTime) {
                EXPECT_EQ(mine.toDateTime().timeSpec(), theirs.toDateTime().timeSpec()) << name;
            }
        }
    }
}

// The same for `sql` read through the connection, kept and planned afresh.
void expectTheDriversValues(Connection& conn, const QString& sql, const QVariantList& params, int rows)
{
    for (const bool afresh : {false, true}) {
        SCOPED_TRACE(afresh ? "planned afresh" : "kept");
        expectTheDriversValues(afresh ? conn.queryPlannedAfresh(sql, params) : conn.query(sql, params), conn, sql,
                               params, rows);
    }
}

} // namespace

TEST(Schema, EveryCatalogueTableExists)
{
    testkit::TestDatabase db(false);
    const QStringList expected = tablesInDdl();
    // The hospital's 91, and the program's own: the schema version, the demo's mark and the
    // hospital's time zone.
    EXPECT_EQ(expected.size(), 91 + 3);
    EXPECT_EQ(existingTables(db.conn()), expected);
    EXPECT_EQ(schemaVersion(db.conn()), latestSchemaVersion());
    // Upgrading an up-to-date database changes nothing.
    EXPECT_EQ(upgradeSchema(db.conn()), latestSchemaVersion());
}

// No statement of the schema depends on the encoding it is sent in: each is
// written in ASCII, whatever characters it stands for (the blanks a trim
// takes off are escapes).
TEST(Schema, EveryStatementIsWrittenInAscii)
{
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL})
        for (const QString& file : schemaFiles())
            for (const QString& statement : ddlStatements(readSchemaFile(file), engine)) {
                const auto wide =
                    std::find_if(statement.begin(), statement.end(), [](QChar c) { return c.unicode() > 0x7F; });
                EXPECT_EQ(wide, statement.end()) << file.toStdString() << ": U+" << std::hex << int(wide->unicode())
                                                 << " in " << statement.left(80).toStdString();
            }
}

// A step of the schema that fails leaves the database as it was found: an
// empty one empty, one of an earlier schema at its version, none of the
// steps before the failing one kept.
TEST(Schema, AnUpgradeThatFailsLeavesTheDatabaseAsItWasFound)
{
    testkit::EmptyDatabase empty;
    auto conn = Connection::open(ConnectionSetting::parse(empty.settingText(), QStringLiteral("test")));
    // A table where a later step makes the view billing.vwAssessments.
    const auto inTheWay = [&] {
        if (!conn->dialect().isSQLite())
            conn->exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS billing"));
        conn->exec(QStringLiteral("CREATE TABLE billing.vwAssessments (n INTEGER)"));
    };
    inTheWay();
    EXPECT_THROW(upgradeSchema(*conn), DbError);
    EXPECT_EQ(existingTables(*conn), QStringList{QStringLiteral("billing.vwassessments")});
    EXPECT_EQ(schemaVersion(*conn), 0);

    conn->exec(QStringLiteral("DROP TABLE billing.vwAssessments"));
    const int earlier = 9;  // two steps before the view
    ASSERT_EQ(upgradeSchema(*conn, earlier), earlier);
    inTheWay();
    const QStringList tables = existingTables(*conn);
    EXPECT_THROW(upgradeSchema(*conn), DbError);
    EXPECT_EQ(schemaVersion(*conn), earlier);
    EXPECT_EQ(existingTables(*conn), tables);
}

// Each file of an embedded database is a database of its own that a copy,
// a check or the sqlite3 tool opens alone: its views read its own tables.
TEST(Schema, EachFileOfAnEmbeddedDatabaseOpensOnItsOwn)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("hospital"));
    upgradeSchema(*Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + folder, QStringLiteral("test"))));
    int views = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const QString connection = QStringLiteral("alone-") + name;
        {
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            file.setDatabaseName(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open());
            QSqlQuery q(file);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")))
                << q.lastError().text().toStdString();
            QStringList names;
            while (q.next())
                names << q.value(0).toString();
            for (const QString& view : names) {
                ++views;
                EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + view)) << q.lastError().text().toStdString();
            }
        }
        QSqlDatabase::removeDatabase(connection);
    }
    EXPECT_GT(views, 0);
}

class ConnectionTest : public ::testing::Test {
protected:
    testkit::TestDatabase db{false};
    Connection& conn() { return db.conn(); }
    void insertRemark(const QString& employee, const QString& remark, long long seq)
    {
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserLogin (logsequence, EmployeeID, LoginDate, Remarks) "
                                   "VALUES (?, ?, ?, ?)"),
                    {seq, employee, QDateTime(QDate(2026, 12, 14), QTime(8, 0)), remark});
    }
};

TEST_F(ConnectionTest, HostileTextsRoundTripUnchanged)
{
    const QStringList texts{QStringLiteral("O'NEIL"), QStringLiteral("'); drop table x; --"),
                            QStringLiteral("back\\slash %_ \"quoted\""), QStringLiteral("ÑOÑO")};
    long long seq = 1;
    for (const QString& t : texts)
        insertRemark(QStringLiteral("0001"), t, seq++);
    const RowSet rs = conn().query(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin ORDER BY logsequence"));
    ASSERT_EQ(rs.rowCount(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(rs.text(i, QStringLiteral("remarks")), texts[i]);
    // A typed % or _ is data in a prefix search, not a wildcard.
    const RowSet found = conn().query(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE ")
                                          + Dialect::likePrefix(QStringLiteral("Remarks")),
                                      {Dialect::prefixPattern(QStringLiteral("back\\slash %_"))});
    EXPECT_EQ(found.rowCount(), 1);
}

TEST_F(ConnectionTest, ThrowingHalfwayLeavesNothingBehind)
{
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbCounter (CounterName, NextValue) VALUES ('LOGIN', 1)"));
    EXPECT_THROW(conn().transaction([&] {
        const long long seq = TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("LOGIN"));
        insertRemark(QStringLiteral("0001"), QStringLiteral("first"), seq);
        conn().transaction([&] { insertRemark(QStringLiteral("0001"), QStringLiteral("nested"), seq + 100); });
        throw DbError(QStringLiteral("refused half-way"));
    }),
                 DbError);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_UserLogin")).toInt(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT NextValue FROM clinical_area.tbCounter")).toInt(), 1)
        << "a failed save gives its number back";
    // A failing statement inside rolls back too.
    EXPECT_THROW(conn().transaction([&] {
        insertRemark(QStringLiteral("0001"), QStringLiteral("kept?"), 5);
        insertRemark(QStringLiteral("0001"), QStringLiteral("duplicate key"), 5);
    }),
                 DbError);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_UserLogin")).toInt(), 0);
}

TEST_F(ConnectionTest, AReadRefusesASaveInsideAndEndsHoweverItEnds)
{
    // A save started inside a read is refused, and nothing is written.
    EXPECT_THROW(conn().readTogether([&] {
        conn().transaction([&] { insertRemark(QStringLiteral("0001"), QStringLiteral("inside a read"), 1); });
    }),
                 DbError);
    // A read that fails ends: the save after it commits, and another
    // connection sees its row.
    EXPECT_THROW(conn().readTogether([&] { return conn().query(QStringLiteral("SELECT NoSuchColumn FROM clinical_area.tbCounter")); }),
                 DbError);
    conn().transaction([&] { insertRemark(QStringLiteral("0001"), QStringLiteral("after the read"), 2); });
    const auto other = Connection::open(conn().setting());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin")).toString(),
              QStringLiteral("after the read"));
}

// The rows a query reads are what the Qt driver itself gives for the same
// statement and values: the same type, null-ness and value in every cell, in
// the machine's time zone and in one far from UTC.
TEST_F(ConnectionTest, ReadsGiveTheValuesTheDriverGives)
{
    const bool pg = !conn().dialect().isSQLite();
    const QString sql = pg ? QStringLiteral(
        "SELECT 'text'::text AS t, 'ÑOÑO'::varchar(10) AS v, ''::text AS e, 12::smallint AS s, 34::int AS i, "
        "5000000000::bigint AS big, -7::bigint AS neg, 12.50::numeric(12,2) AS n, 1.25::float8 AS f, "
        "2.5::real AS r, true AS yes, false AS no, DATE '2026-12-01' AS d, TIME '08:30:15' AS tm, "
        "TIMESTAMP '2026-12-01 08:00:00' AS ts, TIMESTAMP '2026-03-08 23:59:59.250' AS frac, "
        "TIMESTAMPTZ '2026-12-01 08:00:00+08' AS tz, '\\x00ff41'::bytea AS b, NULL::text AS nt, NULL::int AS ni, "
        "NULL::bigint AS nb, NULL::numeric AS nn, NULL::date AS nd, NULL::timestamp AS nts, NULL::bool AS nbool, "
        "CAST(? AS text) AS p1, CAST(? AS int) AS p2, CAST(? AS numeric(12,2)) AS p3, CAST(? AS timestamp) AS p4, "
        "CAST(? AS float8) AS p5, CAST(? AS text) AS p6, CAST(? AS text) AS p7, CAST(? AS text) AS p8")
                           : QStringLiteral(
        "SELECT 'text' AS t, 'ÑOÑO' AS v, '' AS e, 12 AS s, 5000000000 AS big, -7 AS neg, 1.25 AS f, "
        "x'00ff41' AS b, NULL AS nt, ? AS p1, ? AS p2, ? AS p3, ? AS p4, ? AS p5, ? AS p6, ? AS p7, ? AS p8");
    const QVariantList params{QStringLiteral("O'NEIL \\ ?"), 42, QStringLiteral("1234.50"),
                              QDateTime(QDate(2026, 12, 14), QTime(9, 15, 30)), 0.1, QVariant(QMetaType(QMetaType::QString)),
                              QString(), QStringLiteral("")};  // a null text binds as Null, an empty one as ''

    const auto compare = [&] { expectTheDriversValues(conn(), sql, params, 1); };
    compare();

    const testkit::InTimeZone manila("Asia/Manila");
    compare();
}

// Texts that repeat down a column, texts that never do, and a column that
// starts with new texts and repeats later.
TEST_F(ConnectionTest, ManyRowsOfRepeatedAndNewTextsReadAsTheDriverReadsThem)
{
    const bool pg = !conn().dialect().isSQLite();
    const QString number = pg ? QStringLiteral("CAST(i % 7 AS numeric(12,2))") : QStringLiteral("(i % 7) || '.50'");
    const QString sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "SELECT CASE i % 3 WHEN 0 THEN 'ÑOÑO' WHEN 1 THEN '' ELSE 'PT' END AS few, "
        "'row ' || i AS each, "
        "CASE WHEN i <= 40 THEN 'first ' || i ELSE 'later ' || (i % 5) END AS later, "
        "CASE WHEN i % 4 = 0 THEN NULL ELSE 'PT' END AS gaps, %1 AS amount FROM n ORDER BY i").arg(number);
    expectTheDriversValues(conn(), sql, {}, 300);
}

TEST_F(ConnectionTest, CountersNeedTheirRowAndATransaction)
{
    EXPECT_THROW(TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("LOGIN")), DbError);
    EXPECT_THROW(conn().transaction([&] { TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("NOSUCH")); }),
                 DbError);
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbCounter (CounterName, NextValue) VALUES ('AUDIT', 41)"));
    const auto taken = conn().transaction([&] {
        const long long first = TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("AUDIT"));
        const long long second = TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("AUDIT"));
        return std::make_pair(first, second);
    });
    EXPECT_EQ(taken.first, 41);
    EXPECT_EQ(taken.second, 42);
}

TEST_F(ConnectionTest, AReservedCounterMovesOnceAndHandsOutTheSameNumbers)
{
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbCounter (CounterName, NextValue) VALUES ('AUDIT', 41), "
                               "('LOGIN', 7), ('CHARGE', 500)"));
    int counterMoves = 0;
    conn().setStatementObserver([&](const QString& sql, const QVariantList&) {
        counterMoves += sql.startsWith(QStringLiteral("UPDATE clinical_area.tbCounter"));
    });
    QList<long long> audit, login, charge;
    conn().transaction([&] {
        CounterReservation numbers(conn());
        numbers.reserveSeries(QStringLiteral("clinical_area"), QStringLiteral("AUDIT"), 3);
        numbers.reserveSeries(QStringLiteral("clinical_area"), QStringLiteral("CHARGE"), 2);  // never reached
        {
            // An inner reservation answers first; what it does not hold the outer one does.
            CounterReservation inner(conn());
            inner.reserveSeries(QStringLiteral("clinical_area"), QStringLiteral("LOGIN"), 2);
            for (int i = 0; i < 3; ++i)
                login << TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("LOGIN"));
            audit << TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("AUDIT"));
        }
        for (int i = 0; i < 3; ++i)  // one past the block
            audit << TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("AUDIT"));
    });
    conn().setStatementObserver({});
    EXPECT_EQ(audit, (QList<long long>{41, 42, 43, 44}));
    EXPECT_EQ(login, (QList<long long>{7, 8, 9}));
    EXPECT_EQ(counterMoves, 4) << "the AUDIT and LOGIN blocks, then one number of each past its block";
    const auto next = [&](const char* name) {
        return conn().scalar(QStringLiteral("SELECT NextValue FROM clinical_area.tbCounter WHERE CounterName = ?"),
                             {QString::fromLatin1(name)}).toLongLong();
    };
    EXPECT_EQ(next("AUDIT"), 45);
    EXPECT_EQ(next("LOGIN"), 10);
    EXPECT_EQ(next("CHARGE"), 500) << "a reserved counter the save never reached is not moved";
    // Outside the reservation a number is taken one at a time again.
    EXPECT_EQ(conn().transaction([&] { return TakeSeries(conn(), QStringLiteral("clinical_area"), QStringLiteral("AUDIT")); }),
              45);
}

TEST_F(ConnectionTest, TheServerTimeIsReadOncePerTransaction)
{
    int reads = 0;
    conn().setStatementObserver([&](const QString& sql, const QVariantList&) { reads += sql.startsWith(QStringLiteral("SELECT ")); });
    conn().transaction([&] {
        const QDateTime first = conn().serverNow();
        EXPECT_TRUE(first.isValid());
        EXPECT_EQ(conn().serverNow(), first);
    });
    EXPECT_EQ(reads, 1);
    conn().transaction([&] { conn().serverNow(); });
    EXPECT_EQ(reads, 2) << "each transaction reads its own time";
    conn().serverNow();
    conn().serverNow();
    EXPECT_EQ(reads, 4) << "outside a transaction every call reads the clock";
    conn().setStatementObserver({});
}

// The server's clock reads as the workstation's, whatever zone the server
// keeps (./dev runs it at UTC): the time a save stamps, and the present
// moment a date is held to. A zone named by a file the server cannot know
// falls back to the workstation's offset of the moment.
TEST_F(ConnectionTest, TheServersClockIsTheWorkstationsInEveryZone)
{
    long long login = 90;
    for (const char* zone : {"Asia/Manila", "America/New_York", ":/usr/share/zoneinfo/Asia/Kolkata"}) {
        SCOPED_TRACE(zone);
        const testkit::InTimeZone in(zone);
        const auto opened = Connection::open(conn().setting());
        const QDateTime now = QDateTime::currentDateTime();
        EXPECT_LE(qAbs(opened->serverNow().secsTo(now)), 120) << opened->serverNow().toString(Qt::ISODate).toStdString();
        opened->exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserLogin (logsequence, EmployeeID, LoginDate, Remarks) "
                                    "VALUES (?, '0001', ") + opened->dialect().now() + QStringLiteral(", ?)"),
                     {++login, QString::fromLatin1(zone)});
        const QDateTime stamped = opened->scalar(QStringLiteral("SELECT LoginDate FROM clinical_area.tbPT_UserLogin WHERE Remarks = ?"),
                                                 {QString::fromLatin1(zone)}).toDateTime();
        EXPECT_LE(qAbs(stamped.secsTo(now)), 120) << stamped.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(opened->scalar(QStringLiteral("SELECT ") + opened->dialect().today()).toDate(), now.date());
    }
}

TEST_F(ConnectionTest, TenThousandDimesSumToExactlyOneThousand)
{
    conn().transaction([&] {
        auto insert = conn().prepare(QStringLiteral(
            "INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, Quantity, "
            "Amount, TransType, ChargeSlip, TransDate, UserID, PostingDept, Source) "
            "VALUES (?, '0000001', '1', 'I', 'PT', 'X', 1, ?, 'D', 'C1P', ?, '0001', 'PT', 'D')"));
        const QDateTime when(QDate(2026, 12, 1), QTime(9, 0));
        for (int i = 1; i <= 10000; ++i)
            insert.exec({i, QVariant::fromValue(Money::fromUnits(10)), when});
    });
    const QVariant cents = conn().scalar(QStringLiteral("SELECT ") + conn().dialect().sumCents(QStringLiteral("Amount"))
                                         + QStringLiteral(" FROM billing.tbBillCharges"));
    EXPECT_EQ(Money::fromUnits(cents.toLongLong()).toString(), QStringLiteral("1000.00"));
    // Row by row in C++ the sum is exact as well.
    Money total;
    const RowSet rs = conn().query(QStringLiteral("SELECT Amount FROM billing.tbBillCharges"));
    for (int r = 0; r < rs.rowCount(); ++r)
        total += Money::fromVariant(rs.value(r, 0));
    EXPECT_EQ(total.toString(), QStringLiteral("1000.00"));
}

TEST(ConnectionSetting, BadSettingsNameTheSetting)
{
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"mysql://x/y", "REHABMED_DATABASE"},
        {"sqlite:", "names no folder"},
        {"postgresql://user:secret@host/db", "password"},
        {"postgresql://host/", "names no database"},
    };
    for (const Case& c : cases) {
        try {
            ConnectionSetting::parse(QString::fromLatin1(c.text), QStringLiteral("REHABMED_DATABASE"));
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.mentions))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("REHABMED_DATABASE"))) << e.message().toStdString();
        }
    }
}

TEST(ConnectionSetting, UnreachableServerIsAClearError)
{
    QTemporaryDir socketDir;  // nothing listens here
    const auto setting = ConnectionSetting::parse(
        QStringLiteral("postgresql://nobody@/nowhere?host=") + socketDir.path(), QStringLiteral("REHABMED_DATABASE"));
    try {
        Connection::open(setting);
        ADD_FAILURE() << "connected to nothing";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("REHABMED_DATABASE"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Cannot reach"))) << e.message().toStdString();
    }
}
