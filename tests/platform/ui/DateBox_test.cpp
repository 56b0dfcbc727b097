// A date box holds the date typed into it, or refuses it in words and
// keeps the date it held; never another date in its place. A box of a date
// and its time does the same with the time typed.
#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"
#include "testkit/DateBoxClicks.h"
#include "testkit/TimeZone.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <optional>
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

using platform::ui::DateBox;
using platform::ui::DateTimeBox;
using platform::ui::DialogScript;
using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;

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
        box->setNoDateAfterToday();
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
        {"End, Backspace, then PM for AM",
         [](DateTimeBox& b) {
             QTest::keyClick(&b, Qt::Key_End);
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
         "03/09/2025 02:30 AM is not on the hospital's clock (America/New_York): the clocks skip that hour as daylight "
         "saving time begins."},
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
            QDateTimeEdit* box = new DateTimeBox(c.format, &window);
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
        QDateTimeEdit* box = new DateTimeBox(c.format, &window);
        box->setDate(held.date());
        box->setTime(held.time());
        const QString told = typeInto<QDateTimeEdit>(window, *box, c.type, refusal);
        EXPECT_EQ(told, refusal);
        EXPECT_EQ(box->date(), held.date());
        EXPECT_EQ(box->time(), held.time());
        EXPECT_EQ(box->text(), QLocale().toString(held, c.format));
    }
}

// The forms of box typed into: a date, a month, a date and its time, a time.
const QString kDate = QStringLiteral("MM/dd/yyyy");
const QString kMonth = QStringLiteral("MM/yyyy");
const QString kBoth = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
const QString kTime = QStringLiteral("hh:mm:ss AP");

// A box of the kind `format` shows (a time alone, a date and its time, a
// date or a month), in `window`.
QDateTimeEdit* boxFor(const QString& format, QWidget& window)
{
    QDateTimeEdit* box = format.contains(u'h') ? static_cast<QDateTimeEdit*>(new DateTimeBox(format, &window)) : new DateBox(&window);
    box->setDisplayFormat(format);
    return box;
}

// Sets `box` to `at` as its kind holds it (a box of a month: the first of it).
void hold(QDateTimeEdit& box, const QDateTime& at)
{
    const QDate date = at.date();
    box.setDate(box.displayFormat() == kMonth ? QDate(date.year(), date.month(), 1) : date);
    box.setTime(at.time());
}

// `box` holds `expected` as its kind holds it (a box of a date alone: no time
// of day) and shows it.
void expectHolds(const QDateTimeEdit& box, QDateTime expected)
{
    if (!box.displayFormat().contains(u'h'))
        expected.setTime(QTime(0, 0));
    EXPECT_EQ(QDateTime(box.date(), box.time()), expected);
    EXPECT_EQ(box.text(), QLocale().toString(expected, box.displayFormat())) << "the box shows what it holds";
}

// What the user did before the click on a part of a box.
enum class Before {
    Nothing,
    // The window's save refused the page: its button was clicked and its
    // message acknowledged. The message took the keyboard from the window,
    // and the window is made active again only by the click on the box, the
    // activation arriving after the click (as where the message's closing
    // leaves no window active).
    ASaveRefused,
    // The box refused what was typed into it as not whole, and its message
    // was acknowledged.
    ItsOwnRefusal,
    // Another part was clicked and typed into (its value typed again) and
    // the box left for the next field by Tab.
    AnotherPartTypedAndLeft,
};

// A click just right of the box's last part.
constexpr QDateTimeEdit::Section kPastTheLastPart = QDateTimeEdit::NoSection;

void clickOn(QDateTimeEdit& box, QDateTimeEdit::Section part)
{
    if (part == kPastTheLastPart)
        testkit::ClickAt(testkit::EditOf(box), int(testkit::EditOf(box).text().size()));
    else
        testkit::ClickOn(box, part);
}

// Does in `box` (held at 06/20/2024 08:05:07 AM, in the box's format) what
// the user did before the click.
void doBefore(Before before, QWidget& window, QDateTimeEdit& box, QAbstractButton& save, DialogScript& script)
{
    const QString format = box.displayFormat();
    using S = QDateTimeEdit;
    switch (before) {
    case Before::Nothing:
        break;
    case Before::ASaveRefused:
        script.answer(MsgBoxResult::OK);
        QTest::mouseClick(&save, Qt::LeftButton);
        ASSERT_EQ(script.lastText(), QStringLiteral("Please select Monitoring Protocol"));
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        break;
    case Before::ItsOwnRefusal:
        script.answer(MsgBoxResult::OK);
        QTest::keyClicks(&box, !format.contains(u'M') ? QStringLiteral("9:4")
                               : format.contains(u'h') ? QStringLiteral("06/20/2024 9:4")
                                                       : QStringLiteral("06/2"));
        QTest::keyClick(&box, Qt::Key_Return);
        ASSERT_TRUE(script.lastText().contains(QStringLiteral(" is not a whole "))) << script.lastText().toStdString();
        break;
    case Before::AnotherPartTypedAndLeft: {
        const bool time = !format.contains(u'M');
        testkit::ClickOn(box, time ? S::MinuteSection : format.contains(u'd') ? S::DaySection : S::MonthSection);
        QTest::keyClicks(&box, time ? QStringLiteral("05") : format.contains(u'd') ? QStringLiteral("20") : QStringLiteral("06"));
        QTest::keyClick(&box, Qt::Key_Tab);
        ASSERT_NE(window.focusWidget(), &box);
        break;
    }
    }
}

