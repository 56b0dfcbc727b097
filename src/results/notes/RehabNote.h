#pragma once
// A rehab note as the notes windows hold it: what the opener reads of the
// chosen request (RehabNoteContext) and what a save stores (RehabNoteEntry),
// and the save itself, which runs without any window.
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "shared/rights/RightCodes.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

namespace his::db { class Connection; }
namespace platform { class RowSet; }

namespace results {

// The request and its note, as a notes window is filled from it.
struct RehabNoteContext {
    QString lastName, firstName, middleName;
    QString hospNum;     // "Hospital No."
    QString idNum;       // "Admission No."
    QString doctorName;  // "Doctor"
    QString doctorCode;
    QString itemCode;    // the therapy procedure's code (hidden)
    QString roomId;      // "Room"
    QString refNum;      // the reference number (charge slip) of the request
    QString procedure;   // the therapy procedure's name
    QDateTime transDate; // "Date"
    QDateTime resultDate;  // "Posted"
    QString initial, progress, endorsement;
    QString requestNum;    // "Request No.:"
    QString dischargeNote;

    // The first row of the patient-information call; an empty row gives
    // empty texts.
    static RehabNoteContext fromRow(const platform::RowSet& rows, int row);
};

// What one save stores, in the order of the save statement.
struct RehabNoteEntry {
    QString hospNum, idNum, itemCode, refNum, doctorCode;
    QDateTime date;
    QString initial;
    std::array<QString, 10> managementCodes;
    QString progress, endorsement, employeeCode, dischargeNote, requestNum;
    // The note the save stores over, as the window read it (none stored:
    // empty).
    std::optional<his::db::clinical_area::StoredRehabNote> asRead;
};

// A note in words, for the question after a save that met the note changed
// at another workstation: its doctor, date, texts (each cut after a few
// lines' worth) and management codes.
QString NoteWords(const his::db::clinical_area::StoredRehabNote& note);
QString NoteWords(const RehabNoteEntry& entry);

// The rights of the roads into note entry: "Rehab. Notes" (4), the Notes
// button (6) and "Result Entry" (7). A user holding any of them may save a
// note; the result inquiry shows a note to anyone, read-only without them.
const std::vector<shared::Right>& NoteEntryRights();

// Stores the note, its management codes, its logbook mark and a progress
// entry in one transaction: all of it, or (on an error, which passes to the
// caller naming the step that failed) nothing. A note changed elsewhere
// since entry.asRead was read stops it with his::db::ChangedElsewhere. The entry's employee must
// hold one of NoteEntryRights (checked first inside the transaction;
// shared::RightRefused otherwise).
void SaveRehabNote(his::db::Connection& conn, const RehabNoteEntry& entry);

} // namespace results
