// The saves that replace a patient's record in place store over it only as it
// was read. One table of those records, every record that a save over a read
// stores (each reader that a save reads ForSave), and two tests over it:
//  - a change that another program makes on its own connection, with plain
//    SQL and no knowledge of the rule, to any column of what the record holds
//    (a code, a text, a tick, a date, a management code, the row itself)
//    between the read and the save stops the save, which then stores
//    nothing; a change to who saved it or when does not;
//  - two workstations, Manila's and New York's, save one record in the same
//    second, each over the record as its window read it: the first holds the
//    record when the second arrives, which waits for it and then finds the
//    record changed, or made; one save is stored, the other workstation is
//    told and stores nothing.
#include "checklist_support.h"
#include "his/db/SavedAsRead.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "his/db/procedures/patient_data/Precautions.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "testkit/TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <future>
#include <ostream>
#include <thread>

// Lets GoogleTest show a QString from a failed EXPECT_EQ, such as the row snapshots compared in
// the first test, as quoted text rather than as raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace his::db;
using namespace checklist_fixture;
namespace ca = his::db::clinical_area;
namespace pd = his::db::patient_data;

// Demo cases the records belong to: kWard is an admission and kVisit a visit, as the tables their
// diagnosis and precautions are snapshotted from show, and kSheet is the treatment sheet that
// every clinical-area record here belongs to.
const QString kWard = QString::fromLatin1(demo::cases::OpenWardC);        // 100003
const QString kVisit = QString::fromLatin1(demo::cases::CompanyVisit);    // 200001B
const QString kSheet = QString::fromLatin1(demo::cases::ResultsToRecord);  // 100007, patient 0000007
// The patient number given to every clinical-area save here; it is kSheet's patient, so all of
// those saves file under one patient.
const QString kHospNum = QStringLiteral("0000007");
// The treatment date whose sheet ticks are saved, and the first of the gym sheet's dates.
const QDate kDay(2026, 12, 10);

// `boxes` ticks of which those in `on` are ticked, as the result forms keep them.
QString ticks(int boxes, std::initializer_list<int> on)
{
    // Each box adds a digit and a bar, the last box included: ticks(4, {1, 3}) gives "0|1|0|1|",
    // and numbers in on outside 0 to boxes-1 are ignored.
    QString out;
    for (int i = 0; i < boxes; ++i)
        out += (std::find(on.begin(), on.end(), i) != on.end() ? QStringLiteral("1|") : QStringLiteral("0|"));
    return out;
}

// A record as one of its windows reads and saves it.
struct RecordKind {
    // Label for SCOPED_TRACE, so a failed expectation names the record it was about.
    const char* name;
    // The record as a refusal of its save names it.
    QString record;
    // Reads the record as its window does and gives the save of a value over
    // that reading.
    std::function<std::function<void(const QString& value)>(Connection&)> readForSave;
    // The value it holds, as the save above takes it.
    std::function<QString(Connection&)> value;
    // Everything its rows hold, stamps included.
    std::function<QString(Connection&)> stored;
    // Two values to save, one workstation's and another's.
    QString one, other;
};

// Flattens every cell of every row, row by row and in the column order the query returns, into one
// bar-joined string, so two snapshots of a record compare in a single EXPECT; no rows give an
// empty string.
QString rowsOf(Connection& c, const QString& sql, const QVariantList& keys)
{
    const RowSet rows = c.query(sql, keys);
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int col = 0; col < rows.columnCount(); ++col)
            out << rows.text(r, col);
    return out.join(u'|');
}

