/*
 * Holds the department's date-range reports as a table of rows, and runs any row. A row names its
 * menu control, how the date prompt is captioned, the report file, its loader and an ordered list
 * of value kinds, plus optional sites, group tree and viewer caption. ReportItemFor picks a
 * control's row for the client site. RunReportItem prompts, turns the kinds into values through
 * BuildReportParams, and loads and previews through the current ReportCalls. MayPrintReports gates
 * the handlers on the user's saved rights, and TellingFailures turns report and database errors
 * into a message box.
 */
#include "admin/ReportMenu.h"

#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/password/Position.h"
#include "platform/report/ReportError.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/report/frmReport.h"
#include "shared/rights/SavedUserRights.h"

namespace admin {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

QString employeeCode()
{
    const auto& v = Values();
    // Without a user object, the stored employee code is used; either one is trimmed before the
    // rights and position lookups.
    return (v.objCurrentUser ? v.objCurrentUser->employeecode() : v.strCurrentEmployeeCode).trimmed();
}

QString userName()
{
    const auto& v = Values();
    // Empty with no user object, which leaves User values empty and the preparer values as their
    // suffix alone.
    return v.objCurrentUser ? v.objCurrentUser->employeename() : QString();
}

QString position()
{
    his::db::Connection* conn = Values().cnSQL;
    // No connection gives an empty position rather than an error.
    return conn ? his::db::password::GetPosition(*conn, employeeCode()) : QString();
}

// The table's shorthand.
ReportValue V(ValueKind kind) { return {kind, {}}; }
// A fixed text value; the kind-only constants below stand for values read when the report runs.
ReportValue T(const char* text) { return {ValueKind::Text, QString::fromUtf8(text)}; }
const ReportValue F = V(ValueKind::From);
const ReportValue To = V(ValueKind::To);
const ReportValue N = V(ValueKind::Name);
const ReportValue A = V(ValueKind::Address);
const ReportValue Ph = V(ValueKind::Phone);
const ReportValue U = V(ValueKind::User);
const ReportValue UT = V(ValueKind::UserTrimmed);
const ReportValue PrT = V(ValueKind::PreparerTrimmed);
const ReportValue PrU = V(ValueKind::PreparerUntrimmed);
const ReportValue Pos = V(ValueKind::Position);
const ReportValue Id = V(ValueKind::PatientId);

// By default there is no group tree and the viewer caption is empty; sites stay empty, meaning
// every site, unless at() sets them.
ReportItem item(const char* control, Prompt prompt, const char* caption, const char* file, Loader loader,
                std::vector<ReportValue> values, bool groupTree = false, const char* viewerCaption = "")
{
    ReportItem r;
    r.control = QString::fromLatin1(control);
    r.prompt = prompt;
    r.promptCaption = QString::fromUtf8(caption);
    r.file = QString::fromLatin1(file);
    r.loader = loader;
    r.values = std::move(values);
    r.showGroupTree = groupTree;
    r.viewerCaption = QString::fromUtf8(viewerCaption);
    return r;
}

// Restricts a row to the listed client sites; such a row must come before the general row of the
// same control, or ReportItemFor never reaches it.
ReportItem at(QStringList sites, ReportItem r)
{
    r.sites = std::move(sites);
    return r;
}

} // namespace

// One value per entry, in the entries' order, read from the program values at call time, after any
// date prompt.
shared::ReportParams BuildReportParams(const std::vector<ReportValue>& values)
{
    const auto& v = Values();
    shared::ReportParams out;
    for (const ReportValue& value : values) {
        switch (value.kind) {
        case ValueKind::From: out << v.strReportDateFrom; break;
        case ValueKind::To: out << v.strReportDateTo; break;
        case ValueKind::Name: out << v.strCompanyName; break;
        case ValueKind::Address: out << v.strCompanyAddress; break;
        case ValueKind::Phone: out << v.strPhoneNum; break;
        case ValueKind::User: out << userName(); break;
        case ValueKind::UserTrimmed: out << userName().trimmed(); break;
        // The two preparer kinds differ in more than trimming: user "ABC " gives "ABC ,PTRP" here
        // and "ABC , PTRP" on the next line.
        case ValueKind::PreparerTrimmed: out << userName().trimmed() + QStringLiteral(" ,PTRP"); break;
        case ValueKind::PreparerUntrimmed: out << userName() + QStringLiteral(", PTRP"); break;
        // Each Position entry runs its own database lookup.
        case ValueKind::Position: out << position(); break;
        // The current patient ID from the program values, not the patient list's chosen row.
        case ValueKind::PatientId: out << v.strCurrentIdNum; break;
        case ValueKind::Text: out << value.text; break;
        }
    }
    return out;
}

