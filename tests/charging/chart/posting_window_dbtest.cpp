// The save buttons of the chart window: their checks in order, one
// transaction per save, the messages after it, the printed slip.
#include "chart_support.h"
#include "posting_support.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"

#include <QComboBox>
#include "platform/report/Report.h"
#include "platform/report/Document.h"
#include "platform/report/PrinterSource.h"
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include "testkit/ChargeTyping.h"
#include "testkit/HeldChange.h"

namespace posting_test {
namespace {

using charging::chart::frmFinal;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

// Fixture for the save buttons: it opens the window through ChartDb, types rows and doctors, and
// lets each test queue dialog answers on script and inspect what was shown.
class SaveButtons : public chart_test::ChartDb {
protected:
    void TearDown() override
    {
        // The report a test may have loaded is released before the base teardown runs.
        shared::ReleaseReport();
        chart_test::ChartDb::TearDown();
    }

    frmFinal& fill(const QString& id, QVector<charging::panel::ChargeGridRow> rows)
    {
        return fill(contextFor(id), std::move(rows));
    }
    frmFinal& fill(const charging::chart::PatientChartContext& context, QVector<charging::panel::ChargeGridRow> rows)
    {
        auto& w = open(context);
        // Grid rows are numbered from 1, so rows[0] goes to grid row 1.
        for (int i = 0; i < rows.size(); ++i)
            w.panel->grid().SetGridRow(i + 1, rows[i]);
        // The requesting and referring doctors are set so the doctor check passes; tests that
        // probe that check clear these boxes again.
        box("txtDoctorID")->setText(QStringLiteral("295"));
        box("txtDoctor")->setText(QStringLiteral("DR. D'ANGELO"));
        box("txtReferringDocID")->setText(QStringLiteral("296"));
        w.EnableSaveButtons();  // as the panel does once a row has a price
        // Dialogs recorded while opening and filling are dropped, so the assertions see only what
        // the save itself shows.
        script->clearShown();
        return w;
    }
    QVector<charging::panel::ChargeGridRow> twoProceduresAndASupply()
    {
        // Two PT procedures without a location, plus a CS supply with location CSR and inventory
        // code SUP001 that goes through stock. The amounts add to 150.00 + 450.00 + 85.75 =
        // 685.75.
        return {Row("PT", "1001", "HOT PACK", "2", "150.00"), Row("PT", "1002", "ULTRASOUND", "1", "450.00"),
                Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85.75", "CSR", "SUP001")};
    }
    QStringList gridRows(frmFinal& w)
    {
        QStringList out;
        for (const auto& row : w.panel->grid().Rows())
            out << row.Department + QLatin1Char('|') + row.Code;
        return out;
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    // Counts modal dialogs only, such as the slip viewer; message boxes are not included.
    int modalCount() { return int(script->shown(DialogKind::Modal).size()); }
    long long slipRows(const QString& slip)
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ?"), {slip}).toLongLong();
    }
};

TEST_F(SaveButtons, SavePrintPostsPrintsInTheViewerAndThenSaysSaved)
{
    // With direct print off, the slip opens in a modal viewer before the saved message appears.
    Values().blnIsDirectPrint = false;
    SetCounters(conn(), 5000, 100);
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), twoProceduresAndASupply());
    w.panel->grid().ComputeTotalCharges();
    ASSERT_NE(box("txtGross")->text(), QStringLiteral("0.00"));
    // Answers are consumed in order of appearance: the viewer is accepted first, then the saved
    // message gets OK.
    script->answerModal(QDialog::Accepted).answer(MsgBoxResult::OK);  // the slip viewer, then "saved"
    w.cmdSave_Click();
    // The "C<counter>P" form: the counter set to 5000 gives "C5000P".
    EXPECT_EQ(w.strChargeSlipNo, QStringLiteral("C5000P"));
    EXPECT_EQ(slipRows(QStringLiteral("C5000P")), 3);
    const auto modals = script->shown(DialogKind::Modal);
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, QStringLiteral("Print ChargeSlip"));
    ASSERT_FALSE(script->shown().empty());
    EXPECT_EQ(script->shown().back().text, QStringLiteral("Transactions Successfully Saved!"));
    EXPECT_EQ(script->shown().back().title, QStringLiteral("Message"));
    // A successful save resets the window: one empty grid row, zero gross and an empty doctor box,
    // while the Save button stays enabled.
    EXPECT_EQ(gridRows(w), QStringList{QStringLiteral("|")});
    EXPECT_EQ(box("txtGross")->text(), QStringLiteral("0.00")) << "the emptied grid totals nothing";
    EXPECT_TRUE(box("txtDoctorID")->text().isEmpty());
    EXPECT_TRUE(logRemarks().contains(QStringLiteral("Click Save and Print; ")));
    // Exactly one audit entry names the patient and the slip number in parentheses.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks = ?"),
                            {QStringLiteral("Save / Print Charges for Patient: ") + w.txtPatient->text()
                             + QStringLiteral(" ( C5000P ) ")}).toInt(), 1);
    EXPECT_TRUE(w.cmdSave->isEnabled());
    const auto params = w.ChargeSlipParams();
    // The nine report parameters begin with the slip number, the third is the department and the
    // last is the copy label.
    ASSERT_EQ(params.size(), 9);
    EXPECT_EQ(params[0].toString(), QStringLiteral("C5000P"));
    EXPECT_EQ(params[2].toString(), QStringLiteral("PT"));
    EXPECT_EQ(params[8].toString(), QStringLiteral("ORIGINAL COPY"));
}

