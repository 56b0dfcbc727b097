// Every report file of the Report menu, the exports and the statements runs
// over the test hospital on each engine: it takes exactly the number of values
// its callers hand it, and its first page shows the hospital's name, the
// report's title and at least one line of data.
#include "testkit/TestDatabase.h"

#include "report_support.h"

#include "admin/ReportMenu.h"
#include "his/db/Decimal.h"
#include "his/db/PatientKeys.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/demo/DemoHospital.h"
#include "platform/report/FileName.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/RtfExporter.h"
#include "platform/report/TextMeasure.h"
#include "platform/report/XlsxExporter.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "testkit/PdfReader.h"
#include "testkit/RichTextPages.h"
#include "testkit/RichTextReader.h"
#include "testkit/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace shared;
namespace cases = his::db::demo::cases;

namespace {

const QString kHospital = QStringLiteral("Demo General Hospital");
const QString kAddress = QStringLiteral("1 Demo Avenue, Demo City");
// A patient's address longer than one line of the statements' header.
const char* const kLongAddress = "139 RIZAL AVE., BRGY. BAGONG SILANG LAKESHORE, SOUTH DEMO CITY, DEMO PROVINCE 4000";

struct ReportFile {
    const char* file;
    int values;  // the number of values its callers hand it
    QVariantMap given = {};  // values of its own, by parameter name
    // A text of one of its lines (a statement's come from its subreports).
    const char* line = nullptr;
};

// The report files and how many values each takes.
const std::vector<ReportFile>& reportFiles()
{
    static const std::vector<ReportFile> files = {
        {"CensusAll.rpt", 0}, {"CensusStation.rpt", 0},
        {"DataSheet.RPT", 1, {{"IdNum", cases::OpenWardA}}},
        {"StockCardReportSummary.rpt", 2}, {"PTSoftGoodsExam.RPT", 2},
        {"PTSortedExam.RPT", 3},
        {"Report_PTDiagnosis.RPT", 4}, {"PTDiagnosis_Statistics.RPT", 4}, {"Report_PTPhysicalTherapist.RPT", 4},
        {"Report_GymPhysicalTherapist.RPT", 4}, {"Report_PTGym.RPT", 4}, {"Report_PTModalities.RPT", 4},
        {"SpeechTherapy.RPT", 4}, {"PT_DailyReport.RPT", 4}, {"PT_WeeklyReport.RPT", 4}, {"PTIncomeReport.RPT", 4},
        {"PTStatReport.RPT", 4}, {"PT_IncomeReport.RPT", 4}, {"PT_IncomeReport_OT.RPT", 4},
        {"PT_Trace.RPT", 5}, {"Report_DailyCensus.RPT", 5}, {"Audit_report.RPT", 5}, {"DoctorsCommisionPaid.RPT", 5},
        {"IncomeReport_Detailed.RPT", 5}, {"IncomeReport_Summary.RPT", 5}, {"DepartmentalIncomeReport.rpt", 5},
        {"IncomeReport_Newer.RPT", 5}, {"IncomeReport_OPDNewer.RPT", 5}, {"PTMISReport.RPT", 5},
        {"ChargeAccountReport.RPT", 5}, {"ChargeAccountReport_Grouped.RPT", 5}, {"DepartmentalSummaryReport.rpt", 5},
        {"ComparativeReport.rpt", 5},
        {"PT_MonthlyReport.RPT", 6, {{"PatientType", "I"}}}, {"Summary_Procedures.RPT", 6}, {"Statistics.RPT", 6},
        {"DoctorsCommision.RPT", 6}, {"ListOfWithDischargeNotice.RPT", 6}, {"PTFinancial.RPT", 6},
        {"PTFinancial_OT.RPT", 6}, {"TherapistLogbook.RPT", 6}, {"By_Doctor.RPT", 6},
        {"TreatmentIn.RPT", 8}, {"TreatmentOut.RPT", 8}, {"Treatment.RPT", 8},
        {"SOACompleteDetailed.rpt", 16, {{"IdNum", cases::OpenWardA}, {"HospNum", "0000001"}, {"PatientAddress", kLongAddress}}, "ULTRASOUND THERAPY"},
        {"StatementOfAccountPatientsLedgerByDepartment.rpt", 17,
         {{"IdNum", cases::OpenWardA}, {"HospNum", "0000001"}, {"DeptCode", "PT"}, {"PatientAddress", kLongAddress}}, "ULTRASOUND THERAPY"},
        {"StatementOfAccountPatientsLedger.rpt", 14,
         {{"IdNum", cases::OpenWardA}, {"HospNum", "0000001"}, {"PatientAddress", kLongAddress},
          {"HospitalBillTotal", "1250.00"}}, "ULTRASOUND THERAPY"},
        {"RequestForm.rpt", 3, {{"RequestNum", "MR1"}}, "Please evaluate for ambulation training."},
        {"Nurse_Report1.RPT", 3},
        {"CensusByStation_DOV.rpt", 1, {{"CensusDate", "12/14/2026"}}},
        {"NurseDischargeReport.rpt", 4, {{"DischargeDate", "12/11/2026"}}},
        {"Nurse_Request.RPT", 1, {{"IdNum", cases::OpenWardA}}},
        {"Posted Medicines.RPT", 1, {{"IdNum", cases::OpenWardB}}},
        {"Posted Supplies.RPT", 1, {{"IdNum", cases::OpenWardB}}},
    };
    return files;
}

// A value for a parameter of that name: the demo's last three days of
// activity, the demo hospital, and a readable stand-in for the others.
QVariant valueFor(const QString& name, const QString& title, const QVariantMap& given)
{
    if (given.contains(name))
        return given.value(name);
    static const QVariantMap common = {
        {"StartDate", "12/12/2026"}, {"EndDate", "12/14/2026"}, {"HospitalName", kHospital}, {"HospitalAddress", kAddress},
        {"PreparedBy", "JUANA DELA CRUZ ,PTRP"}, {"UserName", "JUANA DELA CRUZ"}, {"Position", "CHIEF THERAPIST"},
        {"PatientType", "%"}, {"DeptCode", "PT"}, {"Phone", "(000) 123-4567"}, {"ProcedureCode", ""},
        {"InAmount", "10.00"}, {"OutAmount", "20.00"}, {"AccountNum", ""}};
    if (name == QLatin1String("Title"))
        return title.toUpper();
    return common.value(name, QStringLiteral("x"));
}

QVariantList valuesOf(const platform::report::Report& r, const QString& title, const QVariantMap& given)
{
    QVariantList values;
    for (const auto& f : r.parameterFields())
        values << valueFor(f.name(), title, given);
    return values;
}

// Where a printed text puts ink on its page (millimetres): across as wide
// as it measures, placed by its alignment; down from its first line's
// ascent to its last line's descent, as the painter sets it.
QRectF inkOf(const platform::report::PageItem& item)
{
    using platform::report::TextMeasure;
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(23622);  // 600 dpi, as the layout measures
        i.setDotsPerMeterY(23622);
        return i;
    }();
    const QFontMetricsF fm(platform::report::toQFont(item.font), &device);
    const qreal ascent = fm.ascent() * 25.4 / 600;
    const qreal descent = fm.descent() * 25.4 / 600;
    const QStringList lines = item.text.split(u'\n');
    qreal width = 0;
    for (const QString& line : lines)
        width = std::max(width, TextMeasure::width(line, item.font));
    const QRectF& r = item.rect;
    const qreal left = item.align == platform::report::Align::Right ? r.right() - width
        : item.align == platform::report::Align::Center           ? r.left() + (r.width() - width) / 2
                                                                   : r.left();
    if (lines.size() > 1)
        return QRectF(left, r.top(), width, lines.size() * TextMeasure::lineHeight(item.font));
    const qreal baseline = r.center().y() + (ascent - descent) / 2;
    return QRectF(left, baseline - ascent, width, ascent + descent);
}

// The sizes a report's texts are given, in tenths of a point: those its
// elements ask for, and the size of its lines (the report's own font).
struct TextSizes {
    int lines = 0;
    std::set<int> given;
};

int tenthsOf(qreal points) { return int(std::lround(points * 10)); }

TextSizes textSizesOf(const platform::report::ReportDefinition& def)
{
    TextSizes out{tenthsOf(def.main.font.size), {}};
    std::vector<const platform::report::SectionDef*> sections{&def.main};
    for (const auto& sub : def.subreports)
        sections.push_back(&sub);
    for (const auto* s : sections) {
        std::vector<const platform::report::BandDef*> bands{&s->pageHeader, &s->reportHeader, &s->detail, &s->reportFooter,
                                                            &s->pageFooter};
        for (const auto& g : s->groups)
            bands.insert(bands.end(), {&g.header, &g.footer});
        for (const auto* band : bands)
            for (const auto& e : band->elements)
                out.given.insert(tenthsOf(e.font.size));
    }
    return out;
}

// What is wrong with the printed texts of a page, one line each: a text
// wider than its box (cut at the box's sides), a text made smaller to fit
// its box than the smallest size, or with `sizes` than the report's lines
// (the box is too narrow for it), two texts that touch or overlap (closer
// than a blank, about a millimetre, side by side), and a text that a line
// or a box's edge runs through or touches.
QStringList layoutFaults(const platform::report::Document& doc, int page, const TextSizes* sizes = nullptr)
{
    using platform::report::PageItem;
    constexpr qreal kGap = 1.0;
    struct Ink {
        const PageItem* item;
        QRectF rect;
    };
    std::vector<Ink> inks;
    std::vector<QLineF> rules;
    QStringList faults;
    for (const PageItem& item : doc.pages[size_t(page)].items) {
        if (item.kind == PageItem::Line)
            rules.push_back(item.line);
        if (item.kind == PageItem::Box && item.pen > 0) {
            const QRectF& b = item.rect;
            rules.insert(rules.end(), {QLineF(b.topLeft(), b.topRight()), QLineF(b.bottomLeft(), b.bottomRight()),
                                       QLineF(b.topLeft(), b.bottomLeft()), QLineF(b.topRight(), b.bottomRight())});
        }
        if (item.kind != PageItem::Text || item.text.trimmed().isEmpty())
            continue;
        for (const QString& line : item.text.split(u'\n')) {
            const qreal width = platform::report::TextMeasure::width(line, item.font);
            if (width > item.rect.width() + 0.3)
                faults << QStringLiteral("\"%1\" needs %2 mm, has %3 mm").arg(line).arg(width, 0, 'f', 1).arg(item.rect.width(), 0, 'f', 1);
        }
        const int size = tenthsOf(item.font.size);
        if (item.font.size < platform::report::TextMeasure::kSmallestSize || (sizes && size < sizes->lines && !sizes->given.count(size)))
            faults << QStringLiteral("\"%1\" is made %2 pt small").arg(item.text.simplified()).arg(item.font.size);
        inks.push_back({&item, inkOf(item)});
    }
    const auto name = [](const PageItem* item) { return item->text.simplified(); };
    for (size_t i = 0; i < inks.size(); ++i) {
        const QRectF& a = inks[i].rect;
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const QRectF& b = inks[j].rect;
            const bool sameLine = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > 0.05;
            const qreal gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
            if (sameLine && gap < kGap)
                faults << QStringLiteral("\"%1\" and \"%2\" touch").arg(name(inks[i].item), name(inks[j].item));
        }
        for (const QLineF& rule : rules) {
            const QRectF inside = a.adjusted(-0.1, -0.1, 0.1, 0.1);
            const QRectF span = QRectF(rule.p1(), rule.p2()).normalized();
            const bool across = span.height() < 0.01 && span.top() > inside.top() && span.top() < inside.bottom()
                && span.left() < inside.right() && span.right() > inside.left();
            const bool down = span.width() < 0.01 && span.left() > inside.left() && span.left() < inside.right()
                && span.top() < inside.bottom() && span.bottom() > inside.top();
            if (across || down)
                faults << QStringLiteral("a line runs through or touches \"%1\"").arg(name(inks[i].item));
        }
    }
    return faults;
}

// The texts of a report's lines printed smaller than their element asks,
// one each ("GRAND TOTAL": "16,129" made 8.8 pt of 9.5 in its 12 mm box,
// 12.90 mm at its size). Every band of the body counts (a detail line's
// patient name as much as a group's total), of the report or of a
// subreport printed in its flow, and every text it prints: its totals, its
// fields and its texts (the label "Total PHYSICAL THERAPY" as much as the
// figures beside it). A text is told by the band it prints in and its
// box's place; `checked` counts the texts told.
QStringList textsMadeSmaller(const platform::report::Document& doc, const platform::report::ReportDefinition& def,
                                  int* checked = nullptr)
{
    using platform::report::PlacedBand;
    using platform::report::SectionDef;
    // The sections whose bands print in the flow, each with how far right
    // of the margin it prints (a subreport where its element stands).
    std::vector<std::pair<const SectionDef*, qreal>> sections{{&def.main, 0}};
    for (size_t i = 0; i < sections.size(); ++i) {
        const auto [section, x] = sections[i];
        std::vector<const platform::report::BandDef*> bands{&section->reportHeader, &section->detail, &section->reportFooter};
        for (const auto& g : section->groups)
            bands.insert(bands.end(), {&g.header, &g.footer});
        for (const auto* band : bands)
            for (const auto& e : band->elements)
                if (e.kind == platform::report::ElementKind::Subreport)
                    for (const SectionDef& sub : def.subreports)
                        if (sub.name.compare(e.subreport, Qt::CaseInsensitive) == 0)
                            sections.emplace_back(&sub, x + e.rect.left());
    }
    QStringList out;
    const qreal margin = doc.page.margins.left();
    for (int p = 0; p < doc.pageCount(); ++p) {
        const platform::report::Page& page = doc.pages[size_t(p)];
        for (const PlacedBand& b : page.bands) {
            std::vector<const platform::report::PageItem*> texts;
            for (const auto& item : page.items)
                if (item.kind == platform::report::PageItem::Text && !item.text.trimmed().isEmpty()
                    && item.rect.top() >= b.top - 0.01 && item.rect.top() < b.bottom - 0.01)
                    texts.push_back(&item);
            // A line is named by the leftmost text of its row ("GRAND TOTAL").
            const auto lineOf = [&](const platform::report::PageItem& item) {
                const platform::report::PageItem* first = &item;
                for (const auto* t : texts)
                    if (t->rect.top() < item.rect.center().y() && t->rect.bottom() > item.rect.center().y()
                        && t->rect.left() < first->rect.left())
                        first = t;
                return QString(first->text).replace(u'\n', u' ');
            };
            for (const auto& [section, x] : sections) {
                if (b.ofSubreport == (section == &def.main))
                    continue;
                const bool ofGroup = b.kind == PlacedBand::GroupHeader || b.kind == PlacedBand::GroupFooter;
                if (ofGroup && (b.level < 0 || size_t(b.level) >= section->groups.size()))
                    continue;
                const platform::report::BandDef& band = b.kind == PlacedBand::ReportHeader ? section->reportHeader
                    : b.kind == PlacedBand::Detail                                        ? section->detail
                    : b.kind == PlacedBand::ReportFooter                                  ? section->reportFooter
                    : b.kind == PlacedBand::GroupHeader ? section->groups[size_t(b.level)].header
                                                        : section->groups[size_t(b.level)].footer;
                for (const auto* item : texts) {
                    // Of the boxes it starts in (a line's second row starts
                    // inside the first's box), the one it starts nearest the
                    // top of.
                    const platform::report::ElementDef* placed = nullptr;
                    for (const platform::report::ElementDef& e : band.elements) {
                        if (e.kind == platform::report::ElementKind::Line || e.kind == platform::report::ElementKind::Box
                            || std::abs(e.rect.left() + margin + x - item->rect.left()) >= 0.01
                            || std::abs(e.rect.width() - item->rect.width()) >= 0.01
                            || item->rect.top() <= b.top + e.rect.top() - 0.01 || item->rect.top() >= b.top + e.rect.bottom())
                            continue;
                        if (!placed || e.rect.top() > placed->rect.top())
                            placed = &e;
                    }
                    if (placed) {
                        const platform::report::ElementDef& e = *placed;
                        if (checked)
                            ++*checked;
                        if (item->font.size < e.font.size - 0.01)
                            out << QStringLiteral("page %1, line \"%2\": \"%3\" made %4 pt of %5 in its %6 mm box (%7 mm at its size)")
                                       .arg(p + 1)
                                       .arg(lineOf(*item), QString(item->text).replace(u'\n', u' '))
                                       .arg(item->font.size)
                                       .arg(e.font.size)
                                       .arg(e.rect.width())
                                       .arg(platform::report::TextMeasure::width(QString(item->text).replace(u'\n', u' '), e.font), 0, 'f', 2);
                    }
                }
            }
        }
    }
    return out;
}

