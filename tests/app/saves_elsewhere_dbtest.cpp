// Every save that replaces a patient's record in place, in its window, with a
// second workstation on its own connection to the same database: left alone
// the save stores what was typed; when the other workstation saved the
// record after this window read it, the user is told, shown what is stored
// now and asked; No stores nothing and the window shows what is stored, Yes
// stores over it. One table of saves, each run three ways.
//
// Every save whose record hangs on another (a note or a result on a posted
// charge, a clearance on an admission still on the ward), the same way:
// when the other workstation changed what the record hangs on since the
// window read it, before the save or while the save waits for it, the save
// is refused in words that name what changed and where, and stores nothing.
#include "../results/results_support.h"
#include "charging/chart/PatientChartContext.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/frmPrecautions.h"
#include "charging/chart/lists/ChargeCancellation.h"
#include "charging/panel/PTDiagnosisFrame.h"
#include "his/components/CodeSearch.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/checklist_support.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "his/db/procedures/patient_data/Precautions.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "results/ChecklistResultForm.h"
#include "results/ResultFlagString.h"
#include "results/frmGym.h"
#include "results/frmPTModalities.h"
#include "results/frmSoftGoods.h"
#include "results/frmTreatmentByModalities.h"
#include "results/frmClearPatient.h"
#include "results/frmTreatmentSheet.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"
#include "shared/report/ReportService.h"
#include "receivables/ReceivableCancellation.h"
#include "testkit/AnyMessage.h"
#include "testkit/HeldChange.h"
#include "testkit/TestDatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using platform::ui::DialogScript;
using shared::Values;
using his::db::Connection;
namespace ca = his::db::clinical_area;
namespace pd = his::db::patient_data;
namespace cases = his::db::demo::cases;
namespace fixture = checklist_fixture;

// Admission numbers the cases open. Each is paired in the calls below with a hospital number
// (0000003, 0000007, 0000001, 0000006) passed alongside it, and each constant is read by several
// cases, so changing one moves every case that uses it.
const QString kWard = QString::fromLatin1(cases::OpenWardC);         // 100003, patient 0000003
const QString kToRecord = QString::fromLatin1(cases::ResultsToRecord);  // 100007, patient 0000007
const QString kSantiago = QStringLiteral("100001");                   // written note PT5001 (exam 1001, slip C1001P)
const QString kLaurel = QStringLiteral("100006");                     // request PT5015 waiting (exam 1014, slip C1005P)

// Finds the request that the logbook holds for an admission and exam. With several, ORDER BY and
// the first scalar make it the lowest request number, so the window's pick, the other
// workstation's save and the checks all land on the same request.
QString requestOf(Connection& c, const QString& idNum, const QString& exam)
{
    return c.scalar(QStringLiteral("SELECT requestnum FROM clinical_area.tbptlogbook WHERE IdNum = ? AND ptexamid = ? "
                                   "ORDER BY requestnum"),
                    {idNum, exam})
        .toString();
}

// Builds a result string of `boxes` check boxes, where only the given indexes are ticked. For
// example, flags(n, {0, 3}) turns on positions 0 and 3 of an n-long vector before encoding. Every
// ticked index must be below `boxes`.
QString flags(int boxes, std::initializer_list<int> ticked)
{
    std::vector<bool> on(size_t(boxes), false);
    for (int i : ticked)
        on[size_t(i)] = true;
    return results::ResultFlagString::encode(on);
}

// The day the sheets record: yesterday, so that no clock puts it ahead.
QDate sheetDay() { return QDate::currentDate().addDays(-1); }

// The cases hold windows as plain QWidget. A reference dynamic_cast throws std::bad_cast when the
// window is not a W, so a case that pairs a step with the wrong form fails at once rather than
// typing into the wrong widget.
template <class W>
W& as(QWidget& w)
{
    return dynamic_cast<W&>(w);
}

// Looks a line edit up by its object name. findChild returns nullptr when no child has that name,
// and callers dereference the result directly, so the names used must match the window's own.
QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Types the admission number into the patient box and runs the window's search, which fills
// grdUsers with the rows that pick() walks.
void search(results::ChecklistResultForm& w, const QString& text)
{
    w.txtPatientID->setText(text);
    w.cmdSearch_Click();
}

// Double-clicks the listed row of the request (the first of its treatments).
void pick(results::ChecklistResultForm& w, const QString& requestNum)
{
    // Scans from row 1, skipping row 0, and compares column 5 with the request number. The break
    // stops at the first matching row, so only one double-click is made. The assertion then checks
    // that the window both picked something and picked that request.
    for (int r = 1; r < w.grdUsers->Rows(); ++r)
        if (w.grdUsers->TextMatrix(r, 5) == requestNum) {
            w.grdUsers->setRow(r);
            w.grdUsers_DblClick();
            break;
        }
    ASSERT_TRUE(w.picked() && w.pickedRequest().RequestNum == requestNum) << requestNum.toStdString();
}

// The access-code dialog, accepted for the other therapist.
void validates(DialogScript& s)
{
    // Answers the next modal dialog by setting the program-wide validated user to "0002", the
    // employee code the other connection uses, and returning Accepted, so the save goes on as if
    // that therapist entered an access code.
    s.answerModal([](QDialog&) {
        Values().strValidatedUserID = QStringLiteral("0002");
        return int(QDialog::Accepted);
    });
}
// Used for saves that show no question before writing. No answer is queued, so remaining() stays
// at zero for them.
void nothingAsked(DialogScript&) {}
// Queues the OK that closes the message a completed save shows.
void saidSaved(DialogScript& s) { s.answer(MsgBoxResult::OK); }

// The member pointer picks which text of the stored note to compare: Progress for the note written
// before, InitialEvaluation for the waiting one. "(no note)" stands for the case where nothing is
// stored, so a missing note compares unequal to any typed text.
QString noteText(Connection& c, const QString& idNum, const QString& slip, const QString& exam, const QString& request,
                 QString ca::StoredRehabNote::*text)
{
    const auto note = ca::StoredRehabNoteOf(c, idNum, slip, exam, request);
    return note ? (*note).*text : QStringLiteral("(no note)");
}

// The other workstation's save of a note, over the note as its window read it.
void saveNoteElsewhere(Connection& other, const QString& hospNum, const QString& idNum, const QString& exam,
                       const QString& slip, const QString& request, const QString& initial, const QString& progress)
{
    // Reads the note exactly as the other window would and passes that read as the last argument.
    // The save is then made against what that workstation saw. With a stored note, its TransDate
    // is kept, and its initial evaluation is kept when `initial` is empty; with none, the date is
    // today at 08:00. For example, PT5001 keeps its initial text and replaces Progress, while
    // PT5015 gets the given initial text.
    const auto read = ca::StoredRehabNoteOf(other, idNum, slip, exam, request);
    ca::sp_Save_PT_RehabNotes(other, hospNum, idNum, exam, slip, QStringLiteral("295"),
                              read ? read->TransDate : QDateTime(QDate::currentDate(), QTime(8, 0)),
                              read && initial.isEmpty() ? read->InitialEvaluation : initial, {}, progress, QString(),
                              QStringLiteral("0002"), QString(), request, read);
}

