/*
 * Runs the order-entry dialog, where exams of one department (the hidden txtDept) are typed into a
 * grid and, on Save, copied into the opener's orders grid. A single line editor, txtEntry, floats
 * over the current editable cell: EnterCell and the key handler move it with PutTextBox, and each
 * key the editor handles first writes the editor's text back into the cell. Enter on the CODE
 * column looks the code up (the code search for XR and LB, the ultrasound table and then
 * frmSearcher for US), fills the row, and refuses duplicates within the grid or the orders list.
 * setOrders is called before showing; without it, lookups fall back to the shared program values
 * and Save copies nothing.
 */
#include "chart/orders/frmRequest.h"
#include "chart/orders/OrderFailure.h"
#include "chart/orders/OrderRules.h"
#include "chart/orders/OrdersGrid.h"
#include "chart/orders/frmSearcher.h"
#include "his/components/CodeSearch.h"
#include "his/db/procedures/build_file/UltraExams.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart::orders {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using platform::ui::FlexGrid;
using shared::Values;

namespace {

const QString kCodeHint = QStringLiteral(
    "Type the Examination Code or First Letter(s) of the Examination name then Press the <Enter> Key");

// Only CODE, STAT, DIALYSIS and TRANSPLANT have a hint; every other column, REMARKS included, gets
// an empty message.
QString hintOf(int col)
{
    switch (col) {
    case frmRequest::ColCode:
        return kCodeHint;
    case frmRequest::ColStat:
        return QStringLiteral("Type [Y]-YES if the Exam. is STAT and [N]-NO if it is Routine");
    case frmRequest::ColDialysis:
        return QStringLiteral("Type [0]-NONE / [1]- PRE-DIALYSIS / [2]- POST-DIALYSIS");
    case frmRequest::ColTransplant:
        return QStringLiteral("Type [0]- NON-TRANSPLANT / [1]- TRANSPLANT");
    default:
        return QString();
    }
}

} // namespace