class ReportFiles : public testkit::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ResetValues();
        Values().cnSQL = &conn();
        Values().strCompanyName = kHospital;
    }
    void TearDown() override
    {
        ReleaseReport();
        ResetValues();
        DbTest::TearDown();
    }
    // Loads the file as the callers do (with its subreports) and runs it;
    // `values` stand in for the test's values of the same names.
    platform::report::Document run(const ReportFile& f, const QVariantMap& values = {})
    {
        const QString path = ReportPath(QString::fromLatin1(f.file));
        const auto probe = platform::report::Report::open(path);
        EXPECT_EQ(int(probe->parameterFields().size()), f.values);
        const QString title = probe->title();
        QVariantMap given = f.given;
        given.insert(values);
        LoadReport_Database(path, QStringLiteral("BILLING"), valuesOf(*probe, title, given));
        for (const QString& sub : probe->subreportNames())
            LoadSubReport_Database(sub, QStringLiteral("BILLING"),
                                   valuesOf(OpenReport()->openSubreport(sub), title, given));
        platform::report::Report* report = OpenReport();
        report->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(17, 30)));
        return report->run();
    }
    // The net sum of the ledger's lines posted by the department in the
    // test range (12/12 to 12/14) that also meet the condition.
    his::db::Money ledgerSum(const QString& condition)
    {
        return his::db::Money::fromUnits(
            conn().scalar(QStringLiteral("SELECT %1 FROM billing.tbBillCharges WHERE PostingDept = 'PT' "
                                         "AND TransDate >= ? AND TransDate < ? AND %2")
                              .arg(conn().dialect().sumCents(QStringLiteral("Amount")), condition),
                          {QDate(2026, 12, 12), QDate(2026, 12, 15)})
                .toLongLong());
    }
    // The same for every line the department's reports count: charges and
    // reversals, and the paid assessments.
    his::db::Money countedSum(const QString& condition)
    {
        return reports_test::CountedSum(conn(), QDate(2026, 12, 12), QDate(2026, 12, 14), condition);
    }
    // Runs the file over the one day `day` with its own values `given` and
    // expects each of `lines` among the printed lines, whole ("\n" between
    // lines that follow each other).
    void expectPrinted(const char* file, const QDate& day, const QVariantMap& given, const QStringList& lines);
};

// The widest values the reports meet, in the test hospital: every person
// with a name as long as the hospital's names run (patients, employees,
// doctors, therapists, nurses), and every amount and quantity of the ledger
// and the cash assessments multiplied so that a total over everything comes
// close to the largest amount the ledger holds (999,999,999,999.99), as the
// totals of years of a large hospital would, and beyond.
const QString kLongLast = QStringLiteral("VILLANUEVA-DELA CRUZ");
const QString kLongFirst = QStringLiteral("MARIA CONCEPCION LOURDES");
const QString kLongMiddle = QStringLiteral("FERNANDEZ-SANTIAGO");
const QString kLongName = kLongLast + QStringLiteral(", ") + kLongFirst + u' ' + kLongMiddle;

void widenValues(his::db::Connection& conn)
{
    for (const char* table : {"patient_data.tbmaster", "password.tbpasswordmain", "build_file.tbCoDoctor",
                              "clinical_area.tbcoPTTechnician"}) {
        const QString t = QString::fromLatin1(table);
        const bool upper = t.startsWith(QLatin1String("password"));
        conn.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?")
                      .arg(t, upper ? QStringLiteral("Lastname") : QStringLiteral("LastName"),
                           upper ? QStringLiteral("Firstname") : QStringLiteral("FirstName"),
                           upper ? QStringLiteral("Middlename") : QStringLiteral("MiddleName")),
                  {kLongLast, kLongFirst, kLongMiddle});
    }
    const QString doctor = QStringLiteral("DR. ") + kLongFirst + u' ' + kLongLast;
    conn.exec(QStringLiteral("UPDATE station.tbNurseDischargeNotice SET DischargeNurse = ?, Doctor = ?"),
              {kLongFirst + u' ' + kLongLast + QStringLiteral(", RN"), doctor});
    conn.exec(QStringLiteral("UPDATE billing.tbBillCharges SET DoctorName = ? WHERE DoctorName IS NOT NULL"), {doctor});
    conn.exec(QStringLiteral("UPDATE billing.tbcashassessment SET PatientName = ?, Therapist = ?"), {kLongName, kLongName});
    conn.exec(QStringLiteral("UPDATE clinical_area.tbptlogbook SET Therapist = ? WHERE Therapist IS NOT NULL"), {kLongName});

    const his::db::Money largest = his::db::Money::max();
    const auto absSum = [&](const char* table) {
        return his::db::Money::fromUnits(conn.scalar(QStringLiteral("SELECT %1 FROM %2")
                                                         .arg(conn.dialect().sumCents(QStringLiteral("ABS(Amount)")),
                                                              QString::fromLatin1(table)))
                                             .toLongLong());
    };
    const long long times = largest.units() / (absSum("billing.tbBillCharges") + absSum("billing.tbcashassessment")).units();
    for (const char* table : {"billing.tbBillCharges", "billing.tbcashassessment"})
        conn.exec(QStringLiteral("UPDATE %1 SET Amount = Amount * %2, Quantity = Quantity * 10000")
                      .arg(QString::fromLatin1(table))
                      .arg(times));
}

const ReportFile& fileNamed(const char* name)
{
    for (const ReportFile& f : reportFiles())
        if (qstrcmp(f.file, name) == 0)
            return f;
    throw std::invalid_argument(name);
}

} // namespace

TEST_F(ReportFiles, EachRendersOverTheTestHospitalWithItsNumberOfValues)
{
    const QString pngFolder = qEnvironmentVariable("REHABMED_REPORT_PNG_DIR");
    for (const ReportFile& f : reportFiles()) {
        const QString file = QString::fromLatin1(f.file);
        SCOPED_TRACE(f.file);
        if (!QFileInfo::exists(ReportPath(file))) {
            ADD_FAILURE() << "missing: " << ReportPath(file).toStdString();
            continue;
        }
        const QString title = platform::report::Report::open(ReportPath(file))->title();
        const platform::report::Document doc = run(f);
        if (doc.pageCount() < 1) {
            ADD_FAILURE() << "no page";
            continue;
        }
        if (!pngFolder.isEmpty())
            for (int p = 0; p < doc.pageCount() && p < 3; ++p)
                platform::report::renderPage(doc, p, 150).save(
                    QDir(pngFolder).filePath(QStringLiteral("%1-%2.png").arg(QFileInfo(file).completeBaseName()).arg(p + 1)));
        const TextSizes sizes = textSizesOf(OpenReport()->definition());
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList faults = layoutFaults(doc, p, &sizes);
            EXPECT_TRUE(faults.isEmpty()) << "page " << p + 1 << ": " << faults.join(QStringLiteral("; ")).toStdString();
        }
        const QString page = doc.pageText(0);
        EXPECT_TRUE(page.contains(kHospital)) << page.toStdString();
        EXPECT_TRUE(page.contains(title.toUpper())) << title.toStdString() << "\n" << page.toStdString();
        if (f.line)
            EXPECT_TRUE(page.contains(QString::fromLatin1(f.line))) << page.toStdString();
        // A statement's lines come from its subreports, and export as well.
        EXPECT_FALSE(doc.rows.empty()) << "no line of data\n" << page.toStdString();
    }
}

namespace {

// A side this close (twips, about 0.35 mm) stands where the page draws it.
constexpr int kTwipsNear = 20;

int twipsFrom(qreal mm) { return int(std::lround(mm * 1440 / 25.4)); }

// Whether a row draws `side` ('t' or 'b') along the whole of [from, to],
// twips from the left margin, over cells that follow each other.
bool drawsAlong(const testkit::RichTextRow& row, QChar side, int from, int to)
{
    int start = -1;
    int end = -1;
    for (const testkit::RichTextCell& c : row.cells) {
        if (!c.borders.contains(side)) {
            start = -1;
            continue;
        }
        if (start < 0 || c.left > end + 1)
            start = c.left;
        end = c.right;
        if (start <= from + kTwipsNear && end >= to - kTwipsNear)
            return true;
    }
    return false;
}

// Whether a row draws an upright side at x (twips from the left margin).
bool drawsUpright(const testkit::RichTextRow& row, int x)
{
    return std::any_of(row.cells.begin(), row.cells.end(), [&](const testkit::RichTextCell& c) {
        return (c.borders.contains(u'l') && std::abs(c.left - x) <= kTwipsNear)
            || (c.borders.contains(u'r') && std::abs(c.right - x) <= kTwipsNear);
    });
}

// What the Rich Text leaves out of the boxes and level lines the pages
// draw, one line each. A box's upright sides are looked for on the rows of
// the texts it holds, its top above the first of them and its bottom below
// the last (along the rows of rules between, or the row of a text beside
// it); a level line on some row of its page.
QStringList sidesLeftOut(const platform::report::Document& doc, const testkit::RichTextDocument& rtf)
{
    using platform::report::PageItem;
    // The cells stand from the document's left margin (mm from the paper's edge).
    const qreal margin = rtf.marginLeft * 25.4 / 1440;
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<const testkit::RichTextRow*> rows;
        for (const testkit::RichTextRow& r : rtf.rows)
            if (r.page == p)
                rows.push_back(&r);
        const auto anyRow = [&](int from, int to) {
            return std::any_of(rows.begin(), rows.end(), [&](const testkit::RichTextRow* r) {
                return drawsAlong(*r, u't', from, to) || drawsAlong(*r, u'b', from, to);
            });
        };
        // The row of a text where it prints; -1 when none or several hold it.
        const auto rowOf = [&](const PageItem& t) {
            const int x = twipsFrom(t.rect.center().x() - margin);
            int found = -1;
            for (size_t i = 0; i < rows.size(); ++i)
                for (const testkit::RichTextCell& c : rows[i]->cells)
                    if (c.text.simplified() == t.text.simplified() && c.left <= x + kTwipsNear && x - kTwipsNear <= c.right) {
                        if (found >= 0 && found != int(i))
                            return -1;
                        found = int(i);
                    }
            return found;
        };
        const std::vector<PageItem>& items = doc.pages[size_t(p)].items;
        for (const PageItem& item : items) {
            if (item.kind == PageItem::Line) {
                const QLineF& l = item.line;
                if (std::abs(l.y1() - l.y2()) < 0.15
                    && !anyRow(twipsFrom(std::min(l.x1(), l.x2()) - margin), twipsFrom(std::max(l.x1(), l.x2()) - margin)))
                    out << QStringLiteral("page %1: the line at %2 mm").arg(p + 1).arg(l.y1(), 0, 'f', 1);
                continue;
            }
            if (item.kind != PageItem::Box || item.pen <= 0)
                continue;
            const QRectF& b = item.rect;
            const int left = twipsFrom(b.left() - margin);
            const int right = twipsFrom(b.right() - margin);
            const QString box = QStringLiteral("page %1: the box at %2 mm: ").arg(p + 1).arg(b.top(), 0, 'f', 1);
            int first = int(rows.size());
            int last = -1;
            for (const PageItem& t : items) {
                if (t.kind != PageItem::Text || t.text.trimmed().isEmpty() || !b.contains(t.rect.center()))
                    continue;
                const int r = rowOf(t);
                if (r < 0)
                    continue;
                first = std::min(first, r);
                last = std::max(last, r);
                if (!drawsUpright(*rows[size_t(r)], left))
                    out << box + QStringLiteral("its left side beside \"%1\"").arg(t.text.simplified());
                if (!drawsUpright(*rows[size_t(r)], right))
                    out << box + QStringLiteral("its right side beside \"%1\"").arg(t.text.simplified());
            }
            if (last < 0) {
                if (!anyRow(left, right))
                    out << box + QStringLiteral("its top and bottom");
                continue;
            }
            bool top = drawsAlong(*rows[size_t(first)], u't', left, right);
            for (int i = first - 1; !top && i >= 0; --i) {
                top = drawsAlong(*rows[size_t(i)], u'b', left, right);
                if (!rows[size_t(i)]->texts().empty())
                    break;
            }
            bool bottom = drawsAlong(*rows[size_t(last)], u'b', left, right);
            for (size_t i = size_t(last) + 1; !bottom && i < rows.size(); ++i) {
                bottom = drawsAlong(*rows[i], u'b', left, right) || drawsAlong(*rows[i], u't', left, right);
                if (!rows[i]->texts().empty())
                    break;
            }
            if (!top)
                out << box + QStringLiteral("its top");
            if (!bottom)
                out << box + QStringLiteral("its bottom");
        }
    }
    return out;
}

} // namespace

// The Rich Text draws what the page draws: every side of every box (a
// heading band that reaches past the right margin, a statement's part, a
// panel) and every level line, in every report file. A word processor lays
// its rows on pages of its own: every row is exactly as tall as its printed
// line, and every text starts where it prints, its lines spaced as printed,
// so that each page holds what the printed page does.
TEST_F(ReportFiles, TheRichTextDrawsWhatThePageDrawsInRowsAsTallAsItsLines)
{
    for (const ReportFile& f : reportFiles()) {
        SCOPED_TRACE(f.file);
        const platform::report::Document doc = run(f);
        const testkit::RichTextDocument rtf = testkit::RichTextDocument::parse(platform::report::RtfExporter::toRtf(doc));
        ASSERT_EQ(rtf.error, QString());
        const QStringList missing = sidesLeftOut(doc, rtf);
        EXPECT_TRUE(missing.isEmpty()) << missing.size() << " left out:\n" << missing.mid(0, 8).join(u'\n').toStdString();
        const QStringList placed = testkit::richTextPlacementFaults(doc, rtf);
        EXPECT_TRUE(placed.isEmpty()) << placed.size() << " rows stand otherwise than printed:\n"
                                      << placed.mid(0, 8).join(u'\n').toStdString();
    }
}