// Typing into one part of a box (after a click on it) replaces that part, and
// the next as the typing runs on; every part it does not reach keeps its
// value. A part begun and left short is refused as not whole. So it is after
// a save refused the page, after the box refused a typing, and after another
// part was typed and the box left: the click says where the typing goes.
TEST(DateTyped, IntoAPartReplacesItAndKeepsTheOthers)
{
    const QDateTime held(QDate(2024, 6, 20), QTime(8, 5, 7));
    const QString &date = kDate, &month = kMonth, &both = kBoth, &time = kTime;
    using S = QDateTimeEdit;
    using B = Before;
    const struct {
        const QString& format;
        S::Section clicked;
        const char* typed;  // keys as testkit::TypeKeys reads them, then Tab
        QDateTime expected;
        const char* refusal;
        Before before = B::Nothing;
    } cases[] = {
        {date, S::MonthSection, "03", QDateTime(QDate(2024, 3, 20), held.time()), ""},
        {date, S::DaySection, "14", QDateTime(QDate(2024, 6, 14), held.time()), ""},
        {date, S::YearSection, "2025", QDateTime(QDate(2025, 6, 20), held.time()), ""},
        {date, S::DaySection, "142025", QDateTime(QDate(2025, 6, 14), held.time()), ""},
        {date, S::MonthSection, "3/", QDateTime(QDate(2024, 3, 20), held.time()), ""},
        {date, S::DaySection, "31", held, "06/31/2024 is not a date."},
        {date, S::YearSection, "20", held, "\"06/20/20\" is not a whole date: type the month, the day and the year (MM/DD/YYYY)."},
        // A day of one digit is whole once the user leaves it.
        {date, S::DaySection, "1", QDateTime(QDate(2024, 6, 1), held.time()), ""},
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
        // A/P typed after the hour or the minutes ends the time: the parts it
        // passes over hold none (8:30 AM is 08:30:00, whatever seconds were held).
        {time, S::HourSection, "9:30 P", QDateTime(held.date(), QTime(21, 30)), ""},
        {time, S::HourSection, "11A", held, "\"11 AM\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {date, S::MonthSection, "03/14", QDateTime(QDate(2024, 3, 14), held.time()), ""},
        {both, S::HourSection, "9:30 A", QDateTime(held.date(), QTime(9, 30)), ""},
        {both, S::MinuteSection, "45P", QDateTime(held.date(), QTime(20, 45)), ""},
        {both, S::SecondSection, "30P", QDateTime(held.date(), QTime(20, 5, 30)), ""},
        // After a save refused the page.
        {date, S::DaySection, "15", QDateTime(QDate(2024, 6, 15), held.time()), "", B::ASaveRefused},
        {date, S::YearSection, "2025", QDateTime(QDate(2025, 6, 20), held.time()), "", B::ASaveRefused},
        {month, S::YearSection, "2023", QDateTime(QDate(2023, 6, 1), held.time()), "", B::ASaveRefused},
        {both, S::DaySection, "15", QDateTime(QDate(2024, 6, 15), held.time()), "", B::ASaveRefused},
        {both, S::MinuteSection, "45", QDateTime(held.date(), QTime(8, 45, 7)), "", B::ASaveRefused},
        {time, S::MinuteSection, "45", QDateTime(held.date(), QTime(8, 45, 7)), "", B::ASaveRefused},
        {time, S::SecondSection, "30", QDateTime(held.date(), QTime(8, 5, 30)), "", B::ASaveRefused},
        {time, S::AmPmSection, "P", QDateTime(held.date(), QTime(20, 5, 7)), "", B::ASaveRefused},
        {time, S::MinuteSection, "4", held, "\"08:4:07 AM\" is not a whole time: type the hour and the minutes (hh:mm).",
         B::ASaveRefused},
        // After the box's own refusal.
        {date, S::DaySection, "15", QDateTime(QDate(2024, 6, 15), held.time()), "", B::ItsOwnRefusal},
        {both, S::MinuteSection, "45", QDateTime(held.date(), QTime(8, 45, 7)), "", B::ItsOwnRefusal},
        {time, S::MinuteSection, "45", QDateTime(held.date(), QTime(8, 45, 7)), "", B::ItsOwnRefusal},
        // A click just right of the last part: the typing goes into it.
        {date, kPastTheLastPart, "2025", QDateTime(QDate(2025, 6, 20), held.time()), ""},
        {date, kPastTheLastPart, "2025", QDateTime(QDate(2025, 6, 20), held.time()), "", B::AnotherPartTypedAndLeft},
        {month, kPastTheLastPart, "2023", QDateTime(QDate(2023, 6, 1), held.time()), "", B::AnotherPartTypedAndLeft},
        {both, kPastTheLastPart, "P", QDateTime(held.date(), QTime(20, 5, 7)), "", B::AnotherPartTypedAndLeft},
        {time, kPastTheLastPart, "P", QDateTime(held.date(), QTime(20, 5, 7)), "", B::AnotherPartTypedAndLeft},
        {date, kPastTheLastPart, "2025", QDateTime(QDate(2025, 6, 20), held.time()), "", B::ASaveRefused},
        // Backspace and Delete act on the part clicked: they clear it and
        // the digits typed next go into it; Backspace takes back the last
        // digit typed, and from a part with none typed goes back to the part
        // before; just after a typing they act on the part it typed last. A
        // part cleared and left empty is not whole, nor an hour held whose
        // AM/PM is cleared (it would be read on the 24-hour clock).
        {date, S::DaySection, "\b15", QDateTime(QDate(2024, 6, 15), held.time()), ""},
        {date, S::MonthSection, "\b11", QDateTime(QDate(2024, 11, 20), held.time()), ""},
        {date, S::YearSection, "\x7f" "2025", QDateTime(QDate(2025, 6, 20), held.time()), ""},
        {date, S::DaySection, "2\b15", QDateTime(QDate(2024, 6, 15), held.time()), ""},
        {date, S::DaySection, "15\b\b03", QDateTime(QDate(2024, 6, 3), held.time()), ""},
        {date, S::YearSection, "2025\b2023", QDateTime(QDate(2023, 6, 20), held.time()), ""},
        {date, S::DaySection, "\b", held, "\"06//2024\" is not a whole date: type the month, the day and the year (MM/DD/YYYY)."},
        {date, S::DaySection, "\b\b03", held, "\"03//2024\" is not a whole date: type the month, the day and the year (MM/DD/YYYY)."},
        {date, S::DaySection, "\b15", QDateTime(QDate(2024, 6, 15), held.time()), "", B::ASaveRefused},
        {date, S::MonthSection, "\x7f" "03", QDateTime(QDate(2024, 3, 20), held.time()), "", B::ItsOwnRefusal},
        {month, S::MonthSection, "\b11", QDateTime(QDate(2024, 11, 1), held.time()), ""},
        {month, S::YearSection, "\x7f" "2023", QDateTime(QDate(2023, 6, 1), held.time()), ""},
        {both, S::DaySection, "\b15", QDateTime(QDate(2024, 6, 15), held.time()), ""},
        {both, S::MinuteSection, "\b30", QDateTime(held.date(), QTime(8, 30, 7)), ""},
        {both, S::SecondSection, "\x7f" "45", QDateTime(held.date(), QTime(8, 5, 45)), ""},
        {both, S::AmPmSection, "\bP", QDateTime(held.date(), QTime(20, 5, 7)), ""},
        {both, S::HourSection, "\b9", QDateTime(held.date(), QTime(9, 5, 7)), ""},
        {both, S::AmPmSection, "\b", held, "\"06/20/2024 08:05:07\" is not a whole time: type A or P for AM or PM."},
        {time, S::MinuteSection, "\b30", QDateTime(held.date(), QTime(8, 30, 7)), ""},
        {time, S::HourSection, "\x7f" "11", QDateTime(held.date(), QTime(11, 5, 7)), ""},
        {time, S::MinuteSection, "\b30", QDateTime(held.date(), QTime(8, 30, 7)), "", B::ItsOwnRefusal},
        {time, S::AmPmSection, "\b", held, "\"08:05:07\" is not a whole time: type A or P for AM or PM."},
        // A whole text selected (Ctrl+A) is replaced by what is typed.
        {date, S::DaySection, "\x01" "03152025", QDateTime(QDate(2025, 3, 15), held.time()), ""},
        {date, S::YearSection, "\x01" "01/01/2026", QDateTime(QDate(2026, 1, 1), held.time()), ""},
        {date, S::DaySection, "\x01\b", held, "The box is empty: type the month, the day and the year (MM/DD/YYYY)."},
        {month, S::YearSection, "\x01" "032025", QDateTime(QDate(2025, 3, 1), held.time()), ""},
        {both, S::MinuteSection, "\x01" "06/21/2024 9:30 P", QDateTime(QDate(2024, 6, 21), QTime(21, 30)), ""},
        {time, S::HourSection, "\x01" "2:15 P", QDateTime(held.date(), QTime(14, 15)), ""},
        {time, S::SecondSection, "\x01\x7f", held, "The box is empty: type the hour and the minutes (hh:mm)."},
        // A paste is read as typed over the whole text, never by the spin
        // box (which read 01/02/2025 as 01/16/2025, the day held kept).
        {both, S::DaySection, "\x01\x16", QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)), ""},
        {both, S::DaySection, "[Paste]", QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)), ""},
        // A cut clears as Delete does (the part where the text selected
        // begins, or all of it), and what the text box kept of a cut is
        // never read; the menu's Cut and Delete are the keys.
        {time, S::MinuteSection, "<Shift+Right><Ctrl+X>", held, "\"08::07 AM\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {date, S::DaySection, "\x01<Ctrl+X>", held, "The box is empty: type the month, the day and the year (MM/DD/YYYY)."},
        {date, S::DaySection, "<Shift+Right>[Cut]", held, "\"06//2024\" is not a whole date: type the month, the day and the year (MM/DD/YYYY)."},
        {both, S::MinuteSection, "<Shift+Right>[Delete]", held,
         "\"06/20/2024 08::07 AM\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {time, S::HourSection, "\x01[Delete]", held, "The box is empty: type the hour and the minutes (hh:mm)."},
    };
    const char* befores[] = {"", "after a save's refusal, ", "after the box's own refusal, ", "after another part typed and left, "};
    for (const auto& c : cases) {
        DialogScript script;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QDateTimeEdit* box = boxFor(c.format, window);
        auto* save = new QPushButton(QStringLiteral("Save"), &window);
        layout->addWidget(box);
        layout->addWidget(new QLineEdit(&window));
        layout->addWidget(save);
        // The save refuses the page; its message leaves no window active.
        QObject::connect(save, &QPushButton::clicked, [] {
            MsgBox(QStringLiteral("Please select Monitoring Protocol"), platform::ui::MsgBoxStyle::Exclamation);
            QApplication::setActiveWindow(nullptr);
        });
        hold(*box, held);
        QApplication::clipboard()->setText(QStringLiteral("01/02/2025 03:04:05 AM"));
        const QDateTime before(box->date(), box->time());
        SCOPED_TRACE((QLatin1String(befores[int(c.before)]) + c.format + QStringLiteral(": ")
                      + (c.clicked == kPastTheLastPart ? QStringLiteral("past the last part") : box->sectionText(c.clicked))
                      + QStringLiteral(" clicked, then ") + testkit::KeysShown(QString::fromLatin1(c.typed)))
                         .toStdString());
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        doBefore(c.before, window, *box, *save, script);
        script.clearShown();
        if (*c.refusal)
            script.answer(MsgBoxResult::OK);
        clickOn(*box, c.clicked);
        if (QApplication::activeWindow() != &window)
            QApplication::setActiveWindow(&window);  // the click makes the window active again
        if (c.clicked != kPastTheLastPart)
            EXPECT_EQ(box->currentSection(), c.clicked);
        testkit::TypeKeys(*box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        expectHolds(*box, *c.refusal ? before : c.expected);
        EXPECT_EQ(script.lastText(), QString::fromLatin1(c.refusal));
    }
}

// Up and Down step the part typed into, also once the typing is taken, or the
// part clicked; never the first part for being first. A typing that follows
// goes into the part stepped. A typing the step cannot take is refused and
// nothing is stepped. The wheel (over the first part), the step buttons and
// the menu's Step up and Step down do as the arrows do.
TEST(DateTyped, UpAndDownStepThePartTypedInto)
{
    const QDateTime held(QDate(2024, 6, 20), QTime(8, 5, 7));
    const QString &date = kDate, &month = kMonth, &both = kBoth, &time = kTime;
    using S = QDateTimeEdit;
    const struct {
        const QString& format;
        S::Section clicked;  // NoSection: none, the box typed anew
        const char* typed;   // keys as testkit::TypeKeys reads them
        Qt::Key step;
        const char* then;  // typed after the step, then Tab
        QDateTime expected;
        const char* refusal;
    } cases[] = {
        {time, S::MinuteSection, "10", Qt::Key_Down, "", QDateTime(held.date(), QTime(8, 9, 7)), ""},
        {both, S::MinuteSection, "30", Qt::Key_Down, "", QDateTime(held.date(), QTime(8, 29, 7)), ""},
        {both, S::DaySection, "15", Qt::Key_Up, "", QDateTime(QDate(2024, 6, 16), held.time()), ""},
        {date, S::DaySection, "15", Qt::Key_Up, "", QDateTime(QDate(2024, 6, 16), held.time()), ""},
        // Taken at its last digit, before the step.
        {month, S::YearSection, "2023", Qt::Key_Up, "", QDateTime(QDate(2024, 6, 1), held.time()), ""},
        {date, S::NoSection, "03152025", Qt::Key_Down, "", QDateTime(QDate(2024, 3, 15), held.time()), ""},
        {both, S::NoSection, "03152025", Qt::Key_PageUp, "", QDateTime(QDate(2035, 3, 15), held.time()), ""},
        // Straight after a click.
        {time, S::MinuteSection, "", Qt::Key_Down, "", QDateTime(held.date(), QTime(8, 4, 7)), ""},
        // The typing after the step goes into the part stepped.
        {time, S::MinuteSection, "10", Qt::Key_Down, "20", QDateTime(held.date(), QTime(8, 20, 7)), ""},
        {date, S::DaySection, "15", Qt::Key_Up, "18", QDateTime(QDate(2024, 6, 18), held.time()), ""},
        {time, S::MinuteSection, "\b", Qt::Key_Down, "", held, "\"08::07 AM\" is not a whole time: type the hour and the minutes (hh:mm)."},
    };
    enum class By { TheKey, TheWheel, AStepButton, TheMenu };
    const char* byNames[] = {"the key", "the wheel", "a step button", "the menu"};
    for (const auto& c : cases)
        for (const By by : {By::TheKey, By::TheWheel, By::AStepButton, By::TheMenu}) {
            const bool up = c.step == Qt::Key_Up;
            if (by != By::TheKey && !up && c.step != Qt::Key_Down)
                continue;  // Page Up and Page Down are keys alone
            DialogScript script;
            QWidget window;
            QDateTimeEdit* box = boxFor(c.format, window);
            if (by == By::AStepButton && box->calendarPopup())
                continue;  // a calendar drops down where the buttons would be
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(box);
            layout->addWidget(new QLineEdit(&window));
            hold(*box, held);
            SCOPED_TRACE((c.format + QStringLiteral(": ") + (c.clicked == S::NoSection ? QString() : box->sectionText(c.clicked))
                          + QStringLiteral(" clicked, ") + testkit::KeysShown(QString::fromLatin1(c.typed))
                          + QStringLiteral(", a step by ") + QLatin1String(byNames[int(by)]) + QStringLiteral(", ")
                          + QLatin1String(c.then))
                             .toStdString());
            window.show();
            QApplication::setActiveWindow(&window);
            box->setFocus();
            if (*c.refusal)
                script.answer(MsgBoxResult::OK);
            if (c.clicked != S::NoSection)
                testkit::ClickOn(*box, c.clicked);
            testkit::TypeKeys(*box, QString::fromLatin1(c.typed));
            switch (by) {
            case By::TheKey:
                QTest::keyClick(box, c.step);
                break;
            case By::TheWheel:
                testkit::TurnWheel(*box, up ? 1 : -1);
                break;
            case By::AStepButton:
                testkit::ClickStepButton(*box, up);
                break;
            case By::TheMenu:
                testkit::ChooseFromMenu(*box, up ? QStringLiteral("Step up") : QStringLiteral("Step down"));
                break;
            }
            QTest::keyClicks(box, QString::fromLatin1(c.then));
            QTest::keyClick(box, Qt::Key_Tab);
            expectHolds(*box, c.expected);
            EXPECT_EQ(script.lastText(), QString::fromLatin1(c.refusal));
        }
}

// A typing refused as the box is left by a click on another field leaves the
// keyboard where the user clicked, the typing going into the part clicked; a
// box left by Tab keeps the keyboard, its text selected, to be typed again.
TEST(DateTyped, ARefusalOnLeavingByAClickLeavesTheKeyboardWhereTheUserClicked)
{
    const QDateTime held(QDate(2024, 6, 20), QTime(8, 5, 7));
    const QString &date = kDate, &month = kMonth, &both = kBoth, &time = kTime;
    enum class Left { ByAClickOnADate, ByAClickOnAText, ByTab };
    const struct {
        const QString& format;
        const char* half;  // typed into the box, then left
        Left left;
    } cases[] = {
        {date, "06/2", Left::ByAClickOnADate},  {month, "06", Left::ByAClickOnADate},
        {both, "06/20/2024 9:4", Left::ByAClickOnADate}, {time, "9:4", Left::ByAClickOnADate},
        {date, "06/2", Left::ByAClickOnAText},  {time, "9:4", Left::ByAClickOnAText},
        {date, "06/2", Left::ByTab},            {time, "9:4", Left::ByTab},
    };
    for (const auto& c : cases) {
        DialogScript script;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QDateTimeEdit* box = boxFor(c.format, window);
        auto* other = new DateBox(&window);
        auto* text = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        layout->addWidget(text);
        hold(*box, held);
        other->setDate(QDate(2025, 1, 10));
        const QString boxText = box->text();
        SCOPED_TRACE((c.format + QStringLiteral(": ") + QLatin1String(c.half) + QStringLiteral(", left ")
                      + QString::number(int(c.left)))
                         .toStdString());
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(c.half));
        script.answer(MsgBoxResult::OK);
        switch (c.left) {
        case Left::ByAClickOnADate:
            testkit::ClickOn(*other, QDateTimeEdit::YearSection);
            break;
        case Left::ByAClickOnAText:
            testkit::ClickAt(*text, 0);
            break;
        case Left::ByTab:
            QTest::keyClick(box, Qt::Key_Tab);
            break;
        }
        EXPECT_TRUE(script.lastText().contains(QStringLiteral(" is not a whole "))) << script.lastText().toStdString();
        EXPECT_EQ(box->text(), boxText);
        QWidget* const expected = c.left == Left::ByAClickOnADate ? static_cast<QWidget*>(other)
                                : c.left == Left::ByAClickOnAText ? static_cast<QWidget*>(text)
                                                                  : box;
        ASSERT_EQ(QApplication::focusWidget(), expected);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2023"));
        switch (c.left) {
        case Left::ByAClickOnADate:
            EXPECT_EQ(other->date(), QDate(2023, 1, 10)) << "typed into the year clicked";
            break;
        case Left::ByAClickOnAText:
            EXPECT_EQ(text->text(), QStringLiteral("2023"));
            break;
        case Left::ByTab:
            EXPECT_EQ(testkit::EditOf(*box).text(), c.format == time ? QStringLiteral("20:23:") : QStringLiteral("20/23/"))
                << "typed anew over the text selected";
            break;
        }
        EXPECT_EQ(script.shown().size(), 1u);
    }
}

