/*
 * Routes the report menu's calls to the shared report service, with one process-wide override that
 * a caller can install in its place. current() returns the installed object when there is one, and
 * otherwise a static default whose methods go straight to the service.
 */
#include "admin/ReportCalls.h"

#include "platform/report/XlsxExporter.h"
#include "platform/report/ReportError.h"

namespace admin {

namespace {
ReportCalls*& installed()
{
    // Null means no override; install() sets and clears it.
    static ReportCalls* calls = nullptr;
    return calls;
}
} // namespace

void ReportCalls::Load(Loader loader, const QString& strReportPath, const QString& database,
                       const shared::ReportParams& values)
{
    switch (loader) {
    case Loader::LoadReport:
        shared::LoadReport(strReportPath, values);
        break;
    case Loader::LoadReport_ClinicalArea:
        shared::LoadReport_ClinicalArea(strReportPath, values);
        break;
    case Loader::LoadReport_Database:
        shared::LoadReport_Database(strReportPath, database, values);
        break;
    }
}

void ReportCalls::LoadSubReport_Database(const QString& subreport, const QString& database,
                                         const shared::ReportParams& values)
{
    shared::LoadSubReport_Database(subreport, database, values);
}

void ReportCalls::PreviewReport(bool showGroupTree, const QString& caption, bool directPrint)
{
    shared::PreviewReport(showGroupTree, caption, directPrint);
}

QString ReportCalls::ExportToWorkbook(const QString& path)
{
    platform::report::Report* report = shared::OpenReport();
    if (!report)
        throw platform::report::ReportError(QStringLiteral("No report is open to export."));
    return platform::report::XlsxExporter::write(report->run(), path);
}

ReportCalls& ReportCalls::current()
{
    static ReportCalls service;
    return installed() ? *installed() : service;
}

ReportCalls* ReportCalls::install(ReportCalls* calls)
{
    // The previous value is returned so that the caller can put it back when done.
    ReportCalls* previous = installed();
    installed() = calls;
    return previous;
}

} // namespace admin
