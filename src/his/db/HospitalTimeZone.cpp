#include "his/db/HospitalTimeZone.h"
#include "his/db/Dialect.h"
#include "his/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace his::db {

namespace {

const QString kSchema = QStringLiteral("clinical_area");
const QString kTable = QStringLiteral("tbHospitalTimeZone");

// The folder of the C library's time-zone database.
QString zoneFolder()
{
    const QString own = qEnvironmentVariable("TZDIR");
    return own.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : own;
}

// The folder the program's time-zone library (Qt) reads its zones from,
// whatever TZDIR says.
QString programsZoneFolder()
{
    for (const char* folder : {"/usr/share/zoneinfo", "/usr/lib/zoneinfo"})
        if (QFileInfo(QString::fromLatin1(folder)).isDir())
            return QString::fromLatin1(folder);
    return QStringLiteral("/usr/share/zoneinfo");
}

// Whether the C library reads its zones from a folder of TZDIR's that the
// program's time-zone library does not read.
bool ownZoneFolder()
{
    return QFileInfo(zoneFolder()).canonicalFilePath() != QFileInfo(programsZoneFolder()).canonicalFilePath();
}

// The zone's file in that folder, read whole; empty when there is none: no
// file, one that leads out of the folder ("localtime", the workstation's own
// zone, wherever it is set), or a zone of the "right/" tree, whose clock
// counts leap seconds. (A file that is no zone, a list or a table, is not
// read as one by QTimeZone.)
QByteArray zoneFile(const QByteArray& zone)
{
    const QString given = QDir::cleanPath(zoneFolder()) + u'/';
    const QString canonical = QFileInfo(zoneFolder()).canonicalFilePath() + u'/';
    const auto inside = [&](const QString& path) { return path.startsWith(given) || path.startsWith(canonical); };
    QFileInfo info(given + QString::fromUtf8(zone));
    // Every link on the way stays in the folder.
    for (int links = 0; info.isSymLink() && links < 16; ++links) {
        if (!inside(info.symLinkTarget()))
            return {};
        info = QFileInfo(info.symLinkTarget());
    }
    if (!info.isFile() || info.isSymLink() || !inside(info.canonicalFilePath()) || zone.startsWith("right/"))
        return {};
    QFile f(info.filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString named(const QByteArray& zone) { return QString::fromUtf8(zone); }

// The C library's offset from UTC at a moment, in seconds east.
long libraryOffset(std::time_t at)
{
    std::tm local{};
    ::localtime_r(&at, &local);
    return local.tm_gmtoff;
}

// Whether the C library's local clock is the zone's, every second month
// from a year ago to a year ahead (summer and winter times alike).
bool libraryKeeps(const QByteArray& zone)
{
    const QTimeZone tz(zone);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int days = -366; days <= 366; days += 61) {
        const QDateTime at = now.addDays(days);
        if (libraryOffset(at.toSecsSinceEpoch()) != tz.offsetFromUtc(at))
            return false;
    }
    return true;
}

void setProcessZone(const QByteArray& tz)
{
    if (tz.isNull())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", tz.constData(), 1);
    ::tzset();
}

} // namespace

QByteArray ProcessTimeZone()
{
    QByteArray zone = QTimeZone::systemTimeZoneId();
    const QByteArray folder = QDir::cleanPath(zoneFolder()).toUtf8() + '/';
    if (zone.startsWith(folder))
        zone = zone.mid(folder.size());
    return zone;
}

QString TimeZoneRefusal(const QByteArray& zone)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_+-]+(/[A-Za-z0-9_+-]+)*$"));
    const QString examples = QStringLiteral("such as Asia/Manila, America/New_York or UTC");
    if (zone.isEmpty())
        return QStringLiteral("No time zone is named: a zone is named as the time-zone database names it, %1.")
            .arg(examples);
    if (!name.match(named(zone)).hasMatch() || zone.size() > 64)
        return QStringLiteral("\"%1\" is not the name of a time zone: a zone is named as the time-zone database "
                              "names it, %2.")
            .arg(named(zone), examples);
    const QString missing = QStringLiteral("This workstation's time-zone database (%1) holds no zone named \"%2\" (a "
                                           "zone is named as its file there is, letters in their case, %3).");
    if (zoneFile(zone).isEmpty())
        return missing.arg(zoneFolder(), named(zone), examples);
    if (!QTimeZone(zone).isValid()) {
        if (ownZoneFolder())
            return QStringLiteral("The time-zone folder TZDIR names (%1) holds a zone named \"%2\", but the program's "
                                  "time-zone library reads its zones from %3 alone, which holds none of that name: a "
                                  "hospital's zone is one of %3, %4.")
                .arg(zoneFolder(), named(zone), programsZoneFolder(), examples);
        return missing.arg(zoneFolder(), named(zone), examples);
    }
    return {};
}

