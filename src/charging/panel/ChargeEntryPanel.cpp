#include "charging/panel/ChargeEntryPanel.h"
#include "his/components/CodeSearch.h"
#include "his/components/Drug.h"
#include "his/components/ListDrugs.h"
#include "his/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/codes/clsRevenueCode.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace charging::panel {

using his::db::Money;
using his::db::Quantity;
using platform::ui::FlexAlignment;
using platform::ui::FlexGrid;
using platform::ui::MsgBoxStyle;
using platform::ui::MsgBoxStyles;
using platform::ui::twipsToPixels;

namespace {

constexpr int kWidths[ChargeGridCols] = {400, 1300, 1400, 4500, 1300, 1000, 1300, 0, 0, 0, 0, 0};

// "1500.000" -> "1500", "2.500" -> "2.5": a quantity as a user types it.
QString quantityText(Quantity q)
{
    QString s = q.toString();
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// A key that types one character (Enter and Esc included), without Ctrl,
// Alt or Meta.
bool isPlainCharacter(const QKeyEvent* key)
{
    const QString text = key->text();
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const char16_t c = text.front().unicode();
    return c >= 32 ? c != 127 : (c == 13 || c == 27);
}

} // namespace

ChargeEntryPanel::ChargeEntryPanel(ChargeHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("ChargeEntryPanel"));