const std::vector<ReportItem>& ReportMenuItems()
{
    using P = Prompt;
    constexpr Loader LR = Loader::LoadReport;
    constexpr Loader CA = Loader::LoadReport_ClinicalArea;
    // The site lists are built on every call but read only while the static table is first filled.
    const QStringList zel{QStringLiteral("ZELKAV"), QStringLiteral("ZELTOW")};
    const QStringList qej{QStringLiteral("QEJ")};
    // Filled once on first use and kept for the program's life, so the pointers that ReportItemFor
    // returns stay valid. Site rows come before their control's general row: menuStatisticalReport
    // prints PTStatReport.RPT at ZELKAV and ZELTOW and Statistics.RPT elsewhere, and mnuIncomeIn
    // and mnuIncomeOut use DepartmentalIncomeReport.rpt at QEJ.
    static const std::vector<ReportItem> items = {
        item("mnuPTDiagnosisReport", P::Caption, "Enter Report Date for PT Diagnosis Report", "Report_PTDiagnosis.RPT", LR,
             {F, To, N, A}),
        item("mnuPTDiagnosisStatReport", P::Caption, "Enter Report Date for PT Diagnosis Statistics Report",
             "PTDiagnosis_Statistics.RPT", LR, {F, To, N, A}),
        item("mnuPTReport", P::Caption, "Enter Report Date for Physical Therapist Report", "Report_PTPhysicalTherapist.RPT",
             LR, {F, To, A, N}),
        item("mnuGymTherapist", P::Caption, "Enter Report Date for Gym Therapist Report",
             "Report_GymPhysicalTherapist.RPT", LR, {F, To, N, A}),
        item("mnuGymReport", P::Caption, "Enter Report Date for Gym Log-in Sheet Report", "Report_PTGym.RPT", LR,
             {F, To, A, N}),
        item("mnuPTModReport", P::Caption, "Enter Report Date for PT Modalities Report", "Report_PTModalities.RPT", LR,
             {F, To, N, A}),
        item("mnuBillPatienTreport", P::Caption, "Enter Report Date for Treatment Report", "PT_Trace.RPT", LR,
             {F, To, N, A, U}),
        item("mnuDailyPatientCensus", P::Caption, "Enter Report Date for Daily Census Report", "Report_DailyCensus.RPT",
             LR, {F, To, A, N, U}),
        item("mnuSpeechReport", P::Caption, "Enter Report Date for Speech Therapy Report", "SpeechTherapy.RPT", LR,
             {F, To, N, A}),
        item("mnuDailyCensus", P::Caption, "Enter Report Date for PT Daily Report", "PT_DailyReport.RPT", LR,
             {F, To, A, N}),
        item("mnuWeeklyCensus", P::Caption, "Enter Report Date for PT Daily Report", "PT_WeeklyReport.RPT", LR,
             {F, To, A, N}),
        item("mnuCensusIn", P::OwnCaption, "", "PT_MonthlyReport.RPT", CA, {F, To, A, N, T("I"), Ph}),
        item("mnuCensusOut", P::OwnCaption, "", "PT_MonthlyReport.RPT", CA, {F, To, A, N, T("O"), Ph}),
        item("mnuSummaryOfProcedures", P::Caption, "Enter Report Date for Summary of Procedure Report",
             "Summary_Procedures.RPT", LR, {F, To, N, A, T("SUMMARY PROCEDURES"), PrT}),
        item("mnuStatisticalReport", P::Caption, "Enter Report Date for Statistical Report", "Statistics.RPT", LR,
             {F, To, A, N, T("REHABILITATION STATISTICAL REPORT"), PrT}),
        item("mnuRehabAuditReport", P::Caption, "Enter Report Date for Audit Report", "Audit_report.RPT", LR,
             {F, To, N, A, T("REHABILITATION MEDICINE AUDIT REPORT")}),
        item("mnuArrangedAlphabetically", P::None, "", "CensusAll.rpt", LR, {}),
        item("mnuArrangedByStation", P::None, "", "CensusStation.rpt", LR, {}, true),
        item("mnuReportDoctors", P::Caption, "Enter Report Date for BIMonthly Report", "DoctorsCommision.RPT", LR,
             {F, To, T("DOCTOR'S CONTRIBUTION REPORT"), N, A, PrT}, false, "DOCTORS CONTRIBUTION REPORT"),
        item("mnuReportDoctorsPD", P::Caption, "Enter Report Date for Doctors Commission Report",
             "DoctorsCommisionPaid.RPT", LR, {F, To, N, A, UT}, false, "DOCTORS COMMISION REPORT"),
        item("mnuDischargeNotice", P::None, "", "ListOfWithDischargeNotice.RPT", LR,
             {N, A, T("DISCHARGE NOTICE REPORT"), PrT, F, To}),
        item("menuIncomeReport", P::Caption, "Enter Report Date for Income Report", "PTIncomeReport.RPT", LR,
             {F, To, A, N}),
        at(zel, item("menuStatisticalReport", P::Caption, "Enter Report Date for Statistical Report", "PTStatReport.RPT",
                     LR, {F, To, A, N})),
        item("menuStatisticalReport", P::Caption, "Enter Report Date for Statistical Report", "Statistics.RPT", LR,
             {F, To, A, N, T("REHABILITATION STATISTICAL REPORT"), PrU}),
        item("menuIncomeReportDetailed", P::Caption, "Enter Report Date for PT Daily Report", "IncomeReport_Detailed.RPT",
             CA, {F, To, T("PT"), A, N}),
        item("menuIncomeReportSummary", P::Caption, "Enter Report Date for PT Daily Report", "IncomeReport_Summary.RPT",
             CA, {F, To, T("PT"), A, N}),
        at(qej, item("mnuIncomeOut", P::OwnCaption, "", "DepartmentalIncomeReport.rpt", CA, {F, To, N, A, T("O")})),
        item("mnuIncomeOut", P::OwnCaption, "", "IncomeReport_OPDNewer.RPT", LR, {F, To, T("PT"), N, A}),
        at(qej, item("mnuIncomeIn", P::OwnCaption, "", "DepartmentalIncomeReport.rpt", CA, {F, To, N, A, T("I")})),
        item("mnuIncomeIn", P::OwnCaption, "", "IncomeReport_Newer.RPT", LR, {F, To, T("PT"), N, A}),
        item("menuAll", P::OwnCaption, "", "DepartmentalIncomeReport.rpt", CA, {F, To, N, A, T("%")}),
        item("mnuFinancialPT", P::OwnCaption, "", "PTFinancial.RPT", LR, {F, To, N, A, U, Pos}),
        item("mnuFinancialOT", P::OwnCaption, "", "PTFinancial_OT.RPT", LR, {F, To, N, A, U, Pos}),
        item("mnuPTProof", P::OwnCaption, "", "PT_IncomeReport.RPT", LR, {F, To, N, A}),
        item("mnuOTProof", P::OwnCaption, "", "PT_IncomeReport_OT.RPT", LR, {F, To, N, A}),
        item("mnuMIS", P::OwnCaption, "", "PTMISReport.RPT", LR, {F, To, A, N, PrT}),
        item("mnuReportChargeAccount", P::Caption, "Enter Report Date", "ChargeAccountReport.RPT", LR, {F, To, UT, A, N},
             false, "Charge Account Report"),
        item("mnuReportChargeAccountGrouped", P::Caption, "Enter Report Date", "ChargeAccountReport_Grouped.RPT", LR,
             {F, To, UT, A, N}, false, "Charge Account Report"),
        item("mnuTherapist", P::Caption, "Enter Report Date", "TherapistLogbook.RPT", LR,
             {F, To, A, N, T("THERAPIST LOGBOOK REPORT"), PrU}),
        item("menuSummary", P::OwnCaption, "", "DepartmentalSummaryReport.rpt", CA, {F, To, N, A, T("%")}),
        item("menuComparative", P::OwnCaption, "", "ComparativeReport.rpt", CA, {F, To, N, A, T("%")}),
        item("mnuStockCardReport", P::None, "", "StockCardReportSummary.rpt", LR, {N, A}, true, "Stocks On Hand Report"),
        item("mnuRePrint", P::None, "", "DataSheet.RPT", LR, {Id}, false, "DATA SHEET"),
    };
    return items;
}

