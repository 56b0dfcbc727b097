#pragma once
// The one road from a result list to a rehab note. The result-entry list,
// the PT patient list in entry mode and the result inquiry each hand over
// the key texts of the chosen row; the note is read, the notes window that
// the hospital setting isAllowPTResultEntryNew chooses is filled and shown
// modally. The lists differ only in what the table below says:
//
//                       key columns    request number      discharge note
//   result entry        2 4 7 8 5      both windows        newer window
//   PT list, entry      2 4 7 8        neither             neither
//   result inquiry      2 4 7 8 5      newer window only   newer window
//
// (The older window never shows or saves a discharge note.) What stays open
// afterwards is the list's own business.
#include "results/notes/RehabNote.h"

#include <QList>
#include <QStringList>

class QWidget;

namespace platform::ui { class FlexGrid; }

namespace results {

enum class NoteOpener { ResultEntry, PTListEntry, ResultInquiry };

// The grid columns whose texts key the note, in the order they are sent.
QList<int> NoteKeyColumns(NoteOpener opener);
// Those texts of one grid row.
QStringList NoteKeys(const platform::ui::FlexGrid& grid, int row, NoteOpener opener);

// The notes window the setting chooses: "frmRehabNotes_Qorin" when on,
// "frmRehabNotes" when off.
QString NotesFormName(bool isAllowPTResultEntryNew);
// What that window receives of the note from this opener.
RehabNoteContext NoteForOpener(RehabNoteContext note, NoteOpener opener, bool isAllowPTResultEntryNew);

// Reads the note of `keys` (four or five texts), sets strDoctorCode to its
// doctor, and shows the chosen notes window modally over `parent`. False,
// with nothing shown, when no note is found (a read that fails is shown).
bool OpenRehabNote(NoteOpener opener, const QStringList& keys, QWidget* parent);

} // namespace results