// The diagnosis record of one admission or visit; table is used only by stored, so the snapshot
// covers the whole patient row and not just the diagnosis columns.
RecordKind diagnosisOf(const char* name, const QString& id, const char* table)
{
    return {name, QStringLiteral("The PT diagnosis of ") + id,
            [id](Connection& c) -> std::function<void(const QString&)> {
                // The whole record() is taken now and copied into the closure, so the later save
                // is judged against this moment's reading and not against the state at save time.
                const pd::PTDiagnosisRecord read = pd::PTDiagnosisOf(c, id)->record();
                // The closure holds the connection by reference, so it has to run while that
                // connection is open; both tests call it within the same loop pass.
                return [&c, id, read](const QString& code) {
                    pd::StorePTDiagnosis(c, id, code, QString(), std::nullopt, read);
                };
            },
            [id](Connection& c) { return pd::PTDiagnosisOf(c, id)->Code; },
            [id, table](Connection& c) {
                // SELECT * keeps the snapshot independent of which columns the save writes: a
                // change to any column of the row by anyone shows in it.
                return rowsOf(c, QStringLiteral("SELECT * FROM %1 WHERE IdNum = ?").arg(QLatin1String(table)), {id});
            },
            QStringLiteral("04"), QStringLiteral("05")};
}

RecordKind precautionsOf(const char* name, const QString& id, const char* table)
{
    return {name, QStringLiteral("The precautions of ") + id,
            [id](Connection& c) -> std::function<void(const QString&)> {
                // For precautions the reading is just the text GetPrecaution returns, and that
                // text is what SavePrecautions is handed as the state it may replace.
                const QString read = pd::GetPrecaution(c, id);
                return [&c, id, read](const QString& text) { pd::SavePrecautions(c, id, text, read); };
            },
            [id](Connection& c) { return pd::GetPrecaution(c, id); },
            [id, table](Connection& c) {
                return rowsOf(c, QStringLiteral("SELECT * FROM %1 WHERE IDNum = ?").arg(QLatin1String(table)), {id});
            },
            QStringLiteral("Saved over what was read."), QStringLiteral("Fall risk: walks with a cane.")};
}

// The rehab note of a request; its progress notes are the value saved.
struct NoteKeys {
    QString hospNum, idNum, slip, exam, request;
};
// Builds a note record from its keys; StoredRehabNoteOf can find no note, and that empty reading
// is handed to the save just as a found note would be.
RecordKind noteOf(const char* name, const NoteKeys& k)
{
    return {name, QStringLiteral("The rehab note of request ") + k.request,
            [k](Connection& c) -> std::function<void(const QString&)> {
                const auto read = ca::StoredRehabNoteOf(c, k.idNum, k.slip, k.exam, k.request);
                return [&c, k, read](const QString& progress) {
                    // Every argument except progress is fixed, so the two workstations' saves
                    // differ only in their progress text, one or other.
                    ca::sp_Save_PT_RehabNotes(c, k.hospNum, k.idNum, k.exam, k.slip, QStringLiteral("295"),
                                              QDateTime(QDate(2026, 12, 14), QTime(9, 0)),
                                              QStringLiteral("Saved evaluation."), {QStringLiteral("M02")}, progress,
                                              QString(), QStringLiteral("0001"), QString(), k.request, read);
                };
            },
            [k](Connection& c) {
                const auto note = ca::StoredRehabNoteOf(c, k.idNum, k.slip, k.exam, k.request);
                // A missing note reads as "(no note)", which cannot equal either progress text
                // being saved.
                return note ? note->Progress : QStringLiteral("(no note)");
            },
            [k](Connection& c) {
                // The note row and its management rows are joined with #, so a change to either
                // table, an added management code included, alters the snapshot; ordering by SeqNo
                // keeps the string stable between reads.
                return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?"),
                              {k.request})
                       + u'#'
                       + rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTRehabNoteMgmt WHERE RequestNum = ? "
                                                  "ORDER BY SeqNo"),
                                {k.request});
            },
            QStringLiteral("Saved progress."), QStringLiteral("Pain 2/10; walks unaided.")};
}