const ReportItem* ReportItemFor(const QString& control, const QString& site)
{
    // First match wins: a row limited to other sites is passed over, and a general row takes any
    // site, an empty one included.
    for (const ReportItem& r : ReportMenuItems())
        if (r.control == control && (r.sites.isEmpty() || r.sites.contains(site)))
            return &r;
    // Null only for a control with no row for this site; the registered handler then does nothing.
    return nullptr;
}

bool AskReportDates(const QString& caption, QWidget* parent)
{
    shared::frmReport prompt(parent);
    // An empty caption keeps the form's own title; the OwnCaption rows pass an empty caption for
    // that.
    if (!caption.isEmpty())
        prompt.setWindowTitle(caption);
    platform::ui::showModal(prompt);
    // The form's ShowReport flag after it closes decides; false stops the caller before anything
    // loads.
    return prompt.ShowReport;
}

void RunReportItem(const ReportItem& item, QWidget* parent)
{
    // Rows with Prompt::None skip the dialog and use whatever dates the program values already
    // hold.
    if (item.prompt != Prompt::None
        && !AskReportDates(item.prompt == Prompt::Caption ? item.promptCaption : QString(), parent))
        return;
    TellingFailures([&] {
        ReportCalls& calls = ReportCalls::current();
        // No database name is passed; the table uses only LoadReport and LoadReport_ClinicalArea,
        // and only LoadReport_Database reads it.
        calls.Load(item.loader, shared::ReportPath(item.file), QString(), BuildReportParams(item.values));
        // A failure while loading throws before this line, so the preview is skipped and
        // TellingFailures shows the message.
        calls.PreviewReport(item.showGroupTree, item.viewerCaption, false);
    });
}

