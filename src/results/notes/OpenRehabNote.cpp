/*
 * Turns a row picked in one of three result lists into an open rehab-notes window. NoteKeys reads
 * the key texts from the grid columns that NoteKeyColumns names for the opener. OpenRehabNote
 * sends those keys to the patient-information procedure and builds a context from the first row it
 * returns. NoteForOpener then drops the request number and discharge note that the chosen window
 * must not receive. Before either window is shown modally, the note's doctor code is written into
 * the shared program values.
 */
#include "results/notes/OpenRehabNote.h"
#include "results/notes/NotesSupport.h"
#include "results/notes/frmRehabNotes.h"
#include "results/notes/frmRehabNotes_Qorin.h"

#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"

namespace results {

QList<int> NoteKeyColumns(NoteOpener opener)
{
    // The PT list gives four texts, so OpenRehabNote takes the four-argument search; the other
    // openers add column 5 as a fifth key and reach the five-argument overload.
    if (opener == NoteOpener::PTListEntry)
        return {2, 4, 7, 8};
    return {2, 4, 7, 8, 5};
}

QStringList NoteKeys(const platform::ui::FlexGrid& grid, int row, NoteOpener opener)
{
    QStringList keys;
    for (int col : NoteKeyColumns(opener))
        keys << grid.TextMatrix(row, col);
    return keys;
}

QString NotesFormName(bool isAllowPTResultEntryNew)
{
    return isAllowPTResultEntryNew ? QStringLiteral("frmRehabNotes_Qorin") : QStringLiteral("frmRehabNotes");
}

RehabNoteContext NoteForOpener(RehabNoteContext note, NoteOpener opener, bool isAllowPTResultEntryNew)
{
    switch (opener) {
    case NoteOpener::ResultEntry:
        break;
    case NoteOpener::PTListEntry:
        note.requestNum.clear();
        note.dischargeNote.clear();
        break;
    case NoteOpener::ResultInquiry:
        // With the setting on, the inquiry keeps its request number, so the newer window shows it;
        // with it off, the older window gets none.
        if (!isAllowPTResultEntryNew)
            note.requestNum.clear();
        break;
    }
    // This runs after the switch for every opener, so even result entry hands the older window an
    // empty discharge note.
    if (!isAllowPTResultEntryNew)
        note.dischargeNote.clear();
    return note;
}

bool OpenRehabNote(NoteOpener opener, const QStringList& keys, QWidget* parent)
{
    auto& v = shared::Values();
    // Fewer than four keys return false before any read, and no message is shown.
    if (keys.size() < 4)
        return false;
    platform::RowSet rs;
    try {
        namespace ca = his::db::clinical_area;
        his::db::Connection& conn = shared::ProgramConnection();
        rs = keys.size() >= 5 ? ca::sp_Search_PTPatientInfo(conn, keys[0], keys[1], keys[2], keys[3], keys[4])
                              : ca::sp_Search_PTPatientInfo(conn, keys[0], keys[1], keys[2], keys[3]);
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The rehab note could not be read."), e);
        return false;
    }
    // No row found means no window and no message; the caller only sees false.
    if (rs.isEmpty())
        return false;

    const bool newer = v.blnIsAllowPTResultEntryNew;
    const RehabNoteContext note = NoteForOpener(RehabNoteContext::fromRow(rs, 0), opener, newer);
    // This is written before the window shows, so strDoctorCode already holds the note's doctor
    // while the window loads.
    v.strDoctorCode = note.doctorCode;
    if (newer) {
        frmRehabNotes_Qorin form(parent);
        form.setNote(note);
        platform::ui::showModal(form);
    } else {
        frmRehabNotes form(parent);
        form.setNote(note);
        platform::ui::showModal(form);
    }
    return true;
}

} // namespace results
