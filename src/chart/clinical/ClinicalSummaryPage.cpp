/*
 * Runs the confinement page. Loading lists the patient's confinements from the Confinement
 * component into the grid. View or a double-click reads the chosen row's confinement and its four
 * result sets, builds the summary runs and writes them into the text box. A failure while building
 * is shown in a box and leaves the summary empty. After a summary, a window whose own patient is a
 * visit rereads that visit and passes it on through patientRefreshed. progressChanged reports how
 * far the list fill and the summary build have got.
 */
#include "chart/clinical/ClinicalSummaryPage.h"
#include "his/components/Confinement.h"
#include "his/components/ConfinementResults.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "platform/ui/FlexGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace chart::clinical {

namespace pd = his::db::patient_data;
using his::components::ConfinementResults;

// Five columns: a fixed first column, given width 1 in setupList, followed by the four confinement
// columns filled from the period rows.
const QString ClinicalSummaryPage::kListFormat =
    QStringLiteral(" |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No.");

namespace {

QString dateTimeText(const QDateTime& when)
{
    // An invalid time gives an empty string rather than a formatted placeholder.
    return when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
}

// The components are read-only and keep nothing between calls: a window
// that was handed none reads through these.
const his::components::Confinement& confinementOf(const ClinicalContext& c)
{
    // The function-local static is made once on first use and shared by every page that lacks a
    // component.
    static const his::components::Confinement own;
    return c.Confinement ? *c.Confinement : own;
}

const ConfinementResults& resultsOf(const ClinicalContext& c)
{
    static const ConfinementResults own;
    return c.ConfinementResults ? *c.ConfinementResults : own;
}

SummaryPatient patientOf(const pd::ChartPatient& p, const QDate& on)
{
    SummaryPatient s;
    s.LastName = p.LastName;
    s.FirstName = p.FirstName;
    s.MiddleName = p.MiddleName;
    // Age comes from AgeOn with the date summaryInput passes, which is the confinement's admission
    // date; refreshWindowPatient uses today instead.
    s.Age = p.AgeOn(on);
    s.Sex = p.Sex;
    s.CivilStatus = p.CivilStatus;
    // An unknown birth date prints as an empty string.
    s.Birthdate = p.BirthDate.isValid() ? p.BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    return s;
}

} // namespace

ClinicalSummaryPage::ClinicalSummaryPage(QWidget* parent) : ClinicalPage(parent)
{
    setObjectName(QStringLiteral("ClinicalSummaryPage"));
    auto* layout = new QVBoxLayout(this);

    mshflexClin = new platform::ui::FlexGrid(this);
    mshflexClin->setObjectName(QStringLiteral("mshflexClin"));
    mshflexClin->setSelectionByRow(true);
    // The list's height is capped, and the summary box below it takes the layout's stretch.
    mshflexClin->setMaximumHeight(170);
    setupList();
    connect(mshflexClin, &platform::ui::FlexGrid::DblClick, this, &ClinicalSummaryPage::mshflexClin_DblClick);

    rtbClinical = new QTextEdit(this);
    rtbClinical->setObjectName(QStringLiteral("rtbClinical"));
    rtbClinical->setReadOnly(true);
    // Turning wrapping off keeps the padded Courier columns of the summary aligned.
    rtbClinical->setLineWrapMode(QTextEdit::NoWrap);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const char* captions[] = {"&View", "Exit"};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is View and index 1 is Exit; the lambda passes the index to cmdClinical_Click.
        cmdClinical[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdClinical[size_t(i)]->setObjectName(QStringLiteral("cmdClinical(%1)").arg(i));
        cmdClinical[size_t(i)]->setAutoDefault(false);
        connect(cmdClinical[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdClinical_Click(i); });
        buttons->addWidget(cmdClinical[size_t(i)]);
    }

    layout->addWidget(mshflexClin);
    layout->addWidget(rtbClinical, 1);
    layout->addLayout(buttons);
}