// Builds the note window's context from row 0 of the patient-info search for the hospital number,
// admission, slip, request and exam, then shows it. Showing the window is the point at which it
// reads the note, before anything is typed.
std::unique_ptr<QWidget> noteWindow(Connection& c, const QString& hospNum, const QString& idNum, const QString& slip,
                                    const QString& request, const QString& exam)
{
    auto w = std::make_unique<results::frmRehabNotes_Qorin>();
    w->setNote(results::RehabNoteContext::fromRow(ca::sp_Search_PTPatientInfo(c, hospNum, idNum, slip, request, exam), 0));
    w->show();
    return w;
}

// A check-box result form, its request of `exam` picked for the patient
// with results to record.
template <class W>
std::unique_ptr<QWidget> checklistWindow(Connection& c, const QString& exam)
{
    // Form_Load must run before search(), because the search fills the grid that pick() then
    // double-clicks. The request picked is the one requestOf returns for the exam on the same
    // connection.
    auto w = std::make_unique<W>();
    w->Form_Load();
    search(*w, kToRecord);
    pick(*w, requestOf(c, kToRecord, exam));
    return w;
}

// The first treatment of the modalities request, recorded before the
// inquiry corrects it.
void storeFirstTreatment(Connection& c)
{
    // Stores one treatment of the modalities request with box 0 ticked and nothing read (nullopt).
    // The first argument is "0" here and "1" in the other workstation's correction in the inquiry
    // case, where it also passes that treatment's ResultID.
    ca::spPT_SaveModalities(c, QStringLiteral("0"), QStringLiteral("0000007"), kToRecord,
                            requestOf(c, kToRecord, fixture::kModalitiesExam), flags(results::frmPTModalities::kBoxes, {0}),
                            QStringLiteral("0002"), QString(), std::nullopt);
}

// The precautions of 100003 as stored before either workstation reads them,
// and their window, opened for editing.
void storePrecautions(Connection& c)
{
    // Requiring exactly one updated row makes sure the history row of 100003 exists. The windows
    // and both workstations then start from the same known text.
    ASSERT_EQ(c.exec(QStringLiteral("UPDATE patient_data.tbPatientHistory SET Precautions = ? WHERE IDNum = ?"),
                     {QStringLiteral("Watch the left knee."), kWard}),
              1);
}

// The connection is not used; the window reads through its own means once its IdNum is set and it
// loads. Button 1 is pressed here to edit, and the case's pressSave presses the same index to
// save.
std::unique_ptr<QWidget> precautionsWindow(Connection&)
{
    auto w = std::make_unique<charging::chart::frmPrecautions>();
    w->setIdNum(kWard);
    w->Form_Load();
    w->cmdBtn_Click(1);  // Edit
    return w;
}

// One save of a record in place, as its user makes it.
struct SaveCase {
    // Used only to print the case and, through caseName, to build the test's name, so every name
    // must give a distinct camel-case form.
    const char* name;
    // What the record holds before either workstation reads it.
    std::function<void(Connection&)> prepare;
    // The window, opened on the record as its user reaches it (it reads the
    // record), on the program's connection.
    std::function<std::unique_ptr<QWidget>(Connection&)> open;
    // This workstation's entry, typed into the window.
    std::function<void(QWidget&)> typeMine;
    // The other workstation's save, on its own connection, over the record
    // as its own window read it a moment before.
    std::function<void(Connection&)> saveTheirs;
    // The questions the save asks before it reaches the database, and the
    // word that follows a save.
    std::function<void(DialogScript&)> before;
    // Queued only when the save goes ahead: with no other save, or when the user answers Yes.
    // After a No, nothing is said saved, so this is left out.
    std::function<void(DialogScript&)> after;
    // Runs the window's own save, which performs the read-compare-write the test checks.
    std::function<void(QWidget&)> pressSave;
    // The record as stored, and as the window shows it, in the same words.
    std::function<QString(Connection&)> stored;
    // Compared with `theirs` after a No, to prove the window was refreshed to what is stored
    // rather than still showing the typed entry.
    std::function<QString(QWidget&)> shown;
    // `mine` is what must be stored after this window's save goes through; `theirs` is what the
    // other workstation's save leaves. Both are in the same words `stored` and `shown` produce.
    QString mine, theirs;
    // How the question names the record, with the verb the name takes
    // ("The precautions of 100003 were"), and what it shows as stored now and
    // as this save's.
    std::function<QString(Connection&)> record;
    // Looked for in the question: `theirWords` between "Stored now:" and "Yours:", and `myWords`
    // after "Yours:".
    QString theirWords, myWords;
};

// Lets gtest print a SaveCase parameter by its name rather than by its bytes.
std::ostream& operator<<(std::ostream& os, const SaveCase& c) { return os << c.name; }