// A workbook line of a grouped report carries the values its groups print
// (a revenue's name, the patient, the day), so that a sheet sorts and
// filters on its own.
TEST_F(ReportFiles, EveryWorkbookLineOfAGroupedReportCarriesItsGroups)
{
    const struct {
        const char* file;
        QStringList groups;  // the captions of the group columns it must have
    } cases[] = {
        {"IncomeReport_Summary.RPT", {"Revenue Code", "Revenue"}},
        {"Treatment.RPT", {"Patient Type"}},
        {"Report_PTPhysicalTherapist.RPT", {"Therapist"}},
        {"DoctorsCommision.RPT", {"Doctor"}},
        {"PT_Trace.RPT", {"Adm./Visit", "Patient"}},
        {"ChargeAccountReport_Grouped.RPT", {"Company", "Adm./Visit", "Patient"}},
        {"Report_DailyCensus.RPT", {"Day"}},
        {"ComparativeReport.rpt", {"Revenue Code", "Revenue"}},
        {"Report_PTDiagnosis.RPT", {"Diagnosis"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const platform::report::Document doc = run(fileNamed(c.file));
        ASSERT_FALSE(doc.rows.empty());
        QStringList captions;
        for (const auto& column : doc.columns)
            captions << column.caption;
        EXPECT_EQ(captions.indexOf(c.groups[0]), 0) << "the groups lead: " << captions.join(u'|').toStdString();
        for (const QString& group : c.groups) {
            const qsizetype at = captions.indexOf(group);
            ASSERT_GE(at, 0) << group.toStdString() << " missing: " << captions.join(u'|').toStdString();
            for (const auto& line : doc.rows)
                EXPECT_FALSE(line[size_t(at)].text.isEmpty()) << group.toStdString() << " empty on a line";
        }
    }
    // A day stays a date.
    const platform::report::Document census = run(fileNamed("Report_DailyCensus.RPT"));
    EXPECT_EQ(census.columns[0].kind, platform::report::ValueKind::Date);
    EXPECT_TRUE(census.rows[0][0].date.isValid());
}

// A grouped report's workbook is a table a spreadsheet sums as it is: the
// first sheet holds the lines alone (no blank row, no total), each column of
// one kind, so the amounts add up to the grand total that the "Totals"
// sheet holds.
TEST_F(ReportFiles, AGroupedReportsWorkbookSumsToItsGrandTotal)
{
    const struct {
        const char* file;
        const char* amount;  // the heading of its column of amounts
        const char* grand;   // the label of its grand total
    } cases[] = {
        {"Report_DailyCensus.RPT", "Amount", "GRAND TOTAL"},
        {"IncomeReport_Summary.RPT", "Total", "GRAND TOTAL"},
        {"Treatment.RPT", "Amount", "GRAND TOTAL"},
        {"DoctorsCommision.RPT", "Amount", "GRAND TOTAL"},
        {"ComparativeReport.rpt", "Amount", "GRAND TOTAL"},
        {"Report_PTDiagnosis.RPT", "Amount", "ALL PATIENTS"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file) + QStringLiteral(".xlsx"));
        const platform::report::Document doc = run(fileNamed(c.file));
        ASSERT_FALSE(doc.rows.empty());
        (void)platform::report::XlsxExporter::write(doc, path);
        const auto lines = testkit::Workbook::read(path);
        ASSERT_EQ(lines.error(), QString());
        ASSERT_EQ(lines.sheets().value(1), QStringLiteral("Totals"));

        EXPECT_EQ(lines.rowCount(), int(doc.rows.size()) + 1) << "a row per line and nothing else";
        const QStringList headings = lines.rowTexts(0);
        for (int row = 1; row < lines.rowCount(); ++row)
            EXPECT_FALSE(lines.rowTexts(row).isEmpty()) << "row " << row + 1 << " is blank";
        for (int column = 0; column < lines.columnCount(); ++column) {
            const testkit::WorkbookCell* first = nullptr;
            for (int row = 1; row < lines.rowCount(); ++row) {
                const testkit::WorkbookCell* cell = lines.cell(row, column);
                if (!cell)
                    continue;
                if (!first)
                    first = cell;
                EXPECT_TRUE(cell->type == first->type && cell->numberFormat == first->numberFormat)
                    << headings.value(column).toStdString() << " row " << row + 1 << " holds " << cell->value.toStdString();
            }
        }

        const qsizetype amount = headings.indexOf(QString::fromLatin1(c.amount));
        if (amount < 0) {
            ADD_FAILURE() << "no column " << c.amount << ": " << headings.join(u'|').toStdString();
            continue;
        }
        double sum = 0;
        for (int row = 1; row < lines.rowCount(); ++row)
            if (const testkit::WorkbookCell* cell = lines.cell(row, int(amount))) {
                ASSERT_TRUE(cell->isNumber()) << cell->value.toStdString();
                sum += cell->number();
            }
        const auto totals = testkit::Workbook::read(path, QStringLiteral("Totals"));
        ASSERT_EQ(totals.error(), QString());
        const int table = totals.rowStarting(QStringLiteral("Label"));
        ASSERT_GE(table, 0);
        const qsizetype under = totals.rowTexts(table).indexOf(QString::fromLatin1(c.amount));
        ASSERT_GE(under, 0) << totals.rowTexts(table).join(u'|').toStdString();
        const testkit::WorkbookCell* grand = nullptr;
        for (int row = table + 1; row < totals.rowCount(); ++row)
            if (totals.cell(row, 0) && totals.cell(row, 0)->value.contains(QLatin1String(c.grand)) && totals.cell(row, int(under)))
                grand = totals.cell(row, int(under));
        ASSERT_NE(grand, nullptr) << "no " << c.grand;
        EXPECT_NEAR(sum, grand->number(), 0.005);
        EXPECT_NE(grand->number(), 0.0);
    }
}

// Whether a report is of a period or of one patient: its values say which.
bool ofAPeriodOrAPatient(const platform::report::Report& r)
{
    for (const auto& p : r.parameterFields())
        for (const char* name : {"StartDate", "CensusDate", "DischargeDate", "IdNum", "MonthStart"})
            if (p.name() == QLatin1String(name))
                return true;
    return false;
}

// A workbook says what it holds: its columns stand under the report's own
// headings, never a query's field name ("IdNum", "RevenueID", a discharge
// list's "AllNote"); the report's heading gives the hospital, the title
// and, for a report of a period or a patient, that period or patient.
TEST_F(ReportFiles, EveryWorkbookSaysWhatItHoldsUnderTheReportsOwnHeadings)
{
    using platform::report::Describes;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression word(QStringLiteral("^[A-Z][a-z]+$"));
    for (const ReportFile& f : reportFiles()) {
        SCOPED_TRACE(f.file);
        const auto probe = platform::report::Report::open(ReportPath(QString::fromLatin1(f.file)));
        const platform::report::Document doc = run(f);
        for (size_t c = 0; c < doc.columns.size(); ++c) {
            const QString& heading = doc.columns[c].caption;
            EXPECT_FALSE(heading.contains(identifier) && !heading.contains(word)) << "a field's name for a heading: " << heading.toStdString();
        }
        std::map<Describes, QStringList> said;
        for (const auto& line : doc.heading)
            said[line.describes] << line.text;
        EXPECT_EQ(said[Describes::Hospital], QStringList{kHospital});
        EXPECT_EQ(said[Describes::Title].size(), 1);
        if (ofAPeriodOrAPatient(*probe))
            EXPECT_FALSE(said[Describes::Subject].isEmpty()) << "no period or patient said";
    }
}

// Two files of one report differ in name where they differ in period or
// patient, and the name is one file's name, led by the report's title.
TEST_F(ReportFiles, TheSuggestedNameTellsTwoPeriodsOrTwoPatientsApart)
{
    using platform::report::fitForFileName;
    using platform::report::suggestedFileName;
    for (const ReportFile& f : reportFiles()) {
        SCOPED_TRACE(f.file);
        const auto probe = platform::report::Report::open(ReportPath(QString::fromLatin1(f.file)));
        const QString first = suggestedFileName(run(f));
        EXPECT_EQ(fitForFileName(first), first);
        EXPECT_TRUE(first.startsWith(fitForFileName(probe->title()))) << first.toStdString();
        const QString patient = f.given.value(QStringLiteral("IdNum")) == cases::OpenWardA ? cases::OpenWardB : cases::OpenWardA;
        const QVariantMap others = {{"StartDate", "12/01/2026"}, {"CensusDate", "12/13/2026"}, {"DischargeDate", "12/10/2026"},
                                    {"IdNum", patient}, {"HospNum", "0000002"}, {"RequestNum", "MR2"}};
        QVariantMap other;
        for (const auto& p : probe->parameterFields())
            if (others.contains(p.name()))
                other.insert(p.name(), others.value(p.name()));
        if (other.isEmpty())
            continue;  // of the day it is printed
        EXPECT_NE(suggestedFileName(run(f, other)), first) << first.toStdString();
    }
}

// A value of the "Totals" sheet stands under a column of the lines only
// where that column adds up to it: a count of treatments never under the
// modalities, a count of distinct patients under a heading of its own.
TEST_F(ReportFiles, EveryTotalUnderAColumnIsThatColumnsSumAndCountsStandApart)
{
    const struct {
        const char* file;
        const char* grand;   // the label of its total over every line
        const char* count;   // the heading of a count of its own on that line
    } cases[] = {
        {"Report_PTModalities.RPT", "TREATMENTS IN THE PERIOD", "Count"},
        {"PTDiagnosis_Statistics.RPT", "TOTAL", "Patients (count)"},
        {"PT_WeeklyReport.RPT", "FOR THE PERIOD", "Patients (count)"},
        {"Report_PTDiagnosis.RPT", "ALL PATIENTS", "Patients (count)"},
        {"CensusAll.rpt", "PATIENTS ADMITTED", "Count"},
        {"IncomeReport_Summary.RPT", "GRAND TOTAL", nullptr},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file) + QStringLiteral(".xlsx"));
        (void)platform::report::XlsxExporter::write(run(fileNamed(c.file)), path);
        const auto lines = testkit::Workbook::read(path);
        const auto totals = testkit::Workbook::read(path, QStringLiteral("Totals"));
        ASSERT_EQ(totals.error(), QString());
        const int table = totals.rowStarting(QStringLiteral("Label"));
        const int grand = totals.rowStarting(QString::fromLatin1(c.grand));
        ASSERT_TRUE(table >= 0 && grand > table) << totals.rowTexts(table).join(u'|').toStdString();
        const QStringList headings = totals.rowTexts(table);
        const QStringList columns = lines.rowTexts(0);
        int counts = 0;
        for (int t = 1; t < headings.size(); ++t) {
            const testkit::WorkbookCell* value = totals.cell(grand, t);
            if (!value)
                continue;
            const qsizetype column = columns.indexOf(headings[t]);
            if (column < 0) {
                counts += headings[t] == QLatin1String(c.count);
                continue;
            }
            double sum = 0;
            for (int row = 1; row < lines.rowCount(); ++row)
                if (const testkit::WorkbookCell* cell = lines.cell(row, int(column)))
                    sum += cell->number();
            EXPECT_NEAR(sum, value->number(), 0.005) << headings[t].toStdString() << " does not add up to it";
        }
        EXPECT_EQ(counts, c.count ? 1 : 0) << headings.join(u'|').toStdString();
    }
}

// The test range holds a charge and, a day later, its reversal, and paid
// cash assessments. Every money report's total is the net sum of the lines
// it counts (charges, reversals and paid assessments), so the pair adds
// nothing, and the reversed procedure nets to zero where it is listed; the
// commission report of the charges holds the ledger's net sum alone.
TEST_F(ReportFiles, MoneyTotalsAreTheNetSumOfTheLinesTheRangeCounts)
{
    const his::db::Money reversed = ledgerSum(QStringLiteral("ReversalOf IS NOT NULL"));
    ASSERT_LT(reversed, his::db::Money()) << "the test range holds a reversal";
    ASSERT_GT(countedSum(QStringLiteral("1 = 1")), ledgerSum(QStringLiteral("1 = 1"))) << "and a paid assessment";

    const QString ptRevenue = QStringLiteral("RevenueID = 'PT'");
    const struct {
        const char* file;
        QString lines;  // which counted lines it adds up
        const char* label = "TOTAL";  // a text of its grand total's line
        bool chargesOnly = false;  // the ledger's lines alone
    } cases[] = {
        {"PTIncomeReport.RPT", "1 = 1"}, {"IncomeReport_Detailed.RPT", "1 = 1"}, {"IncomeReport_Summary.RPT", "1 = 1"},
        {"IncomeReport_Newer.RPT", "PatientType = 'I'"}, {"IncomeReport_OPDNewer.RPT", "PatientType = 'O'"},
        {"DepartmentalIncomeReport.rpt", "1 = 1"}, {"DepartmentalSummaryReport.rpt", "1 = 1"},
        {"ComparativeReport.rpt", "1 = 1"}, {"PTMISReport.RPT", "1 = 1"},
        {"By_Doctor.RPT", ptRevenue}, {"DoctorsCommision.RPT", ptRevenue, "TOTAL", true}, {"PTStatReport.RPT", ptRevenue},
        {"Statistics.RPT", ptRevenue}, {"Summary_Procedures.RPT", ptRevenue}, {"PT_WeeklyReport.RPT", ptRevenue, "FOR THE PERIOD"},
        {"Report_PTDiagnosis.RPT", ptRevenue, "ALL PATIENTS"}, {"PTSortedExam.RPT", ptRevenue},
        {"TreatmentIn.RPT", ptRevenue + " AND PatientType = 'I'"}, {"TreatmentOut.RPT", ptRevenue + " AND PatientType = 'O'"},
        {"PT_MonthlyReport.RPT", ptRevenue + " AND PatientType = 'I'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const platform::report::Document doc = run(fileNamed(c.file));
        ASSERT_GT(doc.pageCount(), 0);
        const QString total = (c.chargesOnly ? ledgerSum(c.lines) : countedSum(c.lines)).toGroupedString();
        QStringList lines;
        for (int p = 0; p < doc.pageCount(); ++p)
            lines += doc.pageLines(p);
        // The last line with the label: the grand total.
        QString last;
        for (const QString& line : lines)
            if (line.contains(QLatin1String(c.label)))
                last = line;
        EXPECT_TRUE(last.endsWith(u' ' + total)) << "counted " << total.toStdString() << "\n" << last.toStdString();
    }

    // The reversed procedure, listed on its own, adds up to nothing.
    const QString item = conn().scalar(QStringLiteral("SELECT MIN(ItemID) FROM billing.tbBillCharges WHERE ReversalOf IS NOT NULL")).toString();
    ReportFile sorted = fileNamed("PTSortedExam.RPT");
    sorted.given = {{"ProcedureCode", item}};
    const platform::report::Document doc = run(sorted);
    ASSERT_GT(doc.pageCount(), 0);
    const QStringList lines = doc.pageLines(doc.pageCount() - 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QLatin1String("Total ")) && l.endsWith(QLatin1String(" 0 0.00"));
    })) << lines.join(u'\n').toStdString();
}

namespace {

// Every file of the Reports folder, opened, with its name.
std::vector<std::pair<QString, std::unique_ptr<platform::report::Report>>> everyReportFile()
{
    const QDir folder = QFileInfo(ReportPath(QStringLiteral("Chargeslip.RPT"))).absoluteDir();
    std::vector<std::pair<QString, std::unique_ptr<platform::report::Report>>> files;
    for (const QString& file : folder.entryList(QDir::Files))
        files.emplace_back(file, platform::report::Report::open(folder.filePath(file)));
    return files;
}

} // namespace

// A column's values and totals stand one under the other: in each report
// and subreport, every right-aligned field or total of a column ends where
// the others of that column end.
TEST(ReportFileColumns, TotalsStandUnderTheirColumn)
{
    using namespace platform::report;
    for (const auto& [file, report] : everyReportFile()) {
        SCOPED_TRACE(file.toStdString());
        const ReportDefinition& def = report->definition();
        std::vector<const SectionDef*> sections{&def.main};
        for (const SectionDef& sub : def.subreports)
            sections.push_back(&sub);
        for (const SectionDef* s : sections) {
            std::vector<const BandDef*> bands{&s->pageHeader, &s->reportHeader, &s->detail, &s->reportFooter, &s->pageFooter};
            for (const GroupDef& g : s->groups)
                bands.insert(bands.end(), {&g.header, &g.footer});
            std::map<QString, qreal> rightEdge;  // per column: where its first value ends
            for (const BandDef* band : bands)
                for (const ElementDef& e : band->elements) {
                    if ((e.kind != ElementKind::Field && e.kind != ElementKind::Total) || e.align != Align::Right || e.column.isEmpty())
                        continue;
                    const auto [first, added] = rightEdge.try_emplace(e.column.toLower(), e.rect.right());
                    EXPECT_NEAR(e.rect.right(), first->second, 0.05) << "column " << e.column.toStdString();
                }
        }
    }
}

namespace {

// Every band of a section, with what it is called in a fault.
std::vector<std::pair<QString, const platform::report::BandDef*>> bandsOf(const platform::report::SectionDef& s)
{
    std::vector<std::pair<QString, const platform::report::BandDef*>> bands{
        {QStringLiteral("page header"), &s.pageHeader}, {QStringLiteral("report header"), &s.reportHeader},
        {QStringLiteral("detail"), &s.detail}, {QStringLiteral("report footer"), &s.reportFooter},
        {QStringLiteral("page footer"), &s.pageFooter}};
    for (const platform::report::GroupDef& g : s.groups)
        bands.insert(bands.end(), {{g.name + QStringLiteral(" header"), &g.header}, {g.name + QStringLiteral(" footer"), &g.footer}});
    return bands;
}

std::vector<const platform::report::SectionDef*> sectionsOf(const platform::report::ReportDefinition& def)
{
    std::vector<const platform::report::SectionDef*> sections{&def.main};
    for (const platform::report::SectionDef& sub : def.subreports)
        sections.push_back(&sub);
    return sections;
}

// The words a report prints whatever its lines: the fixed words of its
// texts, in lower case, one entry per stretch between values, and a
// column's heading set on two lines ("PT" over "REQUESTS") as one.
QStringList printedWordsOf(const platform::report::ReportDefinition& def)
{
    using namespace platform::report;
    QStringList out;
    for (const auto* s : sectionsOf(def))
        for (const auto& [where, band] : bandsOf(*s)) {
            std::vector<const ElementDef*> fixed;
            for (const ElementDef& e : band->elements) {
                if (e.kind != ElementKind::Text)
                    continue;
                for (const TextPiece& p : e.pieces)
                    if (p.kind == TextPiece::Literal && !p.text.simplified().isEmpty())
                        out << p.text.simplified().toLower();
                if (e.pieces.size() == 1 && e.pieces[0].kind == TextPiece::Literal)
                    fixed.push_back(&e);
            }
            for (const ElementDef* over : fixed)
                for (const ElementDef* under : fixed)
                    if (std::abs(under->rect.top() - over->rect.bottom()) < 1.0 && under->rect.left() < over->rect.right()
                        && under->rect.right() > over->rect.left())
                        out << (over->text + u' ' + under->text).simplified().toLower();
        }
    return out;
}

// The label a page prints before a column of the query in a text
// ("Ventricular rate:" of "Ventricular rate: {Ventricular}"), empty where
// no text labels it so.
QString labelOf(const platform::report::ReportDefinition& def, const QString& column)
{
    using namespace platform::report;
    for (const auto* s : sectionsOf(def))
        for (const auto& [where, band] : bandsOf(*s))
            for (const ElementDef& e : band->elements)
                for (size_t i = 1; e.kind == ElementKind::Text && i < e.pieces.size(); ++i)
                    if (e.pieces[i].kind == TextPiece::Column && e.pieces[i].text.compare(column, Qt::CaseInsensitive) == 0
                        && e.pieces[i - 1].kind == TextPiece::Literal && e.pieces[i - 1].text.trimmed().endsWith(u':'))
                        return e.pieces[i - 1].text.trimmed();
    return {};
}

// A heading's words as a page prints them: in lower case, without a
// closing colon or a note in brackets after them ("Certification
// (continued)").
QString headingWords(const QString& heading)
{
    static const QRegularExpression note(QStringLiteral("\\s*\\([^()]*\\)$"));
    QString words = heading.simplified().toLower().remove(note);
    if (words.endsWith(u':'))
        words.chop(1);
    return words.trimmed();
}

// Whether a label ends with a heading's words, whole ("Ventricular rate"
// of "Ventricular rate:", "Room" of "   Room:", never "Ventricular").
bool endsTheLabel(const QString& label, const QString& heading)
{
    const QString words = headingWords(heading);
    const QString said = headingWords(label);
    return !words.isEmpty() && said.endsWith(words)
        && (said.size() == words.size() || !said[said.size() - words.size() - 1].isLetterOrNumber() || !words[0].isLetterOrNumber());
}

// Whether a workbook heading is words its report prints: the heading's
// words stand whole among the fixed words of one of its texts, in any case
// ("Adm. #" in "ADM. #").
bool isPrinted(const QStringList& printed, const QString& heading)
{
    const QString words = headingWords(heading);
    if (words.isEmpty())
        return false;
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber(); };
    for (const QString& text : printed)
        for (qsizetype at = text.indexOf(words); at >= 0; at = text.indexOf(words, at + 1)) {
            const qsizetype end = at + words.size();
            if ((at == 0 || !wordChar(text[at - 1]) || !wordChar(words[0]))
                && (end == text.size() || !wordChar(text[end]) || !wordChar(words.back())))
                return true;
        }
    return false;
}

} // namespace