// A refused typing takes back what the box showed before the typing began,
// however the box came to show it: set by the window (quietly too, as a
// window presets its boxes without hearing of it), or typed and taken and
// then set quietly. The window hears of no change.
TEST(DateTyped, ARefusalTakesBackWhatTheBoxShowedBeforeTheTyping)
{
    const QDateTime preset(QDate(2026, 12, 16), QTime(9, 21, 8));
    const QString &date = kDate, &month = kMonth, &both = kBoth, &time = kTime;
    enum class Set { Loudly, Quietly, QuietlyAfterATypingTaken };
    using S = QDateTimeEdit;
    const struct {
        const QString& format;
        Set set;
        S::Section clicked;  // NoSection: typed from the box's first part
        const char* typed;   // then Enter
    } cases[] = {
        {time, Set::Quietly, S::HourSection, "9:4"},
        {time, Set::Quietly, S::HourSection, "230"},
        {time, Set::Quietly, S::NoSection, "9:4"},
        {time, Set::Loudly, S::HourSection, "9:4"},
        {time, Set::QuietlyAfterATypingTaken, S::HourSection, "9:4"},
        {both, Set::Quietly, S::MinuteSection, "4"},
        {both, Set::Quietly, S::NoSection, "02302025"},
        {both, Set::QuietlyAfterATypingTaken, S::NoSection, "12/16/2026 9:4"},
        {date, Set::Quietly, S::DaySection, "32"},
        {date, Set::Quietly, S::NoSection, "02302025"},
        {date, Set::QuietlyAfterATypingTaken, S::NoSection, "13012025"},
        {month, Set::Quietly, S::NoSection, "13/2025"},
    };
    for (const auto& c : cases) {
        DialogScript script;
        QWidget window;
        QDateTimeEdit* box = boxFor(c.format, window);
        SCOPED_TRACE((c.format + QStringLiteral(": ") + QLatin1String(c.typed)).toStdString());
        window.show();
        box->setFocus();
        if (c.set == Set::QuietlyAfterATypingTaken) {
            QTest::keyClicks(box, c.format == time   ? QStringLiteral("10:15 AM")
                                  : c.format == both ? QStringLiteral("03/15/2025 10:15 AM")
                                                     : QStringLiteral("03/15/2025"));
            QTest::keyClick(box, Qt::Key_Return);
            ASSERT_EQ(script.shown().size(), 0u);
        }
        {
            std::optional<QSignalBlocker> quiet;
            if (c.set != Set::Loudly)
                quiet.emplace(box);
            box->setDate(c.format == month ? QDate(preset.date().year(), preset.date().month(), 1) : preset.date());
            if (c.format.contains(u'h'))
                box->setTime(preset.time());
        }
        const QDateTime shownBefore(box->date(), box->time());
        const QString textBefore = box->text();
        // (Only a value other than the one shown before counts here.)
        int changes = 0;
        QObject::connect(box, &QDateTimeEdit::dateTimeChanged, [&](const QDateTime& to) {
            if (QDateTime(to.date(), to.time()) != shownBefore)
                ++changes;
        });
        script.answer(MsgBoxResult::OK);
        if (c.clicked != S::NoSection)
            testkit::ClickOn(*box, c.clicked);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(script.shown().size(), 1u) << "refused";
        EXPECT_EQ(QDateTime(box->date(), box->time()), shownBefore);
        EXPECT_EQ(box->text(), textBefore);
        EXPECT_EQ(changes, 0) << "the window hears of no other value";
    }
}