const std::vector<SaveCase>& Saves()
{
    // Built once, on the first call, and kept for the process. ValuesIn reads this vector when the
    // suite is instantiated, so it holds ten cases, each run three ways.
    static const std::vector<SaveCase> saves = {
        {"PT diagnosis in the chart window",
         [](Connection& c) {
             // Stores code "01", passing the record as currently read, so that the preparation
             // itself is never treated as a conflicting save.
             pd::StorePTDiagnosis(c, kWard, QStringLiteral("01"), QString(), std::nullopt,
                                  pd::PTDiagnosisOf(c, kWard)->record());
         },
         [](Connection& c) -> std::unique_ptr<QWidget> {
             // Values() is program-wide state. The diagnosis option is switched on before the
             // window is built and loaded.
             Values().blnIsAllowDiagnosis = true;
             charging::chart::PatientChartContext context;
             context.IdNum = kWard;
             context.HospNum = QStringLiteral("0000003");
             context.PatientType = QStringLiteral("I");
             auto w = std::make_unique<charging::chart::frmFinal>(context);
             w->Form_Load();
             // Runs the timer's handler directly, so whatever the window does on its timer is done
             // before the test types anything.
             w->Timer1_Timer();
             Q_UNUSED(c);
             return w;
         },
         [](QWidget& w) { box(w, "txtPTDiagnosisID")->setText(QStringLiteral("05")); },
         [](Connection& other) {
             // The other workstation stores "03", stamped with the server's time, over the record
             // it read on its own connection a moment before.
             pd::StorePTDiagnosis(other, kWard, QStringLiteral("03"), QString(), other.serverNow(),
                                  pd::PTDiagnosisOf(other, kWard)->record());
         },
         nothingAsked, saidSaved,
         [](QWidget& w) {
             // The save is the diagnosis frame's button, so the frame is found by object name
             // inside the chart window.
             w.findChild<charging::panel::PTDiagnosisFrame*>(QStringLiteral("fraPTDiagnosis"))->cmdDiagnosis_Click();
         },
         [](Connection& c) {
             // Dereferenced without a check: preparation always stores a diagnosis first. The text
             // joins the code and description, as in "05 KNEE OSTEOARTHRITIS".
             const auto d = pd::PTDiagnosisOf(c, kWard);
             return d->Code + u' ' + d->Description;
         },
         // The frame, and the slip the window would print now when it
         // differs from the frame's description.
         [](QWidget& w) {
             // Reads the description the window shows, then entry 7 of the charge slip parameters,
             // the slip the window would print now.
             const QString description = box(w, "txtPTDiagnosis")->text();
             const QString slip = as<charging::chart::frmFinal>(w).ChargeSlipParams()[7].toString();
             // The slip is appended only when it differs from the frame. For example, a frame
             // refreshed to "03 CERVICAL SPONDYLOSIS" while the slip still holds the old
             // description yields "03 CERVICAL SPONDYLOSIS / slip: …", which then fails the
             // comparison with `theirs`.
             return box(w, "txtPTDiagnosisID")->text() + u' ' + description
                    + (slip == description ? QString() : QStringLiteral(" / slip: ") + slip);
         },
         QStringLiteral("05 KNEE OSTEOARTHRITIS"), QStringLiteral("03 CERVICAL SPONDYLOSIS"),
         [](Connection&) { return QStringLiteral("The PT diagnosis of 100003 was"); },
         QStringLiteral("03 CERVICAL SPONDYLOSIS"), QStringLiteral("05 KNEE OSTEOARTHRITIS")},

        {"precautions",
         storePrecautions, precautionsWindow,
         [](QWidget& w) { as<charging::chart::frmPrecautions>(w).txtPrecautions->setPlainText(QStringLiteral("No heat on the left knee.")); },
         [](Connection& other) {
             // The other workstation replaces the text, passing the precautions it just read as
             // what it replaces.
             pd::SavePrecautions(other, kWard, QStringLiteral("Fall risk: walks with a cane."), pd::GetPrecaution(other, kWard));
         },
         [](DialogScript& s) {
             // The access-code dialog follows the confirmation, so both are queued in that order.
             s.answer(MsgBoxResult::Yes);  // "You are about to save the changes made."
             validates(s);
         },
         saidSaved, [](QWidget& w) { as<charging::chart::frmPrecautions>(w).cmdBtn_Click(1); },
         [](Connection& c) { return pd::GetPrecaution(c, kWard); },
         [](QWidget& w) { return as<charging::chart::frmPrecautions>(w).txtPrecautions->toPlainText(); },
         QStringLiteral("No heat on the left knee."), QStringLiteral("Fall risk: walks with a cane."),
         [](Connection&) { return QStringLiteral("The precautions of 100003 were"); },
         QStringLiteral("Fall risk: walks with a cane."), QStringLiteral("No heat on the left knee.")},

        {"precautions removed at the other workstation",
         storePrecautions, precautionsWindow,
         [](QWidget& w) { as<charging::chart::frmPrecautions>(w).txtPrecautions->setPlainText(QStringLiteral("No heat on the left knee.")); },
         [](Connection& other) { pd::SavePrecautions(other, kWard, QString(), pd::GetPrecaution(other, kWard)); },
         [](DialogScript& s) {
             // Same questions as the previous case. Only the other workstation's save differs: it
             // stores empty text, so `theirs` is empty and the question must say they were
             // removed.
             s.answer(MsgBoxResult::Yes);  // "You are about to save the changes made."
             validates(s);
         },
         saidSaved, [](QWidget& w) { as<charging::chart::frmPrecautions>(w).cmdBtn_Click(1); },
         [](Connection& c) { return pd::GetPrecaution(c, kWard); },
         [](QWidget& w) { return as<charging::chart::frmPrecautions>(w).txtPrecautions->toPlainText(); },
         QStringLiteral("No heat on the left knee."), QString(),
         [](Connection&) { return QStringLiteral("The precautions of 100003 were"); },
         QStringLiteral("Stored now:\n(nothing: they were removed)"), QStringLiteral("No heat on the left knee.")},

        {"rehab note written before",
         [](Connection&) {},
         [](Connection& c) {
             // PT5001 already has a note, so this window opens on stored text and the other save
             // replaces its progress entry.
             return noteWindow(c, QStringLiteral("0000001"), kSantiago, QStringLiteral("C1001P"), QStringLiteral("PT5001"),
                               QStringLiteral("1001"));
         },
         [](QWidget& w) { as<results::RehabNotesForm>(w).txtProgress->setPlainText(QStringLiteral("Abducts to 120'.")); },
         [](Connection& other) {
             // Empty `initial` makes saveNoteElsewhere keep the stored initial evaluation and
             // change only the progress text.
             saveNoteElsewhere(other, QStringLiteral("0000001"), kSantiago, QStringLiteral("1001"), QStringLiteral("C1001P"),
                               QStringLiteral("PT5001"), QString(), QStringLiteral("Pain 2/10; walks unaided."));
         },
         nothingAsked, nothingAsked, [](QWidget& w) { as<results::RehabNotesForm>(w).cmdSave_Click(); },
         [](Connection& c) {
             // Compares the Progress text, the one field both workstations wrote.
             return noteText(c, kSantiago, QStringLiteral("C1001P"), QStringLiteral("1001"), QStringLiteral("PT5001"),
                             &ca::StoredRehabNote::Progress);
         },
         [](QWidget& w) { return as<results::RehabNotesForm>(w).txtProgress->toPlainText(); },
         QStringLiteral("Abducts to 120'."), QStringLiteral("Pain 2/10; walks unaided."),
         [](Connection&) { return QStringLiteral("The rehab note of request PT5001 was"); },
         QStringLiteral("Progress notes: Pain 2/10; walks unaided."), QStringLiteral("Progress notes: Abducts to 120'.")},

        {"rehab note written first at the other workstation",
         [](Connection&) {},
         [](Connection& c) {
             // PT5015 has no note yet, so both windows open empty and the other workstation's save
             // is the first note stored.
             return noteWindow(c, QStringLiteral("0000006"), kLaurel, QStringLiteral("C1005P"), QStringLiteral("PT5015"),
                               QStringLiteral("1014"));
         },
         [](QWidget& w) { as<results::RehabNotesForm>(w).txtInitial->setPlainText(QStringLiteral("Right shoulder pain.")); },
         [](Connection& other) {
             // With no stored note, the given initial text and empty progress are written, dated
             // today at 08:00.
             saveNoteElsewhere(other, QStringLiteral("0000006"), kLaurel, QStringLiteral("1014"), QStringLiteral("C1005P"),
                               QStringLiteral("PT5015"), QStringLiteral("Left hip pain after a fall."), QString());
         },
         nothingAsked, nothingAsked, [](QWidget& w) { as<results::RehabNotesForm>(w).cmdSave_Click(); },
         [](Connection& c) {
             // Compares InitialEvaluation, the field this window types into.
             return noteText(c, kLaurel, QStringLiteral("C1005P"), QStringLiteral("1014"), QStringLiteral("PT5015"),
                             &ca::StoredRehabNote::InitialEvaluation);
         },
         [](QWidget& w) { return as<results::RehabNotesForm>(w).txtInitial->toPlainText(); },
         QStringLiteral("Right shoulder pain."), QStringLiteral("Left hip pain after a fall."),
         [](Connection&) { return QStringLiteral("The rehab note of request PT5015 was"); },
         QStringLiteral("Initial evaluation: Left hip pain after a fall."),
         QStringLiteral("Initial evaluation: Right shoulder pain.")},

        {"treatment sheet date recorded first at the other workstation",
         [](Connection&) {},
         [](Connection&) -> std::unique_ptr<QWidget> {
             // cmdNew starts a new entry. Both dates are set to sheetDay(), so this window and the
             // other workstation address the same day of the equipment sheet.
             auto w = std::make_unique<results::frmTreatmentSheet>();
             w->setIdNum(kToRecord);
             w->Form_Load();
             w->cmdNew_Click();
             w->dtStart->setDate(sheetDay());
             w->dtTreatmentDate->setDate(sheetDay());
             return w;
         },
         [](QWidget& w) {
             // Ticks boxes 0 and 1, which is `mine`: flags(kBoxes, {0, 1}).
             for (int i : {0, 1})
                 as<results::frmTreatmentSheet>(w).chkResult[size_t(i)]->setChecked(true);
         },
         [](Connection& other) {
             // Reads the stored ticks as a map by day. When the day has no entry, nullopt is
             // passed as the read, so the save expects nothing stored for that day; otherwise it
             // passes the stored flags it replaces.
             const auto read = ca::StoredSheetTicks(other, ca::TreatmentSheetKind::Equipment, kToRecord);
             const auto day = read.find(sheetDay());
             ca::sp_Save_PT_Treatment(other, QStringLiteral("0000007"), kToRecord, sheetDay(), sheetDay(), sheetDay(),
                                      QStringLiteral("0002"), flags(results::frmTreatmentSheet::kBoxes, {2}),
                                      day == read.end() ? std::nullopt : std::optional<QString>(day->second));
         },
         nothingAsked, saidSaved, [](QWidget& w) { as<results::frmTreatmentSheet>(w).cmdSave_Click(); },
         [](Connection& c) {
             // "(none)" stands for a day with no ticks, so an empty sheet never equals an expected
             // flag string.
             const auto ticks = ca::StoredSheetTicks(c, ca::TreatmentSheetKind::Equipment, kToRecord);
             return ticks.count(sheetDay()) ? ticks.at(sheetDay()) : QStringLiteral("(none)");
         },
         [](QWidget& w) { return as<results::frmTreatmentSheet>(w).ResultFlags(); },
         flags(results::frmTreatmentSheet::kBoxes, {0, 1}), flags(results::frmTreatmentSheet::kBoxes, {2}),
         [](Connection&) {
             // The question names the day in MM/dd/yyyy, the same format the expected words use
             // below.
             return QStringLiteral("The ticks of %1 on the treatment sheet of 100007 were")
                 .arg(sheetDay().toString(QStringLiteral("MM/dd/yyyy")));
         },
         QStringLiteral("Ticks of %1: Barbell").arg(sheetDay().toString(QStringLiteral("MM/dd/yyyy"))),
         QStringLiteral("Ticks of %1: Accumeasure, Ankle Weights").arg(sheetDay().toString(QStringLiteral("MM/dd/yyyy")))},

        {"modalities sheet's physiatrist and diagnosis",
         [](Connection& c) {
             // Stores a day of the modalities sheet with box 4 ticked, then the physiatrist and
             // diagnosis. With both present, this window reads an existing diagnosis that the
             // other save can change.
             ca::sp_Save_PT_Treatment_ByModalities(c, QStringLiteral("0000007"), kToRecord, sheetDay(), sheetDay(),
                                                   sheetDay(), QStringLiteral("0002"),
                                                   flags(results::frmTreatmentByModalities::kBoxes, {4}), std::nullopt);
             ca::sp_Save_PT_Others(c, QStringLiteral("0000007"), kToRecord, QStringLiteral("295"),
                                   QStringLiteral("DR. JOSE RIZAL"), QStringLiteral("LOW BACK PAIN"), std::nullopt);
         },
         [](Connection&) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<results::frmTreatmentByModalities>();
             w->setIdNum(kToRecord);
             w->Form_Load();
             w->cmdNew_Click();
             w->dtStart->setDate(sheetDay());
             w->dtTreatmentDate->setDate(sheetDay());
             return w;
         },
         [](QWidget& w) {
             auto& sheet = as<results::frmTreatmentByModalities>(w);
             // Ticks box 5 and replaces the diagnosis. Only the diagnosis is compared in `stored`
             // and `shown`.
             sheet.chkResult[5]->setChecked(true);
             sheet.txtDiagnosis->setText(QStringLiteral("LUMBAR SPONDYLOSIS"));
         },
         [](Connection& other) {
             // Keeps the physiatrist and changes the diagnosis, passing the details it just read
             // as what it replaces.
             ca::sp_Save_PT_Others(other, QStringLiteral("0000007"), kToRecord, QStringLiteral("295"),
                                   QStringLiteral("DR. JOSE RIZAL"), QStringLiteral("SCIATICA, LEFT"),
                                   ca::TreatmentByModDetails(other, kToRecord));
         },
         nothingAsked, saidSaved, [](QWidget& w) { as<results::frmTreatmentByModalities>(w).cmdSave_Click(); },
         [](Connection& c) { return ca::TreatmentByModDetails(c, kToRecord)->Diagnosis; },
         [](QWidget& w) { return as<results::frmTreatmentByModalities>(w).txtDiagnosis->text(); },
         QStringLiteral("LUMBAR SPONDYLOSIS"), QStringLiteral("SCIATICA, LEFT"),
         [](Connection&) { return QStringLiteral("The physiatrist and diagnosis of the modalities sheet of 100007 were"); },
         QStringLiteral("Diagnosis: SCIATICA, LEFT"), QStringLiteral("Diagnosis: LUMBAR SPONDYLOSIS")},

        {"soft goods recorded first at the other workstation",
         [](Connection&) {},
         [](Connection& c) { return checklistWindow<results::frmSoftGoods>(c, fixture::kSoftGoodsExam); },
         [](QWidget& w) { as<results::ChecklistResultForm>(w).chkPT[0]->setChecked(true); },
         [](Connection& other) {
             // The other workstation records box 2 for the same request, passing whatever soft
             // goods it read (possibly none) as what it replaces.
             const QString request = requestOf(other, kToRecord, fixture::kSoftGoodsExam);
             ca::spPT_SaveSoftGoods(other, QStringLiteral("0000007"), kToRecord, request,
                                    flags(results::frmSoftGoods::kBoxes, {2}), QStringLiteral("0002"),
                                    ca::StoredSoftGoods(other, request));
         },
         nothingAsked, saidSaved, [](QWidget& w) { as<results::ChecklistResultForm>(w).cmdSave_Click(); },
         [](Connection& c) {
             // value_or keeps a request with no soft goods from comparing equal to any flag
             // string.
             return ca::StoredSoftGoods(c, requestOf(c, kToRecord, fixture::kSoftGoodsExam)).value_or(QStringLiteral("(none)"));
         },
         [](QWidget& w) { return as<results::ChecklistResultForm>(w).ResultFlags(); },
         flags(results::frmSoftGoods::kBoxes, {0}), flags(results::frmSoftGoods::kBoxes, {2}),
         [](Connection& c) {
             return QStringLiteral("The soft goods of request ") + requestOf(c, kToRecord, fixture::kSoftGoodsExam)
                    + QStringLiteral(" were");
         },
         QStringLiteral("Venosan"), QStringLiteral("Elastic Bandage 4\"")},

        {"modality treatment corrected in the inquiry",
         storeFirstTreatment,
         [](Connection& c) { return checklistWindow<results::frmPTModalities_Inquiry>(c, fixture::kModalitiesExam); },
         [](QWidget& w) { as<results::ChecklistResultForm>(w).chkPT[1]->setChecked(true); },
         [](Connection& other) {
             // Finds the ResultID of the treatment preparation stored, because the correction is
             // made to that treatment.
             const QString request = requestOf(other, kToRecord, fixture::kModalitiesExam);
             const QString number = other.scalar(QStringLiteral("SELECT ResultID FROM clinical_area.tbPT_Modalities "
                                                                "WHERE RequestNum = ?"),
                                                 {request})
                                        .toString();
             // Corrects that treatment to box 7 only, passing its stored modalities as what the
             // correction replaces.
             ca::spPT_SaveModalities(other, QStringLiteral("1"), QStringLiteral("0000007"), kToRecord, request,
                                     flags(results::frmPTModalities::kBoxes, {7}), QStringLiteral("0002"), number,
                                     ca::StoredModalities(other, request, number)->Modalities);
         },
         validates, saidSaved, [](QWidget& w) { as<results::ChecklistResultForm>(w).cmdSave_Click(); },
         [](Connection& c) {
             // Reads the request's treatment with no ResultID given. Preparation stores exactly
             // one, so this is the treatment both sides corrected.
             return ca::StoredModalities(c, requestOf(c, kToRecord, fixture::kModalitiesExam), std::nullopt)->Modalities;
         },
         [](QWidget& w) { return as<results::ChecklistResultForm>(w).ResultFlags(); },
         flags(results::frmPTModalities::kBoxes, {0, 1}), flags(results::frmPTModalities::kBoxes, {7}),
         [](Connection& c) {
             // The question names the treatment by its ResultID and the request, both looked up at
             // check time.
             const QString request = requestOf(c, kToRecord, fixture::kModalitiesExam);
             return QStringLiteral("The modalities of treatment %1 of request %2 were")
                 .arg(c.scalar(QStringLiteral("SELECT ResultID FROM clinical_area.tbPT_Modalities WHERE RequestNum = ?"),
                               {request})
                          .toString(),
                      request);
         },
         QStringLiteral("JOBST"), QStringLiteral("ES, IFC")},

        {"gym sheet whose due date was moved at the other workstation",
         [](Connection& c) {
             // Stores the gym sheet with box 0 ticked and a due date a week after sheetDay(). The
             // window then opens on a sheet that already exists.
             ca::spPT_SaveGym(c, QStringLiteral("0000007"), kToRecord, requestOf(c, kToRecord, fixture::kGymExam),
                              flags(results::frmGym::kBoxes, {0}), QStringLiteral("0002"), sheetDay(), sheetDay().addDays(7),
                              std::nullopt);
         },
         [](Connection& c) { return checklistWindow<results::frmGym>(c, fixture::kGymExam); },
         [](QWidget& w) { as<results::frmGym>(w).chkPT[3]->setChecked(true); },
         [](Connection& other) {
             const QString request = requestOf(other, kToRecord, fixture::kGymExam);
             // Keeps the ticks and moves the due date to 30 days after sheetDay(), passing the
             // sheet it read.
             ca::spPT_SaveGym(other, QStringLiteral("0000007"), kToRecord, request, flags(results::frmGym::kBoxes, {0}),
                              QStringLiteral("0002"), sheetDay(), sheetDay().addDays(30), ca::StoredGym(other, request));
         },
         validates, saidSaved, [](QWidget& w) { as<results::frmGym>(w).cmdSave_Click(); },
         [](Connection& c) {
             const auto sheet = ca::StoredGym(c, requestOf(c, kToRecord, fixture::kGymExam));
             return sheet->Gym + QStringLiteral(" due ") + sheet->DueDate.toString(Qt::ISODate);
         },
         [](QWidget& w) {
             // Joins the window's ticks and due date in the same "flags due yyyy-MM-dd" form
             // `stored` uses, so the two compare directly.
             return as<results::frmGym>(w).ResultFlags() + QStringLiteral(" due ")
                    + as<results::frmGym>(w).txtDueDate->date().toString(Qt::ISODate);
         },
         // This window's dates start at the server's date.
         flags(results::frmGym::kBoxes, {0, 3}) + QStringLiteral(" due ") + QDate::currentDate().toString(Qt::ISODate),
         flags(results::frmGym::kBoxes, {0}) + QStringLiteral(" due ") + sheetDay().addDays(30).toString(Qt::ISODate),
         [](Connection& c) {
             return QStringLiteral("The gym sheet of request ") + requestOf(c, kToRecord, fixture::kGymExam)
                    + QStringLiteral(" was");
         },
         QStringLiteral("due date: ") + sheetDay().addDays(30).toString(QStringLiteral("MM/dd/yyyy")),
         QStringLiteral("due date: ") + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))},
    };
    return saves;
}

