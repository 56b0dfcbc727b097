// Every date box of every window holds the date typed into it, however it
// is typed, and refuses an impossible date in words, keeping its own; the
// boxes that take no date after today refuse one.
#include "app/Startup.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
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
    const shared::WindowRegistry& windows = shared::WindowRegistry::instance();
    for (const QString& name : windows.names()) {
        std::unique_ptr<QWidget> window;
        try {
            window.reset(windows.create(name));
        } catch (const std::exception&) {
            continue;  // a window that cannot open without its caller's values has its own tests
        }
        if (!window)
            continue;
        for (QDateEdit* box : window->findChildren<QDateEdit*>()) {
            if (box->displayFormat() != QStringLiteral("MM/dd/yyyy"))
                continue;  // a month, or a date with its time
            SCOPED_TRACE((name + u' ' + box->objectName()).toStdString());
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
        }
    }
    EXPECT_GE(boxes, 10) << "the report prompt, the searches, the audit trail, the order schedule, vital signs, gym, treatment";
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
