// What a PostgreSQL database holds of its own: each kind of object another
// program may leave, named once (not what comes with it, nor an
// extension's members), and nothing of what every new database holds.
#include "his/db/Connection.h"
#include "his/db/DatabaseObjects.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace his::db;
using his::dbsetting::ConnectionSetting;

TEST(DatabaseObjects, EachKindOfObjectIsNamedOnceAndANewDatabaseHoldsNone)
{
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "a PostgreSQL database's";
    const struct {
        const char* why;
        QStringList made;
        QStringList named;
    } cases[] = {
        {"a new database", {}, {}},
        {"a schema whose name begins with pg", {QStringLiteral("CREATE SCHEMA pgagent")}, {QStringLiteral("schema pgagent")}},
        {"a table with a row in a schema pgq",
         {QStringLiteral("CREATE SCHEMA pgq"), QStringLiteral("CREATE TABLE pgq.event (n INTEGER PRIMARY KEY)"),
          QStringLiteral("INSERT INTO pgq.event VALUES (1)")},
         {QStringLiteral("schema pgq"), QStringLiteral("table pgq.event")}},
        {"a table with its own sequence",
         {QStringLiteral("CREATE TABLE public.slip (id SERIAL)")},
         {QStringLiteral("table public.slip"), QStringLiteral("sequence public.slip_id_seq")}},
        {"a view and a materialized view",
         {QStringLiteral("CREATE VIEW public.v AS SELECT 1 AS n"),
          QStringLiteral("CREATE MATERIALIZED VIEW public.m AS SELECT 1 AS n")},
         {QStringLiteral("materialized view public.m"), QStringLiteral("view public.v")}},
        {"a sequence", {QStringLiteral("CREATE SEQUENCE public.ticket")}, {QStringLiteral("sequence public.ticket")}},
        {"an enum type", {QStringLiteral("CREATE TYPE public.mood AS ENUM ('sad', 'ok')")}, {QStringLiteral("type public.mood")}},
        {"a range type", {QStringLiteral("CREATE TYPE public.span AS RANGE (subtype = integer)")},
         {QStringLiteral("type public.span")}},
        {"a composite type and a domain",
         {QStringLiteral("CREATE TYPE public.pair AS (a INTEGER, b INTEGER)"),
          QStringLiteral("CREATE DOMAIN public.positive AS INTEGER CHECK (VALUE > 0)")},
         {QStringLiteral("type public.pair"), QStringLiteral("type public.positive")}},
        {"a function and a procedure",
         {QStringLiteral("CREATE FUNCTION public.answer(n INTEGER) RETURNS INTEGER LANGUAGE sql AS 'SELECT 42'"),
          QStringLiteral("CREATE PROCEDURE public.tidy() LANGUAGE sql AS 'SELECT 1'")},
         {QStringLiteral("function public.answer(integer)"), QStringLiteral("procedure public.tidy()")}},
        {"a collation", {QStringLiteral("CREATE COLLATION public.bytewise FROM \"C\"")},
         {QStringLiteral("collation public.bytewise")}},
        {"the extension every database is made with", {QStringLiteral("CREATE EXTENSION IF NOT EXISTS plpgsql")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        testkit::DatabaseInEncoding db(QStringLiteral("UTF8"),
                                       QStringLiteral("objects_%1").arg(QCoreApplication::applicationPid()));
        for (const QString& sql : c.made)
            db.exec(sql);
        db.close();
        auto conn = Connection::open(ConnectionSetting::parse(db.settingText(), QStringLiteral("test")));
        EXPECT_EQ(ObjectsOfItsOwn(*conn).join(QStringLiteral(", ")).toStdString(), c.named.join(QStringLiteral(", ")).toStdString());
    }
}

// An extension is named by itself alone, not by the functions and types it
// brought (where the server offers one).
TEST(DatabaseObjects, AnExtensionIsNamedAlone)
{
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "a PostgreSQL database's";
    testkit::DatabaseInEncoding db(QStringLiteral("UTF8"),
                                   QStringLiteral("extension_%1").arg(QCoreApplication::applicationPid()));
    if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_available_extensions WHERE name = 'hstore')")).toBool())
        GTEST_SKIP() << "the server offers no hstore";
    db.exec(QStringLiteral("CREATE EXTENSION hstore"));
    db.close();
    auto conn = Connection::open(ConnectionSetting::parse(db.settingText(), QStringLiteral("test")));
    EXPECT_EQ(ObjectsOfItsOwn(*conn), QStringList{QStringLiteral("extension hstore")});
}
