// The saves that replace a patient's record in place store over it only as it
// was read: a change that another program makes on its own connection, with
// plain SQL and no knowledge of the rule, to any column of what the record
// holds (a code, a text, a tick, a date, a management code, the row itself)
// between the read and the save stops the save, which then stores nothing;
// a change to who saved it or when does not.
#include "checklist_support.h"
#include "his/db/SavedAsRead.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "his/db/procedures/patient_data/Precautions.h"
#include "testkit/TestDatabase.h"

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace his::db;
using namespace checklist_fixture;
namespace ca = his::db::clinical_area;
namespace pd = his::db::patient_data;

const QString kWard = QString::fromLatin1(demo::cases::OpenWardC);        // 100003
const QString kSheet = QString::fromLatin1(demo::cases::ResultsToRecord);  // 100007, patient 0000007
const QString kHospNum = QStringLiteral("0000007");
const QDate kDay(2026, 12, 10);

// A record as one of its windows reads and saves it.
struct RecordKind {
    const char* name;
    // Reads the record as its window does and gives the save over that
    // reading.
    std::function<std::function<void()>(Connection&)> readForSave;
    // Everything its rows hold, stamps included.
    std::function<QString(Connection&)> stored;
};

QString rowsOf(Connection& c, const QString& sql, const QVariantList& keys)
{
    const RowSet rows = c.query(sql, keys);
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int col = 0; col < rows.columnCount(); ++col)
            out << rows.text(r, col);
    return out.join(u'|');
}

const RecordKind kDiagnosis{
    "PT diagnosis",
    [](Connection& c) -> std::function<void()> {
        const pd::PTDiagnosisRecord read = pd::PTDiagnosisOf(c, kWard)->record();
        return [&c, read] { pd::StorePTDiagnosis(c, kWard, QStringLiteral("04"), QString(), std::nullopt, read); };
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM patient_data.tbPatient WHERE IdNum = ?"), {kWard});
    }};

const RecordKind kPrecautions{
    "precautions",
    [](Connection& c) -> std::function<void()> {
        const QString read = pd::GetPrecaution(c, kWard);
        return [&c, read] { pd::SavePrecautions(c, kWard, QStringLiteral("Saved over what was read."), read); };
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM patient_data.tbPatientHistory WHERE IDNum = ?"), {kWard});
    }};

const RecordKind kNote{
    "rehab note",
    [](Connection& c) -> std::function<void()> {
        const auto read = ca::StoredRehabNoteOf(c, QStringLiteral("100001"), QStringLiteral("C1001P"),
                                                QStringLiteral("1001"), QStringLiteral("PT5001"));
        return [&c, read] {
            ca::sp_Save_PT_RehabNotes(c, QStringLiteral("0000001"), QStringLiteral("100001"), QStringLiteral("1001"),
                                      QStringLiteral("C1001P"), QStringLiteral("295"),
                                      QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QStringLiteral("Saved evaluation."),
                                      {QStringLiteral("M02")}, QStringLiteral("Saved progress."), QString(),
                                      QStringLiteral("0001"), QString(), QStringLiteral("PT5001"), read);
        };
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTRehabNotes WHERE RequestNum = 'PT5001'"), {})
               + u'#'
               + rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTRehabNoteMgmt WHERE RequestNum = 'PT5001' "
                                          "ORDER BY SeqNo"),
                        {});
    }};

const RecordKind kSheetDate{
    "treatment sheet date",
    [](Connection& c) -> std::function<void()> {
        const auto ticks = ca::StoredSheetTicks(c, ca::TreatmentSheetKind::Equipment, kSheet);
        const auto day = ticks.find(kDay);
        const std::optional<QString> read = day == ticks.end() ? std::nullopt : std::optional<QString>(day->second);
        return [&c, read] {
            ca::sp_Save_PT_Treatment(c, kHospNum, kSheet, kDay, kDay, kDay, QStringLiteral("0001"),
                                     QStringLiteral("0|1|").repeated(15), read);
        };
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTTreatment WHERE IdNum = ? AND TreatmentDate = ?"),
                      {kSheet, kDay});
    }};

const RecordKind kSheetDetails{
    "modalities sheet's physiatrist and diagnosis",
    [](Connection& c) -> std::function<void()> {
        const auto read = ca::TreatmentByModDetails(c, kSheet);
        return [&c, read] {
            ca::sp_Save_PT_Others(c, kHospNum, kSheet, QStringLiteral("296"), QStringLiteral("DR. SAVED"),
                                  QStringLiteral("SAVED DIAGNOSIS"), read);
        };
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPTByModDetails WHERE Idnum = ?"), {kSheet});
    }};

const RecordKind kSoftGoods{
    "soft goods",
    [](Connection& c) -> std::function<void()> {
        const auto read = ca::StoredSoftGoods(c, QStringLiteral("PT9901"));
        return [&c, read] {
            ca::spPT_SaveSoftGoods(c, kHospNum, kSheet, QStringLiteral("PT9901"), QStringLiteral("1|").repeated(111),
                                   QStringLiteral("0001"), read);
        };
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_SoftGoods WHERE RequestNum = 'PT9901'"), {});
    }};

