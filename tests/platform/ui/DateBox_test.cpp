// A date box holds the date typed into it, or refuses it in words and
// keeps the date it held; never another date in its place. A box of a date
// and its time does the same with the time typed.
#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"
#include "testkit/DateBoxClicks.h"
#include "testkit/TimeZone.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using platform::ui::DateBox;
using platform::ui::DateTimeBox;
using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;
using platform::ui::TimeBox;

namespace {

QString shown(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// Shows `window` and types into its `box` as `type` says, with an OK ready
// for the refusal when one is due; returns the message told ("" if none).
template <class Box>
QString typeInto(QWidget& window, Box& box, const std::function<void(Box&)>& type, const QString& refusal)
{
    DialogScript script;
    if (!refusal.isEmpty())
        script.answer(MsgBoxResult::OK);
    window.show();
    box.setFocus();
    type(box);
    return script.lastText();
}

TEST(DateBox, HoldsTheDateTypedOrRefusesItAndKeepsItsDate)
{
    const QDate today = QDate::currentDate();
    const QDate held = today.addDays(-3);
    const QString nextYear = QString::number(today.year() + 1);
    const struct {
        const char* name;
        std::function<void(DateBox&)> type;
        QDate expected;      // the date the box holds after
        QString refusal;     // the message, "" when none
    } cases[] = {
        {"digits only", [](DateBox& b) { QTest::keyClicks(&b, QStringLiteral("12162025")); }, QDate(2025, 12, 16), {}},
        {"with slashes", [](DateBox& b) { QTest::keyClicks(&b, QStringLiteral("12/16/2025")); }, QDate(2025, 12, 16), {}},
        {"short month and day", [](DateBox& b) { QTest::keyClicks(&b, QStringLiteral("1/5/2025")); }, QDate(2025, 1, 5), {}},
        {"a click in the day, then a day: the month and the year stay",
         [](DateBox& b) {
             testkit::ClickOn(b, QDateTimeEdit::DaySection);
             QTest::keyClicks(&b, QStringLiteral("01"));
             QTest::keyClick(&b, Qt::Key_Return);
         },
         QDate(held.year(), held.month(), 1), {}},
        {"a digit put right with Backspace",
         [](DateBox& b) {
             QTest::keyClicks(&b, QStringLiteral("12172"));
             QTest::keyClick(&b, Qt::Key_Backspace);
             QTest::keyClick(&b, Qt::Key_Backspace);
             QTest::keyClicks(&b, QStringLiteral("62025"));
         },
         QDate(2025, 12, 16), {}},
        {"today", [today](DateBox& b) { QTest::keyClicks(&b, shown(today)); }, today, {}},
        {"no 30th of February", [](DateBox& b) { QTest::keyClicks(&b, QStringLiteral("02302025")); }, held,
         QStringLiteral("02/30/2025 is not a date.")},
        {"no 13th month", [](DateBox& b) { QTest::keyClicks(&b, QStringLiteral("13012025")); }, held,
         QStringLiteral("13/01/2025 is not a date.")},
        {"not after today", [&](DateBox& b) { QTest::keyClicks(&b, QStringLiteral("12/16/") + nextYear); }, held,
         QStringLiteral("12/16/%1 is after today (%2): a date up to today, please.").arg(nextYear, shown(today))},
        {"a date not whole, then Enter",
         [](DateBox& b) {
             QTest::keyClicks(&b, QStringLiteral("12/1"));
             QTest::keyClick(&b, Qt::Key_Return);
         },
         held, QStringLiteral("\"12/1\" is not a whole date: type the month, the day and the year (MM/DD/YYYY).")},
        {"Esc while typing", [](DateBox& b) {
             QTest::keyClicks(&b, QStringLiteral("1216"));
             QTest::keyClick(&b, Qt::Key_Escape);
         }, held, {}},
        {"the arrow stops at today",
         [](DateBox& b) {
             b.setDate(QDate::currentDate());
             b.setCurrentSection(QDateTimeEdit::DaySection);
             QTest::keyClick(&b, Qt::Key_Up);
         },
         today, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* box = new DateBox(&window);
        box->setLatestDate(today);
        box->setDate(held);
        const QString told = typeInto(window, *box, c.type, c.refusal);
        EXPECT_EQ(shown(box->date()), shown(c.expected));
        EXPECT_EQ(box->text(), shown(c.expected)) << "the box shows the date it holds";
        EXPECT_EQ(told, c.refusal);
    }
}

TEST(DateBox, LeavingTheBoxTakesTheDateOrRefusesAWholeOneOnly)
{
    const QDate today = QDate::currentDate();
    DialogScript script;
    QWidget window;
    auto* box = new DateBox(&window);
    auto* other = new QLineEdit(&window);
    box->setDate(QDate(2024, 6, 1));
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("7/4/2024"));
    EXPECT_EQ(box->date(), QDate(2024, 7, 4)) << "taken as its fourth year digit is typed";
    QTest::keyClicks(box, QStringLiteral("8/9/20"));
    EXPECT_EQ(box->typedText(), QStringLiteral("8/9/20"));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("8/9/20"))) << box->text().toStdString();
    script.answer(MsgBoxResult::OK);
    EXPECT_FALSE(box->commitTyping());
    EXPECT_EQ(box->date(), QDate(2024, 7, 4));
    EXPECT_EQ(script.shown().size(), 1u);