// A box stores no part it does not show: a box of a date and its time shown
// to the minute holds no seconds, whether it was set so by the window or a
// part of it was typed; no box holds thousandths; a box of a date alone holds
// no time of day, a box of a month the first of it. What the window reads
// after FinishTyping (as every save does) is what the box shows.
TEST(DateTyped, ABoxHoldsNoPartItDoesNotShow)
{
    const QDateTime preset(QDate(2026, 12, 14), QTime(17, 11, 24, 500));
    const QString toTheMinute = QStringLiteral("MM/dd/yyyy hh:mm AP");
    const QString toTheSecond = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
    const QString time = QStringLiteral("hh:mm:ss AP");
    const QString date = QStringLiteral("MM/dd/yyyy");
    const QString month = QStringLiteral("MM/yyyy");
    using S = QDateTimeEdit;
    const struct {
        const QString& format;
        bool quietly;        // preset as a window presets it without hearing of it
        S::Section clicked;  // NoSection: nothing typed
        const char* typed;   // then Tab
        QDateTime expected;
    } cases[] = {
        {toTheMinute, true, S::HourSection, "8:30 AM", QDateTime(preset.date(), QTime(8, 30))},
        {toTheMinute, false, S::HourSection, "8:30 AM", QDateTime(preset.date(), QTime(8, 30))},
        {toTheMinute, true, S::HourSection, "08", QDateTime(preset.date(), QTime(20, 11))},
        {toTheMinute, true, S::DaySection, "13", QDateTime(QDate(2026, 12, 13), QTime(17, 11))},
        {toTheMinute, true, S::AmPmSection, "A", QDateTime(preset.date(), QTime(5, 11))},
        {toTheMinute, true, S::NoSection, "", QDateTime(preset.date(), QTime(17, 11))},
        {toTheMinute, false, S::NoSection, "", QDateTime(preset.date(), QTime(17, 11))},
        {toTheSecond, true, S::NoSection, "", QDateTime(preset.date(), QTime(17, 11, 24))},
        {toTheSecond, true, S::MinuteSection, "30", QDateTime(preset.date(), QTime(17, 30, 24))},
        {time, true, S::NoSection, "", QDateTime(QDate(2000, 1, 1), QTime(17, 11, 24))},
        {time, false, S::HourSection, "09", QDateTime(QDate(2000, 1, 1), QTime(21, 11, 24))},
        {date, false, S::NoSection, "", preset.date().startOfDay()},
        {date, true, S::DaySection, "13", QDate(2026, 12, 13).startOfDay()},
        {month, false, S::NoSection, "", QDate(2026, 12, 1).startOfDay()},
    };
    for (const auto& c : cases) {
        DialogScript script;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QDateTimeEdit* box = boxFor(c.format, window);
        layout->addWidget(box);
        layout->addWidget(new QLineEdit(&window));
        SCOPED_TRACE((c.format + (c.quietly ? QStringLiteral(" set quietly, ") : QStringLiteral(" set, "))
                      + QLatin1String(c.typed)).toStdString());
        {
            std::optional<QSignalBlocker> quiet;
            if (c.quietly)
                quiet.emplace(box);
            if (c.format == time)
                box->setTime(preset.time());
            else
                box->setDateTime(preset);
        }
        const QString shown = box->text();
        window.show();
        box->setFocus();
        if (c.clicked != S::NoSection) {
            testkit::ClickOn(*box, c.clicked);
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            QTest::keyClick(box, Qt::Key_Tab);
        } else {
            EXPECT_TRUE(platform::ui::FinishTyping(window));
            EXPECT_EQ(box->text(), shown);
        }
        EXPECT_EQ(script.shown().size(), 0u);
        const QDateTime held = c.format == time ? QDateTime(box->date(), box->time()) : box->dateTime();
        EXPECT_EQ(held.toString(Qt::ISODateWithMs), c.expected.toString(Qt::ISODateWithMs));
        EXPECT_EQ(box->text(), QLocale().toString(c.expected, c.format)) << "the box shows what it holds";
    }
}

// A box of a date alone set from a date and time shows the date of that
// moment on the workstation's clock, whatever its zone and hour: an evening
// west of Greenwich is not the next day. Set from a moment of another zone's
// clock (UTC, say), it shows that moment's date here.
TEST(DateBox, SetFromADateAndTimeShowsItsDateOnTheWorkstationsClock)
{
    const struct {
        const char* zone;
        QDateTime at;  // on the workstation's clock unless it says otherwise
        QDate shown;
    } cases[] = {
        {"America/New_York", QDateTime(QDate(2026, 12, 15), QTime(19, 30)), QDate(2026, 12, 15)},
        {"America/New_York", QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)), QDate(2026, 12, 15)},
        {"America/Adak", QDateTime(QDate(2026, 12, 15), QTime(14, 5)), QDate(2026, 12, 15)},
        {"America/Adak", QDateTime(QDate(2026, 7, 15), QTime(20, 0)), QDate(2026, 7, 15)},
        {"Asia/Manila", QDateTime(QDate(2026, 12, 15), QTime(0, 30)), QDate(2026, 12, 15)},
        {"Asia/Manila", QDateTime(QDate(2026, 12, 15), QTime(7, 59)), QDate(2026, 12, 15)},
        {"America/New_York", QDateTime(QDate(2026, 12, 16), QTime(1, 30), Qt::UTC), QDate(2026, 12, 15)},
        {"Asia/Manila", QDateTime(QDate(2026, 12, 15), QTime(20, 30), Qt::UTC), QDate(2026, 12, 16)},
    };
    for (const auto& c : cases) {
        const testkit::InTimeZone in(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + c.at.toString(Qt::ISODate).toStdString());
        QWidget window;
        QDateEdit* box = new DateBox(&window);
        box->setDateTime(QDateTime(c.at.date(), c.at.time(), c.at.timeSpec()));
        EXPECT_EQ(box->date(), c.shown);
        EXPECT_EQ(box->text(), shown(c.shown));
    }
}

