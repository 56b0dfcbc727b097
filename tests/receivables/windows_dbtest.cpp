// The receivable windows: the search's choice of a billed patient, the entry
// window's saves and their refusals, the charge list's and the reprint's
// cancellations, the reprinted slip.
#include "../charging/chart/chart_support.h"
#include "../charging/chart/posting_support.h"
#include "charging/chart/lists/BilledPatientSearch.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/TherapistFrame.h"
#include "his/components/CurrentUser.h"
#include "his/db/demo/DemoCases.h"
#include "testkit/ShownWhole.h"
#include "testkit/TestDatabase.h"
#include "testkit/WidestTexts.h"
#include "platform/report/Document.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/BilledPatientChoice.h"
#include "receivables/ReceivablePosting.h"
#include "receivables/frmReceivableCharges.h"
#include "receivables/frmReceivableEntry.h"
#include "receivables/frmReceivableReprint.h"
#include "receivables/frmReceivableSearch.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"
#include "shared/rights/RightGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include "testkit/ChargeTyping.h"

namespace posting_test {
namespace {

using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

// Fixture over the chart database fixture that logs in user 0001 and points the program values at
// it. TearDown destroys the entry window, then clears the user pointer, and resets the user only
// after the base teardown, so nothing is left pointing at a freed object.
class ReceivableWindows : public chart_test::ChartDb {
protected:
    void SetUp() override
    {
        chart_test::ChartDb::SetUp();
        user = std::make_unique<his::components::CurrentUser>(conn());
        user->PasswordDeptCode = QStringLiteral("24");
        ASSERT_EQ(user->LogIn(QStringLiteral("0001"), testkit::TestDatabase::demoOptions().loginPassword),
                  his::components::CurrentUser::LoginResult::Accepted);
        Values().objCurrentUser = user.get();
    }
    void TearDown() override
    {
        entry.reset();
        Values().objCurrentUser = nullptr;
        shared::ReleaseReport();
        chart_test::ChartDb::TearDown();
        user.reset();
    }
    QString billed() { return QString::fromLatin1(cases::BilledLateCharges); }
    // The search's choice of the demo's billed patient.
    receivables::ReceivablePatient chosen(const QString& idNum)
    {
        charging::chart::BilledPatientRow row;
        row.HospNum = hospNumOf(idNum);
        row.IdNum = idNum;
        row.LastName = QStringLiteral("DELA CRUZ");
        row.FirstName = QStringLiteral("JUAN");
        row.Room = QStringLiteral("401");
        row.Age = QStringLiteral("40");
        const auto choice = receivables::ChooseBilledPatient(conn(), row, QStringLiteral("A"));
        return std::get<receivables::ReceivablePatient>(choice);
    }
    // Opens a fresh entry window: IdNum, the chosen patient, Form_Load, grid rows from row 1, the
    // requesting doctor 295, then the save buttons. The shown dialogs are cleared, so a test sees
    // only the messages from its own click.
    receivables::frmReceivableEntry& open(const QString& idNum, QVector<charging::panel::ChargeGridRow> rows)
    {
        entry = std::make_unique<receivables::frmReceivableEntry>();
        entry->setIdNum(idNum);
        entry->PutPatient(chosen(idNum));
        entry->Form_Load();
        for (int i = 0; i < rows.size(); ++i)
            entry->panel().grid().SetGridRow(i + 1, rows[i]);
        entry->panel().doctors().SetRequestingDoctor(QStringLiteral("295"), QStringLiteral("DR. D'ANGELO"));
        entry->EnableSaveButtons();
        script->clearShown();
        return *entry;
    }
    // Looks up a named line edit in the currently open entry window and returns null if none
    // matches.
    QLineEdit* box(const char* name) { return entry->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QVector<charging::panel::ChargeGridRow> threeRows()
    {
        return {Row("PT", "1001", "HOT PACK", "2", "150.00"), Row("PT", "1002", "ULTRASOUND", "1", "450.00"),
                Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85.75", "CSR", "SUP001")};
    }
    // Queues an accepted validation that sets the validated user ID and name in the program
    // values.
    void validatedBy(const QString& user)
    {
        script->answerModal([user](QDialog&) {
            Values().strValidatedUserID = user;
            Values().strValidatedUserName = QStringLiteral("VALIDATED CLERK");
            return int(QDialog::Accepted);
        });
    }
    // The answer writes the first page of the viewer's document into text, or an empty string when
    // there is no document. text must still exist when the queued answer runs.
    void scriptViewer(QString& text)
    {
        script->answerModal([&text](QDialog& d) {
            auto& viewer = static_cast<shared::frmReportViewer&>(d);
            text = viewer.document() ? viewer.document()->pageText(0) : QString();
            return int(QDialog::Accepted);
        });
    }
    // Posts one therapy row straight through PostReceivable, without any window, and returns its
    // slip number.
    QString post(const QString& idNum)
    {
        return receivables::PostReceivable(conn(), Input(conn(), idNum, {Row("PT", "1001", "HOT PACK", "1", "150.00")}))
            .ChargeSlipNo;
    }
    // Counts the rows under the slip whose ReversalOf is set, which is how a cancellation shows in
    // the ledger.
    long long reversals(const QString& slip)
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND "
                                            "ReversalOf IS NOT NULL"),
                             {slip}).toLongLong();
    }
    std::unique_ptr<receivables::frmReceivableEntry> entry;
    std::unique_ptr<his::components::CurrentUser> user;
};

// For every case, the refused save must leave the ledger rows, both counters (reset to 4000 and
// 400 each pass) and the grid's row count as they were. A cancelled validation shows no message at
// all.
TEST_F(ReceivableWindows, RefusedSavesLeaveNoRowNoNumberAndTheGrid)
{
    auto& v = Values();
    // Both switches are on, so every save asks for validation and checks the diagnosis.
    v.blnIsAllowValidate = true;
    v.blnIsAllowDiagnosis = true;
    const QString noDiagnosis = QString::fromLatin1(cases::NoDiagnosis);
    const struct {
        const char* name;
        const char* idNum;
        bool validates;
        bool doctor;
        bool diagnosisBoxes;
        QVector<charging::panel::ChargeGridRow> rows;
        const char* message;  // nullptr: none
        const char* title;
    } cases[] = {
        {"validation cancelled", cases::BilledLateCharges, false, true, true, threeRows(), nullptr, nullptr},
        {"no doctor", cases::BilledLateCharges, true, false, true, threeRows(), "Enter requesting doctor before saving.",
         "MEssage"},
        {"diagnosis boxes empty", cases::BilledLateCharges, true, true, false, threeRows(),
         "Enter PT Diagnosis before saving.", "Message"},
        {"stored diagnosis Null", cases::NoDiagnosis, true, true, true, threeRows(),
         "Enter PT Diagnosis and click OK before saving.", "Message"},
        {"blank grid", cases::BilledLateCharges, true, true, true, {}, "Can't Save Blank Charges!.", "Message"},
        {"second of three rows at 0", cases::BilledLateCharges, true, true, true,
         {Row("PT", "1001", "HOT PACK", "2", "150.00"), Row("PT", "1002", "ULTRASOUND", "1", "0.00"),
          Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85.75", "CSR", "SUP001")},
         "Please enter the quantity for the exam ULTRASOUND.", "Assessment"},
        {"an amount without a code", cases::BilledLateCharges, true, true, true,
         {Row("PT", "1001", "HOT PACK", "2", "150.00"), Row("RX", "", "REHAB EQUIPMENT USE", "", "250.00")},
         "Row 2 (REHAB EQUIPMENT USE, amount 250.00) has no item code, so it cannot be posted. Nothing was saved; "
         "enter its code or remove the row.",
         "Message"},
    };
    ASSERT_FALSE(noDiagnosis.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetCounters(conn(), 4000, 400);
        auto& w = open(QString::fromLatin1(c.idNum), c.rows);
        if (!c.doctor)
            w.panel().doctors().ClearRequestingDoctor();
        // The boxes are filled or emptied per case. The NoDiagnosis account fills them and is
        // refused all the same, because the code stored on the account is Null.
        box("txtPTDiagnosisID")->setText(c.diagnosisBoxes ? QStringLiteral("01") : QString());
        box("txtPTDiagnosis")->setText(c.diagnosisBoxes ? QStringLiteral("LOW BACK PAIN") : QString());
        const auto gridBefore = w.panel().grid().Rows();
        const Written before = ReadWritten(conn());
        // The validation dialog is answered in every case, accepted as 0001 or rejected.
        if (c.validates)
            validatedBy(QStringLiteral("0001"));
        else
            script->answerModal(QDialog::Rejected);
        // An OK is queued only when a message is expected, and script->last() then holds that
        // message.
        if (c.message)
            script->answer(MsgBoxResult::OK);
        w.Command1_Click();
        if (c.message) {
            ASSERT_NE(script->last(), nullptr);
            EXPECT_EQ(script->last()->text, QString::fromLatin1(c.message));
            EXPECT_EQ(script->last()->title, QString::fromLatin1(c.title));
        } else {
            EXPECT_TRUE(script->shown(DialogKind::Message).empty());
        }
        EXPECT_EQ(ReadWritten(conn()), before);
        EXPECT_EQ(ReadCounters(conn()).ChargeSlip, 4000);
        EXPECT_EQ(ReadCounters(conn()).Labnum, 400);
        EXPECT_EQ(w.panel().grid().Rows(), gridBefore) << "the grid is kept";
    }
}

// Direct print is set, yet exactly one modal opens, the slip viewer titled "Print ChargeSlip",
// followed by the saved message. With the counter at 123 the slip is C0123P and holds all three
// rows.
TEST_F(ReceivableWindows, SavePrintPostsShowsTheSlipAndThenSaysSaved)
{
    Values().strCompanyName = QStringLiteral("ST. JUDE HOSPITAL");
    Values().blnIsDirectPrint = true;  // the slip opens in the viewer all the same
    SetCounters(conn(), 123, 800);
    auto& w = open(billed(), threeRows());
    // Another company is typed in before saving, so the check below shows that the window takes
    // the company from the patient's own account again.
    w.txtCompany->setText(QStringLiteral("SOMEONE ELSE'S COMPANY"));
    QString text;
    scriptViewer(text);
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_EQ(w.LastChargeSlip(), QStringLiteral("C0123P"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = 'C0123P'")).toInt(), 3);
    ASSERT_EQ(script->shown(DialogKind::Modal).size(), 1u);
    EXPECT_EQ(script->shown(DialogKind::Modal)[0].title, QStringLiteral("Print ChargeSlip"));
    EXPECT_TRUE(text.contains(QStringLiteral("C0123P"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ST. JUDE HOSPITAL")));
    EXPECT_EQ(script->shown().back().text, QStringLiteral("Transactions Successfully Saved!"));
    // This patient's own account's company.
    EXPECT_EQ(w.txtCompany->text(),
              conn().scalar(QStringLiteral("SELECT c.Company FROM patient_data.tbPatient p JOIN build_file.tbCoCompany c "
                                           "ON c.AccountNum = p.AccountNum1 WHERE p.IdNum = ?"),
                            {billed()}).toString());
    // After a successful save the grid holds no charged rows.
    EXPECT_TRUE(w.panel().grid().ChargedRows().isEmpty());
    EXPECT_TRUE(logRemarks().contains(QStringLiteral("Open Receivable Entry Form; Click Save and Print; ")));
    EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("I"));
}

TEST_F(ReceivableWindows, AFeeTypedInTheGridPostsWithItsAmountAndQuantityOne)
{
    auto& w = open(billed(), {});
    // The doctor is set again after show, because the first showing clears it.
    w.show();  // its first showing lays the grid out afresh and empties the doctor
    w.panel().doctors().SetRequestingDoctor(QStringLiteral("295"), QStringLiteral("DR. D'ANGELO"));
    w.panel().grid().setCurrentCell(1, 1);
    // The cell at row 1, column 1 is entered so the charge editor opens there for the typed
    // department, code and amount.
    w.panel().grid().grdTable_EnterCell();
    testkit::TypeAtChargeEditor(w, {QStringLiteral("MD"), QStringLiteral("295"), QStringLiteral("500")});
    script->answer(MsgBoxResult::OK);
    w.Command1_Click();
    ASSERT_EQ(script->texts(), QStringList{QStringLiteral("Transactions Successfully Saved!")});
    // The slip holds one line, department MD, code 295, quantity 1, amount 500.00: the typed
    // amount with the default quantity.
    EXPECT_EQ(SlipLines(conn(), w.LastChargeSlip()), QStringList{QStringLiteral("MD 295 1 500.00")});
}

TEST_F(ReceivableWindows, AStoredEmptyDiagnosisCodePassesLikeAnyStoredCode)
{
    // Only a Null code means "picked but never stored".
    Values().blnIsAllowDiagnosis = true;
    // The account's code is set to an empty string, not Null. With the boxes filled, the save must
    // show only the saved message.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = '' WHERE IdNum = ?"), {billed()});
    auto& w = open(billed(), threeRows());
    box("txtPTDiagnosisID")->setText(QStringLiteral("01"));
    box("txtPTDiagnosis")->setText(QStringLiteral("LOW BACK PAIN"));
    script->answer(MsgBoxResult::OK);
    w.Command1_Click();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Transactions Successfully Saved!")});
}

TEST_F(ReceivableWindows, SiteAndDiagnosisSwitchesShowTheirFramesAndTheButtonsLogTheirLines)
{
    auto& v = Values();
    const struct {
        const char* site;
        bool allowDiagnosis;
    } cases[] = {{"DOV", true}, {"XYZ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        v.strClientName = QString::fromLatin1(c.site);
        v.blnIsAllowDiagnosis = c.allowDiagnosis;
        auto& w = open(billed(), {});
        // Of these two cases, the therapist frame is visible only for client name DOV. The
        // diagnosis frame follows blnIsAllowDiagnosis.
        EXPECT_EQ(!w.panel().therapist().isHidden(), c.site == std::string("DOV"));
        auto* diagnosis = entry->findChild<QWidget*>(QStringLiteral("fraPTDiagnosis"));
        ASSERT_NE(diagnosis, nullptr);
        EXPECT_EQ(!diagnosis->isHidden(), c.allowDiagnosis);
        EXPECT_EQ(box("txtDoctor1")->text(), QStringLiteral(" ")) << "the admitting doctor stays blank";
    }
    // One visit's log: Open, the buttons clicked, then Exit's two lines;
    // the close box logs only the window's exit.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET Remarks = '' WHERE EmployeeID = ?"), {employee});
    auto& w = open(billed(), {});
    const QString header = w.txtPatient->text();
    // Ignore leaves the patient header exactly as it was.
    w.cmdIgnore_Click();
    EXPECT_EQ(w.txtPatient->text(), header);
    w.cmdOptions_Click();
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral(
        "Open Receivable Entry Form; Click Ignore; Click Exit; Exit Receivable Entry Form; ")))
        << logRemarks().toStdString();
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET Remarks = '' WHERE EmployeeID = ?"), {employee});
    entry = std::make_unique<receivables::frmReceivableEntry>();
    entry->PutPatient(chosen(billed()));
    // show() runs the load on a window given only a patient, and close() goes through the close
    // box, so only the Open and Exit lines are logged.
    entry->show();  // loads
    entry->close();  // the close box
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Open Receivable Entry Form; Exit Receivable Entry Form; ")))
        << logRemarks().toStdString();
}

TEST_F(ReceivableWindows, TheChoiceOfABilledPatient)
{
    const QString visit = QString::fromLatin1(cases::CompanyVisit);
    const struct {
        const char* name;
        const char* idNum;
        const char* latecharges;  // the value written on the account; nullptr keeps the demo's
        bool refused;
    } cases[] = {
        {"Latecharges 0", cases::BilledLateCharges, "0", true},
        {"Latecharges 1", cases::BilledLateCharges, "1", false},
        {"Latecharges Null", cases::BilledLateCharges, "NULL", false},
        {"a visit closed in the out-patient table", cases::CompanyVisit, "0", true},
        {"a visit open in the out-patient table", cases::CompanyVisit, "1", false},
    };
    // Latecharges 0 refuses with the closed-account text, while 1 and Null both accept. The same
    // rule holds for the visit kept in the out-patient table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QString::fromLatin1(c.idNum);
        // Ids ending in B are updated in tbOutPatient and all others in tbPatient.
        const QString table = id.endsWith(QLatin1Char('B')) ? QStringLiteral("patient_data.tbOutPatient")
                                                            : QStringLiteral("patient_data.tbPatient");
        // The value is spliced into the SQL text rather than bound, so the case "NULL" writes a
        // real Null.
        conn().exec(QStringLiteral("UPDATE %1 SET Latecharges = %2 WHERE IdNum = ?").arg(table, QString::fromLatin1(c.latecharges)),
                    {id});
        charging::chart::BilledPatientRow row;
        row.HospNum = hospNumOf(id);
        // Spaces around the id check that the choice trims it: the accepted patient's IdNum must
        // equal the bare id.
        row.IdNum = QStringLiteral(" ") + id + QStringLiteral(" ");
        row.LastName = QStringLiteral("DELA CRUZ");
        row.FirstName = QStringLiteral("JUAN");
        row.MiddleName = QStringLiteral("P");
        // The birth date is thirty years and one day ago, so the age works out to 30 on any day.
        // The list's age "0" must be replaced by it.
        row.BirthDate = QDate::currentDate().addYears(-30).addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
        row.Age = QStringLiteral("0");
        const auto choice = receivables::ChooseBilledPatient(conn(), row, QString());
        if (c.refused) {
            ASSERT_TRUE(std::holds_alternative<receivables::ChoiceRefusal>(choice));
            EXPECT_EQ(std::get<receivables::ChoiceRefusal>(choice).Text,
                      QStringLiteral("Patient`s account has already been closed.\nIf you have charges to make, pls. "
                                     "notify the Credit/Collections for further instructions."));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<receivables::ReceivablePatient>(choice));
        const auto& p = std::get<receivables::ReceivablePatient>(choice);
        EXPECT_EQ(p.IdNum, id);
        EXPECT_EQ(p.PatientName, QStringLiteral("DELA CRUZ, JUAN P"));
        EXPECT_EQ(p.Age, QStringLiteral("30")) << "age 0 in the list is asked of the laboratory";
        EXPECT_EQ(p.Status, QStringLiteral("0"));
    }
    (void)visit;
}

TEST_F(ReceivableWindows, SelectWithoutAPatientRowDoesNothing)
{
    receivables::frmReceivableSearch w;
    w.Form_Load();
    // Before any search the grid has no patient row, so selecting the current row or row 1 must
    // show nothing.
    w.SelectBilledPatient(w.search->grdTable->Row());
    w.SelectBilledPatient(1);
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(ReceivableWindows, TheSearchOpensTheEntryWindowForTheChosenPatient)
{
    receivables::frmReceivableSearch w;
    w.Form_Load();
    const QString last = conn().scalar(QStringLiteral("SELECT m.LastName FROM patient_data.tbPatient p JOIN "
                                                      "patient_data.tbmaster m ON m.HospNum = p.HospNum WHERE p.IdNum = ?"),
                                       {billed()}).toString();
    // The last name is typed in capitals here and in lower case in the walkthrough, and both must
    // find the patient.
    w.search->txtSearch->setText(last.toUpper());
    ASSERT_TRUE(w.SearchBilledPatients());
    int row = -1;
    for (int r = 1; r < w.search->grdTable->Rows(); ++r)
        if (w.search->grdTable->TextMatrix(r, 2).trimmed() == billed())
            row = r;
    ASSERT_GT(row, 0);
    QString header;
    // entryOpening hands over the entry window as Select opens it; the header's id and patient
    // text are captured there. The rejected answer then closes that window.
    QObject::connect(&w, &receivables::frmReceivableSearch::entryOpening, [&](receivables::frmReceivableEntry& e) {
        header = e.txtId->text() + QLatin1Char('|') + e.txtPatient->text();
    });
    script->answerModal(QDialog::Rejected);
    w.SelectBilledPatient(row);
    EXPECT_TRUE(header.startsWith(billed() + QLatin1Char('|') + last + QStringLiteral(", "))) << header.toStdString();
    // Selecting also sets the program's current IdNum to the chosen account.
    EXPECT_EQ(Values().strCurrentIdNum, billed());
}

TEST_F(ReceivableWindows, RightElevenAsStored)
{
    const struct {
        const char* saved;  // nullptr: no saved rights at all
        bool right;
    } cases[] = {{"|11", true}, {"|2| 11 |3", true}, {"|1|2|110", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        // The row is deleted on every pass, so the null case really has no rights row.
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_UserRights WHERE EmployeeID = '0003'"));
        if (c.saved)
            conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserRights (EmployeeID, EmployeeRights) "
                                       "VALUES ('0003', ?)"),
                        {QString::fromLatin1(c.saved)});
        EXPECT_EQ(receivables::HasCancelRight(conn(), QStringLiteral(" 0003 ")), c.right) << (c.saved ? c.saved : "none");
    }
}

TEST_F(ReceivableWindows, OnA1366By768ScreenTheEntryAndItsListShowEveryNameAndAmountWhole)
{
    Values().blnIsAllowDiagnosis = true;
    // The widest demo texts go into every box, with a twelve-unit row at 106665.00. CutTexts must
    // come back empty for the entry window, its list of charges and its reprint.
    const testkit::WidestTexts widest = testkit::WidestDemoTexts(conn());
    const QByteArray particular = widest.Particular.toUtf8();
    auto& w = open(billed(), {Row("PT", "1024", particular.constData(), "12", "106665.00"),
                              Row("PT", "1001", "HOT PACK", "1", "150.00")});
    // The requesting doctor as either of its pickers writes it, the widest.
    w.panel().doctors().SetRequestingDoctor(QStringLiteral("313"), widest.SurnameDoctor);
    box("txtReferringDoc")->setText(widest.GivenNameDoctor);
    box("txtPF")->setText(widest.FeeDoctor);
    box("txtPTDiagnosis")->setText(widest.Diagnosis);
    box("txtPatient")->setText(widest.PatientName);
    box("txtCompany")->setText(widest.Company);
    // The window's size on that screen: its designed size within the free area.
    const QSize screenRoom(1366 - 16, 768 - 48);
    EXPECT_LE(w.minimumSizeHint().width(), screenRoom.width());
    EXPECT_LE(w.minimumSizeHint().height(), screenRoom.height());
    w.resize(receivables::frmReceivableEntry::DesignedSize().boundedTo(screenRoom));
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(testkit::CutTexts(w).join(u'\n').toStdString(), "");
    w.hide();

    // Its list of charges: a long item, a quantity and an amount of five
    // figures.
    receivables::PostReceivable(conn(), Input(conn(), billed(), {Row("PT", "1024", particular.constData(), "12",
                                                                      "106665.00")}));
    auto context = charging::chart::ChargeListContext::FromProgramValues();
    context.Connection = &conn();
    context.HospNum = hospNumOf(billed());
    context.IdNum = billed();
    receivables::frmReceivableCharges list(context, QStringLiteral("0002"));
    list.show();
    QApplication::processEvents();
    ASSERT_GT(list.mshflexList->Rows(), 1);
    EXPECT_EQ(testkit::CutTexts(list).join(u'\n').toStdString(), "");
    list.hide();
    // And its reprint.
    receivables::frmReceivableReprint reprint;
    reprint.setHospNum(hospNumOf(billed()));
    reprint.setIdNum(billed());
    reprint.show();
    QApplication::processEvents();
    ASSERT_GT(reprint.mshflexReprint->Rows(), 1);
    EXPECT_EQ(testkit::CutTexts(reprint).join(u'\n').toStdString(), "");
    reprint.hide();
}

// A charge clerk without right 11 is refused before any question, and nothing is reversed. A user
// with the right answers Yes, and the reversal takes patient type and room from the list's
// context, not from the program values.
TEST_F(ReceivableWindows, TheListCancelsForThisPatientAndAuditsTheValidatedUser)
{
    const QString slip = post(billed());
    auto& v = Values();
    // What another window left behind must not be posted.
    v.strCurrentPatientType = QStringLiteral("W");
    v.strRoomID = QStringLiteral("999");
    auto context = charging::chart::ChargeListContext::FromProgramValues();
    context.Connection = &conn();
    context.HospNum = hospNumOf(billed());
    context.IdNum = billed();
    context.PatientType = QStringLiteral("I");
    context.RoomID = QStringLiteral("401");
    const auto cancelAs = [&](const char* employee) {
        context.EmployeeCode = QString::fromLatin1(employee);
        receivables::frmReceivableCharges w(context, QStringLiteral("0002"));
        w.Form_Load();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Receivable List of Charges"));
        // The list's cmdCancel[0] button is hidden in the receivable list.
        EXPECT_TRUE(w.cmdCancel[0]->isHidden());
        int row = -1;
        for (int r = 1; r < w.mshflexList->Rows(); ++r)
            if (w.mshflexList->TextMatrix(r, 6) == slip)
                row = r;
        ASSERT_GT(row, 0);
        w.mshflexList->setRow(row);
        w.mshflexList_DblClick();
    };
    // A billed charge is cancelled only with right 11: the charge clerk
    // (rights 3, 8, 9 and 10) is told so before any question.
    script->answer(MsgBoxResult::OK);
    cancelAs("0004");
    // The expected refusal is the text shared::MissingRightText builds for 0004 and
    // CancelBilledCharges.
    EXPECT_EQ(script->last()->text, shared::MissingRightText(QStringLiteral("0004"), shared::Right::CancelBilledCharges));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? "
                                           "AND ReversalOf IS NOT NULL"),
                            {slip}).toInt(),
              0);
    script->answer(MsgBoxResult::Yes);  // and no message after it
    cancelAs("0001");
    const auto rev = conn().query(QStringLiteral("SELECT PatientType, RoomID, UserID FROM billing.tbBillCharges "
                                                 "WHERE ChargeSlip = ? AND ReversalOf IS NOT NULL"),
                                  {slip});
    ASSERT_EQ(rev.rowCount(), 1);
    EXPECT_EQ(rev.text(0, "PatientType"), QStringLiteral("I"));
    EXPECT_EQ(rev.text(0, "RoomID"), QStringLiteral("401"));
    // The audit entry goes to 0002, the user passed to the list's constructor, not to 0001 in the
    // context. It names the cancelled code 1001.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE EmployeeID = '0002' "
                                           "AND Remarks = 'Cancel Assessment : 1001'")).toInt(),
              1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE refnum = ? AND "
                                           "ResultStatus = 'R'"),
                            {slip}).toInt(),
              0) << "the receivable list leaves the logbook alone";
}

