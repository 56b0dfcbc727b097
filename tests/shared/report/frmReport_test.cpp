// The report date prompt: what the caller reads after OK and CANCEL.
#include "shared/ProgramValues.h"
#include "shared/report/frmReport.h"

#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using shared::frmReport;
using shared::Values;

namespace {
// Formats a date as MM/dd/yyyy, the form the prompt stores in strReportDateFrom and
// strReportDateTo. With the slashes removed it gives the digits typed into the boxes.
QString text(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
} // namespace

TEST(frmReport, OpensWithTodayInBothPickersAndTheDatesCleared)
{
    shared::ResetValues();
    // These values are set before the prompt is built; building it clears them, as the checks
    // below show.
    Values().strReportDateFrom = QStringLiteral("01/01/2020");
    Values().strReportDateTo = QStringLiteral("01/31/2020");
    frmReport f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Report Date"));
    EXPECT_EQ(f.Frame1->title(), QStringLiteral("FROM"));
    EXPECT_EQ(f.Frame2->title(), QStringLiteral("TO"));
    EXPECT_EQ(f.cmdOption[0]->text(), QStringLiteral("&OK"));
    EXPECT_EQ(f.cmdOption[1]->text(), QStringLiteral("&CANCEL"));
    // The widgets carry object names, including "cmdOption(1)" for the second button.
    EXPECT_EQ(f.findChild<QDateEdit*>(QStringLiteral("dtpFrom")), f.dtpFrom);
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("cmdOption(1)")), f.cmdOption[1]);
    EXPECT_TRUE(Values().strReportDateFrom.isEmpty());
    EXPECT_TRUE(Values().strReportDateTo.isEmpty());
    EXPECT_EQ(f.dtpFrom->date(), QDate::currentDate());
    EXPECT_EQ(f.dtpTo->date(), QDate::currentDate());
    auto* from = qobject_cast<platform::ui::DateBox*>(f.dtpFrom);
    ASSERT_NE(from, nullptr);
    // The start box refuses any date after today.
    EXPECT_EQ(from->latestDate(), QDate::currentDate()) << "no start after today";
    EXPECT_FALSE(f.ShowReport);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(frmReport, TheCaptionNamingTheReportIsShownWholeAndThePromptStaysCentred)
{
    frmReport f;
    const QString caption = QStringLiteral("Enter Report Date for PT Diagnosis Statistics Report");
    f.setWindowTitle(caption);
    f.show();
    QFont bold = f.font();
    bold.setBold(true);
    // A title bar keeps some room for its icon and its buttons beside the caption.
    EXPECT_GE(f.width(), QFontMetrics(bold).horizontalAdvance(caption) + 100) << "the title bar shows the caption whole";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The prompt is centred on the primary screen's work area to within 2 pixels, and it is at
    // most 1366 wide.
    EXPECT_LE(std::abs(f.geometry().center().x() - screen.center().x()), 2);
    EXPECT_LE(f.width(), 1366);
}

