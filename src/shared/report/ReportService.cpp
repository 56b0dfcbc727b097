/*
 * Keeps the one open report alive in a function-local owner, mirrored in Values().objReport, and
 * re-checks the two against each other before each use. Every loader does the same steps in order:
 * open the file, make it the open report, give it a runner over the user's connection, prepare its
 * tables, then set its parameter values. Subreport loaders repeat only the last two steps on a
 * subreport of the open report. PreviewReport and ShowReportViewer hand the open report to a
 * frmReportViewer. That viewer releases the report when it closes. OverConnection being a named
 * type lets ReportConnection and FetchOnItsOwnConnection recover the connection from a report's
 * runner.
 */
#include "shared/report/ReportService.h"
#include "SourceDir.h"
#include "shared/report/frmReportViewer.h"

#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/Decimal.h"
#include "platform/report/PrinterSource.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>

using platform::report::Document;
using platform::report::Report;
using platform::report::ReportError;
using platform::report::ReportTable;

namespace shared {

namespace {

// The open report belongs to the service; objReport points at it. When the
// program's values are reset (a new test), the report held here is let go.
std::unique_ptr<Report>& held()
{
    // Created on first call and destroyed at program exit, so the held report outlives any single
    // loader call.
    static std::unique_ptr<Report> report;
    return report;
}

void syncHeld()
{
    auto& h = held();
    // When objReport has been cleared or pointed elsewhere, the held report no longer backs it and
    // is destroyed here.
    if (h && Values().objReport != h.get())
        h.reset();
}

void makeOpen(std::unique_ptr<Report> report)
{
    // Syncing first means a stale held report is dropped. The assignment then destroys whatever
    // report was held before, so at most one report is owned.
    syncHeld();
    held() = std::move(report);
    Values().objReport = held().get();
}

QVariant engineValue(const QVariant& v)
{
    // Money and Quantity reach the engine as the strings their toString gives; every other value
    // is passed on unchanged.
    if (v.userType() == qMetaTypeId<his::db::Money>())
        return v.value<his::db::Money>().toString();
    if (v.userType() == qMetaTypeId<his::db::Quantity>())
        return v.value<his::db::Quantity>().toString();
    return v;
}

void setValues(Report& report, const ReportParams& values)
{
    // An empty list leaves the report's own parameter values as they are rather than clearing
    // them.
    if (values.isEmpty())
        return;
    QVariantList converted;
    converted.reserve(values.size());
    for (const QVariant& v : values)
        converted << engineValue(v);
    report.setParameterValues(converted);
}

// Queries go over the connection of the logged-in user, as it is when the
// report is loaded.
platform::report::QueryRunner userConnectionRunner()
{
    his::db::Connection* conn = Values().cnSQL;
    // cnSQL is preferred. When both it and the current user's connection are null, the runner is
    // still made, and each query through it throws.
    if (!conn && Values().objCurrentUser)
        conn = Values().objCurrentUser->SQLConnection();
    return ConnectionRunner(conn);
}

enum class Repoint { Keep, To };

// Step 3 of every loader: per table in the report's order, re-point first
// (when the loader re-points), then record the log-on.
void prepareTables(Report& report, Repoint repoint, const QString& database, const QString& logOnDatabase)
{
    // Computed once per call, so every table of the report gets the same server and user.
    const ReportLogOn who = CurrentLogOn();
    for (ReportTable& table : report.tables()) {
        if (repoint == Repoint::To)
            table.repoint(database);
        table.setLogOnInfo(who.server, logOnDatabase, who.user);
    }
}

void loadInto(const QString& path, Repoint repoint, const QString& database, const QString& logOnDatabase,
              const ReportParams& values)
{
    auto opened = Report::open(path);  // a failure leaves the open report as it was
    // The raw pointer is taken before the move, so the report can still be set up once held() owns
    // it.
    Report* report = opened.get();
    makeOpen(std::move(opened));
    report->setQueryRunner(userConnectionRunner());
    // The runner must be set before tables and values, so that the report is fully set up before
    // anything reads through it.
    prepareTables(*report, repoint, database, logOnDatabase);
    setValues(*report, values);
}

Report& openReportOrFail(const QString& what)
{
    Report* r = OpenReport();
    // Throws instead of returning null, so a loader or viewer call without an open report reaches
    // the caller as a ReportError naming what needed it.
    if (!r)
        throw ReportError(QStringLiteral("No report is open for %1.").arg(what));
    return *r;
}

// The runner over a program connection, a type of its own so that the
// viewer can find the connection in a report's runner.
struct OverConnection {
    his::db::Connection* conn;
    platform::RowSet operator()(const QString& sql, const QVariantList& params) const
    {
        // A runner built over a null connection fails only when a query runs, not when it is made.
        if (!conn)
            throw ReportError(QStringLiteral("The program is not connected to the hospital database."));
        return conn->queryPlannedAfresh(sql, params);
    }
};

} // namespace

platform::report::QueryRunner ConnectionRunner(his::db::Connection* conn) { return OverConnection{conn}; }

his::db::Connection* ReportConnection(const Report& report)
{
    // target gives a pointer only when the stored callable is exactly an OverConnection; any other
    // runner yields nullptr.
    const auto* over = report.queryRunner().target<OverConnection>();
    return over ? over->conn : nullptr;
}

platform::report::BackgroundLayout::Fetch FetchOnItsOwnConnection(const Report& report)
{
    const his::db::Connection* conn = ReportConnection(report);
    // No program connection, an open transaction or a blank main query all give an empty Fetch, so
    // the caller reads on the program connection.
    if (!conn || conn->inTransaction() || report.section().query.trimmed().isEmpty())
        return {};
    // Setting, bound query and name are captured by value now, so the returned function touches
    // neither the report nor the program connection when it runs later.
    return [setting = conn->setting(), query = report.boundQuery(), name = report.name()]() -> platform::RowSet {
        try {
            using his::db::Connection;
            // The reading connection lives only for this call and is closed when own goes out of
            // scope, on return or on throw.
            const std::unique_ptr<Connection> own = Connection::open(setting, Connection::OpenFor::Reading);
            return own->queryPlannedAfresh(query.sql, query.params);
        } catch (const std::exception& e) {
            // Any standard exception from opening or querying is rethrown as QueryFailed carrying
            // the report's name.
            throw platform::report::QueryFailed(name, e);
        }
    };
}

QString ReportsFolder()
{
    // For a program in /opt/app/bin this is /opt/app/bin/reports.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("reports"));
    if (QFileInfo(beside).isDir())
        return beside;
    // This fallback is returned whether or not that folder exists.
    return QDir(QStringLiteral(REHABMED_SOURCE_DIR)).filePath(QStringLiteral("reports"));
}

QString ReportPath(const QString& fileName)
{
    const QDir folder(ReportsFolder());
    const QString exact = folder.filePath(fileName);
    if (QFileInfo::exists(exact))
        return exact;
    // Asking for "by_doctor.rpt" finds "By_Doctor.RPT" here; with several case variants, the first
    // in entryList order wins.
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    // With no match, the exact path is returned, so opening it fails under the name asked for.
    return exact;
}

ReportLogOn CurrentLogOn()
{
    ReportLogOn who;
    // A logged-in user wins outright and returns at once, so the employee-code fallback below does
    // not apply to it.
    if (const auto* user = Values().objCurrentUser) {
        who.server = user->ServerName();
        who.database = user->Database();
        who.user = user->UserID();
        return who;
    }
    if (const auto* conn = Values().cnSQL) {
        const auto& s = conn->setting();
        const bool sqlite = s.engine == his::dbsetting::Engine::SQLite;
        // For SQLite the server is the database folder and the database is "clinical_area". Other
        // engines use the host, or "localhost" when it is blank.
        who.server = sqlite ? s.folder : (s.host.isEmpty() ? QStringLiteral("localhost") : s.host);
        who.database = sqlite ? QStringLiteral("clinical_area") : s.database;
        who.user = s.user;
    }
    // Covers both no connection and a connection whose setting has an empty user.
    if (who.user.isEmpty())
        who.user = Values().strCurrentEmployeeCode;
    return who;
}

void LoadReport(const QString& strReportPath, const ReportParams& values)
{
    loadInto(strReportPath, Repoint::Keep, {}, CurrentLogOn().database, values);
}

void LoadReport_ClinicalArea(const QString& strReportPath, const ReportParams& values)
{
    // Only this loader releases first, so a failing open leaves no report open; the other loaders
    // leave the previous report open on failure.
    ReleaseReport();
    // Tables are re-pointed to "CLINICAL_AREA" while the log-on records "clinical_area".
    loadInto(strReportPath, Repoint::To, QStringLiteral("CLINICAL_AREA"), QStringLiteral("clinical_area"), values);
}

void LoadReport_Database(const QString& strReportPath, const QString& strDatabase, const ReportParams& values)
{
    loadInto(strReportPath, Repoint::Keep, {}, strDatabase, values);
}

void LoadReport_Location(const QString& strReportPath, const QString& strDatabase, const ReportParams& values)
{
    // One name serves both as the tables' new database and as the log-on database.
    loadInto(strReportPath, Repoint::To, strDatabase, strDatabase, values);
}

void LoadReport_Billing(const QString& strReportPath, const ReportParams& values)
{
    loadInto(strReportPath, Repoint::Keep, {}, QStringLiteral("Billing"), values);
}

void LoadSubReport_Database(const QString& strSubReport, const QString& strDatabase, const ReportParams& values)
{
    // Throws when no report is open. The CompanyName text is set before the tables are prepared.
    Report& sub = openReportOrFail(QStringLiteral("the subreport \"%1\"").arg(strSubReport)).openSubreport(strSubReport);
    sub.setTextObject(QStringLiteral("CompanyName"), Values().strCompanyName);
    prepareTables(sub, Repoint::To, strDatabase, strDatabase);
    setValues(sub, values);
}

void LoadSubReport_SA(const QString& strSubReport, const ReportParams& values)
{
    Report& sub = openReportOrFail(QStringLiteral("the subreport \"%1\"").arg(strSubReport)).openSubreport(strSubReport);
    prepareTables(sub, Repoint::Keep, {}, CurrentLogOn().database);
    setValues(sub, values);
}

void SetTableLogOn(ReportTable& table, const QString& strDatabase)
{
    const ReportLogOn who = CurrentLogOn();
    // Unlike prepareTables, this always re-points, and it looks up the log-on afresh on each call.
    table.repoint(strDatabase);
    table.setLogOnInfo(who.server, strDatabase, who.user);
}

bool PrintOnDefaultPrinter(const Document& doc)
{
    std::unique_ptr<QPrinter> printer = platform::report::printerForDirectPrint(doc);
    // No printer object means nothing was printed, for example when the user cancels the fallback
    // dialog.
    if (!printer)
        return false;
    platform::report::printDocument(doc, *printer);
    return true;
}

// run() lays the report out on the calling thread before it is printed.
bool PrintOnDefaultPrinter(Report& report) { return PrintOnDefaultPrinter(report.run()); }

bool PreviewReport(bool blnShowGroupTree, const QString& strCaption, bool blnDirectPrint)
{
    Report& report = openReportOrFail(QStringLiteral("a preview"));
    // ReleaseReport is not called on this path; the caller's next loader or ReleaseReport replaces
    // the report.
    if (blnDirectPrint) {
        // Printed at once: no window, no dialog; the report stays open.
        return PrintOnDefaultPrinter(report);
    }
    frmReportViewer viewer;
    viewer.ShowGroupTree = blnShowGroupTree;
    viewer.setWindowTitle(strCaption);
    // Forced off because direct printing was already handled above without a viewer.
    viewer.DirectPrint = false;
    viewer.setReport(report);
    platform::ui::showModal(viewer);
    // The viewer's done() has released the open report by the time this returns.
    return viewer.Delivered();
}

void ShowReportViewer(bool blnShowGroupTree, const QString& strCaption, bool blnDirectPrint)
{
    Report& report = openReportOrFail(QStringLiteral("the report window"));
    frmReportViewer viewer;
    viewer.ShowGroupTree = blnShowGroupTree;
    viewer.setWindowTitle(strCaption);
    // Unlike PreviewReport, the flag is passed to the viewer, which prints once its pages are
    // ready.
    viewer.DirectPrint = blnDirectPrint;
    viewer.setReport(report);
    platform::ui::showModal(viewer);
}

Report* OpenReport()
{
    // Syncs the held report first, then returns whatever objReport holds.
    syncHeld();
    return Values().objReport;
}

void ReleaseReport()
{
    syncHeld();
    // objReport is cleared after the report is destroyed, so no pointer to the destroyed report is
    // left behind.
    held().reset();
    Values().objReport = nullptr;
}

} // namespace shared
