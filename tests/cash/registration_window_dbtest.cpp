// The walk-in registration window: its refusals, the codes it keeps, and the
// patient it hands back.
#include "cash_support.h"
#include "cash/frmCashWalkInPatient.h"
#include "his/components/CodeSearch.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/DialogScript.h"
#include "platform/text/TypableText.h"
#include "shared/ProgramValues.h"
#include "testkit/BoxTexts.h"
#include "testkit/TestDatabase.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using cash::frmCashWalkInPatient;
using platform::ui::MsgBoxResult;
using shared::Values;

class Registration : public cash_test::CashDb {
protected:
    // Boxes are found by their object names, such as "txtInfo(0)" or "mskBirth".
    static QLineEdit* box(QWidget& w, const QString& name) { return w.findChild<QLineEdit*>(name); }
    long long walkIns()
    {
        // Walk-in registrations get IdNums starting with W, so a rise in this count means one more
        // walk-in was stored.
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE IdNum LIKE 'W%'"))
            .toLongLong();
    }
};

TEST_F(Registration, RefusesWhatCannotBeStoredAndRegistersTheRest)
{
    frmCashWalkInPatient w(frmCashWalkInPatient::Copy::WalkIn);
    const long long before = walkIns();
    const QDate today = QDate::currentDate();
    // December 31 of next year is after today on any day the test runs.
    const QString afterToday = QDate(today.year() + 1, 12, 31).toString(QStringLiteral("MM/dd/yyyy"));
    struct Case {
        const char* last;
        const char* first;
        QString birth;
        QString message;
    } const refusals[] = {
        {"DELA CRUZ", "  ", "", "Please enter the Patient`s lastname and firstname!"},
        {"  ", "JUAN", "", "Please enter the Patient`s lastname and firstname!"},
        {"DELA CRUZ", "JUAN", "13/45/1980", "The date of birth is not a valid date (month/day/year). Correct it or clear it."},
        {"DELA CRUZ", "JUAN", afterToday,
         QStringLiteral("The date of birth is %1, after today (%2). Enter the patient's date of birth, or clear it.")
             .arg(afterToday, today.toString(QStringLiteral("MM/dd/yyyy")))},
    };
    for (const Case& c : refusals) {
        box(w, QStringLiteral("txtInfo(0)"))->setText(QString::fromLatin1(c.last));
        box(w, QStringLiteral("txtInfo(1)"))->setText(QString::fromLatin1(c.first));
        box(w, QStringLiteral("mskBirth"))->setText(c.birth);
        // The OK answer is queued before the click because the message box appears during the
        // click.
        script->answer(MsgBoxResult::OK);
        w.cmdOption_Click(0);
        EXPECT_EQ(script->lastText(), c.message);
        EXPECT_FALSE(w.RegisteredLastName().has_value());
    }
    // None of the refusals stored a patient: blank-only names, an impossible date and a future
    // date are all stopped before writing.
    EXPECT_EQ(walkIns(), before);

    // "JUAN" from the last refusal stays in the first-name box. Only the last name and birth date
    // change, and a leap-day birth date is accepted. Sex index 1 is stored as "F", the untouched
    // town is stored as NULL, and the new IdNum begins with W.
    box(w, QStringLiteral("txtInfo(0)"))->setText(QStringLiteral("O'HARA"));
    box(w, QStringLiteral("mskBirth"))->setText(QStringLiteral("02/29/1980"));
    w.findChild<QComboBox*>(QStringLiteral("cboSex"))->setCurrentIndex(1);
    w.cmdOption_Click(0);
    ASSERT_TRUE(w.RegisteredLastName().has_value());
    EXPECT_EQ(*w.RegisteredLastName(), QStringLiteral("O'HARA"));
    EXPECT_EQ(walkIns(), before + 1);
    const auto m = conn().query(QStringLiteral("SELECT LastName, Sex, BirthDate, TownID, IsWalkIn FROM patient_data.tbmaster "
                                               "WHERE HospNum = ?"),
                                {w.HospNum()});
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.text(0, QStringLiteral("LastName")), QStringLiteral("O'HARA"));
    EXPECT_EQ(m.text(0, QStringLiteral("Sex")), QStringLiteral("F"));
    EXPECT_EQ(m.date(0, QStringLiteral("BirthDate")), QDate(1980, 2, 29));
    EXPECT_TRUE(m.isNull(0, QStringLiteral("TownID")));
    EXPECT_EQ(m.integer(0, QStringLiteral("IsWalkIn")), 1);
    EXPECT_TRUE(w.IdNum().startsWith(u'W'));
}

