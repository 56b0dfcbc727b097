/*
 * Serves as a base dialog for picking one code from a searchable list, with every widget placed at
 * a fixed position in twips. Each show runs Form_Load, which clears the result, fills the grid
 * through records(m_criteria) unless search is disabled, and selects the first data row. The event
 * filter sets m_typed on keystrokes in the search box, so textChanged reloads the list only for
 * user typing. Text the dialog writes through setSearchText, such as a row's column 1 after a row
 * change, never reloads. Select stores the resultColumn text of the current row and accepts; every
 * kind of rejection clears the result.
 */
#include "shared/codes/CodePickerDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shared {

using platform::ui::FlexGrid;
using platform::ui::twipsRect;

CodePickerDialog::CodePickerDialog(const QString& objectName, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    // The flags give the dialog a fixed-size frame with a title and a close box; the size is then
    // fixed from kWidth and kHeight in twips.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::ui::twipsToPixels(QSize(kWidth, kHeight)));

    QFont title(QStringLiteral("Tahoma"), 18, QFont::Bold);
    lblSTitle = new QLabel(QStringLiteral("Products"), this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->setFont(title);
    lblSTitle->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
    // The grey title sits 20 twips right of and below lblTitle, which is created later and drawn
    // over it, so the grey copy shows as a shadow.
    lblSTitle->setGeometry(twipsRect(1020, 150, 6000, 495));
    lblTitle = new QLabel(QStringLiteral("Products"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(title);
    lblTitle->setGeometry(twipsRect(1000, 130, 6000, 495));
    imgTitle = new QLabel(this);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setGeometry(twipsRect(180, 120, 720, 600));
    lblHospital = new QLabel(QStringLiteral("#Hospital#"), this);
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    lblHospital->setGeometry(twipsRect(1020, 660, 6000, 255));

    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    txtSearchStr->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    txtSearchStr->setGeometry(twipsRect(180, 1080, 5800, 315));
    chkAutoSearch = new QCheckBox(QStringLiteral("AutoSearch"), this);
    chkAutoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    chkAutoSearch->setChecked(true);
    chkAutoSearch->setGeometry(twipsRect(6120, 1080, 1900, 315));

    fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    fraDispWinFrame->setGeometry(twipsRect(180, 1500, 8040, 4260));
    grdDispWindow = new FlexGrid(fraDispWinFrame);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setSelectionByRow(true);
    grdDispWindow->setGeometry(twipsRect(120, 240, 7800, 3900));

    imgHelpTip = new QLabel(this);
    imgHelpTip->setObjectName(QStringLiteral("imgHelpTip"));
    imgHelpTip->setGeometry(twipsRect(180, 5940, 360, 360));
    lblHelpTip = new QLabel(QStringLiteral("Help Tip"), this);
    lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    lblHelpTip->setToolTip(QStringLiteral("Type the first letters to narrow the list; Down arrow goes to the list; "
                                          "Enter or a double click selects."));
    lblHelpTip->setGeometry(twipsRect(600, 5970, 3000, 315));

    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setAutoDefault(false);
    cmdSelect->setGeometry(twipsRect(5280, 5880, 1380, 435));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdCancel->setGeometry(twipsRect(6780, 5880, 1380, 435));

    // The filter selects the search text on focus and handles Down, Enter and typed keys before
    // the line edit sees them.
    txtSearchStr->installEventFilter(this);
    // Enter in the list selects its row.
    grdDispWindow->setKeysActedOn(platform::ui::GridKey::Enter);
    // Key code 13 is Enter. It selects only while Select is enabled, which is the same rule that
    // double-click uses.
    connect(grdDispWindow, &FlexGrid::KeyPress, this, [this](int keyAscii, const QString&) {
        if (keyAscii == 13 && cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    connect(txtSearchStr, &QLineEdit::textChanged, this, &CodePickerDialog::txtSearchStr_Change);
    connect(cmdSelect, &QPushButton::clicked, this, &CodePickerDialog::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CodePickerDialog::cmdCancel_Click);
    connect(grdDispWindow, &FlexGrid::DblClick, this, &CodePickerDialog::grdDispWindow_DblClick);
    connect(grdDispWindow, &FlexGrid::RowColChange, this, &CodePickerDialog::grdDispWindow_RowColChange);
}

void CodePickerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Form_Load runs on every show, not only the first, so each showing starts with no result and
    // a reloaded list.
    Form_Load();
}

void CodePickerDialog::Form_Load()
{
    // A new showing has chosen nothing yet.
    m_valid = false;
    m_resultCode.clear();
    m_typed = false;

    lblHospital->setText(Values().strCompanyName);
    setWindowTitle(m_searchCaption);
    lblSTitle->setText(m_searchCaption);
    lblTitle->setText(m_searchCaption);

    // While m_loading is true, row changes caused by loading and by setRow do not copy text into
    // the search box.
    m_loading = true;
    setSearchText(m_criteria);
    txtSearchStr->setEnabled(!m_disableSearch);
    // With search disabled the grid is emptied, nothing is read, and focus goes to the grid
    // instead of the box.
    if (m_disableSearch)
        grdDispWindow->clearRows();
    else
        Load_RecordsList();

    // Row 0 is the heading. Its cells from column 1 on are set bold; column 0 is skipped.
    for (int c = 1; c < grdDispWindow->Cols(); ++c)
        grdDispWindow->setCellFontBold(0, c, true);
    // Row 1 is the first data row, because hasDataRow counts row 0 as the heading.
    if (hasDataRow())
        grdDispWindow->setRow(1);
    if (grdDispWindow->Cols() > 1)
        grdDispWindow->setCol(1);
    layOutColumns();
    m_loading = false;

    if (m_disableSearch)
        grdDispWindow->setFocus();
    else
        txtSearchStr->setFocus();
}

bool CodePickerDialog::hasDataRow() const
{
    // This assumes exactly one heading row, so a grid with only its heading counts as empty.
    return grdDispWindow->Rows() > 1;
}

void CodePickerDialog::Load_RecordsList()
{
    platform::RowSet rows;
    try {
        // records comes from the subclass. If it throws, the grid keeps its earlier rows and
        // Select reflects whether any remain.
        rows = records(m_criteria);
    } catch (const std::exception& e) {
        // The list keeps what it showed; the search text stays as typed.
        platform::ui::MsgBox(QStringLiteral("The codes could not be read.\n\n") + QString::fromUtf8(e.what()),
                             platform::ui::MsgBoxStyle::Critical, m_searchCaption);
        cmdSelect->setEnabled(hasDataRow());
        return;
    }
    // Binding new rows can reset cell formatting and widths, so the heading bolding and column
    // layout are redone.
    grdDispWindow->bindRows(std::move(rows));
    for (int c = 1; c < grdDispWindow->Cols(); ++c)
        grdDispWindow->setCellFontBold(0, c, true);
    layOutColumns();
    cmdSelect->setEnabled(hasDataRow());
}

void CodePickerDialog::layOutColumns()
{
    // Only the first three columns take widths from columnWidths; any further columns keep the
    // width they had.
    const std::array<int, 3> widths = columnWidths();
    for (int c = 0; c < 3 && c < grdDispWindow->Cols(); ++c)
        grdDispWindow->setColWidth(c, widths[size_t(c)]);
    // A description the widths would cut is shown whole.
    grdDispWindow->FitColumnsToText();
}

void CodePickerDialog::setSearchText(const QString& text)
{
    // A change the window makes itself is never taken for typing.
    const bool typed = m_typed;
    // m_typed is cleared during setText so that txtSearchStr_Change returns early, and its earlier
    // value is put back afterwards.
    m_typed = false;
    txtSearchStr->setText(text);
    m_typed = typed;
}

void CodePickerDialog::grdDispWindow_RowColChange()
{
    // Moving to data row 3, for example, puts row 3's column-1 text in the box. Because
    // setSearchText hides the change from txtSearchStr_Change, m_criteria and the list stay as
    // they were.
    if (!m_loading && hasDataRow() && grdDispWindow->Row() >= 1)
        setSearchText(grdDispWindow->TextMatrix(grdDispWindow->Row(), 1));
}

void CodePickerDialog::txtSearchStr_Change()
{
    // Only a change that the event filter marked as typed updates m_criteria and reloads. The flag
    // is then cleared, so the next change must be marked again.
    if (!m_typed)
        return;
    m_criteria = txtSearchStr->text();
    Load_RecordsList();
    m_typed = false;
}

void CodePickerDialog::cmdSelect_Click()
{
    if (!cmdSelect->isEnabled() || !hasDataRow())
        return;
    // qMax keeps the heading row out of the result: a current row of 0 reads row 1 instead.
    const int row = qMax(1, grdDispWindow->Row());
    m_resultCode = grdDispWindow->TextMatrix(row, resultColumn());
    m_valid = true;
    // m_valid is set before accept, so a caller that reads the result once the dialog is closed
    // sees the chosen code.
    accept();
}

void CodePickerDialog::cmdCancel_Click()
{
    reject();
}

void CodePickerDialog::reject()
{
    // Cancel, Esc and the close box all answer "nothing chosen".
    m_valid = false;
    m_resultCode.clear();
    QDialog::reject();
}

void CodePickerDialog::grdDispWindow_DblClick()
{
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

bool CodePickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearchStr && event->type() == QEvent::FocusIn) {
        // Selecting all on focus lets the first typed key replace the old search text; the event
        // still goes on to the base filter.
        txtSearchStr->selectAll();
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == txtSearchStr) {
        if (key->key() == Qt::Key_Down) {
            // Down moves to the top visible data row, never the heading, and gives the grid focus.
            // The key is consumed even when the list is empty.
            if (hasDataRow())
                grdDispWindow->setRow(qMax(1, grdDispWindow->TopRow()));
            grdDispWindow->setFocus();
            return true;
        }
        if (enter) {
            // The top row shown, not the highlighted one.
            if (hasDataRow()) {
                // With a list scrolled down, for example, Enter selects the first row in view even
                // if a lower row is highlighted.
                grdDispWindow->setRow(qMax(1, grdDispWindow->TopRow()));
                cmdSelect_Click();
            }
            return true;
        }
        // Escape and focus-moving keys pass on without being marked as typing, so they never
        // trigger a reload.
        if (key->key() == Qt::Key_Escape || platform::ui::MovesFocus(*key))
            return QDialog::eventFilter(watched, event);
        // m_typed is set before the line edit handles the key, so the textChanged that the key
        // causes reloads the list.
        m_typed = true;
        const QString text = key->text();
        // A printable key whose upper case differs, such as "a", is inserted as "A" and consumed.
        // insert also emits textChanged while m_typed is true. Digits, capitals and Backspace
        // return false, so the line edit handles them itself.
        if (!text.isEmpty() && text.front().isPrint() && text.toUpper() != text) {
            txtSearchStr->insert(text.toUpper());
            return true;
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shared
