#pragma once
// The hospital database's DDL (src/his/db/schema/<schema>.sql, applied as
// version 1) and the steps of its numbered migrations (his/db/Migrations.h).
#include "his/db/Connection.h"

namespace his::db {

// The version recorded in clinical_area.tbSchemaVersion; 0 on an empty database.
int schemaVersion(Connection& conn);
// The highest version this program knows.
int latestSchemaVersion();
// Creates what is missing and applies every migration above the recorded
// version (up to `upTo`: a database as an earlier version made it), all in
// one transaction: a step that fails leaves the database as it was. Returns
// the version reached.
int upgradeSchema(Connection& conn, int upTo = latestSchemaVersion());
// The DDL files in the order they are applied: version 1 (version.sql, then
// one file per schema), then every migration in its number's order.
QStringList schemaFiles();
// The text of one of those files (compiled into the program).
QString readSchemaFile(const QString& path);
// Splits a DDL file into statements and rewrites for SQLite the index form and
// the tables a view names (a view of a SQLite file names them without schema).
// On both engines `{blanks}` becomes a text of the blank characters, those
// QString::trimmed() takes off a text, so that SQL trims a key or a receipt
// as the program does: LTRIM(RTRIM(x, {blanks}), {blanks}). It is written
// in ASCII alone (E'\u0009…' on PostgreSQL, char(9, …) on SQLite), so that
// no statement's text depends on the encoding it is sent in.
QStringList ddlStatements(const QString& text, dbsetting::Engine engine);
// The blank characters: every character QChar::isSpace() holds blank.
QString blankCharacters();
// Whether the table exists in that schema of the hospital's (its name in
// any case).
bool TableExists(Connection& conn, const QString& schema, const QString& table);
// Every table that exists, as "schema.table" in lower case.
QStringList existingTables(Connection& conn);

} // namespace his::db
