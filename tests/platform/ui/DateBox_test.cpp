// A date box holds the date typed into it, or refuses it in words and
// keeps the date it held; never another date in its place. A box of a date
// and its time does the same with the time typed.
#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using platform::ui::DateBox;
using platform::ui::DateTimeBox;
using platform::ui::DialogScript;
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
        {"a click in the day, then digits",
         [](DateBox& b) {
             auto* edit = b.findChild<QLineEdit*>();
             QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
             QTest::keyClicks(&b, QStringLiteral("12162025"));
         },
         QDate(2025, 12, 16), {}},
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

} // namespace
