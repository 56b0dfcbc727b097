// The patient's statements: the ledger and the complete statement take both
// keys from the one patient chosen in the patient list (and say so when none
// is), read the header from the statement procedure, and hand their report
// seventeen and sixteen values and their subreports their own; the ledger's
// workbook holds its subreports' lines and totals.
#include "report_support.h"

#include "admin/PatientLedger.h"
#include "his/db/demo/DemoCases.h"
#include "shared/ProgramValues.h"
#include "shared/report/frmReportViewer.h"
#include "shared/windows/WindowRegistry.h"
#include "his/db/Decimal.h"
#include "testkit/WorkbookReader.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace reports_test;
using admin::Loader;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

// A main window whose patient list has these keys on its chosen row.
struct ChosenShell : shared::Shell {
    // Tests set these keys before running an action, and ChosenPatient hands them back unchanged;
    // a default-constructed value stands for a patient list with no chosen row.
    ChosenPatientKeys keys;
    // The other overrides return nothing or do nothing, so installing this shell supplies only the
    // chosen keys.
    QMdiArea* MdiArea() override { return nullptr; }
    void StopBonzi() override {}
    void ShowPatientList() override {}
    void ResetPatientListLinks(bool) override {}
    ChosenPatientKeys ChosenPatient() override { return keys; }
};

// Every test here runs against the report database with the ChosenShell installed, so the toolbar
// and menu actions read their keys from the shell field.
class PatientLedger : public ReportDb {
protected:
    void SetUp() override
    {
        ReportDb::SetUp();
        // The shell is installed only after the base setup and removed before the base teardown,
        // so every action a test runs sees this fixture's shell, and no later test is left holding
        // a pointer to a member that is destroyed with the fixture.
        shared::Shell::install(&shell);
    }
    void TearDown() override
    {
        shared::Shell::install(nullptr);
        ReportDb::TearDown();
    }
    ChosenShell shell;
};

} // namespace

// Address two follows one blank unless address two is null. An empty address two still adds the
// blank, and a null address one counts as empty text, so only two nulls give a null result.
TEST(StatementAddress, AddressTwoFollowsAfterOneBlankUnlessItIsNull)
{
    // A null QVariant of string type, which differs from an empty string in the calls below.
    const QVariant null(QMetaType(QMetaType::QString));
    EXPECT_EQ(admin::StatementAddress(QStringLiteral("12 MAIN ST."), QStringLiteral("NORTH CITY")),
              QStringLiteral("12 MAIN ST. NORTH CITY"));
    EXPECT_EQ(admin::StatementAddress(QStringLiteral("12 MAIN ST."), null), QStringLiteral("12 MAIN ST."));
    // Address two is empty here, not null, so the joining blank is kept at the end.
    EXPECT_EQ(admin::StatementAddress(QStringLiteral("12 MAIN ST."), QStringLiteral("")), QStringLiteral("12 MAIN ST. "));
    // The null first part adds no text, but the blank still comes before the second part.
    EXPECT_EQ(admin::StatementAddress(null, QStringLiteral("NORTH CITY")), QStringLiteral(" NORTH CITY"));
    EXPECT_EQ(admin::StatementAddress(null, null), QString());
}