// The three ways each in-place save is run: no other save, another save answered No, and another
// save answered Yes.
enum class Elsewhere { Nothing, SavedAndKept, SavedAndReplaced };

std::ostream& operator<<(std::ostream& os, Elsewhere e)
{
    // Prints the value's own name so it can end the test name after an underscore.
    return os << (e == Elsewhere::Nothing ? "Nothing" : e == Elsewhere::SavedAndKept ? "SavedAndKept" : "SavedAndReplaced");
}

// This workstation's window, and another workstation on a connection of its
// own to the same database.
class TwoWorkstations : public results_test::ResultsDb {
protected:
    // This connection saves as employee "0001" and the second connection, opened again on the same
    // database, saves as "0002". The two workstations' saves are told apart by who made them.
    void SetUp() override
    {
        ResultsDb::SetUp();
        conn().setEmployeeCode(QStringLiteral("0001"));
        other = db().connectAgain();
        other->setEmployeeCode(QStringLiteral("0002"));
    }
    // The window goes first, then the second connection, then the base fixture. Nothing is then
    // left that still points at the database the base tears down.
    void TearDown() override
    {
        window.reset();
        other.reset();
        ResultsDb::TearDown();
    }

    std::unique_ptr<Connection> other;
    std::unique_ptr<QWidget> window;
};