// The reprint prints the selected slip as a reprint copy that names the therapist from the slip's
// logbook row. Its cancel, reached by calling the click handler directly because the button is
// hidden at load, reverses the charge only for a user holding right 11.
TEST_F(ReceivableWindows, TheReprintPrintsTheSlipAndCancelsOnlyWithRightEleven)
{
    const QString slip = post(billed());
    Values().strCurrentEmployeeCode = QStringLiteral("0001");
    receivables::frmReceivableReprint w;
    w.setHospNum(hospNumOf(billed()));
    w.setIdNum(billed());
    w.Form_Load();
    EXPECT_TRUE(w.cmdOption[1]->isHidden());
    auto& g = *w.mshflexReprint;
    int row = -1;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 1) == slip)
            row = r;
    ASSERT_GT(row, 0);
    g.setRow(row);
    QString text;
    scriptViewer(text);
    w.cmdOption_Click(0);
    ASSERT_EQ(script->shown(DialogKind::Modal).size(), 1u);
    EXPECT_EQ(script->shown(DialogKind::Modal)[0].title, QStringLiteral("Reprinting of ChargeSlip"));
    EXPECT_TRUE(text.contains(slip)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REPRINT COPY")));
    EXPECT_TRUE(text.contains(QStringLiteral("MARIA REYES, PTRP"))) << "the therapist of the slip's logbook row";

    // A user without right 11 is refused and nothing is reversed.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserRights SET EmployeeRights = '|1|2' WHERE EmployeeID = ?"),
                {w.context().EmployeeCode});
    // The rights are cut to |1|2, so the OK answers an "Access Denied!" message and no reversal is
    // written.
    script->answer(MsgBoxResult::OK);
    w.cmdOption_Click(1);
    EXPECT_TRUE(script->last()->text.startsWith(QStringLiteral("Access Denied!\n")));
    EXPECT_EQ(reversals(slip), 0);

    // With the right: one reversal, no audit entry, the list reloaded.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserRights SET EmployeeRights = '|11' WHERE EmployeeID = ?"),
                {w.context().EmployeeCode});
    const int audits = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail")).toInt();
    g.setRow(row);
    script->answer(MsgBoxResult::Yes);
    w.cmdOption_Click(1);
    EXPECT_EQ(reversals(slip), 1);
    // Unlike the list's cancel, the reprint's cancel adds no audit entry; the total count of audit
    // entries stays the same.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail")).toInt(), audits);
    // The list is reloaded after the cancel, and no row may still show the cancelled slip.
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_NE(g.TextMatrix(r, 1), slip) << "a cancelled charge leaves the list";
}

