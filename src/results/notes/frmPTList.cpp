/*
 * Fills the shared patient list for the rehab notes and branches each search and each opening on
 * EntryMode. In entry mode it searches requests and opens the chosen note through OpenRehabNote,
 * closing the list when that succeeds. In inquiry mode it searches patients with results and opens
 * frmResultInquiry modally while the list stays open. Form_Load only lays the empty grid out.
 */
#include "results/notes/frmPTList.h"
#include "results/notes/NotesSupport.h"
#include "results/notes/OpenRehabNote.h"
#include "results/notes/frmResultInquiry.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace results {

namespace {
const QString kEntryMode = QStringLiteral("1");
// Nine widths to match layOut's nine columns; columns 0 and 8 get 1 twip, so they stay out of
// sight. The search widths swap columns 3 and 4 and widen column 5.
const QList<int> kOpeningWidths{1, 3300, 1000, 2500, 1000, 1000, 1300, 1200, 1};
const QList<int> kSearchWidths{1, 3300, 1000, 1000, 2500, 1300, 1300, 1200, 1};

void layOut(platform::ui::FlexGrid& grid)
{
    // The grid is reset before any widths are set, so the nine widths meet nine columns.
    grid.Clear();
    grid.setCols(9);
    grid.setRows(2);
}
} // namespace

frmPTList::frmPTList(QWidget* parent) : RehabPatientList(parent)
{
    setObjectName(QStringLiteral("frmPTList"));
    cmdProcess = new QPushButton(QStringLiteral("&Process"), this);
    cmdProcess->setObjectName(QStringLiteral("cmdProcess"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdProcess, cmdClose}) {
        b->setAutoDefault(false);
        b->setFlat(true);
        b->setMinimumWidth(90);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdProcess);
    buttons->addWidget(cmdClose);

    auto* layout = new QGridLayout(this);
    layout->addWidget(fraGuide, 0, 0);
    layout->addWidget(fraSearch, 0, 1);
    layout->addWidget(fraPT, 1, 0, 1, 2);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(1, 1);
    setFixedSize(platform::ui::twipsToPixels(QSize(11910, 7185)));

    connect(cmdProcess, &QPushButton::clicked, this, &frmPTList::cmdProcess_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPTList::cmdClose_Click);
}

bool frmPTList::EntryMode() { return shared::objRehabilitation().blnStatus(); }

void frmPTList::Form_Load()
{
    layOut(*MSHFlexPTList);
    setWidths(kOpeningWidths);
}

void frmPTList::cmdSearch_Click()
{
    layOut(*MSHFlexPTList);
    setWidths(kSearchWidths);
    showRows(
        [this] {
            auto& rehab = shared::objRehabilitation();
            // kEntryMode, "1", goes with the entry-mode search only.
            return EntryMode() ? rehab.LoadPTSearchPatient(txtSearch->text(), kEntryMode)
                               : rehab.SearchPatientWithResult(txtSearch->text());
        },
        kSearchWidths);
}

void frmPTList::MSHFlexPTList_DblClick()
{
    const int row = MSHFlexPTList->Row();
    // Heading rows and a row past the end open nothing.
    if (row < MSHFlexPTList->FixedRows() || row >= MSHFlexPTList->Rows())
        return;
    if (!EntryMode()) {
        // The result inquiry reads the admission from the data class.
        shared::objRehabilitation().setIdNum(MSHFlexPTList->TextMatrix(row, 4));
        frmResultInquiry inquiry(this);
        platform::ui::showModal(inquiry);
        return;
    }
    // done(Accepted) runs only when the note opened; otherwise the list stays open for another
    // choice.
    if (OpenRehabNote(NoteOpener::PTListEntry, NoteKeys(*MSHFlexPTList, row, NoteOpener::PTListEntry), this))
        done(QDialog::Accepted);
}

void frmPTList::cmdClose_Click() { done(QDialog::Rejected); }

} // namespace results
