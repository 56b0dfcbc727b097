// The hour the clocks repeat as daylight saving time ends. In a hospital in
// New York on 1 November 2026, two of each kind of event the program stamps
// are made 40 minutes apart, the first at 01:50:39 EDT and the second at
// 01:45:38 EST, and kept as the clock showed them, without an offset: the
// later one holds the earlier time. Every report and list of a day's such
// events lists the two in the order they were made (the first before the
// second, or after it in a list of the newest first): the charges, the
// logbook's requests, the audit trail, the assessments, the modality
// treatments and the logins. A list of today's events does the same with
// those two times today. And every report file that lists events by their
// time either lists them by the day and then the row's number, or is named
// below with the reason its time is not such a stamp.
#include "../cash/cash_support.h"
#include "../charging/chart/posting_support.h"
#include "cash/AssessmentSave.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/checklist_support.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "his/db/procedures/clinical_area/UserLogs.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDefinition.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "testkit/TestDatabase.h"
#include "testkit/TimeZone.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace {

using his::db::Connection;
using platform::RowSet;
namespace ca = his::db::clinical_area;
namespace cases = his::db::demo::cases;

const QDate kFallBack(2026, 11, 1);
const QTime kFirstTime(1, 50, 39);   // EDT
const QTime kSecondTime(1, 45, 38);  // EST, 40 minutes later

// Two events of one kind, as the lists show them (a slip, a request, an
// assessment, a number, a remark), made in this order.
struct Pair {
    QString first, second;
};

// Where `key` is first listed in `rows` (in any column), or -1.
int placeOf(const RowSet& rows, const QString& key)
{
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.columnCount(); ++c)
            if (rows.text(r, c).trimmed() == key)
                return r;
    return -1;
}

// The rows a report's query (or one of its subreports') reads, with these
// values given to its parameters.
RowSet reportRows(Connection& conn, const char* file, const char* subreport, const std::map<QString, QVariant>& values)
{
    auto report = platform::report::Report::open(shared::ReportPath(QString::fromLatin1(file)));
    report->setQueryRunner(shared::ConnectionRunner(&conn));
    platform::report::Report& part = *subreport ? report->openSubreport(QString::fromLatin1(subreport)) : *report;
    for (const auto& [name, value] : values) {
        auto* field = part.parameterField(name);
        if (!field)
            throw std::runtime_error(("no parameter " + name).toStdString());
        field->addCurrentValue(value);
    }
    return part.fetch();
}

// The terms of a query's own ORDER BY (not a subquery's), without ASC or DESC.
QStringList orderTerms(const QString& sql)
{
    int depth = 0;
    int from = -1;
    for (int i = 0; i < sql.size(); ++i) {
        if (sql[i] == u'(')
            ++depth;
        else if (sql[i] == u')')
            --depth;
        else if (depth == 0 && sql.mid(i, 8).compare(QLatin1String("ORDER BY"), Qt::CaseInsensitive) == 0)
            from = i + 8;
    }
    QStringList terms;
    if (from < 0)
        return terms;
    QString term;
    depth = 0;
    for (int i = from; i <= sql.size(); ++i) {
        if (i == sql.size() || (depth == 0 && sql[i] == u',')) {
            terms << term.trimmed().remove(QRegularExpression(QStringLiteral("\\s+(ASC|DESC)$"),
                                                             QRegularExpression::CaseInsensitiveOption));
            term.clear();
            continue;
        }
        depth += sql[i] == u'(' ? 1 : sql[i] == u')' ? -1 : 0;
        term += sql[i];
    }
    return terms;
}

} // namespace

