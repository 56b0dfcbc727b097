// The rule by which an opening that writes takes the hospital's time zone,
// over its facts: what it takes, what it asks a person, and what it refuses,
// on both sides of each line it draws (a zone stored or not, times held or
// not, a zone named or not, the latest time before or after now in a zone,
// a workstation's zone that can be a hospital's or not).
#include "his/db/HospitalZoneDecision.h"

#include <gtest/gtest.h>

using namespace his::db;

// Lets gtest print a QString that fails a check as its text in quotes, instead of as raw bytes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// 11:49:27 UTC: 07:49:27 PM in Manila, 06:49:27 AM in New York.
const QDateTime kNow(QDate(2026, 12, 17), QTime(11, 49, 27), Qt::UTC);

// The date and time are tagged UTC only so that they compare as plain clock readings. The stamps a
// database holds carry no zone, so a case asks whether such a reading is past or still to come on
// some zone's clock at kNow.
QDateTime wallClock(int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), Qt::UTC);
}

// A null QDateTime stands for a database that holds no stamped time at all.
const QDateTime kNone;
// On a clock reading 07:48:51 PM on the 17th, this stamp is 36 seconds before Manila's 07:49:27 PM
// now. It is over eight hours after UTC's 11:49:27 AM now, so it is still to come in UTC and in
// New York.
const QDateTime kJustNowInManila = wallClock(17, 19, 48, 51);
// 09:00 on the 16th is already past in every zone the cases use, UTC's 11:49:27 AM and New York's
// 06:49:27 AM on the 17th included.
const QDateTime kADayAgo = wallClock(16, 9, 0, 0);
// This is the refusal facts() gives a workstation whose zone is "UTC+8". It is the only
// workstation zone in these cases that cannot be a hospital's.
const char* const kRefused = "\"UTC+8\" is not the name of a time zone.";

// An empty stored or named zone means none. Only the workstation zone "UTC+8" carries a refusal,
// and every case is judged at the same instant, kNow, so the same stamps give the same answers.
ZoneFacts facts(const char* stored, const char* named, const QDateTime& latest, const char* workstation)
{
    ZoneFacts f;
    f.stored = stored;
    f.named = named;
    f.latestStamp = latest;
    f.workstationZone = workstation;
    f.workstationRefusal = QByteArray(workstation) == "UTC+8" ? QString::fromLatin1(kRefused) : QString();
    f.now = kNow;
    return f;
}

} // namespace