// One builder for both treatment-sheet kinds: they share the date-keyed ticks read, and only the
// save function and the snapshot's table differ.
RecordKind sheetDateOf(const char* name, ca::TreatmentSheetKind kind, const char* table)
{
    // Both save functions must have one signature for the conditional to yield a single function
    // pointer, which the closure then calls the same way for either kind.
    const auto save = kind == ca::TreatmentSheetKind::Equipment ? &ca::sp_Save_PT_Treatment
                                                                 : &ca::sp_Save_PT_Treatment_ByModalities;
    // Looks up kDay among every date of ticks stored for this kind of sheet; no entry for that day
    // gives nullopt, which the save is handed as a reading of nothing stored.
    const auto flagsOf = [kind](Connection& c) -> std::optional<QString> {
        const auto stored = ca::StoredSheetTicks(c, kind, kSheet);
        const auto day = stored.find(kDay);
        return day == stored.end() ? std::nullopt : std::optional<QString>(day->second);
    };
    return {name, ca::SheetTicksRecordName(kSheet, kDay).text,
            [save, flagsOf](Connection& c) -> std::function<void(const QString&)> {
                const std::optional<QString> read = flagsOf(c);
                // Saves kDay's ticks with kDay as all three dates and user 0001; the held sheets
                // hold "1|0|" fifteen times, which differs from both one and other.
                return [&c, save, read](const QString& flags) {
                    save(c, kHospNum, kSheet, kDay, kDay, kDay, QStringLiteral("0001"), flags, read);
                };
            },
            [flagsOf](Connection& c) { return flagsOf(c).value_or(QStringLiteral("(none)")); },
            [table](Connection& c) {
                return rowsOf(c,
                              QStringLiteral("SELECT * FROM %1 WHERE IdNum = ? AND TreatmentDate = ?").arg(QLatin1String(table)),
                              {kSheet, kDay});
            },
            ticks(30, {1, 3}), ticks(30, {0, 2})};
}

// The physiatrist and diagnosis of kSheet's modalities sheet; the save fixes doctor 296 and "DR.
// SAVED", so only the diagnosis differs between the two workstations.
const RecordKind kSheetDetails{
    "modalities sheet's physiatrist and diagnosis", ca::SheetDetailsRecordName(kSheet).text,
    [](Connection& c) -> std::function<void(const QString&)> {
        // TreatmentByModDetails returns a result that may be empty; the save is handed that result
        // as the reading it may replace.
        const auto read = ca::TreatmentByModDetails(c, kSheet);
        return [&c, read](const QString& diagnosis) {
            ca::sp_Save_PT_Others(c, kHospNum, kSheet, QStringLiteral("296"), QStringLiteral("DR. SAVED"), diagnosis, read);
        };
    },
    [](Connection& c) {
        const auto details = ca::TreatmentByModDetails(c, kSheet);
        return details ? details->Diagnosis : QStringLiteral("(none)");
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTByModDetails WHERE Idnum = ?"), {kSheet});
    },
    QStringLiteral("SAVED DIAGNOSIS"), QStringLiteral("SCIATICA, LEFT")};

// Soft goods of one request as 111 ticks; holdTheRecords stores PT9901 with every box clear and
// stores nothing for PT9904, which it only requests.
RecordKind softGoodsOf(const char* name, const QString& request)
{
    return {name, ca::SoftGoodsRecordName(request).text,
            [request](Connection& c) -> std::function<void(const QString&)> {
                const auto read = ca::StoredSoftGoods(c, request);
                return [&c, request, read](const QString& flags) {
                    ca::spPT_SaveSoftGoods(c, kHospNum, kSheet, request, flags, QStringLiteral("0001"), read);
                };
            },
            [request](Connection& c) { return ca::StoredSoftGoods(c, request).value_or(QStringLiteral("(none)")); },
            [request](Connection& c) {
                return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_SoftGoods WHERE RequestNum = ?"), {request});
            },
            ticks(111, {0, 5}), ticks(111, {2})};
}

