// The printed forms of several growing texts, swept over the texts' lengths:
// the result of a rehab note without management codes and the medical
// certificate. Each text runs from one line to some three pages while the
// others keep a length of their own, then all of them together. On every
// length a longer text never takes fewer pages, every typed line prints once
// and in order, no heading ends a page, and no page holds only what closes
// the form (the signatures, with its last text where that is one line and
// stands whole with them) or only its furniture while a typed line stands on
// a page before it; the PDF has the preview's pages, each with the same lines.
// REHABMED_REPORT_PDF_DIR=<folder> keeps the PDF of every length there
// (<form>-<text>-<lines>.pdf).
#include "results_support.h"

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "testkit/PdfReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace results_test;

namespace {

// A text of the form: its column, the word its typed lines start with, and
// its lines while another text's vary.
struct FormText {
    const char* column;
    const char* word;
    int base;
};

struct Form {
    const char* name;                     // of its PDFs
    std::vector<FormText> texts;          // in the order printed
    QStringList headings;                 // the names over its texts
    std::function<void(const std::vector<QString>&)> store;  // the texts, in the order of `texts`
    std::function<platform::report::Document()> print;
};

// The typed lines of a text: "Initial 007 of the text, ..." each a line.
QStringList typedLines(const char* word, int lines)
{
    QStringList out;
    for (int i = 1; i <= lines; ++i)
        out << QStringLiteral("%1 %2 of the text, typed as one line of the form by the staff.").arg(QLatin1String(word)).arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

// The typed lines a text shows, as "Initial 007", in order.
QStringList typedOn(const QString& text)
{
    static const QRegularExpression typed(QStringLiteral("([A-Z][a-z]+\\s+\\d{3})\\s+of\\s+the\\s+text"));
    QStringList out;
    for (auto it = typed.globalMatch(text); it.hasNext();)
        out << it.next().captured(1).simplified();
    return out;
}

class PrintedForms : public ResultsDb {
protected:
    // Sweeps the form's texts, each in turn and then all together.
    void sweep(const Form& form, int longest)
    {
        const QString keep = qEnvironmentVariable("REHABMED_REPORT_PDF_DIR");
        QTemporaryDir dir;
        for (size_t varied = 0; varied <= form.texts.size(); ++varied) {
            const QString what = varied < form.texts.size() ? QString::fromLatin1(form.texts[varied].word) : QStringLiteral("all");
            int pagesBefore = 0;
            for (int n = 1; n <= longest; ++n) {
                std::vector<int> lengths;
                std::vector<QString> texts;
                QStringList expected;
                for (size_t t = 0; t < form.texts.size(); ++t) {
                    lengths.push_back(varied == t || varied == form.texts.size() ? n : form.texts[t].base);
                    const QStringList lines = typedLines(form.texts[t].word, lengths.back());
                    texts.push_back(lines.join(u'\n'));
                    expected << typedOn(lines.join(u' '));
                }
                SCOPED_TRACE(QStringLiteral("%1 of %2 lines").arg(what).arg(n).toStdString());
                form.store(texts);
                const platform::report::Document doc = form.print();
                EXPECT_GE(doc.pageCount(), pagesBefore) << "a longer text never takes fewer pages";
                // The last text, where it has one line, stands whole with
                // the signatures: what closes the form.
                QStringList closing;
                if (lengths.back() == 1)
                    closing << typedOn(typedLines(form.texts.back().word, 1).join(u' '));
                QStringList seen;
                for (int p = 0; p < doc.pageCount(); ++p) {
                    const QStringList lines = doc.pageLines(p);
                    const QStringList here = typedOn(lines.join(u'\n'));
                    const bool content = std::any_of(here.begin(), here.end(), [&](const QString& l) { return !closing.contains(l); });
                    EXPECT_TRUE(content || seen.isEmpty()) << "page " << p + 1 << " holds only what closes the form:\n"
                                                           << lines.join(u'\n').toStdString();
                    // The page footer is the page's last line.
                    EXPECT_FALSE(lines.size() >= 2 && form.headings.contains(lines[lines.size() - 2].trimmed()))
                        << "page " << p + 1 << " ends with a heading:\n" << lines.join(u'\n').toStdString();
                    seen << here;
                }
                EXPECT_EQ(seen, expected) << "every line once, in order";
                if (!keep.isEmpty() || doc.pageCount() != pagesBefore || n % 10 == 0 || n == 1) {
                    const QString pdf = QDir(keep.isEmpty() ? dir.path() : keep)
                                            .filePath(QStringLiteral("%1-%2-%3.pdf").arg(QLatin1String(form.name), what.toLower()).arg(n));
                    platform::report::PdfExporter::write(doc, pdf);
                    const QStringList pages = testkit::pdfPages(pdf);
                    EXPECT_EQ(pages.size(), doc.pageCount()) << "the PDF has the preview's pages";
                    for (int p = 0; p < doc.pageCount() && p < pages.size(); ++p)
                        EXPECT_EQ(typedOn(pages[p]), typedOn(doc.pageText(p))) << "page " << p + 1 << " of the PDF";
                }
                pagesBefore = doc.pageCount();
                if (HasFailure())
                    return;
            }
        }
    }
};

// A note without management codes, as request PT5001 with its codes taken
// away: its signatures stood alone on a page of their own under the page
// heading wherever the note ended at a page's foot.
TEST_F(PrintedForms, AResultNoteWithoutCodesLeavesNoPageToItsSignaturesAndALongerNoteNeverTakesFewerPages)
{
    const QString request = QStringLiteral("PT5001");
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPTRehabNoteMgmt WHERE RequestNum = ?"), {request});
    const Form note{
        "result",
        {{"InitialEvaluation", "Initial", 33}, {"Progress", "Progress", 1}, {"Endorsement", "Endorsement", 1},
         {"DischargeNote", "Discharge", 1}},
        {QStringLiteral("INITIAL EVALUATION"), QStringLiteral("PROGRESS NOTES"), QStringLiteral("ENDORSEMENTS"),
         QStringLiteral("DISCHARGE NOTE")},
        [&](const std::vector<QString>& texts) {
            conn().exec(QStringLiteral("UPDATE clinical_area.tbPTRehabNotes SET InitialEvaluation = ?, Progress = ?, Endorsement = ?, "
                                       "DischargeNote = ? WHERE RequestNum = ?"),
                        {texts[0], texts[1], texts[2], texts[3], request});
        },
        [&] {
            const auto& v = shared::Values();
            shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("PTResult.RPT")),
                                            {v.strCompanyName, v.strCompanyAddress, v.strPhoneNum,
                                             QStringLiteral("Physical Therapy Result"), request});
            platform::report::Document doc = shared::OpenReport()->run();
            shared::ReleaseReport();
            return doc;
        },
    };
    ASSERT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?"), {request}).toInt(), 1);
    sweep(note, 130);
}