// A case's name for the test's: its words joined in camel case, then the way
// it is run.
template <class Param>
std::string caseName(const ::testing::TestParamInfo<Param>& info)
{
    // Splits the case's name on every run of non-alphanumeric characters, capitalises each word's
    // first letter and adds "_" and the way. For example, "precautions removed at the other
    // workstation" run SavedAndKept becomes
    // "PrecautionsRemovedAtTheOtherWorkstation_SavedAndKept", and "sheet's" gives "SheetS".
    QString out;
    for (const QString& word : QString::fromLatin1(std::get<0>(info.param).name)
                                   .split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts))
        out += word.left(1).toUpper() + word.mid(1);
    std::ostringstream way;
    way << std::get<1>(info.param);
    return out.toStdString() + "_" + way.str();
}

using SavedElsewhereCase = std::tuple<SaveCase, Elsewhere>;

class SavedElsewhere : public TwoWorkstations, public ::testing::WithParamInterface<SavedElsewhereCase> {
protected:
    // The question about the other workstation's save, "" when none was asked.
    QString question() const
    {
        // Returns the first message box whose text contains "at another workstation". Only dialogs
        // shown since clearShown() are scanned, so questions from opening the window never count.
        for (const auto& shown : script->shown())
            if (shown.kind == DialogKind::Message && shown.text.contains(QStringLiteral("at another workstation")))
                return shown.text;
        return {};
    }
};

