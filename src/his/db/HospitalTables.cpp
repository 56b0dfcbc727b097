/*
 * Judges a connection's schema version and brings its database to the program's schema.
 * HospitalSchemaVersion refuses a database a newer program made, or one holding tables but no
 * version. RequireRoomForHospitalTables adds RefuseMakingTablesIn for an unversioned non-SQLite
 * database. BringToProgramsSchema returns at once at the latest version, otherwise runs those
 * checks, upgradeSchema and fillNew in one transaction.
 */
#include "his/db/HospitalTables.h"
#include "his/db/DatabaseObjects.h"
#include "his/db/Schema.h"

namespace his::db {

using his::dbsetting::ConnectionSetting;

QString NamedDatabase(const ConnectionSetting& setting)
{
    if (setting.isDefault())
        return QStringLiteral("The default database (%1)").arg(setting.text);
    return QStringLiteral("The database named by the setting %1 (%2)").arg(setting.source, setting.text);
}

int HospitalSchemaVersion(Connection& conn)
{
    const int version = schemaVersion(conn);
    if (version > latestSchemaVersion())
        throw DbError(QStringLiteral("%1 was made by a newer version of this program (schema %2; this program knows "
                                     "%3). Use the newer program.")
                          .arg(NamedDatabase(conn.setting()))
                          .arg(version)
                          .arg(latestSchemaVersion()));
    // Version 0 with no tables is an empty database the program may fill; with tables, it was made
    // by something else.
    if (version == 0 && !existingTables(conn).isEmpty())
        throw DbError(QStringLiteral("%1 holds tables but no schema version of this program: it is not a hospital "
                                     "database this program made. Nothing was changed; correct the setting.")
                          .arg(NamedDatabase(conn.setting())));
    return version;
}

int RequireRoomForHospitalTables(Connection& conn)
{
    const int version = HospitalSchemaVersion(conn);
    if (version == 0 && !conn.dialect().isSQLite())
        RefuseMakingTablesIn(conn);
    return version;
}

SchemaBrought BringToProgramsSchema(Connection& conn, const std::function<void()>& fillNew)
{
    // A database of the program's version opens without a write lock.
    if (const int version = HospitalSchemaVersion(conn); version == latestSchemaVersion())
        return SchemaBrought{version, version};
    return conn.transaction([&] {
        SchemaBrought brought;
        // The version is judged again inside the transaction, and this second reading is what
        // found reports.
        brought.found = RequireRoomForHospitalTables(conn);
        brought.reached = upgradeSchema(conn);
        if (brought.found == 0 && fillNew)
            fillNew();
        return brought;
    });
}

} // namespace his::db