// The gym sheet of request PT9902; its save always sets the dates to kDay and three days later,
// while the held sheet runs from kDay to seven days later.
const RecordKind kGym{
    "gym sheet", ca::GymRecordName(QStringLiteral("PT9902")).text,
    [](Connection& c) -> std::function<void(const QString&)> {
        const auto read = ca::StoredGym(c, QStringLiteral("PT9902"));
        return [&c, read](const QString& days) {
            ca::spPT_SaveGym(c, kHospNum, kSheet, QStringLiteral("PT9902"), days, QStringLiteral("0001"), kDay,
                             kDay.addDays(3), read);
        };
    },
    [](Connection& c) {
        const auto sheet = ca::StoredGym(c, QStringLiteral("PT9902"));
        return sheet ? sheet->Gym : QStringLiteral("(none)");
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_Gym WHERE RequestNum = 'PT9902'"), {});
    },
    ticks(31, {0, 1}), ticks(31, {4})};

// Modalities of request PT9903, read with no second key; the save is handed only the Modalities
// text of that reading, or nullopt when the read finds none.
const RecordKind kTreatment{
    "modality treatment", ca::ModalitiesRecordName(QStringLiteral("PT9903"), QString()).text,
    [](Connection& c) -> std::function<void(const QString&)> {
        const auto read = ca::StoredModalities(c, QStringLiteral("PT9903"), std::nullopt);
        return [&c, read](const QString& modalities) {
            ca::spPT_SaveModalities(c, QStringLiteral("1"), kHospNum, kSheet, QStringLiteral("PT9903"), modalities,
                                    QStringLiteral("0001"), QString(),
                                    read ? std::optional<QString>(read->Modalities) : std::nullopt);
        };
    },
    [](Connection& c) {
        const auto treatment = ca::StoredModalities(c, QStringLiteral("PT9903"), std::nullopt);
        return treatment ? treatment->Modalities : QStringLiteral("(none)");
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_Modalities WHERE RequestNum = 'PT9903'"), {});
    },
    ticks(26, {1}), ticks(26, {3, 7})};

// The same admission and visit serve both the diagnosis and the precautions records, each
// snapshotted from its own table.
const RecordKind kDiagnosis = diagnosisOf("PT diagnosis of an admission", kWard, "patient_data.tbPatient");
const RecordKind kVisitDiagnosis = diagnosisOf("PT diagnosis of a visit", kVisit, "patient_data.tbOutPatient");
const RecordKind kPrecautions = precautionsOf("precautions of an admission", kWard, "patient_data.tbPatientHistory");
const RecordKind kVisitPrecautions = precautionsOf("precautions of a visit", kVisit, "patient_data.tbOutPatientHistory");
// Keys in NoteKeys order: hospNum, idNum, slip, exam and request; the first test changes this
// note's rows through RequestNum PT5001.
const RecordKind kNote = noteOf("rehab note", {QStringLiteral("0000001"), QStringLiteral("100001"), QStringLiteral("C1001P"),
                                               QStringLiteral("1001"), QStringLiteral("PT5001")});
const RecordKind kFirstNote = noteOf("rehab note written first",
                                     {QStringLiteral("0000006"), QStringLiteral("100006"), QStringLiteral("C1005P"),
                                      QStringLiteral("1014"), QStringLiteral("PT5015")});
const RecordKind kSheetDate = sheetDateOf("treatment sheet date", ca::TreatmentSheetKind::Equipment,
                                          "clinical_area.tbPTTreatment");
const RecordKind kModalitiesSheetDate = sheetDateOf("modalities sheet date", ca::TreatmentSheetKind::Modalities,
                                                    "clinical_area.tbPTTreatmentByMod");
const RecordKind kSoftGoods = softGoodsOf("soft goods", QStringLiteral("PT9901"));
const RecordKind kFirstSoftGoods = softGoodsOf("soft goods recorded first", QStringLiteral("PT9904"));

// Every record a save over a read stores: each table it keeps, stored
// before and, where the save can make it, not stored yet.
const std::vector<const RecordKind*> kRecords = {
    &kDiagnosis, &kVisitDiagnosis, &kPrecautions, &kVisitPrecautions, &kNote, &kFirstNote, &kSheetDate,
    &kModalitiesSheetDate, &kSheetDetails, &kSoftGoods, &kFirstSoftGoods, &kGym, &kTreatment};

