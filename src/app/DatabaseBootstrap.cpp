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

// The zone the opening stored, in words: where it came from, and, for one
// taken from this workstation, that the set-up names another (not for the
// demo's).
QString zoneTaken(const OpenedDatabase& opened, const QString& lead)
{
    const QString zone = Escaped(QString::fromUtf8(opened.hospitalZone));
    QString whose;
    QString advice;
    switch (opened.zoneFrom) {
    case ZoneFrom::Workstation:
        whose = QStringLiteral(", this workstation's");
        if (!opened.createdWithDemo)
            advice = QStringLiteral(" (the set-up's hospital --time-zone names another)");
        break;
    case ZoneFrom::Answer:
        whose = QStringLiteral(", this workstation's, as answered");
        break;
    case ZoneFrom::Named:
        whose = QStringLiteral(", as --time-zone names it");
        break;
    case ZoneFrom::Database:
        break;
    }
    return QStringLiteral("%1 %2%3: every time is stamped and shown in it%4.").arg(lead, zone, whose, advice);
}

} // namespace

OpenedDatabase ConnectToHospitalDatabase(const ConnectionSetting& setting)
{
    OpenedDatabase out;
    out.workstationZone = ProcessTimeZone();
    out.firstStart = setting.engine == Engine::SQLite && judgeFolder(setting, false);
    if (setting.engine == Engine::SQLite)
        out.filesMade = FilesNotYetMade(setting.folder);
    out.connection = Connection::open(setting);
    return out;
}

ZoneDecision DecideTheHospitalsZone(OpenedDatabase& opened, const ZoneNaming& naming)
{
    Connection& conn = *opened.connection;
    // A database another program holds, or a newer one, is refused first.
    HospitalSchemaVersion(conn);
    const ZoneFacts facts = ReadZoneFacts(conn, opened.workstationZone, naming.named);
    ZoneDecision decision = DecideHospitalZone(facts);
    if (!decision.question.isEmpty())
        decision = Answered(decision, facts, naming.ask && naming.ask(decision.question));
    if (decision.zone.isEmpty())
        throw DbError(decision.refusal);
    return decision;
}

void BringHospitalDatabase(OpenedDatabase& opened, const ZoneDecision& zone)
{
    Connection& conn = *opened.connection;
    const ConnectionSetting& setting = conn.setting();
    const auto bring = [&] {
        // The zone first: the upgrade's own record and a new hospital are
        // stamped in it.
        KeepTheHospitalsZone(conn, zone.zone, zone.from);
        demo::DemoOptions options;
        options.today = QDate::currentDate();
        const std::function<void()> fillNew =
            opened.firstStart ? std::function<void()>([&] { demo::BuildDemoHospital(conn, options); })
                              : std::function<void()>();
        const SchemaBrought schema = BringToProgramsSchema(conn, fillNew);
        opened.hospitalZone = zone.zone;
        opened.zoneFrom = zone.from;
        if (zone.from != ZoneFrom::Database) {
            // Another workstation may have stored its zone since this one
            // decided: the database keeps the one stored first. A zone named
            // for the run replaces it later (SetHospitalTimeZone).
            const QByteArray stored = StoreTimeZoneIfNone(conn, zone.zone);
            if (stored != zone.zone && zone.from != ZoneFrom::Named) {
                KeepTheHospitalsZone(conn, stored, ZoneFrom::Database);
                opened.hospitalZone = stored;
                opened.zoneFrom = ZoneFrom::Database;
            }
        }
        requireEveryTable(conn, setting);
        opened.createdWithDemo = schema.found == 0 && opened.firstStart;
        opened.createdEmpty = schema.found == 0 && !opened.firstStart;
        opened.upgradedFrom = schema.found > 0 && schema.found < schema.reached ? schema.found : 0;
    };
    // A database of the program's version that names its zone opens without
    // a write lock.
    if (zone.from == ZoneFrom::Database && !conn.inTransaction() && schemaVersion(conn) == latestSchemaVersion())
        bring();
    else
        conn.transaction(bring);
}

QString WhatTheOpeningMade(const OpenedDatabase& opened)
{
    if (opened.createdWithDemo) {
        const demo::DemoOptions options;
        return QStringLiteral("A new demo database was made in %1.\nDemo log-in (demo data only): user 0001, password "
                              "\"%2\"; access code \"%3\".\n%4\n")
            .arg(Escaped(opened.connection->setting().folder), options.loginPassword, options.accessCode,
                 zoneTaken(opened, QStringLiteral("Its time zone is")));
    }
    if (opened.createdEmpty)
        return QStringLiteral("The hospital database's tables were made in %1; it holds no data yet.\n%2\n")
            .arg(Escaped(opened.connection->describe()), zoneTaken(opened, QStringLiteral("Its time zone is")));
    if (opened.upgradedFrom > 0 && opened.zoneFrom != ZoneFrom::Database)
        return QStringLiteral("The hospital database was brought from schema %1 to this program's schema %2.\n%3\n")
            .arg(opened.upgradedFrom)
            .arg(latestSchemaVersion())
            .arg(zoneTaken(opened, QStringLiteral("Its time zone is now")));
    return {};
}

QString RemoveWhatTheOpeningMade(OpenedDatabase& opened)
{
    if (!opened.connection || opened.filesMade.isEmpty())
        return {};
    const QString folder = opened.connection->setting().folder;
    opened.connection.reset();
    return RemoveWhatAFailedBuildMade(folder, opened.filesMade);
}

OpenedDatabase OpenHospitalDatabase(const ConnectionSetting& setting, const ZoneNaming& naming)
{
    OpenedDatabase out = ConnectToHospitalDatabase(setting);
    try {
        BringHospitalDatabase(out, DecideTheHospitalsZone(out, naming));
    } catch (const DbError& e) {
        // What the opening made goes (the default folder at its first start:
        // so that the next start makes the demo hospital anew).
        const QString left = RemoveWhatTheOpeningMade(out);
        if (left.isEmpty())
            throw;
        throw DbError::shownAsWritten((e.isShownAsWritten() ? e.message() : Escaped(e.message())) + u' ' + left,
                                      e.nativeCode());
    }
    if (const QString made = WhatTheOpeningMade(out); !made.isEmpty()) {
        std::printf("%s", qPrintable(made));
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
    KeepTheHospitalsClock(*conn, workstationZone);
    return conn;
}

} // namespace app
