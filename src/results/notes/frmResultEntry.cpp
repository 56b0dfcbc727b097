/*
 * Lays out the patient-list frames inherited from RehabPatientList and fills its grid from
 * LoadPTPatient in entry mode "1" with the typed search text. Form_Load only calls
 * cmdSearch_Click, so opening and searching share one path. Double-clicking a data row hands that
 * row's keys to OpenRehabNote.
 */
#include "results/notes/frmResultEntry.h"
#include "results/notes/NotesSupport.h"
#include "results/notes/OpenRehabNote.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/twips.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace results {

namespace {
// The entry mode's code for the list procedure.
const QString kEntryMode = QStringLiteral("1");
// Columns 0 and 8 get a width of 1, which keeps them out of sight. The same list goes to both
// setWidths and showRows.
const QList<int> kWidths{1, 3300, 1000, 2500, 1000, 1000, 1300, 1300, 1, 2800};
} // namespace

frmResultEntry::frmResultEntry(QWidget* parent) : RehabPatientList(parent)
{
    setObjectName(QStringLiteral("frmResultEntry"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(fraGuide, 0, 0);
    layout->addWidget(fraSearch, 0, 1);
    layout->addWidget(fraPT, 1, 0, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(1, 1);
    setFixedSize(platform::ui::twipsToPixels(QSize(14685, 7185)));
}

void frmResultEntry::Form_Load() { cmdSearch_Click(); }

void frmResultEntry::cmdSearch_Click()
{
    // The grid is cleared before the reload, so a failed load leaves it empty rather than stale.
    MSHFlexPTList->Clear();
    setWidths(kWidths);
    showRows([this] { return shared::objRehabilitation().LoadPTPatient(kEntryMode, txtSearch->text()); }, kWidths);
}

void frmResultEntry::MSHFlexPTList_DblClick()
{
    const int row = MSHFlexPTList->Row();
    // Heading rows lie below FixedRows(), and a current row at or past Rows() has no data, so both
    // cases open nothing.
    if (row < MSHFlexPTList->FixedRows() || row >= MSHFlexPTList->Rows())
        return;
    OpenRehabNote(NoteOpener::ResultEntry, NoteKeys(*MSHFlexPTList, row, NoteOpener::ResultEntry), this);
}

} // namespace results
