// The hospital's time zone: which names may be one, how an opening keeps the
// zone the database names (the process's clock, every session's, a
// connection opened after), how a database made before the zone was kept
// takes the first opener's zone, once, and what an opening refuses.
#include "his/db/HospitalTimeZone.h"
#include "his/db/Schema.h"
#include "testkit/Environment.h"
#include "testkit/TestDatabase.h"
#include "testkit/TimeZone.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace his::db;
using namespace his::dbsetting;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Every name the system's time-zone database gives a zone: its zones and
// the other names it links to them.
QStringList namesOfTheDatabase()
{
    QFile f(QStringLiteral("/usr/share/zoneinfo/tzdata.zi"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (line.startsWith("Z ") && words.size() > 1)
            names << QString::fromUtf8(words[1]);
        else if (line.startsWith("L ") && words.size() > 2)
            names << QString::fromUtf8(words[2]);
    }
    return names;
}

QString storedZone(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT TimeZone FROM clinical_area.tbHospitalTimeZone WHERE RowNo = 1")).toString();
}

void storeZone(Connection& conn, const QString& zone)
{
    conn.exec(QStringLiteral("UPDATE clinical_area.tbHospitalTimeZone SET TimeZone = ?"), {zone});
}

QString refusalOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// A hospital's zone is a zone's name in the system's time-zone database,
// spelt as it spells it: each name it gives is taken; the same name in
// another case, as a rule, behind a colon, as a path, with a blank, is not.
// Nor is anything else the time-zone folder holds that is no zone of its
// own: the workstation's own zone ("localtime"), a table or a list, a
// folder, the leap-second zones.
TEST(HospitalTimeZoneNames, EveryZoneOfTheSystemsDatabaseIsTakenAndNothingElse)
{
    const QStringList names = namesOfTheDatabase();
    ASSERT_GT(names.size(), 500) << "the system's tzdata.zi lists its zones";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(TimeZoneRefusal(name.toUtf8()), QString());
        const QString other = name.toLower() == name ? name.toUpper() : name.toLower();
        const QStringList refused{other,
                                  name + QStringLiteral(",M3.2.0,M11.1.0"),
                                  u':' + name,
                                  QStringLiteral("/usr/share/zoneinfo/") + name,
                                  name + u' ',
                                  QStringLiteral("right/") + name};
        for (const QString& wrong : refused) {
            if (names.contains(wrong))
                continue;  // EST5EDT and est5edt are not both names; UTC and utc neither
            EXPECT_NE(TimeZoneRefusal(wrong.toUtf8()), QString()) << wrong.toStdString();
        }
    }
    const struct {
        const char* zone;
        const char* says;
    } cases[] = {
        {"", "No time zone is named"},
        {"EST5EDT,M3.2.0,M11.1.0", "\"EST5EDT,M3.2.0,M11.1.0\" is not the name of a time zone"},
        {"<+08>-8", "\"<+08>-8\" is not the name of a time zone"},
        {"../zoneinfo/Asia/Manila", "\"../zoneinfo/Asia/Manila\" is not the name of a time zone"},
        {"Asia/Nowhere", "holds no zone named \"Asia/Nowhere\""},
        {"asia/manila", "holds no zone named \"asia/manila\""},
        {"EST5", "holds no zone named \"EST5\""},
        {"localtime", "holds no zone named \"localtime\""},
        {"zone.tab", "\"zone.tab\" is not the name of a time zone"},
        {"leapseconds", "holds no zone named \"leapseconds\""},
        {"Asia", "holds no zone named \"Asia\""},
        {"right/Asia/Manila", "holds no zone named \"right/Asia/Manila\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_TRUE(TimeZoneRefusal(c.zone).contains(QString::fromUtf8(c.says))) << TimeZoneRefusal(c.zone).toStdString();
    }
    EXPECT_NE(TimeZoneRefusal(QByteArray(65, 'A')), QString()) << "longer than the column";
}

// Two names of one zone keep one clock and say nothing at start; two zones
// say so, naming both, with the hospital's time.
TEST(HospitalTimeZoneNames, AWorkstationInAnotherZoneIsToldOfBothOnlyWhenTheClocksDiffer)
{
    const QDateTime at(QDate(2026, 12, 17), QTime(16, 45, 27));
    const struct {
        const char* workstation;
        const char* hospital;
        bool told;
    } cases[] = {
        {"Asia/Manila", "Asia/Manila", false}, {"Etc/UTC", "UTC", false},         {"UTC", "Etc/UTC", false},
        {"UTC", "Asia/Manila", true},          {"America/New_York", "Asia/Manila", true},
        {"Asia/Singapore", "Asia/Manila", true}, {"<+08>-8", "Asia/Manila", true}, {"UTC0", "UTC", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.workstation) + " / " + c.hospital);
        const QString note = OtherZoneNote(c.workstation, c.hospital, at);
        EXPECT_EQ(SameTimeZone(c.workstation, c.hospital), !c.told);
        if (!c.told) {
            EXPECT_EQ(note, QString());
            continue;
        }
        EXPECT_EQ(note, QStringLiteral("This workstation's time zone is %1; the hospital's is %2. The program stamps, "
                                       "shows and counts every time in %2 time (now 12/17/2026 04:45 PM). Set the "
                                       "workstation's zone to %2 for its own clock to agree.")
                            .arg(QString::fromUtf8(c.workstation), QString::fromUtf8(c.hospital)));
    }
}

