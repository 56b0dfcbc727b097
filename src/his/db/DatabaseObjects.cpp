#include "his/db/DatabaseObjects.h"
#include "his/db/Connection.h"
#include "his/db/OthersWork.h"
#include "his/db/SessionSettings.h"
#include "his/db/ServerOf.h"
#include "platform/text/Quoting.h"

#include <QHash>

namespace his::db {

using platform::text::SqlName;
using platform::text::SqlText;
using servercommands::DatabaseNotOurs;
using servercommands::FirstNameBeside;
using servercommands::HeldByAnotherProgramRefusal;
using servercommands::NoRightToMakeTablesRefusal;
using servercommands::ObjectsHeld;

namespace {

// The catalogues of the database's own (a shared one, such as the roles',
// is every database's) whose rows have object ids and that the setting's
// role may read, each with its other columns of object ids that it may
// read. Large objects are read apart, all of them, as a user may choose a
// low id for one.
const char* const kCatalogues = R"(
SELECT c.relname AS Catalogue,
       COALESCE((SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) FROM pg_catalog.pg_attribute a
                 WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'oid'
                   AND a.atttypid = 'pg_catalog.oid'::pg_catalog.regtype
                   AND pg_catalog.has_column_privilege(c.oid, a.attnum, 'SELECT')), '') AS Refs
FROM pg_catalog.pg_class c
JOIN pg_catalog.pg_attribute o ON o.attrelid = c.oid AND o.attname = 'oid' AND o.attnum > 0 AND NOT o.attisdropped
WHERE c.relnamespace = 'pg_catalog'::pg_catalog.regnamespace AND c.relkind = 'r' AND NOT c.relisshared
  AND c.relname <> 'pg_largeobject_metadata' AND pg_catalog.has_column_privilege(c.oid, o.attnum, 'SELECT')
ORDER BY c.relname
)";

// Of the rows users made (`found`: the catalogue, the row's id, the ids its
// other columns hold; those of a catalogue the role may not read, such as
// the user mappings', as the server's records of what each hangs on name
// them, since every row users make hangs on something the cluster was not
// made with or is a row the role may read), those named: not what comes with another of them, as
// the server records it (internal, automatic, an extension's membership, a
// partition's: `withAnother`); not a session's temporary schema nor what is
// in one; nor a row the server keeps no record of that names another which
// does not itself come with another (an enum's label names its type; a
// table's row type, which a table with no record names, comes with the
// table). Each as the server describes it, and whether it was made before
// the database (an id the server gave, lower than the database's: copied
// from the template).
const char* const kObjectsOfItsOwn = R"(
WITH readable(classid, objid, refs) AS (%1
  UNION ALL SELECT 'pg_catalog.pg_largeobject'::pg_catalog.regclass, oid, ARRAY[]::oid[]
    FROM pg_catalog.pg_largeobject_metadata
  UNION ALL SELECT 'pg_catalog.pg_subscription'::pg_catalog.regclass, s.oid, ARRAY[]::oid[]
    FROM pg_catalog.pg_subscription s JOIN pg_catalog.pg_database d ON d.oid = s.subdbid
    WHERE d.datname = pg_catalog.current_database()),
recorded AS (
  SELECT classid::pg_catalog.regclass AS classid, objid FROM pg_catalog.pg_depend WHERE objid >= %2
  UNION
  SELECT d.classid::pg_catalog.regclass, d.objid FROM pg_catalog.pg_shdepend d JOIN pg_catalog.pg_database b ON b.oid = d.dbid
  WHERE b.datname = pg_catalog.current_database() AND d.objid >= %2),
found AS (
  SELECT * FROM readable
  UNION ALL
  SELECT r.classid, r.objid, ARRAY[]::oid[] FROM recorded r
  WHERE NOT EXISTS (SELECT 1 FROM readable x WHERE x.classid = r.classid AND x.objid = r.objid)),
