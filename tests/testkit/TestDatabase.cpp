/*
 * Gives each test its own database, on the PostgreSQL server that REHABMED_TEST_PG names or else
 * in a temporary SQLite folder. A TestDatabase copies a template built at most once per process
 * for each of its two kinds (schema only, or schema with the demo hospital), while EmptyDatabase
 * makes a database from no template at all. The free helpers build a hospital at the schema
 * version before the zone was kept and report what opening a setting refuses with.
 * DatabaseInEncoding bypasses Connection and works through a named QSqlDatabase connection of its
 * own, since the program refuses such a database.
 */
#include "testkit/TestDatabase.h"
#include "his/db/HospitalTimeZone.h"
#include "his/db/Migrations.h"
#include "his/db/Schema.h"
#include "testkit/TimeZone.h"
#include "his/dberror/ShownMessage.h"
#include "his/servercommands/Utf8Commands.h"
#include "platform/text/Quoting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

using namespace his::db;
using namespace his::dbsetting;
using namespace platform::text;
using namespace his::servercommands;

namespace testkit {

namespace {

// Counts the test databases this process makes; together with the process id it makes each name
// unique, e.g. the third made by process 4242 is rehab_t_4242_3. Being atomic, increments from
// several threads never give the same number.
std::atomic<int> g_serial{0};

// Empty when no server is named, which is what onPostgreSQL tests.
QString pgBase() { return qEnvironmentVariable("REHABMED_TEST_PG"); }

QString pgUrlFor(const QString& database)
{
    // Keeps the server, user and options of REHABMED_TEST_PG and replaces only the URL's path with
    // the database name.
    QUrl url(pgBase());
    url.setPath(u'/' + database);
    return url.toString();
}

// Builds the template once per process and copies it for every test.
QString sqliteTemplate(bool withDemo)
{
    // Removed when the test program ends.
    static std::unique_ptr<QTemporaryDir> dirs[2];
    // Slot 0 holds the schema-only template and slot 1 the demo one; each is built on its first
    // request and reused after that.
    std::unique_ptr<QTemporaryDir>& dir = dirs[withDemo ? 1 : 0];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        // The connection lives only inside this block, so it is released before the path is handed
        // out for copying.
        auto c = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + dir->path(), QStringLiteral("test")));
        upgradeSchema(*c);
        if (withDemo)
            demo::BuildDemoHospital(*c, TestDatabase::demoOptions());
    }
    return dir->path();
}

QString pgTemplate(bool withDemo)
{
    // Cached per kind, so the lock and the lookup run at most once per process and kind.
    static QString names[2];
    QString& name = names[withDemo ? 1 : 0];
    if (!name.isEmpty())
        return name;
    // One template per test run and kind; parallel test programs wait on a lock.
    const QString run = qEnvironmentVariable("REHABMED_TEST_RUN", QStringLiteral("local"));
    // Lower-cased because PostgreSQL folds unquoted names to lower case, the name is used unquoted
    // in CREATE and ALTER, and the datname lookup compares exactly; e.g. run "local" gives
    // rehab_tmpl_local_demo.
    name = QStringLiteral("rehab_tmpl_%1_%2").arg(run, withDemo ? QStringLiteral("demo") : QStringLiteral("bare")).toLower();
    auto admin = Connection::open(ConnectionSetting::parse(pgBase(), QStringLiteral("REHABMED_TEST_PG")));
    // Held until the unlock below, so of the programs starting together only one checks and builds
    // while the others wait, then find the finished template.
    admin->query(QStringLiteral("SELECT pg_advisory_lock(4711)"));
    const bool exists = !admin->query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isEmpty();
    if (!exists) {
        // Built under a side name and renamed only when complete, so a template found under its
        // final name always holds the whole schema; a half-built one left by an earlier failed
        // build is dropped first.
        const QString building = name + QStringLiteral("_build");
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS ") + building);
        admin->exec(QStringLiteral("CREATE DATABASE ") + building);
        {
            auto c = Connection::open(ConnectionSetting::parse(pgUrlFor(building), QStringLiteral("test")));
            upgradeSchema(*c);
            if (withDemo)
                demo::BuildDemoHospital(*c, TestDatabase::demoOptions());
        }
        admin->exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    }
    admin->query(QStringLiteral("SELECT pg_advisory_unlock(4711)"));
    return name;
}