TEST_F(PatientLedger, TheLedgerOfTheChosenPatientHasSeventeenValuesAndItsTwoSubreports)
{
    // Both keys are padded. The checks below expect the ID trimmed in the first value and the
    // hospital number without its padding in the seventh.
    shell.keys = {QStringLiteral(" 0000001 "), QStringLiteral(" 100001 ")};
    RecordingCalls recorded;
    run(QStringLiteral("Show_PatientLedger"));
    // Four calls come in order: the main load, the HospitalBill and MedicalFee subreports, and the
    // preview.
    ASSERT_EQ(recorded.calls.size(), 4u);

    const Call& load = recorded.calls[0];
    EXPECT_EQ(load.file, QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.rpt"));
    EXPECT_EQ(load.loader, Loader::LoadReport_Database);
    EXPECT_EQ(load.database, QStringLiteral("BILLING"));
    // The loaded values are turned into strings, so the indexes below are positions in the
    // report's seventeen parameters.
    const QStringList v = RecordingCalls::texts(load.values);
    ASSERT_EQ(v.size(), 17);
    EXPECT_EQ(v[0], QStringLiteral("100001")) << "the ID, trimmed";
    EXPECT_FALSE(v[1].isEmpty()) << "the account";
    EXPECT_EQ(v[2], Values().strCompanyAddress);
    // Prefix checks pin the demo patient's name and street, and leave whatever follows them open.
    EXPECT_TRUE(v[3].startsWith(QStringLiteral("SANTIAGO, ROBERTO"))) << v[3].toStdString();
    EXPECT_TRUE(v[4].startsWith(QStringLiteral("422 DEL PILAR ST."))) << v[4].toStdString();
    EXPECT_EQ(v[6], QStringLiteral("0000001"));
    EXPECT_EQ(v[7], QStringLiteral("12/12/2026"));
    EXPECT_EQ(v[8], QString()) << "not discharged";
    EXPECT_FALSE(v[9].isEmpty()) << "the room";
    EXPECT_TRUE(v[10].contains(u'.')) << "the room rate";
    EXPECT_EQ(v[11], QStringLiteral("08:00 AM"));
    EXPECT_EQ(v[13], user->employeename());
    // The last three values are two empty strings and the department code "PT".
    EXPECT_EQ(v.mid(14), (QStringList{QString(), QString(), QStringLiteral("PT")}));

    EXPECT_EQ(recorded.calls[1].kind, Call::SubReport);
    EXPECT_EQ(recorded.calls[1].file, QStringLiteral("HospitalBill"));
    EXPECT_EQ(recorded.calls[1].database, QStringLiteral("BILLING"));
    EXPECT_EQ(recorded.calls[1].values, (QVariantList{QStringLiteral("100001")}));
    EXPECT_EQ(recorded.calls[2].file, QStringLiteral("MedicalFee"));
    // MedicalFee gets the ID and a second value of zero.
    EXPECT_EQ(recorded.calls[2].values, (QVariantList{QStringLiteral("100001"), 0}));
    // Equality alone would also accept a zero of another numeric type, so the type is pinned to
    // int.
    EXPECT_EQ(recorded.calls[2].values[1].typeId(), QMetaType::Int) << "the integer 0";
    EXPECT_EQ(recorded.calls[3].kind, Call::Preview);
    EXPECT_EQ(recorded.calls[3].caption, QStringLiteral("Patient Ledger"));
    // The ledger previews without a group tree and is not sent straight to the printer.
    EXPECT_FALSE(recorded.calls[3].groupTree);
    EXPECT_FALSE(recorded.calls[3].directPrint);
}

// This calls the print function directly, without going through the shell, with keys that match no
// row in the database.
TEST_F(PatientLedger, KeysThatMatchNothingPrintAnEmptyHeaderKeepingTheHospitalNumberAsGiven)
{
    RecordingCalls recorded;
    admin::Print_PatientLedger(QStringLiteral(" 0000099 "), QStringLiteral(" 999999 "));
    ASSERT_EQ(recorded.calls.size(), 4u);
    const QStringList v = RecordingCalls::texts(recorded.calls[0].values);
    ASSERT_EQ(v.size(), 17);
    EXPECT_EQ(v[0], QStringLiteral("999999"));
    // With no header row found, the hospital number passes through exactly as given, padding
    // included, while the ID is still trimmed.
    EXPECT_EQ(v[6], QStringLiteral(" 0000099 ")) << "untrimmed, as it was passed";
    // Every header field that comes from the statement lookup is empty. The company address (index
    // 2), the user (13) and the last three values are not checked here.
    for (int i : {1, 3, 4, 5, 7, 8, 9, 10, 11, 12})
        EXPECT_EQ(v[i], QString()) << i;
}

TEST_F(PatientLedger, TheHospitalNumberMustBelongToTheChosenAdmission)
{
    // An admission of another patient's hospital number names no statement.
    RecordingCalls recorded;
    // The admission OpenWardA is paired with hospital number 0000002, and the lookup needs both to
    // match. The patient name (index 3) therefore comes back empty.
    admin::Print_PatientLedger(QStringLiteral("0000002"), QString::fromLatin1(cases::OpenWardA));
    EXPECT_EQ(RecordingCalls::texts(recorded.calls[0].values)[3], QString());
}

TEST_F(PatientLedger, TheCompleteStatementHasSixteenValuesEndingWithTheBillAndTheAccountInBothSubreports)
{
    // A billed visit: its bill date and time close the list.
    const auto row = conn().query(QStringLiteral("SELECT HospNum, AccountNum FROM patient_data.tbOutPatient WHERE IdNum = ?"),
                                  {QString::fromLatin1(cases::BilledVisit)});
    // Both keys come from the same outpatient row, so they match the billed visit's statement.
    shell.keys = {row.text(0, QStringLiteral("HospNum")), QString::fromLatin1(cases::BilledVisit)};
    const QString account = row.text(0, QStringLiteral("AccountNum"));
    RecordingCalls recorded;
    // The complete statement is reached through the receivables menu item and uses the same
    // chosen-patient keys as the ledger.
    run(QStringLiteral("mnuReceivableSo"));
    ASSERT_EQ(recorded.calls.size(), 4u);
    EXPECT_EQ(recorded.calls[0].file, QStringLiteral("SOACompleteDetailed.rpt"));
    const QStringList v = RecordingCalls::texts(recorded.calls[0].values);
    ASSERT_EQ(v.size(), 16);
    EXPECT_EQ(v[1], account);
    EXPECT_EQ(v[9], QStringLiteral("OPD"));
    EXPECT_FALSE(v[14].isEmpty()) << "the bill date";
    // The bill time ends in AM or PM, so a trailing "M" shows a twelve-hour time was formatted.
    EXPECT_TRUE(v[15].endsWith(QStringLiteral("M"))) << "the bill time " << v[15].toStdString();
    // Calls 1 and 2 are the two subreports, and each receives the visit ID and the account number
    // as text.
    for (int s : {1, 2})
        EXPECT_EQ(RecordingCalls::texts(recorded.calls[size_t(s)].values),
                  (QStringList{QString::fromLatin1(cases::BilledVisit), account}));
    EXPECT_EQ(recorded.calls[3].caption, QStringLiteral("Patient Ledger"));
}

TEST_F(PatientLedger, TheToolbarButtonPrintsForAUserWithoutTheReportRightAndTheMenuItemDoesNot)
{
    // This user's rights list has no report right, yet the toolbar action below still prints.
    logIn(QString::fromLatin1(cases::StaffTherapist));  // |3|4|6|7|12|13: no report right
    shell.keys = {QStringLiteral("0000001"), QStringLiteral("100001")};
    RecordingCalls recorded;
    run(QStringLiteral("Show_PatientLedger"));
    ASSERT_EQ(recorded.calls.size(), 4u);
    EXPECT_EQ(recorded.calls[0].file, QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.rpt"));
    // The toolbar path showed no message box at all.
    EXPECT_TRUE(script->texts().isEmpty());

    // An OK answer is queued for the refusal message the menu item is expected to show.
    script->answer(MsgBoxResult::OK);
    run(QStringLiteral("mnuPatientsLedger"));
    // The count is still four, so the menu item added no load, subreport or preview.
    EXPECT_EQ(recorded.calls.size(), 4u);
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("You have no right to print the department's reports.")});
}