sessions AS (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname ~ '^pg_(toast_)?temp_[0-9]+$'),
ofSessions AS (
  SELECT f.* FROM found f
  WHERE (f.classid = 'pg_catalog.pg_namespace'::pg_catalog.regclass AND f.objid IN (SELECT oid FROM sessions))
     OR EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                WHERE d.classid = f.classid AND d.objid = f.objid
                  AND d.refclassid = 'pg_catalog.pg_namespace'::pg_catalog.regclass
                  AND d.refobjid IN (SELECT oid FROM sessions))),
withAnother AS (
  SELECT f.* FROM found f
  WHERE EXISTS (SELECT 1 FROM pg_catalog.pg_depend d JOIN found w ON w.classid = d.refclassid AND w.objid = d.refobjid
                WHERE d.classid = f.classid AND d.objid = f.objid AND d.objsubid = 0
                  AND d.deptype IN ('i', 'a', 'e', 'x', 'P', 'S'))),
named AS (
  SELECT f.* FROM found f
  WHERE NOT EXISTS (SELECT 1 FROM withAnother w WHERE w.classid = f.classid AND w.objid = f.objid)
    AND NOT EXISTS (SELECT 1 FROM ofSessions w WHERE w.classid = f.classid AND w.objid = f.objid)
    AND NOT (NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = f.classid AND d.objid = f.objid)
             AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_shdepend d WHERE d.classid = f.classid AND d.objid = f.objid)
             AND EXISTS (SELECT 1 FROM found w WHERE w.objid = ANY (f.refs)
                         AND NOT EXISTS (SELECT 1 FROM withAnother x WHERE x.classid = w.classid AND x.objid = w.objid))))
SELECT Object, FromTemplate FROM (
  SELECT pg_catalog.pg_describe_object(n.classid, n.objid, 0)
         || CASE WHEN i.schema = 'pg_catalog' THEN ' in schema pg_catalog' ELSE '' END AS Object,
         n.objid >= %2 AND n.objid < (SELECT oid FROM pg_catalog.pg_database
                                      WHERE datname = pg_catalog.current_database()) AS FromTemplate,
         CASE n.classid WHEN 'pg_catalog.pg_extension'::pg_catalog.regclass THEN 0
                      WHEN 'pg_catalog.pg_namespace'::pg_catalog.regclass THEN 1
                      WHEN 'pg_catalog.pg_class'::pg_catalog.regclass THEN 2 ELSE 3 END AS Rank
  FROM named n CROSS JOIN LATERAL pg_catalog.pg_identify_object(n.classid, n.objid, 0) i) described
ORDER BY Rank, Object COLLATE "C"
)";

} // namespace

ObjectsHeld ObjectsOfItsOwn(Connection& conn)
{
    ObjectsHeld held;
    conn.transaction([&] {
        // The server names an object with its schema unless the schema is
        // on the search path: only its own schema is, for these reads. The
        // transaction may be the caller's (the making of the tables), so the
        // path is given back before it goes on.
        const QString path = conn.scalar(QStringLiteral("SELECT pg_catalog.current_setting('search_path')")).toString();
        conn.exec(QStringLiteral("SET LOCAL search_path TO pg_catalog"));
        const RowSet catalogues = conn.query(QString::fromLatin1(kCatalogues));
        QStringList rows;
        for (int r = 0; r < catalogues.rowCount(); ++r) {
            const QString catalogue = QStringLiteral("pg_catalog.") + SqlName(catalogues.text(r, 0));
            rows << QStringLiteral("SELECT %1::pg_catalog.regclass, oid, ARRAY[%2]::oid[] FROM %3 WHERE oid >= %4")
                        .arg(SqlText(catalogue), catalogues.text(r, 1), catalogue)
                        .arg(kFirstUserObjectId);
        }
        const RowSet found = conn.query(
            QString::fromLatin1(kObjectsOfItsOwn)
                .arg(rows.join(QStringLiteral("\n  UNION ALL ")), QString::number(kFirstUserObjectId)));
        held = {};
        // Work not yet done counts too: what a prepared transaction made is
        // not seen until its administrator commits it.
        held.named = PreparedTransactions(conn);
        for (int r = 0; r < found.rowCount(); ++r) {
            held.named << found.text(r, 0);
            held.fromTemplate += found.value(r, 1).toBool();
        }
        conn.query(QStringLiteral("SELECT pg_catalog.set_config('search_path', ?, true)"), {path});
    });
    return held;
}