TEST_F(SaveButtons, DirectPrintOpensNoViewer)
{
    Values().blnIsDirectPrint = true;
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), twoProceduresAndASupply());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    // The override sends the default printer to a PDF in the temporary directory, so a non-empty
    // file shows the slip was printed without any viewer.
    platform::report::PrinterOverride printer([&] { return platform::report::pdfPrinter(pdf); });
    // Only the saved message is answered, because direct print is expected to open no modal.
    script->answer(MsgBoxResult::OK);  // saved
    w.cmdSave_Click();
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "printed on the default printer";
    EXPECT_EQ(modalCount(), 0);
    EXPECT_EQ(script->shown().back().text, QStringLiteral("Transactions Successfully Saved!"));
    EXPECT_EQ(slipRows(w.strChargeSlipNo), 3);
}

TEST_F(SaveButtons, SaveNeitherPrintsNorWritesTheSavePrintEntry)
{
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), twoProceduresAndASupply());
    script->answer(MsgBoxResult::OK);
    // Command1 is the plain save: it opens no viewer and writes no Save / Print audit entry, yet
    // it logs the same click remark as Save and Print.
    w.Command1_Click();
    EXPECT_EQ(modalCount(), 0);
    EXPECT_EQ(script->shown().back().text, QStringLiteral("Transactions Successfully Saved!"));
    EXPECT_EQ(slipRows(w.strChargeSlipNo), 3);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks LIKE 'Save / Print%'")).toInt(), 0);
    EXPECT_TRUE(logRemarks().contains(QStringLiteral("Click Save and Print; ")));
}

TEST_F(SaveButtons, AFailedSaveKeepsTheGridSaysWhatFailedAndNeverSaysSaved)
{
    // Counters are set and then snapshotted so the test can show that a failed posting consumes no
    // slip number.
    SetCounters(conn(), 6000, 200);
    const Counters counters = ReadCounters(conn());
    auto rows = twoProceduresAndASupply();
    // A supply row without a location makes the posting fail inside its transaction, after the
    // window's own checks have passed.
    rows[2].LocationID.clear();
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), rows);
    const QStringList typed = gridRows(w);
    const Written written = ReadWritten(conn());
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    // The failure leaves everything as typed: grid rows, counters, table counts and the doctor
    // box. The message starts "The charges were not saved;" and names the inventory location.
    EXPECT_EQ(gridRows(w), typed);
    EXPECT_EQ(ReadCounters(conn()), counters);
    EXPECT_EQ(ReadWritten(conn()), written);
    EXPECT_FALSE(script->texts().contains(QStringLiteral("Transactions Successfully Saved!")));
    ASSERT_FALSE(script->shown().empty());
    EXPECT_TRUE(script->shown().back().text.startsWith(QStringLiteral("The charges were not saved;")));
    EXPECT_TRUE(script->shown().back().text.contains(QStringLiteral("inventory location")));
    // The click remark is written only when the save succeeds.
    EXPECT_FALSE(logRemarks().contains(QStringLiteral("Click Save and Print; ")));
    EXPECT_EQ(box("txtDoctorID")->text(), QStringLiteral("295"));
}