    grdTable = new FlexGrid(this);
    grdTable->setObjectName(QStringLiteral("grdTable"));

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    fraMessage->setFixedHeight(twipsToPixels(675));
    lblMessage = new QLabel(fraMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    // The hint changes at every move of the editor: the label keeps a fixed
    // size (set when the frame is resized) so a new hint never lays the
    // window out again.
    fraMessage->installEventFilter(this);

    lblTotalCharges = new QLabel(QStringLiteral("Total Charges:"), this);
    lblTotalCharges->setObjectName(QStringLiteral("lblTotalCharges"));
    txtGross = new QLineEdit(QStringLiteral("0.00"), this);
    txtGross->setObjectName(QStringLiteral("txtGross"));
    txtGross->setReadOnly(true);
    txtGross->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtGross->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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
    txtEntry->installEventFilter(this);

    wireGrid();
    createSideControls();
}

ChargeEntryPanel::~ChargeEntryPanel()
{
    deleteUnplacedSideControls();
}

void ChargeEntryPanel::wireGrid()
{
    // Changes of the current cell made by the user (mouse, the grid's own
    // keys); the panel's own moves are handled where they are made.
    connect(grdTable, &FlexGrid::LeaveCell, this, [this] {
        if (!m_selfMove)
            grdTable_LeaveCell();
    });
    connect(grdTable, &FlexGrid::EnterCell, this, [this] {
        if (!m_selfMove)
            grdTable_EnterCell();
    });
    connect(grdTable, &FlexGrid::Click, this, &ChargeEntryPanel::grdTable_Click);
    connect(txtEntry, &QLineEdit::textChanged, this, &ChargeEntryPanel::txtEntry_Change);
}

his::db::Connection& ChargeEntryPanel::connection() const
{
    if (!shared::Values().cnSQL)
        throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
    return *shared::Values().cnSQL;
}

his::components::CodeSearch& ChargeEntryPanel::codeSearch()
{
    if (his::components::CodeSearch* search = shared::Values().objCodeSearch)
        return *search;
    if (!m_ownSearch)
        m_ownSearch = std::make_unique<his::components::CodeSearch>(&connection());
    return *m_ownSearch;
}

// ------------------------------------------------------------------ the rows

int ChargeEntryPanel::DataRows() const
{
    return grdTable->Rows() - 1;
}

ChargeGridRow ChargeEntryPanel::GridRow(int row) const
{
    auto t = [&](int c) { return grdTable->TextMatrix(row, c); };
    return {t(colDepartment), t(colCode), t(colParticular), t(colPrice), t(colQuantity), t(colAmount),
            t(colWithItems), t(colOpenPrice), t(colSearchInventory), t(colLocationID), t(colInventoryCode)};
}

void ChargeEntryPanel::SetGridRow(int row, const ChargeGridRow& v)
{
    if (row >= grdTable->Rows())
        grdTable->setRows(row + 1);
    const QString* cells[] = {&v.Department, &v.Code, &v.Particular, &v.Price, &v.Quantity, &v.Amount,
                              &v.WithItems, &v.OpenPrice, &v.SearchInventory, &v.LocationID, &v.InventoryCode};
    for (int c = colDepartment; c <= colInventoryCode; ++c)
        grdTable->setTextMatrix(row, c, *cells[c - 1]);
}

QVector<ChargeGridRow> ChargeEntryPanel::ChargedRows() const
{
    QVector<ChargeGridRow> rows;
    for (int r = 1; r < grdTable->Rows(); ++r) {
        ChargeGridRow row = GridRow(r);
        if (!row.isEmpty())
            rows.push_back(std::move(row));
    }
    return rows;
}

void ChargeEntryPanel::ClearGridText()
{
    for (int r = 1; r < grdTable->Rows(); ++r)
        for (int c = 1; c < grdTable->Cols(); ++c)
            grdTable->setTextMatrix(r, c, QString());
    m_quantityRow = -1;
    ComputeTotalCharges();  // an emptied grid totals nothing
}

void ChargeEntryPanel::RemoveChargeRow(int row)
{
    if (row < 1 || row >= grdTable->Rows())
        return;
    grdTable_LeaveCell();
    m_selfMove = true;
    if (grdTable->Rows() > 2) {
        grdTable->RemoveItem(row);
    } else {
        for (int c = 1; c < grdTable->Cols(); ++c)
            grdTable->setTextMatrix(row, c, QString());
    }
    m_selfMove = false;
    moveCurrent(qMin(row, grdTable->Rows() - 1), colDepartment);
    ComputeTotalCharges();
    grdTable_EnterCell();
}

Money ChargeEntryPanel::TotalCharges() const
{
    Money total;
    for (int r = 1; r < grdTable->Rows(); ++r)
        if (auto amount = Money::parse(grdTable->TextMatrix(r, colAmount)))
            total += *amount;
    return total;
}

QString ChargeEntryPanel::cell(int col) const
{
    return grdTable->TextMatrix(grdTable->Row(), col);
}

void ChargeEntryPanel::setCell(int col, const QString& text)
{
    grdTable->setTextMatrix(grdTable->Row(), col, text);
}

platform::ui::MsgBoxResult ChargeEntryPanel::message(const QString& text, MsgBoxStyles style, const QString& title)
{
    m_inMessage = true;
    const platform::ui::MsgBoxResult result = platform::ui::MsgBox(text, style, title);
    m_inMessage = false;
    return result;
}

// ------------------------------------------------------------------- setup

void ChargeEntryPanel::SetupChargeGrid()
{
    blnLockedCol.fill(false);
    blnLookupCol.fill(false);
    intKeyFilterCol.fill(0);
    m_quantityRow = -1;

    m_selfMove = true;
    grdTable->setFixedCols(1);
    grdTable->setFixedRows(1);
    grdTable->setCols(ChargeGridCols);
    grdTable->setRows(2);
    m_selfMove = false;

    for (int c = 0; c < ChargeGridCols; ++c)
        grdTable->setColWidth(c, kWidths[c]);
    grdTable->setColAlignment(colParticular, FlexAlignment::Left);
    grdTable->setColAlignment(colCode, FlexAlignment::Left);

    const char* headers[] = {"Department", "Code", "Particular", "Price", "Quantity", "Amount", "With Items"};
    for (int c = colDepartment; c <= colWithItems; ++c)
        grdTable->setTextMatrix(0, c, QString::fromLatin1(headers[c - 1]));
    grdTable->setTextMatrix(0, colInventoryCode, QStringLiteral("Inventory Code"));

    intKeyFilterCol[colDepartment] = 1;
    intKeyFilterCol[colCode] = 1;
    intKeyFilterCol[colQuantity] = 2;
    for (int c : {colParticular, colPrice, colAmount, colWithItems, colOpenPrice, colSearchInventory, colLocationID,
                  colInventoryCode})
        blnLockedCol[size_t(c)] = true;
    blnLookupCol[colCode] = true;

    // A new entry starts at the first row's department.
    moveCurrent(1, colDepartment);
    PutTextBox(grdTable->Col(), grdTable->Row());
    m_host.ClearDoctorBoxes();
}

// ------------------------------------------------------- the floating editor

QString ChargeEntryPanel::HintOf(int col)
{
    switch (col) {
    case colDepartment: return QStringLiteral("Type the Charging Code or Press the <Enter> Key ");
    case colCode: return QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key");
    case colQuantity: return QStringLiteral("Type how many quantity to charge...");
    case colAmount: return QStringLiteral("Type the total amount to charge.....");
    default: return QString();
    }
}

void ChargeEntryPanel::PutTextBox(int col, int row)
{
    const QString hint = HintOf(col);
    if (!hint.isEmpty())
        lblMessage->setText(hint);
    const QRect rect = grdTable->cellRect(row, col);
    if (rect.isEmpty())
        return;
    // Inside the cell's grid lines, so the cell seems typed into.
    const QRect inside = rect.translated(grdTable->geometry().topLeft()).adjusted(1, 1, -1, -1);
    txtEntry->setGeometry(inside.x(), inside.y(), qMax(1, inside.width()), qMax(1, inside.height()));
    txtEntry->raise();
}

void ChargeEntryPanel::grdTable_EnterCell()
{
    const int row = grdTable->Row();
    const int col = grdTable->Col();
    if (row < 1 || col < 1 || col >= ChargeGridCols || blnLockedCol[size_t(col)])
        return;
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

void ChargeEntryPanel::grdTable_LeaveCell()
{
    commitQuantityEdit();
    txtEntry->hide();
    if (grdTable->isEnabled())
        grdTable->setFocus();
}

void ChargeEntryPanel::grdTable_Click()
{
    grdTable_EnterCell();
}

void ChargeEntryPanel::txtEntry_Change()
{
    grdTable->setText(txtEntry->text());
}

void ChargeEntryPanel::txtEntry_GotFocus()
{
    if (grdTable->Col() != colQuantity || grdTable->Row() < 1)
        return;
    if (m_quantityRow != grdTable->Row()) {
        m_quantityRow = grdTable->Row();
        m_quantityBefore = grdTable->Text();
    }
    // A row without a quantity is proposed 1; a row that has one keeps it,
    // so the quantity shown is always the one its amount was computed for.
    if (txtEntry->text().trimmed().isEmpty())
        txtEntry->setText(QStringLiteral("1"));
    txtEntry->selectAll();
}

void ChargeEntryPanel::EndEdit()
{
    commitQuantityEdit();
}

void ChargeEntryPanel::commitQuantityEdit()
{
    if (m_quantityRow < 1 || m_quantityRow >= grdTable->Rows()) {
        m_quantityRow = -1;
        return;
    }
    const int row = m_quantityRow;
    m_quantityRow = -1;
    const QString text = grdTable->TextMatrix(row, colQuantity);
    if (text == m_quantityBefore)
        return;
    const std::optional<Quantity> q = Quantity::parse(text);
    if (!q || *q <= Quantity()) {
        // Left without Enter holding no usable quantity: the row goes back to
        // the quantity its amount belongs to.
        grdTable->setTextMatrix(row, colQuantity, m_quantityBefore);
        if (!txtEntry->isHidden() && grdTable->Row() == row && grdTable->Col() == colQuantity)
            txtEntry->setText(m_quantityBefore);
        return;
    }
    grdTable->setTextMatrix(row, colQuantity, quantityText(*q));
    if (!grdTable->TextMatrix(row, colPrice).trimmed().isEmpty()) {
        const Money price = Money::parse(grdTable->TextMatrix(row, colPrice)).value_or(Money());
        grdTable->setTextMatrix(row, colAmount, his::db::multiply(price, *q).toString());
        ComputeTotalCharges();
    }
}

// -------------------------------------------------------------------- keys

void ChargeEntryPanel::txtEntry_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        const int col = grdTable->Col();
        if (col == colDepartment) {
            departmentRule();
            keyAscii = 0;
            return;
        }
        if (col >= 1 && col < ChargeGridCols && blnLookupCol[size_t(col)]) {
            QString code = grdTable->Text();
            QString department = cell(colDepartment);
            ValidateChargeCode(code, department);
        } else if (col == colQuantity) {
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
        grdTable_LeaveCell();
        keyAscii = 0;
    }

    // The filter of the column that is current now.
    const int col = grdTable->Col();
    const int filter = col >= 1 && col < ChargeGridCols ? intKeyFilterCol[size_t(col)] : 0;
    if (keyAscii >= 32) {
        if (filter == 1)
            keyAscii = QChar(keyAscii).toUpper().unicode();
        else if (filter == 2 && !QStringLiteral("1234567890.+-").contains(QChar(keyAscii)))
            keyAscii = 0;
    }

    if (grdTable->Row() >= 1 && !cell(colPrice).isEmpty())
        m_host.EnableSaveButtons();
}

void ChargeEntryPanel::txtEntry_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    const int row = grdTable->Row();
    int target = -1;
    if (keyCode == Qt::Key_Up && row > 1)
        target = row - 1;
    else if (keyCode == Qt::Key_Down && row < grdTable->Rows() - 1)
        target = row + 1;
    if (target < 0)
        return;
    grdTable_LeaveCell();
    moveCurrent(target, grdTable->Col());
    grdTable_EnterCell();
}