TEST_F(PatientLedger, WithNoPatientChosenTheUserIsToldAndNothingPrints)
{
    RecordingCalls recorded;
    // There are two cases of no usable choice: no keys at all, and a hospital number with an empty
    // ID.
    for (const auto& keys : {shared::Shell::ChosenPatientKeys{}, shared::Shell::ChosenPatientKeys{QStringLiteral("0000001"), QString()}}) {
        shell.keys = keys;
        script->answer(MsgBoxResult::OK);
        run(QStringLiteral("Show_PatientLedger"));
    }
    // Removing the shell shows that the menu item also refuses, with the same message, when no
    // main window is installed.
    shared::Shell::install(nullptr);  // no main window at all
    script->answer(MsgBoxResult::OK);
    run(QStringLiteral("mnuPatientsLedger"));
    EXPECT_TRUE(recorded.calls.empty());
    // There is one message per attempt: two from the toolbar loop and one from the menu item.
    EXPECT_EQ(script->texts(), QStringList(3, QStringLiteral("Choose the patient in the patient list first.")));
    EXPECT_EQ(script->shown(DialogKind::Message)[0].title, QStringLiteral("Patient Ledger"));
}

TEST_F(PatientLedger, TheLedgerPrintsTheAdmissionsChargesAndWhatIsDue)
{
    // The report service itself: the statement of the first demo admission.
    shell.keys = {QStringLiteral("0000001"), QString::fromLatin1(cases::OpenWardA)};
    QString page;
    // The modal answer reads the first page of the viewer's document, if it has one, and then
    // accepts the dialog, so the real report service renders the page.
    script->answerModal([&](QDialog& d) {
        if (const auto* doc = static_cast<shared::frmReportViewer&>(d).document())
            page = doc->pageText(0);
        return int(QDialog::Accepted);
    });
    run(QStringLiteral("Show_PatientLedger"));
    const auto modals = script->shown(DialogKind::Modal);
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, QStringLiteral("Patient Ledger"));
    // What is due is summed in cents through the dialect's helper and turned into Money, so the
    // expected figure is independent of the report's own arithmetic.
    const his::db::Money due = his::db::Money::fromUnits(
        conn().scalar(QStringLiteral("SELECT %1 FROM billing.tbBillCharges WHERE IdNum = ?").arg(conn().dialect().sumCents(QStringLiteral("Amount"))),
                      {QString::fromLatin1(cases::OpenWardA)})
            .toLongLong());
    // The grouped form of the amount is what the printed page shows after "TOTAL DUE ".
    EXPECT_TRUE(page.contains(QStringLiteral("TOTAL DUE ") + due.toGroupedString())) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("HOSPITAL CHARGES"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("PROFESSIONAL FEES"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Department: PT"))) << page.toStdString();
}

TEST_F(PatientLedger, TheLedgersWorkbookHoldsItsChargesAndFeesWithTheirTotals)
{
    // Exported from the preview, as a user does.
    const QString id = QString::fromLatin1(cases::OpenWardA);
    shell.keys = {QStringLiteral("0000001"), id};
    // The temporary folder and the exported workbook are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.xlsx"));
    // The viewer's export option 1 is clicked, and the save dialog it opens is answered with the
    // temporary path; both answers are queued before the action runs.
    script->answerModal([](QDialog& d) {
              static_cast<shared::frmReportViewer&>(d).imgOption_Click(1);
              return int(QDialog::Accepted);
          })
        .answerSaveFile(path);
    run(QStringLiteral("Show_PatientLedger"));
    // No message box means the export produced no error.
    EXPECT_TRUE(script->texts().isEmpty()) << script->texts().join(u'|').toStdString();
    const auto book = testkit::Workbook::read(path);
    ASSERT_EQ(book.error(), QString());

    // The fragment is pasted into the SQL text; it is used only with the fixed conditions below.
    const auto sum = [&](const char* where) {
        return his::db::Money::fromUnits(
            conn().scalar(QStringLiteral("SELECT %1 FROM billing.tbBillCharges WHERE IdNum = ? AND %2")
                              .arg(conn().dialect().sumCents(QStringLiteral("Amount")), QString::fromLatin1(where)),
                          {id})
                .toLongLong());
    };
    const auto count = [&](const char* where) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE IdNum = ? AND %1").arg(QString::fromLatin1(where)),
                             {id}).toInt();
    };
    // A cell that does not parse becomes Money::max, so it spoils the sum instead of being
    // skipped.
    const auto money = [](const QString& number) { return his::db::Money::parse(number).value_or(his::db::Money::max()); };
    // Revenue code "MD" marks a doctor's fee; every other code is a hospital charge. Both groups
    // must be present for the section check below to test anything.
    const int charges = count("RevenueID <> 'MD'");
    const int fees = count("RevenueID = 'MD'");
    ASSERT_GT(charges, 0);
    ASSERT_GT(fees, 0);

    const QStringList headings = book.rowTexts(0);
    const qsizetype section = headings.indexOf(QStringLiteral("Section"));
    const qsizetype department = headings.indexOf(QStringLiteral("Department"));
    const qsizetype description = headings.indexOf(QStringLiteral("Description"));
    const qsizetype amount = headings.indexOf(QStringLiteral("Amount"));
    // Section must be the first column, because the loop below reads it at column 0.
    ASSERT_EQ(section, 0) << headings.join(u'|').toStdString();
    ASSERT_GT(department, 0) << headings.join(u'|').toStdString();
    ASSERT_GT(description, 0) << headings.join(u'|').toStdString();
    ASSERT_GT(amount, 0) << headings.join(u'|').toStdString();
    // The hospital's charges, each under its department, then the doctors'
    // fees, each part named as the statement prints it; a fee has its
    // department and description as a charge has.
    his::db::Money lines;
    // Row 0 holds the headings. Rows 1 to charges come first as hospital charges, and the
    // remaining rows up to charges+fees are fees.
    for (int r = 1; r <= charges + fees; ++r) {
        SCOPED_TRACE(book.rowTexts(r).join(u'|').toStdString());
        EXPECT_EQ(book.cell(r, 0)->value, r <= charges ? QStringLiteral("HOSPITAL CHARGES") : QStringLiteral("PROFESSIONAL FEES"));
        EXPECT_NE(book.cell(r, int(department)), nullptr);
        EXPECT_NE(book.cell(r, int(description)), nullptr);
        ASSERT_NE(book.cell(r, int(amount)), nullptr);
        ASSERT_TRUE(book.cell(r, int(amount))->isNumber());
        lines += money(book.cell(r, int(amount))->value);
    }
    // "1 = 1" selects every line of the admission, so the sheet's amounts must add up to the whole
    // amount due.
    EXPECT_EQ(lines, sum("1 = 1")) << "the lines add up to what is due";
    // The row count is the heading plus the lines, so no totals rows share this sheet.
    EXPECT_EQ(book.rowCount(), 1 + charges + fees) << "the lines alone";

    // The totals as the statement prints them, on their own sheet, each
    // under the amounts.
    const auto sheet = testkit::Workbook::read(path, QStringLiteral("Totals"));
    ASSERT_EQ(sheet.error(), QString());
    // rowStarting gives the row whose first cell is "Label"; an index above zero means the
    // statement's heading rows come before the table.
    const int table = sheet.rowStarting(QStringLiteral("Label"));
    ASSERT_GT(table, 0) << "the statement's heading comes first";
    // This is the column index of the amounts, found in the table's own heading row.
    const qsizetype under = sheet.rowTexts(table).indexOf(QStringLiteral("Amount"));
    ASSERT_GT(under, 0) << sheet.rowTexts(table).join(u'|').toStdString();
    // Whose statement it is: above its totals, in its properties and in the
    // name it was offered under.
    QStringList heading;
    // The rows above the table are joined so the search below can find "(ID)" wherever it appears
    // in the heading.
    for (int r = 0; r < table; ++r)
        heading << sheet.rowTexts(r).join(u' ');
    EXPECT_TRUE(heading.join(u'|').contains(QStringLiteral("(%1)").arg(id))) << heading.join(u'|').toStdString();
    EXPECT_TRUE(sheet.property(QStringLiteral("title")).contains(id)) << sheet.property(QStringLiteral("title")).toStdString();
    const auto saves = script->shown(platform::ui::DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 1u);
    // The offered file name must contain the hospital number, one blank, then the admission ID.
    EXPECT_TRUE(QFileInfo(saves[0].defaultText).fileName().contains(QStringLiteral("0000001 ") + id)) << saves[0].defaultText.toStdString();
    std::map<QString, QString> totals;
    // Only rows with a label and a numeric amount are kept, keyed by label and compared as Money
    // strings, so any formatting differences in the cells do not matter.
    for (int r = table + 1; r < sheet.rowCount(); ++r)
        if (sheet.cell(r, 0) && sheet.cell(r, int(under)) && sheet.cell(r, int(under))->isNumber())
            totals[sheet.cell(r, 0)->value] = money(sheet.cell(r, int(under))->value).toString();
    // Each printed total is checked against its own database sum, using the same "MD" split as the
    // lines.
    EXPECT_EQ(totals[QStringLiteral("TOTAL HOSPITAL CHARGES")], sum("RevenueID <> 'MD'").toString());
    EXPECT_EQ(totals[QStringLiteral("TOTAL PROFESSIONAL FEES")], sum("RevenueID = 'MD'").toString());
    EXPECT_EQ(totals[QStringLiteral("TOTAL DUE")], sum("1 = 1").toString());
}
