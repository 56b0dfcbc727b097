/*
 * Builds and tears down the fixture for the results page tests. SetUp points the shared program
 * values at the test connection, logs user 0001 in and hooks the nurse-results and lab-viewer
 * members into those values. open then builds a ResultsPage for one admission, and the page reads
 * its header from the fixture's header member through a callback. TearDown frees things in reverse
 * order: the page and the open report go before the shared values and the user they point at.
 * addRadioResult writes a result row for the patient last opened, and OpenReportValues reads back
 * the parameters of whatever report the shared service holds open.
 */
#include "results_page_support.h"

#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"

#include <QTabWidget>

namespace results_page_test {

using shared::Values;

void ResultsPageDb::SetUp()
{
    testkit::DbTest::SetUp();
    shared::ResetValues();
    auto& v = Values();
    v.cnSQL = &conn();
    v.strCompanyName = QStringLiteral("Demo General Hospital");
    v.strCompanyAddress = QStringLiteral("  1 Demo Avenue, Demo City ");
    v.strPatientAddress = QStringLiteral("12 O'Donnell St., Poblacion, Demo City");
    user = std::make_unique<his::components::CurrentUser>(conn());
    user->PasswordDeptCode = QStringLiteral("24");
    // A refused login is recorded as a failure, but SetUp goes on, so each test still runs and
    // reports its own failures.
    if (user->LogIn(QStringLiteral("0001"), testkit::TestDatabase::demoOptions().loginPassword)
        != his::components::CurrentUser::LoginResult::Accepted)
        ADD_FAILURE() << "cannot log 0001 in";
    v.objCurrentUser = user.get();
    v.strCurrentEmployeeCode = QStringLiteral("0001");
    labViewer.ReportFile = shared::ReportPath(QStringLiteral("LabResults.rpt"));
    v.objNurseResults = &nurseResults;
    v.objLabResultViewer = &labViewer;
    script = std::make_unique<platform::ui::DialogScript>();
}

void ResultsPageDb::TearDown()
{
    // The page was given the connection and callbacks that capture this fixture, so it is
    // destroyed before anything they reach. The values are reset before the user is freed, because
    // objCurrentUser points at it.
    page.reset();
    shared::ReleaseReport();
    script.reset();
    shared::ResetValues();
    user.reset();
    testkit::DbTest::TearDown();
}

chart::clinical::results::ResultsPage& ResultsPageDb::open(const QString& idNum)
{
    const platform::RowSet p = conn().query(
        QStringLiteral("SELECT P.HospNum, M.LastName || ', ' || M.FirstName || ' ' || COALESCE(M.MiddleName, '') AS Name, "
                       "M.Sex, P.RoomID FROM patient_data.tbPatient P JOIN patient_data.tbmaster M ON M.HospNum = P.HospNum "
                       "WHERE P.IdNum = ?"),
        {idNum});
    // header is cleared first. For an idNum the query does not find, hospNum, patient, sex and
    // room then stay empty instead of keeping the previous admission's values. Age, status and
    // doctor are fixed whatever the query returns.
    header = {};
    header.idNum = idNum;
    if (!p.isEmpty()) {
        header.hospNum = p.text(0, QStringLiteral("HospNum"));
        header.patient = p.text(0, QStringLiteral("Name"));
        header.sex = p.text(0, QStringLiteral("Sex"));
        header.room = p.text(0, QStringLiteral("RoomID"));
    }
    header.age = QStringLiteral("54");
    header.status = QStringLiteral("MARRIED");
    header.doctor = QStringLiteral("DR. RAMON D'ANGELO");
    chart::clinical::results::ResultsPageContext context;
    context.connection = &conn();
    // The header is fetched through this callback on each read, so a test that edits header after
    // open sees its change the next time the page reads it.
    context.header = [this] { return header; };
    context.exitWindow = [this] { ++exits; };
    page = std::make_unique<chart::clinical::results::ResultsPage>(std::move(context));
    page->SetLoadFlags();
    return *page;
}

void ResultsPageDb::select(int index) { page->tabSSTab2->setCurrentIndex(index); }

void ResultsPageDb::addRadioResult(const QString& transNum, const QString& section)
{
    // Takes idNum and hospNum from header, so open must run first. Exam code, dates and reader are
    // fixed, leaving only the transaction number and section to vary.
    conn().exec(QStringLiteral("INSERT INTO radiology.tbRadioResult (TransNum, IdNum, HospNum, SectionCode, ExamCode, "
                               "ExamName, TransDate, ResultDate, ReaderID, Interpretation) VALUES (?, ?, ?, ?, 'X009', "
                               "'ADDED STUDY', ?, ?, '302', 'Added later.')"),
                {transNum, header.idNum, header.hospNum, section, QDateTime(QDate(2030, 1, 1), QTime(8, 0)),
                 QDateTime(QDate(2030, 1, 1), QTime(9, 0))});
}

QVariantList OpenReportValues()
{
    QVariantList values;
    // With no report open the list is empty; otherwise it holds one entry per parameter field, in
    // the report's order.
    if (platform::report::Report* report = shared::OpenReport())
        for (const auto& field : report->parameterFields())
            values << field.currentValue();
    return values;
}

} // namespace results_page_test