bool ChargeEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fraMessage && event->type() == QEvent::Resize) {
        const QRect inside = fraMessage->contentsRect().adjusted(8, 18, -8, -4);
        lblMessage->move(inside.topLeft());
        lblMessage->setFixedSize(inside.size().expandedTo(QSize(1, 1)));
        return false;
    }
    if (watched != txtEntry)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        txtEntry_GotFocus();
        break;
    case QEvent::FocusOut:
        // Focus going to another control (a save button, say) ends a
        // quantity edit; the panel's own message boxes do not.
        if (!m_inMessage && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            commitQuantityEdit();
        break;
    case QEvent::ShortcutOverride: {
        // A typed character, Enter or Esc belongs to the editor: no shortcut
        // of the window takes it.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isPlainCharacter(key)) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            if (message(QStringLiteral("Remove this row from the charges?"),
                        MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2,
                        QStringLiteral("Message")) == platform::ui::MsgBoxResult::Yes)
                RemoveChargeRow(grdTable->Row());
            return true;
        }
        txtEntry_KeyDown(key->key(), key->modifiers());
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            return true;
        const QString text = key->text();
        if (text.isEmpty())
            return false;
        const int typed = text.front().unicode();
        int keyAscii = typed;
        txtEntry_KeyPress(keyAscii);
        if (keyAscii == 0 || typed == 13 || typed == 27)
            return true;
        // The editor takes the (filtered) character in place of its selection.
        if (keyAscii >= 32 && isPlainCharacter(key)) {
            txtEntry->insert(QString(QChar(keyAscii)));
            return true;
        }
        return false;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// -------------------------------------------------------------- the moves