// A certificate of a certification, a follow-up with no heading of its own
// and an advice: its signatures stood alone on the last page, and a
// follow-up that fitted a page moved whole, leaving a page nearly blank (a
// longer one took fewer pages).
TEST_F(PrintedForms, ACertificateLeavesNoPageToItsSignaturesAndALongerTextNeverTakesFewerPages)
{
    const QString number = conn().scalar(QStringLiteral("SELECT MIN(requestnum) FROM clinical_area.tbPTMedCert")).toString();
    ASSERT_FALSE(number.isEmpty());
    const Form certificate{
        "certificate",
        {{"Certify", "Certify", 40}, {"Followup", "Followup", 1}, {"Advised", "Advised", 1}},
        {QStringLiteral("Certification:"), QStringLiteral("Advised:")},
        [&](const std::vector<QString>& texts) {
            conn().exec(QStringLiteral("UPDATE clinical_area.tbPTMedCert SET Certify = ?, Followup = ?, result = ? WHERE requestnum = ?"),
                        {texts[0], texts[1], texts[2], number});
        },
        [&] {
            const auto& v = shared::Values();
            shared::LoadReport(shared::ReportPath(QStringLiteral("MedCert.rpt")), {number, v.strCompanyName, v.strCompanyAddress});
            platform::report::Document doc = shared::OpenReport()->run();
            shared::ReleaseReport();
            return doc;
        },
    };
    sweep(certificate, 130);
}

} // namespace