    // A box with no latest date takes a date after today.
    QTest::keyClicks(box, shown(today.addYears(1)));
    other->setFocus();
    EXPECT_EQ(box->date(), today.addYears(1));
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST(DateTimeBox, HoldsTheDateAndTimeTypedOrRefusesThemAndKeepsItsOwn)
{
    const QDateTime held(QDate(2025, 6, 1), QTime(8, 15));
    const auto enter = [](const char* typed) {
        return [typed](DateTimeBox& b) {
            QTest::keyClicks(&b, QString::fromLatin1(typed));
            QTest::keyClick(&b, Qt::Key_Return);
        };
    };
    const struct {
        const char* name;
        std::function<void(DateTimeBox&)> type;
        QDateTime expected;  // what the box holds after
        QString refusal;     // the message, "" when none
    } cases[] = {
        {"no AM or PM: the 24-hour clock", enter("12/16/2025 14:30"), QDateTime(QDate(2025, 12, 16), QTime(14, 30)), {}},
        {"with seconds, taken at the P", [](DateTimeBox& b) { QTest::keyClicks(&b, QStringLiteral("12/16/2025 2:30:45 p")); },
         QDateTime(QDate(2025, 12, 16), QTime(14, 30, 45)), {}},
        {"12 AM is midnight", enter("12/16/2025 12:05 AM"), QDateTime(QDate(2025, 12, 16), QTime(0, 5)), {}},
        {"Backspace, then PM for AM",
         [](DateTimeBox& b) {
             QTest::keyClick(&b, Qt::Key_Backspace);
             QTest::keyClicks(&b, QStringLiteral("P"));
         },
         QDateTime(QDate(2025, 6, 1), QTime(20, 15)), {}},
        {"an impossible date is told at its year", [](DateTimeBox& b) { QTest::keyClicks(&b, QStringLiteral("02302025")); },
         held, QStringLiteral("02/30/2025 is not a date.")},
        {"an hour without its minutes", enter("12/16/2025 10"), held,
         QStringLiteral("\"12/16/2025 10:\" is not a whole time: type the hour and the minutes (hh:mm).")},
        {"no 60th minute", enter("12/16/2025 10:60 AM"), held, QStringLiteral("12/16/2025 10:60:00 AM is not a time of day.")},
        {"no 13 PM", enter("12/16/2025 13:00 PM"), held, QStringLiteral("12/16/2025 13:00:00 PM is not a time of day.")},
        {"Esc while typing the time",
         [](DateTimeBox& b) {
             QTest::keyClicks(&b, QStringLiteral("12/16/2025 10:3"));
             QTest::keyClick(&b, Qt::Key_Escape);
         },
         held, {}},
    };
    const QString format = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* box = new DateTimeBox(format, &window);
        box->setDateTime(held);
        const QString told = typeInto(window, *box, c.type, c.refusal);
        EXPECT_EQ(box->dateTime().toString(format), c.expected.toString(format));
        EXPECT_EQ(box->text(), c.expected.toString(format)) << "the box shows what it holds";
        EXPECT_EQ(box->typedText(), QString());
        EXPECT_EQ(told, c.refusal);
    }
}

