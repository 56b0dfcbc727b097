/*
 * Turns a SummaryInput into a flat list of styled text runs and appends them to a text box. A
 * local Document collects the runs through helpers that each fix one kind's font, size and colour.
 * ClinicalSummaryRuns calls these helpers in document order, and the three examination sections
 * share one routine. Table columns come from padding in Courier, so the layout depends on the pad
 * widths used here.
 */
#include "chart/clinical/ClinicalSummary.h"
#include "shared/text/ClinicalText.h"

#include <QDateTime>
#include <QTextEdit>

#include <algorithm>

namespace chart::clinical {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier New");
const QString kCorsiva = QStringLiteral("Monotype Corsiva");
const QString kBreak = QStringLiteral("\n");

// A negative count gives an empty string instead of failing, so callers may pass a computed width.
QString blanks(int n)
{
    return QString(std::max(n, 0), u' ');
}

QString pad(const QString& text, int width)
{
    return shared::PadRight(text, width, 1);
}

QString rtrim(QString s)
{
    // Only trailing whitespace is dropped; any leading blanks stay.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

class Document {
public:
    void add(const QString& text, int size, const QString& font, qint64 colour, bool italic = false)
    {
        runs.push_back({text, size, font, colour, italic});
    }
    // Every spacer is a 14-point Arial line break, so the gaps between blocks are taller than the
    // 10-point text lines.
    void spacer(bool italic = false) { add(kBreak, 14, kArial, kBlue, italic); }
    void centred(const QString& text)
    {
        // The text is trimmed before measuring, so surrounding blanks do not shift it; the indent
        // counts only the trimmed length.
        const QString t = shared::TrimBlanks(text);
        add(blanks(CentringIndent(t.size())) + t + kBreak, 10, kCourier, kBlack);
    }
    void label(const QString& text) { add(text, 10, kCourier, kBlue); }
    // The leading blank separates each value from the label run before it.
    void value(const QString& text) { add(u' ' + text, 10, kCourier, kBlack); }
    // Labels are blue italic 10-point Courier. A present value follows as 8-point black Arial,
    // indented by five blanks, and ends the line.
    void stay(const QString& label, const std::optional<QString>& value)
    {
        add(label, 10, kCourier, kBlue, true);
        if (value)
            add(blanks(5) + *value + kBreak, 8, kArial, kBlack);
    }
    void heading(const QString& text) { add(text + kBreak, 10, kArial, kBlue, true); }

    std::vector<ClinicalRun> runs;
};

void examinations(Document& doc, const QString& heading, const platform::RowSet& rows,
                  const std::function<void(int)>& progress)
{
    // An empty result set adds nothing, not even its heading, although the spacer the caller added
    // before it stays.
    if (rows.isEmpty())
        return;
    doc.heading(heading);
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The position restarts at 1 in each section, so the reported percent climbs to 100 once
        // per non-empty section (3 rows give 33, 66, 100).
        if (progress)
            progress(ProgressPercent(r + 1, rows.rowCount()));
        doc.add(blanks(10) + rows.text(r, QStringLiteral("Examination")) + u' ' + rows.text(r, QStringLiteral("Exam. Date"))
                    + kBreak,
                8, kArial, kBlue);
        doc.add(rows.text(r, QStringLiteral("Interpretation")) + kBreak, 8, kArial, kBlack);
        doc.add(kBreak, 8, kArial, kBlack);
    }
}

} // namespace

int CentringIndent(qsizetype length)
{
    // 40 - length / 2 in halves: an odd difference is a half, taken to the even neighbour.
    const qsizetype twice = 80 - length;
    // twice equals 2 × (40 − length/2), and the division truncates toward zero. Example: length 21
    // gives twice 59 and n 29; 29 is odd, so n moves to 30 (29.5 to even). Length 23 gives 57 and
    // n 28, which stays.
    qsizetype n = twice / 2;
    if (twice % 2 != 0 && n % 2 != 0)
        n += twice > 0 ? 1 : -1;
    // Texts longer than 80 give a negative n, which is clamped to 0 so they start at the margin.
    return int(std::max<qsizetype>(n, 0));
}

QString SummaryDate(const QString& cell)
{
    // Only the trimmed text is parsed; the unchanged fallback returns the original cell, blanks
    // included.
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return {};
    // Formats are tried from the most detailed to the least, and the first that parses wins, with
    // its time dropped. A one-digit hour fails the first format and matches the second.
    for (const char* format : {"MM/dd/yyyy hh:mm:ss AP", "MM/dd/yyyy h:mm:ss AP", "MM/dd/yyyy hh:mm AP", "MM/dd/yyyy"}) {
        const QDateTime when = QDateTime::fromString(text, QString::fromLatin1(format));
        if (when.isValid())
            return when.toString(QStringLiteral("MM/dd/yyyy"));
    }
    return cell;
}

int ProgressPercent(int position, int count)
{
    if (count <= 0)
        return 0;
    // Example: row 1 of 3 gives 33 (truncated) and row 3 of 3 gives 100; the clamp covers
    // positions outside 1 … count.
    return std::clamp(int(double(position) / double(count) * 100.0), 0, 100);
}

