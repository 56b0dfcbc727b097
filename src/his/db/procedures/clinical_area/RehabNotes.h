#pragma once
// CLINICAL_AREA: the rehab note of one PT request (initial evaluation,
// progress notes, endorsements, discharge note and up to ten management
// codes), the management codes offered, and the progress entries the notes
// windows add. Texts are stored exactly as typed.
#include "his/db/Connection.h"
#include "his/db/SavedAsRead.h"

#include <QDateTime>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace his::db::clinical_area {

// The note of one request, as the notes windows are filled from it: the
// logbook row of `requestNum` (when it is empty, the first row of the
// admission or visit `idNum` under slip `refNum`, and of item `itemId` when
// given) with its note, if one is written. Every key text given must match
// the row. One row or none; columns "LastName", "FirstName", "MiddleName",
// "Hospital", "ADM", "DOCTORNAME" ("LAST ,FIRST MIDDLE"), "Doctor" (code),
// "Code" (the exam), "RoomID", "REFERENCE" (the slip), "Procedure",
// "TRANSDATE" (the note's date, else the posting time), "RESULTDATE" (when
// the result was written, else the server's now), "Initial", "Progress",
// "ENDORSEMENT", "Tran" (the request number), "DischargeNotes". The doctor
// is the note's, else the requesting doctor. Null texts read "".
RowSet sp_Search_PTPatientInfo(Connection& conn, const QString& hospNum, const QString& idNum, const QString& refNum,
                               const QString& requestNum);
RowSet sp_Search_PTPatientInfo(Connection& conn, const QString& hospNum, const QString& idNum, const QString& refNum,
                               const QString& requestNum, const QString& itemId);

// The management codes of the note of (idNum, refNum, itemId): posted "Y"
// the note's codes in the order they were posted; "N" the active codes not
// posted on it (every active code when there is no note). Columns "CODE",
// "DESCRIPTION". Any other flag is refused.
RowSet sp_Get_PTPatientManagement(Connection& conn, const QString& idNum, const QString& refNum,
                                  const QString& itemId, const QString& posted);

// Every active management code, by code. Columns "CODE", "DESCRIPTION".
RowSet sp_Get_PTManagement(Connection& conn);

// A request's note as stored, as a save compares it with what its window
// read (his/db/SavedAsRead.h): the note's own texts, its doctor and date,
// and its management codes.
struct StoredRehabNote {
    QString DoctorID;
    QDateTime TransDate;
    QString InitialEvaluation, Progress, Endorsement, DischargeNote;
    std::vector<std::pair<int, QString>> ManagementCodes;  // (SeqNo, MgmtCode), by SeqNo
    bool operator==(const StoredRehabNote&) const = default;
};

// The note sp_Save_PT_RehabNotes would store over: the one under
// RequestNum, else the one of (IdNum, RefNum, ItemID); nullopt when there is
// none yet.
std::optional<StoredRehabNote> StoredRehabNoteOf(Connection& conn, const QString& IdNum, const QString& RefNum,
                                                 const QString& ItemID, const QString& RequestNum);
// How a message names the record: "The rehab note of request PT123".
RecordName RehabNoteRecordName(const QString& requestNum);

// Stores the note of a request, in one transaction (the caller's, when it
// has one). The note is found by `RequestNum`, else by (IdNum, RefNum,
// ItemID); a new note takes `RequestNum`, or, when that is empty, the
// request of (IdNum, RefNum, ItemID) in the logbook (none is an error). Its
// management codes are replaced by the non-empty ones of ManagementCodes,
// each kept at its position. When RequestNum is given, its logbook row (not
// a cancelled one) is marked as resulted: ResultStatus "W", ResultDate the
// server's now; a request number with no logbook row marks nothing. A
// failure names the step that failed. The note is written on a posted
// charge: a request whose charge was cancelled since the window read it
// refuses the save (his::db::SaveRefused, clinical_area/PostedRequest.h). The note is stored over `AsRead`, the
// note as the window read it (StoredRehabNoteOf; nullopt: none was
// stored): a note changed, written or removed since then stops the save with
// ChangedElsewhere, and nothing is stored.
void sp_Save_PT_RehabNotes(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& ItemID,
                           const QString& RefNum, const QString& DoctorID, const QDateTime& TransDate,
                           const QString& InitialEvaluation, const std::array<QString, 10>& ManagementCodes,
                           const QString& Progress, const QString& Endorsement, const QString& EmployeeID,
                           const QString& DischargeNote, const QString& RequestNum,
                           const std::optional<StoredRehabNote>& AsRead);

// Adds one progress entry of an admission or visit (numbered from the
// series PROGRESS, saved by the connection's employee).
void sp_Save_PTProgress(Connection& conn, const QDateTime& ProgressDate, const QString& IdNum,
                        const QString& InitialEvaluation, const QString& Progress, const QString& Endorsement);

} // namespace his::db::clinical_area