bool SameTimeZone(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return true;
    const QByteArray fileA = zoneFile(a);
    return !fileA.isEmpty() && fileA == zoneFile(b);
}

namespace {

// The zone the table's one row names ("" for none); `lock`: held until the
// transaction ends.
QByteArray zoneRow(Connection& conn, bool lock = false)
{
    return conn
        .scalar(QStringLiteral("SELECT TimeZone FROM clinical_area.tbHospitalTimeZone WHERE RowNo = 1")
                + (lock ? conn.dialect().forUpdate() : QString()))
        .toString()
        .toUtf8();
}

} // namespace

QByteArray StoredTimeZone(Connection& conn)
{
    if (!TableExists(conn, kSchema, kTable))
        return {};
    return zoneRow(conn);
}

QByteArray StoreTimeZoneIfNone(Connection& conn, const QByteArray& zone)
{
    return conn.transaction([&] {
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbHospitalTimeZone (RowNo, TimeZone) VALUES (1, ?) "
                                 "ON CONFLICT (RowNo) DO NOTHING"),
                  {named(zone)});
        return zoneRow(conn);
    });
}

void KeepTimeZoneInProcess(const QByteArray& zone)
{
    // Kept by name even when the workstation's zone seems to bear it: the
    // name is a guess where the system's zone file is a copy, not a link.
    if (const QString refusal = TimeZoneRefusal(zone); !refusal.isEmpty())
        throw DbError(refusal);
    const QByteArray before = qgetenv("TZ");
    setProcessZone(zone);
    if (!libraryKeeps(zone)) {
        setProcessZone(before);
        if (ownZoneFolder())
            throw DbError(QStringLiteral("The time zone %1 of the time-zone folder TZDIR names (%2), which the C "
                                         "library reads, is not the zone of that name in %3, which the program's "
                                         "time-zone library reads: the two would keep two clocks. Unset TZDIR, or give "
                                         "it a folder whose zones are those of %3.")
                              .arg(named(zone), zoneFolder(), programsZoneFolder()));
        throw DbError(QStringLiteral("The C library of this workstation does not keep the time zone %1 as the "
                                     "time-zone database (%2) gives it: check the system's time-zone data.")
                          .arg(named(zone), zoneFolder()));
    }
}

namespace {

// The session keeps the zone, or the server's refusal in words.
void keepInSession(Connection& conn, const QByteArray& zone, const QString& whose)
{
    try {
        conn.setSessionTimeZone(named(zone));
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("The database server does not know the time zone %1, %2: bring the server's "
                                     "time-zone data up to date, or name another zone. The server said: %3")
                          .arg(named(zone), whose, e.message()),
                      e.nativeCode());
    }
}

// The columns of the database's tables that keep a wall-clock time without
// its zone, as "schema.table" and column, read from its own catalogue.
QList<QPair<QString, QString>> wallClockColumns(Connection& conn)
{
    QList<QPair<QString, QString>> columns;
    const auto keep = [&](const QString& table, const QString& column) {
        if (table.compare(QLatin1String("clinical_area.tbSchemaVersion"), Qt::CaseInsensitive) != 0)
            columns.append({table, column});
    };
    if (conn.dialect().isSQLite()) {
        for (const QString& s : schemaNames()) {
            const RowSet rs = conn.query(QStringLiteral("SELECT m.name, p.name FROM %1.sqlite_master m "
                                                        "JOIN pragma_table_info(m.name, '%1') p "
                                                        "WHERE m.type = 'table' AND upper(p.type) LIKE 'TIMESTAMP%'")
                                             .arg(s));
            for (int r = 0; r < rs.rowCount(); ++r)
                keep(s + u'.' + rs.text(r, 0), rs.text(r, 1));
        }
        return columns;
    }
    const RowSet rs = conn.query(QStringLiteral(
        "SELECT c.table_schema, c.table_name, c.column_name FROM information_schema.columns c "
        "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
        "WHERE t.table_type = 'BASE TABLE' AND c.data_type = 'timestamp without time zone' "
        "ORDER BY 1, 2, 3"));
    for (int r = 0; r < rs.rowCount(); ++r)
        if (schemaNames().contains(rs.text(r, 0)))
            keep(rs.text(r, 0) + u'.' + rs.text(r, 1), rs.text(r, 2));
    return columns;
}

} // namespace