void ChargeEntryPanel::moveCurrent(int row, int col)
{
    m_selfMove = true;
    if (row != grdTable->Row())
        grdTable->setRow(row);
    if (col != grdTable->Col())
        grdTable->setCol(col);
    m_selfMove = false;
}

void ChargeEntryPanel::advance()
{
    grdTable_LeaveCell();
    MoveToNextCell();
    grdTable_EnterCell();
}

void ChargeEntryPanel::MoveToNextCell()
{
    const int r = grdTable->Row();
    const int c = grdTable->Col();
    if (grdTable->TextMatrix(r, colOpenPrice) == QLatin1String("Y"))
        blnLockedCol[colAmount] = false;
    int from = c + 1;
    if (grdTable->TextMatrix(r, colDepartment) == QLatin1String("MD")) {
        blnLockedCol[colAmount] = false;
        from = c + 4;
    }
    for (int k = qMax(1, from); k < ChargeGridCols; ++k) {
        if (!blnLockedCol[size_t(k)]) {
            moveCurrent(r, k);
            return;
        }
    }
    int first = colDepartment;
    for (int k = 1; k < ChargeGridCols; ++k) {
        if (!blnLockedCol[size_t(k)]) {
            first = k;
            break;
        }
    }
    if (r == grdTable->Rows() - 1) {
        m_selfMove = true;
        grdTable->setRows(grdTable->Rows() + 1);
        m_selfMove = false;
    }
    moveCurrent(r + 1, first);
}