NameOnServer FreeDatabaseName(Connection& conn, const QString& name, const QString& suffix, const QString& takenBy)
{
    const RowSet databases = conn.query(QStringLiteral(
        "SELECT datname, COALESCE(shobj_description(oid, 'pg_database'), '') FROM pg_catalog.pg_database"));
    QHash<QString, QString> comments;
    for (int r = 0; r < databases.rowCount(); ++r)
        comments.insert(databases.text(r, 0), databases.text(r, 1));
    NameOnServer out;
    out.name = FirstNameBeside(name, suffix, [&](const QString& candidate) {
        return !comments.contains(candidate) || (!takenBy.isEmpty() && comments.value(candidate) == takenBy);
    });
    out.taken = comments.contains(out.name);
    return out;
}

void RefuseMakingTablesIn(Connection& conn)
{
    DatabaseNotOurs database;
    database.objects = ObjectsOfItsOwn(conn);
    // A tablespace is needed to make tables in only where default_tablespace
    // names another than the database's own.
    const RowSet found = conn.query(QStringLiteral(
        "SELECT current_database() AS Name, pg_get_userbyid(d.datdba) AS Owner, current_user AS UserName, "
        "has_database_privilege(current_database(), 'CREATE') AS MayCreate, "
        "current_setting('default_tablespace') AS Tablespace, "
        "(SELECT source FROM pg_settings WHERE name = 'default_tablespace') AS TablespaceSource, "
        "COALESCE((SELECT t.oid = d.dattablespace OR has_tablespace_privilege(t.oid, 'CREATE') FROM pg_tablespace t "
        "WHERE t.spcname = current_setting('default_tablespace')), true) AS MayUseTablespace "
        "FROM pg_database d WHERE d.datname = current_database()"));
    const bool mayCreate = found.value(0, QStringLiteral("MayCreate")).toBool();
    const bool mayUseTablespace = found.value(0, QStringLiteral("MayUseTablespace")).toBool();
    if (database.objects.isEmpty() && mayCreate && mayUseTablespace)
        return;
    database.name = found.text(0, QStringLiteral("Name"));
    database.owner = found.text(0, QStringLiteral("Owner"));
    database.user = found.text(0, QStringLiteral("UserName"));
    const QString named =
        QStringLiteral("the database setting %1 (%2)").arg(conn.setting().source, conn.setting().text);
    if (database.objects.isEmpty() && mayCreate) {
        const QString tablespace = found.text(0, QStringLiteral("Tablespace"));
        const Whence w = WhenceOf(found.text(0, QStringLiteral("TablespaceSource")), QStringLiteral("default_tablespace"),
                                  database.name, database.user, OptionsOf(conn.setting()).source);
        throw DbError(QStringLiteral("The database user %1 may not make the program's tables in the PostgreSQL "
                                     "database %2 named by %3: default_tablespace, %4, names the tablespace %5, in "
                                     "which %1 lacks the right to make tables (CREATE). Nothing was changed. Its "
                                     "administrator lifts it with: %6GRANT CREATE ON TABLESPACE %7 TO %8;")
                          .arg(database.user, database.name, named, w.where, tablespace,
                               w.lift.isEmpty() ? QString() : w.lift + QStringLiteral("; or "), SqlName(tablespace),
                               SqlName(database.user)),
                      QStringLiteral("42501"));
    }
    if (!database.objects.isEmpty()) {
        // "hospital", or the first of "hospital_2", "hospital_3" … the server does not hold.
        database.freeName = FreeDatabaseName(conn, QStringLiteral("hospital"), QString()).name;
        throw DbError::shownAsWritten(HeldByAnotherProgramRefusal(database, ServerOf(conn), named));
    }
    throw DbError::shownAsWritten(NoRightToMakeTablesRefusal(database, ServerOf(conn), named));
}

} // namespace his::db