// The records, as the hospital holds them before the day's work.
void holdTheRecords(Connection& c)
{
    // Stores starting values that one and other both differ from: the diagnosis code 00 with
    // POST-OP KNEE, and the clinical-area records under user 0002, each saved over what is read at
    // that moment or over nullopt.
    pd::StorePTDiagnosis(c, kWard, QStringLiteral("00"), QStringLiteral("POST-OP KNEE"), std::nullopt,
                         pd::PTDiagnosisOf(c, kWard)->record());
    pd::SavePrecautions(c, kWard, QStringLiteral("Watch the left knee."), pd::GetPrecaution(c, kWard));
    pd::SavePrecautions(c, kVisit, QStringLiteral("No lifting."), pd::GetPrecaution(c, kVisit));
    // Fifteen "1|0|" pairs make the 30 ticks for kDay, on both kinds of sheet.
    ca::sp_Save_PT_Treatment(c, kHospNum, kSheet, kDay, kDay, kDay, QStringLiteral("0002"),
                             QStringLiteral("1|0|").repeated(15), std::nullopt);
    ca::sp_Save_PT_Treatment_ByModalities(c, kHospNum, kSheet, kDay, kDay, kDay, QStringLiteral("0002"),
                                          QStringLiteral("1|0|").repeated(15), std::nullopt);
    ca::sp_Save_PT_Others(c, kHospNum, kSheet, QStringLiteral("295"), QStringLiteral("DR. JOSE RIZAL"),
                          QStringLiteral("LOW BACK PAIN"), std::nullopt);
    // Each request is added before the soft goods, gym or modalities saved for it; PT9904 gets a
    // request and nothing else.
    addRequest(c, QStringLiteral("PT9901"), kSheet, kHospNum, kSoftGoodsExam);
    addRequest(c, QStringLiteral("PT9902"), kSheet, kHospNum, kGymExam);
    addRequest(c, QStringLiteral("PT9903"), kSheet, kHospNum, kModalitiesExam);
    addRequest(c, QStringLiteral("PT9904"), kSheet, kHospNum, kSoftGoodsExam);
    // All boxes are stored clear: 111 soft goods, 31 gym days running to kDay plus seven, and 26
    // modalities saved with "0" as the first argument where the tests pass "1".
    ca::spPT_SaveSoftGoods(c, kHospNum, kSheet, QStringLiteral("PT9901"), QStringLiteral("0|").repeated(111),
                           QStringLiteral("0002"), std::nullopt);
    ca::spPT_SaveGym(c, kHospNum, kSheet, QStringLiteral("PT9902"), QStringLiteral("0|").repeated(31),
                     QStringLiteral("0002"), kDay, kDay.addDays(7), std::nullopt);
    ca::spPT_SaveModalities(c, QStringLiteral("0"), kHospNum, kSheet, QStringLiteral("PT9903"),
                            QStringLiteral("0|").repeated(26), QStringLiteral("0002"), QString(), std::nullopt);
}

// What another program does between the read and the save.
struct Change {
    const RecordKind* record;
    const char* what;
    // Run on the second connection; values bind to its placeholders in order.
    QString sql;
    QVariantList values;
    // Whether the save over the earlier reading must be refused with ChangedElsewhere or must go
    // through.
    bool stopsTheSave;
};

class SavedAsRead : public testkit::DbTest {};