TEST(frmReport, OKGivesTheRangeTypedWithTheEndHeldBetweenTheStartAndToday)
{
    // Each date is typed with the keyboard. The end box holds what is typed;
    // at OK an end after today becomes today and one before the start the
    // start, without a word. Only an impossible date is told, as it is typed.
    const QDate today = QDate::currentDate();
    struct Case {
        const char* name;
        QDate from;
        QString to;           // typed into the end box
        const char* refusal;  // nullptr: nothing is told
        QDate reported;       // the end date reported, which the end box shows
    };
    // Worked cases: "end before start" starts at today-3 and types today-10, so the start is
    // reported as the end. "A past end with today's start" likewise becomes today. The impossible
    // end is refused as it is typed, and the end box keeps its opening date, today.
    const Case cases[] = {
        {"a range in the past", today.addDays(-10), text(today.addDays(-3)), nullptr, today.addDays(-3)},
        {"one day", today, text(today), nullptr, today},
        {"a past end with today's start", today, text(today.addDays(-3)), nullptr, today},
        {"end before start", today.addDays(-3), text(today.addDays(-10)), nullptr, today.addDays(-3)},
        {"end after today", today.addDays(-10), text(today.addDays(5)), nullptr, today},
        {"end a year ahead", today.addDays(-10), text(today.addYears(1)), nullptr, today},
        {"an impossible end", today.addDays(-10), QStringLiteral("02/30/2025"), "02/30/2025 is not a date.", today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared::ResetValues();
        platform::ui::DialogScript script;
        frmReport f;
        f.setWindowTitle(QStringLiteral("Enter Report Date for Income Report"));
        // The date is typed as digits only, for example 12/16/2025 becomes 12162025.
        QTest::keyClicks(f.dtpFrom, text(c.from).remove(u'/'));
        // The answer is queued before the end is typed, because the refusal appears during typing,
        // not at OK.
        if (c.refusal)
            script.answer(platform::ui::MsgBoxResult::OK);
        QTest::keyClicks(f.dtpTo, QString(c.to).remove(u'/'));
        f.cmdOption[0]->click();
        EXPECT_EQ(script.shown().size(), c.refusal ? 1u : 0u);
        if (c.refusal) {
            EXPECT_EQ(script.lastText(), QString::fromLatin1(c.refusal));
        }
        EXPECT_TRUE(f.ShowReport);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(Values().strReportDateFrom, text(c.from));
        EXPECT_EQ(Values().strReportDateTo, text(c.reported));
        EXPECT_EQ(f.dtpTo->date(), c.reported);
    }
}

TEST(frmReport, TabCarriesTheKeyboardFromTheStartToTheEnd)
{
    // Typed as a user does, into whatever holds the keyboard: the start, Tab,
    // the end, Enter.
    shared::ResetValues();
    platform::ui::DialogScript script;
    frmReport f;
    f.show();
    f.activateWindow();
    // The test waits for the window to become active so that key clicks reach the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.dtpFrom->setFocus();
    const QDate from = QDate::currentDate().addDays(-14), to = QDate::currentDate().addDays(-5);
    // Keys go to whatever holds focus, so the end date reaches dtpTo only if Tab moved the focus
    // there.
    QTest::keyClicks(QApplication::focusWidget(), text(from).remove(u'/'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.dtpTo);
    QTest::keyClicks(QApplication::focusWidget(), text(to).remove(u'/'));
    // Return accepts the prompt just as OK does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(script.texts(), QStringList());
    EXPECT_TRUE(f.ShowReport);
    EXPECT_EQ(Values().strReportDateFrom, text(from));
    EXPECT_EQ(Values().strReportDateTo, text(to));
}

TEST(frmReport, CancelGivesNoDates)
{
    shared::ResetValues();
    platform::ui::DialogScript script;
    frmReport f;
    // The prompt runs modally. The handler picks a start date, clicks CANCEL, and returns the
    // result that the click set.
    script.answerModal([](QDialog& d) {
        auto& prompt = static_cast<frmReport&>(d);
        prompt.dtpFrom->setDate(QDate::currentDate().addDays(-7));
        prompt.cmdOption[1]->click();
        return prompt.result();
    });
    EXPECT_EQ(platform::ui::showModal(f), QDialog::Rejected);
    EXPECT_FALSE(f.ShowReport);
    // Both dates stay empty after a cancel, even though a start date was picked.
    EXPECT_EQ(Values().strReportDateFrom, QString());
    EXPECT_EQ(Values().strReportDateTo, QString());

    // A second prompt after an OK starts afresh.
    frmReport ok;
    ok.cmdOption[0]->click();
    ASSERT_FALSE(Values().strReportDateFrom.isEmpty());
    // Building a new prompt clears the dates left by the earlier OK.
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
    // Eight digits fill MM, dd and yyyy in turn. "1/5/2026", typed with slashes, gives 01/05/2026.
    QTest::keyClicks(f.dtpFrom, QStringLiteral("12162025"));
    QTest::keyClicks(f.dtpTo, QStringLiteral("1/5/2026"));
    EXPECT_EQ(text(f.dtpFrom->date()), QStringLiteral("12/16/2025"));

    // "1/6" leaves the end box half typed. OK then raises one message, keeps the prompt open and
    // reports no dates.
    QTest::keyClicks(f.dtpTo, QStringLiteral("1/6"));
    script.answer(platform::ui::MsgBoxResult::OK);
    f.cmdOption[0]->click();
    EXPECT_FALSE(f.ShowReport) << "a date half typed is not reported";
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(Values().strReportDateFrom.isEmpty());

    // The second OK reports the last whole end date typed, 01/05/2026, not the half-typed one.
    f.cmdOption[0]->click();
    EXPECT_TRUE(f.ShowReport);
    EXPECT_EQ(Values().strReportDateFrom, QStringLiteral("12/16/2025"));
    EXPECT_EQ(Values().strReportDateTo, QStringLiteral("01/05/2026"));
}