class HospitalClock : public testkit::DbTest {};

// Opened on a workstation kept at UTC, a hospital database that names its
// zone is read, stamped and counted in that zone: the process's local clock
// (Qt's and the C library's, and so SQLite's 'localtime'), the session's
// clock on PostgreSQL, and a connection opened after, at every offset,
// east and west, on the half hour, and a day apart from UTC.
TEST_F(HospitalClock, AnOpeningKeepsTheZoneTheDatabaseNamesWhateverTheWorkstationsOwn)
{
    long long login = 700;
    for (const char* hospital : {"Asia/Manila", "America/New_York", "America/St_Johns", "Pacific/Kiritimati",
                                 "Pacific/Pago_Pago", "UTC"}) {
        SCOPED_TRACE(hospital);
        const testkit::InTimeZone workstation("UTC");
        auto opened = db().connectAgain();
        storeZone(*opened, QString::fromUtf8(hospital));
        EXPECT_EQ(KeepTheHospitalsClock(*opened, "UTC"), QByteArray(hospital));
        EXPECT_EQ(ProcessTimeZone(), QByteArray(hospital));

        const QDateTime utc = QDateTime::currentDateTimeUtc();
        const QDateTime wall = utc.toTimeZone(QTimeZone(hospital));
        const QDateTime local = QDateTime::currentDateTime();
        EXPECT_EQ(local.offsetFromUtc(), wall.offsetFromUtc());
        EXPECT_EQ(QDate::currentDate(), wall.date()) << "unless the test ran across the hospital's midnight";
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        ::localtime_r(&now, &tm);
        EXPECT_EQ(tm.tm_gmtoff, wall.offsetFromUtc()) << "the C library's clock";

        auto after = db().connectAgain();
        for (Connection* c : {opened.get(), after.get()}) {
            // What a save stamps, and today, as the engine's clock gives them.
            c->exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserLogin (logsequence, EmployeeID, LoginDate, "
                                   "Remarks) VALUES (?, '0001', ")
                        + c->dialect().now() + QStringLiteral(", ?)"),
                    {++login, QString::fromLatin1(hospital)});
            const QDateTime stamped =
                c->scalar(QStringLiteral("SELECT LoginDate FROM clinical_area.tbPT_UserLogin WHERE logsequence = ?"),
                          {login})
                    .toDateTime();
            EXPECT_LE(qAbs(stamped.secsTo(QDateTime::currentDateTime())), 60)
                << stamped.toString(Qt::ISODate).toStdString();
            EXPECT_LE(qAbs(c->serverNow().secsTo(QDateTime::currentDateTime())), 60);
            EXPECT_EQ(c->scalar(QStringLiteral("SELECT ") + c->dialect().today()).toDate(), QDate::currentDate());
        }
    }
}

