// Every date box of every window holds the date typed into it, however it
// is typed, and refuses an impossible date in words, keeping its own; the
// boxes that take no date after today refuse one. The boxes of a date and
// its time do the same with the time typed.
#include "app/Startup.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/TestDatabase.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;

class DateBoxes : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        shared::Values().cnSQL = &conn();
        shared::Values().cnLog = &conn();
    }
    void TearDown() override
    {
        shared::ResetValues();
        testkit::DbTest::TearDown();
    }
};

QString shown(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// Opens every registered window that opens on its own (one that needs its
// caller's values has its own tests) and hands each of its `Box`es to `check`.
template <class Box>
void forEveryBox(const std::function<void(Box*)>& check)
{
    const shared::WindowRegistry& windows = shared::WindowRegistry::instance();
    for (const QString& name : windows.names()) {
        std::unique_ptr<QWidget> window;
        try {
            window.reset(windows.create(name));
        } catch (const std::exception&) {
            continue;
        }
        if (!window)
            continue;
        for (Box* box : window->findChildren<Box*>()) {
            SCOPED_TRACE((name + u' ' + box->objectName()).toStdString());
            check(box);
        }
    }
}

TEST_F(DateBoxes, EveryDateBoxHoldsTheDateTypedOrRefusesItPlainly)
{
    const QDate before = QDate::currentDate().addDays(-1);
    const struct {
        const char* typed;
        QDate expected;  // invalid: refused, the box keeps its date
        const char* refusal;
    } typings[] = {
        {"12162025", QDate(2025, 12, 16), ""},
        {"12/16/2025", QDate(2025, 12, 16), ""},
        {"3/9/2025", QDate(2025, 3, 9), ""},
        {"02302025", {}, "02/30/2025 is not a date."},
    };
    int boxes = 0;
    forEveryBox<QDateEdit>([&](QDateEdit* box) {
        if (box->displayFormat() != QStringLiteral("MM/dd/yyyy"))
            return;  // a month, or a date with its time
        ++boxes;
        EXPECT_NE(qobject_cast<platform::ui::DateBox*>(box), nullptr);
        for (const auto& t : typings) {
            SCOPED_TRACE(t.typed);
            DialogScript script;
            if (*t.refusal)
                script.answer(MsgBoxResult::OK);
            box->setDate(before);
            QTest::keyClicks(box, QString::fromLatin1(t.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            const QDate expected = t.expected.isValid() ? t.expected : before;
            EXPECT_EQ(shown(box->date()), shown(expected));
            EXPECT_EQ(script.lastText(), QString::fromLatin1(t.refusal));
        }
    });
    EXPECT_GE(boxes, 10) << "the report prompt, the searches, the audit trail, the order schedule, vital signs, gym, treatment";
}

TEST_F(DateBoxes, EveryDateAndTimeBoxHoldsWhatIsTypedOrRefusesItPlainly)
{
    const QDateTime before(QDate::currentDate().addDays(-1), QTime(10, 0));
    const struct {
        const char* typed;
        QDateTime expected;  // invalid: refused, the box keeps its date and time
        const char* refusal;  // within the message
    } typings[] = {
        {"12/16/2025 02:45 PM", QDateTime(QDate(2025, 12, 16), QTime(14, 45)), ""},
        {"121620250930a", QDateTime(QDate(2025, 12, 16), QTime(9, 30)), ""},
        {"12162025", QDateTime(QDate(2025, 12, 16), QTime(10, 0)), ""},
        {"02302025", {}, "02/30/2025 is not a date."},
        {"13012025", {}, "13/01/2025 is not a date."},
        {"12/16/2025 13:30 PM", {}, " is not a time of day."},
    };
    const auto text = [](const QDateTime& at) { return at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")).toStdString(); };
    int boxes = 0;
    forEveryBox<QDateTimeEdit>([&](QDateTimeEdit* box) {
        if (!box->displayFormat().startsWith(QStringLiteral("MM/dd/yyyy ")))
            return;  // a date alone, or a month
        ++boxes;
        EXPECT_NE(qobject_cast<platform::ui::DateTimeBox*>(box), nullptr);
        for (const auto& t : typings) {
            SCOPED_TRACE(t.typed);
            DialogScript script;
            const bool refused = !t.expected.isValid();
            if (refused)
                script.answer(MsgBoxResult::OK);
            box->setDateTime(before);
            QTest::keyClicks(box, QString::fromLatin1(t.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(text(box->dateTime()), text(refused ? before : t.expected));
            EXPECT_EQ(script.shown().size(), refused ? 1u : 0u);
            if (refused)
                EXPECT_TRUE(script.lastText().contains(QString::fromLatin1(t.refusal))) << script.lastText().toStdString();
        }
    });
    EXPECT_GE(boxes, 3) << "the medical certificate's result date, the rehab notes' date";
}

TEST_F(DateBoxes, ASaveWithADateAndTimeHalfTypedRefusesItAndStaysOpen)
{
    const struct {
        const char* window;
        const char* box;
        const char* filled;  // a box the save asks for first, "" when none
    } cases[] = {{"frmMedCert", "txtResultDate", "txtPhysiatrist"}, {"frmRehabNotes_Qorin", "dtpDate(0)", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        DialogScript script;
        std::unique_ptr<QWidget> window(shared::WindowRegistry::instance().create(QString::fromLatin1(c.window)));
        auto* dialog = qobject_cast<QDialog*>(window.get());
        ASSERT_NE(dialog, nullptr);
        if (*c.filled)
            window->findChild<QLineEdit*>(QString::fromLatin1(c.filled))->setText(QStringLiteral("Reyes, Ana"));
        auto* box = window->findChild<platform::ui::DateTimeBox*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        const QDateTime held = box->dateTime();
        QTest::keyClicks(box, QStringLiteral("12/16/2025 10"));
        script.answer(MsgBoxResult::OK);
        window->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->click();
        EXPECT_EQ(script.lastText().toStdString(), "\"12/16/2025 10:\" is not a whole time: type the hour and the minutes (hh:mm).");
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(box->dateTime(), held);
        EXPECT_NE(dialog->result(), int(QDialog::Accepted));
    }
}

TEST_F(DateBoxes, TheStartOfAReportAndOfTheAssessmentSearchTakeNoDateAfterToday)
{
    const QDate today = QDate::currentDate();
    const QString nextYear = shown(today.addYears(1));
    const struct {
        const char* window;
        const char* box;
    } cases[] = {{"frmReport", "dtpFrom"}, {"frmAssessStatus", "txtStartDAte"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        DialogScript script;
        std::unique_ptr<QWidget> window(shared::WindowRegistry::instance().create(QString::fromLatin1(c.window)));
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        auto* box = window->findChild<platform::ui::DateBox*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->latestDate(), today);
        box->setDate(today.addDays(-2));
        script.answer(MsgBoxResult::OK);
        QTest::keyClicks(box, nextYear);
        EXPECT_EQ(box->date(), today.addDays(-2));
        EXPECT_EQ(script.lastText(), QStringLiteral("%1 is after today (%2): a date up to today, please.").arg(nextYear, shown(today)));
        QTest::keyClicks(box, QStringLiteral("12/16/2025"));
        EXPECT_EQ(box->date(), QDate(2025, 12, 16));
        window->close();
    }
}

} // namespace