TEST_F(SaveButtons, ChecksRunInOrderAndARefusalUsesNoNumber)
{
    struct Case {
        const char* name;
        QVector<charging::panel::ChargeGridRow> rows;
        bool doctor;
        bool diagnosisSwitch;
        QString text;
        QString title;
    };
    // The cases are listed in the order the checks run: an empty amount is refused before a
    // missing doctor, and a missing doctor before empty diagnosis boxes. A negative amount passes
    // those checks and is refused during the posting, with a quantity message under "Assessment".
    // Each title is compared exactly as the window shows it.
    const Case table[] = {
        {"zero amount before the doctor", {Row("PT", "1001", "HOT PACK", "1", "")}, false, false,
         QStringLiteral("You cannot post zero amount. Please check your entry."), QStringLiteral("Message")},
        {"doctor", {Row("PT", "1001", "HOT PACK", "1", "150.00")}, false, false,
         QStringLiteral("Enter requesting doctor before saving."), QStringLiteral("MEssage")},
        {"diagnosis boxes", {Row("PT", "1001", "HOT PACK", "1", "150.00")}, true, true,
         QStringLiteral("Enter PT Diagnosis before saving."), QStringLiteral("Message")},
        {"negative amount inside the posting", {Row("PT", "1001", "HOT PACK", "1", "150.00"), Row("PT", "1002", "TENS", "1", "-5.00")},
         true, false, QStringLiteral("Please enter the quantity for the exam TENS."), QStringLiteral("Assessment")},
    };
    for (const Case& c : table) {
        // A fresh snapshot is taken for each case, since all cases share one database.
        const Counters counters = ReadCounters(conn());
        const Written written = ReadWritten(conn());
        // Turning diagnosis on is what makes the empty diagnosis boxes a refusal.
        Values().blnIsAllowDiagnosis = c.diagnosisSwitch;
        auto& w = fill(QString::fromLatin1(cases::OpenWardA), c.rows);
        if (!c.doctor) {
            box("txtDoctorID")->clear();
            box("txtDoctor")->clear();
        }
        if (c.diagnosisSwitch) {
            box("txtPTDiagnosisID")->clear();
            box("txtPTDiagnosis")->clear();
        }
        script->answer(MsgBoxResult::OK);
        w.cmdSave_Click();
        // Each refusal shows exactly one dialog; on failure, every shown text is printed to tell
        // which check fired.
        ASSERT_EQ(script->shown().size(), 1u) << c.name << ": " << script->texts().join('|').toStdString();
        EXPECT_EQ(script->shown()[0].text, c.text) << c.name;
        EXPECT_EQ(script->shown()[0].title, c.title) << c.name;
        // Unchanged counters show that a refusal takes no slip or lab number; unchanged counts
        // show that it writes nothing.
        EXPECT_EQ(ReadCounters(conn()), counters) << c.name;
        EXPECT_EQ(ReadWritten(conn()), written) << c.name;
        EXPECT_EQ(w.panel->grid().GridRow(1).Code, QStringLiteral("1001")) << c.name;
    }
}

TEST_F(SaveButtons, StoredDiagnosisMissingRefusesBothButtons)
{
    Values().blnIsAllowDiagnosis = true;
    for (int button = 0; button < 2; ++button) {
        // NoDiagnosis has no diagnosis in its stored record, so filled boxes are not enough;
        // button 0 is Save and Print and button 1 is Save, and both refuse with the same text.
        auto& w = fill(QString::fromLatin1(cases::NoDiagnosis), {Row("PT", "1001", "HOT PACK", "1", "150.00")});
        box("txtPTDiagnosisID")->setText(QStringLiteral("01"));
        box("txtPTDiagnosis")->setText(QStringLiteral("LOW BACK PAIN"));
        const Counters counters = ReadCounters(conn());
        const Written written = ReadWritten(conn());
        script->answer(MsgBoxResult::OK);
        button == 0 ? w.cmdSave_Click() : w.Command1_Click();
        EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Enter PT Diagnosis and click OK before saving.")}) << button;
        EXPECT_EQ(ReadWritten(conn()), written) << button;
        EXPECT_EQ(ReadCounters(conn()), counters) << button;
        EXPECT_EQ(w.panel->grid().GridRow(1).Code, QStringLiteral("1001")) << button;
    }
}