// A time typed is the workstation's wall-clock time in every zone, on either
// side of a change to or from daylight saving time, and on the day of one;
// only a time the clocks skip is refused.
TEST(TimeTyped, IsTheWallClockTimeInEveryZone)
{
    const char* zones[] = {"UTC", "Asia/Manila", "America/New_York"};
    const QString timeOnly = QStringLiteral("hh:mm:ss AP");
    const QString dateAndTime = QStringLiteral("MM/dd/yyyy hh:mm AP");
    const struct {
        const QString& format;
        const char* typed;
        QDate date;                    // none: a box of a time alone
        QTime time;
        const char* refusalInNewYork;  // "" when New York takes it too
    } cases[] = {
        {timeOnly, "8:30 AM", QDate(), QTime(8, 30), ""},
        {timeOnly, "2:15 PM", QDate(), QTime(14, 15), ""},
        {timeOnly, "6:00 AM", QDate(), QTime(6, 0), ""},
        {timeOnly, "12:05 AM", QDate(), QTime(0, 5), ""},
        {timeOnly, "11:59:59 PM", QDate(), QTime(23, 59, 59), ""},
        {timeOnly, "20:45", QDate(), QTime(20, 45), ""},
        // New York's clocks go forward at 2:00 AM on 03/09/2025 and back at 2:00 AM on 11/02/2025.
        {dateAndTime, "03/08/2025 08:30 AM", QDate(2025, 3, 8), QTime(8, 30), ""},
        {dateAndTime, "03/10/2025 08:30 AM", QDate(2025, 3, 10), QTime(8, 30), ""},
        {dateAndTime, "03/09/2025 01:59 AM", QDate(2025, 3, 9), QTime(1, 59), ""},
        {dateAndTime, "03/09/2025 03:00 AM", QDate(2025, 3, 9), QTime(3, 0), ""},
        {dateAndTime, "03/09/2025 02:30 AM", QDate(2025, 3, 9), QTime(2, 30),
         "03/09/2025 02:30 AM is not on this workstation's clock: the clocks skip that hour as daylight saving time begins."},
        {dateAndTime, "11/02/2025 01:30 AM", QDate(2025, 11, 2), QTime(1, 30), ""},
        {dateAndTime, "11/03/2025 8:30 PM", QDate(2025, 11, 3), QTime(20, 30), ""},
    };
    for (const char* zone : zones) {
        const testkit::InTimeZone in(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.typed);
            const QString refusal = QLatin1String(zone) == QLatin1String("America/New_York") ? QString::fromLatin1(c.refusalInNewYork)
                                                                                              : QString();
            QWidget window;
            QDateTimeEdit* box = c.date.isValid() ? static_cast<QDateTimeEdit*>(new DateTimeBox(c.format, &window))
                                                  : new TimeBox(c.format, &window);
            if (c.date.isValid())
                box->setDateTime(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
            else
                box->setTime(QTime(10, 0));
            const QDateTime held(box->date(), box->time());
            const QString told = typeInto<QDateTimeEdit>(window, *box, [&](QDateTimeEdit& b) {
                QTest::keyClicks(&b, QString::fromLatin1(c.typed));
                QTest::keyClick(&b, Qt::Key_Return);
            }, refusal);
            const QDateTime expected = !refusal.isEmpty() ? held : QDateTime(c.date.isValid() ? c.date : held.date(), c.time);
            EXPECT_EQ(box->date(), expected.date());
            EXPECT_EQ(box->time(), expected.time());
            EXPECT_EQ(box->text(), QLocale().toString(expected, c.format)) << "the box shows the time it holds";
            EXPECT_EQ(told, refusal);
        }
    }
}

