/*
 * Lists the active note templates in a grid and hands the chosen template's text back to the notes
 * window. The constructor builds the panel hidden; the window calls LoadInterpretations and then
 * ShowCentred to open it. Typing in the search box reads the list again with its text. A click
 * previews the current template's interpretation, and a double-click reads it again, hides the
 * panel and emits Picked. Down in the search box moves to the grid, and Escape or the close button
 * hides the panel.
 */
#include "results/notes/InterpretationPicker.h"
#include "results/notes/NotesSupport.h"

#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/NoteTemplates.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/twips.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace results {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
namespace ca = his::db::clinical_area;

namespace {

// The picker's failures: the text and the error, an OK button, no title of
// its own.
void tell(const QString& text, const std::exception& e)
{
    // The error text follows a blank line after the message.
    MsgBox(text + QStringLiteral("\n\n") + QString::fromUtf8(e.what()), MsgBoxStyle::OKOnly);
}

} // namespace

InterpretationPicker::InterpretationPicker(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pctInterpretations"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#pctInterpretations { border: 2px solid #000080; background: palette(window); }"));
    // The size is in twips, converted to pixels.
    resize(platform::ui::twipsToPixels(QSize(10245, 8385)));

    Label33 = new QLabel(QStringLiteral("Coded Interpretations"), this);
    Label33->setObjectName(QStringLiteral("Label33"));
    Label33->setStyleSheet(QStringLiteral("background: #000080; color: white; font-weight: bold; padding: 4px;"));
    Image8 = new QToolButton(this);
    Image8->setObjectName(QStringLiteral("Image8"));
    Image8->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    Image8->setAutoRaise(true);
    Image8->setToolTip(QStringLiteral("Close"));
    auto* searchLabel = new QLabel(QStringLiteral("Search( Description)"), this);
    txtInterpretSearch = new QLineEdit(this);
    txtInterpretSearch->setObjectName(QStringLiteral("txtInterpretSearch"));
    searchLabel->setBuddy(txtInterpretSearch);
    grdInterpretations = new platform::ui::FlexGrid(this);
    grdInterpretations->setObjectName(QStringLiteral("grdInterpretations"));
    grdInterpretations->setSelectionByRow(true);
    txtInterpretPreview = platform::ui::multiLineBox(this, QStringLiteral("txtInterpretPreview"));
    txtInterpretPreview->setReadOnly(true);
    txtInterpretPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInterpretPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInterpretPreview->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label33, 0, 0, 1, 2);
    layout->addWidget(Image8, 0, 2);
    layout->addWidget(searchLabel, 1, 0);
    layout->addWidget(txtInterpretSearch, 1, 1, 1, 2);
    layout->addWidget(grdInterpretations, 2, 0, 1, 3);
    layout->addWidget(txtInterpretPreview, 3, 0, 1, 3);
    layout->setRowStretch(2, 3);
    layout->setRowStretch(3, 2);
    layout->setColumnStretch(1, 1);
    // The panel starts hidden; ShowCentred makes it visible.
    hide();

    connect(Image8, &QToolButton::clicked, this, &InterpretationPicker::Image8_Click);
    connect(grdInterpretations, &platform::ui::FlexGrid::Click, this, &InterpretationPicker::grdInterpretations_Click);
    connect(grdInterpretations, &platform::ui::FlexGrid::DblClick, this, &InterpretationPicker::grdInterpretations_DblClick);
    connect(txtInterpretSearch, &QLineEdit::textChanged, this, &InterpretationPicker::txtInterpretSearch_Change);
    // The filter gives the search box its Down and Escape keys (see eventFilter).
    txtInterpretSearch->installEventFilter(this);
}

bool InterpretationPicker::LoadInterpretations()
{
    try {
        // The search box's text goes to the query as it stands.
        grdInterpretations->bindRows(ca::PTNotesActive(shared::ProgramConnection(), txtInterpretSearch->text()));
        FormatInterpretationGrid();
    } catch (const std::exception& e) {
        tell(QStringLiteral("The templates could not be listed."), e);
        return false;
    }
    return true;
}

void InterpretationPicker::FormatInterpretationGrid()
{
    platform::ui::FlexGrid& g = *grdInterpretations;
    for (int c = 1; c < g.Cols(); ++c)
        g.setCellFontBold(0, c, true);
    // Row 1 is the first template; with only the header there is no row to select.
    if (g.Rows() > 1)
        g.setRow(1);
    g.setCol(1);
    // Column 0 is kept narrow; column 2 holds the code that currentCode reads.
    g.setColWidth(0, 200);
    g.setColWidth(1, 4500);
    g.setColWidth(2, 1000);
}

void InterpretationPicker::ShowCentred()
{
    Label33->setText(QStringLiteral("Coded Interpretations/Templates"));
    if (QWidget* w = parentWidget())
        move((w->width() - width()) / 2, (w->height() - height()) / 2);
    show();
    // Raised above its sibling widgets, since the panel lies over the notes window.
    raise();
}

QString InterpretationPicker::currentCode() const
{
    const int row = grdInterpretations->Row();
    // Row 0 is the header, so no template is current.
    if (row < 1)
        return {};
    return grdInterpretations->TextMatrix(row, 2).trimmed();
}

void InterpretationPicker::PreviewInterpretation()
{
    if (grdInterpretations->Row() < 1)
        return;
    try {
        const platform::RowSet rs = ca::PTNoteInterpretation(shared::ProgramConnection(), currentCode());
        // When no row comes back, the preview keeps its old text.
        if (!rs.isEmpty())
            txtInterpretPreview->setPlainText(rs.text(0, QStringLiteral("Interpretation")));
    } catch (const std::exception& e) {
        tell(QStringLiteral("The template could not be read."), e);
    }
}

void InterpretationPicker::grdInterpretations_DblClick()
{
    if (grdInterpretations->Row() < 1) {
        MsgBox(QStringLiteral("No selected data"), MsgBoxStyle::OKOnly);
        return;
    }
    // The code is read as the text it is, as the preview reads it.
    platform::RowSet rs;
    try {
        rs = ca::PTNoteInterpretation(shared::ProgramConnection(), currentCode());
    } catch (const std::exception& e) {
        tell(QStringLiteral("The template could not be read."), e);
    }
    // The panel hides even when the read failed; rs is then empty and Picked is not emitted.
    hide();
    if (!rs.isEmpty())
        emit Picked(rs.text(0, QStringLiteral("Interpretation")));
}

void InterpretationPicker::txtInterpretSearch_Change()
{
    try {
        // This runs on every change of the search text, so each keystroke reads the list again.
        grdInterpretations->bindRows(ca::PTNotesActive(shared::ProgramConnection(), txtInterpretSearch->text()));
    } catch (const std::exception& e) {
        tell(QStringLiteral("The templates could not be listed."), e);
    }
}

bool InterpretationPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtInterpretSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down) {
            grdInterpretations->setFocus();
            // Returning true consumes the key, so the line edit never sees Down or Escape; other
            // keys go on to the base filter.
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace results
