/*
 * Runs the charge grid: the typed rows live in m_rows (grid row n is m_rows[n-1]), and drawRow
 * copies one row into the grid's cells. The floating editor's keys come through eventFilter to
 * txtEntry_KeyPress and txtEntry_KeyDown. Enter on Department runs departmentRule, on Code hands
 * the row to the pricing and applies its answer, and on Quantity or Amount takes the value and
 * advances. m_selfMove hides the cell moves the code makes itself from the LeaveCell and EnterCell
 * handlers, and m_editRow and m_editCol mark a quantity or amount that commitEdit takes when the
 * cell is left, the focus goes or EndEdit is called. The column flags stay all false until
 * SetupChargeGrid fills them.
 */
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/NamedControls.h"
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeHost.h"
#include "charging/panel/ChargePricing.h"
#include "his/dberror/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/twips.h"
#include "shared/codes/clsRevenueCode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>

namespace charging::panel {

using his::db::Money;
using his::db::Quantity;
using platform::ui::FlexAlignment;
using platform::ui::FlexGrid;
using platform::ui::MsgBoxStyle;
using platform::ui::twipsToPixels;

namespace {

// Column widths in twips, indexed by column; the fixed column 0 is 400, and the columns from index
// 7 on get zero width.
constexpr int kWidths[ChargeGridCols] = {400, 1300, 1400, 4500, 1300, 1000, 1300, 0, 0, 0, 0, 0};

// A key that types one character (Enter and Esc included), without Ctrl,
// Alt or Meta.
bool isPlainCharacter(const QKeyEvent* key)
{
    // One character exactly, with no Ctrl, Alt or Meta; Shift is allowed, so "A" typed with Shift
    // passes.
    const QString text = key->text();
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const char16_t c = text.front().unicode();
    // Printable codes pass except DEL (127); below 32 only carriage return (13) and Esc (27) pass.
    return c >= 32 ? c != 127 : (c == 13 || c == 27);
}

} // namespace

ChargeGrid::ChargeGrid(ChargeHost& host, ChargePricing& pricing, QWidget* parent)
    : QWidget(parent), m_host(host), m_pricing(pricing)
{
    setObjectName(QStringLiteral("ChargeGrid"));

    grdTable = new FlexGrid(this);
    grdTable->setObjectName(QStringLiteral("grdTable"));

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    // The hint frame keeps a fixed height of 675 twips, so a long hint wraps inside it instead of
    // growing the window.
    fraMessage->setFixedHeight(twipsToPixels(675));
    lblMessage = new QLabel(fraMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    // The hint changes at every move of the editor: the label is placed by
    // hand inside the frame (when the frame is resized), outside any layout,
    // so a new hint never lays the window out again.
    fraMessage->installEventFilter(this);

    lblTotalCharges = new QLabel(QStringLiteral("Total Charges:"), this);
    lblTotalCharges->setObjectName(QStringLiteral("lblTotalCharges"));
    txtGross = new QLineEdit(QStringLiteral("0.00"), this);
    txtGross->setObjectName(QStringLiteral("txtGross"));
    txtGross->setReadOnly(true);
    txtGross->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Read-only and without focus, so Tab and clicks never leave the caret in the total.
    txtGross->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid spans all three layout columns; only column 0 stretches, so the hint frame takes
    // the spare width and the total keeps its fixed width.
    layout->addWidget(grdTable, 0, 0, 1, 3);
    layout->addWidget(fraMessage, 1, 0);
    layout->addWidget(lblTotalCharges, 1, 1, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(txtGross, 1, 2);
    layout->setColumnStretch(0, 1);
    txtGross->setFixedWidth(twipsToPixels(1800));

    // The editor floats over the grid, outside the layout.
    txtEntry = new QLineEdit(QStringLiteral("Entry"), this);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setFrame(false);
    txtEntry->setFont(QFont(QStringLiteral("Arial"), 9));
    QPalette cyan = txtEntry->palette();
    cyan.setColor(QPalette::Base, Qt::cyan);
    txtEntry->setPalette(cyan);
    txtEntry->hide();
    // Its keys, focus changes and shortcut overrides go to eventFilter before the line edit sees
    // them.
    txtEntry->installEventFilter(this);

    // The grid always holds at least one data row; a grid row maps to m_rows by subtracting 1.
    m_rows.resize(1);
    wireGrid();
}

void ChargeGrid::wireGrid()
{
    // Changes of the current cell made by the user (mouse, the grid's own
    // keys); the grid's own moves are handled where they are made.
    connect(grdTable, &FlexGrid::LeaveCell, this, [this] {
        // Cell changes made by the code set m_selfMove, so these handlers run only for moves the
        // user makes.
        if (!m_selfMove)
            grdTable_LeaveCell();
    });
    connect(grdTable, &FlexGrid::EnterCell, this, [this] {
        if (!m_selfMove)
            grdTable_EnterCell();
    });
    connect(grdTable, &FlexGrid::Click, this, &ChargeGrid::grdTable_Click);
    connect(txtEntry, &QLineEdit::textChanged, this, &ChargeGrid::txtEntry_Change);
}

// ------------------------------------------------------------------ the rows

int ChargeGrid::DataRows() const
{
    return int(m_rows.size());
}

ChargeGridRow ChargeGrid::GridRow(int row) const
{
    // A row out of range gives an empty row instead of failing.
    return row >= 1 && row <= DataRows() ? m_rows[row - 1] : ChargeGridRow{};
}

void ChargeGrid::setRowCount(int dataRows)
{
    // The grid has one more row than the data because row 0 is the fixed header. The previous
    // m_selfMove is restored, so a caller that is already inside its own move keeps the flag.
    m_rows.resize(qMax(1, dataRows));
    const bool was = m_selfMove;
    m_selfMove = true;
    grdTable->setRows(int(m_rows.size()) + 1);
    m_selfMove = was;
}

void ChargeGrid::drawRow(int row)
{
    // Column 0 is the fixed column and holds no row data.
    for (int c = colDepartment; c < ChargeGridCols; ++c)
        grdTable->setTextMatrix(row, c, m_rows[row - 1].cellText(c));
}

void ChargeGrid::SetGridRow(int row, const ChargeGridRow& values)
{
    if (row < 1)
        return;
    // The grid grows to fit: writing row 5 into two data rows leaves rows 3 and 4 empty.
    if (row > DataRows())
        setRowCount(row);
    m_rows[row - 1] = values;
    drawRow(row);
}

QVector<ChargeGridRow> ChargeGrid::ChargedRows() const
{
    QVector<ChargeGridRow> rows;
    for (const ChargeGridRow& row : m_rows)
        if (!row.isEmpty())
            rows.push_back(row);
    return rows;
}

void ChargeGrid::ClearGridText()
{
    for (int r = 1; r <= DataRows(); ++r) {
        m_rows[r - 1] = {};
        drawRow(r);
    }
    // The row count stays the same. The pending edit is dropped so that a later commitEdit does
    // not act on a row that has been emptied.
    m_editRow = -1;
    ComputeTotalCharges();  // an emptied grid totals nothing
}

void ChargeGrid::RemoveChargeRow(int row)
{
    if (row < 1 || row > DataRows())
        return;
    // Leaving the cell first commits any pending quantity or amount and hides the editor before
    // the rows shift.
    grdTable_LeaveCell();
    m_selfMove = true;
    // When more than one row is left, the row goes from both m_rows and the grid; a single last
    // row is only emptied.
    if (DataRows() > 1) {
        m_rows.removeAt(row - 1);
        grdTable->RemoveItem(row);
    } else {
        m_rows[0] = {};
        drawRow(1);
    }
    m_selfMove = false;
    // The current row stays at the same number when it still exists; removing row 3 of 3 moves it
    // to row 2.
    moveCurrent(qMin(row, DataRows()), colDepartment);
    ComputeTotalCharges();
    // Reopens the editor on the new current cell, which the self move above did not announce.
    grdTable_EnterCell();
}

Money ChargeGrid::TotalCharges() const
{
    Money total;
    for (const ChargeGridRow& row : m_rows)
        if (row.Amount)
            total += *row.Amount;
    return total;
}

ChargeGridRow& ChargeGrid::current()
{
    // Valid only when the grid's current row is a data row; the callers check this first.
    return m_rows[grdTable->Row() - 1];
}

QString ChargeGrid::draft() const
{
    return grdTable->Text();
}

platform::ui::MsgBoxResult ChargeGrid::Show(const ChargeMessage& m)
{
    // While the box is up the editor loses the focus; m_inMessage stops that focus loss from
    // committing the edit.
    m_inMessage = true;
    const platform::ui::MsgBoxResult result = platform::ui::MsgBox(m.Text, m.Style, m.Title);
    m_inMessage = false;
    return result;
}

void ChargeGrid::OpenAmount()
{
    // Amount stays open until departmentRule locks it again on the next accepted department, or
    // until SetupChargeGrid resets the flags.
    blnLockedCol[colAmount] = false;
}

void ChargeGrid::setCurrentCell(int row, int col)
{
    moveCurrent(row, col);
}

// ------------------------------------------------------------------- setup

void ChargeGrid::SetupChargeGrid()
{
    // Every column flag and the pending edit start afresh, so each setup undoes any earlier
    // OpenAmount.
    blnLockedCol.fill(false);
    blnLookupCol.fill(false);
    intKeyFilterCol.fill(0);
    m_editRow = -1;

    // Changing the fixed rows and columns can move the current cell; the handlers must not run in
    // the middle of that.
    m_selfMove = true;
    grdTable->setFixedCols(1);
    grdTable->setFixedRows(1);
    grdTable->setCols(ChargeGridCols);
    m_selfMove = false;
    // Cuts the data to one row, and that row keeps its contents.
    setRowCount(1);  // the first row keeps what it holds

    for (int c = 0; c < ChargeGridCols; ++c)
        grdTable->setColWidth(c, kWidths[c]);
    // The designed width of the description is for the old desktop's narrower
    // font: it is never narrower than the longest item's description.
    const int particular = LettersWidth(grdTable->font(), kParticularLetters) + 8;
    if (twipsToPixels(kWidths[colParticular]) < particular)
        grdTable->setColWidth(colParticular, platform::ui::pixelsToTwips(particular) + 15);
    // Every column stays in view: the grid is never laid out narrower than
    // its columns, its frame and a vertical scroll bar.
    int width = 2 * grdTable->frameWidth() + grdTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdTable);
    for (int c = 0; c < ChargeGridCols; ++c)
        width += grdTable->isColumnHidden(c) ? 0 : grdTable->columnWidth(c);
    grdTable->setMinimumWidth(width);
    grdTable->setColAlignment(colParticular, FlexAlignment::Left);
    grdTable->setColAlignment(colCode, FlexAlignment::Left);

    const char* headers[] = {"Department", "Code", "Particular", "Price", "Quantity", "Amount", "With Items"};
    for (int c = colDepartment; c <= colWithItems; ++c)
        grdTable->setTextMatrix(0, c, QString::fromLatin1(headers[c - 1]));
    grdTable->setTextMatrix(0, colInventoryCode, QStringLiteral("Inventory Code"));
    drawRow(1);

    // Department and Code force upper case, and Quantity takes only numeric characters (see
    // txtEntry_KeyPress).
    intKeyFilterCol[colDepartment] = 1;
    intKeyFilterCol[colCode] = 1;
    intKeyFilterCol[colQuantity] = 2;
    // Only Department, Code and Quantity stay open after setup; Amount opens per row through
    // OpenAmount, an open price, a fee row or departmentRule.
    for (int c : {colParticular, colPrice, colAmount, colWithItems, colOpenPrice, colSearchInventory, colLocationID,
                  colInventoryCode})
        blnLockedCol[size_t(c)] = true;
    blnLookupCol[colCode] = true;

    // A new entry starts at the first row's department.
    moveCurrent(1, colDepartment);
    // Shows the Department hint and places the editor, but does not show it; the editor opens on
    // the next EnterCell.
    PutTextBox(grdTable->Col(), grdTable->Row());
    emit SetUp();
}

// ------------------------------------------------------- the floating editor

QString ChargeGrid::HintOf(int col)
{
    switch (col) {
    case colDepartment: return QStringLiteral("Type the Charging Code or Press the <Enter> Key ");
    case colCode: return QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key");
    case colQuantity: return QStringLiteral("Type how many quantity to charge...");
    case colAmount: return QStringLiteral("Type the total amount to charge.....");
    // No hint, so PutTextBox keeps the previous one.
    default: return QString();
    }
}

void ChargeGrid::PutTextBox(int col, int row)
{
    const QString hint = HintOf(col);
    if (!hint.isEmpty())
        lblMessage->setText(hint);
    const QRect rect = grdTable->cellRect(row, col);
    // An empty rectangle, for example in a zero-width column, leaves the editor where it was.
    if (rect.isEmpty())
        return;
    // Inside the cell's grid lines, so the cell seems typed into.
    const QRect inside = rect.translated(grdTable->geometry().topLeft()).adjusted(1, 1, -1, -1);
    txtEntry->setGeometry(inside.x(), inside.y(), qMax(1, inside.width()), qMax(1, inside.height()));
    txtEntry->raise();
}

void ChargeGrid::grdTable_EnterCell()
{
    const int row = grdTable->Row();
    const int col = grdTable->Col();
    // The fixed row, the fixed column and locked columns get no editor.
    if (row < 1 || col < 1 || col >= ChargeGridCols || blnLockedCol[size_t(col)])
        return;
    // Only Quantity and Amount become pending edits; Department and Code go to the row as they are
    // typed.
    if (col == colQuantity || col == colAmount) {
        m_editRow = row;
        m_editCol = col;
    }
    // setText fires txtEntry_Change, which writes the same text back into the cell and, on
    // Department or Code, into the row.
    txtEntry->setText(grdTable->TextMatrix(row, col));
    txtEntry->show();
    txtEntry->selectAll();
    PutTextBox(col, row);
    if (txtEntry->isEnabled()) {
        txtEntry->setFocus();
        // Also when the editor had the focus already (no focus event then).
        txtEntry_GotFocus();
    }
}

void ChargeGrid::grdTable_LeaveCell()
{
    // The pending value is taken from the cell before the editor is hidden.
    commitEdit();
    txtEntry->hide();
    if (grdTable->isEnabled())
        grdTable->setFocus();
}

void ChargeGrid::grdTable_Click()
{
    grdTable_EnterCell();
}

void ChargeGrid::txtEntry_Change()
{
    const int row = grdTable->Row();
    const int col = grdTable->Col();
    if (row < 1 || row > DataRows())
        return;
    const QString text = txtEntry->text();
    // A department or code is the row's as typed; a quantity or an amount
    // waits in the cell until it is taken.
    if (col == colDepartment)
        current().Department = text;
    else if (col == colCode)
        current().Code = text;
    // The cell mirrors the editor, so draft() and commitEdit read what was typed.
    grdTable->setText(text);
}

void ChargeGrid::txtEntry_GotFocus()
{
    if (grdTable->Col() != colQuantity || grdTable->Row() < 1)
        return;
    // A row without a quantity is proposed 1; a row that has one keeps it,
    // so the quantity shown is always the one its amount was computed for.
    if (txtEntry->text().trimmed().isEmpty())
        txtEntry->setText(QStringLiteral("1"));
    txtEntry->selectAll();
}

void ChargeGrid::EndEdit()
{
    commitEdit();
}

void ChargeGrid::commitEdit()
{
    const int row = m_editRow;
    const int col = m_editCol;
    // Cleared before the checks, so a pending edit is committed at most once, even when the checks
    // fail.
    m_editRow = -1;
    if (row < 1 || row > DataRows())
        return;
    ChargeGridRow& r = m_rows[row - 1];
    const QString text = grdTable->TextMatrix(row, col);
    // An unchanged text takes nothing and leaves the total untouched.
    if (text == r.cellText(col))
        return;
    bool taken = false;
    if (col == colQuantity) {
        const std::optional<Quantity> q = Quantity::parse(text);
        // Zero, negative or unparseable quantities are not taken. Price 150.00 with quantity 2
        // gives an amount of 300.00; an unpriced row keeps its amount.
        if (q && *q > Quantity()) {
            r.Quantity = *q;
            if (r.Price)
                r.Amount = his::db::multiply(*r.Price, *q);
            taken = true;
        }
    } else if (col == colAmount) {
        const std::optional<Money> amount = Money::parse(text);
        if (amount && !amount->isNegative()) {
            r.TakeAmount(*amount);
            taken = true;
        }
    }
    // Left without Enter holding no usable value: the row goes back to what
    // it held, the editor too when it is still on the cell.
    drawRow(row);
    if (!txtEntry->isHidden() && grdTable->Row() == row && grdTable->Col() == col)
        txtEntry->setText(r.cellText(col));
    if (taken)
        ComputeTotalCharges();
}

// -------------------------------------------------------------------- keys

void ChargeGrid::txtEntry_KeyPress(int& keyAscii)
{
    // Enter (13) is handled by column, and the key is then dropped so the line edit never sees it.
    if (keyAscii == 13) {
        const int col = grdTable->Col();
        if (col == colDepartment) {
            // departmentRule makes its own move, so nothing else runs here.
            departmentRule();
            keyAscii = 0;
            return;
        }
        if (col >= 1 && col < ChargeGridCols && blnLookupCol[size_t(col)]) {
            // The pricing gets all the rows, the zero-based index of the current row and the
            // cell's typed text.
            applyLookup(m_pricing.ValidateChargeCode(m_rows, grdTable->Row() - 1, grdTable->Text()));
        } else if (col == colQuantity) {
            // A refused quantity keeps the editor on the cell; an accepted one updates the amount,
            // the total, and then moves on.
            if (acceptQuantity()) {
                ComputeRowAmount();
                ComputeTotalCharges();
                advance();
            }
        } else if (col == colAmount) {
            if (acceptAmount()) {
                ComputeTotalCharges();
                advance();
            }
        } else {
            advance();
        }
        keyAscii = 0;
    } else if (keyAscii == 27) {
        // Esc hides the editor after leaving the cell, so a valid pending quantity or amount is
        // still committed.
        grdTable_LeaveCell();
        keyAscii = 0;
    }

    // The filter of the column that is current now.
    const int col = grdTable->Col();
    const int filter = col >= 1 && col < ChargeGridCols ? intKeyFilterCol[size_t(col)] : 0;
    if (keyAscii >= 32) {
        // For example, "a" becomes "A" under filter 1, and "x" becomes 0 (dropped) under filter 2.
        if (filter == 1)
            keyAscii = QChar(keyAscii).toUpper().unicode();
        else if (filter == 2 && !QStringLiteral("1234567890.+-").contains(QChar(keyAscii)))
            keyAscii = 0;
    }

    // Any key on a row that has a price lets the host enable saving.
    if (grdTable->Row() >= 1 && current().Price)
        m_host.EnableSaveButtons();
}

void ChargeGrid::txtEntry_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    const int row = grdTable->Row();
    int target = -1;
    // Up on the first row or Down on the last does nothing; arrows never add rows.
    if (keyCode == Qt::Key_Up && row > 1)
        target = row - 1;
    else if (keyCode == Qt::Key_Down && row < DataRows())
        target = row + 1;
    if (target < 0)
        return;
    // Commit, move in the same column, reopen; in a locked column the editor stays hidden.
    grdTable_LeaveCell();
    moveCurrent(target, grdTable->Col());
    grdTable_EnterCell();
}

bool ChargeGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The label sits outside any layout, so each resize of the frame sets its place by hand.
    if (watched == fraMessage && event->type() == QEvent::Resize) {
        // The frame's contents rectangle already leaves out its title.
        const QRect inside = fraMessage->contentsRect().adjusted(8, 0, -8, 0);
        // At least 1 by 1, so a collapsed frame still gives the label a valid size.
        lblMessage->setGeometry(QRect(inside.topLeft(), inside.size().expandedTo(QSize(1, 1))));
        return false;
    }
    if (watched != txtEntry)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        txtEntry_GotFocus();
        break;
    case QEvent::FocusOut:
        // Focus going to another control (a save button, say) ends an edit;
        // the grid's own message boxes do not.
        if (!m_inMessage && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            commitEdit();
        break;
    case QEvent::ShortcutOverride: {
        // A typed character, Enter or Esc belongs to the editor: no shortcut
        // of the window takes it.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override stops window shortcuts; the same key then arrives here as a
        // KeyPress.
        if (isPlainCharacter(key)) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that platform::ui::MovesFocus reports pass on untouched.
        if (platform::ui::MovesFocus(*key))
            return false;  // the editor hands the focus on; it types nothing
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            // DefaultButton2 makes No the default, so a stray Enter does not remove the row.
            if (Show({QStringLiteral("Remove this row from the charges?"),
                      MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2, QStringLiteral("Message")})
                == platform::ui::MsgBoxResult::Yes)
                RemoveChargeRow(grdTable->Row());
            return true;
        }
        // The arrow rows are handled before the characters; Up and Down are taken so the line edit
        // never moves its caret with them.
        txtEntry_KeyDown(key->key(), key->modifiers());
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            return true;
        const QString text = key->text();
        // Keys without text, such as Left or Home, are left to the line edit.
        if (text.isEmpty())
            return false;
        const int typed = text.front().unicode();
        int keyAscii = typed;
        txtEntry_KeyPress(keyAscii);
        // Dropped keys, Enter and Esc are taken here, so the line edit never reacts to Enter or
        // Esc itself.
        if (keyAscii == 0 || typed == 13 || typed == 27)
            return true;
        // The editor takes the (filtered) character in place of its selection.
        if (keyAscii >= 32 && isPlainCharacter(key)) {
            txtEntry->insert(QString(QChar(keyAscii)));
            return true;
        }
        // Characters with Ctrl, Alt or Meta go on to the line edit unchanged.
        return false;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// -------------------------------------------------------------- the moves

void ChargeGrid::moveCurrent(int row, int col)
{
    // Unlike setRowCount, this clears the flag afterwards instead of restoring the old value.
    m_selfMove = true;
    if (row != grdTable->Row())
        grdTable->setRow(row);
    if (col != grdTable->Col())
        grdTable->setCol(col);
    m_selfMove = false;
}

void ChargeGrid::advance()
{
    grdTable_LeaveCell();
    MoveToNextCell();
    grdTable_EnterCell();
}

void ChargeGrid::MoveToNextCell()
{
    const int r = grdTable->Row();
    const int c = grdTable->Col();
    // An open-price row opens Amount before the next open column is searched for.
    if (current().OpenPrice)
        blnLockedCol[colAmount] = false;
    int from = c + 1;
    if (current().isFeeRow()) {
        blnLockedCol[colAmount] = false;
        // A fee row skips the next three columns, so from column 2 the search starts at column 6.
        from = c + 4;
    }
    // qMax keeps the search off the fixed column 0.
    for (int k = qMax(1, from); k < ChargeGridCols; ++k) {
        if (!blnLockedCol[size_t(k)]) {
            moveCurrent(r, k);
            return;
        }
    }
    // The next row starts at its first open column, or at colDepartment when every column is
    // locked.
    int first = colDepartment;
    for (int k = 1; k < ChargeGridCols; ++k) {
        if (!blnLockedCol[size_t(k)]) {
            first = k;
            break;
        }
    }
    // Enter past the last open column of the last row adds a row.
    if (r == DataRows())
        setRowCount(DataRows() + 1);
    moveCurrent(r + 1, first);
}

void ChargeGrid::departmentRule()
{
    shared::clsRevenueCode& revenue = shared::clsRevenueCode::instance();
    const ChargeContext& context = m_host.Context();
    int next = colDepartment;
    bool accepted = false;
    try {
        // ValidateRevenue is given the window as its parent. A database error is shown, and the
        // row stays at Department.
        accepted = revenue.ValidateRevenue(current().Department, window());
    } catch (const his::db::DbError& e) {
        Show({e.message(), MsgBoxStyle::Critical, QString()});
    }
    // When the department is refused, next stays colDepartment and the editor reopens there.
    if (accepted) {
        ChargeGridRow& row = current();
        const QString department = revenue.RevenueID();
        row.Department = department;
        // A row of a ward request keeps the requested description.
        if (!(context.RequestMode && m_host.HostKind() != ChargeHostKind::Assessment))
            row.Particular = revenue.Revenue();
        row.WithItems = revenue.WithItems() == QLatin1String("Y");
        row.OpenPrice = false;
        // A new department clears the open price and locks Amount, undoing any OpenAmount from the
        // row before.
        blnLockedCol[colAmount] = true;
        row.SearchInventory = revenue.SearchInventory();
        row.LocationID = revenue.LocationID();
        row.InventoryCode = revenue.InventoryCode();
        drawRow(grdTable->Row());

        // Departments with items, inventory search, PT, MD or one of the context's stock-card
        // revenues are priced by Code.
        const bool byCode = row.WithItems || row.SearchInventory || department == QLatin1String("PT")
                            || department == QLatin1String("MD")
                            || (!department.isEmpty()
                                && (department == context.StockCardRevenueCS || department == context.StockCardRevenuePH));
        if (byCode || m_host.HostKind() == ChargeHostKind::Final) {
            // The chart window prices any other department by its code.
            next = colCode;
        } else {
            // A department without items in the other two windows is charged
            // by typing its amount.
            blnLockedCol[colAmount] = false;
            next = colAmount;
        }
    }
    moveCurrent(grdTable->Row(), next);
    grdTable_EnterCell();
}

void ChargeGrid::applyLookup(const LookupAnswer& answer)
{
    const int row = grdTable->Row();
    for (const ChargeMessage& m : answer.Messages)
        Show(m);
    if (answer.Row) {
        m_rows[row - 1] = *answer.Row;
        drawRow(row);
        // Amount opens before advance, so MoveToNextCell can stop on it.
        if (answer.OpenAmount)
            OpenAmount();
        advance();
        return;
    }
    ChargeGridRow& r = m_rows[row - 1];
    // On a refusal only the cells the pricing names are emptied; other column numbers are ignored.
    for (int c : answer.EmptyCells) {
        switch (c) {
        case colCode: r.Code.clear(); break;
        case colParticular: r.Particular.clear(); break;
        case colPrice: r.Price.reset(); break;
        case colQuantity: r.Quantity.reset(); break;
        default: break;
        }
    }
    drawRow(row);
    if (answer.ReenterCode)
        grdTable_EnterCell();
}

// ------------------------------------------------------ quantity and amount

bool ChargeGrid::refuseEntry(const QString& refusal)
{
    Show({refusal, MsgBoxStyle::Exclamation, QStringLiteral("Message")});
    // Selecting the text lets the user type over the refused value at once.
    txtEntry->selectAll();
    return false;
}

bool ChargeGrid::acceptQuantity()
{
    // Enter comes before any leave, so the value is read from the cell the editor is mirroring.
    const QString text = draft();
    const std::optional<Quantity> q = Quantity::parse(text);
    QString refusal;
    if (!q)
        refusal = QStringLiteral("Type the quantity as a number, such as 1, 2.5 or 1500.");
    else if (*q <= Quantity())
        refusal = QStringLiteral("The quantity must be more than zero.");
    if (!refusal.isEmpty())
        return refuseEntry(refusal);
    current().Quantity = *q;
    // Taken now, so the commitEdit in the next LeaveCell does nothing.
    m_editRow = -1;  // taken: nothing left to finish
    drawRow(grdTable->Row());
    // The editor is rewritten only when its text differs from the row's form of the quantity, so
    // it shows exactly what was stored.
    if (!txtEntry->isHidden() && txtEntry->text() != QuantityText(*q))
        txtEntry->setText(QuantityText(*q));
    return true;
}

bool ChargeGrid::acceptAmount()
{
    const std::optional<Money> amount = Money::parse(draft());
    QString refusal;
    if (!amount)
        refusal = QStringLiteral("Type the amount as a number, such as 1500 or 1500.00.");
    else if (amount->isNegative())
        refusal = QStringLiteral("The amount cannot be less than zero.");
    if (!refusal.isEmpty())
        return refuseEntry(refusal);
    // The amount is taken as typed; on Enter the total is recomputed by the caller.
    current().TakeAmount(*amount);
    m_editRow = -1;
    drawRow(grdTable->Row());
    return true;
}

void ChargeGrid::ComputeRowAmount()
{
    ChargeGridRow& row = current();
    // A fee is typed, not computed: without a price there is nothing to
    // multiply, and the fee keeps its amount.
    if (row.isFeeRow() && !row.Price)
        return;
    // A missing price or quantity counts as a default-constructed value; price 250.00 with
    // quantity 3 gives 750.00.
    row.Amount = his::db::multiply(row.Price.value_or(Money()), row.Quantity.value_or(Quantity()));
    drawRow(grdTable->Row());
}

void ChargeGrid::ComputeTotalCharges()
{
    // The total is rebuilt from every row on each call, with grouping, not added to step by step.
    txtGross->setText(TotalCharges().toGroupedString());
}

} // namespace charging::panel