TEST_F(ReceivableWindows, TheReprintCancelsUnderTheChargesOwnDepartmentAndRoom)
{
    // The list shows six fields; the department and the room come with the
    // rows all the same.
    Values().strCurrentEmployeeCode = QStringLiteral("0001");
    const QString slip =
        receivables::PostReceivable(conn(), Input(conn(), billed(), {Row("MD", "295", "(PF) DR. SANTOS", "1", "800.00")}))
            .ChargeSlipNo;
    receivables::frmReceivableReprint w;
    w.setHospNum(hospNumOf(billed()));
    w.setIdNum(billed());
    w.Form_Load();
    auto& g = *w.mshflexReprint;
    // Selects the row carrying the new slip; the assertion confirms the selection landed on it
    // before the cancel.
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 1) == slip)
            g.setRow(r);
    ASSERT_EQ(g.TextMatrix(g.Row(), 1), slip);
    script->answer(MsgBoxResult::Yes);
    w.cmdOption_Click(1);
    const auto reversal = conn().query(QStringLiteral("SELECT RevenueID, RoomID FROM billing.tbBillCharges "
                                                      "WHERE ChargeSlip = ? AND ReversalOf IS NOT NULL"),
                                       {slip});
    ASSERT_EQ(reversal.rowCount(), 1);
    // The reversal carries the fee's own department MD and room 401, neither of which is among the
    // six fields the list shows.
    EXPECT_EQ(reversal.text(0, QStringLiteral("RevenueID")), QStringLiteral("MD"));
    EXPECT_EQ(reversal.text(0, QStringLiteral("RoomID")), QStringLiteral("401"));
}

} // namespace
} // namespace posting_test