frmRequest::frmRequest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequest"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Arial"), 8));

    auto* layout = new QVBoxLayout(this);
    fraReq = new QGroupBox(this);
    fraReq->setObjectName(QStringLiteral("fraReq"));
    auto* req = new QVBoxLayout(fraReq);
    mshflexEntry = new platform::ui::FlexGrid(fraReq);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    // The designed size in twips divided by 15, at 15 twips per pixel: 11295 by 3600 twips becomes
    // 753 by 240 pixels.
    mshflexEntry->setMinimumSize(11295 / 15, 3600 / 15);
    req->addWidget(mshflexEntry);
    // Parented to the grid, so the geometry PutTextBox gives it is in grid coordinates.
    txtEntry = new QLineEdit(mshflexEntry);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setFrame(false);
    txtEntry->setStyleSheet(QStringLiteral("background-color: #C0FFFF;"));
    QFont editor(QStringLiteral("Arial"), 9);
    editor.setBold(true);
    txtEntry->setFont(editor);
    txtEntry->installEventFilter(this);
    layout->addWidget(fraReq, 1);

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    auto* msg = new QHBoxLayout(fraMessage);
    lblMessage = new QLabel(fraMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFrameShape(QFrame::Box);
    lblMessage->setFont(QFont(QStringLiteral("Arial"), 10));
    msg->addWidget(lblMessage, 1);
    txtDept = new QLineEdit(this);
    txtDept->setObjectName(QStringLiteral("txtDept"));
    txtDept->setReadOnly(true);
    txtDept->setVisible(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fraMessage, 1);
    const char* captions[] = {"&Save", "Exit", "&Delete"};
    for (int i = 0; i < 3; ++i) {
        cmdOption[size_t(i)] = new QPushButton(QLatin1String(captions[i]), this);
        cmdOption[size_t(i)]->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        cmdOption[size_t(i)]->setAutoDefault(false);
        // Each button passes its index to cmdOption_Click, which dispatches on it: 0 Save, 1 Exit,
        // 2 Delete.
        connect(cmdOption[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    cmdOption[1]->setToolTip(QStringLiteral("Exit"));
    // Laid out as Delete, Save, Exit, independent of the index order.
    bottom->addWidget(cmdOption[2]);
    bottom->addWidget(cmdOption[0]);
    bottom->addWidget(cmdOption[1]);
    layout->addLayout(bottom);

    setTabOrder(txtEntry, cmdOption[0]);
    setTabOrder(cmdOption[0], cmdOption[1]);
    setTabOrder(cmdOption[1], mshflexEntry);
    setTabOrder(mshflexEntry, cmdOption[2]);

    connect(mshflexEntry, &platform::ui::FlexGrid::EnterCell, this, &frmRequest::mshflexEntry_EnterCell);
    connect(mshflexEntry, &platform::ui::FlexGrid::LeaveCell, this, &frmRequest::mshflexEntry_LeaveCell);
    // textEdited fires only for user edits, so the setText below does not re-enter this handler;
    // the cursor position is restored because setText moves it to the end.
    connect(txtEntry, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Every typed letter is a capital.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = txtEntry->cursorPosition();
            txtEntry->setText(upper);
            txtEntry->setCursorPosition(at);
        }
    });
}

void frmRequest::setOrders(const OrderContext& context, platform::ui::FlexGrid* orders)
{
    m_context = context;
    m_orders = orders;
}

QString frmRequest::dept() const
{
    return txtDept->text().trimmed();
}

void frmRequest::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
    // Focus is given only once the editor is visible; Form_Load's PutTextBox shows it on the CODE
    // cell of row 1.
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

void frmRequest::Form_Load()
{
    txtEntry->clear();
    FlexGrid& g = *mshflexEntry;
    // Blocked so that Clear, setRows, setRow and setCol fire no EnterCell or LeaveCell while the
    // grid is rebuilt.
    const QSignalBlocker block(mshflexEntry);
    g.Clear();
    g.setRedraw(false);
    // Row 0 is the header and row 1 the first entry row; AddRow grows the grid from here.
    g.setRows(2);
    g.setCols(10);
    g.setFormatString(QStringLiteral(" |<CODE|<DESCRIPTION                                      |<QTY|<AMOUNT|<SECTION|STAT|"
                                     "DIALYSIS|TRANSPLANT|<REMARKS"));
    // The designed width until the window has its own.
    const int width = g.width() > 100 ? platform::ui::pixelsToTwips(g.width()) : 11295;
    // Widths are in twips: with the designed width of 11295, w13 is 869, so REMARKS gets 2469 and
    // AMOUNT and SECTION get 1069 each, while DESCRIPTION is column 0's width plus 2500.
    const int w13 = qRound(float(width) / 13.0f);
    g.setColWidth(0, 1);
    g.setColWidth(ColCode, w13);
    g.setColWidth(ColDescription, g.ColWidth(0) + 2500);
    g.setColWidth(ColQty, w13);
    g.setColWidth(ColAmount, w13 + 200);
    g.setColWidth(ColSection, w13 + 200);
    g.setColWidth(ColStat, w13);
    g.setColWidth(ColDialysis, w13 + 90);
    g.setColWidth(ColTransplant, w13 + 90);
    g.setColWidth(ColRemarks, w13 + 1600);
    g.FitColumnsToText();
    g.setRedraw(true);
    g.setRow(1);
    g.setCol(ColCode);
    txtEntry->setMaxLength(intColMaxLength[ColCode]);
    PutTextBox(ColCode, 1);
    // Cleared so that a pick left by an earlier searcher session is not read by lookUp as this
    // one's.
    Values().strUltraExamID.clear();
    logRemark(QStringLiteral("Open Request Form; "));
}

bool frmRequest::ExcemptCol(int col) const
{
    // Column 0 and the filled-in DESCRIPTION, QTY, AMOUNT and SECTION columns get no editor; every
    // other column takes it.
    return col == 0 || col == ColDescription || col == ColQty || col == ColAmount || col == ColSection;
}

void frmRequest::PutTextBox(int col, int row)
{
    // For an exempt column the editor is neither placed nor shown, but its text is still loaded
    // from that cell.
    if (!ExcemptCol(col)) {
        lblMessage->clear();
        lblMessage->setText(hintOf(col));
        const QRect cell = mshflexEntry->cellRect(row, col);
        // An empty cell rectangle leaves the editor at its previous place.
        if (!cell.isEmpty()) {
            const QPoint at = mshflexEntry->viewport()->mapTo(mshflexEntry, cell.topLeft());
            // Inset by one pixel so the grid lines stay visible, with a width of at least 1.
            txtEntry->setGeometry(at.x() + 1, at.y() + 1, std::max(cell.width() - 1, 1), cell.height() - 1);
        }
        txtEntry->setVisible(true);
        txtEntry->raise();
    }
    txtEntry->setText(mshflexEntry->TextMatrix(row, col));
}

bool frmRequest::CompleteRow(int row) const
{
    const FlexGrid& g = *mshflexEntry;
    // A row is complete once CODE, DESCRIPTION and QTY all hold text; fillFound supplies all three
    // after a successful lookup.
    return !g.TextMatrix(row, ColCode).isEmpty() && !g.TextMatrix(row, ColDescription).isEmpty() &&
           !g.TextMatrix(row, ColQty).isEmpty();
}

bool frmRequest::QualifiedRow(int row) const
{
    // Looks at columns 1 to REMARKS, trimmed, so a row of spaces counts as empty and column 0 is
    // ignored.
    for (int c = 1; c <= ColRemarks; ++c)
        if (!mshflexEntry->TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

void frmRequest::AddRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    // A row is added only while the last row is complete, so at most one blank row trails the
    // grid. With Rows at 2 (only row 1) the check is skipped and row 1's completeness decides.
    if (g.Rows() - 1 >= 2 && !CompleteRow(g.Rows() - 1))
        return;
    if (CompleteRow(row))
        g.setRows(g.Rows() + 1);
}

void frmRequest::DeleteRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    // Row 1 is never removed, only blanked, so the grid always keeps one entry row; rows out of
    // range are ignored.
    if (row == 1) {
        for (int c = 1; c <= ColRemarks; ++c)
            g.setTextMatrix(1, c, QString());
    } else if (row > 1 && row < g.Rows()) {
        const QSignalBlocker block(mshflexEntry);
        g.RemoveItem(row);
    }
}

// except is the row being entered, so its own code does not count as a duplicate; codes are
// compared trimmed and case-sensitive.
bool frmRequest::Check_Code(const QString& code, int except) const
{
    const QString wanted = code.trimmed();
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (r != except && mshflexEntry->TextMatrix(r, ColCode).trimmed() == wanted)
            return true;
    return false;
}

bool frmRequest::Check_Code_Exist(const QString& code) const
{
    // Without an orders grid, nothing counts as already ordered.
    if (!m_orders)
        return false;
    const QString wanted = code.trimmed();
    // A code matches only under this dialog's department, so the same code in another department's
    // orders is allowed.
    for (int r = 1; r < m_orders->Rows(); ++r)
        if (m_orders->TextMatrix(r, OrderCol::Dept).trimmed() == dept() &&
            m_orders->TextMatrix(r, OrderCol::Code).trimmed() == wanted)
            return true;
    return false;
}

void frmRequest::mshflexEntry_LeaveCell()
{
    // The editor is hidden and emptied on every cell leave; EnterCell shows it again for the new
    // cell.
    txtEntry->setVisible(false);
    txtEntry->clear();
    const int col = mshflexEntry->Col();
    const int row = mshflexEntry->Row();
    // Leaving a column with an index below 7 in a complete row may add a blank row through AddRow;
    // leaving column 7 or higher does not.
    if (col < 7 && CompleteRow(row))
        AddRow(row);
}

void frmRequest::mshflexEntry_EnterCell()
{
    const int col = mshflexEntry->Col();
    const int row = mshflexEntry->Row();
    // A maximum of 0 or less means no limit and maps to 32767, QLineEdit's default.
    txtEntry->setMaxLength(intColMaxLength[size_t(col)] > 0 ? intColMaxLength[size_t(col)] : 32767);
    txtEntry->setText(mshflexEntry->TextMatrix(row, col));
    PutTextBox(col, row);
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

int frmRequest::nextEditable(int col, int step) const
{
    // Steps from col in the given direction to the first non-exempt column within 1 to REMARKS;
    // when there is none, as with Home on CODE, the column stays.
    for (int c = col + step; c >= 1 && c <= ColRemarks; c += step)
        if (!ExcemptCol(c))
            return c;
    return col;
}

void frmRequest::txtEntry_KeyDown(int key)
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    // Each handled key first commits the editor's text to the current cell, so moving between rows
    // or columns never loses what was typed.
    g.setTextMatrix(row, g.Col(), txtEntry->text());
    Values().strUltraSearchText = g.TextMatrix(row, g.Col());
    switch (key) {
    case Qt::Key_Home:
        g.setCol(nextEditable(g.Col(), -1));
        break;
    case Qt::Key_End:
        g.setCol(nextEditable(g.Col(), +1));
        break;
    case Qt::Key_Up:
        if (row > 1)
            g.setRow(row - 1);
        break;
    case Qt::Key_Down:
        // Down stops at the last row; new rows come only from AddRow.
        if (row < g.Rows() - 1)
            g.setRow(row + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A refused Enter returns before PutTextBox, leaving the editor and current cell where
        // they are.
        if (!enterKey())
            return;
        break;
    default:
        break;
    }
    // Left and Right keep the editor's current limit because the column has not changed.
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        const int max = intColMaxLength[size_t(g.Col())];
        txtEntry->setMaxLength(max > 0 ? max : 32767);
    }
    PutTextBox(g.Col(), g.Row());
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

bool frmRequest::enterKey()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    // An empty CODE blocks Enter in any column of the row; Enter on STAT before a code is found
    // shows the code hint.
    if (g.TextMatrix(row, ColCode).isEmpty()) {
        MsgBox(kCodeHint, MsgBoxStyle::OKOnly);
        return false;
    }
    if (g.Col() == ColCode) {
        bool found = false;
        try {
            // lookUp works from the code just committed and may fill the row. false means nothing
            // was found or no search or connection is available, and the row stays as typed.
            found = lookUp(row);
        } catch (const std::exception& e) {
            // The typed code stays in its cell for another try.
            ShowFailure(QStringLiteral("The exam could not be looked up: "), e);
            return false;
        }
        if (!found)
            return false;
        const QString code = g.TextMatrix(row, ColCode);
        QString refusal;
        // On a duplicate, the columns from CODE to DIALYSIS are blanked and the editor emptied.
        if (Check_Code(code, row))
            refusal = QStringLiteral("Can't Request the Same Examination!");
        else if (Check_Code_Exist(code))
            refusal = QStringLiteral("Examination is already in the Orders List!");
        if (!refusal.isEmpty()) {
            MsgBox(refusal, MsgBoxStyle::Exclamation, QStringLiteral("Message"));
            txtEntry->clear();
            for (int c = ColCode; c <= ColDialysis; ++c)
                g.setTextMatrix(row, c, QString());
            return false;
        }
    }
    // A found code completes the row, so a blank row is added for the next exam before the current
    // cell moves.
    if (CompleteRow(row))
        AddRow(row);
    // Enter on REMARKS wraps to CODE of the next row when there is one. Elsewhere it jumps to the
    // next editable column, so from CODE it passes the filled columns to STAT.
    if (g.Col() == ColRemarks) {
        g.setCol(ColCode);
        if (row < g.Rows() - 1)
            g.setRow(row + 1);
    } else {
        g.setCol(nextEditable(g.Col(), +1));
    }
    return true;
}

void frmRequest::fillFound(int row, const QString& code, const QString& name, const QString& section)
{
    FlexGrid& g = *mshflexEntry;
    g.setTextMatrix(row, ColDescription, name);
    g.setTextMatrix(row, ColCode, code);
    // A null section keeps whatever the cell held; the x-ray and ultrasound paths pass a null
    // section and the lab path passes its own.
    if (!section.isNull())
        g.setTextMatrix(row, ColSection, section);
    // Defaults for a found exam: quantity 1, dialysis and transplant 0, and STAT by the order
    // context's clock.
    g.setTextMatrix(row, ColQty, QStringLiteral("1"));
    g.setTextMatrix(row, ColDialysis, QStringLiteral("0"));
    g.setTextMatrix(row, ColTransplant, QStringLiteral("0"));
    g.setTextMatrix(row, ColStat, StatByClock(m_context.now().time()));
    g.FitColumnsToText();
}

bool frmRequest::lookUp(int row)
{
    FlexGrid& g = *mshflexEntry;
    const QString typed = txtEntry->text().trimmed();
    const QString department = dept();
    // The context's search and connection take priority; the shared ones are the fallback when
    // setOrders supplied none.
    auto* search = m_context.codeSearch ? m_context.codeSearch : Values().objCodeSearch2;
    // Only XR, LB and US can look codes up; any other department finds nothing, and Enter is
    // refused.
    if (department == QLatin1String("XR") || department == QLatin1String("LB")) {
        if (!search)
            return false;
        const bool lab = department == QLatin1String("LB");
        if (!search->SearchListing(typed, lab ? his::components::CodeSearch::LABExam : his::components::CodeSearch::XRayExam))
            return false;
        if (lab)
            fillFound(row, search->LABExamRecord.ResultCode, search->LABExamRecord.LabExam, search->LABExamRecord.LabSectionID);
        else
            fillFound(row, search->XRayExamRecord.ResultCode, search->XRayExamRecord.XrayExam, QString());
        return true;
    }
    if (department != QLatin1String("US"))
        return false;
    his::db::Connection* conn = m_context.conn ? m_context.conn : Values().cnSQL;
    if (!conn)
        return false;
    // The exact id is tried first; only an empty result opens the searcher.
    const platform::RowSet found = his::db::build_file::UltraExamById(*conn, g.TextMatrix(row, ColCode));
    if (!found.isEmpty()) {
        const QString id = found.text(0, QStringLiteral("ultraexamid")).trimmed();
        bool number = false;
        const long long value = id.toLongLong(&number);
        // Text that is not a number fills nothing either, and both cases still return true.
        if (number && value != 0)
            fillFound(row, id, found.text(0, QStringLiteral("Ultraexam")), QString());
        // An id of 0: nothing filled, the duplicate checks run on the typed code.
        return true;
    }
    frmSearcher searcher(this);
    searcher.setConnection(conn);
    platform::ui::showModal(searcher);
    const QString id = Values().strUltraExamID;
    // An empty id, or the column name itself, means nothing was picked in the searcher.
    if (id.isEmpty() || id == QLatin1String("ultraexamid"))
        return false;
    fillFound(row, id, Values().strUltraExamName, QString());
    return true;
}

void frmRequest::f3Delete()
{
    FlexGrid& g = *mshflexEntry;
    DeleteRow(g.Row());
    // After a delete the editor always lands on CODE of the last row, not on the row that was
    // current.
    const int last = g.Rows() - 1;
    // The current cell follows the editor to the CODE of the last row.
    {
        const QSignalBlocker block(mshflexEntry);
        g.setRow(last);
        g.setCol(ColCode);
    }
    txtEntry->setText(g.TextMatrix(last, ColCode));
    txtEntry->setMaxLength(intColMaxLength[ColCode]);
    PutTextBox(ColCode, last);
    txtEntry->setFocus();
}

void frmRequest::cmdOption_Click(int index)
{
    FlexGrid& g = *mshflexEntry;
    // Delete refuses a row with no text and asks before deleting; with only one entry row it
    // blanks row 1 instead of removing it.
    if (index == 2) {
        const int row = g.Row();
        if (!QualifiedRow(row)) {
            MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), MsgBoxStyle::Information,
                   QStringLiteral("MESSAGE"));
            return;
        }
        if (MsgBox(QStringLiteral("Are you sure to delete the request?"), MsgBoxStyle::YesNo | MsgBoxStyle::Question,
                   QStringLiteral("MESSAGE")) == MsgBoxResult::Yes) {
            if (g.Rows() == 2) {
                txtEntry->clear();
                for (int c = 1; c <= ColRemarks; ++c)
                    g.setTextMatrix(row, c, QString());
            } else {
                {
                    const QSignalBlocker block(mshflexEntry);
                    g.RemoveItem(row);
                    // If the current row is now past the end, it moves to the new last row.
                    if (g.Row() >= g.Rows())
                        g.setRow(g.Rows() - 1);
                }
                txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
                PutTextBox(g.Col(), g.Row());
            }
        }
        // Reached after a confirmed or a declined delete, but not after the no-entries refusal.
        logRemark(QStringLiteral("Click Delete; "));
        return;
    }
    if (index == 0) {
        logRemark(QStringLiteral("Click Save; "));
        // Keep what the editor holds; a code that found no exam stays in the
        // dialog, and nothing is written while one does.
        if (txtEntry->isVisible())
            g.setTextMatrix(g.Row(), g.Col(), txtEntry->text());
        const QStringList unfound = UnfoundCodes();
        if (!unfound.isEmpty()) {
            MsgBox(UnfoundCodesMessage(unfound), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
            return;
        }
        if (m_orders) {
            for (int r = 1; r < g.Rows(); ++r) {
                if (g.TextMatrix(r, ColCode).isEmpty())
                    continue;
                // The first copied exam goes into row 1 when that row of the orders grid has no
                // department; every later exam, and every exam when row 1 is taken, goes into a
                // new row at the end.
                int target = 1;
                if (!m_orders->TextMatrix(1, OrderCol::Dept).isEmpty()) {
                    m_orders->setRows(m_orders->Rows() + 1);
                    target = m_orders->Rows() - 1;
                }
                m_orders->setTextMatrix(target, OrderCol::Dept, dept());
                m_orders->setTextMatrix(target, OrderCol::Code, g.TextMatrix(r, ColCode));
                m_orders->setTextMatrix(target, OrderCol::Description, g.TextMatrix(r, ColDescription));
                m_orders->setTextMatrix(target, OrderCol::Qty, g.TextMatrix(r, ColQty));
                m_orders->setTextMatrix(target, OrderCol::Amount, g.TextMatrix(r, ColAmount));
                m_orders->setTextMatrix(target, OrderCol::Section, g.TextMatrix(r, ColSection));
                m_orders->setTextMatrix(target, OrderCol::Stat, g.TextMatrix(r, ColStat));
                m_orders->setTextMatrix(target, OrderCol::Remarks, g.TextMatrix(r, ColRemarks));
                m_orders->setTextMatrix(target, OrderCol::Transplant, g.TextMatrix(r, ColTransplant));
                m_orders->setTextMatrix(target, OrderCol::Dialysis, g.TextMatrix(r, ColDialysis));
            }
        }
        // accept closes through done, which writes the exit log once.
        accept();
        return;
    }
    logRemark(QStringLiteral("Click Exit; "));
    // Index 1, and any other index not handled above, just rejects, so nothing is copied.
    reject();
}

void frmRequest::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3) {
        f3Delete();
        return;
    }
    // Swallowing Enter here keeps QDialog from pressing a default button and closing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;  // Enter belongs to the editor, never to a default button
    QDialog::keyPressEvent(event);
}

bool frmRequest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEntry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_F3:
            f3Delete();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
            txtEntry_KeyDown(key);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            txtEntry_KeyDown(key);
            return false;  // the editor still moves its cursor
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRequest::done(int result)
{
    // Both accept and reject pass through done; m_closed keeps the exit log to one entry even if
    // done runs again.
    if (!m_closed) {
        m_closed = true;
        logRemark(QStringLiteral("Exit Request Form; "));
    }
    QDialog::done(result);
}

void frmRequest::logRemark(const QString& remark)
{
    WriteLogRemark(remark);
}

QStringList frmRequest::UnfoundCodes() const
{
    QStringList codes;
    // A row with a code but no DESCRIPTION or QTY is one whose lookup never succeeded; Save
    // refuses while any such row exists.
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (!mshflexEntry->TextMatrix(r, ColCode).isEmpty() && !CompleteRow(r))
            codes << mshflexEntry->TextMatrix(r, ColCode).trimmed();
    return codes;
}

} // namespace chart::orders