TEST_F(SavedAsRead, AChangeToWhatTheRecordHoldsStopsTheSaveAndAChangeOfItsStampsDoesNot)
{
    // Every case starts from these known values, so each change and each save alters what is
    // there.
    holdTheRecords(conn());

    // Differs from the note's saved date, 14 December, so writing it to TransDate changes the
    // note.
    const QDateTime later(QDate(2026, 12, 15), QTime(10, 0));
    // Templates whose %1 is the column being changed; in sheet the TreatmentDate placeholder comes
    // last, so those changes list the new value before kDay.
    const QString note = QStringLiteral("UPDATE clinical_area.tbPTRehabNotes SET %1 = ? WHERE RequestNum = 'PT5001'");
    const QString sheet =
        QStringLiteral("UPDATE clinical_area.tbPTTreatment SET %1 = ? WHERE IdNum = '100007' AND TreatmentDate = ?");
    const QString details = QStringLiteral("UPDATE clinical_area.tbPTByModDetails SET %1 = ? WHERE Idnum = '100007'");
    const QString goods = QStringLiteral("UPDATE clinical_area.tbPT_SoftGoods SET %1 = ? WHERE RequestNum = 'PT9901'");
    const QString gym = QStringLiteral("UPDATE clinical_area.tbPT_Gym SET %1 = ? WHERE RequestNum = 'PT9902'");
    const QString mod = QStringLiteral("UPDATE clinical_area.tbPT_Modalities SET %1 = ? WHERE RequestNum = 'PT9903'");
    // The cases run in order on one database, each over what the earlier ones left, so a deletion
    // comes last among its record's cases: a later UPDATE of the removed row would touch nothing
    // and fail the row-count assertion.
    const std::vector<Change> changes = {
        {&kDiagnosis, "the code", QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = '03' WHERE IdNum = ?"),
         {kWard}, true},
        {&kDiagnosis, "the free text",
         QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisOthers = 'KNEE, LEFT' WHERE IdNum = ?"), {kWard}, true},
        {&kDiagnosis, "the date of the diagnosis only",
         QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisDate = ? WHERE IdNum = ?"), {later, kWard}, false},
        {&kPrecautions, "the text",
         QStringLiteral("UPDATE patient_data.tbPatientHistory SET Precautions = 'Fall risk.' WHERE IDNum = ?"), {kWard}, true},
        {&kPrecautions, "another column of the history",
         QStringLiteral("UPDATE patient_data.tbPatientHistory SET ChiefComplaint = 'Knee pain' WHERE IDNum = ?"), {kWard},
         false},
        {&kNote, "the initial evaluation", note.arg(QStringLiteral("InitialEvaluation")), {QStringLiteral("Other words.")}, true},
        {&kNote, "the progress notes", note.arg(QStringLiteral("Progress")), {QStringLiteral("Other progress.")}, true},
        {&kNote, "the endorsements", note.arg(QStringLiteral("Endorsement")), {QStringLiteral("Endorsed elsewhere.")}, true},
        {&kNote, "the discharge note", note.arg(QStringLiteral("DischargeNote")), {QStringLiteral("Sent home.")}, true},
        {&kNote, "the doctor", note.arg(QStringLiteral("DoctorID")), {QStringLiteral("296")}, true},
        {&kNote, "the date", note.arg(QStringLiteral("TransDate")), {later}, true},
        {&kNote, "a management code",
         QStringLiteral("UPDATE clinical_area.tbPTRehabNoteMgmt SET MgmtCode = 'M09' WHERE RequestNum = 'PT5001' AND SeqNo = 0"),
         {}, true},
        {&kNote, "a management code added",
         QStringLiteral("INSERT INTO clinical_area.tbPTRehabNoteMgmt (RequestNum, SeqNo, MgmtCode) VALUES ('PT5001', 9, 'M10')"),
         {}, true},
        {&kNote, "who saved it and when", note.arg(QStringLiteral("UserID")), {QStringLiteral("0005")}, false},
        {&kNote, "the note removed",
         QStringLiteral("DELETE FROM clinical_area.tbPTRehabNotes WHERE RequestNum = 'PT5001'"), {}, true},
        {&kSheetDate, "the ticks", sheet.arg(QStringLiteral("Flags")), {QStringLiteral("1|").repeated(30), kDay}, true},
        {&kSheetDate, "who saved them", sheet.arg(QStringLiteral("UserID")), {QStringLiteral("0005"), kDay}, false},
        {&kSheetDate, "the date removed",
         QStringLiteral("DELETE FROM clinical_area.tbPTTreatment WHERE IdNum = '100007' AND TreatmentDate = ?"), {kDay}, true},
        {&kSheetDetails, "the physiatrist's code", details.arg(QStringLiteral("DoctorID")), {QStringLiteral("0")}, true},
        {&kSheetDetails, "the physiatrist's name", details.arg(QStringLiteral("Doctor")), {QStringLiteral("DR. OTHER")}, true},
        {&kSheetDetails, "the diagnosis", details.arg(QStringLiteral("Diagnosis")), {QStringLiteral("SCIATICA")}, true},
        {&kSheetDetails, "when it was saved", details.arg(QStringLiteral("UpdatedAt")), {later}, false},
        {&kSoftGoods, "the ticks", goods.arg(QStringLiteral("SoftGoods")), {QStringLiteral("0|1|").repeated(55)}, true},
        {&kSoftGoods, "who saved them", goods.arg(QStringLiteral("UserID")), {QStringLiteral("0005")}, false},
        {&kSoftGoods, "the result removed",
         QStringLiteral("DELETE FROM clinical_area.tbPT_SoftGoods WHERE RequestNum = 'PT9901'"), {}, true},
        {&kGym, "the days", gym.arg(QStringLiteral("Gym")), {QStringLiteral("1|0|").repeated(15)}, true},
        {&kGym, "the alert date", gym.arg(QStringLiteral("AlertDate")), {kDay.addDays(1)}, true},
        {&kGym, "the due date", gym.arg(QStringLiteral("DueDate")), {kDay.addDays(30)}, true},
        {&kGym, "when it was saved", gym.arg(QStringLiteral("SavedAt")), {later}, false},
        {&kTreatment, "the modalities", mod.arg(QStringLiteral("Modalities")), {QStringLiteral("0|1|").repeated(13)}, true},
        {&kTreatment, "the technician", mod.arg(QStringLiteral("UserID")), {QStringLiteral("0005")}, false},
    };

    // A connection separate from conn(), used for every change as the other program's own session.
    auto otherProgram = db().connectAgain();
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.record->name) + ": " + change.what);
        // Reads first, as the window would, then lets the other program change the rows, then
        // tries the save over the now stale reading.
        const auto save = change.record->readForSave(conn());
        // A change that matched no row would leave the save nothing to detect, so each change must
        // touch at least one row.
        ASSERT_GE(otherProgram->exec(change.sql, change.values), 1);
        // Snapshot taken after the change and before the save: a refused save must leave it as it
        // is and an accepted one must alter it. In the diagnosis date-only case the code goes from
        // the 03 an earlier case wrote to one's 04.
        const QString changed = change.record->stored(conn());
        if (change.stopsTheSave) {
            // Only ChangedElsewhere meets this expectation; any other exception, or none, fails
            // it.
            EXPECT_THROW(save(change.record->one), ChangedElsewhere);
            EXPECT_EQ(change.record->stored(conn()), changed) << "nothing replaced";
        } else {
            // A change to stamps, or to a column outside what the record holds, must let the save
            // through.
            EXPECT_NO_THROW(save(change.record->one));
            EXPECT_NE(change.record->stored(conn()), changed);
        }
    }
}