// A report lists events by their time as the row's day and then the row's
// number (the day as the reports spell it, SUBSTR(CAST(time AS VARCHAR(10)),
// 1, 10)), unless its time is not one the program stamps on a row of a table
// that numbers its rows: those reports are named here with the reason.
TEST(RepeatedHour, EveryReportListingEventsByTheirTimeListsThemByDayAndNumber)
{
    const std::map<QString, const char*> byTime = {
        {QStringLiteral("Chargeslip_Package.RPT"), "the stations' logbook, written by the nursing stations"},
        {QStringLiteral("Nurse_Request.RPT"), "the stations' logbook, written by the nursing stations"},
        {QStringLiteral("DischargeNoticeReport.RPT"), "the discharge notices the nursing stations send"},
        {QStringLiteral("ListOfWithDischargeNotice.RPT"), "the discharge notices the nursing stations send"},
        {QStringLiteral("NurseDischargeReport.rpt"), "the discharge time as the station enters it"},
        {QStringLiteral("RadioConsultation.rpt"), "the radiology department's results"},
        {QStringLiteral("PTSoftGoodsExam.RPT"), "a sheet saved over in place: its number is its request's"},
        {QStringLiteral("Report_GymPhysicalTherapist.RPT"), "a sheet saved over in place: its number is its request's"},
        {QStringLiteral("Report_PTGym.RPT"), "a sheet saved over in place: its number is its request's"},
        {QStringLiteral("PT_Trace.RPT"), "charges and assessments together, each numbered on its own"},
    };
    const QRegularExpression time(QStringLiteral("^(\\w+\\.)?\\w*(date|savedat)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression day(QStringLiteral("^SUBSTR\\(CAST\\((\\w+\\.)?\\w+ AS VARCHAR\\(10\\)\\), 1, 10\\)$"),
                                 QRegularExpression::CaseInsensitiveOption);
    const QDir folder(shared::ReportsFolder());
    const QStringList files = folder.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_GT(files.size(), 40);
    int byDay = 0;
    for (const QString& file : files) {
        QFile f(folder.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const auto def = platform::report::parseReportDefinition(f.readAll(), file, folder.path());
        std::vector<const platform::report::SectionDef*> sections{&def->main};
        for (const auto& sub : def->subreports)
            sections.push_back(&sub);
        for (const auto* section : sections) {
            const QStringList terms = orderTerms(section->query);
            for (int i = 0; i < terms.size(); ++i) {
                if (time.match(terms[i]).hasMatch())
                    EXPECT_TRUE(byTime.count(file))
                        << file.toStdString() << " lists events by their time (" << terms[i].toStdString()
                        << "): in the hour the clocks repeat, a later one holds an earlier time; list them by "
                           "the day and then the row's number";
                if (day.match(terms[i]).hasMatch()) {
                    ++byDay;
                    EXPECT_LT(i + 1, terms.size()) << file.toStdString() << " lists a day's events in no order";
                }
            }
        }
    }
    EXPECT_GT(byDay, 0);
}

TEST(RepeatedHour, EveryListOfADaysEventsListsThemInTheOrderTheyWereMade)
{
    const testkit::InTimeZone newYork("America/New_York");
    testkit::TestDatabase hospital;
    Connection& conn = hospital.conn();
    shared::ResetValues();
    shared::Values().cnSQL = &conn;
    shared::Values().cnLog = &conn;
    const QString chief = QString::fromLatin1(cases::ChiefTherapist);
    const QString ward = QString::fromLatin1(cases::OpenWardA);
    const QString visit = QString::fromLatin1(cases::CompanyVisit);
    const QString wardPatient = conn.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"), {ward})
                                    .toString();
    const QString speech =
        conn.scalar(QStringLiteral("SELECT PTExamID FROM build_file.tbcoPTExam WHERE PTExam LIKE 'SPEECH%'")).toString();
    ASSERT_FALSE(speech.isEmpty());

    // Sets the times of what `where` picks (`key` binds it) in each table,
    // the first event's and the second's.
    const auto stamp = [&](const Pair& pair, const QDate& day, const std::vector<std::pair<const char*, const char*>>& where) {
        for (const auto& [table, set] : where) {
            conn.exec(QString::fromLatin1(set).arg(QString::fromLatin1(table)), {QDateTime(day, kFirstTime), pair.first});
            conn.exec(QString::fromLatin1(set).arg(QString::fromLatin1(table)), {QDateTime(day, kSecondTime), pair.second});
        }
    };
    const std::vector<std::pair<const char*, const char*>> ledgerAndLogbook = {
        {"billing.tbBillCharges", "UPDATE %1 SET TransDate = ? WHERE ChargeSlip = ?"},
        {"clinical_area.tbptlogbook", "UPDATE %1 SET TransDate = ? WHERE refnum = ?"}};
    const auto post = [&](const QString& idNum, QVector<charging::panel::ChargeGridRow> rows) {
        return charging::chart::PostCharges(conn, posting_test::Input(conn, idNum, rows)).ChargeSlipNo;
    };

    // Charges of an admission: a therapy, speech therapy, soft goods, a
    // supply, a medicine and a doctor's fee, on two slips.
    const auto wardRows = [&] {
        return QVector<charging::panel::ChargeGridRow>{
            posting_test::Row("PT", "1001", "HOT PACK", "1", "150"),
            posting_test::Row("PT", speech.toLatin1().constData(), "SPEECH THERAPY SESSION", "1", "300"),
            posting_test::Row("PT", cases::SoftGoodsExam, "LUMBOSACRAL CORSET FITTING", "1", "900"),
            posting_test::Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85", "CSR", "SUP001"),
            posting_test::Row("PH", "MED001", "PARACETAMOL", "1", "25", "PHA", "MED001"),
            posting_test::Row("MD", "295", "PROFESSIONAL FEE - DR. SANTOS", "1", "500")};
    };
    Pair wardSlips;
    wardSlips.first = post(ward, wardRows());
    wardSlips.second = post(ward, wardRows());
    stamp(wardSlips, kFallBack, ledgerAndLogbook);

    // Charges of a visit on a company's account.
    const auto visitRows = [] { return QVector<charging::panel::ChargeGridRow>{posting_test::Row("PT", "1001", "HOT PACK", "1", "150")}; };
    Pair visitSlips;
    visitSlips.first = post(visit, visitRows());
    visitSlips.second = post(visit, visitRows());
    stamp(visitSlips, kFallBack, ledgerAndLogbook);

    // A therapy charged twice today, at the same two times.
    const QString today = QString::fromLatin1(cases::OpenWardB);
    const auto todayRows = [] { return QVector<charging::panel::ChargeGridRow>{posting_test::Row("PT", "1002", "ULTRASOUND", "1", "200")}; };
    Pair todaySlips;
    todaySlips.first = post(today, todayRows());
    todaySlips.second = post(today, todayRows());
    stamp(todaySlips, QDate::currentDate(), ledgerAndLogbook);

    // Two entries of the audit trail.
    const Pair remarks{QStringLiteral("First entry of the repeated hour."), QStringLiteral("Second entry of the repeated hour.")};
    ca::spSaveUserLogs(conn, QStringLiteral("PT"), chief, remarks.first);
    ca::spSaveUserLogs(conn, QStringLiteral("PT"), chief, remarks.second);
    stamp(remarks, kFallBack, {{"clinical_area.tbPT_AuditTrail", "UPDATE %1 SET TRANSDATE = ? WHERE Remarks = ?"}});

    // Two cash assessments, both paid.
    const auto assess = [&] {
        return cash::SaveAssessment(
                   conn, cash_test::Input(cash::AssessmentHandler::Save, {posting_test::Row("PT", "1001", "HOT PACK", "1", "150")}))
            .AssessmentNum;
    };
    Pair assessments;
    assessments.first = assess();
    assessments.second = assess();
    stamp(assessments, kFallBack,
          {{"billing.tbcashassessment", "UPDATE %1 SET TransDate = ?, ORNumber = '7000001' WHERE AssessmentNum = ?"}});

    // Two treatments of a modalities request.
    checklist_fixture::addRequest(conn, QStringLiteral("PT9903"), ward, wardPatient, checklist_fixture::kModalitiesExam,
                                  QStringLiteral("2"));
    for (int i = 0; i < 2; ++i)
        ca::spPT_SaveModalities(conn, QStringLiteral("0"), wardPatient, ward, QStringLiteral("PT9903"),
                                QStringLiteral("1|").repeated(26), chief, QString(), std::nullopt);
    const RowSet treatments = conn.query(
        QStringLiteral("SELECT TreatmentID FROM clinical_area.tbPT_Modalities WHERE RequestNum = 'PT9903' ORDER BY TreatmentID"));
    ASSERT_EQ(treatments.rowCount(), 2);
    const Pair treated{treatments.text(0, 0), treatments.text(1, 0)};
    stamp(treated, kFallBack,
          {{"clinical_area.tbPT_Modalities", "UPDATE %1 SET SavedAt = ? WHERE CAST(TreatmentID AS VARCHAR(20)) = ?"}});

    // Two logins of one employee.
    const QString staff = QString::fromLatin1(cases::StaffTherapist);
    Pair logins;
    logins.first = ca::SP_PT_UserLogin(conn, QString(), staff, QStringLiteral("LogIn:"), QDateTime(kFallBack, kFirstTime), QString())
                       .text(0, QStringLiteral("logsequence"));
    logins.second = ca::SP_PT_UserLogin(conn, QString(), staff, QStringLiteral("LogIn:"), QDateTime(kFallBack, kSecondTime), QString())
                        .text(0, QStringLiteral("logsequence"));

    const std::map<QString, QVariant> theDay{{QStringLiteral("StartDate"), kFallBack}, {QStringLiteral("EndDate"), kFallBack}};
    const auto withDay = [&](std::map<QString, QVariant> more) {
        more.insert(theDay.begin(), theDay.end());
        return more;
    };
    const std::map<QString, QVariant> theWard{{QStringLiteral("IdNum"), ward}};
    const QString wardLastName =
        conn.scalar(QStringLiteral("SELECT LastName FROM patient_data.tbmaster WHERE HospNum = ?"), {wardPatient}).toString();

    struct DayList {
        const char* name;
        std::function<RowSet()> rows;
        const Pair* events;
        bool newestFirst = false;
    };
    const auto report = [&](const char* file, const char* subreport, std::map<QString, QVariant> values) {
        return [&conn, file, subreport, values] { return reportRows(conn, file, subreport, values); };
    };
    const std::vector<DayList> lists = {
        {"Audit_report.RPT", report("Audit_report.RPT", "", theDay), &remarks},
        {"By_Doctor.RPT", report("By_Doctor.RPT", "", theDay), &wardSlips},
        {"ChargeAccountReport.RPT", report("ChargeAccountReport.RPT", "", theDay), &visitSlips},
        {"ChargeAccountReport_Grouped.RPT", report("ChargeAccountReport_Grouped.RPT", "", theDay), &visitSlips},
        {"IncomeReport_Detailed.RPT", report("IncomeReport_Detailed.RPT", "", withDay({{QStringLiteral("DeptCode"), QStringLiteral("PT")}})),
         &wardSlips},
        {"IncomeReport_Newer.RPT", report("IncomeReport_Newer.RPT", "", withDay({{QStringLiteral("DeptCode"), QStringLiteral("PT")}})),
         &wardSlips},
        {"IncomeReport_OPDNewer.RPT",
         report("IncomeReport_OPDNewer.RPT", "", withDay({{QStringLiteral("DeptCode"), QStringLiteral("PT")}})), &visitSlips},
        {"PTSortedExam.RPT", report("PTSortedExam.RPT", "", withDay({{QStringLiteral("ProcedureCode"), QString()}})), &wardSlips},
        {"PT_DailyReport.RPT", report("PT_DailyReport.RPT", "", theDay), &wardSlips},
        {"SpeechTherapy.RPT", report("SpeechTherapy.RPT", "", theDay), &wardSlips},
        {"SOACompleteDetailed.rpt, hospital bill", report("SOACompleteDetailed.rpt", "HospitalBill", theWard), &wardSlips},
        {"SOACompleteDetailed.rpt, doctors' fees", report("SOACompleteDetailed.rpt", "MedicalFee", theWard), &wardSlips},
        {"StatementOfAccountPatientsLedger.rpt, hospital bill",
         report("StatementOfAccountPatientsLedger.rpt", "HospitalBill", theWard), &wardSlips},
        {"StatementOfAccountPatientsLedger.rpt, doctors' fees",
         report("StatementOfAccountPatientsLedger.rpt", "MedicalFee", theWard), &wardSlips},
        {"StatementOfAccountPatientsLedgerByDepartment.rpt, hospital bill",
         report("StatementOfAccountPatientsLedgerByDepartment.rpt", "HospitalBill", theWard), &wardSlips},
        {"StatementOfAccountPatientsLedgerByDepartment.rpt, doctors' fees",
         report("StatementOfAccountPatientsLedgerByDepartment.rpt", "MedicalFee", theWard), &wardSlips},
        {"Posted Medicines.RPT", report("Posted Medicines.RPT", "", theWard), &wardSlips},
        {"Posted Supplies.RPT", report("Posted Supplies.RPT", "", theWard), &wardSlips},
        {"DataSheet.RPT", report("DataSheet.RPT", "", theWard), &wardSlips},
        {"TherapistLogbook.RPT", report("TherapistLogbook.RPT", "", theDay), &wardSlips},
        {"DoctorsCommisionPaid.RPT", report("DoctorsCommisionPaid.RPT", "", theDay), &assessments},
        {"Report_PTModalities.RPT", report("Report_PTModalities.RPT", "", theDay), &treated},
        {"listuserlogs.rpt",
         report("listuserlogs.rpt", "", {{QStringLiteral("Mode"), QStringLiteral("1")}, {QStringLiteral("Key"), staff}}), &logins,
         true},
        // The lists a window reads a page at a time (the audit trail, the
        // assessment status, a patient's requests and soft goods) page over
        // the time and the row's number that their indexes hold: in the hour
        // the clocks repeat they list by the time shown, and are not here.
    };

    for (const DayList& list : lists) {
        SCOPED_TRACE(list.name);
        RowSet rows;
        try {
            rows = list.rows();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        const int first = placeOf(rows, list.events->first);
        const int second = placeOf(rows, list.events->second);
        ASSERT_GE(first, 0) << list.events->first.toStdString() << " is not listed";
        ASSERT_GE(second, 0) << list.events->second.toStdString() << " is not listed";
        if (list.newestFirst)
            EXPECT_LT(second, first) << "the event made last is not listed first";
        else
            EXPECT_LT(first, second) << "the event made first is not listed first";
    }

    // "Already charged today" names the slip posted last.
    const RowSet charged = ca::sp_PT_SearchDailyCharges(
        conn, conn.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"), {today}).toString(),
        QStringLiteral("1002"));
    ASSERT_EQ(charged.rowCount(), 1);
    EXPECT_TRUE(charged.text(0, 0).contains(QStringLiteral("(slip ") + todaySlips.second + QStringLiteral(", 01:45)")))
        << charged.text(0, 0).toStdString();
    shared::ResetValues();
}