// A time whose hour, minutes or seconds are begun and not finished is refused
// in words, as a date not whole is, and the box keeps its own: never a time
// made up from what was typed.
TEST(TimeTyped, NotWholeIsRefusedAndTheBoxKeepsItsOwn)
{
    const QDateTime held(QDate(2025, 6, 1), QTime(8, 15));
    const auto enter = [](const char* typed) {
        return [typed](QDateTimeEdit& b) {
            QTest::keyClicks(&b, QString::fromLatin1(typed));
            QTest::keyClick(&b, Qt::Key_Return);
        };
    };
    const auto tab = [](const char* typed) {
        return [typed](QDateTimeEdit& b) {
            QTest::keyClicks(&b, QString::fromLatin1(typed));
            QTest::keyClick(&b, Qt::Key_Tab);
        };
    };
    const auto onTheHour = [](const char* typed) {
        return [typed](QDateTimeEdit& b) {
            testkit::ClickOn(b, QDateTimeEdit::HourSection);
            QTest::keyClicks(&b, QString::fromLatin1(typed));
            QTest::keyClick(&b, Qt::Key_Return);
        };
    };
    const QString time = QStringLiteral("hh:mm:ss AP");
    const QString note = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
    const struct {
        const char* name;
        const QString& format;
        std::function<void(QDateTimeEdit&)> type;
        const char* typedShown;  // within the refusal
    } cases[] = {
        {"one digit of minutes", time, enter("9:4"), "9:4"},
        {"one digit of minutes, then AM", time, enter("9:4 A"), "9:4 AM"},
        {"three digits", time, tab("230"), "23:0"},
        {"one digit of seconds", time, enter("9:45:3"), "9:45:3"},
        {"an hour alone", time, enter("9"), "9"},
        {"the hour clicked, then one digit of minutes", note, onTheHour("9:5"), "06/01/2025 9:5:00 AM"},
        {"a date, then one digit of minutes", note, enter("06/02/2025 10:3"), "06/02/2025 10:3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString refusal = QStringLiteral("\"%1\" is not a whole time: type the hour and the minutes (hh:mm).").arg(QLatin1String(c.typedShown));
        QWidget window;
        QDateTimeEdit* box = c.format.contains(u'M') ? static_cast<QDateTimeEdit*>(new DateTimeBox(c.format, &window))
                                                     : new TimeBox(c.format, &window);
        box->setDate(held.date());
        box->setTime(held.time());
        const QString told = typeInto<QDateTimeEdit>(window, *box, c.type, refusal);
        EXPECT_EQ(told, refusal);
        EXPECT_EQ(box->date(), held.date());
        EXPECT_EQ(box->time(), held.time());
        EXPECT_EQ(box->text(), QLocale().toString(held, c.format));
    }
}