bool MayPrintReports()
{
    bool allowed = false;
    try {
        // Allowed only when the saved rights contain "8". No connection leaves the right denied,
        // with the same message as a user without it.
        if (his::db::Connection* conn = Values().cnSQL)
            allowed = shared::LoadSavedUserRights(*conn, employeeCode()).contains(QStringLiteral("8"));
    } catch (const his::db::DbError& e) {
        // A failure reading the rights gets its own message and returns at once, so the no-right
        // message does not follow.
        MsgBox(QStringLiteral("Your rights could not be read, so no report is printed.\n\n") + e.message(),
               MsgBoxStyle::Exclamation);
        return false;
    }
    if (!allowed)
        MsgBox(QStringLiteral("You have no right to print the department's reports."), MsgBoxStyle::Exclamation);
    return allowed;
}

// Only ReportError and DbError become messages; anything else leaves through the caller.
void TellingFailures(const std::function<void()>& work)
{
    try {
        work();
    } catch (const platform::report::ReportError& e) {
        // Report errors show their own message; database errors below get a leading sentence.
        MsgBox(e.message(), MsgBoxStyle::Critical, QStringLiteral("Report"));
    } catch (const his::db::DbError& e) {
        MsgBox(QStringLiteral("The report could not be made.\n\n") + e.message(), MsgBoxStyle::Critical,
               QStringLiteral("Report"));
    }
}

} // namespace admin