// Texts side by side on a band stand a millimetre apart at least, as a
// line's columns do, where they stand apart at all: a label meets its value
// (no room between their boxes), and a grid's rule (a box's edge, an
// upright line) between two texts parts them as well as a millimetre does.
TEST(ReportFileColumns, TextsSideBySideStandAMillimetreApartOrRuledApart)
{
    using namespace platform::report;
    int pairs = 0;
    for (const auto& [file, report] : everyReportFile())
        for (const SectionDef* s : sectionsOf(report->definition()))
            for (const auto& [where, band] : bandsOf(*s)) {
                std::vector<const ElementDef*> texts;
                std::vector<qreal> rules;  // upright edges: x, with their rows below
                std::vector<std::pair<qreal, qreal>> rows;
                for (const ElementDef& e : band->elements) {
                    if (e.kind == ElementKind::Text || e.kind == ElementKind::Field || e.kind == ElementKind::Total)
                        texts.push_back(&e);
                    if (e.kind == ElementKind::Box && e.pen > 0)
                        for (qreal x : {e.rect.left(), e.rect.right()}) {
                            rules.push_back(x);
                            rows.emplace_back(e.rect.top(), e.rect.bottom());
                        }
                    if (e.kind == ElementKind::Line && std::abs(e.line.dx()) < 0.01) {
                        rules.push_back(e.line.x1());
                        rows.emplace_back(std::min(e.line.y1(), e.line.y2()), std::max(e.line.y1(), e.line.y2()));
                    }
                }
                for (size_t i = 0; i < texts.size(); ++i)
                    for (size_t j = i + 1; j < texts.size(); ++j) {
                        const QRectF& a = texts[i]->rect;
                        const QRectF& b = texts[j]->rect;
                        const qreal top = std::max(a.top(), b.top());
                        const qreal bottom = std::min(a.bottom(), b.bottom());
                        if (bottom - top <= 0.05)
                            continue;
                        const qreal from = std::min(a.right(), b.right());
                        const qreal to = std::max(a.left(), b.left());
                        if (to - from <= 0.01)
                            continue;
                        ++pairs;
                        bool ruled = false;
                        for (size_t r = 0; r < rules.size(); ++r)
                            ruled = ruled || (rules[r] > from - 0.01 && rules[r] < to + 0.01 && rows[r].first < bottom && rows[r].second > top);
                        const auto name = [](const ElementDef& e) { return e.kind == ElementKind::Text ? e.text : e.column; };
                        EXPECT_TRUE(ruled || to - from >= 1.0 - 0.01)
                            << file.toStdString() << ", " << where.toStdString() << ": \"" << name(*texts[i]).toStdString() << "\" and \""
                            << name(*texts[j]).toStdString() << "\" stand " << to - from << " mm apart";
                    }
            }
    EXPECT_GT(pairs, 500) << "the files set many texts side by side";
}

// Every workbook of every report file heads its columns with the words its
// page prints: a column the page labels under the words of its label
// ("Ventricular rate", not the query's "Ventricular"), in any case, and one
// the page prints without a label under the page's words or words of the
// file's own, never the query's field name ("RequestNum", "LabExam"). Each file runs
// over the test hospital with stand-in values, which find no line of a
// form: its workbook is headed all the same.
TEST_F(ReportFiles, EveryWorkbookHeadingIsWordsItsPagePrints)
{
    static const QRegularExpression fieldName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression word(QStringLiteral("^[A-Z][a-z]+$"));
    QTemporaryDir dir;
    int headings = 0;
    int labelled = 0;
    for (const auto& [file, probe] : everyReportFile()) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray name = file.toLatin1();
        // A date or a number where the file asks one, over the test's values.
        ReportFile f{name.constData(), int(probe->parameterFields().size())};
        for (const platform::report::ParameterDef& p : probe->definition().main.parameters)
            if (p.type != platform::report::ParameterType::Text)
                f.given.insert(p.name, p.type == platform::report::ParameterType::Date ? QStringLiteral("12/14/2026") : QStringLiteral("0"));
        for (const ReportFile& known : reportFiles())
            if (file == QLatin1String(known.file))
                f.given.insert(known.given);
        const platform::report::Document doc = run(f);
        if (doc.columns.empty())
            continue;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        (void)platform::report::XlsxExporter::write(doc, path);
        const auto book = testkit::Workbook::read(path);
        ASSERT_EQ(book.error(), QString());
        const QStringList written = book.rowTexts(0);
        ASSERT_EQ(written.size(), qsizetype(doc.columns.size()));
        const platform::report::ReportDefinition& def = OpenReport()->definition();
        const QStringList printed = printedWordsOf(def);
        for (size_t c = 0; c < doc.columns.size(); ++c) {
            const QString& heading = written[qsizetype(c)];
            const QString label = labelOf(def, doc.columns[c].source);
            ++headings;
            if (!label.isEmpty()) {
                ++labelled;
                EXPECT_TRUE(endsTheLabel(label, heading)) << "\"" << heading.toStdString() << "\" heads what the page prints under \""
                                                          << label.toStdString() << "\"";
                continue;
            }
            if (isPrinted(printed, heading))
                continue;
            EXPECT_FALSE(heading.contains(fieldName) && !heading.contains(word)) << "a field's name for a heading: " << heading.toStdString();
        }
    }
    EXPECT_GT(headings, 300) << "the files head many columns";
    EXPECT_GT(labelled, 5) << "the forms label their values";
}

// A heart station's ECG and a laboratory request export under the words
// their pages print: the ECG's findings under their labels (the atrial rate
// and the QT interval, empty in this result, left out), the lab's exams
// under their column headings.
TEST_F(ReportFiles, TheEcgAndTheLabResultsAreHeadedAsTheirPagesPrint)
{
    const platform::RowSet ecg = conn().query(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbHeartStationResult WHERE FormCode = 'D'"));
    const platform::RowSet lab = conn().query(QStringLiteral("SELECT RequestNum, IdNum FROM laboratory.tbLabResult ORDER BY RequestNum"));
    ASSERT_FALSE(ecg.isEmpty() || lab.isEmpty());
    const struct {
        ReportFile file;
        QStringList headings;
    } cases[] = {
        {{"rptECG.RPT", 11, {{"RequestNum", ecg.value(0, 0)}}},
         {"Request No.", "Rhythm", "Ventricular rate", "PR interval", "QRS duration", "ECG reading", "Interpretation"}},
        {{"LabResults.rpt", 10, {{"RequestNum", lab.value(0, 0)}, {"IdNum", lab.value(0, 1)}}},
         {"Section", "Exam.", "Result", "Result Date"}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.file);
        const platform::report::Document doc = run(c.file);
        ASSERT_FALSE(doc.rows.empty());
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        (void)platform::report::XlsxExporter::write(doc, path);
        if (const QString keep = qEnvironmentVariable("REHABMED_REPORT_BOOK_DIR"); !keep.isEmpty())
            QFile::copy(path, QDir(keep).filePath(QFileInfo(QString::fromLatin1(c.file.file)).completeBaseName() + QStringLiteral(".xlsx")));
        const auto book = testkit::Workbook::read(path);
        ASSERT_EQ(book.error(), QString());
        EXPECT_EQ(book.rowTexts(0), c.headings);
    }
}

// The test range holds an in-patient's only charge of a procedure and its
// reversal: every report that counts the patients of a procedure counts
// none for it, as it counts no treatment and no money.
TEST_F(ReportFiles, AProcedureWhoseOnlyChargeWasReversedCountsNoPatient)
{
    const QString item = conn().scalar(QStringLiteral("SELECT MIN(ItemID) FROM billing.tbBillCharges WHERE ReversalOf IS NOT NULL")).toString();
    const QString procedure = conn().scalar(QStringLiteral("SELECT PTExam FROM build_file.tbcoPTExam WHERE PTExamID = ?"), {item}).toString();
    ASSERT_FALSE(procedure.isEmpty());
    const struct {
        const char* file;
        const char* counts;  // what follows the procedure's name on its line
    } cases[] = {
        {"TreatmentIn.RPT", "0 0 0.00"},
        {"Treatment.RPT", "0 0 0.00"},
        {"Statistics.RPT", "0 0 0 0 0 0.00"},
        {"Report_PTPhysicalTherapist.RPT", "0 0 0.00"},
        {"DepartmentalIncomeReport.rpt", "0 0 0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const platform::report::Document doc = run(fileNamed(c.file));
        QStringList lines;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString& line : doc.pageLines(p))
                if (line.contains(procedure))
                    lines << line;
        ASSERT_FALSE(lines.isEmpty()) << procedure.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.endsWith(procedure + u' ' + QString::fromLatin1(c.counts))) << line.toStdString();
    }
}

// Over a long range, every value of every report prints whole, in its box,
// apart from its neighbours: the longest names, amounts up to the largest
// the ledger holds, the quantities of busy years.
TEST_F(ReportFiles, EveryValueOfALongRangePrintsWholeAndApart)
{
    widenValues(conn());
    const QVariantMap longRange = {{"StartDate", "01/01/2025"}, {"EndDate", "12/14/2026"},
                                   {"PreparedBy", kLongName + QStringLiteral(" ,PTRP")}, {"UserName", kLongName}};
    // The slips, the certificate and the discharge-notice list print one
    // slip, request or range: keys the test hospital holds.
    const auto keys = [&](const char* sql) { return conn().query(QString::fromLatin1(sql)); };
    const platform::RowSet slip = keys("SELECT ChargeSlip, IdNum FROM billing.tbBillCharges WHERE PostingDept = 'PT' "
                                       "GROUP BY ChargeSlip, IdNum ORDER BY COUNT(*) DESC, ChargeSlip");
    const platform::RowSet package = keys("SELECT RefNum, IdNum, RevenueID FROM station.tbNurseLogBook "
                                          "WHERE COALESCE(RefNum, '') <> '' ORDER BY RefNum");
    const platform::RowSet assessment = keys("SELECT AssessmentNum, COALESCE(IdNum, ''), DeptCode FROM billing.tbcashassessment "
                                             "ORDER BY AssessmentNum");
    const platform::RowSet certificate = keys("SELECT requestnum FROM clinical_area.tbPTMedCert ORDER BY requestnum");
    ASSERT_FALSE(slip.isEmpty() || package.isEmpty() || assessment.isEmpty() || certificate.isEmpty());
    std::vector<ReportFile> files = reportFiles();
    files.insert(files.end(), {
        {"Chargeslip.RPT", 9, {{"ChargeSlipNo", slip.value(0, 0)}, {"IdNum", slip.value(0, 1)}, {"Department", "PT"},
                               {"Therapist", kLongName}, {"CopyLabel", "ORIGINAL COPY"},
                               {"Diagnosis", "CEREBROVASCULAR ACCIDENT, INFARCT, LEFT MIDDLE CEREBRAL ARTERY WITH RIGHT HEMIPARESIS"}}},
        {"Chargeslip_Package.RPT", 7, {{"ChargeSlip", package.value(0, 0)}, {"IdNum", package.value(0, 1)},
                                       {"Department", package.value(0, 2)}, {"PackageName", "POST-STROKE REHABILITATION PACKAGE, TEN SESSIONS"}}},
        {"PTChargeslip_New.RPT", 7, {{"AssessmentNum", assessment.value(0, 0)}, {"IdNum", assessment.value(0, 1)},
                                     {"Department", assessment.value(0, 2)}, {"CopyLabel", "ORIGINAL COPY"}}},
        {"MedCert.rpt", 3, {{"RequestNum", certificate.value(0, 0)}}},
        {"DischargeNoticeReport.RPT", 6, {{"ReportTitle", "DISCHARGE NOTICE REPORT"}, {"DateFrom", "01/01/2025"}, {"DateTo", "12/14/2026"}}},
    });
    const QString pngFolder = qEnvironmentVariable("REHABMED_REPORT_PNG_DIR");
    for (const ReportFile& f : files) {
        SCOPED_TRACE(f.file);
        const platform::report::Document doc = run(f, longRange);
        ASSERT_GT(doc.pageCount(), 0);
        if (!pngFolder.isEmpty())
            for (int p = 0; p < doc.pageCount() && p < 3; ++p)
                platform::report::renderPage(doc, p, 150).save(QDir(pngFolder).filePath(
                    QStringLiteral("long-%1-%2.png").arg(QFileInfo(QString::fromLatin1(f.file)).completeBaseName()).arg(p + 1)));
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList faults = layoutFaults(doc, p);
            EXPECT_TRUE(faults.isEmpty()) << "page " << p + 1 << ": " << faults.join(QStringLiteral("; ")).toStdString();
        }
    }
}

namespace {

// The longest text of the first line a band prints on its part of a page:
// what tells that band on a device's page.
QString bandText(const platform::report::Page& page, const platform::report::PlacedBand& band)
{
    QString out;
    qreal top = band.bottom;
    for (const platform::report::PageItem& item : page.items) {
        if (item.kind != platform::report::PageItem::Text || item.text.trimmed().isEmpty() || item.rect.top() < band.top - 0.01
            || item.rect.top() >= band.bottom - 0.01)
            continue;
        const QString line = item.text.section(u'\n', 0, 0).simplified();
        if (item.rect.top() < top - 1.0 || (item.rect.top() < top + 1.0 && line.size() > out.size())) {
            top = std::min(top, item.rect.top());
            out = line;
        }
    }
    return out;
}

// Two bands that stand together on a page: a heading and the line under
// it, the last line or total and the grand total under it.
struct Together {
    int page = 0;
    QString first, second;  // their texts (bandText)
};

// Where a report's pages break wrongly, one line each: a page that ends
// with a heading whose first line is on the next page; a grand total that
// opens its page with nothing of what it totals above it (only the heading
// that comes again, or nothing). `together` gets what the layout keeps
// together.
QStringList pageBreakFaults(const platform::report::Document& doc, std::vector<Together>& together)
{
    using platform::report::PlacedBand;
    QStringList faults;
    bool lines = false;  // whether the report prints a line of data or of totals
    for (const platform::report::Page& page : doc.pages)
        for (const PlacedBand& band : page.bands)
            lines = lines || band.kind == PlacedBand::Detail || band.kind == PlacedBand::GroupFooter;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const platform::report::Page& page = doc.pages[size_t(p)];
        const auto& bands = page.bands;
        for (size_t i = 0; i < bands.size(); ++i) {
            const PlacedBand& band = bands[i];
            const bool heading = !band.repeated
                && (band.kind == PlacedBand::GroupHeader || (band.kind == PlacedBand::ReportHeader && band.ofSubreport));
            if (heading && i + 1 < bands.size())
                together.push_back({p, bandText(page, band), bandText(page, bands[i + 1])});
            else if (heading && p + 1 < doc.pageCount())
                faults << QStringLiteral("page %1 ends with the heading \"%2\"").arg(p + 1).arg(bandText(page, band));
            if (band.kind != PlacedBand::ReportFooter || band.ofSubreport || !lines)
                continue;
            size_t above = i;
            while (above > 0 && bands[above - 1].repeated)
                --above;
            const PlacedBand* before = above > 0 ? &bands[above - 1] : nullptr;
            if (before && (before->kind == PlacedBand::Detail || before->kind == PlacedBand::GroupFooter))
                together.push_back({p, bandText(page, *before), bandText(page, band)});
            else
                faults << QStringLiteral("the grand total \"%1\" opens page %2 with nothing it totals above it").arg(bandText(page, band)).arg(p + 1);
        }
    }
    return faults;
}