void ClinicalSummaryPage::setupList()
{
    auto* grid = mshflexClin;
    // The grid is reset to one fixed header row plus one empty data row, which
    // Load_ConfinementList fills before it adds more rows.
    grid->Clear();
    grid->setCols(5);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setFormatString(kListFormat);
    grid->setColWidth(0, 1);
    grid->setColWidth(1, 1500);
    grid->setColWidth(2, 2600);
    grid->setColWidth(3, 2600);
    grid->setColWidth(4, 1200);
    grid->setRow(1);
    grid->setCol(1);
}

void ClinicalSummaryPage::Load_ConfinementList()
{
    // The old summary is cleared first, because it belongs to a row the refill discards.
    rtbClinical->clear();
    auto* grid = mshflexClin;
    // Redraw is off during the refill; both the error path and the normal end turn it back on.
    grid->setRedraw(false);
    setupList();
    platform::RowSet stays;
    try {
        const ClinicalContext& c = context();
        // The period is read for the window's hospital number and admission date held in the
        // context.
        stays = confinementOf(c).GetConfinementPeriod(conn(), c.HospNum, c.AdmissionDate);
    } catch (const std::exception& e) {
        stays = {};
        grid->setRedraw(true);
        // After a failed read, the list and View are disabled so no summary can be requested from
        // an unfilled list.
        grid->setEnabled(false);
        cmdClinical[0]->setEnabled(false);
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    const bool any = !stays.isEmpty();
    grid->setEnabled(any);
    cmdClinical[0]->setEnabled(any);
    for (int r = 0; r < stays.rowCount(); ++r) {
        emit progressChanged(ProgressPercent(r + 1, stays.rowCount()));
        int row = 1;
        // Row 1 already exists from setupList: the first stay fills it and each later stay adds a
        // row. Example: three stays end with Rows() equal to 4.
        if (!grid->TextMatrix(1, 1).isEmpty()) {
            grid->setRows(grid->Rows() + 1);
            row = grid->Rows() - 1;
        }
        // Columns 0 to 3 of each stay go into grid columns 1 to 4; the fixed column 0 stays blank.
        for (int col = 0; col < 4; ++col)
            grid->setTextMatrix(row, col + 1, stays.text(r, col));
    }
    grid->setRedraw(true);
}

void ClinicalSummaryPage::cmdClinical_Click(int index)
{
    // Exit only emits the signal; the window decides how it closes.
    if (index == 1) {
        emit exitRequested();
        return;
    }
    buildSummary(true);
}

void ClinicalSummaryPage::mshflexClin_DblClick()
{
    buildSummary(false);
}

SummaryInput ClinicalSummaryPage::summaryInput(bool withHospital)
{
    const ClinicalContext& c = context();
    // The summary follows the grid's current row, and its key is the confinement number in column
    // 1.
    const int row = mshflexClin->Row();
    const QString key = mshflexClin->TextMatrix(row, 1);
    SummaryInput in;
    in.WithHospital = withHospital;
    in.CompanyName = c.CompanyName;
    in.CompanyAddress = c.CompanyAddress;
    in.AdmittedCell = mshflexClin->TextMatrix(row, 2);
    in.DischargedCell = mshflexClin->TextMatrix(row, 3);
    // The key is trimmed only for the visit test; the loads and the result queries receive the
    // untrimmed text.
    in.Visit = pd::IsVisitId(key.trimmed());

    if (in.Visit) {
        // A visit can load without its patient record; the personal fields then stay empty, but
        // the visit's own fields are still set.
        if (const auto visit = pd::LoadChartVisit(conn(), key, c.HospNum)) {
            SummaryPatient p = visit->Patient ? patientOf(*visit->Patient, visit->AdmissionDate.date()) : SummaryPatient{};
            p.AdmissionNumber = visit->IdNum;
            p.HospitalNumber = visit->HospNum;
            p.Room = QStringLiteral("ER/OPD");
            p.AttendingPhysician = visit->Doctor;
            p.ChiefComplaints = visit->ChiefComplaint;
            in.Patient = p;
        }
    } else if (const auto admission = pd::LoadChartAdmission(conn(), key)) {
        SummaryPatient p = patientOf(admission->Patient, admission->AdmissionDate.date());
        p.AdmissionNumber = admission->IdNum;
        p.HospitalNumber = admission->HospNum;
        p.Room = admission->RoomID;
        p.AttendingPhysician = admission->AttendingDoctor1;
        p.AdmittingDoctor = admission->AdmittingDoctor;
        p.AdmittingDiagnosis = admission->AdmittingDiagnosis;
        p.ChiefComplaints = admission->ChiefComplaint;
        p.FinalDiagnosis = admission->FinalDiagnosis;
        in.Patient = p;
    }

    const ConfinementResults& results = resultsOf(c);
    // All four result sets are read with the same key, even when the confinement itself was not
    // found.
    in.Medications = results.GetConfinementResults(conn(), key, QString::fromLatin1(ConfinementResults::Medications));
    in.Xray = results.GetConfinementResults(conn(), key, QString::fromLatin1(ConfinementResults::Xray));
    in.Ultrasound = results.GetConfinementResults(conn(), key, QString::fromLatin1(ConfinementResults::Ultrasound));
    in.CTScan = results.GetConfinementResults(conn(), key, QString::fromLatin1(ConfinementResults::CTScan));
    return in;
}

void ClinicalSummaryPage::buildSummary(bool withHospital)
{
    rtbClinical->clear();
    // A row without a confinement number has nothing to summarise.
    if (mshflexClin->TextMatrix(mshflexClin->Row(), 1).trimmed().isEmpty())
        return;
    std::vector<ClinicalRun> runs;
    try {
        // The callback forwards each section's percent as the page's progressChanged.
        runs = ClinicalSummaryRuns(summaryInput(withHospital), [this](int percent) { emit progressChanged(percent); });
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    WriteClinicalRuns(*rtbClinical, runs);
    // The caret goes back to the start so the box opens at the top of the summary.
    rtbClinical->moveCursor(QTextCursor::Start);
    // This runs only after a summary was written, because a failed build returns before reaching
    // it.
    refreshWindowPatient();
}

void ClinicalSummaryPage::refreshWindowPatient()
{
    const ClinicalContext& c = context();
    // An admission's window has nothing to read again: the summary loaded
    // nothing in its place.
    if (!c.IsVisit())
        return;
    std::optional<pd::ChartVisit> visit;
    try {
        visit = pd::LoadChartVisit(conn(), c.IdNum, c.HospNum);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    if (!visit)
        return;
    ClinicalVisitRefresh r;
    // These are fixed values for a visit, whatever the visit record holds.
    r.RoomClass = QStringLiteral("A");
    r.RoomID = QStringLiteral("OPD");
    r.AdmissionDate = dateTimeText(visit->AdmissionDate);
    r.DischargeDate = dateTimeText(visit->DischargeDate);
    if (visit->Patient) {
        const pd::ChartPatient& p = *visit->Patient;
        // PatientLoaded tells the receiver that the fields from PatientName to AccountNumber are
        // filled; without the master record they stay empty.
        r.PatientLoaded = true;
        r.PatientName = p.DisplayName();
        r.Sex = p.Sex;
        r.CivilStatus = p.CivilStatus;
        r.Birthdate = p.BirthDate.isValid() ? p.BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
        // The age here is computed on today's date, unlike the summary, which uses the
        // confinement's date.
        r.Age = p.AgeOn(QDate::currentDate());
        r.Room = QStringLiteral("ER/OPD");
        r.AccountNumber = visit->AccountNumber;
    }
    // The visit's own fields are filled whether or not the patient record was found.
    r.ChiefComplaint = visit->ChiefComplaint;
    r.MannerOfAdmission = visit->HowAdmitted;
    r.BloodPressure = visit->BloodPressure;
    r.Temperature = visit->Temperature;
    r.Weight = visit->Weight;
    r.DateAdmitted = visit->AdmissionDate.isValid() ? visit->AdmissionDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    emit patientRefreshed(r);
}

} // namespace chart::clinical