// Typing into one part of a box (after a click on it) replaces that part, and
// the next as the typing runs on; every part it does not reach keeps its
// value. A part begun and left short is refused as not whole.
TEST(DateTyped, IntoAPartReplacesItAndKeepsTheOthers)
{
    const QDateTime held(QDate(2024, 6, 20), QTime(8, 5, 7));
    const QString date = QStringLiteral("MM/dd/yyyy");
    const QString month = QStringLiteral("MM/yyyy");
    const QString both = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
    const QString time = QStringLiteral("hh:mm:ss AP");
    using S = QDateTimeEdit;
    const struct {
        const QString& format;
        S::Section clicked;
        const char* typed;  // then Tab
        QDateTime expected;
        const char* refusal;
    } cases[] = {
        {date, S::MonthSection, "03", QDateTime(QDate(2024, 3, 20), held.time()), ""},
        {date, S::DaySection, "14", QDateTime(QDate(2024, 6, 14), held.time()), ""},
        {date, S::YearSection, "2025", QDateTime(QDate(2025, 6, 20), held.time()), ""},
        {date, S::DaySection, "142025", QDateTime(QDate(2025, 6, 14), held.time()), ""},
        {date, S::MonthSection, "3/", QDateTime(QDate(2024, 3, 20), held.time()), ""},
        {date, S::DaySection, "31", held, "06/31/2024 is not a date."},
        {date, S::YearSection, "20", held, "\"06/20/20\" is not a whole date: type the month, the day and the year (MM/DD/YYYY)."},
        {date, S::DaySection, "1", held, "\"06/1/2024\" is not a whole date: type the month, the day and the year (MM/DD/YYYY)."},
        {month, S::MonthSection, "11", QDateTime(QDate(2024, 11, 1), held.time()), ""},
        {month, S::YearSection, "2023", QDateTime(QDate(2023, 6, 1), held.time()), ""},
        {both, S::MonthSection, "12", QDateTime(QDate(2024, 12, 20), held.time()), ""},
        {both, S::DaySection, "14", QDateTime(QDate(2024, 6, 14), held.time()), ""},
        {both, S::YearSection, "2025", QDateTime(QDate(2025, 6, 20), held.time()), ""},
        {both, S::HourSection, "10", QDateTime(held.date(), QTime(10, 5, 7)), ""},
        {both, S::MinuteSection, "45", QDateTime(held.date(), QTime(8, 45, 7)), ""},
        {both, S::SecondSection, "30", QDateTime(held.date(), QTime(8, 5, 30)), ""},
        {both, S::AmPmSection, "P", QDateTime(held.date(), QTime(20, 5, 7)), ""},
        {both, S::MinuteSection, "4530", QDateTime(held.date(), QTime(8, 45, 30)), ""},
        {both, S::MinuteSection, "4", held,
         "\"06/20/2024 08:4:07 AM\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {time, S::HourSection, "11", QDateTime(held.date(), QTime(11, 5, 7)), ""},
        {time, S::MinuteSection, "45", QDateTime(held.date(), QTime(8, 45, 7)), ""},
        {time, S::SecondSection, "59", QDateTime(held.date(), QTime(8, 5, 59)), ""},
        {time, S::AmPmSection, "P", QDateTime(held.date(), QTime(20, 5, 7)), ""},
    };
    for (const auto& c : cases) {
        QWidget window;
        QDateTimeEdit* box = c.format == time ? static_cast<QDateTimeEdit*>(new TimeBox(c.format, &window))
                           : c.format == both ? static_cast<QDateTimeEdit*>(new DateTimeBox(c.format, &window))
                                              : new DateBox(&window);
        box->setDisplayFormat(c.format);
        box->setDate(held.date().addDays(c.format == month ? 1 - held.date().day() : 0));
        box->setTime(held.time());
        const QDateTime before(box->date(), box->time());
        SCOPED_TRACE((c.format + QStringLiteral(": ") + box->sectionText(c.clicked) + QStringLiteral(" clicked, then ")
                      + QLatin1String(c.typed)).toStdString());
        const QString told = typeInto<QDateTimeEdit>(window, *box, [&](QDateTimeEdit& b) {
            testkit::ClickOn(b, c.clicked);
            EXPECT_EQ(b.currentSection(), c.clicked);
            QTest::keyClicks(&b, QString::fromLatin1(c.typed));
            QTest::keyClick(&b, Qt::Key_Tab);
        }, QString::fromLatin1(c.refusal));
        const QDateTime expected = *c.refusal ? before : c.expected;
        EXPECT_EQ(QDateTime(box->date(), box->time()), expected);
        EXPECT_EQ(box->text(), QLocale().toString(expected, c.format));
        EXPECT_EQ(told, QString::fromLatin1(c.refusal));
    }
}

} // namespace
