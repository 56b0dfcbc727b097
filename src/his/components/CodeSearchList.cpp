/*
 * A modal pick list over a caller's RowSet: the constructor builds a search box above a FlexGrid
 * and wires their signals, then fill rebuilds the grid from the items whose Code or Name starts
 * with the typed text. fill also records in m_shown which item row each grid row came from, and
 * itemAt maps a grid row back through it, offset by the grid's fixed rows. cmdOK_Click stores that
 * item as m_chosen and accepts only when it names one, whether reached by the button, Enter or a
 * double click. The event filter on the search box sends Enter to OK and Up or Down to the grid's
 * current row. m_items is a reference, so the RowSet must outlive the dialog.
 */
#include "his/components/CodeSearchList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace his::components {

using platform::RowSet;
using platform::ui::FlexGrid;

CodeSearchList::CodeSearchList(const QString& title, const RowSet& items, const QStringList& extraColumns,
                               const QString& typed, const QString& server, QWidget* parent)
    : QDialog(parent), m_items(items), m_extra(extraColumns)
{
    setObjectName(QStringLiteral("CodeSearchList"));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setPlaceholderText(QStringLiteral("Type the start of a code or a name"));
    grdList = new FlexGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setSelectionByRow(true);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtSearch);
    layout->addWidget(grdList, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    // The text is set before textChanged is connected, so this emits into nothing and the first
    // fill is the explicit one at the end.
    txtSearch->setText(typed);
    txtSearch->installEventFilter(this);
    // Enter in the list takes its row, as Enter in the search box does.
    grdList->setKeysActedOn(platform::ui::GridKey::Enter);
    // 13 is the carriage-return code the grid reports for Enter; other keys the grid passes on are
    // ignored here.
    connect(grdList, &FlexGrid::KeyPress, this, [this](int keyAscii, const QString&) {
        if (keyAscii == 13)
            cmdOK_Click();
    });
    connect(txtSearch, &QLineEdit::textChanged, this, &CodeSearchList::txtSearch_Change);
    connect(grdList, &FlexGrid::DblClick, this, &CodeSearchList::grdList_DblClick);
    connect(cmdOK, &QPushButton::clicked, this, &CodeSearchList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CodeSearchList::cmdCancel_Click);
    if (!server.trimmed().isEmpty())
        lblStatus->setToolTip(QStringLiteral("Server: ") + server.trimmed());
    fill();
}

int CodeSearchList::choose(QWidget* parent, const QString& title, const RowSet& items, const QStringList& extraColumns,
                           const QString& typed, const QString& server)
{
    // The dialog lives on the stack, so chosen() is read after showModal returns and before it is
    // destroyed.
    CodeSearchList list(title, items, extraColumns, typed, server, parent);
    if (platform::ui::showModal(list) != QDialog::Accepted)
        return -1;
    return list.chosen();
}

void CodeSearchList::fill()
{
    // An empty or all-blank box filters nothing, so every item is shown.
    const QString typed = txtSearch->text().trimmed();
    m_shown.clear();
    const int code = m_items.column(QStringLiteral("Code"));
    const int name = m_items.column(QStringLiteral("Name"));
    std::vector<std::vector<QVariant>> rows;
    for (int r = 0; r < m_items.rowCount(); ++r) {
        // A row is kept when either its code or its name starts with the text, ignoring case:
        // typing "am" keeps code "AMX01" and also name "Amoxicillin".
        if (!typed.isEmpty() && !m_items.text(r, code).startsWith(typed, Qt::CaseInsensitive)
            && !m_items.text(r, name).startsWith(typed, Qt::CaseInsensitive))
            continue;
        m_shown.push_back(r);
        // Grid columns follow the headers below: code, name, then each extra column in the order
        // given, looked up by name.
        std::vector<QVariant> row{m_items.value(r, code), m_items.value(r, name)};
        for (const QString& c : m_extra)
            row.push_back(m_items.value(r, c));
        rows.push_back(std::move(row));
    }
    QStringList headers{QStringLiteral("Code"), QStringLiteral("Description")};
    headers += m_extra;
    // The grid holds exactly the rows of m_shown, so grid row FixedRows() + i shows item
    // m_shown[i].
    grdList->bindRows(headers, std::move(rows), false);
    grdList->setColWidth(0, 1400);
    grdList->setColAlignment(0, platform::ui::FlexAlignment::Left);
    grdList->setColWidth(1, 4800);
    // A description the widths would cut is shown whole.
    grdList->FitColumnsToText();
    // The rows the list shows, not the items found before the box narrowed them.
    lblStatus->setText(QStringLiteral("%1 item(s)").arg(m_shown.size()));
    // With nothing shown OK is disabled; Enter still reaches cmdOK_Click, which then finds no item
    // and leaves the dialog open.
    cmdOK->setEnabled(!m_shown.empty());
}

int CodeSearchList::itemAt(int gridRow) const
{
    // With one fixed header row, grid row 3 gives i = 2 and item m_shown[2]; the header row or a
    // row past the list gives -1.
    const int i = gridRow - grdList->FixedRows();
    return i >= 0 && i < int(m_shown.size()) ? m_shown[size_t(i)] : -1;
}

void CodeSearchList::txtSearch_Change() { fill(); }

void CodeSearchList::cmdOK_Click()
{
    // m_chosen is overwritten even with -1, and in that case the dialog stays open.
    m_chosen = itemAt(grdList->Row());
    if (m_chosen < 0)
        return;
    accept();
}

void CodeSearchList::cmdCancel_Click()
{
    m_chosen = -1;
    reject();
}

void CodeSearchList::grdList_DblClick()
{
    // A double click on a header (fixed) row picks nothing.
    if (grdList->MouseRow() >= grdList->FixedRows())
        cmdOK_Click();
}

bool CodeSearchList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            // Returning true swallows the key so the box and the dialog's default button do not
            // also act on it.
            return true;
        }
        // Up and down in the search box move through the list.
        if (watched == txtSearch && (key == Qt::Key_Down || key == Qt::Key_Up) && !m_shown.empty()) {
            const int first = grdList->FixedRows();
            const int last = first + int(m_shown.size()) - 1;
            // The step is clamped to the shown rows: with five items and one fixed row, first is 1
            // and last is 5, so Down on row 5 stays on 5.
            grdList->setRow(std::clamp(grdList->Row() + (key == Qt::Key_Down ? 1 : -1), first, last));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace his::components
