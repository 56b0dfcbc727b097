// The remarks dialog: its preset by the clock, the remark's limit and keys,
// and the four values it leaves.
#include "chart/orders/frmRemarks.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "testkit/BoxTexts.h"
#include "testkit/DateBoxClicks.h"
#include "testkit/TimeZone.h"

#include <QApplication>

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTest>
#include <gtest/gtest.h>

using chart::orders::frmRemarks;
using shared::Values;

TEST(RemarksTest, PresetByTheClockAndTheValuesItLeaves)
{
    const struct {
        QTime at;
        const char* stat;
    } cases[] = {{QTime(18, 0, 0), "N"}, {QTime(6, 0, 0), "N"}, {QTime(18, 0, 1), "Y"}, {QTime(5, 59, 59), "Y"}};
    for (const auto& c : cases) {
        shared::ResetValues();
        Values().strOrderRemarks = QStringLiteral("an earlier patient's remark");
        frmRemarks r;
        r.setClock([&] { return QDateTime(QDate(2026, 12, 13), c.at); });  // a Sunday
        r.Form_Load();
        EXPECT_TRUE(Values().strOrderRemarks.isEmpty());
        r.Command1_Click();
        EXPECT_EQ(Values().strOrderStat, QLatin1String(c.stat)) << c.at.toString().toStdString();
        EXPECT_EQ(Values().strOrderDialysis, QStringLiteral("0"));
        EXPECT_EQ(Values().strOrderTransplant, QStringLiteral("0"));
        EXPECT_EQ(Values().strOrderRemarks, QString());
    }
}

TEST(RemarksTest, RemarkKeysAndLimit)
{
    shared::ResetValues();
    frmRemarks r;
    r.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)); });
    r.Form_Load();
    r.show();
    r.txtRemarks->setFocus();
    QTest::keyClicks(r.txtRemarks, QStringLiteral("PT'S REQUEST"));
    QTest::keyClick(r.txtRemarks, Qt::Key_Return);
    EXPECT_EQ(r.txtRemarks->toPlainText(), QStringLiteral("PT'S REQUEST"));  // Enter breaks no line
    r.txtRemarks->setPlainText(QString(101, u'x'));
    EXPECT_EQ(r.txtRemarks->toPlainText().size(), 100);
    // Choosing Routine or Stat disables the schedule pickers; a picker's change replaces the remark.
    r.Option1[1]->click();
    EXPECT_FALSE(r.DTPicker1->isEnabled());
    r.DTPicker1->setDate(QDate(2026, 12, 15));
    EXPECT_TRUE(r.txtRemarks->toPlainText().startsWith(QStringLiteral("12/15/2026 ")));
    r.Command1_Click();
    EXPECT_EQ(Values().strOrderStat, QStringLiteral("Y"));
    EXPECT_TRUE(Values().strOrderRemarks.startsWith(QStringLiteral("12/15/2026 ")));
    shared::ResetValues();
}

// The remark the dialog leaves for the order is the text its box holds,
// character for character: a no-break space and a line separator stay, a
// paragraph's end and a carriage return end their line with a line feed.
TEST(RemarksTest, TheRemarkLeftIsWhatItsBoxHolds)
{
    shared::ResetValues();
    frmRemarks r;
    r.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)); });
    r.Form_Load();
    r.show();
    testkit::Give(*r.txtRemarks, testkit::Giving::Pasted,
                  QStringLiteral("A") + QChar(0xA0) + u'B' + QChar(0x2028) + u'C' + QChar(0x2029) + QStringLiteral("D\rE"));
    r.Command1_Click();
    EXPECT_EQ(Values().strOrderRemarks, QString::fromUtf16(u"A\u00A0B\u2028C\nD\nE"));
    shared::ResetValues();
}

// The schedule's time is the time typed, whatever the workstation's zone.
TEST(RemarksTest, TheScheduleTypedIsTheRemarkInEveryZone)
{
    const struct {
        const char* typed;
        const char* remark;
    } cases[] = {{"8:30 AM", "12/14/2026 08:30:00 AM"}, {"6:00 AM", "12/14/2026 06:00:00 AM"}, {"2:15 PM", "12/14/2026 02:15:00 PM"}};
    for (const char* zone : {"UTC", "Asia/Manila", "America/New_York"}) {
        const testkit::InTimeZone in(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.typed);
            shared::ResetValues();
            frmRemarks r;
            r.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)); });
            r.show();
            r.DTPicker2->setFocus();
            QTest::keyClicks(r.DTPicker2, QString::fromLatin1(c.typed));
            QTest::keyClick(r.DTPicker2, Qt::Key_Tab);
            EXPECT_EQ(r.txtRemarks->toPlainText(), QLatin1String(c.remark));
            r.Command1_Click();
            EXPECT_EQ(Values().strOrderRemarks, QLatin1String(c.remark));
        }
    }
    shared::ResetValues();
}

