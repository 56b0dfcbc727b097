// The report date prompt: what the caller reads after OK and CANCEL.
#include "shared/ProgramValues.h"
#include "shared/report/frmReport.h"

#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using shared::frmReport;
using shared::Values;

namespace {
QString text(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
} // namespace

TEST(frmReport, OpensWithTodayInBothPickersAndTheDatesCleared)
{
    shared::ResetValues();
    Values().strReportDateFrom = QStringLiteral("01/01/2020");
    Values().strReportDateTo = QStringLiteral("01/31/2020");
    frmReport f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Report Date"));
    EXPECT_EQ(f.Frame1->title(), QStringLiteral("FROM"));
    EXPECT_EQ(f.Frame2->title(), QStringLiteral("TO"));
    EXPECT_EQ(f.cmdOption[0]->text(), QStringLiteral("&OK"));
    EXPECT_EQ(f.cmdOption[1]->text(), QStringLiteral("&CANCEL"));
    EXPECT_EQ(f.findChild<QDateEdit*>(QStringLiteral("dtpFrom")), f.dtpFrom);
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("cmdOption(1)")), f.cmdOption[1]);
    EXPECT_TRUE(Values().strReportDateFrom.isEmpty());
    EXPECT_TRUE(Values().strReportDateTo.isEmpty());
    EXPECT_EQ(f.dtpFrom->date(), QDate::currentDate());
    EXPECT_EQ(f.dtpTo->date(), QDate::currentDate());
    auto* from = qobject_cast<platform::ui::DateBox*>(f.dtpFrom);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->latestDate(), QDate::currentDate()) << "no start after today";
    EXPECT_FALSE(f.ShowReport);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(frmReport, OKGivesTheRangeTypedOrRefusesAnEndOutsideTheStartAndToday)
{
    // Each date is typed with the keyboard. An end the prompt cannot take is
    // told: one after today as it is typed (the box keeps the date it had),
    // one before the start at OK (the prompt stays open with the date typed).
    // No box ever holds another date than one it was given.
    const QDate today = QDate::currentDate();
    struct Case {
        const char* name;
        QDate from;
        QDate to;
        const char* refusal;  // nullptr: nothing is told
        bool reported;        // OK closes the prompt with the dates the boxes hold
        QDate held;           // what the end box holds then
    };
    const Case cases[] = {
        {"a range in the past", today.addDays(-10), today.addDays(-3), nullptr, true, today.addDays(-3)},
        {"one day", today, today, nullptr, true, today},
        {"a past end with today's start", today, today.addDays(-3), "comes before the start date", false, today.addDays(-3)},
        {"end before start", today.addDays(-3), today.addDays(-10), "comes before the start date", false, today.addDays(-10)},
        {"end after today", today.addDays(-10), today.addDays(5), "is after today", true, today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared::ResetValues();
        platform::ui::DialogScript script;
        frmReport f;
        f.setWindowTitle(QStringLiteral("Enter Report Date for Income Report"));
        QTest::keyClicks(f.dtpFrom, text(c.from).remove(u'/'));
        if (c.refusal)
            script.answer(platform::ui::MsgBoxResult::OK);
        QTest::keyClicks(f.dtpTo, text(c.to).remove(u'/'));
        f.cmdOption[0]->click();
        EXPECT_EQ(f.dtpFrom->date(), c.from);
        EXPECT_EQ(f.dtpTo->date(), c.held);
        EXPECT_EQ(script.shown().size(), c.refusal ? 1u : 0u);
        if (c.refusal)
            EXPECT_TRUE(script.lastText().contains(QString::fromLatin1(c.refusal))) << script.lastText().toStdString();
        EXPECT_EQ(f.ShowReport, c.reported);
        EXPECT_EQ(Values().strReportDateFrom, c.reported ? text(c.from) : QString());
        EXPECT_EQ(Values().strReportDateTo, c.reported ? text(c.held) : QString());
    }
}

TEST(frmReport, CancelGivesNoDates)
{
    shared::ResetValues();
    platform::ui::DialogScript script;
    frmReport f;
    script.answerModal([](QDialog& d) {
        auto& prompt = static_cast<frmReport&>(d);
        prompt.dtpFrom->setDate(QDate::currentDate().addDays(-7));
        prompt.cmdOption[1]->click();
        return prompt.result();
    });
    EXPECT_EQ(platform::ui::showModal(f), QDialog::Rejected);
    EXPECT_FALSE(f.ShowReport);
    EXPECT_EQ(Values().strReportDateFrom, QString());
    EXPECT_EQ(Values().strReportDateTo, QString());

    // A second prompt after an OK starts afresh.
    frmReport ok;
    ok.cmdOption[0]->click();
    ASSERT_FALSE(Values().strReportDateFrom.isEmpty());
    frmReport again;
    EXPECT_TRUE(Values().strReportDateFrom.isEmpty());
    again.cmdOption[1]->click();
    EXPECT_TRUE(Values().strReportDateTo.isEmpty());
}

TEST(frmReport, TheDatesTypedAreTheDatesReportedAndAHalfTypedOneKeepsThePromptOpen)
{
    shared::ResetValues();
    platform::ui::DialogScript script;
    frmReport f;
    QTest::keyClicks(f.dtpFrom, QStringLiteral("12162025"));
    QTest::keyClicks(f.dtpTo, QStringLiteral("1/5/2026"));
    EXPECT_EQ(text(f.dtpFrom->date()), QStringLiteral("12/16/2025"));

    QTest::keyClicks(f.dtpTo, QStringLiteral("1/6"));
    script.answer(platform::ui::MsgBoxResult::OK);
    f.cmdOption[0]->click();
    EXPECT_FALSE(f.ShowReport) << "a date half typed is not reported";
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(Values().strReportDateFrom.isEmpty());

    f.cmdOption[0]->click();
    EXPECT_TRUE(f.ShowReport);
    EXPECT_EQ(Values().strReportDateFrom, QStringLiteral("12/16/2025"));
    EXPECT_EQ(Values().strReportDateTo, QStringLiteral("01/05/2026"));
}