std::vector<ClinicalRun> ClinicalSummaryRuns(const SummaryInput& in, const std::function<void(int)>& progress)
{
    Document doc;
    doc.spacer();
    // Only the hospital lines depend on View; the title and everything after it are the same for a
    // double-click.
    if (in.WithHospital) {
        doc.centred(in.CompanyName);
        doc.centred(in.CompanyAddress);
    }
    // The title is placed by a fixed 62-blank indent, not by CentringIndent.
    doc.add(blanks(62) + QStringLiteral("Clinical Summary") + kBreak, 14, kCorsiva, kBlue);
    doc.spacer();

    // Without a loaded patient, the personal block, the rule and the admission block are all
    // skipped, and the title leads straight into the result sections.
    if (const auto& p = in.Patient) {
        doc.label(QStringLiteral("Lastname   :"));
        // Each line holds three label/value pairs; padding the values to 15 and 10 keeps the
        // second and third labels in fixed Courier columns.
        doc.value(pad(p->LastName, 15));
        doc.label(QStringLiteral(" Age         :"));
        doc.value(pad(p->Age, 10));
        doc.label(QStringLiteral(" Admission Number :"));
        doc.value(p->AdmissionNumber + kBreak);

        doc.label(QStringLiteral("Firstname  :"));
        doc.value(pad(p->FirstName, 15));
        doc.label(QStringLiteral(" Sex         :"));
        // Any value other than "M", including an empty one, prints as Female.
        doc.value(pad(p->Sex == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female"), 10));
        doc.label(QStringLiteral(" Hospital Number  :"));
        doc.value(p->HospitalNumber + kBreak);

        doc.label(QStringLiteral("Middlename :"));
        doc.value(pad(p->MiddleName, 15));
        doc.label(QStringLiteral(" Civil Status:"));
        doc.value(pad(p->CivilStatus, 10));
        doc.label(QStringLiteral(" Room/Ward Number :"));
        // A visit prints "ER/OPD" whatever Room holds.
        doc.value((in.Visit ? QStringLiteral("ER/OPD") : p->Room) + kBreak);

        doc.label(QStringLiteral("Birthdate  :"));
        doc.value(rtrim(p->Birthdate) + kBreak);

        doc.add(QString(57, u'_') + kBreak, 14, kArial, kBlack);
        doc.spacer();

        // SummaryDate always returns a string, even an empty one, so each of these labels is
        // followed by a value line, possibly blank.
        doc.stay(QStringLiteral("Date Admitted        :"), SummaryDate(in.AdmittedCell));
        doc.stay(QStringLiteral("Date Discharged      :"), SummaryDate(in.DischargedCell));
        doc.stay(QStringLiteral("Attending Physician  :"), p->AttendingPhysician);
        // An empty string, not nullopt, is passed for a visit, so the label still gets a blank
        // indented line; only Final Diagnosis drops its value line.
        doc.stay(QStringLiteral("Admitting Doctor     :"), in.Visit ? QString() : p->AdmittingDoctor);
        doc.stay(QStringLiteral("Admitting Diagnosis  :"), in.Visit ? QString() : p->AdmittingDiagnosis);
        doc.stay(QStringLiteral("Chief Complaints     :"), p->ChiefComplaints);
        // A visit has no final diagnosis: the label stands alone and the
        // spacer's line break ends its line.
        doc.stay(QStringLiteral("Final Diagnosis      :"), in.Visit ? std::nullopt : std::optional<QString>(p->FinalDiagnosis));
        doc.spacer(true);
    }

    const platform::RowSet& meds = in.Medications;
    if (!meds.isEmpty()) {
        doc.heading(QStringLiteral("Medications :"));
        // Each row field plus its gap adds up to the header width used here: 10+3, 30+5, 20+5 and
        // 3+2 match 13, 35, 25 and 5.
        doc.add(blanks(7) + pad(QStringLiteral("Rx Date"), 13) + pad(QStringLiteral("Brand Name"), 35)
                    + pad(QStringLiteral("Dosage"), 25) + pad(QStringLiteral("Qty"), 5) + kBreak,
                8, kCourier, kBlack);
        for (int r = 0; r < meds.rowCount(); ++r) {
            if (progress)
                progress(ProgressPercent(r + 1, meds.rowCount()));
            // Progress is reported before this check, so skipped rows still advance the percent to
            // 100.
            if (meds.isNull(r, QStringLiteral("TRANSDATE")))
                continue;
            doc.add(pad(meds.text(r, QStringLiteral("TRANSDATE")), 10) + blanks(3)
                        + pad(meds.text(r, QStringLiteral("Drug Name")), 30) + blanks(5)
                        + pad(meds.text(r, QStringLiteral("Dosage")), 20) + blanks(5)
                        + pad(meds.text(r, QStringLiteral("Quantity")), 3) + blanks(2) + kBreak,
                    8, kCourier, kBlack);
        }
    }
    // The spacer before each examination section is added even when that section is empty, so all
    // three always appear.
    doc.spacer(true);
    examinations(doc, QStringLiteral("Xray Examinations :"), in.Xray, progress);
    doc.spacer(true);
    examinations(doc, QStringLiteral("Ultrasound Examinations :"), in.Ultrasound, progress);
    doc.spacer(true);
    examinations(doc, QStringLiteral("CT-Scan Examinations :"), in.CTScan, progress);
    return doc.runs;
}

void WriteClinicalRuns(QTextEdit& box, const std::vector<ClinicalRun>& runs)
{
    for (const ClinicalRun& run : runs)
        shared::AppendClinicalText(box, run.Text, run.Size, run.Font, run.Colour, run.Italic, false);
}

} // namespace chart::clinical
