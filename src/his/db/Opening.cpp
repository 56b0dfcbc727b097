#include "his/db/Opening.h"
#include "his/db/DatabaseEncoding.h"
#include "his/db/HospitalTimeZone.h"
#include "his/db/OthersWork.h"
#include "his/db/SessionSettings.h"
#include "his/db/WriteCheck.h"
#include "his/dbsetting/SettingMistake.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace his::db {

using his::dbsetting::ConnectionSetting;
using his::dbsetting::Engine;

namespace {

// Every date read from the database becomes a local QDateTime, and each
// conversion asks the C library for the time zone. With TZ unset the
// library checks /etc/localtime on disk at every such call (a file-system
// lookup per date: half the CPU of reading a 1000-row list); with TZ naming
// that same file it reads it once. The zone is the same; a change of the
// system's zone is then seen at the next start of the program. A TZ set by
// the user is left as it is. Once the hospital database is open, the
// program keeps the hospital's zone instead (his/db/HospitalTimeZone), by
// its name, read once as well.
void ReadTheLocalTimeZoneOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("TZ") == nullptr && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
            ::setenv("TZ", ":/etc/localtime", 0);
            ::tzset();
        }
    });
}

// The program's time zone as PostgreSQL names it: the name of the process's
// local zone (the hospital's once his/db/HospitalTimeZone kept it; before,
// the workstation's IANA name, a file of the time-zone folder by its zone's
// name, or the POSIX rule TZ gives), or, for a server that knows no such
// name, the offset the process's clock keeps now, as a POSIX rule
// ("<+0800>-08:00").
QString ProgramsZone() { return QString::fromUtf8(ProcessTimeZone()); }
QString ProgramsOffsetNow()
{
    const int east = QDateTime::currentDateTime().offsetFromUtc();
    const int minutes = std::abs(east) / 60;
    const QString hh = QString::number(minutes / 60).rightJustified(2, u'0');
    const QString mm = QString::number(minutes % 60).rightJustified(2, u'0');
    // POSIX counts west of Greenwich as positive: "<+0530>-05:30" is five
    // and a half hours east.
    return (east < 0 ? QStringLiteral("<-%1%2>+%1:%2") : QStringLiteral("<+%1%2>-%1:%2")).arg(hh, mm);
}

// PostgreSQL: the session keeps the program's time zone, so that the
// server's clock (LOCALTIMESTAMP, CURRENT_DATE) reads as the program's
// wherever the server stands.
void KeepTheProgramsClock(Connection& conn)
{
    // A zone the program itself does not keep by that name (a POSIX rule, a
    // zone of a TZDIR folder alone) goes as its offset, never as a name the
    // server would refuse.
    const QString zone = TimeZoneRefusal(ProcessTimeZone()).isEmpty() ? ProgramsZone() : QString();
    try {
        if (!zone.isEmpty()) {
            conn.setSessionTimeZone(zone);
            return;
        }
    } catch (const DbError& e) {
        // A server without the zone's name (an invalid value): the offset
        // of the moment. Any other failure is the session's.
        if (e.nativeCode() != QLatin1String("22023"))
            throw;
    }
    conn.setSessionTimeZone(ProgramsOffsetNow());
}

// The database's setting, as the refusals of the opening name it.
QString Named(const ConnectionSetting& setting)
{
    return QStringLiteral("the database setting %1 (%2)").arg(setting.source, setting.text);
}

} // namespace

Connection::SessionRules OpeningRules(const ConnectionSetting& setting, Connection::OpenFor purpose)
{
    Connection::SessionRules rules;
    rules.checkStatement = CheckWrite;
    if (setting.engine != Engine::PostgreSQL)
        return rules;
    // The settings its SQL relies on reach the server with the connection,
    // after the options the client library would take, which they so outrank.
    const OwnOptions own = OptionsOf(setting);
    const QString named = Named(setting);
    rules.startupOptions = SessionOptions(own, named);
    const bool saves = purpose == Connection::OpenFor::Work;
    rules.beginSession = [saves, named, source = own.source](Connection& conn) {
        KeepTheProgramsClock(conn);
        TakeTheProgramsSettings(conn, saves, named, source);
    };
    rules.lockNotHad = LockWaitRefusal;
    return rules;
}

std::unique_ptr<Connection> Connection::open(const ConnectionSetting& setting, OpenFor purpose)
{
    ReadTheLocalTimeZoneOnce();
    std::unique_ptr<Connection> conn = connect(setting, purpose, OpeningRules(setting, purpose));
    if (setting.engine != Engine::PostgreSQL)
        return conn;
    conn->setLockWait(kOpeningLockWaitSeconds);
    // A database that cannot keep every text as the program measures it is
    // refused before any statement of the program's own runs in it.
    RefuseDatabaseNotInUtf8(*conn, Named(setting));
    return conn;
}

} // namespace his::db
