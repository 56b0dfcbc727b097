// The two longest reports of the Report menu written to PDF, against their
// bare layout: the PDF writer (pages already laid out) beside the layout of
// the same rows (already read). Target: the writer within 2x the layout.
//
// The range is what two years of a 5,000-patient hospital hold, scaled to the
// benchmark hospital's size (about five weeks at 100,000 patients), so the
// reports run to the hundreds of pages a department prints over two years.
#include "BenchSupport.h"
#include "SourceDir.h"

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "shared/report/ReportService.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

using namespace bench;
using platform::report::Document;
using platform::report::PdfExporter;
using platform::report::Report;

namespace {

const QString kName = QStringLiteral("ST. JUDE REHABILITATION HOSPITAL");
const QString kAddress = QStringLiteral("123 Calle Real, Iloilo City");

std::unique_ptr<Report> open(const char* file, const QVariantList& values)
{
    auto r = Report::open(QStringLiteral(REHABMED_SOURCE_DIR "/reports/") + QLatin1String(file));
    r->setParameterValues(values);
    r->setQueryRunner(shared::ConnectionRunner(&BenchDatabase()));
    return r;
}

void writerBesideLayout(const std::string& what, Report& r, const QString& pdf)
{
    const platform::RowSet rows = r.fetch();
    const Document doc = r.layOut(rows);
    const Figure f = Compare(
        what + " to PDF / its layout", [&] { PdfExporter::write(doc, pdf); }, [&] { r.layOut(rows); }, {1, 3, 3, 0});
    Print(f, {2, 0},
          std::to_string(rows.rowCount()) + " rows, " + std::to_string(doc.pageCount()) + " pages, "
              + std::to_string(QFileInfo(pdf).size() / 1024) + " KB");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDate to = BenchDatabase().serverNow().date();
    const double patients = BenchDatabase().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbmaster")).toDouble();
    const int days = std::max(1, int(730 * 5000 / std::max(patients, 1.0)));
    const QDate from = to.addDays(1 - days);
    const std::string range = "(" + std::to_string(days) + " days)";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));

    auto trace = open("PT_Trace.RPT", {from, to, kName, kAddress, QStringLiteral("JUANA DELA CRUZ, PTRP")});
    writerBesideLayout("PT_Trace " + range, *trace, pdf);
    auto detailed = open("IncomeReport_Detailed.RPT", {from, to, QStringLiteral("PT"), kAddress, kName});
    writerBesideLayout("Income Report Detailed " + range, *detailed, pdf);
    return 0;
}