TEST_P(SavedElsewhere, ASaveReplacesOnlyWhatItsWindowReadUnlessTheUserChoosesTo)
{
    // Each parameter is one SaveCase paired with one of the three ways.
    const auto& [save, elsewhere] = GetParam();
    // Preparation runs on the program's connection before the window opens, so the window reads
    // the prepared record.
    save.prepare(conn());
    window = save.open(conn());
    ASSERT_TRUE(window);
    // Opening the window must use up no queued answers. clearShown() then drops its dialogs, so
    // question() and the last-shown check see only the save's own dialogs.
    ASSERT_EQ(script->remaining(), 0);
    script->clearShown();
    save.typeMine(*window);
    // The other workstation saves after this window read the record and after the user typed, but
    // before Save is pressed. This is exactly the window in which a conflict must be caught.
    if (elsewhere != Elsewhere::Nothing)
        save.saveTheirs(*other);

    // Answers are queued in the order the save should show its dialogs: its own questions, then
    // the conflict question's No or Yes, then the word that it saved.
    save.before(*script);
    if (elsewhere == Elsewhere::SavedAndKept)
        script->answer(MsgBoxResult::No);
    if (elsewhere == Elsewhere::SavedAndReplaced)
        script->answer(MsgBoxResult::Yes);
    if (elsewhere != Elsewhere::SavedAndKept)
        save.after(*script);
    save.pressSave(*window);
    // Every queued answer must be used. A left-over answer means a dialog the case expected never
    // came, and the shown texts are joined into the failure message.
    EXPECT_EQ(script->remaining(), 0) << script->texts().join(QStringLiteral(" / ")).toStdString();

    const QString asked = question();
    switch (elsewhere) {
    case Elsewhere::Nothing:
        // With no other save, no question is asked and what was typed is stored.
        EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
        EXPECT_EQ(save.stored(conn()), save.mine);
        break;
    case Elsewhere::SavedAndKept: {
        // ASSERT stops the case here when no question was asked, so the text searches below never
        // run on empty text.
        ASSERT_FALSE(asked.isEmpty()) << "told nothing: " << script->texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(asked.startsWith(save.record(conn()) + QStringLiteral(" changed at another workstation")))
            << asked.toStdString();
        // The question must start with the record's name, then show "Stored now:" before "Yours:".
        // storedNow > 0 holds because that name comes first.
        const qsizetype storedNow = asked.indexOf(QStringLiteral("Stored now:"));
        const qsizetype yours = asked.indexOf(QStringLiteral("Yours:"));
        ASSERT_TRUE(storedNow > 0 && yours > storedNow) << asked.toStdString();
        EXPECT_TRUE(asked.mid(storedNow, yours - storedNow).contains(save.theirWords)) << asked.toStdString();
        EXPECT_TRUE(asked.mid(yours).contains(save.myWords)) << asked.toStdString();
        // The last dialog shown must be the question itself. After a No, no message saying the
        // record was saved may follow.
        const auto* box = &script->shown().back();
        EXPECT_EQ(box->text, asked) << "No is the last word: nothing is said saved";
        // No is the default button, so pressing Enter stores nothing.
        EXPECT_EQ(box->defaultButton, MsgBoxResult::No);
        // Nothing replaced, and the window shows what is stored.
        EXPECT_EQ(save.stored(conn()), save.theirs);
        EXPECT_EQ(save.shown(*window), save.theirs);
        break;
    }
    case Elsewhere::SavedAndReplaced:
        // Yes still requires the question to have been asked, and then this window's entry
        // replaces the other save.
        EXPECT_FALSE(asked.isEmpty());
        EXPECT_EQ(save.stored(conn()), save.mine);
        break;
    }
    // The other workstation reads the same.
    EXPECT_EQ(save.stored(*other), save.stored(conn()));
}

// Ten saves combined with three ways give thirty tests, named by caseName.
INSTANTIATE_TEST_SUITE_P(EveryInPlaceSave, SavedElsewhere,
                         ::testing::Combine(::testing::ValuesIn(Saves()),
                                            ::testing::Values(Elsewhere::Nothing, Elsewhere::SavedAndKept,
                                                              Elsewhere::SavedAndReplaced)),
                         caseName<SavedElsewhereCase>);

} // namespace

namespace {

// A record written on another, and what the other workstation does to that
// other record.
struct DependentSave {
    // Used only to print the case and build the test's name.
    const char* name;
    // The window, opened on the record as its user reaches it.
    std::function<std::unique_ptr<QWidget>(Connection&)> open;
    // Typing alone writes nothing. The stored state read after typing is the one a refused save
    // must leave untouched.
    std::function<void(QWidget&)> typeMine;
    // The other workstation's change to what the record hangs on.
    std::function<void(Connection&)> changeTheirs;
    // The questions the save asks before it reaches the database.
    std::function<void(DialogScript&)> before;
    // Runs the window's own save, which must check the record it hangs on before writing.
    std::function<void(QWidget&)> pressSave;
    // Everything the save writes, as stored.
    std::function<QString(Connection&)> stored;
    // The refusal's words.
    std::function<QString(Connection&)> refusal;
};

std::ostream& operator<<(std::ostream& os, const DependentSave& c) { return os << c.name; }

// Flattens every cell of every row into one '|'-joined string. Row boundaries are not marked, so
// the result serves only to compare the same query before and after.
QString rowsOf(Connection& c, const QString& sql, const QVariantList& keys)
{
    const platform::RowSet rows = c.query(sql, keys);
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int col = 0; col < rows.columnCount(); ++col)
            out << rows.text(r, col);
    return out.join(u'|');
}

// The charge slip of a request, read from the logbook on the given connection, used to name the
// slip in the expected refusal.
QString slipOf(Connection& c, const QString& request)
{
    return c.scalar(QStringLiteral("SELECT refnum FROM clinical_area.tbptlogbook WHERE requestnum = ?"), {request}).toString();
}

// The charge of a request, cancelled as a list of charges cancels it: the
// chart's list marks the logbook "R" and reverses the ledger; a receivables
// list reverses the ledger alone.
void cancelCharge(Connection& other, const QString& request, const charging::chart::CancellationWay& way)
{
    // Reads what CancelCharge needs from the request's logbook row. COALESCE makes a missing room
    // an empty text, and the assertion stops here when the request has no row.
    const platform::RowSet r = other.query(
        QStringLiteral("SELECT HospNum, IdNum, RevenueID, ptexamid, Quantity, Amount, refnum, PatientType, "
                       "COALESCE(RoomID, '') AS RoomID FROM clinical_area.tbptlogbook WHERE requestnum = ?"),
        {request});
    ASSERT_FALSE(r.isEmpty()) << request.toStdString();
    // Quantity and Amount go through the database's Quantity and Money types, so they reach the
    // cancellation in the text form those types give.
    const charging::chart::ChargeToCancel charge{
        r.text(0, QStringLiteral("HospNum")),
        r.text(0, QStringLiteral("IdNum")),
        r.text(0, QStringLiteral("RevenueID")),
        r.text(0, QStringLiteral("ptexamid")),
        his::db::Quantity::fromVariant(r.value(0, QStringLiteral("Quantity"))).toString(),
        his::db::Money::fromVariant(r.value(0, QStringLiteral("Amount"))).toString(),
        r.text(0, QStringLiteral("refnum"))};
    // The second argument groups "0001", the row's patient type and its room. `way` decides which
    // records the cancellation changes.
    charging::chart::CancelCharge(other, charge,
                                  {QStringLiteral("0001"), r.text(0, QStringLiteral("PatientType")),
                                   r.text(0, QStringLiteral("RoomID"))},
                                  way);
}