// Waits until the session `pid` waits for a lock that `holder` holds (on
// PostgreSQL, where the other session can be seen waiting); on SQLite, whose
// second writer waits inside its BEGIN, a while.
void untilItWaits(Connection& holder, const QVariant& pid)
{
    // SQLite shows no waiting session, so New York's save gets a fixed half second to reach its
    // BEGIN and wait there.
    if (holder.dialect().isSQLite()) {
        QThread::msleep(500);
        return;
    }
    // On PostgreSQL this polls every 20 ms for an ungranted lock held by New York's backend, which
    // appears once its save blocks on what Manila holds.
    QElapsedTimer waited;
    waited.start();
    while (holder.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"), {pid}).toInt() == 0) {
        // After 20 seconds it records a failure and returns, so Manila's transaction still ends
        // and New York's save can go on.
        if (waited.elapsed() > 20000) {
            ADD_FAILURE() << "the second save never came to wait for the first";
            return;
        }
        QThread::msleep(20);
    }
}

TEST_F(SavedAsRead, OfTwoSavesOfOneRecordInOneSecondTheSecondFindsTheFirstAndStoresNothing)
{
    holdTheRecords(conn());
    for (const RecordKind* kind : kRecords) {
        SCOPED_TRACE(kind->name);
        // Manila reads before New York's thread starts, and saves only after New York has read, so
        // both readings come before either save.
        const auto manilaSave = kind->readForSave(conn());
        // Three one-shot handoffs: New York's backend id sent once it has read, Manila's go-ahead
        // once it holds the record, and what New York was told.
        std::promise<QVariant> newYorkRead;
        std::promise<void> manilaHolds;
        std::promise<QString> newYorkTold;
        // Only the setting text is copied into the thread, which opens its own connection as
        // employee 0002; kind and the promises are taken by reference and stay valid because the
        // thread is joined in the same loop pass.
        std::thread newYork([&, setting = db().settingText()] {
            // Records whether newYorkRead has been set, since a promise can be set only once and
            // the main thread blocks until it is.
            bool read = false;
            try {
                auto ny = Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
                ny->setEmployeeCode(QStringLiteral("0002"));
                // The backend id lets untilItWaits find this session in pg_locks; on SQLite an
                // empty QVariant is sent.
                const QVariant pid = ny->dialect().isSQLite() ? QVariant() : ny->scalar(QStringLiteral("SELECT pg_backend_pid()"));
                const auto save = kind->readForSave(*ny);
                read = true;
                newYorkRead.set_value(pid);
                // Holds New York's save back until Manila has saved inside its still open
                // transaction, so New York's save arrives while the record is held.
                manilaHolds.get_future().wait();
                save(kind->other);
                newYorkTold.set_value(QStringLiteral("saved"));
            } catch (const ChangedElsewhere& e) {
                // Passes on the record name the refusal carries, for comparison with kind->record.
                newYorkTold.set_value(e.record().text);
            } catch (const std::exception& e) {
                // When the failure came before the reading was sent, an empty id is sent so the
                // main thread's wait on newYorkRead ends.
                if (!read)
                    newYorkRead.set_value(QVariant());
                // Any other failure is reported as text beginning "failed: ", which the comparison
                // below then prints.
                newYorkTold.set_value(QStringLiteral("failed: ") + QString::fromUtf8(e.what()));
            }
        });
        // Blocks until New York has read, or has failed before reading.
        const QVariant newYorkSession = newYorkRead.get_future().get();
        bool held = false;
        try {
            // Manila's save runs inside a transaction that stays open while New York waits, and
            // ends when this lambda returns.
            conn().transaction([&] {
                manilaSave(kind->one);
                held = true;
                // Released only after Manila's save has run, so New York's save cannot start
                // before Manila holds the record.
                manilaHolds.set_value();
                // New York's save arrives while this one holds the record.
                untilItWaits(conn(), newYorkSession);
            });
        } catch (const std::exception& e) {
            ADD_FAILURE() << "Manila's save: " << e.what();
        }
        // When Manila's save failed before releasing New York, this releases it so the thread can
        // finish; held keeps the promise from being set twice.
        if (!held)
            manilaHolds.set_value();
        // Joined before the result is read, so New York's save has finished by then.
        newYork.join();
        // New York must have been refused, with this record's name, and must not have saved or
        // failed in any other way.
        EXPECT_EQ(newYorkTold.get_future().get().toStdString(), kind->record.toStdString());
        EXPECT_EQ(kind->value(conn()).toStdString(), kind->one.toStdString());
        // Manila's value must also show on a fresh connection, so it was committed and not visible
        // only to its own session.
        EXPECT_EQ(kind->value(*db().connectAgain()).toStdString(), kind->one.toStdString());
    }
}

} // namespace