// The texts of the first line a band prints on its part of a page, left to
// right, each the first line of its text; with `apart`, whether that line
// stands apart above the rest of the band: texts of one line each, over
// another text of the band (a section's heading over its note).
QStringList firstLineOf(const platform::report::Page& page, const platform::report::PlacedBand& band, bool* apart = nullptr)
{
    using platform::report::PageItem;
    std::vector<const PageItem*> texts;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Text && !item.text.trimmed().isEmpty() && item.rect.top() >= band.top - 0.01
            && item.rect.top() < band.bottom - 0.01)
            texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
    std::vector<const PageItem*> line;
    bool below = false;
    for (const PageItem* item : texts) {
        if (item->rect.top() < texts.front()->rect.bottom() - 0.01)
            line.push_back(item);
        else
            below = true;
    }
    std::stable_sort(line.begin(), line.end(), [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
    QStringList out;
    bool oneLine = true;
    for (const PageItem* item : line) {
        out << item->text.section(u'\n', 0, 0).simplified();
        oneLine = oneLine && !item->text.contains(u'\n');
    }
    if (apart)
        *apart = !out.isEmpty() && oneLine && below;
    return out;
}

// Where a page goes on with a group and does not name it: a group (of the
// report, or of the subreport being printed) whose heading printed a text
// is still open when the page begins (its first band, other than a heading
// come again, is not that group's heading nor an outer one's), and no
// heading of that group with that text comes again at the top of the page.
// A group whose header holds its own text (a growing text: a rehab note's
// evaluation, an ECG's findings) names no lines: what follows it is not
// its. Such a section names itself where it goes on: a band run on from the
// page before whose first line stood apart above its text (INITIAL
// EVALUATION over the note) starts again with that line. `together` gets
// each heading that comes again with the first band under it. `def` is the
// report's, by default the one open.
QStringList unnamedGroupFaults(const platform::report::Document& doc, std::vector<Together>& together,
                               const platform::report::ReportDefinition& def = OpenReport()->definition())
{
    // Per level, whether a group's header holds its own text: [0] the
    // report's groups, [1] those of any subreport.
    const auto holdsItsText = [&](bool ofSubreport, int level) {
        std::vector<const platform::report::SectionDef*> sections{&def.main};
        if (ofSubreport) {
            sections.clear();
            for (const auto& sub : def.subreports)
                sections.push_back(&sub);
        }
        return std::any_of(sections.begin(), sections.end(), [&](const platform::report::SectionDef* d) {
            return level >= 0 && size_t(level) < d->groups.size()
                && std::any_of(d->groups[size_t(level)].header.elements.begin(), d->groups[size_t(level)].header.elements.end(),
                               [](const platform::report::ElementDef& e) { return e.canGrow; });
        });
    };
    using platform::report::PlacedBand;
    QStringList faults;
    // Per level, the text of the open group's heading ("" where none is
    // open): [0] the report's groups, [1] those of the subreport printing.
    std::vector<QString> open[2];
    // The heading of the band that ends the page before, as its first part
    // printed it; empty where it has none.
    QStringList section;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const platform::report::Page& page = doc.pages[size_t(p)];
        const auto& bands = page.bands;
        size_t first = 0;
        std::map<int, QString> named[2];  // the headings come again on the page, by level
        for (; first < bands.size() && bands[first].repeated; ++first)
            named[bands[first].ofSubreport][bands[first].level] = bandText(page, bands[first]);
        if (first < bands.size() && bands[first].continued && !section.isEmpty()) {
            if (firstLineOf(page, bands[first]) != section)
                faults << QStringLiteral("page %1 goes on with the section \"%2\" and does not name it").arg(p + 1).arg(section.join(u' '));
            else
                together.push_back({p, section.join(u' '), {}});
        }
        if (!bands.empty() && !bands.back().continued) {
            bool apart = false;
            section = firstLineOf(page, bands.back(), &apart);
            if (!apart)
                section.clear();
        }
        if (first < bands.size()) {
            const PlacedBand& start = bands[first];
            for (const bool sub : {false, true}) {
                size_t goingOn = open[sub].size();
                if (start.kind == PlacedBand::GroupHeader && start.ofSubreport == sub)
                    goingOn = size_t(start.level);
                else if (sub && (!start.ofSubreport || start.kind == PlacedBand::ReportHeader))
                    goingOn = 0;  // the subreport has ended or begins here
                for (size_t g = 0; g < goingOn && g < open[sub].size(); ++g) {
                    if (open[sub][g].isEmpty())
                        continue;
                    if (named[sub][int(g)] != open[sub][g])
                        faults << QStringLiteral("page %1 goes on with \"%2\" and does not name it").arg(p + 1).arg(open[sub][g]);
                    else
                        together.push_back({p, open[sub][g], bandText(page, start)});
                }
            }
        }
        for (size_t i = first; i < bands.size(); ++i) {
            const PlacedBand& band = bands[i];
            if (band.repeated)
                continue;
            if (!band.ofSubreport || band.kind == PlacedBand::ReportHeader || band.kind == PlacedBand::ReportFooter)
                open[1].clear();  // no subreport's group is open outside it
            std::vector<QString>& levels = open[band.ofSubreport];
            if (band.kind == PlacedBand::GroupHeader) {
                levels.resize(size_t(band.level) + 1);
                levels[size_t(band.level)] = holdsItsText(band.ofSubreport, band.level) ? QString() : bandText(page, band);
            } else if (band.kind == PlacedBand::GroupFooter && size_t(band.level) < levels.size()) {
                levels.resize(size_t(band.level));
            }
        }
    }
    return faults;
}

// Where the PDF's or the Rich Text's pages part what the layout keeps
// together, or break elsewhere, or where a word processor would lay the
// Rich Text's rows otherwise than the pages print them.
QStringList devicePageFaults(const platform::report::Document& doc, const std::vector<Together>& together, const QString& pdf,
                             const QString& rtf)
{
    QStringList faults;
    const QStringList pdfPages = testkit::pdfPages(pdf);
    QFile file(rtf);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("no Rich Text file")};
    const testkit::RichTextDocument rich = testkit::RichTextDocument::parse(file.readAll());
    if (pdfPages.size() != doc.pageCount() || rich.pages != doc.pageCount())
        faults << QStringLiteral("%1 pages laid out, %2 in the PDF, %3 in the Rich Text").arg(doc.pageCount()).arg(pdfPages.size()).arg(rich.pages);
    const QStringList placed = testkit::richTextPlacementFaults(doc, rich);
    if (!placed.isEmpty())
        faults << QStringLiteral("%1 rows of the Rich Text stand otherwise than printed:").arg(placed.size()) << placed.mid(0, 4);
    const auto onRichText = [&](int page, const QString& text) {
        return std::any_of(rich.rows.begin(), rich.rows.end(),
                           [&](const testkit::RichTextRow& row) { return row.page == page && row.line().simplified().contains(text); });
    };
    for (const Together& t : together)
        for (const QString& text : {t.first, t.second}) {
            if (text.isEmpty())
                continue;
            if (!pdfPages.value(t.page).simplified().contains(text))
                faults << QStringLiteral("\"%1\" is not on the PDF's page %2").arg(text).arg(t.page + 1);
            if (!onRichText(t.page, text))
                faults << QStringLiteral("\"%1\" is not on the Rich Text's page %2").arg(text).arg(t.page + 1);
        }
    return faults;
}

// A demo hospital of `scale` thousand patients (and the test hospital's
// own), made the database the reports read.
std::unique_ptr<testkit::TestDatabase> readDemo(int scale)
{
    auto db = std::make_unique<testkit::TestDatabase>(false);
    his::db::demo::DemoOptions options = testkit::TestDatabase::demoOptions();
    options.scale = scale;
    his::db::demo::BuildDemoHospital(db->conn(), options);
    Values().cnSQL = &db->conn();
    return db;
}

} // namespace

// Over the demo hospital of a thousand patients, no page of any report
// ends with a heading whose first line is on the next page (a line that a
// wrapped name or procedure makes taller included), and the grand total
// stands on its page under the last group's total or the last line; a page
// that goes on with a group (a month, a station, a department) names it at
// its top as its heading printed it. Every report file is laid out over the
// last year and the last two, its texts at their lines' size (a total made
// smaller squeezes a year's figures against their neighbours), and printed
// to PDF and Rich Text, whose pages must show the same; then, with every
// name as long as names run (so that most lines wrap), the reports whose
// pages broke so are laid out over periods starting every few weeks.
TEST_F(ReportFiles, NoPageEndsWithAHeadingAndTheGrandTotalStandsWithWhatItTotals)
{
    const auto years = readDemo(1);
    const QDate end(2026, 12, 14);
    QTemporaryDir dir;
    int headings = 0;
    const auto check = [&](const ReportFile& f, const QDate& start, bool onDevices) {
        const QString file = QString::fromLatin1(f.file);
        SCOPED_TRACE(QStringLiteral("%1 from %2").arg(file, start.toString(Qt::ISODate)).toStdString());
        const platform::report::Document doc = run(f, {{"StartDate", reports_test::DateText(start)}, {"EndDate", reports_test::DateText(end)}});
        std::vector<Together> together;
        const QStringList faults = pageBreakFaults(doc, together) + unnamedGroupFaults(doc, together);
        EXPECT_TRUE(faults.isEmpty()) << doc.pageCount() << " pages:\n" << faults.join(u'\n').toStdString();
        if (onDevices) {
            // A text of the demo's year or two prints at its line's size.
            const QStringList smaller = textsMadeSmaller(doc, OpenReport()->definition());
            EXPECT_TRUE(smaller.isEmpty()) << smaller.join(u'\n').toStdString();
        }
        for (const auto& page : doc.pages)
            for (const auto& band : page.bands)
                headings += band.kind == platform::report::PlacedBand::GroupHeader && !band.repeated;
        if (!onDevices)
            return;
        const QString base = dir.filePath(file);
        platform::report::PdfExporter::write(doc, base + QStringLiteral(".pdf"));
        platform::report::RtfExporter::write(doc, base + QStringLiteral(".rtf"));
        const QStringList shown = devicePageFaults(doc, together, base + QStringLiteral(".pdf"), base + QStringLiteral(".rtf"));
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    };
    for (const ReportFile& f : reportFiles())
        for (const QDate& start : {end.addYears(-1).addDays(1), end.addYears(-2).addDays(1)})
            check(f, start, true);
    EXPECT_GT(headings, 1000) << "the periods print many headings";

    widenValues(years->conn());
    for (const char* file : {"PT_DailyReport.RPT", "IncomeReport_Newer.RPT", "IncomeReport_OPDNewer.RPT", "Report_DailyCensus.RPT",
                             "PT_Trace.RPT", "DoctorsCommision.RPT", "DoctorsCommisionPaid.RPT", "PTStatReport.RPT",
                             "PT_IncomeReport.RPT", "PT_IncomeReport_OT.RPT", "PTMISReport.RPT", "DepartmentalSummaryReport.rpt",
                             "ComparativeReport.rpt"})
        for (QDate start = end.addYears(-2); start < end.addMonths(-1); start = start.addDays(47))
            check(fileNamed(file), start, false);
}

// Over two years of a hospital a fifth larger than the 5,000-patient demo
// (its figures as wide as that demo's two years, with room for the demo
// of another day), every text of every report's lines (details, group
// headers and footers, report header and footer, the subreports' too: the
// names, the totals, the fields and the labels) prints at the size its
// element asks: a figure made smaller squeezes the line's figures against
// each other and reads as another line's, a name made smaller reads as a
// note. The faults of all the reports are told together.
TEST_F(ReportFiles, EveryTextOfEveryLinePrintsAtItsSizeOverTwoYearsOfALargeHospital)
{
    const auto large = readDemo(6);
    const QDate end(2026, 12, 14);
    const QVariantMap period = {{"StartDate", reports_test::DateText(end.addYears(-2).addDays(1))},
                                {"EndDate", reports_test::DateText(end)}};
    QStringList faults;
    int checked = 0;
    for (const ReportFile& f : reportFiles()) {
        const platform::report::Document doc = run(f, period);
        for (const QString& fault : textsMadeSmaller(doc, OpenReport()->definition(), &checked))
            faults << QString::fromLatin1(f.file) + QStringLiteral(": ") + fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_GT(checked, 100000) << "the two years print many lines of totals";
}

namespace {

// The words of a text, in lower case: what a file's name must carry of a
// line ("Posting department: PT" in "… posting department PT …").
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    QStringList out;
    for (auto it = word.globalMatch(text.toLower()); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

bool carriesWords(const QString& name, const QString& line)
{
    const QStringList in = wordsOf(name);
    const QStringList words = wordsOf(line);
    return std::all_of(words.begin(), words.end(), [&](const QString& w) { return in.contains(w); });
}

// The heading lines above the table of the "Totals" sheet.
QStringList headingRows(const testkit::Workbook& totals)
{
    QStringList out;
    for (int row = 0; row < totals.rowCount() && !totals.rowTexts(row).isEmpty(); ++row)
        out << totals.rowTexts(row).join(u' ');
    return out;
}

// Days after the test hospital's last: it holds nothing on them.
const QDate kFixtureDay(2027, 1, 5);

QDateTime fixtureTime(int day, int hour) { return QDateTime(kFixtureDay.addDays(day), QTime(hour, 0)); }

QString hospNumOf(his::db::Connection& conn, const QString& id)
{
    return conn.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ? "
                                      "UNION ALL SELECT HospNum FROM patient_data.tbOutPatient WHERE IdNum = ?"),
                       {id, id})
        .toString();
}

// A ledger line of procedure `item`: a charge, or with `reversalOf` its reversal.
void postLine(his::db::Connection& conn, long long id, const QDateTime& at, const char* idNum, const char* item,
              const char* quantity, const char* amount, const QVariant& reversalOf = QVariant(QMetaType(QMetaType::LongLong)))
{
    const bool admission = his::db::IsAdmissionNumber(QString::fromLatin1(idNum));
    conn.exec(QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, "
                             "Description, Quantity, Amount, TransType, ChargeSlip, TransDate, UserID, DoctorID, PostingDept, "
                             "Source, ReversalOf) SELECT ?, ?, ?, ?, 'PT', PTExamID, PTExam, ?, ?, ?, ?, ?, '0004', ?, 'PT', "
                             "'D', ? FROM build_file.tbcoPTExam WHERE PTExamID = ?"),
              {id, hospNumOf(conn, QString::fromLatin1(idNum)), QString::fromLatin1(idNum), admission ? QStringLiteral("I") : QStringLiteral("O"),
               QString::fromLatin1(quantity), QString::fromLatin1(amount),
               reversalOf.isNull() ? QStringLiteral("D") : QStringLiteral("C"), QStringLiteral("C%1P").arg(id), at,
               QString::fromLatin1(cases::DefaultPhysiatrist), reversalOf, QString::fromLatin1(item)});
}

// A line of a cash assessment of procedure `item`, reference "AS<n>",
// assessment number "PT<n>", for the admission, visit or walk-in `idNum` as
// written (blanks and all); paid with `receipt`, revoked at `revoked`.
void assessLine(his::db::Connection& conn, long long n, const QDateTime& at, const QString& idNum, const char* item,
                const char* amount, const QVariant& receipt, const QVariant& revoked)
{
    const QVariant open(QMetaType(QMetaType::QString));
    conn.exec(QStringLiteral("INSERT INTO billing.tbcashassessment (assessnum, AssessmentNum, IdNum, HospNum, PatientName, "
                             "RevenueID, ItemID, Description, Quantity, Amount, DoctorID, DeptCode, Therapist, UserID, "
                             "TransDate, ORNumber, RevokedBy, RevokedAt) SELECT ?, ?, ?, ?, 'CASH PATIENT', 'PT', PTExamID, "
                             "PTExam, 1, ?, ?, 'PT', 'JUANA DELA CRUZ, PTRP', '0003', ?, ?, ?, ? "
                             "FROM build_file.tbcoPTExam WHERE PTExamID = ?"),
              {QStringLiteral("AS%1").arg(n), QStringLiteral("PT%1").arg(n), idNum,
               hospNumOf(conn, idNum.trimmed()), QString::fromLatin1(amount),
               QString::fromLatin1(cases::DefaultPhysiatrist), at, receipt,
               revoked.isNull() ? open : QVariant(QStringLiteral("0001")), revoked, QString::fromLatin1(item)});
}

// On the fixture's day `day`, procedure `item` for six patients: charged to
// an in-patient (twice, 700.00) and to an out-patient (350.00); assessed and
// paid by a cash-basis in-patient (310.00) and by a walk-in (300.00);
// assessed and not paid by an out-patient (41.00); assessed and revoked for
// a second walk-in (43.00).
void addChargedAndCashPatients(his::db::Connection& conn, int day, const char* item)
{
    const QDateTime at = fixtureTime(day, 10);
    const long long first = 900001 + 10 * day;
    postLine(conn, first, at, cases::OpenWardA, item, "2", "700.00");
    postLine(conn, first + 1, at, cases::CompanyVisit, item, "1", "350.00");
    const QVariant open(QMetaType(QMetaType::QString));
    const QVariant notRevoked(QMetaType(QMetaType::QDateTime));
    const auto id = [](const char* idNum) { return QString::fromLatin1(idNum); };
    assessLine(conn, first + 1, at, id(cases::CashBasis), item, "310.00", QStringLiteral("7000001"), notRevoked);
    assessLine(conn, first + 2, at, id(cases::WalkIn), item, "300.00", QStringLiteral("7000002"), notRevoked);
    assessLine(conn, first + 3, at, id(cases::PersonalVisit), item, "41.00", open, notRevoked);
    assessLine(conn, first + 4, at, id(cases::SecondWalkIn), item, "43.00", open, at.addSecs(600));
}

// The fixture three times: procedure 1001 on its first day, a speech
// therapy (1013) on the second, an occupational therapy (1012) on the third.
void addChargedAndCashPatients(his::db::Connection& conn)
{
    ASSERT_EQ(conn.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM billing.tbBillCharges WHERE TransDate >= ?) + "
                                         "(SELECT COUNT(*) FROM billing.tbcashassessment WHERE TransDate >= ?)"),
                          {kFixtureDay, kFixtureDay})
                  .toInt(),
              0);
    addChargedAndCashPatients(conn, 0, "1001");
    addChargedAndCashPatients(conn, 1, "1013");
    addChargedAndCashPatients(conn, 2, "1012");
}

QStringList allLines(const platform::report::Document& doc)
{
    QStringList lines;
    for (int p = 0; p < doc.pageCount(); ++p)
        lines += doc.pageLines(p);
    return lines;
}

void ReportFiles::expectPrinted(const char* file, const QDate& day, const QVariantMap& given, const QStringList& lines)
{
    const QString date = day.toString(QStringLiteral("MM/dd/yyyy"));
    QVariantMap values = given;
    values.insert({{"StartDate", date}, {"EndDate", date}});
    const QStringList printedLines = allLines(run(fileNamed(file), values));
    const QString printed = u'\n' + printedLines.join(u'\n') + u'\n';
    for (const QString& line : lines)
        EXPECT_TRUE(printed.contains(u'\n' + line + u'\n')) << line.toStdString() << "\n"
                                                          << printedLines.join(u'\n').toStdString();
}

} // namespace

