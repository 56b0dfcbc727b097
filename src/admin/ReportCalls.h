#pragma once
// What the report items of the Report menu ask of the report service: load a
// report file through one of its loaders, load a subreport, preview the open
// report, and write it as an Excel workbook. The program goes to the service
// itself; a test installs its own calls to see what each item asks for.
#include "shared/report/ReportService.h"

#include <QString>

namespace admin {

enum class Loader {
    LoadReport,               // tables as the file gives them
    LoadReport_ClinicalArea,  // tables re-pointed to CLINICAL_AREA
    LoadReport_Database,      // tables as given, logged on to a database
};

class ReportCalls {
public:
    virtual ~ReportCalls() = default;

    // `database` is used by LoadReport_Database only.
    virtual void Load(Loader loader, const QString& strReportPath, const QString& database,
                      const shared::ReportParams& values);
    virtual void LoadSubReport_Database(const QString& subreport, const QString& database,
                                        const shared::ReportParams& values);
    virtual void PreviewReport(bool showGroupTree, const QString& caption, bool directPrint);
    // Writes the open report's lines as an Excel workbook. Throws
    // platform::report::ReportError naming the file and the reason; returns
    // what the user should be told about the file (texts cut short), empty
    // when nothing.
    virtual QString ExportToWorkbook(const QString& path);

    // The calls the items make: the report service, unless a test installed
    // its own.
    static ReportCalls& current();
    // Installs `calls` (nullptr: the report service again); returns the
    // calls it replaces.
    static ReportCalls* install(ReportCalls* calls);
};

} // namespace admin
