// The rule over entered dates, as one table of cases, and the note of a
// period that ends before it starts.
#include "shared/dates/DateRule.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

// The present moment every case is judged against; its time of 13:49:14 is what the DoneAt refusal
// prints as 01:49:14 PM.
const QDateTime kNow(QDate(2026, 12, 15), QTime(13, 49, 14));
const QDate kBirth(1980, 3, 4);

// The facts as the database would answer, noting which were asked.
struct NotedFacts : KnownDateFacts {
    // Gets "now " and "birth " appended in the order they are asked, so a case's expected string
    // also fixes which facts CheckDate consults and in what order.
    QString asked;
    // Notes the question, then returns the base class's answer; the loop sets that base's now and
    // birth fields before each check.
    QDateTime PresentMoment() override { asked += QStringLiteral("now "); return KnownDateFacts::PresentMoment(); }
    QDate BirthDate() override { asked += QStringLiteral("birth "); return KnownDateFacts::BirthDate(); }
};

QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

// Only DoneAt gets a format with a time of day, which is why its refusal shows seconds and AM/PM
// while the others show a date alone.
EnteredDate entered(DateKind kind, const QDateTime& value)
{
    const bool moment = kind == DateKind::DoneAt;
    return {kind, value, QStringLiteral("The date is"),
            moment ? QStringLiteral("MM/dd/yyyy hh:mm:ss AP") : QStringLiteral("MM/dd/yyyy"), QStringLiteral("Enter it.")};
}

TEST(DateRule, RefusesTheDatesThatCannotBe)
{
    using K = DateKind;
    using F = DateFault;
    // An empty optional, used in the table for a case that must pass with no refusal.
    const std::optional<F> passes;
    const struct {
        const char* why;
        K kind;
        QDateTime value;
        QDate birth;   // recorded birth date (invalid: none)
        std::optional<F> fault;
        // The facts expected to be consulted, in order: a date refused as after today stops at
        // "now ", and a birth date itself is never checked against a birth.
        const char* asked;
        const char* text;  // the whole refusal, where the case shows its words
    } cases[] = {
        {"born after today", K::BirthDate, day(2027, 12, 31), {}, F::AfterToday, "now ",
         "The date is 12/31/2027, after today (12/15/2026). Enter it."},
        {"born tomorrow", K::BirthDate, day(2026, 12, 16), {}, F::AfterToday, "now ", nullptr},
        {"born today", K::BirthDate, day(2026, 12, 15), {}, passes, "now ", nullptr},
        {"born long ago", K::BirthDate, day(1900, 1, 1), {}, passes, "now ", nullptr},

        {"done today", K::DoneOn, day(2026, 12, 15), kBirth, passes, "now birth ", nullptr},
        {"done tomorrow", K::DoneOn, day(2026, 12, 16), kBirth, F::AfterToday, "now ", nullptr},
        {"done on the day of birth", K::DoneOn, QDateTime(kBirth, QTime(0, 0)), kBirth, passes, "now birth ",
         nullptr},
        {"done the day before birth", K::DoneOn, day(1980, 3, 3), kBirth, F::BeforeBirth, "now birth ",
         "The date is 03/03/1980, before the patient was born (03/04/1980). Enter it."},
        {"done long ago, no birth date recorded", K::DoneOn, day(1900, 1, 1), {}, passes, "now birth ", nullptr},

        {"taken one second from now", K::DoneAt, kNow.addSecs(1), kBirth, F::AfterPresentMoment, "now ",
         "The date is 12/15/2026 01:49:15 PM, after the present moment (12/15/2026 01:49:14 PM). Enter it."},
        {"taken this very second", K::DoneAt, kNow, kBirth, passes, "now birth ", nullptr},
        {"taken later today than now", K::DoneAt, QDateTime(QDate(2026, 12, 15), QTime(18, 0)), kBirth,
         F::AfterPresentMoment, "now ", nullptr},
        {"taken in 1900", K::DoneAt, QDateTime(QDate(1900, 1, 1), QTime(8, 0)), kBirth, F::BeforeBirth,
         "now birth ", nullptr},
        {"taken in the first minute of the day of birth", K::DoneAt, QDateTime(kBirth, QTime(0, 1)), kBirth,
         passes, "now birth ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh object per case, so asked starts empty and no answer carries over.
        NotedFacts facts;
        facts.now = kNow;
        facts.birth = c.birth;
        const auto refusal = CheckDate(entered(c.kind, c.value), facts);
        // Stops the case when a refusal is present where none is expected or the reverse, showing
        // the refusal's words or "passed".
        ASSERT_EQ(refusal.has_value(), c.fault.has_value()) << (refusal ? refusal->text.toStdString() : "passed");
        if (refusal) {
            EXPECT_EQ(refusal->fault, *c.fault);
            // A null text means the case checks the fault alone.
            if (c.text)
                EXPECT_EQ(refusal->text, QString::fromLatin1(c.text));
        }
        // Checked for passing cases too: a DoneOn date with no recorded birth still asks for it.
        EXPECT_EQ(facts.asked, QString::fromLatin1(c.asked));
    }
}

TEST(DateRule, APeriodThatEndsBeforeItStartsSaysWhyItsListIsEmpty)
{
    const QDate start(2026, 12, 15);
    EXPECT_EQ(EmptyPeriodNote(start, QDate(2026, 12, 1), QStringLiteral("assessments")),
              QStringLiteral("No assessments are listed: the end date 12/01/2026 is before the start date 12/15/2026. "
                             "Set the end date on or after the start date."));
    // Only the start is compared, to show the noun given replaces "assessments" in the same
    // sentence.
    EXPECT_EQ(EmptyPeriodNote(start, start.addDays(-1), QStringLiteral("log entries")).left(24),
              QStringLiteral("No log entries are liste"));
    // An end on or after the start, or an invalid end, gives no note at all.
    for (const QDate& end : {start, start.addDays(1), QDate()})
        EXPECT_TRUE(EmptyPeriodNote(start, end, QStringLiteral("assessments")).isEmpty()) << end.toString().toStdString();
}

} // namespace
