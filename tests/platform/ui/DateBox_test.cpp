// A date box holds the date typed into it, or refuses it in words and
// keeps the date it held; never another date in its place.
#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using platform::ui::DateBox;
using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;

namespace {

QString shown(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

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
        DialogScript script;
        if (!c.refusal.isEmpty())
            script.answer(MsgBoxResult::OK);
        QWidget window;
        auto* box = new DateBox(&window);
        box->setLatestDate(today);
        box->setDate(held);
        window.show();
        box->setFocus();
        c.type(*box);
        EXPECT_EQ(shown(box->date()), shown(c.expected));
        EXPECT_EQ(box->text(), shown(c.expected)) << "the box shows the date it holds";
        EXPECT_EQ(script.lastText(), c.refusal);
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

} // namespace