// Removes a test's PostgreSQL database or folder, whichever it has.
void dropTestDatabase(const QString& pgDatabase, const QString& folder)
{
    if (!pgDatabase.isEmpty()) {
        // Errors are swallowed because this runs from destructors, where an escaping exception
        // would end the test program.
        try {
            auto admin = Connection::open(ConnectionSetting::parse(pgBase(), QStringLiteral("REHABMED_TEST_PG")));
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgDatabase);
        } catch (...) {
        }
    }
    // QDir with an empty path is the current folder, so this check keeps removeRecursively away
    // from it.
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

} // namespace

bool TestDatabase::onPostgreSQL() { return !pgBase().isEmpty(); }

// The fixed seed and day make every template hold the same demo data, whichever test program built
// it.
demo::DemoOptions TestDatabase::demoOptions()
{
    demo::DemoOptions o;
    o.seed = 7;
    o.today = QDate(2026, 12, 14);
    o.scale = 0;
    o.loginPassword = QStringLiteral("pass");
    o.accessCode = QStringLiteral("1234");
    o.gatePassword = QStringLiteral("gate");
    o.fastHashes = true;
    return o;
}

TestDatabase::TestDatabase(bool withDemo)
{
    if (onPostgreSQL()) {
        const QString tmpl = pgTemplate(withDemo);
        m_pgDatabase = QStringLiteral("rehab_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_serial);
        auto admin = Connection::open(ConnectionSetting::parse(pgBase(), QStringLiteral("REHABMED_TEST_PG")));
        // Clears a database of the same name left by an earlier process that had this process's
        // id.
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase);
        // CREATE DATABASE … TEMPLATE copies the template's tables and rows on the server, so no
        // migration runs per test.
        admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, tmpl));
        m_settingText = pgUrlFor(m_pgDatabase);
    } else {
        const QString tmpl = sqliteTemplate(withDemo);
        // The same name scheme as on PostgreSQL, under the system temp folder; any folder left by
        // an earlier process with the same id is removed first.
        m_folder = QDir::tempPath() + QStringLiteral("/rehab_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_serial);
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        // Only files at the template folder's top level are copied; subfolders are not.
        for (const QFileInfo& f : QDir(tmpl).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), m_folder + u'/' + f.fileName());
        m_settingText = QStringLiteral("sqlite:") + m_folder;
    }
    // The test's first connection, served by conn(); the zone update below runs on it.
    m_conn = connectAgain();
    // The test's workstation keeps the hospital's clock: the database names
    // the zone the test runs in, whichever test program made its template.
    if (TimeZoneRefusal(ProcessTimeZone()).isEmpty())
        m_conn->exec(QStringLiteral("UPDATE clinical_area.tbHospitalTimeZone SET TimeZone = ?"),
                     {QString::fromUtf8(ProcessTimeZone())});
}

std::unique_ptr<Connection> TestDatabase::connectAgain() const
{
    // Parses the same setting text on each call, so each call gives a new connection that conn()
    // does not share.
    return Connection::open(ConnectionSetting::parse(m_settingText, QStringLiteral("test")));
}

TestDatabase::~TestDatabase()
{
    // The test's own connection is closed first, since PostgreSQL will not drop a database that
    // someone is still connected to.
    m_conn.reset();
    dropTestDatabase(m_pgDatabase, m_folder);
}