void cancelledInTheChart(Connection& other, const QString& request)
{
    // The chart window's way, which both marks the logbook and reverses the ledger.
    cancelCharge(other, request, charging::chart::CancellationWay::ChartWindow());
}

QString chargeCancelled(Connection& c, const QString& request)
{
    // The expected refusal names the request and its slip, looked up when the check runs, and says
    // nothing was saved.
    return QStringLiteral("The charge of request %1 (slip %2) was cancelled at another workstation after this window "
                          "read it; nothing was saved.")
        .arg(request, slipOf(c, request));
}

// A note's rows, its progress entries and its request's result date.
QString noteRows(Connection& c, const QString& request, const QString& idNum)
{
    // Joins four parts with '#': the note's rows, its management rows in SeqNo order, the count of
    // progress entries for the admission, and the request's result date. A refused save must leave
    // all four as they were.
    return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?"), {request})
           + u'#'
           + rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTRehabNoteMgmt WHERE RequestNum = ? ORDER BY SeqNo"),
                    {request})
           + u'#'
           + rowsOf(c, QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTProgress WHERE IdNum = ?"), {idNum}) + u'#'
           + rowsOf(c, QStringLiteral("SELECT ResultDate FROM clinical_area.tbptlogbook WHERE requestnum = ?"), {request});
}

const QString kCleared = QString::fromLatin1(cases::UnclearedNotice);  // 100017: a notice, nothing pending

const std::vector<DependentSave>& DependentSaves()
{
    // Built once, on the first call. Eight cases, each run three ways.
    static const std::vector<DependentSave> saves = {
        {"rehab note of a waiting request, its charge cancelled in the chart",
         [](Connection& c) {
             // PT5015 is still waiting and has no note, so a save here would write the first note
             // of a request whose charge the other workstation cancels.
             return noteWindow(c, QStringLiteral("0000006"), kLaurel, QStringLiteral("C1005P"), QStringLiteral("PT5015"),
                               QStringLiteral("1014"));
         },
         [](QWidget& w) { as<results::RehabNotesForm>(w).txtInitial->setPlainText(QStringLiteral("Right shoulder pain.")); },
         [](Connection& other) { cancelledInTheChart(other, QStringLiteral("PT5015")); }, nothingAsked,
         [](QWidget& w) { as<results::RehabNotesForm>(w).cmdSave_Click(); },
         [](Connection& c) { return noteRows(c, QStringLiteral("PT5015"), kLaurel); },
         [](Connection& c) { return chargeCancelled(c, QStringLiteral("PT5015")); }},

        {"rehab note of a waiting request, its charge cancelled in a receivables list",
         [](Connection& c) {
             return noteWindow(c, QStringLiteral("0000006"), kLaurel, QStringLiteral("C1005P"), QStringLiteral("PT5015"),
                               QStringLiteral("1014"));
         },
         [](QWidget& w) { as<results::RehabNotesForm>(w).txtInitial->setPlainText(QStringLiteral("Right shoulder pain.")); },
         [](Connection& other) {
             // The receivables way reverses the ledger but leaves the logbook alone. The refusal
             // must therefore come from the ledger, not from the logbook mark.
             cancelCharge(other, QStringLiteral("PT5015"), receivables::ReceivableChargesWay(QStringLiteral("0001")));
         },
         nothingAsked, [](QWidget& w) { as<results::RehabNotesForm>(w).cmdSave_Click(); },
         [](Connection& c) { return noteRows(c, QStringLiteral("PT5015"), kLaurel); },
         [](Connection& c) { return chargeCancelled(c, QStringLiteral("PT5015")); }},

        {"rehab note written before, its charge cancelled",
         [](Connection& c) {
             // PT5001 already has a note, so the refused save must leave its stored note unchanged
             // as well.
             return noteWindow(c, QStringLiteral("0000001"), kSantiago, QStringLiteral("C1001P"), QStringLiteral("PT5001"),
                               QStringLiteral("1001"));
         },
         [](QWidget& w) { as<results::RehabNotesForm>(w).txtProgress->setPlainText(QStringLiteral("Abducts to 120'.")); },
         [](Connection& other) { cancelledInTheChart(other, QStringLiteral("PT5001")); }, nothingAsked,
         [](QWidget& w) { as<results::RehabNotesForm>(w).cmdSave_Click(); },
         [](Connection& c) { return noteRows(c, QStringLiteral("PT5001"), kSantiago); },
         [](Connection& c) { return chargeCancelled(c, QStringLiteral("PT5001")); }},

        {"soft goods of a request whose charge was cancelled",
         [](Connection& c) { return checklistWindow<results::frmSoftGoods>(c, fixture::kSoftGoodsExam); },
         [](QWidget& w) { as<results::ChecklistResultForm>(w).chkPT[0]->setChecked(true); },
         [](Connection& other) { cancelledInTheChart(other, requestOf(other, kToRecord, fixture::kSoftGoodsExam)); },
         nothingAsked, [](QWidget& w) { as<results::ChecklistResultForm>(w).cmdSave_Click(); },
         [](Connection& c) {
             // Soft goods rows of the request; an empty string before the save means nothing was
             // recorded.
             return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_SoftGoods WHERE RequestNum = ?"),
                           {requestOf(c, kToRecord, fixture::kSoftGoodsExam)});
         },
         [](Connection& c) { return chargeCancelled(c, requestOf(c, kToRecord, fixture::kSoftGoodsExam)); }},

        {"modality treatment of a request whose charge was cancelled",
         [](Connection& c) { return checklistWindow<results::frmPTModalities>(c, fixture::kModalitiesExam); },
         [](QWidget& w) { as<results::ChecklistResultForm>(w).chkPT[1]->setChecked(true); },
         [](Connection& other) { cancelledInTheChart(other, requestOf(other, kToRecord, fixture::kModalitiesExam)); },
         validates, [](QWidget& w) { as<results::ChecklistResultForm>(w).cmdSave_Click(); },
         [](Connection& c) {
             const QString request = requestOf(c, kToRecord, fixture::kModalitiesExam);
             // Adds the logbook's result column after '#', so a refused save must change neither
             // the treatment rows nor the request's result.
             return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_Modalities WHERE RequestNum = ?"), {request})
                    + u'#'
                    + rowsOf(c, QStringLiteral("SELECT result FROM clinical_area.tbptlogbook WHERE requestnum = ?"),
                             {request});
         },
         [](Connection& c) { return chargeCancelled(c, requestOf(c, kToRecord, fixture::kModalitiesExam)); }},

        {"modality treatment corrected in the inquiry, its charge cancelled",
         [](Connection& c) {
             // Stores the first treatment before the inquiry window opens, so it opens on a
             // treatment to correct.
             storeFirstTreatment(c);
             return checklistWindow<results::frmPTModalities_Inquiry>(c, fixture::kModalitiesExam);
         },
         [](QWidget& w) { as<results::ChecklistResultForm>(w).chkPT[1]->setChecked(true); },
         [](Connection& other) { cancelledInTheChart(other, requestOf(other, kToRecord, fixture::kModalitiesExam)); },
         validates, [](QWidget& w) { as<results::ChecklistResultForm>(w).cmdSave_Click(); },
         [](Connection& c) {
             // Treatment rows of the request; the correction must leave them as preparation stored
             // them.
             return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_Modalities WHERE RequestNum = ?"),
                           {requestOf(c, kToRecord, fixture::kModalitiesExam)});
         },
         [](Connection& c) { return chargeCancelled(c, requestOf(c, kToRecord, fixture::kModalitiesExam)); }},

        {"gym sheet of a request whose charge was cancelled",
         [](Connection& c) { return checklistWindow<results::frmGym>(c, fixture::kGymExam); },
         [](QWidget& w) { as<results::frmGym>(w).chkPT[3]->setChecked(true); },
         [](Connection& other) { cancelledInTheChart(other, requestOf(other, kToRecord, fixture::kGymExam)); },
         validates, [](QWidget& w) { as<results::frmGym>(w).cmdSave_Click(); },
         [](Connection& c) {
             // Gym rows of the request; a refused save must add or change none.
             return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_Gym WHERE RequestNum = ?"),
                           {requestOf(c, kToRecord, fixture::kGymExam)});
         },
         [](Connection& c) { return chargeCancelled(c, requestOf(c, kToRecord, fixture::kGymExam)); }},

        {"clearance for discharge of an admission discharged meanwhile",
         [](Connection&) -> std::unique_ptr<QWidget> {
             // The clearance window is given only the admission number, as a property, and shown.
             // It reads the admission when shown.
             auto w = std::make_unique<results::frmClearPatient>();
             w->setProperty("IdNum", kCleared);  // as the main window sets it from the notice list
             w->show();
             return w;
         },
         [](QWidget& w) {
             as<results::frmClearPatient>(w).txtClearRemarks->setPlainText(QStringLiteral("Home program given."));
         },
         [](Connection& other) {
             // The other workstation discharges the admission by setting its discharge date to the
             // server's time. Requiring one updated row makes sure the admission exists.
             ASSERT_EQ(other.exec(QStringLiteral("UPDATE patient_data.tbPatient SET DcrDate = ? WHERE IdNum = ?"),
                                  {other.serverNow(), kCleared}),
                       1);
         },
         nothingAsked, [](QWidget& w) { as<results::frmClearPatient>(w).cmdSave_Click(); },
         [](Connection& c) {
             // The clearance date, clearer and remarks of every notice of the admission, in
             // NoticeID order. A refused clearance must leave every notice as it was.
             return rowsOf(c, QStringLiteral("SELECT NoticeID, PTClearDate, PTClearBy, PTClearRemarks "
                                             "FROM station.tbNurseDischargeNotice WHERE IdNum = ? ORDER BY NoticeID"),
                           {kCleared});
         },
         [](Connection&) {
             // The expected refusal names the admission, not a request or slip.
             return QStringLiteral("The admission %1 was discharged at another workstation after this window read it; "
                                   "nothing was saved.")
                 .arg(kCleared);
         }},
    };
    return saves;
}