// A database made before the zone was kept that holds no time yet takes the
// zone of the first workstation that brings it up to date (New York's), as
// a new one takes its maker's, and keeps it when a workstation elsewhere
// (Manila) opens it after; that workstation keeps New York's clock. Of two
// workstations storing their zone at once into a database that names none,
// one zone is stored and both are given it.
TEST(HospitalClockUpgrade, ADatabaseMadeBeforeThatHoldsNoTimeTakesTheZoneOfTheFirstWorkstationThatOpensIt)
{
    testkit::EmptyDatabase empty;
    {
        const testkit::InTimeZone made("Europe/Lisbon");
        auto conn = Connection::open(ConnectionSetting::parse(empty.settingText(), QStringLiteral("test")));
        ASSERT_EQ(upgradeSchema(*conn, 13), 13);
        EXPECT_EQ(StoredTimeZone(*conn), QByteArray()) << "no zone before the zone is kept";
        EXPECT_EQ(KeepTheHospitalsClock(*conn, "Europe/Lisbon"), QByteArray("Europe/Lisbon"))
            << "read in the workstation's zone, nothing stored";
    }
    {
        const testkit::InTimeZone first("America/New_York");
        auto conn = Connection::open(ConnectionSetting::parse(empty.settingText(), QStringLiteral("test")));
        upgradeSchema(*conn);
        EXPECT_EQ(StoredTimeZone(*conn), QByteArray("America/New_York"));
    }
    {
        const testkit::InTimeZone later("Asia/Manila");
        auto conn = Connection::open(ConnectionSetting::parse(empty.settingText(), QStringLiteral("test")));
        EXPECT_EQ(upgradeSchema(*conn), latestSchemaVersion());
        EXPECT_EQ(KeepTheHospitalsClock(*conn, "Asia/Manila"), QByteArray("America/New_York"));
        EXPECT_EQ(StoredTimeZone(*conn), QByteArray("America/New_York"));
        EXPECT_EQ(QDateTime::currentDateTime().offsetFromUtc(),
                  QTimeZone("America/New_York").offsetFromUtc(QDateTime::currentDateTimeUtc()));

        // Two workstations that find no zone at once: the first holds its
        // row uncommitted while the second tries, and the second is given
        // the first's once it is committed.
        conn->exec(QStringLiteral("DELETE FROM clinical_area.tbHospitalTimeZone"));
        std::atomic<bool> ready{false}, go{false}, firstCommitting{false}, waited{false};
        QByteArray firstGot, secondGot;
        QString secondFailed;
        std::thread second([&] {
            try {
                auto other = Connection::open(ConnectionSetting::parse(empty.settingText(), QStringLiteral("test")));
                ready = true;
                while (!go)
                    std::this_thread::yield();
                secondGot = StoreTimeZoneIfNone(*other, "UTC");
                waited = firstCommitting.load();
            } catch (const DbError& e) {
                secondFailed = e.message();
            }
        });
        while (!ready && secondFailed.isEmpty())
            std::this_thread::yield();
        conn->transaction([&] {
            firstGot = StoreTimeZoneIfNone(*conn, "Asia/Manila");
            go = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            firstCommitting = true;
        });
        second.join();
        EXPECT_EQ(secondFailed, QString());
        EXPECT_TRUE(waited) << "the second waited for the first's row";
        EXPECT_EQ(firstGot, QByteArray("Asia/Manila"));
        EXPECT_EQ(secondGot, QByteArray("Asia/Manila"));
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbHospitalTimeZone")).toInt(), 1);
    }
}