// A paste (Ctrl+V, Shift+Insert, the menu's Paste) is read as if typed over
// the whole text, with the same checks and messages; a text that is not the
// box's own form is refused in words, and the box keeps what it held.
TEST(DateTyped, APasteIsReadAsTypedOrRefusedInWords)
{
    const QDateTime held(QDate(2024, 6, 20), QTime(8, 5, 7));
    const QString cert = QStringLiteral("MM/dd/yyyy hh:mm AP");
    const QString &date = kDate, &month = kMonth, &both = kBoth, &time = kTime;
    const struct {
        const QString& format;
        const char* clipboard;
        const char* keys;  // as testkit::TypeKeys reads them
        QDateTime expected;
        const char* refusal;
    } cases[] = {
        {date, "03/15/2025", "\x16", QDateTime(QDate(2025, 3, 15), QTime()), ""},
        {date, " 3/5/2025\n", "<Shift+Ins>", QDateTime(QDate(2025, 3, 5), QTime()), ""},
        {date, "03/15/2025", "[Paste]", QDateTime(QDate(2025, 3, 15), QTime()), ""},
        {date, "02/30/2025", "\x16", held, "02/30/2025 is not a date."},
        {date, "03/2025", "\x16", held, "Nothing was pasted: \"03/2025\" is not a date (MM/DD/YYYY)."},
        {date, "03/15/2025 10:15 AM", "\x16", held, "Nothing was pasted: \"03/15/2025 10:15 AM\" is not a date (MM/DD/YYYY)."},
        {date, "hello", "[Paste]", held, "Nothing was pasted: \"hello\" is not a date (MM/DD/YYYY)."},
        {month, "03/2025", "\x16", QDateTime(QDate(2025, 3, 1), QTime()), ""},
        {both, "03/15/2025 10:15:30 PM", "\x16", QDateTime(QDate(2025, 3, 15), QTime(22, 15, 30)), ""},
        {both, "03/15/2025", "\x16", QDateTime(QDate(2025, 3, 15), held.time()), ""},
        {both, "10:15 PM", "\x16", held, "Nothing was pasted: \"10:15 PM\" is not a date and time (MM/DD/YYYY hh:mm:ss AM)."},
        {cert, "12/16/2026 9:31 pm", "\x16", QDateTime(QDate(2026, 12, 16), QTime(21, 31)), ""},
        {time, "9:31 PM", "\x16", QDateTime(held.date(), QTime(21, 31)), ""},
        {time, "14:30", "\x16", QDateTime(held.date(), QTime(14, 30)), ""},
        {time, "13:30 PM", "\x16", held, "13:30:00 PM is not a time of day."},
        {time, "9:4", "\x16", held, "Nothing was pasted: \"9:4\" is not a time (hh:mm:ss AM)."},
        {time, "", "\x16", held, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.format + QStringLiteral(": ") + QLatin1String(c.clipboard) + QStringLiteral(" by ")
                      + testkit::KeysShown(QString::fromLatin1(c.keys)))
                         .toStdString());
        DialogScript script;
        if (*c.refusal)
            script.answer(MsgBoxResult::OK);
        QWidget window;
        QDateTimeEdit* box = boxFor(c.format, window);
        hold(*box, held);
        const QDateTime before(box->date(), box->time());
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        window.show();
        box->setFocus();
        testkit::TypeKeys(*box, QString::fromLatin1(c.keys));
        expectHolds(*box, *c.refusal ? before : c.expected);
        EXPECT_EQ(script.lastText(), QString::fromLatin1(c.refusal));
    }
}