// Every report that counts patients, treatments or the department's income
// counts a paid cash assessment as a treatment of its patient on its day,
// an admission's under In and an out-patient's or walk-in's under Out, as
// it counts a charge; an unpaid or a revoked assessment counts nowhere. The
// fixture's day: in-patients 2 (3 treatments, 1,010.00), out-patients 2
// (2 treatments, 650.00), 4 patients, 5 treatments, 1,660.00 on 4 slips.
// The commission report and its paid form keep to the charges and to the
// paid assessments.
TEST_F(ReportFiles, EveryCountOfPatientsTreatmentsAndIncomeTakesPaidAssessments)
{
    addChargedAndCashPatients(conn());
    const struct {
        const char* file;
        int day;  // of the fixture: 0 its procedure, 1 speech, 2 occupational therapy
        QStringList totals;  // the lines that must be printed, as printed ("\n" between lines that follow each other)
        QVariantMap given = {};
    } cases[] = {
        {"Statistics.RPT", 0, {"ULTRASOUND THERAPY 2 2 3 2 5 1,660.00", "TOTAL 3 2 5 1,660.00\nIn-patients (count): 2 Out-patients (count): 2"}},
        {"PTStatReport.RPT", 0, {"ULTRASOUND THERAPY 3 2 5 1,660.00", "GRAND TOTAL 3 2 5 1,660.00"}},
        {"Summary_Procedures.RPT", 0, {"1001 ULTRASOUND THERAPY 3 2 5 1,660.00", "GRAND TOTAL 3 2 5 1,660.00"}},
        {"Treatment.RPT", 0,
         {"Total IN-PATIENTS 3 1,010.00\nPatients (count): 2", "Total OUT-PATIENTS 2 650.00\nPatients (count): 2",
          "GRAND TOTAL 5 1,660.00\nPatients (count): 4"}},
        {"TreatmentIn.RPT", 0, {"GRAND TOTAL 3 1,010.00\nPatients (count): 2"}},
        {"TreatmentOut.RPT", 0, {"GRAND TOTAL 2 650.00\nPatients (count): 2"}},
        {"Report_DailyCensus.RPT", 0, {"Patients: 4 In: 2 Out: 2 5 1,660.00", "GRAND TOTAL 5 1,660.00\nPatients (count): 4"}},
        {"PT_DailyReport.RPT", 0, {"Patients: 4 In-patients: 2 Out-patients: 2 5 1,660.00", "GRAND TOTAL 5 1,660.00\nPatients (count): 4"}},
        {"PT_WeeklyReport.RPT", 0,
         {"Tue, 01/05/2027 2 2 4 5 1,660.00",
          "FOR THE PERIOD 5 1,660.00\nIn-patients (count): 2 Out-patients (count): 2 Patients (count): 4"}},
        {"PT_MonthlyReport.RPT", 0, {"Patients of the month: 2 3 1,010.00"}, {{"PatientType", "I"}}},
        {"PT_MonthlyReport.RPT", 0, {"Patients of the month: 2 2 650.00"}, {{"PatientType", "O"}}},
        {"Report_PTPhysicalTherapist.RPT", 0,
         {"Total JUANA DELA CRUZ, PTRP 2 610.00\nPatients (count): 2", "Total NO THERAPIST RECORDED 3 1,050.00\nPatients (count): 2",
          "GRAND TOTAL 5 1,660.00\nPatients (count): 4"}},
        {"Report_PTDiagnosis.RPT", 0, {"ALL PATIENTS 5 1,660.00\nPatients (count): 4"}},
        {"PTDiagnosis_Statistics.RPT", 0, {"TOTAL 5\nIn-patients (count): 2 Out-patients (count): 2 Patients (count): 4"}},
        {"SpeechTherapy.RPT", 1, {"Total for the month 5 1,660.00\nPatients (count): 4", "GRAND TOTAL 5 1,660.00"}},
        {"PTSortedExam.RPT", 0, {"Total ULTRASOUND THERAPY 5 1,660.00"}},
        {"By_Doctor.RPT", 0, {"GRAND TOTAL 5 1,660.00"}},
        {"PTIncomeReport.RPT", 0, {"GRAND TOTAL 5 1,010.00 650.00 1,660.00"}},
        {"IncomeReport_Detailed.RPT", 0, {"Total PHYSICAL THERAPY 5 1,660.00"}},
        {"IncomeReport_Summary.RPT", 0, {"GRAND TOTAL 4 1,010.00 650.00 1,660.00"}},
        {"IncomeReport_Newer.RPT", 0, {"GRAND TOTAL 3 1,010.00"}},
        {"IncomeReport_OPDNewer.RPT", 0, {"GRAND TOTAL 2 650.00"}},
        {"PTMISReport.RPT", 0, {"PT PHYSICAL THERAPY 4 4 5 1,660.00"}},
        {"DepartmentalIncomeReport.rpt", 0, {"Total PHYSICAL THERAPY 5 1,660.00\nPatients (count): 4"}},
        {"DepartmentalSummaryReport.rpt", 0, {"Total for the month 1,010.00 650.00 1,660.00\nPatients (count): 4"}},
        {"ComparativeReport.rpt", 0, {"Total PHYSICAL THERAPY 4 5 1,660.00\nPatients (count): 4"}},
        {"PTFinancial.RPT", 0, {"GRAND TOTAL 1,010.00 650.00 1,660.00\nSlips (count): 4 Patients (count): 4"}},
        {"PTFinancial_OT.RPT", 2, {"GRAND TOTAL 1,010.00 650.00 1,660.00\nSlips (count): 4 Patients (count): 4"}},
        {"PT_IncomeReport.RPT", 0, {"GRAND TOTAL 5 1,660.00"}},
        {"PT_IncomeReport_OT.RPT", 2, {"GRAND TOTAL 5 1,660.00"}},
        {"DoctorsCommision.RPT", 0, {"GRAND TOTAL 3 1,050.00"}},
        {"DoctorsCommisionPaid.RPT", 0, {"GRAND TOTAL 610.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.given.value(QStringLiteral("PatientType")).toString().toStdString());
        expectPrinted(c.file, kFixtureDay.addDays(c.day), c.given, c.totals);
    }
}

// A receipt written as an empty or a blank text is no receipt in any report,
// and an admission's number written with blanks around it is that admission
// in every report. On the fixture's day the cash-basis in-patient is charged
// once (350.00) and assessed once, paid, the number written "  100013 " and
// the receipt " 7100001 " (310.00); a walk-in's assessment carries an empty
// receipt (300.00) and a visit's a blank one (41.00). The day holds one
// in-patient with two treatments (660.00), and no out-patient.
TEST_F(ReportFiles, EveryReportTakesOneRuleForAPaidReceiptAndForAnAdmission)
{
    const QDateTime at = fixtureTime(0, 10);
    const QString admission = QString::fromLatin1(cases::CashBasis);
    const QVariant notRevoked(QMetaType(QMetaType::QDateTime));
    postLine(conn(), 900001, at, cases::CashBasis, "1001", "1", "350.00");
    assessLine(conn(), 900002, at, QStringLiteral("  ") + admission + u' ', "1001", "310.00", QStringLiteral(" 7100001 "),
               notRevoked);
    assessLine(conn(), 900003, at, QString::fromLatin1(cases::WalkIn), "1001", "300.00", QStringLiteral(""), notRevoked);
    assessLine(conn(), 900004, at, QString::fromLatin1(cases::PersonalVisit), "1001", "41.00", QStringLiteral("   "),
               notRevoked);
    const struct {
        const char* file;
        QStringList lines;  // printed, as printed ("\n" between lines that follow each other)
        QVariantMap given = {};
    } cases[] = {
        {"Statistics.RPT", {"ULTRASOUND THERAPY 1 0 2 0 2 660.00", "TOTAL 2 0 2 660.00\nIn-patients (count): 1 Out-patients (count): 0"}},
        {"PTStatReport.RPT", {"ULTRASOUND THERAPY 2 0 2 660.00", "GRAND TOTAL 2 0 2 660.00"}},
        {"Summary_Procedures.RPT", {"1001 ULTRASOUND THERAPY 2 0 2 660.00"}},
        {"Treatment.RPT",
         {"IN-PATIENTS\nULTRASOUND THERAPY 1 2 660.00\nTotal IN-PATIENTS 2 660.00\nPatients (count): 1\nGRAND TOTAL 2 660.00\n"
          "Patients (count): 1"}},
        {"TreatmentIn.RPT", {"ULTRASOUND THERAPY 1 2 660.00", "GRAND TOTAL 2 660.00\nPatients (count): 1"}},
        {"TreatmentOut.RPT", {"GRAND TOTAL 0 0.00\nPatients (count): 0"}},
        {"Report_DailyCensus.RPT", {"SERRANO, NIDA BERNAL 100013 202 IN-PATIENTS 2 660.00\nPatients: 1 In: 1 Out: 0 2 660.00"}},
        {"PT_DailyReport.RPT",
         {"SERRANO, NIDA BERNAL 100013 IN-PATIENTS ULTRASOUND THERAPY 1 310.00\nPatients: 1 In-patients: 1 Out-patients: 0 2 660.00"}},
        {"PT_WeeklyReport.RPT", {"Tue, 01/05/2027 1 0 1 2 660.00"}},
        {"PT_MonthlyReport.RPT", {"SERRANO, NIDA BERNAL 0000013 100013 202 2 660.00\nPatients of the month: 1 2 660.00"},
         {{"PatientType", "I"}}},
        {"PT_MonthlyReport.RPT", {"GRAND TOTAL 0 0.00"}, {{"PatientType", "O"}}},
        {"Report_PTPhysicalTherapist.RPT", {"GRAND TOTAL 2 660.00\nPatients (count): 1"}},
        {"Report_PTDiagnosis.RPT",
         {"SERRANO, NIDA BERNAL 0000013 100013 IN-PATIENTS 2 660.00\nPatients with this diagnosis: 1 2 660.00"}},
        {"PTDiagnosis_Statistics.RPT", {"PNEUMONIA, FOR CHEST PHYSIOTHERAPY 1 0 1 2"}},
        {"PTSortedExam.RPT", {"01/05/2027 PT900002 SERRANO, NIDA BERNAL 100013 IN-PATIENTS 1 310.00", "Total ULTRASOUND THERAPY 2 660.00"}},
        {"By_Doctor.RPT", {"GRAND TOTAL 2 660.00"}},
        {"PTIncomeReport.RPT", {"GRAND TOTAL 2 660.00 0.00 660.00"}},
        {"IncomeReport_Detailed.RPT",
         {"01/05/2027 PT900002 SERRANO, NIDA BERNAL 100013 ULTRASOUND THERAPY 1 310.00", "Total PHYSICAL THERAPY 2 660.00"}},
        {"IncomeReport_Summary.RPT", {"GRAND TOTAL 2 660.00 0.00 660.00"}},
        {"IncomeReport_Newer.RPT", {"PT900002 SERRANO, NIDA BERNAL 100013 ULTRASOUND THERAPY 1 310.00", "GRAND TOTAL 2 660.00"}},
        {"IncomeReport_OPDNewer.RPT", {"GRAND TOTAL 0 0.00"}},
        {"PTMISReport.RPT", {"PT PHYSICAL THERAPY 1 2 2 660.00"}},
        {"DepartmentalIncomeReport.rpt", {"1001 ULTRASOUND THERAPY 2 1 660.00"}},
        {"DepartmentalIncomeReport.rpt", {"GRAND TOTAL 0 0.00"}, {{"PatientType", "O"}}},
        {"DepartmentalSummaryReport.rpt", {"PT PHYSICAL THERAPY 1 660.00 0.00 660.00"}},
        {"ComparativeReport.rpt", {"January 2027 2 2 1 660.00"}},
        {"PTFinancial.RPT", {"Tue, 01/05/2027 2 1 660.00 0.00 660.00"}},
        {"PT_IncomeReport.RPT", {"PT900002 SERRANO, NIDA BERNAL 100013 IN-PATIENTS 1 310.00", "GRAND TOTAL 2 660.00"}},
        {"DoctorsCommisionPaid.RPT",
         {"01/05/2027 7100001 CASH PATIENT ULTRASOUND THERAPY 310.00\nTotal DR. LEONORA MAGSAYSAY 310.00\nGRAND TOTAL 310.00"}},
        {"PT_Trace.RPT",
         {"01/05/2027 PT900002 ULTRASOUND THERAPY (OR 7100001) 310.00 310.00 0.00",
          "01/05/2027 PT900004 ULTRASOUND THERAPY 41.00 0.00 41.00", "01/05/2027 PT900003 ULTRASOUND THERAPY 300.00 0.00 300.00",
          "GRAND TOTAL 1,001.00 310.00 691.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.given.value(QStringLiteral("PatientType")).toString().toStdString());
        expectPrinted(c.file, kFixtureDay, c.given, c.lines);
    }
}

// A census lists as the patients of a day (of a month, of the period) those
// it counts. On the fixture's next day the out-patient is charged again, the
// in-patient is charged once and that charge reversed, and a second
// in-patient's earlier charge is reversed: one patient of the day, and two
// listed apart.
TEST_F(ReportFiles, ACensusListsThePatientsItCountsAndTheReversedApart)
{
    addChargedAndCashPatients(conn(), 0, "1001");
    const QDateTime next = fixtureTime(1, 9);
    postLine(conn(), 900101, next, cases::CompanyVisit, "1001", "1", "350.00");
    postLine(conn(), 900102, next, cases::OpenWardA, "1001", "1", "350.00");
    postLine(conn(), 900103, next, cases::OpenWardB, "1001", "-1", "-350.00", 1LL);
    postLine(conn(), 900104, next.addSecs(1800), cases::OpenWardA, "1001", "-1", "-350.00", 900102LL);
    const QString day = QStringLiteral("NOT COUNTED: PROCEDURES OF THE DAY REVERSED");
    const struct {
        const char* file;
        QVariantMap given;
        QStringList lines;  // printed one after the other
    } cases[] = {
        {"Report_DailyCensus.RPT", {{"StartDate", "01/06/2027"}},
         {"Wednesday, January 6, 2027", "CAYETANO, MARIBEL SY 200001B OPD OUT-PATIENTS 1 350.00", day,
          "SANTIAGO, ROBERTO MANALO 100001 201 IN-PATIENTS 0 0.00", "DELOS REYES, CARMEN SISON 100002 203 IN-PATIENTS -1 (350.00)",
          "Patients: 1 In: 0 Out: 1 0 0.00"}},
        {"PT_DailyReport.RPT", {{"StartDate", "01/06/2027"}},
         {"Wednesday, January 6, 2027", "CAYETANO, MARIBEL SY 200001B OUT-PATIENTS ULTRASOUND THERAPY 1 350.00", day,
          "SANTIAGO, ROBERTO MANALO 100001 IN-PATIENTS ULTRASOUND THERAPY 1 350.00",
          "DELOS REYES, CARMEN SISON 100002 IN-PATIENTS ULTRASOUND THERAPY -1 (350.00)",
          "SANTIAGO, ROBERTO MANALO 100001 IN-PATIENTS ULTRASOUND THERAPY -1 (350.00)",
          "Patients: 1 In-patients: 0 Out-patients: 1 0 0.00"}},
        {"PT_MonthlyReport.RPT", {{"PatientType", "I"}},
         {"January 2027", "SANTIAGO, ROBERTO MANALO 0000001 100001 201 2 700.00", "SERRANO, NIDA BERNAL 0000013 100013 202 1 310.00",
          "NOT COUNTED: PROCEDURES OF THE MONTH REVERSED", "DELOS REYES, CARMEN SISON 0000002 100002 203 -1 (350.00)",
          "Patients of the month: 2 2 660.00"}},
        {"Report_PTDiagnosis.RPT", {},
         {"GLOBAL DEVELOPMENTAL DELAY", "CAYETANO, MARIBEL SY 0000026 200001B OUT-PATIENTS 2 700.00",
          "NOT COUNTED: PROCEDURES OF THE PERIOD REVERSED", "DELOS REYES, CARMEN SISON 0000002 100002 IN-PATIENTS -1 (350.00)",
          "Patients with this diagnosis: 1 1 350.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QVariantMap values = {{"StartDate", "01/05/2027"}, {"EndDate", "01/06/2027"}};
        values.insert(c.given);
        const QStringList lines = allLines(run(fileNamed(c.file), values));
        const qsizetype at = lines.indexOf(c.lines.first());
        ASSERT_GE(at, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.mid(at, c.lines.size()), c.lines) << lines.join(u'\n').toStdString();
    }
}

// A month the test hospital holds nothing in.
const QVariantMap kEmptyPeriod = {{"StartDate", "01/01/2020"}, {"EndDate", "01/31/2020"}};

// Printed over a period that holds nothing, every report of a period keeps
// its heading (the hospital, its title, the form chosen, the period), and
// says in place of its lines that the period holds nothing: on the page,
// in the Rich Text, and in the workbook under its heading.
TEST_F(ReportFiles, AnEmptyPeriodKeepsTheHeadingAndSaysThePeriodHoldsNothing)
{
    using platform::report::Describes;
    const QString nothing = QStringLiteral("Nothing was recorded in this period.");
    const auto linesOf = [](const platform::report::Document& doc, bool subject) {
        QStringList out;
        for (const auto& line : doc.heading)
            if ((line.describes == Describes::Subject) == subject)
                out << line.text;
        return out;
    };
    QTemporaryDir dir;
    int checked = 0;
    for (const ReportFile& f : reportFiles()) {
        const auto probe = platform::report::Report::open(ReportPath(QString::fromLatin1(f.file)));
        if (!probe->parameterField(QStringLiteral("StartDate")))
            continue;
        SCOPED_TRACE(f.file);
        ++checked;
        const platform::report::Document full = run(f);
        const platform::report::Document doc = run(f, kEmptyPeriod);
        ASSERT_TRUE(doc.rows.empty()) << "the period holds a line";
        EXPECT_EQ(linesOf(doc, false), linesOf(full, false)) << "the hospital, the title and the form's words";
        EXPECT_FALSE(linesOf(doc, true).isEmpty()) << "the period";
        EXPECT_NE(linesOf(doc, true), linesOf(full, true));
        EXPECT_TRUE(allLines(doc).contains(nothing)) << allLines(doc).join(u'\n').toStdString();
        const testkit::RichTextDocument rtf = testkit::RichTextDocument::parse(platform::report::RtfExporter::toRtf(doc));
        EXPECT_NE(rtf.rowWith(nothing), nullptr);
        const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
        (void)platform::report::XlsxExporter::write(doc, path);
        const auto book = testkit::Workbook::read(path);
        const auto second = testkit::Workbook::read(path, book.sheets().value(1));
        QStringList expected;
        for (const auto& line : doc.heading)
            expected << line.text;
        expected << nothing;
        EXPECT_EQ(headingRows(second), expected);
    }
    EXPECT_GT(checked, 40);
}

// A patient's line of totals ("Total {name} Hosp. # … Adm./Visit …") prints
// at the size of the lines it totals, the longest name wrapped whole within
// its box, never made smaller to fit: on the page and in the PDF.
TEST_F(ReportFiles, APatientsLineOfTotalsPrintsAtTheSizeOfItsLines)
{
    widenValues(conn());
    const platform::report::Document doc = run(fileNamed("PT_Trace.RPT"));
    const qreal lines = OpenReport()->definition().main.detail.elements.front().font.size;
    int totals = 0;
    for (const auto& page : doc.pages)
        for (const auto& item : page.items)
            if (item.kind == platform::report::PageItem::Text && item.text.startsWith(QLatin1String("Total "))) {
                ++totals;
                EXPECT_EQ(item.font.size, lines) << item.text.toStdString();
                EXPECT_TRUE(item.text.simplified().contains(kLongName)) << item.text.toStdString();
            }
    EXPECT_GT(totals, 0);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("trace.pdf"));
    platform::report::PdfExporter::write(doc, pdf);
    // The words of the first line of totals stand as tall as the lines' own.
    const auto words = testkit::pdfWords(pdf);
    double rowHeight = 0;
    for (const auto& w : words)
        if (w.page == 0 && w.text.contains(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"))))
            rowHeight = std::max(rowHeight, w.box.height());
    ASSERT_GT(rowHeight, 0);
    const auto first = std::find_if(doc.pages[0].items.begin(), doc.pages[0].items.end(), [](const auto& item) {
        return item.kind == platform::report::PageItem::Text && item.text.startsWith(QLatin1String("Total "));
    });
    ASSERT_NE(first, doc.pages[0].items.end());
    const QRectF label(first->rect.topLeft() * 72 / 25.4, first->rect.size() * 72 / 25.4);
    int measured = 0;
    for (const auto& w : words)
        if (w.page == 0 && label.adjusted(-1, -1, 1, 1).contains(w.box.center())) {
            ++measured;
            EXPECT_GE(w.box.height(), rowHeight * 0.97) << w.text.toStdString();
        }
    EXPECT_GT(measured, 0);
}

// The forms of one report (its in-patients, out-patients and all patients)
// and the reports whose head says how it narrows or orders what they hold
// are told apart once saved: the workbook's heading lines, its title and the
// name its files are offered under carry the line the printed head carries,
// and no two forms share a heading, a title or a name.
TEST_F(ReportFiles, EveryFormIsToldApartByTheLineItsHeadPrints)
{
    const QVariantMap treatment = {{"Title", "REHABILITATION MEDICINE TREATMENT REPORT"}};
    struct Form {
        const char* file;
        QVariantMap given;
        const char* head;  // the line its head prints to say which form it is
    };
    const std::vector<std::vector<Form>> families = {
        {{"DepartmentalIncomeReport.rpt", {{"PatientType", "O"}}, "OUT-PATIENTS"},
         {"DepartmentalIncomeReport.rpt", {{"PatientType", "I"}}, "IN-PATIENTS"},
         {"DepartmentalIncomeReport.rpt", {{"PatientType", "%"}}, "ALL PATIENTS"}},
        {{"PT_MonthlyReport.RPT", {{"PatientType", "I"}}, "IN-PATIENT CENSUS"},
         {"PT_MonthlyReport.RPT", {{"PatientType", "O"}}, "OUT-PATIENT CENSUS"}},
        {{"TreatmentIn.RPT", treatment, "IN-PATIENTS"},
         {"TreatmentOut.RPT", treatment, "OUT-PATIENTS"},
         {"Treatment.RPT", treatment, "IN- AND OUT-PATIENTS"}},
        {{"StatementOfAccountPatientsLedger.rpt", {}, "Patient's ledger"},
         {"StatementOfAccountPatientsLedgerByDepartment.rpt", {}, "Patient's ledger by department"},
         {"SOACompleteDetailed.rpt", {}, "Complete and detailed"}},
        {{"IncomeReport_Detailed.RPT", {}, "Posting department: PT"}},
        {{"IncomeReport_Summary.RPT", {}, "Posting department: PT"}},
        {{"DoctorsCommisionPaid.RPT", {}, "Based on payment date"}},
        {{"CensusAll.rpt", {}, "Arranged alphabetically"}},
    };
    QTemporaryDir dir;
    // Over a period with lines, and for the forms of a period over one
    // that holds nothing: the words come from the form chosen.
    for (const auto& family : families)
        for (const QVariantMap& period : {QVariantMap(), kEmptyPeriod}) {
            if (!period.isEmpty() && !platform::report::Report::open(ReportPath(QString::fromLatin1(family.front().file)))
                                         ->parameterField(QStringLiteral("StartDate")))
                continue;
            QSet<QString> headings, titles, names;
            for (const Form& form : family) {
                const QString head = QString::fromUtf8(form.head);
                SCOPED_TRACE(std::string(form.file) + " " + form.head + (period.isEmpty() ? "" : ", a period of nothing"));
                QVariantMap given = form.given;
                given.insert(period);
                const platform::report::Document doc = run(fileNamed(form.file), given);
                EXPECT_TRUE(doc.pageLines(0).join(u'\n').contains(head)) << "the printed head";
                const QString path = dir.filePath(QStringLiteral("form.xlsx"));
                (void)platform::report::XlsxExporter::write(doc, path);
                const auto totals = testkit::Workbook::read(path, QStringLiteral("Totals"));
                ASSERT_EQ(totals.error(), QString());
                const QStringList heading = headingRows(totals);
                EXPECT_TRUE(heading.contains(head)) << heading.join(QStringLiteral(" | ")).toStdString();
                const QString title = totals.property(QStringLiteral("title"));
                EXPECT_TRUE(title.contains(QString::fromUtf8(" \u2014 ") + head)) << title.toStdString();
                // The PDF and the Rich Text file carry the same title.
                const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
                platform::report::PdfExporter::write(doc, pdf);
                EXPECT_EQ(testkit::pdfTitle(pdf), title);
                EXPECT_EQ(testkit::RichTextDocument::parse(platform::report::RtfExporter::toRtf(doc)).title, title);
                const QString name = platform::report::suggestedFileName(doc);
                EXPECT_TRUE(carriesWords(name, head)) << name.toStdString();
                headings << heading.join(u'\n');
                titles << title;
                names << name;
            }
            EXPECT_EQ(headings.size(), qsizetype(family.size())) << "two forms under one heading";
            EXPECT_EQ(titles.size(), qsizetype(family.size())) << "two forms under one title";
            EXPECT_EQ(names.size(), qsizetype(family.size())) << "two forms offered under one name";
        }

    // Every report file: each line its head prints to narrow or order what
    // it holds is in its files' title and in the name they are offered under.
    for (const ReportFile& f : reportFiles()) {
        SCOPED_TRACE(f.file);
        const platform::report::Document doc = run(f);
        for (const auto& line : doc.heading)
            if (line.describes == platform::report::Describes::Qualifier) {
                EXPECT_TRUE(doc.describedTitle().contains(line.text)) << doc.describedTitle().toStdString();
                EXPECT_TRUE(carriesWords(platform::report::suggestedFileName(doc), line.text)) << line.text.toStdString();
            }
    }
}

namespace {

// One text a device shows on a line: its text and where a value of its
// column ends (a right-aligned value's right edge).
struct Shown {
    QString text;
    double edge = 0;
};
struct ShownLine {
    std::vector<Shown> items;
    QString text() const
    {
        QStringList parts;
        for (const Shown& s : items)
            parts << s.text;
        return parts.join(u' ');
    }
};

std::optional<double> numberIn(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^(\\()?(-?[0-9][0-9,]*(?:\\.[0-9]+)?)\\)?$"));
    const auto m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const double v = QString(m.captured(2)).remove(u',').toDouble();
    return m.captured(1).isEmpty() ? v : -v;
}

// A PDF's lines as pdftotext reads its words, page by page, top to bottom.
std::vector<ShownLine> pdfLines(const QString& path)
{
    std::vector<testkit::PdfWord> words = testkit::pdfWords(path);
    std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
        return a.page != b.page ? a.page < b.page : a.box.top() < b.box.top();
    });
    std::vector<ShownLine> lines;
    int page = -1;
    double top = -100;
    for (const auto& w : words) {
        if (w.page != page || w.box.top() - top > 2.0) {
            lines.emplace_back();
            page = w.page;
            top = w.box.top();
        }
        lines.back().items.push_back({w.text, w.box.right()});
    }
    for (ShownLine& l : lines)
        std::stable_sort(l.items.begin(), l.items.end(), [](const Shown& a, const Shown& b) { return a.edge < b.edge; });
    return lines;
}

// A Rich Text file's lines as a word processor lays out its table rows.
std::vector<ShownLine> richTextLines(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const testkit::RichTextDocument doc = testkit::RichTextDocument::parse(file.readAll());
    EXPECT_EQ(doc.error, QString());
    std::vector<ShownLine> lines;
    for (const auto& row : doc.rows) {
        lines.emplace_back();
        for (const testkit::RichTextCell* cell : row.texts())
            lines.back().items.push_back({cell->text.simplified(), double(cell->anchor())});
    }
    return lines;
}

// What a report's lines of totals show on one device. Below each header
// line (the one that holds `header`), a line of numbers is a line of data,
// a line led by "Total" a group's total and a line led by `grand` the
// grand total; a number of a line of totals stands under a column where it
// ends where that column's numbers end, and must then be their sum (the
// group's, the report's). Returns the counts that stand on their own after
// a label ("Patients:", "Slips (count):"), by what they count ("Patients
// (count)"), which must stand under no column.
std::map<QString, double> checkTotalLines(const std::vector<ShownLine>& lines, const QString& header, const QString& grand,
                                          double tolerance, const char* device)
{
    SCOPED_TRACE(device);
    std::map<int, double> group, all;  // per column (its edge, rounded): the sums
    std::map<int, int> numbers;        // per column: how many numbers end there
    // A column is where numbers of two lines or more end (a date in a
    // day's heading is none).
    const auto columnOf = [&](double edge) -> std::optional<int> {
        for (const auto& [column, count] : numbers)
            if (count >= 2 && std::abs(column - edge) <= tolerance)
                return column;
        return std::nullopt;
    };
    const auto edgeOf = [&](double edge) {
        for (const auto& [column, count] : numbers)
            if (std::abs(column - edge) <= tolerance)
                return column;
        return int(std::lround(edge));
    };
    std::map<QString, double> distinct;
    std::vector<double> distinctEdges;
    bool inTable = false;
    bool read = false;  // below a header line
    int totalsChecked = 0;
    for (const ShownLine& line : lines) {
        const QString text = line.text();
        if (text.contains(header)) {
            inTable = read = true;
            continue;
        }
        if (!read || text.startsWith(QLatin1String("Printed ")))
            continue;
        QString label;
        bool hasCount = false;
        for (const Shown& s : line.items) {
            if (const auto n = numberIn(s.text); n && label.endsWith(u':')) {
                QString what = label.chopped(1).trimmed();
                if (!what.endsWith(QLatin1String("(count)")))
                    what += QLatin1String(" (count)");
                distinct[what] = *n;
                distinctEdges.push_back(s.edge);
                hasCount = true;
                label.clear();
            } else if (!n) {
                label = label.isEmpty() ? s.text : label + u' ' + s.text;
            } else {
                label.clear();
            }
        }
        if (!inTable)
            continue;  // below the grand total: its counts, notes and signatures
        const bool isGrand = text.startsWith(grand);
        const bool isGroup = text.startsWith(QLatin1String("Total "));
        if (isGrand || isGroup) {
            for (const Shown& s : line.items) {
                const auto n = numberIn(s.text);
                if (!n)
                    continue;
                const auto column = columnOf(s.edge);
                if (!column)
                    continue;  // a number beside its label, under no column
                const double sum = isGrand ? all[*column] : group[*column];
                EXPECT_NEAR(*n, sum, 0.005) << "\"" << text.toStdString() << "\": " << s.text.toStdString()
                                            << " stands under a column that adds up to " << sum;
                ++totalsChecked;
            }
            group.clear();
            if (isGrand)
                inTable = false;
            continue;
        }
        if (hasCount)
            continue;
        for (const Shown& s : line.items)
            if (const auto n = numberIn(s.text)) {
                const int column = edgeOf(s.edge);
                ++numbers[column];
                all[column] += *n;
                group[column] += *n;
            }
    }
    EXPECT_GT(totalsChecked, 0) << "no line of totals read";
    for (const double edge : distinctEdges)
        EXPECT_FALSE(columnOf(edge)) << "a distinct count stands under a column";
    return distinct;
}

} // namespace

// On every device a number printed under a column on a line of totals is
// that column's sum, and a count of distinct patients or slips stands on
// its own after a label that says so, with the same value in the PDF, the
// Rich Text file and the workbook (where it stands under that label on the
// grand total's row, apart from the columns of the lines).
TEST_F(ReportFiles, ANumberUnderAColumnOfATotalLineIsThatColumnsSumOnEveryDevice)
{
    const struct {
        const char* file;
        const char* header;  // a heading of the table's columns
        const char* grand;   // what the grand total's line starts with
        QStringList distinct;
    } cases[] = {
        {"PTFinancial.RPT", "PATIENTS", "GRAND TOTAL", {"Slips (count)", "Patients (count)"}},
        {"PT_WeeklyReport.RPT", "TREATMENTS", "FOR THE PERIOD", {"In-patients (count)", "Out-patients (count)", "Patients (count)"}},
        {"Statistics.RPT", "AMOUNT", "TOTAL", {"In-patients (count)", "Out-patients (count)"}},
        {"Report_PTPhysicalTherapist.RPT", "TREATMENTS", "GRAND TOTAL", {"Patients (count)"}},
        {"TreatmentIn.RPT", "TREATMENTS", "GRAND TOTAL", {"Patients (count)"}},
        {"Treatment.RPT", "TREATMENTS", "GRAND TOTAL", {"Patients (count)"}},
        {"DepartmentalIncomeReport.rpt", "AMOUNT", "GRAND TOTAL", {"Patients (count)"}},
        {"PTDiagnosis_Statistics.RPT", "PROCEDURES", "TOTAL", {"In-patients (count)", "Out-patients (count)", "Patients (count)"}},
        {"PTMISReport.RPT", "LINES", "GRAND TOTAL", {"Patients (count)"}},
        {"PT_DailyReport.RPT", "AMOUNT", "GRAND TOTAL", {"Patients (count)", "In-patients (count)", "Out-patients (count)"}},
        {"Report_DailyCensus.RPT", "AMOUNT", "GRAND TOTAL", {"Patients (count)", "In (count)", "Out (count)"}},
        {"Report_PTDiagnosis.RPT", "AMOUNT", "ALL PATIENTS", {"Patients with this diagnosis (count)", "Patients (count)"}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const platform::report::Document doc = run(fileNamed(c.file), {{"Title", "REHABILITATION MEDICINE TREATMENT REPORT"}});
        const QString base = dir.filePath(QString::fromLatin1(c.file));
        platform::report::PdfExporter::write(doc, base + QStringLiteral(".pdf"));
        platform::report::RtfExporter::write(doc, base + QStringLiteral(".rtf"));
        (void)platform::report::XlsxExporter::write(doc, base + QStringLiteral(".xlsx"));
        const QString header = QString::fromLatin1(c.header);
        const QString grand = QString::fromLatin1(c.grand);
        const auto pdf = checkTotalLines(pdfLines(base + QStringLiteral(".pdf")), header, grand, 1.5, "PDF");
        const auto rtf = checkTotalLines(richTextLines(base + QStringLiteral(".rtf")), header, grand, 30, "Rich Text");
        for (const QString& label : c.distinct) {
            if (!pdf.count(label)) {
                ADD_FAILURE() << label.toStdString() << " not printed on its own";
                continue;
            }
            EXPECT_EQ(rtf.count(label) ? rtf.at(label) : -1, pdf.at(label)) << label.toStdString();
        }

        // The workbook: the grand total's values under the lines' columns
        // are their sums; each distinct count under its label.
        const auto lines = testkit::Workbook::read(base + QStringLiteral(".xlsx"));
        const auto totals = testkit::Workbook::read(base + QStringLiteral(".xlsx"), QStringLiteral("Totals"));
        const int table = totals.rowStarting(QStringLiteral("Label"));
        int row = -1;
        for (int r = table + 1; r < totals.rowCount(); ++r)
            if (totals.cell(r, 0) && totals.cell(r, 0)->value.startsWith(grand))
                row = r;
        ASSERT_GT(row, table);
        const QStringList headings = totals.rowTexts(table);
        for (int t = 1; t < headings.size(); ++t) {
            const testkit::WorkbookCell* value = totals.cell(row, t);
            if (!value)
                continue;
            if (headings[t].endsWith(QLatin1String("(count)"))) {
                EXPECT_TRUE(pdf.count(headings[t]) && pdf.at(headings[t]) == value->number()) << headings[t].toStdString();
                continue;
            }
            const qsizetype column = lines.rowTexts(0).indexOf(headings[t]);
            ASSERT_GE(column, 0) << headings[t].toStdString() << " is no column of the lines";
            double sum = 0;
            for (int r = 1; r < lines.rowCount(); ++r)
                if (const testkit::WorkbookCell* cell = lines.cell(r, int(column)))
                    sum += cell->number();
            EXPECT_NEAR(sum, value->number(), 0.005) << headings[t].toStdString();
        }
        for (const QString& label : c.distinct)
            EXPECT_TRUE(headings.contains(label)) << label.toStdString() << " in " << headings.join(u'|').toStdString();
    }
}

// A group's line of totals says which group it totals: a patient's names
// the patient and the admission or visit, so a patient's two visits give
// two lines told apart.
TEST_F(ReportFiles, APatientsLineOfTotalsNamesThePatientAndTheVisit)
{
    // A second visit of the first patient, with a charge in the range.
    conn().exec(QStringLiteral(
        "INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, Description, Quantity, "
        "Amount, TransType, ChargeSlip, TransDate, UserID, PostingDept, Source) "
        "SELECT 990001, HospNum, '200099B', 'O', RevenueID, ItemID, Description, Quantity, Amount, TransType, 'C9901P', "
        "TransDate, UserID, PostingDept, Source FROM billing.tbBillCharges WHERE IdNum = ? AND PostingDept = 'PT' "
        "AND TransDate >= ? AND TransDate < ? AND ReversalOf IS NULL AND Amount > 0 ORDER BY ChargeID LIMIT 1"),
                {QString::fromLatin1(cases::OpenWardA), QDate(2026, 12, 12), QDate(2026, 12, 15)});
    const QString visit = QString::fromLatin1(cases::OpenWardA);
    const QString hospNum = hospNumOf(visit);
    const QString name = conn().scalar(QStringLiteral("SELECT LastName || ', ' || FirstName FROM patient_data.tbmaster WHERE HospNum = ?"),
                                       {hospNum}).toString();
    const struct {
        const char* file;
        QStringList carried;  // what a patient's line of totals names
    } reports[] = {
        {"PT_Trace.RPT", {name, hospNum, visit}},
        {"ChargeAccountReport_Grouped.RPT", {}},
    };
    for (const auto& c : reports) {
        SCOPED_TRACE(c.file);
        const platform::report::Document doc = run(fileNamed(c.file));
        QStringList labels;
        for (const auto& t : doc.totals)
            labels << t.label;
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size()) << "two totals under one label:\n"
                                                                                      << labels.join(u'\n').toStdString();
        // Each patient's line names the patient as its group prints it.
        const auto patientColumn = std::find_if(doc.columns.begin(), doc.columns.end(),
                                                [](const auto& col) { return col.caption == QLatin1String("Patient"); });
        ASSERT_NE(patientColumn, doc.columns.end());
        for (const auto& line : doc.rows) {
            const QString patient = line[size_t(patientColumn - doc.columns.begin())].text;
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QString& l) { return l.contains(patient); }))
                << patient.toStdString() << " has no line of totals naming it";
        }
        if (!c.carried.isEmpty()) {
            const auto named = std::find_if(labels.begin(), labels.end(), [&](const QString& l) {
                return std::all_of(c.carried.begin(), c.carried.end(), [&](const QString& w) { return l.contains(w); });
            });
            EXPECT_NE(named, labels.end()) << labels.join(u'\n').toStdString();
        }
    }
}

// A ward's request form whose text runs over pages names the patient and
// the request on every page a reader of the PDF turns to, and its workbook
// says whose request it is.
TEST_F(ReportFiles, EveryPageOfALongRequestFormNamesThePatientAndTheRequest)
{
    QString remarks;
    for (int i = 1; i <= 900; ++i)
        remarks += QStringLiteral("please%1 ").arg(i, 3, 10, QLatin1Char('0'));
    conn().exec(QStringLiteral("UPDATE station.tbNursePTRequestLink SET Remarks = ? WHERE RequestNum = 'MR1'"), {remarks});
    const platform::report::Document doc = run(fileNamed("RequestForm.rpt"));
    ASSERT_GE(doc.pageCount(), 2);
    const QString patient = doc.rows.at(0).at(size_t(std::find_if(doc.columns.begin(), doc.columns.end(), [](const auto& c) {
                                                         return c.caption == QLatin1String("Patient");
                                                     }) - doc.columns.begin())).text;
    ASSERT_FALSE(patient.isEmpty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("request.pdf"));
    platform::report::PdfExporter::write(doc, pdf);
    ASSERT_EQ(testkit::pdfPages(pdf).size(), doc.pageCount());
    EXPECT_EQ(testkit::pagesLacking(pdf, {patient, QStringLiteral("Request No. MR1")}), QStringList());
    EXPECT_TRUE(doc.describedTitle().contains(patient + QStringLiteral(" - Request No. MR1")))
        << doc.describedTitle().toStdString();
}

// A statement's workbook names its parts as the page prints them ("HOSPITAL
// CHARGES", "PROFESSIONAL FEES"), and a doctor's fee has its department and
// its description as a hospital charge has.
TEST_F(ReportFiles, EachStatementsWorkbookNamesItsPartsAsPrintedAndGivesEveryLineItsDepartment)
{
    QTemporaryDir dir;
    for (const char* file : {"StatementOfAccountPatientsLedger.rpt", "StatementOfAccountPatientsLedgerByDepartment.rpt",
                             "SOACompleteDetailed.rpt"}) {
        SCOPED_TRACE(file);
        const QString path = dir.filePath(QString::fromLatin1(file) + QStringLiteral(".xlsx"));
        (void)platform::report::XlsxExporter::write(run(fileNamed(file)), path);
        const auto book = testkit::Workbook::read(path);
        ASSERT_EQ(book.error(), QString());
        const QStringList headings = book.rowTexts(0);
        const qsizetype department = headings.indexOf(QStringLiteral("Department"));
        const qsizetype description = headings.indexOf(QStringLiteral("Description"));
        ASSERT_EQ(headings.value(0), QStringLiteral("Section")) << headings.join(u'|').toStdString();
        ASSERT_GT(department, 0) << headings.join(u'|').toStdString();
        ASSERT_GT(description, 0) << headings.join(u'|').toStdString();
        QMap<QString, int> sections;
        for (int r = 1; r < book.rowCount(); ++r) {
            const QStringList line = book.rowTexts(r);
            if (line.value(0).isEmpty())
                continue;  // the statement's own lines
            SCOPED_TRACE(line.join(u'|').toStdString());
            ++sections[line.value(0)];
            EXPECT_FALSE(line.value(int(department)).isEmpty());
            EXPECT_FALSE(line.value(int(description)).isEmpty());
        }
        EXPECT_EQ(sections.keys(), (QStringList{QStringLiteral("HOSPITAL CHARGES"), QStringLiteral("PROFESSIONAL FEES")}));
    }
}

// A report that a caller may hand no date (the Report menu's items that ask
// for none, the discharge-notice list's print) names its files and its
// period by the words its dates give for no value, and by its dates when it
// has them: never a name with a gap ("Discharge Notice Report to").
TEST_F(ReportFiles, AReportHandedNoDateNamesItsFileAndItsPeriodByTheWordsForNoValue)
{
    const ReportFile notices = fileNamed("ListOfWithDischargeNotice.RPT");
    const ReportFile list = {"DischargeNoticeReport.RPT", 6, {{"ReportTitle", "DISCHARGE NOTICE REPORT"}}};
    const struct {
        const ReportFile& file;
        const char* from;  // the start date's parameter
        const char* to;
        const char* dates; // "": none
        const char* name;
        const char* period;
    } cases[] = {
        {notices, "StartDate", "EndDate", "", "Discharge Notice Report not yet cleared", "Notices not yet cleared"},
        {notices, "StartDate", "EndDate", "12/01/2026", "Discharge Notice Report 2026-12-01 to 2026-12-14",
         "Notices received from December 1, 2026 to December 14, 2026"},
        {list, "DateFrom", "DateTo", "", "Discharge Notice Report from the first notice to the last notice",
         "From the first notice to the last notice"},
        {list, "DateFrom", "DateTo", "12/01/2026", "Discharge Notice Report from 2026-12-01 to 2026-12-14",
         "From 12/01/2026 to 12/14/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file.file) + " from \"" + c.dates + "\"");
        const bool dated = *c.dates != 0;
        const platform::report::Document doc = run(c.file, {{c.from, dated ? QString::fromLatin1(c.dates) : QString()},
                                                            {c.to, dated ? QStringLiteral("12/14/2026") : QString()}});
        EXPECT_EQ(platform::report::suggestedFileName(doc), QString::fromLatin1(c.name));
        QStringList periods;
        for (const platform::report::HeadingLine& line : doc.heading)
            if (line.describes == platform::report::Describes::Subject)
                periods << line.text;
        EXPECT_EQ(periods, QStringList{QString::fromLatin1(c.period)});
    }
    // Every item of the Report menu that hands its dates without asking
    // for them is one of the cases.
    for (const admin::ReportItem& item : admin::ReportMenuItems()) {
        const bool dates = std::any_of(item.values.begin(), item.values.end(), [](const admin::ReportValue& v) {
            return v.kind == admin::ValueKind::From || v.kind == admin::ValueKind::To;
        });
        if (item.prompt != admin::Prompt::None || !dates)
            continue;
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases), [&](const auto& c) { return item.file == QLatin1String(c.file.file); }))
            << item.control.toStdString() << " hands " << item.file.toStdString() << " no date";
    }
}

