#include "app/DatabaseBootstrap.h"
#include "his/db/Schema.h"
#include "his/db/demo/DemoHospital.h"

#include <QDate>
#include <cstdio>

namespace app {

using namespace his::db;

OpenedDatabase OpenHospitalDatabase(const ConnectionSetting& setting)
{
    OpenedDatabase out;
    out.connection = Connection::open(setting);
    Connection& conn = *out.connection;
    const int version = schemaVersion(conn);
    if (version > latestSchemaVersion())
        throw DbError(QStringLiteral("The database named by %1 was made by a newer version of this program "
                                     "(schema %2; this program knows %3).")
                          .arg(setting.source)
                          .arg(version)
                          .arg(latestSchemaVersion()));
    upgradeSchema(conn);
    if (version == 0 && setting.engine == Engine::SQLite) {
        demo::DemoOptions options;
        options.today = QDate::currentDate();
        demo::BuildDemoHospital(conn, options);
        out.createdWithDemo = true;
        std::printf("A new demo database was made in %s.\n"
                    "Demo log-in (demo data only): user 0001, password \"%s\"; access code \"%s\".\n",
                    qPrintable(setting.folder), qPrintable(options.loginPassword), qPrintable(options.accessCode));
        std::fflush(stdout);
    }
    return out;
}

} // namespace app