// A refused paste quotes what it refused as it reads: a character that would
// show nothing, draw as a box or act on the label (a NUL, an escape, a bell)
// by its code, a backslash doubled; a run of tabs and line breaks as a blank.
TEST(DateTyped, ARefusedPasteQuotesItsControlCharactersByTheirCodes)
{
    const QChar nul(0), esc(0x1B), bel(7), lineSeparator(0x2028);
    const struct {
        QString clipboard;
        const char* shown;
    } cases[] = {
        {QStringLiteral("12/01/2026") + nul + u'X', "12/01/2026\\x00X"},
        {esc + QStringLiteral("[1m12/01/2026") + bel, "\\x1B[1m12/01/2026\\x07"},
        {QStringLiteral("12/01\t/2026\r\nA") + lineSeparator + u'B', "12/01 /2026 A B"},
        {QStringLiteral("C:\\dates"), "C:\\\\dates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        DialogScript script;
        script.answer(MsgBoxResult::OK);
        QWidget window;
        QDateTimeEdit* box = boxFor(kDate, window);
        QApplication::clipboard()->setText(c.clipboard);
        window.show();
        box->setFocus();
        testkit::TypeKeys(*box, QStringLiteral("\x16"));
        EXPECT_EQ(script.lastText(),
                  QStringLiteral("Nothing was pasted: \"%1\" is not a date (MM/DD/YYYY).").arg(QString::fromLatin1(c.shown)));
    }
}

// A box that takes no date after today offers none in its calendar: the
// calendar ends today, as the box checks it when the calendar opens.
TEST(DateBox, TheCalendarOffersNoDayTheBoxRefuses)
{
    for (const bool latest : {true, false}) {
        SCOPED_TRACE(latest ? "no date after today" : "any date");
        DialogScript script;
        QWidget window;
        auto* box = new DateBox(&window);
        if (latest)
            box->setNoDateAfterToday();
        box->setDate(QDate::currentDate().addDays(-3));
        window.show();
        box->setFocus();
        // A click on the arrow at the box's right: its calendar drops down.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        QCalendarWidget* calendar = box->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->maximumDate(), latest ? QDate::currentDate() : box->maximumDate());
        EXPECT_EQ(calendar->selectedDate(), box->date());
        calendar->window()->close();
        EXPECT_EQ(box->date(), QDate::currentDate().addDays(-3));
        EXPECT_EQ(script.shown().size(), 0u);
    }
}

// The sequences found in the program, each against the rule it broke:
// Delete just after a typing clears the part typed into, not the next;
// after a refusal the arrows step the part the user was in; the wheel over
// another box, or a right click on it, that brings a refusal changes nothing
// else (no step, no menu), the keyboard staying where the refusal leaves
// it; a time with a one-digit hour ended by ":" reads whole.
TEST(DateTyped, TheSequencesFoundKeepTheRules)
{
    const QString cert = QStringLiteral("MM/dd/yyyy hh:mm AP");
    const QString &time = kTime, &date = kDate;
    using S = QDateTimeEdit;
    const auto click = [](S::Section part, const char* keys) {
        return [part, keys](S& box, S&) {
            testkit::ClickOn(box, part);
            testkit::TypeKeys(box, QString::fromLatin1(keys));
        };
    };
    const struct {
        const char* name;
        const QString& format;
        QDateTime held;
        std::function<void(S& box, S& other)> steps;
        const char* shows;  // the box's text after
        const char* told;   // within the refusal told, "" when none
        bool otherHasTheKeyboard = false;
    } cases[] = {
        {"the hour, 10, Delete", cert, QDateTime(QDate(2026, 12, 16), QTime(9, 31)), click(S::HourSection, "10\x7f"),
         "12/16/2026 :31 AM", ""},
        {"the hour, 10, Delete, 09, Tab", cert, QDateTime(QDate(2026, 12, 16), QTime(9, 31)),
         click(S::HourSection, "10\x7f" "09<Tab>"), "12/16/2026 09:31 AM", ""},
        {"the day, 15, Delete", cert, QDateTime(QDate(2026, 12, 16), QTime(9, 31)), click(S::DaySection, "15\x7f"),
         "12//2026 09:31 AM", ""},
        {"the minutes, 45, Delete", cert, QDateTime(QDate(2026, 12, 16), QTime(9, 31)), click(S::MinuteSection, "45\x7f"),
         "12/16/2026 09: AM", ""},
        {"the month, 03, Delete", date, QDateTime(QDate(2026, 12, 16), QTime()), click(S::MonthSection, "03\x7f"), "/16/2026", ""},
        {"the hour, 03, Delete, 04, Tab", time, QDateTime(QDate(2000, 1, 1), QTime(14, 11, 34)),
         click(S::HourSection, "03\x7f" "04<Tab>"), "04:11:34 PM", ""},
        {"the minutes, 5, Tab, Down", cert, QDateTime(QDate(2026, 11, 16), QTime(23, 46)), click(S::MinuteSection, "5<Tab><Down>"),
         "11/16/2026 11:45 PM", " is not a whole time"},
        {"the minutes, 5, Tab, the wheel down", time, QDateTime(QDate(2000, 1, 1), QTime(14, 11, 34)),
         [](S& box, S&) {
             testkit::ClickOn(box, S::MinuteSection);
             testkit::TypeKeys(box, QStringLiteral("5<Tab>"));
             testkit::WheelOver(box, -1);
         },
         "02:10:34 PM", " is not a whole time"},
        {"the day, Delete, Tab, Up", date, QDateTime(QDate(2026, 12, 16), QTime()), click(S::DaySection, "\x7f<Tab><Up>"), "12/17/2026",
         " is not a whole date"},
        {"half a date, the wheel over another box", date, QDateTime(QDate(2026, 12, 16), QTime()),
         [](S& box, S& other) {
             testkit::TypeKeys(box, QStringLiteral("12/3/202"));
             testkit::WheelOver(other, 1);
         },
         "12/16/2026", " is not a whole date"},
        {"half a date, a right click on another box, its month typed", date, QDateTime(QDate(2026, 12, 16), QTime()),
         [](S& box, S& other) {
             testkit::TypeKeys(box, QStringLiteral("11/0"));
             EXPECT_FALSE(testkit::RightClickAt(testkit::EditOf(other), 1)) << "no menu opens";
             testkit::TypeKeys(other, QStringLiteral("11<Return>"));
         },
         "12/16/2026", " is not a whole date", true},
        {"a one-digit hour, typed anew", time, QDateTime(QDate(2000, 1, 1), QTime(14, 11, 34)),
         [](S& box, S&) { testkit::TypeKeys(box, QStringLiteral("9:31 PM")); }, "09:31:00 PM", ""},
        {"a one-digit hour, into the hour", cert, QDateTime(QDate(2026, 12, 16), QTime(9, 31)), click(S::HourSection, "9:31 PM"),
         "12/16/2026 09:31 PM", ""},
        // The spin box reads the text typed as the cursor moves over it:
        // what it read is never the box's value, nor where its parts stand.
        {"the day, Delete, Ctrl+A, a click on the day", date, QDateTime(QDate(2025, 11, 2), QTime()),
         [](S& box, S&) {
             testkit::ClickOn(box, S::DaySection);
             testkit::TypeKeys(box, QStringLiteral("\x7f\x01"));
             testkit::ClickOn(box, S::DaySection);
         },
         "11/02/2025", " is not a whole date"},
        // A day of one digit is whole once the click leaves it.
        {"the day, 4, Ctrl+A, a click on the day", date, QDateTime(QDate(2025, 11, 2), QTime()),
         [](S& box, S&) {
             testkit::ClickOn(box, S::DaySection);
             testkit::TypeKeys(box, QStringLiteral("4\x01"));
             testkit::ClickOn(box, S::DaySection);
         },
         "11/04/2025", ""},
        {"Backspace, 0, Ctrl+A, A, Up", time, QDateTime(QDate(2000, 1, 1), QTime(8, 5, 7)),
         [](S& box, S&) { testkit::TypeKeys(box, QStringLiteral("\b0\x01" "A<Up>")); }, "08:05:07 PM", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        if (*c.told)
            script.answer(MsgBoxResult::OK);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QDateTimeEdit* box = boxFor(c.format, window);
        QDateTimeEdit* other = boxFor(date, window);
        layout->addWidget(box);
        layout->addWidget(other);
        layout->addWidget(new QLineEdit(&window));
        hold(*box, c.held);
        other->setDate(QDate(2026, 12, 17));
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        c.steps(*box, *other);
        EXPECT_EQ(testkit::EditOf(*box).text(), QString::fromLatin1(c.shows));
        if (*c.told)
            EXPECT_TRUE(script.lastText().contains(QLatin1String(c.told))) << script.lastText().toStdString();
        else
            EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
        EXPECT_EQ(other->text(), c.otherHasTheKeyboard ? QStringLiteral("11/17/2026") : QStringLiteral("12/17/2026"))
            << "the other box changed only by what was typed into it";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        if (!QString::fromLatin1(c.name).endsWith(QLatin1String("Tab")))
            EXPECT_EQ(QApplication::focusWidget(), c.otherHasTheKeyboard ? other : box) << "the keyboard where the refusal left it";
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

// A box tells its window of a change only when the value it holds changed,
// once for each change; Enter, in a box changed or not, still reaches the
// window (its default button).
TEST(DateBoxes, TellOfAChangeOnlyWhenTheirValueChangesOnceForEach)
{
    const QString cert = QStringLiteral("MM/dd/yyyy hh:mm AP");
    const QString &date = kDate, &time = kTime;
    using S = QDateTimeEdit;
    const QDateTime held(QDate(2026, 12, 16), QTime(6, 49));
    const auto keys = [](S::Section part, const char* typed) {
        return [part, typed](S& box) {
            if (part != S::NoSection)
                testkit::ClickOn(box, part);
            testkit::TypeKeys(box, QString::fromLatin1(typed));
        };
    };
    const struct {
        const char* name;
        const QString& format;
        std::function<void(S&)> steps;
        int changes;
        int enters;  // the Enters that reached the window
        QDateTime holds;
    } cases[] = {
        {"the month clicked, Enter", date, keys(S::MonthSection, "<Return>"), 0, 1, held},
        {"the hour clicked, Enter", time, keys(S::HourSection, "<Return>"), 0, 1, held},
        {"the month clicked, Enter, Enter", cert, keys(S::MonthSection, "<Return><Return>"), 0, 2, held},
        {"entered by the keyboard, Enter", date, keys(S::NoSection, "<Return>"), 0, 1, held},
        {"the month clicked, Tab", date, keys(S::MonthSection, "<Tab>"), 0, 0, held},
        {"the date it holds typed, Enter", date, keys(S::NoSection, "12162026<Return>"), 0, 1, held},
        {"a new date typed, Enter", date, keys(S::NoSection, "12182026<Return>"), 1, 1, QDateTime(QDate(2026, 12, 18), held.time())},
        {"the day clicked, 5, Enter", date, keys(S::DaySection, "5<Return>"), 1, 1, QDateTime(QDate(2026, 12, 5), held.time())},
        {"a time typed to its P, Enter", time, keys(S::NoSection, "9:31 P<Return>"), 1, 1, QDateTime(held.date(), QTime(21, 31))},
        {"half a date typed, Esc, Enter", date, keys(S::NoSection, "12/1<Esc><Return>"), 0, 1, held},
        {"the day clicked, Up, Down", date, keys(S::DaySection, "<Up><Down>"), 2, 0, held},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QDateTimeEdit* box = boxFor(c.format, dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        layout->addWidget(box);
        layout->addWidget(ok);
        hold(*box, held);
        int changes = 0, dates = 0, times = 0, enters = 0;
        QObject::connect(box, &QDateTimeEdit::dateTimeChanged, &dialog, [&] { ++changes; });
        QObject::connect(box, &QDateTimeEdit::dateChanged, &dialog, [&] { ++dates; });
        QObject::connect(box, &QDateTimeEdit::timeChanged, &dialog, [&] { ++times; });
        QObject::connect(ok, &QPushButton::clicked, &dialog, [&] { ++enters; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        c.steps(*box);
        QCoreApplication::processEvents();
        EXPECT_EQ(changes, c.changes);
        EXPECT_LE(dates, c.changes);
        EXPECT_LE(times, c.changes);
        EXPECT_EQ(enters, c.enters);
        expectHolds(*box, c.holds);
        EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
    }
}

// However its value is set (the spin box's setters, with its signals blocked
// or not, its property, a range that pulls it in, a new format, a step that
// stops at the end of its range), a box holds what it
// shows and nothing more, on its own clock: the workstation's for a box with
// a date, UTC's for a time alone. A change is told once, and only when what
// the box shows changed with its signals on. Clicks on it, and what it
// shows typed again as the user types it, tell of no change and leave the
// moment held (in the hour the clocks repeat, each of the two stays itself).
TEST(DateBoxes, HoldWhatTheyShowHoweverTheirValueIsSet)
{
    using S = QDateTimeEdit;
    const testkit::InTimeZone manila("Asia/Manila");  // (the moments below are Manila's, but one)
    const QString toTheMinute = QStringLiteral("MM/dd/yyyy hh:mm AP");
    const QString &date = kDate, &month = kMonth, &both = kBoth, &time = kTime;
    // The present moment as a window reads it, to the thousandth.
    const QDateTime now(QDate(2026, 12, 17), QTime(16, 51, 59, 487));
    const QDateTime held(QDate(2026, 12, 10), QTime(9, 0, 30));
    const QDate timeDate(2000, 1, 1);  // the date of a box of a time alone
    const auto utc = [](const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); };
    const auto quietly = [](std::function<void(S&)> set) {
        return [set](S& box) {
            const QSignalBlocker quiet(&box);
            set(box);
        };
    };
    const auto setDateTime = [](const QDateTime& at) { return [at](S& box) { box.setDateTime(at); }; };
    const auto setTime = [](const QTime& at) { return [at](S& box) { box.setTime(at); }; };
    const struct {
        const char* how;
        const QString& format;
        std::function<void(S&)> set;
        QDateTime holds;  // on the clock it keeps (a moment on UTC's clock: read on the box's)
        bool unheard;     // the window hears of no change: set with the signals blocked, or a format set
        const char* zone = "Asia/Manila";
    } cases[] = {
        {"the present moment set", toTheMinute, setDateTime(now), QDateTime(now.date(), QTime(16, 51)), false},
        {"the present moment set quietly", toTheMinute, quietly(setDateTime(now)), QDateTime(now.date(), QTime(16, 51)), true},
        {"the present moment set quietly", both, quietly(setDateTime(now)), QDateTime(now.date(), QTime(16, 51, 59)), true},
        {"the present moment set quietly", date, quietly(setDateTime(now)), now.date().startOfDay(), true},
        {"the present moment set quietly", month, quietly(setDateTime(now)), QDate(2026, 12, 1).startOfDay(), true},
        {"the present time set quietly", time, quietly(setTime(now.time())), utc(timeDate, QTime(16, 51, 59)), true},
        {"the present time set", time, setTime(now.time()), utc(timeDate, QTime(16, 51, 59)), false},
        {"its own second, and thousandths, set", both, setDateTime(held.addMSecs(250)), held, false},
        {"a date set into a box of a month", month, [](S& box) { box.setDate(QDate(2026, 12, 17)); }, QDate(2026, 12, 1).startOfDay(), false},
        {"its property written", toTheMinute, [&](S& box) { box.setProperty("dateTime", now); }, QDateTime(now.date(), QTime(16, 51)), false},
        {"its time's property written quietly", time, quietly([&](S& box) { box.setProperty("time", now.time()); }),
         utc(timeDate, QTime(16, 51, 59)), true},
        {"its earliest set to the present moment", both, [&](S& box) { box.setMinimumDateTime(now); }, QDateTime(now.date(), QTime(16, 52)), false},
        {"its latest set to a moment before the one held", both, [&](S& box) { box.setMaximumDateTime(now.addDays(-8)); },
         QDateTime(now.date().addDays(-8), QTime(16, 51, 59)), false},
        {"its format shown to the minute", both, [](S& box) { box.setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP")); },
         QDateTime(held.date(), QTime(9, 0)), true},
        {"its format a month", date, [](S& box) { box.setDisplayFormat(QStringLiteral("MM/yyyy")); }, QDate(2026, 12, 1).startOfDay(), true},
        {"a step of the seconds past the end of the day", time,
         [](S& box) {
             {
                 const QSignalBlocker quiet(&box);
                 box.setTime(QTime(23, 59, 30));
             }
             box.setCurrentSection(S::SecondSection);
             box.stepBy(40);
         },
         utc(timeDate, QTime(23, 59, 59)), false},
        {"a moment of the hour the clocks repeat, the second of the two, read from the database", toTheMinute,
         setDateTime(QDateTime(QDate(2025, 11, 2), QTime(6, 30, 15, 250), Qt::UTC)),
         QDateTime(QDate(2025, 11, 2), QTime(6, 30), Qt::UTC), false, "America/New_York"},
        {"a moment of the hour the clocks repeat, the first of the two, read from the database", toTheMinute,
         setDateTime(QDateTime(QDate(2025, 11, 2), QTime(5, 30, 15, 250), Qt::UTC)),
         QDateTime(QDate(2025, 11, 2), QTime(5, 30), Qt::UTC), false, "America/New_York"},
    };
    for (const auto& c : cases) {
        const testkit::InTimeZone in(c.zone);
        SCOPED_TRACE((c.format + QStringLiteral(", ") + QLatin1String(c.how) + QStringLiteral(" in ") + QLatin1String(c.zone)).toStdString());
        DialogScript script;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QDateTimeEdit* box = boxFor(c.format, window);
        layout->addWidget(box);
        layout->addWidget(new QLineEdit(&window));
        if (c.format == time)
            box->setTime(held.time());
        else
            hold(*box, held);
        const QString before = box->text();
        QStringList told;
        QObject::connect(box, &QDateTimeEdit::dateTimeChanged, &window, [&](const QDateTime& to) { told << to.toString(Qt::ISODateWithMs); });
        c.set(*box);
        const QDateTime holds = box->dateTime();
        const QDateTime expected = c.format.contains(u'M') ? c.holds.toLocalTime() : c.holds;
        EXPECT_EQ(holds.toString(Qt::ISODateWithMs).toStdString(), expected.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(holds.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch()) << "the moment itself";
        EXPECT_EQ(holds.timeSpec(), c.format.contains(u'M') ? Qt::LocalTime : Qt::UTC) << "the box's own clock";
        EXPECT_EQ(box->text(), QLocale().toString(holds, box->displayFormat())) << "the box shows what it holds";
        const bool changed = box->text() != before;
        EXPECT_EQ(told.size(), !c.unheard && changed ? 1 : 0) << "told once, and only when what it shows changed with its signals on: "
                                                             << told.join(u' ').toStdString();

        // A right click on its last part, a click on its first, then what
        // it shows typed again: the whole text selected, A or P for AM or PM.
        told.clear();
        window.show();
        QApplication::setActiveWindow(&window);
        const auto parts = testkit::PartsOf(*box);
        if (testkit::RightClickAt(testkit::EditOf(*box), parts.back().first))
            testkit::ChooseFromOpenMenu(QString());
        testkit::ClickOn(*box, parts.front().second);
        EXPECT_EQ(box->dateTime().toMSecsSinceEpoch(), holds.toMSecsSinceEpoch()) << "a right click, a click";
        QString typed = box->text();
        if (typed.endsWith(QLatin1String("M")))
            typed.chop(1);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
        EXPECT_EQ(told, QStringList()) << "\"" << typed.toStdString() << "\" typed";
        EXPECT_EQ(box->dateTime().toMSecsSinceEpoch(), holds.toMSecsSinceEpoch()) << "\"" << typed.toStdString() << "\" typed";
        EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
    }
}

// A month, a day or an hour of one digit is whole once the user leaves the
// part, by a separator, Tab, Enter, an arrow or a click; a box emptied says
// it is empty.
TEST(DateTyped, APartOfOneDigitIsWholeOnceTheUserLeavesIt)
{
    const QString cert = QStringLiteral("MM/dd/yyyy hh:mm AP");
    const QString &date = kDate, &month = kMonth, &time = kTime;
    using S = QDateTimeEdit;
    const QDateTime held(QDate(2026, 12, 16), QTime(5, 17, 0));
    const struct {
        const char* name;
        const QString& format;
        S::Section clicked;  // NoSection: the whole, as the box is entered
        const char* typed;
        QDateTime expected;
        const char* refusal;
    } cases[] = {
        {"the day, 1, Tab", date, S::DaySection, "1<Tab>", QDateTime(QDate(2026, 12, 1), QTime()), ""},
        {"the day, 1, Enter", date, S::DaySection, "1<Return>", QDateTime(QDate(2026, 12, 1), QTime()), ""},
        {"the day, 1, Right", date, S::DaySection, "1<Right>", QDateTime(QDate(2026, 12, 1), QTime()), ""},
        {"the day, 1, Left", date, S::DaySection, "1<Left>", QDateTime(QDate(2026, 12, 1), QTime()), ""},
        {"the day, 1, /, Tab", date, S::DaySection, "1/<Tab>", QDateTime(QDate(2026, 12, 1), QTime()), ""},
        {"the month, 3, Tab", date, S::MonthSection, "3<Tab>", QDateTime(QDate(2026, 3, 16), QTime()), ""},
        {"the month of a month, 3, Enter", month, S::MonthSection, "3<Return>", QDateTime(QDate(2026, 3, 1), QTime()), ""},
        {"the hour, 3, Tab", cert, S::HourSection, "3<Tab>", QDateTime(held.date(), QTime(3, 17)), ""},
        {"the hour of a time, 9, Enter", time, S::HourSection, "9<Return>", QDateTime(held.date(), QTime(9, 17)), ""},
        // Still not whole: the minutes and the year take all their digits.
        {"the minutes, 5, Tab", cert, S::MinuteSection, "5<Tab>", held, "\"12/16/2026 05:5 AM\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {"the year, 202, Tab", date, S::YearSection, "202<Tab>", held, "\"12/16/202\" is not a whole date: type the month, the day and the year (MM/DD/YYYY)."},
        // Emptied.
        {"a date emptied, Up", date, S::NoSection, "\x01\x7f<Up>", held, "The box is empty: type the month, the day and the year (MM/DD/YYYY)."},
        {"a month emptied, Tab", month, S::NoSection, "\x01\x7f<Tab>", held, "The box is empty: type the month and the year (MM/YYYY)."},
        {"a time emptied, Enter", time, S::NoSection, "\x01\x7f<Return>", held, "The box is empty: type the hour and the minutes (hh:mm)."},
        {"a date and time emptied, Down", cert, S::NoSection, "\x01\x7f<Down>", held, "The box is empty: type the month, the day and the year (MM/DD/YYYY)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        if (*c.refusal)
            script.answer(MsgBoxResult::OK);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QDateTimeEdit* box = boxFor(c.format, window);
        layout->addWidget(box);
        layout->addWidget(new QLineEdit(&window));
        hold(*box, held);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (c.clicked != S::NoSection)
            testkit::ClickOn(*box, c.clicked);
        testkit::TypeKeys(*box, QString::fromLatin1(c.typed));
        QDateTime expected = c.expected;
        if (c.format == kMonth && !*c.refusal)
            expected.setDate(QDate(expected.date().year(), expected.date().month(), 1));
        else if (c.format == kMonth)
            expected.setDate(QDate(2026, 12, 1));
        expectHolds(*box, expected);
        EXPECT_EQ(script.lastText(), QString::fromLatin1(c.refusal));
        EXPECT_EQ(script.shown().size(), *c.refusal ? 1u : 0u);
    }
}

// A step of the day, the month or the year changes that part alone: a day
// on which the clocks skip the time shown is passed over, and the hour
// stays as typed, by the arrows and by the wheel, in every zone.
TEST(DateTimeBox, AStepOfTheDateKeepsTheTimeShownInEveryZone)
{
    using S = QDateTimeEdit;
    const QTime half(2, 30);
    const struct {
        const char* zone;
        QDate held;
        S::Section part;
        std::vector<std::pair<Qt::Key, QDate>> steps;  // each step and the date it comes to
    } cases[] = {
        {"America/Adak", QDate(2026, 3, 7), S::DaySection,
         {{Qt::Key_Up, QDate(2026, 3, 9)}, {Qt::Key_Up, QDate(2026, 3, 10)}, {Qt::Key_Down, QDate(2026, 3, 9)}, {Qt::Key_Down, QDate(2026, 3, 7)}}},
        {"America/New_York", QDate(2026, 3, 7), S::DaySection,
         {{Qt::Key_Up, QDate(2026, 3, 9)}, {Qt::Key_Down, QDate(2026, 3, 7)}}},
        {"Asia/Manila", QDate(2026, 3, 7), S::DaySection,
         {{Qt::Key_Up, QDate(2026, 3, 8)}, {Qt::Key_Up, QDate(2026, 3, 9)}, {Qt::Key_Down, QDate(2026, 3, 8)}, {Qt::Key_Down, QDate(2026, 3, 7)}}},
        {"Europe/Berlin", QDate(2027, 2, 28), S::MonthSection, {{Qt::Key_Up, QDate(2027, 4, 28)}, {Qt::Key_Down, QDate(2027, 2, 28)}}},
        {"America/New_York", QDate(2025, 3, 8), S::YearSection, {{Qt::Key_Up, QDate(2027, 3, 8)}, {Qt::Key_Down, QDate(2025, 3, 8)}}},
    };
    for (const bool wheel : {false, true})
        for (const auto& c : cases) {
            const testkit::InTimeZone in(c.zone);
            SCOPED_TRACE(std::string(c.zone) + (wheel ? ", the wheel" : ", the arrows"));
            DialogScript script;
            QWidget window;
            auto* box = new DateTimeBox(QStringLiteral("MM/dd/yyyy hh:mm AP"), &window);
            box->setDateTime(QDateTime(c.held, half));
            int changes = 0;
            QObject::connect(box, &QDateTimeEdit::dateTimeChanged, &window, [&] { ++changes; });
            window.show();
            QApplication::setActiveWindow(&window);
            box->setFocus(Qt::TabFocusReason);
            testkit::ClickOn(*box, c.part);
            int steps = 0;
            for (const auto& [key, reached] : c.steps) {
                if (wheel)
                    testkit::TurnWheel(*box, key == Qt::Key_Up ? 1 : -1);
                else
                    QTest::keyClick(box, key);
                EXPECT_EQ(box->dateTime(), QDateTime(reached, half)) << "step " << ++steps;
                EXPECT_EQ(box->text(), reached.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 02:30 AM"));
            }
            EXPECT_EQ(changes, int(c.steps.size())) << "one change told for each step";
            EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
        }
}

// The calendar of a box that takes no day after today draws the later days
// and its next-month arrow as not offered, and a click on them picks nothing.
TEST(DateBox, TheCalendarDrawsTheDaysAfterTheLatestAsNotOffered)
{
    const QDate today = QDate::currentDate();
    DialogScript script;
    QWidget window;
    auto* box = new DateBox(&window);
    box->setNoDateAfterToday();
    box->setDate(today.addDays(-3));
    window.show();
    box->setFocus();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QCalendarWidget* calendar = box->calendarWidget();
    ASSERT_TRUE(calendar && calendar->isVisible());
    calendar->setCurrentPage(today.year(), today.month());
    const QBrush notOffered = calendar->palette().brush(QPalette::Disabled, QPalette::Text);
    for (int d = -10; d <= 10; ++d) {
        const QDate day = today.addDays(d);
        EXPECT_EQ(calendar->dateTextFormat(day).foreground() == notOffered, d > 0) << day.toString(Qt::ISODate).toStdString();
    }
    auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    auto* previous = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
    ASSERT_TRUE(next && previous);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    // A page back: its next-month arrow leads to today's month.
    previous->click();
    EXPECT_TRUE(next->isEnabled());
    next->click();
    EXPECT_FALSE(next->isEnabled());

    // The day after today, clicked in the calendar's grid, is not taken.
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    const auto cellOf = [&](const QDate& day) -> QModelIndex {
        // The grid runs by day from its first row of dates; its first "1" is the month's first day.
        std::vector<QModelIndex> cells;
        for (int r = 1; r < model->rowCount(); ++r)
            for (int col = 0; col < model->columnCount(); ++col)
                if (model->data(model->index(r, col)).toInt() > 0 && !view->isColumnHidden(col))
                    cells.push_back(model->index(r, col));
        const auto first = std::find_if(cells.begin(), cells.end(), [&](const QModelIndex& i) { return model->data(i).toInt() == 1; });
        const qsizetype at = (first - cells.begin()) + QDate(today.year(), today.month(), 1).daysTo(day);
        return at >= 0 && at < qsizetype(cells.size()) ? cells[size_t(at)] : QModelIndex();
    };
    const QModelIndex tomorrow = cellOf(today.addDays(1));
    ASSERT_TRUE(tomorrow.isValid());
    EXPECT_EQ(model->flags(tomorrow) & Qt::ItemIsEnabled, Qt::ItemFlags()) << "not offered";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(tomorrow).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(box->date(), today.addDays(-3));
    // Today is.
    const QModelIndex todays = cellOf(today);
    ASSERT_TRUE(todays.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(todays).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(box->date(), today);
    EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
    if (calendar->isVisible())
        calendar->window()->close();
}

} // namespace
