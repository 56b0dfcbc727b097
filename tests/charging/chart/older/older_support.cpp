/*
 * Implements the fixture steps that drive the older Post PT Charges window against the test
 * database. SetUp logs employee 0001 in through the login procedure and points the shared program
 * values' connections at the test connection, so the window and its log both write there. Choosing
 * a patient and posting an exam each queue a modal answer on the dialog script first, and only
 * then call the window method that opens the dialog, because the script answers the next dialog
 * shown. The trigger helpers make ledger inserts of one exam fail, and stopFailing removes the
 * trigger again.
 */
#include "older_support.h"
#include "charging/chart/older/frmValidate.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>

namespace older_test {

using namespace charging::chart;
using shared::Values;

void OlderDb::SetUp()
{
    testkit::DbTest::SetUp();
    // Clears whatever an earlier test left in the process-wide values before they are filled
    // again.
    shared::ResetValues();
    auto& v = Values();
    v.cnSQL = &conn();
    v.cnLog = &conn();
    v.strCurrentEmployeeCode = QStringLiteral("0001");
    // Writes an open login row for employee 0001 with the remarks "LogIn:"; logRemarks later reads
    // the newest open row of this employee.
    his::db::clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("TEST"), QStringLiteral("0001"),
                                            QStringLiteral("LogIn:"), QDateTime::currentDateTime(), QString());
    // A fresh script for each test, so answers queued by one test cannot reach the next one.
    script = std::make_unique<platform::ui::DialogScript>();
}

void OlderDb::TearDown()
{
    // The window is destroyed while the script and the shared values still exist; both are cleared
    // only after it.
    window.reset();
    script.reset();
    shared::ResetValues();
    testkit::DbTest::TearDown();
}

// Builds what the window's opener passes: the test connection, with employee 0001 as both the
// acting and the logging employee.
PostChargesContext OlderDb::context(bool inPatient)
{
    PostChargesContext c;
    c.InPatient = inPatient;
    c.Connection = &conn();
    c.EmployeeCode = QStringLiteral("0001");
    c.LogEmployeeCode = QStringLiteral("0001");
    return c;
}

frmPostCharges& OlderDb::open(bool inPatient)
{
    // Replaces any window an earlier open made; the fixture owns it until TearDown.
    window = std::make_unique<frmPostCharges>(context(inPatient));
    window->show();
    return *window;
}

int OlderDb::rowOf(const frmList& list, const QString& idNum)
{
    // Row 0 is skipped and column 2 is compared. The first match wins: with rows 1 to 3 holding A,
    // B and B, a search for B returns 2.
    for (int r = 1; r < list.mshflexList->Rows(); ++r)
        if (list.mshflexList->TextMatrix(r, 2) == idNum)
            return r;
    return -1;
}

void OlderDb::scriptChoice(const QString& idNum, bool refused)
{
    const QString hospNum = hospNumOf(idNum);
    // The answer runs when the window next shows a modal dialog, which is cast to frmList, so that
    // dialog must be the patient list.
    script->answerModal([this, idNum, hospNum, refused](QDialog& d) {
        auto& list = static_cast<frmList&>(d);
        list.cboSearchBy->setEditText(QStringLiteral("Hospital Number"));
        list.txtName->setText(hospNum);
        const int row = rowOf(list, idNum);
        EXPECT_GT(row, 0) << idNum.toStdString() << " is not listed";
        list.mshflexList->setRow(row);
        // A refused choice shows a message when the row is clicked, so its OK answer has to be
        // queued before the click.
        if (refused)
            script->answer(platform::ui::MsgBoxResult::OK);
        list.mshflexList_Click();
        // A list still on screen after the click made no choice, so Rejected is returned;
        // otherwise the list's own result is returned.
        return list.isVisible() ? int(QDialog::Rejected) : list.result();
    });
}

void OlderDb::choose(frmPostCharges& w, const QString& idNum, bool refused)
{
    // The answer has to be queued before FindPatient opens the list.
    scriptChoice(idNum, refused);
    w.FindPatient();
}

void OlderDb::post(frmPostCharges& w, const QString& code, const QString& qty, const QString& price)
{
    // Column 1 holds the exam code; the last matching row is kept, unlike rowOf, which keeps the
    // first.
    int row = -1;
    for (int r = 1; r < w.mshflexExam->Rows(); ++r)
        if (w.mshflexExam->TextMatrix(r, 1) == code)
            row = r;
    ASSERT_GT(row, 0) << code.toStdString() << " is not in the pick list";
    w.mshflexExam->setRow(row);
    script->answerModal([qty, price](QDialog& d) {
        auto& dialog = static_cast<frmValidate&>(d);
        dialog.txtQTY->setText(qty);
        // A null price leaves the dialog's fixed rate and shown price alone; any given price, even
        // an empty one, unlocks the price and is typed in.
        if (!price.isNull()) {
            dialog.setFixedRate(false);
            dialog.txtUPrice->setText(price);
        }
        dialog.cmdOption_Click();
        return dialog.result();
    });
    w.cmdOption_Click(0);
}

QString OlderDb::rateOf(const QString& code, const QString& roomClass)
{
    // roomClass is pasted into the column name, so "1" reads Rate1, while the code is a bound
    // value; Money gives the text form the price list shows.
    return his::db::Money::fromVariant(
               conn().scalar(QStringLiteral("SELECT Rate%1 FROM build_file.tbcoPTExam WHERE PTExamID = ?").arg(roomClass),
                             {code}))
        .toString();
}

QString OlderDb::logRemarks()
{
    // Among the employee's rows without a logout date, the one with the highest logsequence is
    // read.
    return conn()
        .scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE EmployeeID = '0001' "
                               "AND LogOutDate IS NULL ORDER BY logsequence DESC LIMIT 1"))
        .toString();
}

void OlderDb::failLedgerRowsOf(const QString& code)
{
    if (testkit::TestDatabase::onPostgreSQL()) {
        // The exam code is pasted into the function body, so only inserts of that item raise an
        // error and other ledger rows still go in.
        conn().exec(QStringLiteral("CREATE FUNCTION billing.fail_ledger_row() RETURNS trigger AS $$ BEGIN "
                                   "IF NEW.ItemID = '%1' THEN RAISE EXCEPTION 'injected failure'; END IF; "
                                   "RETURN NEW; END $$ LANGUAGE plpgsql")
                        .arg(code));
        conn().exec(QStringLiteral("CREATE TRIGGER fail_ledger_row BEFORE INSERT ON billing.tbBillCharges "
                                   "FOR EACH ROW EXECUTE FUNCTION billing.fail_ledger_row()"));
    } else {
        // On the other engine no function is needed: the condition sits in the trigger's WHEN
        // clause, and RAISE(ABORT) fails the insert.
        conn().exec(QStringLiteral("CREATE TRIGGER billing.fail_ledger_row BEFORE INSERT ON tbBillCharges "
                                   "WHEN NEW.ItemID = '%1' BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                        .arg(code));
    }
}

void OlderDb::stopFailing()
{
    if (testkit::TestDatabase::onPostgreSQL()) {
        // The trigger is dropped before the function it calls.
        conn().exec(QStringLiteral("DROP TRIGGER fail_ledger_row ON billing.tbBillCharges"));
        conn().exec(QStringLiteral("DROP FUNCTION billing.fail_ledger_row()"));
    } else {
        conn().exec(QStringLiteral("DROP TRIGGER billing.fail_ledger_row"));
    }
}

} // namespace older_test