TEST(HospitalZoneDecision, AZoneIsTakenOnlyWhereNoTimeWouldBeReadInAnotherAndAskedOfAPersonWhereTimesAreHeld)
{
    // Every refusal that takes no zone must name this command or say "Name the", so a person
    // always learns how to give the zone.
    const char* const setUp = "rehabmed-setup SETTING hospital --time-zone ZONE";
    // Each row pairs the facts with the expected decision. Where a column is empty, no zone is
    // taken, no question is asked, or no refusal is given.
    const struct {
        const char* why;
        ZoneFacts facts;
        const char* zone;  // taken at once ("" for none)
        ZoneFrom from;
        const char* asks;  // in the question, asked of a person ("" for none)
        const char* refuses;  // in the refusal (the question's No where there is one)
    } cases[] = {
        {"a zone stored is kept", facts("Asia/Manila", "", kJustNowInManila, "UTC"), "Asia/Manila", ZoneFrom::Database,
         "", ""},
        {"one named replaces it, however its times read there",
         facts("Asia/Manila", "America/New_York", kJustNowInManila, "UTC"), "America/New_York", ZoneFrom::Named, "", ""},
        {"a database that holds no time takes this workstation's", facts("", "", kNone, "UTC"), "UTC",
         ZoneFrom::Workstation, "", ""},
        {"or the one named", facts("", "Asia/Manila", kNone, "UTC+8"), "Asia/Manila", ZoneFrom::Named, "", ""},
        {"a workstation's zone that cannot be a hospital's is not stored", facts("", "", kNone, "UTC+8"), "",
         ZoneFrom::Database, "",
         "The hospital database names no time zone yet, and this workstation's cannot be stored as the hospital's: "
         "\"UTC+8\" is not the name of a time zone."},
        {"times held: a person is asked of this workstation's zone", facts("", "", kJustNowInManila, "Asia/Manila"), "",
         ZoneFrom::Database,
         "The hospital database names no time zone yet, and holds times stamped before it kept one (the latest: "
         "12/17/2026 07:48:51 PM). This workstation's time zone is Asia/Manila, where it is now 12/17/2026 07:49:27 "
         "PM.\n\nWere the database's times stamped in Asia/Manila? Yes makes Asia/Manila the hospital's time zone",
         "The hospital database names no time zone yet, and holds times stamped before it kept one (the latest: "
         "12/17/2026 07:48:51 PM). It takes a zone only when a person names the one its times were stamped in, with "
         "the set-up: rehabmed-setup SETTING hospital --time-zone ZONE. Nothing is changed."},
        {"a zone where the latest time is still to come is not offered", facts("", "", kJustNowInManila, "UTC"), "",
         ZoneFrom::Database, "",
         "(the latest: 12/17/2026 07:48:51 PM), a time still to come in this workstation's zone UTC (now 12/17/2026 "
         "11:49:27 AM): they were stamped in another zone. It takes a zone only when a person names the one its times "
         "were stamped in"},
        {"where it is past, it is", facts("", "", kADayAgo, "UTC"), "", ZoneFrom::Database,
         "This workstation's time zone is UTC, where it is now 12/17/2026 11:49:27 AM.", "Nothing is changed."},
        {"the latest time now there is past", facts("", "", wallClock(17, 11, 49, 27), "UTC"), "", ZoneFrom::Database,
         "Were the database's times stamped in UTC?", "Nothing is changed."},
        {"a second later it is still to come", facts("", "", wallClock(17, 11, 49, 28), "UTC"), "", ZoneFrom::Database,
         "", "a time still to come in this workstation's zone UTC"},
        {"a workstation's zone that cannot be a hospital's is not offered", facts("", "", kADayAgo, "UTC+8"), "",
         ZoneFrom::Database, "", "; this workstation's zone cannot be the hospital's: \"UTC+8\" is not the name"},
        {"a zone named where the latest time is still to come is refused",
         facts("", "America/New_York", kJustNowInManila, "UTC"), "", ZoneFrom::Database, "",
         "The time zone named, America/New_York, cannot be the one the hospital database's times were stamped in: its "
         "latest time, 12/17/2026 07:48:51 PM, is still to come there (now 12/17/2026 06:49:27 AM). Name the zone "
         "they were stamped in."},
        {"one where it is past is taken", facts("", "Asia/Manila", kJustNowInManila, "UTC"), "Asia/Manila",
         ZoneFrom::Named, "", ""},
        {"and one further east", facts("", "Asia/Tokyo", kJustNowInManila, "UTC+8"), "Asia/Tokyo", ZoneFrom::Named, "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const ZoneDecision d = DecideHospitalZone(c.facts);
        EXPECT_EQ(d.zone, QByteArray(c.zone));
        // The source of a zone is only compared when a zone is taken. With no zone, the from field
        // is left unchecked.
        if (*c.zone)
            EXPECT_EQ(d.from, c.from);
        // An empty expected text means no question may be asked. Because QString::contains of an
        // empty string is true, the contains check that follows only bites when text is expected.
        EXPECT_EQ(d.question.isEmpty(), !*c.asks) << d.question.toStdString();
        EXPECT_TRUE(d.question.contains(QString::fromUtf8(c.asks))) << d.question.toStdString();
        // The same pairing as for the question: emptiness is checked first, then the expected
        // words.
        EXPECT_EQ(d.refusal.isEmpty(), !*c.refuses) << d.refusal.toStdString();
        EXPECT_TRUE(d.refusal.contains(QString::fromUtf8(c.refuses))) << d.refusal.toStdString();
        if (d.zone.isEmpty())
            EXPECT_TRUE(d.refusal.contains(QString::fromLatin1(setUp)) || d.refusal.contains(QLatin1String("Name the")))
                << "every refusal says how the zone is named: " << d.refusal.toStdString();
        // Only a decision that asks a person goes on to check both answers.
        if (d.question.isEmpty())
            continue;
        // Yes takes the workstation's zone; No is the refusal.
        const ZoneDecision yes = Answered(d, c.facts, true);
        EXPECT_EQ(yes.zone, c.facts.workstationZone);
        EXPECT_EQ(yes.from, ZoneFrom::Answer);
        const ZoneDecision no = Answered(d, c.facts, false);
        EXPECT_EQ(no.zone, QByteArray());
        EXPECT_EQ(no.refusal, d.refusal);
        EXPECT_TRUE(d.question.contains(QString::fromLatin1(setUp))) << "the question names the set-up's command";
    }
}