const RecordKind kGym{
    "gym sheet",
    [](Connection& c) -> std::function<void()> {
        const auto read = ca::StoredGym(c, QStringLiteral("PT9902"));
        return [&c, read] {
            ca::spPT_SaveGym(c, kHospNum, kSheet, QStringLiteral("PT9902"), QStringLiteral("1|").repeated(31),
                             QStringLiteral("0001"), kDay, kDay.addDays(3), read);
        };
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_Gym WHERE RequestNum = 'PT9902'"), {});
    }};

const RecordKind kTreatment{
    "modality treatment",
    [](Connection& c) -> std::function<void()> {
        const auto read = ca::StoredModalities(c, QStringLiteral("PT9903"), std::nullopt);
        return [&c, read] {
            ca::spPT_SaveModalities(c, QStringLiteral("1"), kHospNum, kSheet, QStringLiteral("PT9903"),
                                    QStringLiteral("1|").repeated(26), QStringLiteral("0001"), QString(),
                                    read ? std::optional<QString>(read->Modalities) : std::nullopt);
        };
    },
    [](Connection& c) {
        return rowsOf(c, QStringLiteral("SELECT * FROM clinical_area.tbPT_Modalities WHERE RequestNum = 'PT9903'"), {});
    }};

// What another program does between the read and the save.
struct Change {
    const RecordKind* record;
    const char* what;
    QString sql;
    QVariantList values;
    bool stopsTheSave;
};

class SavedAsRead : public testkit::DbTest {};

TEST_F(SavedAsRead, AChangeToWhatTheRecordHoldsStopsTheSaveAndAChangeOfItsStampsDoesNot)
{
    // The records, as the hospital holds them before the day's work.
    pd::StorePTDiagnosis(conn(), kWard, QStringLiteral("00"), QStringLiteral("POST-OP KNEE"), std::nullopt,
                         pd::PTDiagnosisOf(conn(), kWard)->record());
    pd::SavePrecautions(conn(), kWard, QStringLiteral("Watch the left knee."), pd::GetPrecaution(conn(), kWard));
    ca::sp_Save_PT_Treatment(conn(), kHospNum, kSheet, kDay, kDay, kDay, QStringLiteral("0002"),
                             QStringLiteral("1|0|").repeated(15), std::nullopt);
    ca::sp_Save_PT_Others(conn(), kHospNum, kSheet, QStringLiteral("295"), QStringLiteral("DR. JOSE RIZAL"),
                          QStringLiteral("LOW BACK PAIN"), std::nullopt);
    addRequest(conn(), QStringLiteral("PT9901"), kSheet, kHospNum, kSoftGoodsExam);
    addRequest(conn(), QStringLiteral("PT9902"), kSheet, kHospNum, kGymExam);
    addRequest(conn(), QStringLiteral("PT9903"), kSheet, kHospNum, kModalitiesExam);
    ca::spPT_SaveSoftGoods(conn(), kHospNum, kSheet, QStringLiteral("PT9901"), QStringLiteral("0|").repeated(111),
                           QStringLiteral("0002"), std::nullopt);
    ca::spPT_SaveGym(conn(), kHospNum, kSheet, QStringLiteral("PT9902"), QStringLiteral("0|").repeated(31),
                     QStringLiteral("0002"), kDay, kDay.addDays(7), std::nullopt);
    ca::spPT_SaveModalities(conn(), QStringLiteral("0"), kHospNum, kSheet, QStringLiteral("PT9903"),
                            QStringLiteral("0|").repeated(26), QStringLiteral("0002"), QString(), std::nullopt);

    const QDateTime later(QDate(2026, 12, 15), QTime(10, 0));
    const QString note = QStringLiteral("UPDATE clinical_area.tbPTRehabNotes SET %1 = ? WHERE RequestNum = 'PT5001'");
    const QString sheet =
        QStringLiteral("UPDATE clinical_area.tbPTTreatment SET %1 = ? WHERE IdNum = '100007' AND TreatmentDate = ?");
    const QString details = QStringLiteral("UPDATE clinical_area.tbPTByModDetails SET %1 = ? WHERE Idnum = '100007'");
    const QString goods = QStringLiteral("UPDATE clinical_area.tbPT_SoftGoods SET %1 = ? WHERE RequestNum = 'PT9901'");
    const QString gym = QStringLiteral("UPDATE clinical_area.tbPT_Gym SET %1 = ? WHERE RequestNum = 'PT9902'");
    const QString mod = QStringLiteral("UPDATE clinical_area.tbPT_Modalities SET %1 = ? WHERE RequestNum = 'PT9903'");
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

    auto otherProgram = db().connectAgain();
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.record->name) + ": " + change.what);
        const std::function<void()> save = change.record->readForSave(conn());
        ASSERT_GE(otherProgram->exec(change.sql, change.values), 1);
        const QString changed = change.record->stored(conn());
        if (change.stopsTheSave) {
            EXPECT_THROW(save(), ChangedElsewhere);
            EXPECT_EQ(change.record->stored(conn()), changed) << "nothing replaced";
        } else {
            EXPECT_NO_THROW(save());
            EXPECT_NE(change.record->stored(conn()), changed);
        }
    }
}

} // namespace
