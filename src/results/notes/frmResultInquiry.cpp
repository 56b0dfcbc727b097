/*
 * Shows a modal list of saved results for the rehabilitation object's IdNum. On the first show
 * only, the dialog centres itself on screen and loads the list. Select or a double-click opens the
 * current row through OpenRehabNote and leaves this dialog open. The close button, cmdInquiry[0],
 * rejects the dialog.
 */
#include "results/notes/frmResultInquiry.h"
#include "results/notes/NotesSupport.h"
#include "results/notes/OpenRehabNote.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/twips.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace results {

frmResultInquiry::frmResultInquiry(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResultInquiry"));
    setWindowTitle(QStringLiteral("Result Inquiry"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Result Inquiry    "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setStyleSheet(QStringLiteral("background: #0000C0; color: yellow; font-size: 18pt; font-weight: bold; "
                                         "padding: 6px;"));
    // The icon is a child of the banner label and sits at its left edge. The banner text is
    // right-aligned, so the two do not overlap.
    Image1 = new QLabel(Label1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    Image1->move(10, 6);
    Label1->setMinimumHeight(48);

    Frame1 = new QGroupBox(QStringLiteral("Patient's"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    grdPatientsWithResult = new platform::ui::FlexGrid(Frame1);
    grdPatientsWithResult->setObjectName(QStringLiteral("grdPatientsWithResult"));
    grdPatientsWithResult->setSelectionByRow(true);
    (new QVBoxLayout(Frame1))->addWidget(grdPatientsWithResult);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    cmdInquiry[1] = new QPushButton(QStringLiteral("&Select"), Frame2);
    cmdInquiry[0] = new QPushButton(Frame2);
    cmdInquiry[0]->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdInquiry[0]->setIconSize(QSize(24, 24));
    cmdInquiry[0]->setToolTip(QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout(Frame2);
    buttons->addStretch(1);
    // The order {1, 0} puts Select before Close after the stretch. Each lambda captures its own
    // index, so one slot serves both buttons.
    for (int i : {1, 0}) {
        cmdInquiry[size_t(i)]->setObjectName(QStringLiteral("cmdInquiry(%1)").arg(i));
        cmdInquiry[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdInquiry[size_t(i)]);
        connect(cmdInquiry[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdInquiry_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame1, 1);
    layout->addWidget(Frame2);
    setFixedSize(platform::ui::twipsToPixels(QSize(8460, 6300)));
    connect(grdPatientsWithResult, &platform::ui::FlexGrid::DblClick, this, &frmResultInquiry::OpenSelectedResult);
}

void frmResultInquiry::showEvent(QShowEvent* event)
{
    // showEvent fires on every show. The flag limits centring and loading to the first one, so a
    // later show keeps the list and the position.
    if (!m_loaded) {
        m_loaded = true;
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmResultInquiry::Form_Load()
{
    platform::ui::FlexGrid& grid = *grdPatientsWithResult;
    try {
        auto& rehab = shared::objRehabilitation();
        // CheckStatus reads the results for the current IdNum, and ListDates reshapes those rows
        // before the grid takes them.
        platform::RowSet rows = rehab.CheckStatus(rehab.IdNum());
        grid.bindRows(std::move(ListDates(rows)));
    } catch (const std::exception& e) {
        // On failure the grid is emptied and the message shown; the column widths below are still
        // applied.
        grid.clearRows();
        TellFailure(QStringLiteral("The saved results could not be read."), e);
    }
    // Column 0 gets width 0 and is hidden. Column 1 is wider than the date columns 2 to 8.
    // FitColumnsToText then widens any column whose text would be cut.
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 3000);
    for (int c = 2; c <= 8; ++c)
        grid.setColWidth(c, 2000);
    grid.FitColumnsToText();
}

void frmResultInquiry::cmdInquiry_Click(int index)
{
    // Index 0 is the close button and rejects the dialog; every other index opens the selected
    // result.
    if (index == 0)
        done(QDialog::Rejected);
    else
        OpenSelectedResult();
}

void frmResultInquiry::OpenSelectedResult()
{
    const platform::ui::FlexGrid& grid = *grdPatientsWithResult;
    const int row = grid.Row();
    // Heading rows and a current row past the end open nothing.
    if (row < grid.FixedRows() || row >= grid.Rows())
        return;
    OpenRehabNote(NoteOpener::ResultInquiry, NoteKeys(grid, row, NoteOpener::ResultInquiry), this);
}

} // namespace results