// When the other workstation changes what the record hangs on.
enum class Meanwhile { Nothing, BeforeTheSave, WhileTheSaveWaits };

// Prints the value's own name so it can end the test name after an underscore.
std::ostream& operator<<(std::ostream& os, Meanwhile m)
{
    return os << (m == Meanwhile::Nothing ? "Nothing" : m == Meanwhile::BeforeTheSave ? "BeforeTheSave" : "WhileTheSaveWaits");
}

using SaveOnAnotherCase = std::tuple<DependentSave, Meanwhile>;

// The same two-workstation fixture, with a DependentSave and a Meanwhile as its parameter.
class SaveOnAnother : public TwoWorkstations, public ::testing::WithParamInterface<SaveOnAnotherCase> {};

TEST_P(SaveOnAnother, ASaveWhoseRecordHangsOnAnotherChangedMeanwhileIsRefusedInWords)
{
    // Each parameter is one DependentSave paired with when the other workstation makes its change.
    const auto& [save, meanwhile] = GetParam();
    testkit::AnyMessage anyMessage;
    window = save.open(conn());
    ASSERT_TRUE(window);
    save.typeMine(*window);
    // Captured after typing and before any change or save, so it is the state every refused save
    // must leave.
    const QString before = save.stored(conn());
    std::unique_ptr<testkit::HeldChange> held;
    // BeforeTheSave makes the change now, on the other connection, before Save is pressed.
    if (meanwhile == Meanwhile::BeforeTheSave)
        save.changeTheirs(*other);
    // WhileTheSaveWaits hands the change to a HeldChange on the database's setting text, instead
    // of running it now. Its outcome is read only after the save returns.
    if (meanwhile == Meanwhile::WhileTheSaveWaits)
        held = std::make_unique<testkit::HeldChange>(db().settingText(), save.changeTheirs);
    script->clearShown();
    save.before(*script);
    save.pressSave(*window);
    if (held) {
        // committed() must return empty text once the save is done; the failure message names it
        // as the other workstation's change.
        ASSERT_EQ(held->committed(), QString()) << "the other workstation's change";
    }
    const QStringList told = script->texts();
    // The refusal words are built after the save on the program's connection, so request and slip
    // are looked up in the state the save left.
    const QString words = save.refusal(conn());
    if (meanwhile == Meanwhile::Nothing) {
        // With nothing changed elsewhere, the refusal must not be among the texts shown, and the
        // stored state must differ from `before`, meaning the save wrote. The return skips the
        // refusal checks.
        EXPECT_FALSE(told.contains(words)) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_NE(save.stored(conn()), before) << "saved";
        return;
    }
    // The exact refusal words must be among the texts shown, and both connections must still read
    // the state from before the save.
    EXPECT_TRUE(told.contains(words)) << "expected \"" << words.toStdString()
                                      << "\"; told: " << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(save.stored(conn()), before) << "nothing stored";
    EXPECT_EQ(save.stored(*other), before) << "the other workstation reads the same";
}

// Eight dependent saves combined with three moments give twenty-four tests, named by caseName.
INSTANTIATE_TEST_SUITE_P(EverySaveOnAnotherRecord, SaveOnAnother,
                         ::testing::Combine(::testing::ValuesIn(DependentSaves()),
                                            ::testing::Values(Meanwhile::Nothing, Meanwhile::BeforeTheSave,
                                                              Meanwhile::WhileTheSaveWaits)),
                         caseName<SaveOnAnotherCase>);

} // namespace