// The stored diagnosis is read inside the save: one emptied at another
// workstation while the save waits for it refuses the save.
TEST_F(SaveButtons, AStoredDiagnosisEmptiedWhileTheSaveWaitsRefusesIt)
{
    Values().blnIsAllowDiagnosis = true;
    const QString id = QString::fromLatin1(cases::OpenWardA);
    auto& w = fill(id, {Row("PT", "1001", "HOT PACK", "1", "150.00")});
    box("txtPTDiagnosisID")->setText(QStringLiteral("01"));
    box("txtPTDiagnosis")->setText(QStringLiteral("LOW BACK PAIN"));
    // A code is stored first, so the record passes the check until the other connection empties
    // it.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = '01' WHERE IdNum = ?"), {id});
    const Counters counters = ReadCounters(conn());
    const Written written = ReadWritten(conn());
    script->answer(MsgBoxResult::OK);
    // The change that sets the code to NULL runs on a second connection opened from the same
    // connection settings.
    testkit::HeldChange emptied(db().settingText(), [id](his::db::Connection& other) {
        other.exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = NULL WHERE IdNum = ?"), {id});
    });
    w.cmdSave_Click();
    EXPECT_EQ(emptied.committed(), QString());
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Enter PT Diagnosis and click OK before saving.")});
    EXPECT_EQ(ReadWritten(conn()), written);
    EXPECT_EQ(ReadCounters(conn()), counters);
}

TEST_F(SaveButtons, AStoredEmptyDiagnosisCodePassesLikeAnyStoredCode)
{
    // Only a Null code means "picked but never stored".
    Values().blnIsAllowDiagnosis = true;
    const QString id = QString::fromLatin1(cases::NoDiagnosis);
    // An empty string, not NULL, is stored for the patient that otherwise has no diagnosis, and
    // the save goes through with one ledger line.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = '' WHERE IdNum = ?"), {id});
    auto& w = fill(id, {Row("PT", "1001", "HOT PACK", "1", "150.00")});
    box("txtPTDiagnosisID")->setText(QStringLiteral("01"));
    box("txtPTDiagnosis")->setText(QStringLiteral("LOW BACK PAIN"));
    script->answer(MsgBoxResult::OK);
    w.Command1_Click();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Transactions Successfully Saved!")});
    EXPECT_EQ(slipRows(w.strChargeSlipNo), 1);
}

TEST_F(SaveButtons, AFeeTypedInTheGridPostsWithItsAmountAndQuantityOne)
{
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), {});
    // The window is shown and row 1's first cell is entered, so the three values are typed through
    // the charge editor.
    w.show();
    w.panel->grid().setCurrentCell(1, 1);
    w.panel->grid().grdTable_EnterCell();
    testkit::TypeAtChargeEditor(w, {QStringLiteral("MD"), QStringLiteral("295"), QStringLiteral("500")});
    script->answer(MsgBoxResult::OK);
    w.Command1_Click();
    ASSERT_EQ(script->texts(), QStringList{QStringLiteral("Transactions Successfully Saved!")});
    // No quantity was typed, yet the fee posts with quantity 1 and the typed 500.00 as its amount.
    EXPECT_EQ(SlipLines(conn(), w.strChargeSlipNo), QStringList{QStringLiteral("MD 295 1 500.00")});
}

TEST_F(SaveButtons, AnIdWithoutARecordPassesTheStoredDiagnosisCheck)
{
    // No admission or visit row holds a diagnosis to check: the save goes on,
    // and the posting refuses the ID that names no patient.
    Values().blnIsAllowDiagnosis = true;
    charging::chart::PatientChartContext context = contextFor(QString::fromLatin1(cases::OpenWardA));
    // This ID has no admission or visit row, so no stored diagnosis is found and the refusal comes
    // from the posting instead.
    context.IdNum = QStringLiteral("999999");
    auto& w = fill(context, {Row("PT", "1001", "HOT PACK", "1", "150.00")});
    box("txtPTDiagnosisID")->setText(QStringLiteral("01"));
    box("txtPTDiagnosis")->setText(QStringLiteral("LOW BACK PAIN"));
    const Written written = ReadWritten(conn());
    script->answer(MsgBoxResult::OK);
    w.Command1_Click();
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->texts()[0].startsWith(QStringLiteral("The charges were not saved;")));
    EXPECT_TRUE(script->texts()[0].contains(QStringLiteral("There is no admission or visit")));
    EXPECT_EQ(ReadWritten(conn()), written);
}

