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
    if (zoneFile(zone).isEmpty() || !QTimeZone(zone).isValid())
        return QStringLiteral("This workstation's time-zone database (%1) holds no zone named \"%2\" (a zone is "
                              "named as its file there is, letters in their case, %3).")
            .arg(zoneFolder(), named(zone), examples);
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
        throw DbError(QStringLiteral("The C library of this workstation does not keep the time zone %1 as the "
                                     "time-zone database (%2) gives it: check TZDIR and the system's time-zone data.")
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

} // namespace

QByteArray KeepTheHospitalsClock(Connection& conn, const QByteArray& workstationZone, bool mayStore)
{
    if (!TableExists(conn, kSchema, kTable))
        return ProcessTimeZone();
    QByteArray zone = zoneRow(conn);
    if (zone.isEmpty() && mayStore) {
        if (const QString refusal = TimeZoneRefusal(workstationZone); !refusal.isEmpty())
            throw DbError(QStringLiteral("The hospital database names no time zone yet, and this workstation's "
                                         "cannot be stored as the hospital's: %1 Name the hospital's zone with the "
                                         "set-up (rehabmed-setup SETTING hospital --time-zone ZONE), or start the "
                                         "program with TZ set to it.")
                              .arg(refusal));
        zone = StoreTimeZoneIfNone(conn, workstationZone);
    }
    if (zone.isEmpty())
        return ProcessTimeZone();
    if (const QString refusal = TimeZoneRefusal(zone); !refusal.isEmpty())
        throw DbError(QStringLiteral("The hospital database keeps its times in the time zone \"%1\", which this "
                                     "workstation cannot keep: %2 Bring the workstation's time-zone data up to date "
                                     "(the system's tzdata), or have the administrator name the hospital's zone "
                                     "again (rehabmed-setup SETTING hospital --time-zone ZONE). Nothing was read or "
                                     "stamped in another zone.")
                          .arg(named(zone), refusal));
    KeepTimeZoneInProcess(zone);
    keepInSession(conn, zone, QStringLiteral("which the hospital database keeps its times in"));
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
        keepInSession(conn, zone, QStringLiteral("named for the hospital"));
        KeepTimeZoneInProcess(zone);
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
