/*
 * Sets up and serves the report-service tests. ServiceFixture's constructor clears the program's
 * shared values and opens a SQLite connection on a folder inside its temporary directory. It
 * publishes that connection, an employee code and a company name as the values a logged-in session
 * would have. Its destructor releases the shared report before clearing the values again. Report
 * files are written into the same temporary directory. The free functions install printer
 * overrides, count the pages of the PDF a print produced, and pump events until a viewer finishes
 * preparing.
 */
#include "service_support.h"

#include "his/db/Connection.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

namespace reporttest {

ServiceFixture::ServiceFixture()
{
    // Cleared first so that values left by an earlier test cannot leak into this one.
    shared::ResetValues();
    // A connection to an empty folder gives the log-on its server and
    // database; the reports of these tests read nothing.
    QDir().mkpath(m_dir.filePath(QStringLiteral("db")));
    // The fixture owns the connection, and cnSQL only borrows it, so the pointer is valid only
    // while the fixture lives.
    m_conn = his::db::Connection::open(
        his::dbsetting::ConnectionSetting::parse(QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("db")), QStringLiteral("test")));
    shared::Values().cnSQL = m_conn.get();
    shared::Values().strCurrentEmployeeCode = QStringLiteral("0458");
    shared::Values().strCompanyName = QStringLiteral("ST. JUDE REHABILITATION HOSPITAL");
}

ServiceFixture::~ServiceFixture()
{
    // The report is released and the values are cleared in the destructor body, which runs before
    // m_conn is destroyed, so cnSQL never points at a closed connection.
    shared::ReleaseReport();
    shared::ResetValues();
}

QString ServiceFixture::writeReport(const QString& fileName, const QString& members)
{
    const QString file = m_dir.filePath(fileName);
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The members go between the braces after the format tag, so they must be JSON members without
    // braces of their own: "\"title\": \"X\"" gives { "format": "rehabmed-report/1", "title": "X"
    // }.
    f.write(QStringLiteral("{ \"format\": \"rehabmed-report/1\", %1 }").arg(members).toUtf8());
    return file;
}

QString ServiceFixture::standardReport()
{
    return writeReport(QStringLiteral("Statement.RPT"), QStringLiteral(R"(
        "title": "Statement",
        "parameters": [{"name": "StartDate", "type": "date"}, {"name": "EndDate", "type": "date"},
                       {"name": "HospitalAddress"}, {"name": "HospitalName"}],
        "tables": [{"alias": "Ledger", "location": "billing.tbBillCharges"},
                   {"alias": "Patient", "location": "patient_data.dbo.tbPatient"},
                   {"alias": "Revenue", "location": "build_file.tbCoRevenueCode", "pinned": true}],
        "bands": {
            "pageHeader": {"height": 10, "elements": [{"type": "text", "text": "{?HospitalName}", "width": 100}]},
            "reportHeader": {"height": 10, "elements": [{"type": "text", "text": "From {?StartDate} to {?EndDate}", "width": 100}]}},
        "subreports": [{"name": "HospitalBill", "parameters": [{"name": "IdNum"}],
            "tables": [{"alias": "Ledger", "location": "billing.tbBillCharges"},
                       {"alias": "Room", "location": "build_file.TbCoRoom"}],
            "bands": {"reportHeader": {"height": 5, "elements": [{"type": "text", "name": "CompanyName", "text": "", "width": 80}]}}}])"));
}

std::unique_ptr<platform::report::PrinterOverride> printToFile(const QString& pdfPath)
{
    // pdfPath is captured by value, so the factory still works after the caller's string is gone,
    // and each call builds a new PDF printer.
    return std::make_unique<platform::report::PrinterOverride>([pdfPath] { return platform::report::pdfPrinter(pdfPath); });
}

std::unique_ptr<platform::report::PrinterOverride> noPrinter()
{
    // The factory returns an empty pointer, which is how a test makes no printer available.
    return std::make_unique<platform::report::PrinterOverride>([] { return std::unique_ptr<QPrinter>(); });
}

int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    // A file that does not begin with the PDF header counts as -1, the same as an unreadable one.
    if (!pdf.startsWith("%PDF"))
        return -1;
    // The character after "/Page" must not be 's', so "/Type /Pages" tree nodes are skipped; a
    // file with two page objects and one /Pages node gives 2.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

void waitWhilePreparing(shared::frmReportViewer& viewer)
{
    QElapsedTimer clock;
    clock.start();
    // Each round waits at most 10 ms for events. After 60000 ms the loop gives up silently, so the
    // caller must check isPreparing itself.
    while (viewer.isPreparing() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

} // namespace reporttest