// Unlike TestDatabase, no template is copied and no connection is kept, so the destructor has
// nothing to close before dropping.
EmptyDatabase::EmptyDatabase()
{
    if (TestDatabase::onPostgreSQL()) {
        // The rehab_e_ prefix keeps these apart from the rehab_t_ copies while sharing their
        // counter.
        m_pgDatabase = QStringLiteral("rehab_e_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_serial);
        auto admin = Connection::open(ConnectionSetting::parse(pgBase(), QStringLiteral("REHABMED_TEST_PG")));
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase);
        admin->exec(QStringLiteral("CREATE DATABASE ") + m_pgDatabase);
        m_settingText = pgUrlFor(m_pgDatabase);
    } else {
        m_folder = QDir::tempPath() + QStringLiteral("/rehab_e_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_serial);
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        // Closed to other users, as a folder of patient data is meant to be
        // (one open to them is reported at each start).
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_settingText = QStringLiteral("sqlite:") + m_folder;
    }
}

EmptyDatabase::~EmptyDatabase() { dropTestDatabase(m_pgDatabase, m_folder); }

// Walks the steps in MigrationSteps order and returns the version just below the first step whose
// completion is TakeTheMakersTimeZone, e.g. 11 for a step of version 12; with no such step it
// records a non-fatal test failure and returns 0.
int VersionBeforeTheZoneWasKept()
{
    for (const MigrationStep& step : MigrationSteps())
        if (step.complete == TakeTheMakersTimeZone)
            return step.version - 1;
    ADD_FAILURE() << "no step keeps the hospital's time zone";
    return 0;
}

QDateTime MakeHospitalBeforeTheZoneWasKept(const QString& setting, qint64 secondsAgo)
{
    // TZ is Manila's for the rest of this function, so everything done below runs on that clock.
    const InTimeZone manila("Asia/Manila");
    auto conn = Connection::open(ConnectionSetting::parse(setting, QStringLiteral("test")));
    // Upgraded only up to that version, so no later migration runs.
    upgradeSchema(*conn, VersionBeforeTheZoneWasKept());
    conn->exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                              "VALUES ('1001', 'SANTOS', 'MARIA', 'A')"));
    conn->exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES ('1001', '24')"));
    // Trace: now 02:00:30.5 UTC with secondsAgo 30 is 02:00:00.5 UTC, or 10:00:00.5 in Manila
    // (UTC+8); the stamp keeps the wall clock 10:00:00, drops the milliseconds and is marked UTC,
    // so the stored text and the returned value agree.
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toTimeZone(QTimeZone("Asia/Manila"));
    const QDateTime stamp(at.date(), QTime(at.time().hour(), at.time().minute(), at.time().second()), Qt::UTC);
    conn->exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserLogin (logsequence, EmployeeID, LoginDate, Remarks) "
                              "VALUES (1, '1001', ?, 'LogIn:')"),
               {stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return stamp;
}

QString OpeningRefusal(const QString& setting)
{
    try {
        // The opened connection is discarded at once; only a DbError becomes its shown text, and
        // any other exception passes to the caller.
        Connection::open(ConnectionSetting::parse(setting, QStringLiteral("REHABMED_DATABASE")));
    } catch (const DbError& e) {
        return ShownMessage(e);
    }
    return {};
}

DatabaseInEncoding::DatabaseInEncoding(const QString& encoding, const QString& name, const QString& server)
    : m_name(name), m_encoding(encoding), m_server(server.isEmpty() ? pgBase() : server),
      m_connection(QStringLiteral("in-encoding-") + name)
{
    // m_server defaults to REHABMED_TEST_PG's server, and m_connection is a Qt connection name
    // unique for each database name.
    auto admin = Connection::open(ConnectionSetting::parse(m_server, QStringLiteral("REHABMED_TEST_PG")));
    admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SqlName(m_name)));
    // template0 is used because PostgreSQL creates a database whose encoding differs from the
    // template's only when copying template0; the encoding goes in between single quotes without
    // SqlName.
    admin->exec(QStringLiteral("CREATE DATABASE %1 ENCODING '%2' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'")
                    .arg(SqlName(m_name), encoding));
    QUrl url(m_server);
    url.setPath(u'/' + m_name);
    // FullyEncoded keeps any characters that need escaping percent-encoded in the setting text.
    m_settingText = url.toString(QUrl::FullyEncoded);
    // Qt's PostgreSQL driver is used directly, not Connection, so the test reaches a database that
    // the program would refuse.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    db.setConnectOptions(ConnectionSetting::parse(m_settingText, QStringLiteral("test")).connectOptions());
    // A failed open is recorded as a non-fatal test failure; the object stays, and session() tries
    // to open it again.
    if (!db.open())
        ADD_FAILURE() << db.lastError().text().toStdString();
}

// The false keeps QSqlDatabase::database from opening the connection just to close it.
void DatabaseInEncoding::close() { QSqlDatabase::database(m_connection, false).close(); }

QSqlDatabase DatabaseInEncoding::session() const
{
    // Opened again after close(), for a look after commands that needed it closed.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen() && !db.open())
        ADD_FAILURE() << db.lastError().text().toStdString();
    return db;
}

