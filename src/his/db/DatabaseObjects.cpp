#include "his/db/DatabaseObjects.h"
#include "his/db/Connection.h"
#include "his/db/ServerOf.h"
#include "his/servercommands/NewDatabaseCommands.h"

namespace his::db {

using servercommands::DatabaseNotOurs;
using servercommands::HeldByAnotherProgramRefusal;
using servercommands::NoRightToMakeTablesRefusal;

namespace {

// The objects a database holds of its own, by the catalogue each is in:
// every one in a schema that is not the system's, every schema but public,
// every extension but the one each database is made with. A user may make
// no schema whose name begins with "pg_" (the system's temporary ones do),
// so any other name, "pgagent" as well, is another program's. What comes
// with an object and goes with it (the row type of a table, the array type
// beside each type, the multirange and the constructors of a range), and
// an extension's members, are not named again.
const char* const kObjectsOfItsOwn = R"(
WITH own AS (
  SELECT oid, nspname FROM pg_namespace
  WHERE nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')
    AND nspname !~ '^pg_(toast_)?temp_[0-9]+$'),
objects(rank, classid, objid) AS (
  SELECT 1, 'pg_extension'::regclass, oid FROM pg_extension WHERE extname <> 'plpgsql'
  UNION ALL SELECT 2, 'pg_namespace'::regclass, oid FROM own WHERE nspname <> 'public'
  UNION ALL SELECT 3, 'pg_class'::regclass, c.oid FROM pg_class c JOIN own ON own.oid = c.relnamespace
    WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
  UNION ALL SELECT 4, 'pg_type'::regclass, t.oid FROM pg_type t JOIN own ON own.oid = t.typnamespace
    WHERE t.typtype <> 'm'
      AND (t.typrelid = 0 OR EXISTS (SELECT 1 FROM pg_class r WHERE r.oid = t.typrelid AND r.relkind = 'c'))
      AND NOT EXISTS (SELECT 1 FROM pg_type e WHERE e.typarray = t.oid)
  UNION ALL SELECT 5, 'pg_proc'::regclass, p.oid FROM pg_proc p JOIN own ON own.oid = p.pronamespace
  UNION ALL SELECT 6, 'pg_collation'::regclass, x.oid FROM pg_collation x JOIN own ON own.oid = x.collnamespace
  UNION ALL SELECT 6, 'pg_operator'::regclass, x.oid FROM pg_operator x JOIN own ON own.oid = x.oprnamespace
  UNION ALL SELECT 6, 'pg_conversion'::regclass, x.oid FROM pg_conversion x JOIN own ON own.oid = x.connamespace
  UNION ALL SELECT 6, 'pg_ts_config'::regclass, x.oid FROM pg_ts_config x JOIN own ON own.oid = x.cfgnamespace
  UNION ALL SELECT 6, 'pg_ts_dict'::regclass, x.oid FROM pg_ts_dict x JOIN own ON own.oid = x.dictnamespace)
SELECT i.type || ' ' || i.identity AS Object
FROM objects o CROSS JOIN LATERAL pg_identify_object(o.classid, o.objid, 0) i
WHERE NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = o.classid AND d.objid = o.objid
                  AND d.deptype IN ('e', 'i'))
ORDER BY o.rank, i.identity, i.type
)";

} // namespace

QStringList ObjectsOfItsOwn(Connection& conn)
{
    const RowSet rows = conn.query(QString::fromLatin1(kObjectsOfItsOwn));
    QStringList objects;
    for (int r = 0; r < rows.rowCount(); ++r)
        objects << rows.text(r, 0);
    return objects;
}

void RefuseMakingTablesIn(Connection& conn)
{
    DatabaseNotOurs database;
    database.objects = ObjectsOfItsOwn(conn);
    const RowSet found = conn.query(QStringLiteral(
        "SELECT current_database() AS Name, pg_get_userbyid(datdba) AS Owner, current_user AS UserName, "
        "has_database_privilege(current_database(), 'CREATE') AS MayCreate "
        "FROM pg_database WHERE datname = current_database()"));
    const bool mayCreate = found.value(0, QStringLiteral("MayCreate")).toBool();
    if (database.objects.isEmpty() && mayCreate)
        return;
    database.name = found.text(0, QStringLiteral("Name"));
    database.owner = found.text(0, QStringLiteral("Owner"));
    database.user = found.text(0, QStringLiteral("UserName"));
    const QString named =
        QStringLiteral("the database setting %1 (%2)").arg(conn.setting().source, conn.setting().text);
    if (!database.objects.isEmpty()) {
        // "hospital", or the first of "hospital_2", "hospital_3" … the server does not hold.
        database.freeName = conn.scalar(QStringLiteral(
                                            "SELECT CASE WHEN n = 1 THEN 'hospital' ELSE 'hospital_' || n END "
                                            "FROM generate_series(1, 1000) n WHERE NOT EXISTS (SELECT 1 FROM "
                                            "pg_database WHERE datname = CASE WHEN n = 1 THEN 'hospital' ELSE "
                                            "'hospital_' || n END) ORDER BY n LIMIT 1"))
                                .toString();
        throw DbError::shownAsWritten(HeldByAnotherProgramRefusal(database, ServerOf(conn), named));
    }
    throw DbError::shownAsWritten(NoRightToMakeTablesRefusal(database, ServerOf(conn), named));
}

} // namespace his::db
