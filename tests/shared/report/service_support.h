#pragma once
// Fixtures of the report service's tests: report files written to a
// temporary folder, the program's values set up as after a login, and a
// printer that prints to a PDF file (or no printer at all).
#include "platform/report/PrinterSource.h"

#include <QTemporaryDir>
#include <memory>

namespace his::db { class Connection; }
namespace shared { class frmReportViewer; }

namespace reporttest {

class ServiceFixture {
public:
    ServiceFixture();
    ~ServiceFixture();
    // Writes a report file with these top-level members; returns its path.
    QString writeReport(const QString& fileName, const QString& members);
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The report used by most tests: three tables (one pinned), four
    // parameters, a subreport "HospitalBill" with a CompanyName text, and
    // page texts that show the parameters; no query, so no database.
    QString standardReport();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<his::db::Connection> m_conn;
};

// Pages printed through a PrinterOverride land in this file.
std::unique_ptr<platform::report::PrinterOverride> printToFile(const QString& pdfPath);
std::unique_ptr<platform::report::PrinterOverride> noPrinter();
int pdfPageCount(const QString& path);

// Runs the events until the viewer has its report ready (or a minute passed).
void waitWhilePreparing(shared::frmReportViewer& viewer);

} // namespace reporttest