// A schedule time typed and refused leaves the time the dialog preset, and
// the remark as it was: nothing of the refused typing (nor a midnight in
// its place) reaches the order.
TEST(RemarksTest, ARefusedScheduleTimeKeepsThePresetTimeAndTheRemark)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 21, 8));
    for (const char* zone : {"Asia/Manila", "America/Adak"}) {
        const testkit::InTimeZone in(zone);
        for (const char* typed : {"9:4", "230"}) {
            SCOPED_TRACE(std::string(zone) + " " + typed);
            shared::ResetValues();
            platform::ui::DialogScript script;
            frmRemarks r;
            r.setClock([&] { return now; });
            r.show();
            QApplication::setActiveWindow(&r);
            ASSERT_TRUE(r.Option1[0]->isChecked()) << "a routine order: the schedule may be typed";
            r.DTPicker2->setFocus();
            testkit::ClickOn(*r.DTPicker2, QDateTimeEdit::HourSection);
            script.answer(platform::ui::MsgBoxResult::OK);
            QTest::keyClicks(r.DTPicker2, QString::fromLatin1(typed));
            QTest::keyClick(r.DTPicker2, Qt::Key_Return);
            EXPECT_TRUE(script.lastText().contains(QStringLiteral(" is not a whole time"))) << script.lastText().toStdString();
            EXPECT_EQ(r.DTPicker2->time(), now.time());
            EXPECT_EQ(r.DTPicker2->text(), QStringLiteral("09:21:08 AM"));
            EXPECT_EQ(r.txtRemarks->toPlainText(), QString());
            r.Command1_Click();
            EXPECT_EQ(Values().strOrderRemarks, QString());
        }
    }
    shared::ResetValues();
}

// A remark typed, then Enter in a schedule box the user only clicked: the
// schedule did not change, so the remark stays, and Enter closes the dialog
// with it. Only a schedule changed writes itself into the remark.
TEST(RemarksTest, EnterInAScheduleLeftAsItWasKeepsTheRemarkTyped)
{
    const QDateTime now(QDate(2026, 12, 17), QTime(6, 49, 7));
    for (const char* zone : {"Asia/Manila", "America/Adak"})
        for (const bool time : {false, true}) {
            const testkit::InTimeZone in(zone);
            SCOPED_TRACE(std::string(zone) + (time ? ", ScheduleTime" : ", Schedule Date"));
            shared::ResetValues();
            platform::ui::DialogScript script;
            frmRemarks r;
            r.setClock([&] { return now; });
            r.show();
            QApplication::setActiveWindow(&r);
            ASSERT_TRUE(r.Option1[0]->isChecked()) << "a routine order: the schedule may be typed";
            r.txtRemarks->setFocus();
            QTest::keyClicks(r.txtRemarks, QStringLiteral("fasting since midnight"));
            QDateTimeEdit* box = time ? static_cast<QDateTimeEdit*>(r.DTPicker2) : r.DTPicker1;
            testkit::ClickOn(*box, time ? QDateTimeEdit::HourSection : QDateTimeEdit::MonthSection);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(r.txtRemarks->toPlainText(), QStringLiteral("fasting since midnight"));
            EXPECT_EQ(r.result(), int(QDialog::Accepted)) << "Enter went on to the dialog's button";
            EXPECT_EQ(Values().strOrderRemarks, QStringLiteral("fasting since midnight"));
            EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
        }
    shared::ResetValues();
}

// The schedule the dialog presets is the present moment, read to the
// thousandth; the boxes show it to the second. A remark typed, then the
// schedule the box shows typed again (Shift+Tab into it, as the user goes
// back from the remark): nothing changed, so the remark stays, and Enter
// closes the dialog with it.
TEST(RemarksTest, TheScheduleItShowsTypedAgainKeepsTheRemarkTyped)
{
    const QDateTime now(QDate(2026, 12, 17), QTime(16, 51, 59, 487));
    const struct {
        const char* box;
        int backTabs;  // from the remark
        const char* typed;
    } cases[] = {{"ScheduleTime", 1, "04:51:59 P"}, {"ScheduleTime", 1, "16:51:59"}, {"Schedule Date", 2, "12/17/2026"}};
    for (const char* zone : {"Asia/Manila", "America/Adak"})
        for (const auto& c : cases) {
            const testkit::InTimeZone in(zone);
            SCOPED_TRACE(std::string(zone) + ", " + c.box + " " + c.typed);
            shared::ResetValues();
            platform::ui::DialogScript script;
            frmRemarks r;
            r.setClock([&] { return now; });
            r.show();
            QApplication::setActiveWindow(&r);
            ASSERT_TRUE(r.Option1[0]->isChecked()) << "a routine order: the schedule may be typed";
            EXPECT_EQ(r.DTPicker2->text(), QStringLiteral("04:51:59 PM"));
            r.txtRemarks->setFocus();
            QTest::keyClicks(r.txtRemarks, QStringLiteral("keep this text"));
            for (int i = 0; i < c.backTabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget* box = QApplication::focusWidget();
            ASSERT_EQ(box, c.backTabs == 1 ? static_cast<QWidget*>(r.DTPicker2) : r.DTPicker1);
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            EXPECT_EQ(r.txtRemarks->toPlainText(), QStringLiteral("keep this text"));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(r.result(), int(QDialog::Accepted)) << "Enter went on to the dialog's button";
            EXPECT_EQ(Values().strOrderRemarks, QStringLiteral("keep this text"));
            EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
        }
    shared::ResetValues();
}
