#pragma once
// The report service: opens a report file of the Reports folder as the one
// open report (objReport), points its tables at a database, records who
// reads them, hands it the caller's ordered parameter values, and previews
// or prints it.
//
// A caller builds ReportParams, calls one loader with the report file's
// path (ReportPath("PTIncomeReport.RPT")), calls a subreport loader per
// subreport, then PreviewReport. Loaders raise platform::report::ReportError
// to the caller (a missing file, a malformed file, no open report for a
// subreport loader); the caller tells the user.
//
// Every report reads over the logged-in user's own connection
// (Values().cnSQL), or, for the rows of a report previewed in the viewer, a
// second connection opened from that connection's setting: no loader logs on
// as the database server's administrator, and no log-on carries a password.
#include "platform/report/BackgroundLayout.h"
#include "platform/report/Report.h"

#include <QString>
#include <QVariantList>

namespace his::db {
class Connection;
}

namespace shared {

// The ordered parameter values handed with a report file: value i becomes
// the report's i-th parameter field. Texts, numbers, dates or Money.
using ReportParams = QVariantList;

// The Reports folder: "reports" beside the program, else the source tree's.
QString ReportsFolder();
// A report file of the Reports folder; the file's name is matched without
// regard to case when the exact spelling is not there.
QString ReportPath(const QString& fileName);

// Who the open report's tables are read as: the login's server, the given
// database and the login's user. Never a password.
struct ReportLogOn {
    QString server;
    QString database;  // the user's own database
    QString user;
};
ReportLogOn CurrentLogOn();

// --- loaders (each replaces objReport)
// Tables unchanged, logged on to the user's database.
void LoadReport(const QString& strReportPath, const ReportParams& values);
// Releases the open report first; tables re-pointed to CLINICAL_AREA.
void LoadReport_ClinicalArea(const QString& strReportPath, const ReportParams& values);
// Tables unchanged, logged on to the given database.
void LoadReport_Database(const QString& strReportPath, const QString& strDatabase, const ReportParams& values);
// Tables re-pointed to the given database and logged on to it.
void LoadReport_Location(const QString& strReportPath, const QString& strDatabase, const ReportParams& values);
// Tables unchanged, logged on to BILLING as the logged-in user.
void LoadReport_Billing(const QString& strReportPath, const ReportParams& values);

// --- subreport loaders (act on objReport; raise when none is open)
// Hands the hospital name to the subreport's text "CompanyName", re-points
// its tables to the given database and logs them on to it.
void LoadSubReport_Database(const QString& strSubReport, const QString& strDatabase, const ReportParams& values);
// Tables unchanged, logged on to the user's database as the logged-in user.
void LoadSubReport_SA(const QString& strSubReport, const ReportParams& values);
// One table: re-pointed to the database and logged on to it.
void SetTableLogOn(platform::report::ReportTable& table, const QString& strDatabase);

// --- the connection a report reads over
// A runner over a program connection (none: every query fails saying the
// program is not connected). The loaders give the open report one over the
// logged-in user's connection.
platform::report::QueryRunner ConnectionRunner(his::db::Connection* conn);
// The program connection the report's runner reads over, or nullptr when its
// runner is not one of ConnectionRunner's.
his::db::Connection* ReportConnection(const platform::report::Report& report);
// The report's main query read on a connection of its own, opened from the
// setting of the report's program connection on the thread that runs it and
// closed after; its parameter values are bound now. Empty when the report
// must be read on the program connection itself: it reads over no program
// connection, it has no query, or the program connection is inside a
// transaction (whose rows another connection would not see).
platform::report::BackgroundLayout::Fetch FetchOnItsOwnConnection(const platform::report::Report& report);

// --- showing and printing
// With blnDirectPrint, prints the open report on the default printer with
// no dialog and shows no window (on a computer without a printer, the print
// dialog offers a PDF file instead);
// otherwise previews it in a new frmReportViewer shown modally. True when
// the report was printed (at once, or from the viewer) or exported.
bool PreviewReport(bool blnShowGroupTree, const QString& strCaption, bool blnDirectPrint);
// Always a new frmReportViewer, shown modally; with blnDirectPrint it
// prints as soon as it loads.
void ShowReportViewer(bool blnShowGroupTree, const QString& strCaption, bool blnDirectPrint);

// Prints a report on the default printer with no dialog. On a computer
// without a printer the print dialog offers to print to a PDF file; false
// when the user cancels it.
bool PrintOnDefaultPrinter(const platform::report::Document& doc);
// The same for a report not yet run.
bool PrintOnDefaultPrinter(platform::report::Report& report);

// The open report (Values().objReport), or nullptr.
platform::report::Report* OpenReport();
// Releases the open report; objReport becomes empty.
void ReleaseReport();

} // namespace shared