// What an opening refuses, in words, keeping the workstation's clock and
// storing nothing: a stored zone this system does not know, and, where the
// database names none, a workstation's zone that is no zone's name. A
// reading that finds none keeps the workstation's zone and stores nothing.
// A zone the C library would keep otherwise than Qt is refused too, and so
// is one of a TZDIR folder alone, each naming the folder that holds what.
TEST_F(HospitalClock, AZoneThatCannotBeKeptIsRefusedInWords)
{
    const testkit::InTimeZone workstation("UTC");
    storeZone(conn(), QStringLiteral("Mars/Olympus_Mons"));
    const QString unknown = refusalOf([&] { KeepTheHospitalsClock(conn(), "UTC"); });
    EXPECT_TRUE(unknown.startsWith(QStringLiteral("The hospital database keeps its times in the time zone "
                                                  "\"Mars/Olympus_Mons\", which this workstation cannot keep: This "
                                                  "workstation's time-zone database (/usr/share/zoneinfo) holds no "
                                                  "zone named \"Mars/Olympus_Mons\"")))
        << unknown.toStdString();
    EXPECT_EQ(ProcessTimeZone(), QByteArray("UTC"));

    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbHospitalTimeZone"));
    {
        const testkit::InTimeZone rule("<+08>-8");
        const ZoneDecision unnamed = DecideHospitalZone(ReadZoneFacts(conn(), "<+08>-8", {}));
        EXPECT_EQ(unnamed.zone, QByteArray());
        EXPECT_EQ(unnamed.question, QString()) << "a zone that cannot be the hospital's is not offered";
        EXPECT_TRUE(unnamed.refusal.contains(QStringLiteral("this workstation's zone cannot be the hospital's: "
                                                            "\"<+08>-8\" is not the name of a time zone")))
            << unnamed.refusal.toStdString();
        EXPECT_TRUE(unnamed.refusal.contains(QStringLiteral("hospital --time-zone ZONE")));
        EXPECT_EQ(storedZone(conn()), QString());
    }
    EXPECT_EQ(KeepTheHospitalsClock(conn(), "UTC"), QByteArray("UTC"));
    EXPECT_EQ(storedZone(conn()), QString()) << "a reading stores nothing";

    // A C library that reads another zone under the name (its own TZDIR
    // holding New York's rules as Asia/Manila) than Qt does: refused, and
    // the process keeps the clock it had.
    QTemporaryDir own;
    QDir().mkpath(own.filePath(QStringLiteral("Asia")));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/zoneinfo/America/New_York"), own.filePath(QStringLiteral("Asia/Manila"))));
    // And a zone its TZDIR alone holds, which Qt does not read.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Manila"), own.filePath(QStringLiteral("Asia/Sulu"))));
    const testkit::Environment tzdir("TZDIR", own.path());
    const QString disagree = refusalOf([&] { KeepTimeZoneInProcess("Asia/Manila"); });
    EXPECT_EQ(disagree, QStringLiteral("The time zone Asia/Manila of the time-zone folder TZDIR names (%1), which the C "
                                       "library reads, is not the zone of that name in /usr/share/zoneinfo, which the "
                                       "program's time-zone library reads: the two would keep two clocks. Unset TZDIR, "
                                       "or give it a folder whose zones are those of /usr/share/zoneinfo.")
                            .arg(own.path()));
    EXPECT_EQ(ProcessTimeZone(), QByteArray("UTC"));
    EXPECT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 0);
    EXPECT_EQ(TimeZoneRefusal("Asia/Sulu"),
              QStringLiteral("The time-zone folder TZDIR names (%1) holds a zone named \"Asia/Sulu\", but the program's "
                             "time-zone library reads its zones from /usr/share/zoneinfo alone, which holds none of "
                             "that name: a hospital's zone is one of /usr/share/zoneinfo, such as Asia/Manila, "
                             "America/New_York or UTC.")
                  .arg(own.path()));
    EXPECT_TRUE(TimeZoneRefusal("Asia/Nowhere").startsWith(
        QStringLiteral("This workstation's time-zone database (%1) holds no zone named \"Asia/Nowhere\"").arg(own.path())))
        << "a zone whose file is not there is missing from that folder";
}