QDateTime LatestStamp(Connection& conn)
{
    QStringList latest;
    const bool sqlite = conn.dialect().isSQLite();
    for (const auto& [table, column] : wallClockColumns(conn)) {
        const QString value = sqlite ? QStringLiteral("datetime(\"%1\")").arg(column)
                                     : QStringLiteral("to_char(\"%1\", 'YYYY-MM-DD HH24:MI:SS')").arg(column);
        latest << QStringLiteral("SELECT MAX(%1) AS t FROM %2").arg(value, table);
    }
    if (latest.isEmpty())
        return {};
    const QString text =
        conn.scalar(QStringLiteral("SELECT MAX(t) FROM (%1) latest").arg(latest.join(QStringLiteral(" UNION ALL "))))
            .toString();
    // A wall-clock value of no zone: read as it is written, never through
    // the local clock (which may skip it).
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

ZoneFacts NewDatabaseZoneFacts(const QByteArray& workstationZone, const QByteArray& named)
{
    ZoneFacts facts;
    facts.named = named;
    facts.workstationZone = workstationZone;
    facts.workstationRefusal = TimeZoneRefusal(workstationZone);
    facts.now = QDateTime::currentDateTimeUtc();
    return facts;
}

ZoneFacts ReadZoneFacts(Connection& conn, const QByteArray& workstationZone, const QByteArray& named)
{
    ZoneFacts facts = NewDatabaseZoneFacts(workstationZone, named);
    facts.stored = StoredTimeZone(conn);
    if (facts.stored.isEmpty())
        facts.latestStamp = LatestStamp(conn);
    return facts;
}

void TakeTheMakersTimeZone(Connection& conn)
{
    const QByteArray zone = ProcessTimeZone();
    if (TimeZoneRefusal(zone).isEmpty() && !LatestStamp(conn).isValid())
        StoreTimeZoneIfNone(conn, zone);
}

void KeepTheHospitalsZone(Connection& conn, const QByteArray& zone, ZoneFrom from)
{
    if (from == ZoneFrom::Database)
        if (const QString refusal = TimeZoneRefusal(zone); !refusal.isEmpty())
            throw DbError(QStringLiteral("The hospital database keeps its times in the time zone \"%1\", which this "
                                         "workstation cannot keep: %2 Bring the workstation's time-zone data up to date "
                                         "(the system's tzdata), or have the administrator name the hospital's zone "
                                         "again (rehabmed-setup SETTING hospital --time-zone ZONE). Nothing was read or "
                                         "stamped in another zone.")
                              .arg(named(zone), refusal));
    KeepTimeZoneInProcess(zone);
    keepInSession(conn, zone,
                  from == ZoneFrom::Database ? QStringLiteral("which the hospital database keeps its times in")
                  : from == ZoneFrom::Named  ? QStringLiteral("named for the hospital")
                                             : QStringLiteral("this workstation's"));
}

QByteArray KeepTheHospitalsClock(Connection& conn, const QByteArray& workstationZone)
{
    const QByteArray zone = StoredTimeZone(conn);
    if (zone.isEmpty())
        return workstationZone;
    KeepTheHospitalsZone(conn, zone, ZoneFrom::Database);
    return zone;
}

QByteArray SetHospitalTimeZone(Connection& conn, const QByteArray& zone)
{
    if (const QString refusal = TimeZoneRefusal(zone); !refusal.isEmpty())
        throw DbError(refusal);
    // The zone is kept (the session's, the process's) as it is stored, in
    // the transaction: a server that does not know it refuses, and nothing
    // is stored.
    return conn.transaction([&] {
        const QByteArray stored = zoneRow(conn, true);
        conn.exec(Dialect::upsert(QStringLiteral("clinical_area.tbHospitalTimeZone"), {QStringLiteral("RowNo")},
                                  {QStringLiteral("RowNo"), QStringLiteral("TimeZone")}),
                  {1, named(zone)});
        KeepTheHospitalsZone(conn, zone, ZoneFrom::Named);
        return stored;
    });
}

QString OtherZoneNote(const QByteArray& workstationZone, const QByteArray& hospitalZone, const QDateTime& hospitalNow)
{
    if (SameTimeZone(workstationZone, hospitalZone))
        return {};
    return QStringLiteral("This workstation's time zone is %1; the hospital's is %2. The program stamps, shows and "
                          "counts every time in %2 time (now %3). Set the workstation's zone to %2 for its own "
                          "clock to agree.")
        .arg(named(workstationZone), named(hospitalZone),
             hospitalNow.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")));
}

} // namespace his::db