// A form whose texts run on over pages (a rehab note's sections, a
// certificate's certification and advice, a result's interpretation, a
// ward's request) names each section again at the top of every page its
// text goes on to, as a group's heading does, on paper and in the PDF and
// the Rich Text; and every page still names the patient.
TEST_F(ReportFiles, EverySectionOfAFormThatGoesOnToAPageNamesItselfThere)
{
    QString text;
    for (int i = 1; i <= 700; ++i)
        text += QStringLiteral("noted%1 ").arg(i, 3, 10, QLatin1Char('0'));
    text = text.trimmed();
    const auto key = [&](const char* sql) { return conn().scalar(QString::fromLatin1(sql)).toString(); };
    const QString note = key("SELECT MIN(RequestNum) FROM clinical_area.tbPTRehabNotes");
    const QString certificate = key("SELECT MIN(requestnum) FROM clinical_area.tbPTMedCert");
    const QString request = key("SELECT MIN(RequestNum) FROM station.tbNursePTRequestLink");
    const platform::RowSet xray = conn().query(QStringLiteral("SELECT TransNum, IdNum, SectionCode FROM radiology.tbRadioResult "
                                                              "ORDER BY TransNum"));
    ASSERT_FALSE(note.isEmpty() || certificate.isEmpty() || request.isEmpty() || xray.isEmpty());
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPTRehabNotes SET InitialEvaluation = ?, Progress = ?, Endorsement = ?, "
                               "DischargeNote = ? WHERE RequestNum = ?"),
                {text, text, text, text, note});
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPTMedCert SET Certify = ?, Followup = ?, result = ? WHERE requestnum = ?"),
                {text, text, text, certificate});
    conn().exec(QStringLiteral("UPDATE station.tbNursePTRequestLink SET Remarks = ? WHERE RequestNum = ?"), {text, request});
    conn().exec(QStringLiteral("UPDATE radiology.tbRadioResult SET Interpretation = ?"), {text});
    conn().exec(QStringLiteral("UPDATE station.tbHeartStationResult SET Interpretation = ?"), {text});
    const auto heart = [&](const char* form) {
        return key((std::string("SELECT MIN(RequestNum) FROM station.tbHeartStationResult WHERE FormCode = '") + form + "'").c_str());
    };
    const struct {
        ReportFile file;
        QStringList sections;  // the headings of its texts that run on
    } forms[] = {
        {{"PTResult.RPT", 5, {{"RequestNum", note}, {"Title", "PHYSICAL THERAPY RESULT"}}},
         {"INITIAL EVALUATION", "PROGRESS NOTES", "ENDORSEMENTS", "DISCHARGE NOTE"}},
        {{"MedCert.rpt", 3, {{"RequestNum", certificate}}}, {"Certification:", "Advised:"}},
        {{"radioresult.rpt", 13, {{"TransNumKey", xray.value(0, 0)}, {"IdNum", xray.value(0, 1)}, {"SectionCode", xray.value(0, 2)},
                                  {"ResultTitle", "RADIOLOGIC REPORT"}}},
         {"RADIOLOGIC REPORT"}},
        {{"2decho1.RPT", 12, {{"RequestNum", heart("A")}}}, {"INTERPRETATION"}},
        {{"rptVenousLower.RPT", 11, {{"RequestNum", heart("B")}}}, {"INTERPRETATION"}},
        {{"rptcerebro.RPT", 12, {{"RequestNum", heart("C")}}}, {"INTERPRETATION"}},
        {{"rptECG.RPT", 11, {{"RequestNum", heart("D")}}}, {"INTERPRETATION"}},
        {{"RequestForm.rpt", 3, {{"RequestNum", request}}}, {}},
    };
    QTemporaryDir dir;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.file.file);
        const platform::report::Document doc = run(form.file);
        ASSERT_GE(doc.pageCount(), 2);
        std::vector<Together> together;
        const QStringList faults = unnamedGroupFaults(doc, together);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        // Each section's heading came again on a page its text went on to.
        QStringList named;
        for (const Together& t : together)
            named << t.first;
        for (const QString& heading : form.sections)
            EXPECT_TRUE(named.contains(heading)) << heading.toStdString() << " never goes on: " << named.join(u'|').toStdString();
        const QString base = dir.filePath(QString::fromLatin1(form.file.file));
        platform::report::PdfExporter::write(doc, base + QStringLiteral(".pdf"));
        platform::report::RtfExporter::write(doc, base + QStringLiteral(".rtf"));
        const QStringList shown = devicePageFaults(doc, together, base + QStringLiteral(".pdf"), base + QStringLiteral(".rtf"));
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    }
}

