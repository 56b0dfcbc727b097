// Line breaking of a run of characters without a blank (a pasted list of
// links, a row of separators) over run lengths: the wrap of the text alone,
// and the whole layout of the radiology result whose interpretation holds it,
// with its PDF. Each grows in step with the run; the fitted growth is printed
// under each (Google Benchmark's complexity, "BigO"). It needs no hospital:
//   build-bench/bench/linebreak_bench [--benchmark_filter=Wrap]
#include "SourceDir.h"

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/TextMeasure.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using platform::report::Report;
using platform::report::TextMeasure;

namespace {

// A run of `length` characters without a blank: links one after another.
QString runWithoutBlank(int length)
{
    static const QString link = QStringLiteral("https://pacs.example/study?id=0001&series=02;");
    QString run;
    run.reserve(length + link.size());
    while (run.size() < length)
        run += link;
    run.truncate(length);
    return run;
}

const int kLengths[] = {750, 1500, 3000, 7500, 30000, 100000};

void lengths(benchmark::internal::Benchmark* b)
{
    for (const int n : kLengths)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// The lines `breaks` makes of a run of the benchmark's length in a font.
template <typename Breaks>
void breakRun(benchmark::State& state, const char* family, qreal size, Breaks breaks)
{
    const QString run = runWithoutBlank(int(state.range(0)));
    platform::report::FontStyle font;
    font.family = QString::fromLatin1(family);
    font.size = size;
    qsizetype lines = 0;
    for (auto _ : state)
        lines = breaks(run, font).size();
    state.SetComplexityN(state.range(0));
    state.counters["lines"] = double(lines);
}

// A growing text: the interpretation's box of radioresult.rpt, 175.9 mm in
// DejaVu Serif 10.5 points.
void WrapRunWithoutBlank(benchmark::State& state)
{
    breakRun(state, "DejaVu Serif", 10.5, [](const QString& run, const auto& font) { return TextMeasure::wrap(run, font, 175.9).lines; });
}
BENCHMARK(WrapRunWithoutBlank)->Apply(lengths);

// A value that does not grow, printed whole in its box: made smaller, then
// wrapped (a name column of a list, 40 mm in DejaVu Sans 8 points).
void FitValueWithoutBlank(benchmark::State& state)
{
    breakRun(state, "DejaVu Sans", 8, [](const QString& run, const auto& font) { return TextMeasure::fit(run, font, 40).lines; });
}
BENCHMARK(FitValueWithoutBlank)->Apply(lengths);

// The radiology result laid out over one result whose interpretation is the
// run, as its print does, then written to PDF.
void LayOutResultWithRun(benchmark::State& state)
{
    auto report = Report::open(QStringLiteral(REHABMED_SOURCE_DIR "/reports/radioresult.rpt"));
    QVariantList values;
    for (const auto& p : report->parameterFields())
        values << p.name();
    report->setParameterValues(values);
    const QStringList columns = {QStringLiteral("TransNum"), QStringLiteral("ExamName"), QStringLiteral("TransDate"),
                                 QStringLiteral("ResultDate"), QStringLiteral("Interpretation"), QStringLiteral("IdNum"),
                                 QStringLiteral("HospNum"), QStringLiteral("PatientName"), QStringLiteral("BirthDate"),
                                 QStringLiteral("Sex"), QStringLiteral("Room"), QStringLiteral("Reader")};
    const QDateTime when(QDate(2026, 12, 14), QTime(9, 30));
    platform::RowSet rows(columns);
    rows.appendRow({QStringLiteral("X1001"), QStringLiteral("CHEST PA"), when, when, runWithoutBlank(int(state.range(0))),
                    QStringLiteral("I-2026-0001"), QStringLiteral("0000001"), QStringLiteral("DELA CRUZ, JUAN"), QDate(1960, 1, 2),
                    QStringLiteral("M"), QStringLiteral("301"), QStringLiteral("DR. READER")});
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        const platform::report::Document doc = report->layOut(rows);
        platform::report::PdfExporter::write(doc, dir.filePath(QStringLiteral("result.pdf")));
        pages = doc.pageCount();
    }
    state.SetComplexityN(state.range(0));
    state.counters["pages"] = pages;
}
BENCHMARK(LayOutResultWithRun)->Apply(lengths);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
