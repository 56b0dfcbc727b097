#pragma once
// A fresh database with the schema and the small demo hospital for one
// test: a temporary SQLite folder, or a fresh PostgreSQL database when
// REHABMED_TEST_PG names a server (./dev test sets it for the "db" suites).
// One template database per test run (the schema and the small demo
// hospital, made under an advisory lock so that test programs running side
// by side share it) is copied for each test: CREATE DATABASE … TEMPLATE on
// PostgreSQL, a copy of the folder's files on SQLite. Test databases store
// their hashes at the lowest cost of the same algorithm (PasswordHash.h).
#include "his/db/Connection.h"
#include "his/db/demo/DemoHospital.h"

#include <gtest/gtest.h>
#include <memory>

namespace testkit {

class TestDatabase {
public:
    // withDemo false: the schema only.
    explicit TestDatabase(bool withDemo = true);
    ~TestDatabase();
    his::db::Connection& conn() { return *m_conn; }
    // The setting text of this database, for a second connection.
    QString settingText() const { return m_settingText; }
    // Opens another connection to the same database (a second workstation).
    std::unique_ptr<his::db::Connection> connectAgain() const;
    static bool onPostgreSQL();
    static his::db::demo::DemoOptions demoOptions();

private:
    std::unique_ptr<his::db::Connection> m_conn;
    QString m_settingText;
    QString m_folder;     // SQLite
    QString m_pgDatabase; // PostgreSQL
};

// An empty database for one test, holding no table: an empty folder, or a
// new PostgreSQL database when REHABMED_TEST_PG names a server. Nothing is
// opened in it (opening an SQLite folder makes its files).
class EmptyDatabase {
public:
    EmptyDatabase();
    ~EmptyDatabase();
    QString settingText() const { return m_settingText; }

private:
    QString m_settingText;
    QString m_folder;      // SQLite
    QString m_pgDatabase;  // PostgreSQL
};

// The schema version before the hospital's time zone was kept: the last a
// program of the previous version made.
int VersionBeforeTheZoneWasKept();
// The setting's empty database made a hospital as a program of that version
// made and used it on a workstation in Manila: the tables and every
// migration up to that version, a user (1001) and that user's login stamped
// `secondsAgo` before now on Manila's clock; no zone named. Returns the
// login's stamp as stored (wall clock, spec UTC).
QDateTime MakeHospitalBeforeTheZoneWasKept(const QString& setting, qint64 secondsAgo);

// What opening a setting given as REHABMED_DATABASE says, as the start and
// the set-up show it (ShownMessage); "" when it opens.
QString OpeningRefusal(const QString& setting);

// A new PostgreSQL database in another encoding than UTF8 ("LATIN1",
// "SQL_ASCII"), made from template0 with the C locale on the server named by
// REHABMED_TEST_PG (or by the setting `server` of a database there), as
// createdb makes one on a server whose default is that encoding; dropped at
// the end, with the copy a move left beside it ("NAME_latin1") and the new
// one it makes ("NAME_utf8"). The program refuses to open it, so the test
// reaches it on a connection of its own.
class DatabaseInEncoding {
public:
    DatabaseInEncoding(const QString& encoding, const QString& name, const QString& server = {});
    ~DatabaseInEncoding();
    QString name() const { return m_name; }
    QString settingText() const { return m_settingText; }
    // Runs statements in it, outside the program.
    void exec(const QString& sql);
    // Ends the test's own connection to it (a database is renamed or
    // dropped only when no one is connected); the next look opens it again.
    void close();
    QVariant scalar(const QString& sql);
    // The tables and the schemas of its own it holds.
    int tables();
    int schemas();
    // The hospital's tables as the program of that schema version made them
    // (the tables, then each migration up to it, with their versions).
    void makeHospitalOfSchema(int version);

private:
    QSqlDatabase session() const;

    QString m_name;
    QString m_encoding;
    QString m_server;
    QString m_settingText;
    QString m_connection;
};

// gtest fixture: conn() is a database holding the test hospital.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override { m_db = std::make_unique<TestDatabase>(true); }
    void TearDown() override { m_db.reset(); }
    his::db::Connection& conn() { return m_db->conn(); }
    TestDatabase& db() { return *m_db; }
    // The patient of an admission (digits) or a visit (ending in "B").
    QString hospNumOf(const QString& idNum);

private:
    std::unique_ptr<TestDatabase> m_db;
};

} // namespace testkit
