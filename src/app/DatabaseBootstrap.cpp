#include "app/DatabaseBootstrap.h"
#include "his/db/ColumnCatalogue.h"
#include "his/db/HospitalTables.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/HospitalTimeZone.h"
#include "his/db/Schema.h"
#include "his/db/demo/DemoHospital.h"
#include "his/dbsetting/PrivateFolder.h"
#include "platform/text/EscapedText.h"

#include <QDate>
#include <QDir>
#include <cstdio>

namespace app {

using namespace his::db;
using his::dbsetting::ConnectionSetting;
using his::dbsetting::Engine;
using his::dbsetting::MakePrivateFolder;
using his::dbsetting::ReportFilesOpenToOthers;
using his::dbsetting::ReportFolderOpenToOthers;
using platform::text::Escaped;

namespace {

// Every table of the schema this program made must be there.
void requireEveryTable(Connection& conn, const ConnectionSetting& setting)
{
    const QStringList present = existingTables(conn);
    QStringList missing;
    for (const QString& table : ColumnCatalogue::instance().tables())
        if (!present.contains(table))
            missing << table;
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("%1 lacks tables of the hospital database: %2. Restore it from a backup or "
                                     "correct the setting.")
                          .arg(NamedDatabase(setting), missing.mid(0, 5).join(QStringLiteral(", "))
                                                   + (missing.size() > 5 ? QStringLiteral(" …") : QString())));
}

// A database opened to be read that holds none.
DbError nothingToRead(const ConnectionSetting& setting)
{
    return DbError(QStringLiteral("%1 holds no hospital database yet: there is nothing to read.").arg(NamedDatabase(setting)));
}

// The setting's SQLite folder, judged before anything opens it: what cannot
// be used is refused (`toRead`: one this user may read but not write is
// taken, an empty one is refused as holding nothing to read, and nothing is
// made, not even the default folder). Says whether it is the default folder
// at its first start, to be made now.
bool judgeFolder(const ConnectionSetting& setting, bool toRead)
{
    const FolderCheck check = CheckDatabaseFolder(setting.folder);
    if (toRead && check.state == FolderCheck::State::Empty)
        throw nothingToRead(setting);
    const bool firstStart = check.state == FolderCheck::State::Missing || check.state == FolderCheck::State::Empty;
    const bool makeDefault = !toRead && setting.isDefault() && firstStart;
    if (makeDefault) {
        if (!MakePrivateFolder(setting.folder))
            throw DbError(QStringLiteral("The default database folder %1 cannot be made.")
                              .arg(QDir::toNativeSeparators(setting.folder)));
    } else if (!(toRead && check.state == FolderCheck::State::Unwritable)) {
        if (const QString refusal = FolderRefusal(check, setting); !refusal.isEmpty())
            throw DbError(refusal);
    }
    // Any database folder, or file of it, that other users may read (the
    // default one made so by an earlier version, a named one copied with
    // cp -r): said at each start, and left as it is.
    ReportFolderOpenToOthers(setting.folder, QStringLiteral("the hospital database"));
    ReportFilesOpenToOthers(setting.folder, QStringLiteral("the hospital database"));
    return makeDefault;
}

// The zone a database made now keeps, as its making says; a hospital's
// (not the demo's) may be given another by the set-up.
QString zoneOfANewDatabase(const OpenedDatabase& opened, bool demo)
{
    const QString zone = Escaped(QString::fromUtf8(opened.hospitalZone));
    const QString whose = SameTimeZone(opened.hospitalZone, opened.workstationZone)
                              ? QStringLiteral(", this workstation's")
                              : QString();
    return QStringLiteral("Its time zone is %1%2: every time is stamped and shown in it%3.")
        .arg(zone, whose, demo ? QString() : QStringLiteral(" (the set-up's hospital --time-zone names another)"));
}

} // namespace

OpenedDatabase OpenHospitalDatabase(const ConnectionSetting& setting, const QByteArray& namedZone)
{
    OpenedDatabase out;
    out.workstationZone = ProcessTimeZone();
    if (!namedZone.isEmpty())
        KeepTimeZoneInProcess(namedZone);
    const bool makeDemo = setting.engine == Engine::SQLite && judgeFolder(setting, false);
    const QStringList made = makeDemo ? FilesNotYetMade(setting.folder) : QStringList();
    out.connection = Connection::open(setting);
    Connection& conn = *out.connection;
    // A database that names its zone is read in it from here on, the
    // upgrade's own stamps included; one made before takes this
    // workstation's zone with the upgrade.
    if (namedZone.isEmpty())
        KeepTheHospitalsClock(conn, out.workstationZone, true);
    demo::DemoOptions options;
    options.today = QDate::currentDate();
    SchemaBrought schema;
    try {
        schema = BringToProgramsSchema(conn, makeDemo ? std::function<void()>([&] { demo::BuildDemoHospital(conn, options); })
                                                      : std::function<void()>());
    } catch (const DbError& e) {
        if (!makeDemo)
            throw;
        // The default folder at its first start: what the opening made goes,
        // so that the next start makes the demo hospital anew.
        out.connection.reset();
        const QString left = RemoveWhatAFailedBuildMade(setting.folder, made);
        if (left.isEmpty())
            throw;
        throw DbError::shownAsWritten((e.isShownAsWritten() ? e.message() : Escaped(e.message())) + u' ' + left,
                                      e.nativeCode());
    }
    const int version = schema.found;
    out.hospitalZone = namedZone.isEmpty() ? KeepTheHospitalsClock(conn, out.workstationZone, true) : namedZone;
    if (version > 0 && version < latestSchemaVersion())
        out.upgradedFrom = version;
    requireEveryTable(conn, setting);
    if (version == 0 && makeDemo) {
        out.createdWithDemo = true;
        std::printf("A new demo database was made in %s.\n"
                    "Demo log-in (demo data only): user 0001, password \"%s\"; access code \"%s\".\n%s\n",
                    qPrintable(Escaped(setting.folder)), qPrintable(options.loginPassword), qPrintable(options.accessCode),
                    qPrintable(zoneOfANewDatabase(out, true)));
        std::fflush(stdout);
    } else if (version == 0) {
        out.createdEmpty = true;
        std::printf("The hospital database's tables were made in %s; it holds no data yet.\n%s\n",
                    qPrintable(Escaped(conn.describe())), qPrintable(zoneOfANewDatabase(out, false)));
        std::fflush(stdout);
    }
    return out;
}

std::unique_ptr<Connection> OpenHospitalDatabaseToRead(const ConnectionSetting& setting)
{
    if (setting.engine == Engine::SQLite)
        judgeFolder(setting, true);
    const QByteArray workstationZone = ProcessTimeZone();
    auto conn = Connection::open(setting, Connection::OpenFor::Reading);
    if (HospitalSchemaVersion(*conn) == 0)
        throw nothingToRead(setting);
    KeepTheHospitalsClock(*conn, workstationZone, false);
    return conn;
}

} // namespace app