TEST_F(SaveButtons, CancelledValidationPostsNothingAndSaysNothing)
{
    // Validation on makes the save open a modal first; answering it with 0 stops the save before
    // any message or write.
    Values().blnIsAllowValidate = true;
    const Written written = ReadWritten(conn());
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), twoProceduresAndASupply());
    script->answerModal(0);
    w.cmdSave_Click();
    EXPECT_EQ(script->shown(DialogKind::Message).size(), 0u);
    EXPECT_EQ(ReadWritten(conn()), written);
    EXPECT_EQ(w.panel->grid().GridRow(1).Code, QStringLiteral("1001"));
}

TEST_F(SaveButtons, TheSlipPrintsTheSavedLines)
{
    // Company name and address print as the slip's first two lines.
    Values().strCompanyName = QStringLiteral("ST. RAPHAEL'S MEDICAL CENTER");
    Values().strCompanyAddress = QStringLiteral("12 MABINI ST., QUEZON CITY");
    SetCounters(conn(), 7000, 300);
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), twoProceduresAndASupply());
    // The technician's edit text prints as the slip's Therapist line.
    control<QComboBox>("cboTechnician")->setEditText(QStringLiteral("MARIA REYES, PTRP"));
    // The slip prints the diagnosis the patient's record holds.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisOthers = NULL, PTDiagnosisID = "
                               "(SELECT Code FROM clinical_area.tbcoPTDiagnosis WHERE Diagnosis = 'LOW BACK PAIN') "
                               "WHERE IdNum = ?"),
                {QString::fromLatin1(cases::OpenWardA)});
    script->answer(MsgBoxResult::OK);
    w.Command1_Click();
    // Set after the save but before ChargeSlipParams is read, this name prints as the preparer
    // line.
    w.strPostingUserName = QStringLiteral("PREPARED BY CLERK");
    ASSERT_EQ(w.strChargeSlipNo, QStringLiteral("C7000P"));
    shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("Chargeslip.RPT")), w.ChargeSlipParams());
    auto* report = shared::OpenReport();
    ASSERT_NE(report, nullptr);
    const auto doc = report->run();
    QStringList lines = doc.pageLines(0);
    ASSERT_EQ(lines.size(), 18) << lines.join('\n').toStdString();
    // The posting time and the print time are the clock's.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Slip No.: C7000P Date: "))) << lines[4].toStdString();
    EXPECT_TRUE(lines[17].startsWith(QStringLiteral("Printed "))) << lines[17].toStdString();
    EXPECT_TRUE(lines[17].endsWith(QStringLiteral(" Page 1 of 1"))) << lines[17].toStdString();
    lines.removeAt(17);
    lines.removeAt(4);
    // The supply prints under its item master name, not the "ELASTIC BANDAGE" typed in the grid.
    const QString item = conn().scalar(QStringLiteral("SELECT ItemName FROM inventory.tbInvMaster WHERE ItemID = 'SUP001'")).toString();
    // The totals show that Amount is not multiplied by Qty: HOT PACK at quantity 2 prints 150.00,
    // and TOTAL is 150.00 + 450.00 + 85.75 = 685.75.
    const QStringList expected = {
        QStringLiteral("ST. RAPHAEL'S MEDICAL CENTER"),
        QStringLiteral("12 MABINI ST., QUEZON CITY"),
        QStringLiteral("REHABILITATION MEDICINE - CHARGE SLIP"),
        QStringLiteral("ORIGINAL COPY"),
        QStringLiteral("Patient: ") + w.txtPatient->text(),
        QStringLiteral("Hospital No.: 0000001 Adm./Visit No.: 100001 Room: ") + w.txtRoom->text(),
        QStringLiteral("Requesting Doctor: DR. D'ANGELO"),
        QStringLiteral("Code Particulars Qty Amount"),
        QStringLiteral("1001 HOT PACK 2 150.00"),
        QStringLiteral("1002 ULTRASOUND 1 450.00"),
        QStringLiteral("SUP001 ") + item + QStringLiteral(" 1 85.75"),
        QStringLiteral("TOTAL 685.75"),
        QStringLiteral("Therapist: MARIA REYES, PTRP"),
        QStringLiteral("PT Diagnosis: LOW BACK PAIN"),
        QStringLiteral("PREPARED BY CLERK"),
        QStringLiteral("Prepared by Patient / Watcher"),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(SaveButtons, TheSlipNamesTheRequestingDoctorWhenAFeeComesFirst)
{
    // The fee line is its own doctor's; the slip's heading still names the
    // doctor who requested the charges.
    auto rows = twoProceduresAndASupply();
    // A professional fee row with item 295 is put first; its ledger line must carry DoctorID 295,
    // trimmed before comparison.
    rows.prepend(Row("MD", "295", "(PF) DR. MAGSAYSAY, LEONORA", "1", "1500.00"));
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), rows);
    script->answer(MsgBoxResult::OK);
    w.Command1_Click();
    ASSERT_FALSE(w.strChargeSlipNo.isEmpty());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT DoctorID FROM billing.tbBillCharges WHERE ChargeSlip = ? AND RevenueID = 'MD'"),
                            {w.strChargeSlipNo}).toString().trimmed(),
              QStringLiteral("295"));
    shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("Chargeslip.RPT")), w.ChargeSlipParams());
    auto* report = shared::OpenReport();
    ASSERT_NE(report, nullptr);
    const QStringList lines = report->run().pageLines(0);
    EXPECT_TRUE(lines.contains(QStringLiteral("Requesting Doctor: DR. D'ANGELO"))) << lines.join('\n').toStdString();
}