// A one-line box holds one line, whatever reaches it: a name pasted with a
// tab, a barangay pasted over several lines, a last name another program set
// with a line break and its accent as a character of its own are shown as
// one line, each run of tabs and breaks one blank, and registered as shown.
TEST_F(Registration, EachNameIsRegisteredAsItsOneLineBoxShowsIt)
{
    // Each box gets text the way its case says, by accessibility or by paste, and must then show
    // it on one line. The middle name's expected text comes from OneLineText itself, so the box
    // and that function must agree on every kind of character. The registration must then store
    // each name exactly as shown.
    frmCashWalkInPatient w(frmCashWalkInPatient::Copy::Cash);
    w.show();
    const struct {
        const char* box;
        const char* column;
        testkit::Giving how;
        QString given;
        QString shown;
    } names[] = {
        {"txtInfo(0)", "LastName", testkit::Giving::SetOverAccessibility, QString::fromUtf16(u"DELA\r\nCRUZ-E\u0301CIJA"),
         QString::fromUtf16(u"DELA CRUZ-\u00C9CIJA")},
        {"txtInfo(1)", "FirstName", testkit::Giving::Pasted, QString::fromUtf16(u"Ana\tMar\u00EDa \u200F"),
         QString::fromUtf16(u"Ana Mar\u00EDa \u200F")},
        {"txtInfo(5)", "Barangay", testkit::Giving::Pasted, QString::fromUtf16(u"Barangay\t5\n\u2028\r\nCentro\u2029"),
         QStringLiteral("Barangay 5 Centro ")},
        {"txtInfo(2)", "MiddleName", testkit::Giving::Pasted, testkit::EveryKindOfCharacter(),
         platform::text::OneLineText(testkit::EveryKindOfCharacter())},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.box);
        testkit::Give(*box(w, QString::fromLatin1(n.box)), n.how, n.given);
        EXPECT_EQ(box(w, QString::fromLatin1(n.box))->text(), n.shown);
    }
    w.cmdOption_Click(0);
    ASSERT_TRUE(w.RegisteredLastName().has_value());
    // The column names come from the fixed table above and are placed into the SQL text; the
    // HospNum is bound as a parameter.
    for (const auto& n : names)
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT %1 FROM patient_data.tbmaster WHERE HospNum = ?").arg(QLatin1String(n.column)),
                                {w.HospNum()})
                      .toString(),
                  n.shown)
            << n.column;
}

TEST_F(Registration, EnterOnABirthDateAfterTodayTellsItGivesNoAgeAndStaysInTheBox)
{
    frmCashWalkInPatient w(frmCashWalkInPatient::Copy::WalkIn);
    w.show();
    w.activateWindow();
    // The window must be active, or the key clicks below would not reach the focused box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* birth = box(w, QStringLiteral("mskBirth"));
    QLineEdit* age = box(w, QStringLiteral("txtInfo(3)"));
    // Tomorrow is the nearest birth date the window refuses.
    birth->setText(QDate::currentDate().addDays(1).toString(QStringLiteral("MM/dd/yyyy")));
    birth->setFocus();
    script->answer(MsgBoxResult::OK);
    QTest::keyClick(birth, Qt::Key_Return);
    // Exactly one message appears for one Enter, and the box keeps focus with no age filled in.
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The date of birth is "))) << script->lastText().toStdString();
    EXPECT_TRUE(age->text().isEmpty());
    EXPECT_EQ(w.focusWidget(), birth);

    // Today is a birth date that can be: age 0, and on to the age box.
    birth->setText(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    // The message count stays at 1, so today raises no new message; age 0 is filled in and focus
    // moves to the age box.
    QTest::keyClick(birth, Qt::Key_Return);
    EXPECT_EQ(script->texts().size(), 1);
    EXPECT_EQ(age->text(), QStringLiteral("0"));
    EXPECT_EQ(w.focusWidget(), age);
    w.hide();
}

TEST_F(Registration, CancelAsksAndKeepsTheEntriesOnCancel)
{
    frmCashWalkInPatient w(frmCashWalkInPatient::Copy::Cash);
    box(w, QStringLiteral("txtInfo(0)"))->setText(QStringLiteral("REYES"));
    script->answer(MsgBoxResult::Cancel);
    // Option 1 asks before leaving. Answering Cancel keeps the typed last name, and both texts are
    // compared word for word, trailing "; " included.
    w.cmdOption_Click(1);
    EXPECT_EQ(script->last()->title, QStringLiteral("OPD Registration System"));
    EXPECT_EQ(box(w, QStringLiteral("txtInfo(0)"))->text(), QStringLiteral("REYES"));
    EXPECT_EQ(w.CancelText(), QStringLiteral("Click Exit; "));
    EXPECT_EQ(w.OpenText(), QStringLiteral("Open Register Cash Patient Form; "));
}

TEST_F(Registration, EnterGoesDownTheFieldsAsTheyStandOnScreen)
{
    frmCashWalkInPatient w(frmCashWalkInPatient::Copy::WalkIn);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        const char* from;
        const char* to;
    } steps[] = {
        {"txtInfo(0)", "txtInfo(1)"}, {"txtInfo(1)", "txtInfo(2)"}, {"txtInfo(2)", "mskBirth"},
        {"mskBirth", "txtInfo(3)"},   {"txtInfo(3)", "txtInfo(4)"}, {"txtInfo(4)", "txtInfo(5)"},
        {"txtInfo(5)", "txtInfo(6)"},
    };
    for (const auto& step : steps) {
        QLineEdit* from = box(w, QString::fromLatin1(step.from));
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        ASSERT_TRUE(w.focusWidget()) << step.from;
        EXPECT_EQ(w.focusWidget()->objectName(), QString::fromLatin1(step.to)) << "Enter in " << step.from;
    }
    // Tab takes the same road.
    box(w, QStringLiteral("txtInfo(2)"))->setFocus();
    QTest::keyClick(box(w, QStringLiteral("txtInfo(2)")), Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget()->objectName(), QStringLiteral("mskBirth"));
    // No message box appeared during the walk, including Enter on the birth box as the new window
    // left it.
    EXPECT_TRUE(script->shown().empty());
    w.hide();
}

} // namespace