void ChargeEntryPanel::departmentRule()
{
    shared::clsRevenueCode& revenue = shared::clsRevenueCode::instance();
    int next = colDepartment;
    bool accepted = false;
    try {
        accepted = revenue.ValidateRevenue(cell(colDepartment), window());
    } catch (const his::db::DbError& e) {
        message(e.message(), MsgBoxStyle::Critical, QString());
    }
    if (accepted) {
        const QString department = revenue.RevenueID();
        const bool keepParticular = shared::Values().blnRequestMode && HostKind() != ChargeHostKind::Assessment;
        setCell(colDepartment, department);
        if (!keepParticular)
            setCell(colParticular, revenue.Revenue());
        setCell(colWithItems, revenue.WithItems());
        setCell(colOpenPrice, QStringLiteral("N"));
        blnLockedCol[colAmount] = true;
        setCell(colSearchInventory, revenue.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N"));
        setCell(colLocationID, revenue.LocationID());
        setCell(colInventoryCode, revenue.InventoryCode());

        const shared::ProgramValues& v = shared::Values();
        const bool byCode = revenue.WithItems() == QLatin1String("Y") || revenue.SearchInventory()
                            || department == QLatin1String("PT") || department == QLatin1String("MD")
                            || (!department.isEmpty()
                                && (department == v.strStockCardRevenueCS || department == v.strStockCardRevenuePH));
        if (byCode || HostKind() == ChargeHostKind::Final) {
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

// ------------------------------------------------------ quantity and amount

bool ChargeEntryPanel::acceptQuantity()
{
    const QString text = cell(colQuantity);
    const std::optional<Quantity> q = Quantity::parse(text);
    QString refusal;
    if (!q)
        refusal = QStringLiteral("Type the quantity as a number, such as 1, 2.5 or 1,500.");
    else if (*q <= Quantity())
        refusal = QStringLiteral("The quantity must be more than zero.");
    if (!refusal.isEmpty()) {
        message(refusal, MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        txtEntry->selectAll();
        return false;
    }
    const QString normal = quantityText(*q);
    if (normal != text) {
        setCell(colQuantity, normal);
        if (!txtEntry->isHidden())
            txtEntry->setText(normal);
    }
    // The amount is computed for this quantity now: nothing left to finish.
    m_quantityRow = -1;
    return true;
}

bool ChargeEntryPanel::acceptAmount()
{
    const std::optional<Money> amount = Money::parse(cell(colAmount));
    QString refusal;
    if (!amount)
        refusal = QStringLiteral("Type the amount as a number, such as 1500 or 1,500.00.");
    else if (amount->isNegative())
        refusal = QStringLiteral("The amount cannot be less than zero.");
    if (!refusal.isEmpty()) {
        message(refusal, MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        txtEntry->selectAll();
        return false;
    }
    setCell(colAmount, amount->toString());
    return true;
}

void ChargeEntryPanel::ComputeRowAmount()
{
    const Money price = Money::parse(cell(colPrice)).value_or(Money());
    const Quantity qty = Quantity::parse(cell(colQuantity)).value_or(Quantity());
    setCell(colAmount, his::db::multiply(price, qty).toString());
}

void ChargeEntryPanel::ComputeTotalCharges()
{
    txtGross->setText(TotalCharges().toGroupedString());
}

} // namespace charging::panel