TEST_F(SaveButtons, TheSlipPrintsTheDiagnosisThePatientsRecordHolds)
{
    // OTHERS prints its free text, a code its description; what the frame
    // still shows (another workstation may have stored another diagnosis
    // since) is not printed.
    const QString id = QString::fromLatin1(cases::OpenWardA);
    auto& w = fill(id, twoProceduresAndASupply());
    // Writes both the code and the free text to the patient's record, bypassing the window.
    const auto store = [&](const QString& code, const QString& others) {
        conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = ?, PTDiagnosisOthers = ? WHERE IdNum = ?"),
                    {code, others, id});
    };
    // Code "00" with stored free text, while the frame shows a different text: parameter 7 must
    // carry the stored text.
    store(QStringLiteral("00"), QStringLiteral("POST-STROKE WEAKNESS"));
    box("txtPTDiagnosis")->setText(QStringLiteral("OTHERS"));
    box("txtDiagnosisOthers")->setText(QStringLiteral("SHOWN, NOT STORED"));
    EXPECT_EQ(w.ChargeSlipParams()[7].toString(), QStringLiteral("POST-STROKE WEAKNESS"));
    // The first code other than "00" checks the other branch, where the parameter is that code's
    // description.
    const platform::RowSet code = conn().query(
        QStringLiteral("SELECT Code, Diagnosis FROM clinical_area.tbcoPTDiagnosis WHERE Code <> '00' ORDER BY Code LIMIT 1"));
    ASSERT_EQ(code.rowCount(), 1);
    store(code.text(0, 0), QString());
    EXPECT_EQ(w.ChargeSlipParams()[7].toString(), code.text(0, 1));
}

TEST_F(SaveButtons, ASaveFromTheRequestListPostsAsARequestAndClosesWithoutAsking)
{
    // As the pending-request list leaves them when it opens the window.
    Values().blnOpenedFromRequestList = true;
    // The global flags and the context are both set, as for a window opened from the request list.
    Values().blnRequestMode = true;
    auto context = contextFor(QString::fromLatin1(cases::OpenWardA));
    context.OpenedFromRequestList = true;
    context.RequestMode = true;
    auto& w = fill(context, twoProceduresAndASupply());
    script->answer(MsgBoxResult::OK);
    w.Command1_Click();
    // A successful save clears both flags and closes without the exit question; every line,
    // including the supply, is posted with Source 'R'.
    EXPECT_FALSE(Values().blnRequestMode);
    EXPECT_FALSE(Values().blnOpenedFromRequestList);
    EXPECT_FALSE(script->texts().contains(QStringLiteral("Are You Sure To Exit Program?")));
    EXPECT_TRUE(script->texts().contains(QStringLiteral("Transactions Successfully Saved!")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND Source = 'R'"),
                            {w.strChargeSlipNo}).toInt(), 3);  // the supply too
}

TEST_F(SaveButtons, IgnoreKeepsEveryRow)
{
    auto& w = fill(QString::fromLatin1(cases::OpenWardA), twoProceduresAndASupply());
    const QStringList typed = gridRows(w);
    // Ignore leaves all rows in place and logs its own click remark.
    w.cmdIgnore_Click();
    EXPECT_EQ(gridRows(w), typed);
    EXPECT_TRUE(logRemarks().contains(QStringLiteral("Click Ignore; ")));
}

} // namespace
} // namespace posting_test