DatabaseInEncoding::~DatabaseInEncoding()
{
    // Closed and removed before the drops, since the database cannot be dropped while this
    // connection holds it.
    close();
    QSqlDatabase::removeDatabase(m_connection);
    try {
        auto admin = Connection::open(ConnectionSetting::parse(m_server, QStringLiteral("REHABMED_TEST_PG")));
        // The database, and those the printed commands made beside it.
        QStringList names{m_name};
        // For LATIN1 the names are NAME_latin1, NAME_latin1_2 to _4, NAME_utf8 and NAME_utf8_2 to
        // _4, nine with the database itself; each is dropped only if it exists, and errors are
        // swallowed as in any destructor.
        for (const QString& suffix : {u'_' + m_encoding.toLower(), QStringLiteral("_utf8")})
            for (int n = 1; n <= 4; ++n)
                names << NameBeside(m_name, n == 1 ? suffix : QStringLiteral("%1_%2").arg(suffix).arg(n));
        for (const QString& name : names)
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SqlName(name)));
    } catch (...) {
    }
}

void DatabaseInEncoding::exec(const QString& sql)
{
    // Each query runs on session(), so a closed connection is opened again first.
    QSqlQuery q(session());
    if (!q.exec(sql))
        ADD_FAILURE() << q.lastError().text().toStdString() << "\n  in: " << sql.toStdString();
}

QVariant DatabaseInEncoding::scalar(const QString& sql)
{
    QSqlQuery q(session());
    // An error and a query with no row both give an invalid QVariant after a recorded failure,
    // which toInt turns into 0 for tables() and schemas().
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << q.lastError().text().toStdString() << "\n  in: " << sql.toStdString();
        return {};
    }
    return q.value(0);
}

int DatabaseInEncoding::tables()
{
    // Counts tables and views (relkind r and v) outside the system schemas and information_schema.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE c.relkind IN ('r', 'v') AND n.nspname NOT LIKE 'pg_%' "
                                 "AND n.nspname <> 'information_schema'"))
        .toInt();
}

int DatabaseInEncoding::schemas()
{
    // Unlike tables(), this also leaves out public, so only schemas the hospital made are counted.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg_%' "
                                 "AND nspname NOT IN ('information_schema', 'public')"))
        .toInt();
}

void DatabaseInEncoding::makeHospitalOfSchema(int version)
{
    static const QRegularExpression migration(QStringLiteral("/migrations/(\\d+)_"));
    // Everything runs between BEGIN and COMMIT on this object's own session.
    exec(QStringLiteral("BEGIN"));
    for (const QString& s : schemaNames())
        exec(QStringLiteral("CREATE SCHEMA ") + s);
    int applied = 0;
    for (const QString& file : schemaFiles()) {
        const auto m = migration.match(file);
        // Files outside /migrations/ count as version 1, the base tables; a migration takes its
        // number from its file name, e.g. /migrations/3_x gives 3.
        const int of = m.hasMatch() ? m.captured(1).toInt() : 1;
        // Relies on schemaFiles listing the files by rising version, since the first file above
        // the target ends the walk.
        if (of > version)
            break;
        // A version's row is written when the walk moves past it, so all files of one number run
        // before their row. Trace for version 2 with base, 2_ and 3_ files: base sets applied to
        // 1; 2_ writes row 1 and sets 2; 3_ breaks; the insert after the loop writes 2.
        if (of > applied && applied > 0)
            exec(QStringLiteral("INSERT INTO clinical_area.tbSchemaVersion (Version, AppliedAt) VALUES (%1, LOCALTIMESTAMP)")
                     .arg(applied));
        applied = of;
        for (const QString& statement : ddlStatements(readSchemaFile(file), Engine::PostgreSQL))
            exec(statement);
    }
    exec(QStringLiteral("INSERT INTO clinical_area.tbSchemaVersion (Version, AppliedAt) VALUES (%1, LOCALTIMESTAMP)")
             .arg(applied));
    exec(QStringLiteral("COMMIT"));
}

QString DbTest::hospNumOf(const QString& idNum)
{
    // An IdNum ending in B picks the outpatient table, and any other the admissions table; the
    // HospNum comes back as text.
    const bool visit = idNum.endsWith(QLatin1Char('B'));
    return conn()
        .scalar(visit ? QStringLiteral("SELECT HospNum FROM patient_data.tbOutPatient WHERE IdNum = ?")
                      : QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"),
                {idNum})
        .toString();
}

} // namespace testkit