// A report of a period says its period on every page it prints, in its page
// header or footer, never on its first page alone; and its workbook says it
// once, in its title, never in a column that repeats it on every line. The
// discharge-notice list is tried over two pages of notices, with no dates
// (the notices not yet cleared) and with a period.
TEST_F(ReportFiles, AReportSaysItsPeriodOnEveryPageAndOnceInItsWorkbooksTitle)
{
    using namespace platform::report;
    for (const auto& [file, report] : everyReportFile()) {
        SCOPED_TRACE(file.toStdString());
        const ReportDefinition& def = report->definition();
        QStringList dates;
        for (const ParameterDef& p : def.main.parameters)
            if (p.type == ParameterType::Date)
                dates << p.name;
        std::vector<std::pair<const char*, const BandDef*>> bands{
            {"report header", &def.main.reportHeader}, {"detail", &def.main.detail}, {"report footer", &def.main.reportFooter}};
        for (const GroupDef& g : def.main.groups)
            bands.insert(bands.end(), {{"group header", &g.header}, {"group footer", &g.footer}});
        for (const auto& [where, band] : bands)
            for (const ElementDef& e : band->elements) {
                const bool period = std::any_of(e.pieces.begin(), e.pieces.end(), [&](const TextPiece& p) {
                    return p.kind == TextPiece::PrintDate || (p.kind == TextPiece::Parameter && dates.contains(p.text));
                });
                EXPECT_FALSE(e.describes == Describes::Subject && period) << "its period \"" << e.text.toStdString() << "\" in its " << where;
            }
    }

    const platform::RowSet admissions =
        conn().query(QStringLiteral("SELECT IdNum, HospNum FROM patient_data.tbPatient ORDER BY IdNum"));
    for (int i = 0; i < admissions.rowCount(); ++i)
        conn().exec(QStringLiteral("INSERT INTO station.tbNurseDischargeNotice (NoticeID, IdNum, HospNum, noticedate, "
                                   "DischargeNurse, Doctor) VALUES (?, ?, ?, ?, 'RN JOANNA LIM', 'DR. MARIO ABELLA')"),
                    {9000 + i, admissions.value(i, 0), admissions.value(i, 1), QDateTime(QDate(2026, 12, 14), QTime(18, i))});
    const struct {
        const char* start;
        const char* period;
    } cases[] = {
        {"", "Notices not yet cleared"},
        {"12/01/2026", "Notices received from December 1, 2026 to December 14, 2026"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        const QString period = QString::fromLatin1(c.period);
        const Document doc = run(fileNamed("ListOfWithDischargeNotice.RPT"),
                                 {{"StartDate", QString::fromLatin1(c.start)}, {"EndDate", *c.start ? QStringLiteral("12/14/2026") : QString()}});
        ASSERT_GE(doc.pageCount(), 2);
        const QString pdf = dir.filePath(QStringLiteral("notices.pdf"));
        PdfExporter::write(doc, pdf);
        ASSERT_EQ(testkit::pdfPages(pdf).size(), doc.pageCount());
        EXPECT_EQ(testkit::pagesLacking(pdf, {period}), QStringList());
        EXPECT_EQ(doc.describedTitle(), QStringLiteral("DISCHARGE NOTICE REPORT — ") + period);

        const QString path = dir.filePath(QStringLiteral("notices.xlsx"));
        ASSERT_EQ(XlsxExporter::write(doc, path), QString());
        const auto book = testkit::Workbook::read(path);
        ASSERT_EQ(book.error(), QString());
        EXPECT_EQ(book.rowTexts(0).join(u'|'), QStringLiteral("Status|Notice|Patient|Adm. #|Room|Doctor|Nurse|Cleared|Cleared By"));
        EXPECT_GT(book.rowCount(), 20);
    }
}
