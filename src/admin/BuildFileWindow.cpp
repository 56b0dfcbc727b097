/*
 * Implements the shared build-file dialog. The constructor makes, names and wires the controls,
 * and the subclass's constructor calls placeEntryBoxes to lay them out. The first show runs
 * Form_Load, which lays out the grid, reads the whole table and leaves the window browsing. The
 * subclass's virtuals supply the statements, each run on shared::ProgramConnection; a thrown
 * failure is shown through TellFailure and the handler returns with the window as it was.
 */
#include "admin/BuildFileWindow.h"
#include "admin/AdminSupport.h"
#include "his/components/ColumnLimit.h"
#include "his/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace admin {

using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;

namespace {

const QString kMessage = QStringLiteral("Message");

} // namespace

// Members are initialised in declaration order, so fraEntry exists before txtCode and chkActive
// are made with it as their parent.
BuildFileWindow::BuildFileWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent),
      txtSearch(Named(new QLineEdit(this), "txtSearch")),
      tlbbtnSearch(Named(new QToolButton(this), "tlbbtnSearch")),
      grdListing(Named(new FlexGrid(this), "grdListing")),
      fraEntry(Named(new QGroupBox(this), "fraEntry")),
      txtCode(Named(new QLineEdit(fraEntry), "txtCode")),
      chkActive(Named(new QCheckBox(QStringLiteral("Active"), fraEntry), "chkActive")),
      cmdAdd(Named(new QPushButton(QStringLiteral("&Add"), this), "cmdAdd")),
      cmdEdit(Named(new QPushButton(QStringLiteral("&Edit"), this), "cmdEdit")),
      cmdSave(Named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave")),
      cmdExit(Named(new QPushButton(QStringLiteral("&Close"), this), "cmdExit"))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // Fixed size, with a title and a close button but no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    tlbbtnSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    tlbbtnSearch->setToolTip(QStringLiteral("Search Patient"));
    tlbbtnSearch->setAutoRaise(true);
    platform::ui::UpperCaseFilter::install(txtSearch);
    // The window watches the search box's key presses so that Return runs the search (see
    // eventFilter).
    txtSearch->installEventFilter(this);
    // The code box is only ever filled by the program ("NEW" on Add, the looked-up code otherwise)
    // and never takes focus.
    txtCode->setReadOnly(true);
    txtCode->setFocusPolicy(Qt::NoFocus);
    grdListing->setSelectionByRow(true);
    // With auto-default off, Return in a box does not press a button.
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdExit})
        b->setAutoDefault(false);

    connect(tlbbtnSearch, &QToolButton::clicked, this, &BuildFileWindow::tlbbtnSearch_Click);
    connect(grdListing, &FlexGrid::Click, this, &BuildFileWindow::grdListing_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &BuildFileWindow::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &BuildFileWindow::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &BuildFileWindow::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &BuildFileWindow::cmdExit_Click);
}

void BuildFileWindow::placeEntryBoxes(const std::vector<std::pair<QString, QLineEdit*>>& boxes, int gridWidth,
                                      const QString& table, const QString& searchColumn)
{
    his::components::LimitToColumn(*txtSearch, table, searchColumn);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search"), this));
    search->addWidget(txtSearch, 1);
    search->addWidget(tlbbtnSearch);

    auto* entry = new QGridLayout(fraEntry);
    entry->addWidget(new QLabel(QStringLiteral("Code"), fraEntry), 0, 0);
    entry->addWidget(txtCode, 0, 1);
    entry->addWidget(chkActive, 0, 2, Qt::AlignRight);
    int row = 1;
    // Each box spans columns 1 and 2 of its own row below the Code row, and is remembered in
    // m_entryBoxes for setEntering.
    for (const auto& [label, box] : boxes) {
        entry->addWidget(new QLabel(label, fraEntry), row, 0);
        entry->addWidget(box, row, 1, 1, 2);
        m_entryBoxes.push_back(box);
        ++row;
    }
    entry->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grdListing, 1);
    layout->addWidget(fraEntry);
    layout->addLayout(buttons);
    // Room for the grid's columns and its scroll bar beside the margins.
    setFixedSize(platform::ui::twipsToPixels(QSize(std::max(gridWidth + 700, 6600), 4800 + 420 * int(boxes.size()))));
}

void BuildFileWindow::showEvent(QShowEvent* event)
{
    // Form_Load runs after the base show; m_loaded turns every later show into a no-op.
    QDialog::showEvent(event);
    Form_Load();
}

void BuildFileWindow::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    setGridLayout();
    load_Normalvalues();
    setEntering(false);
    // Save starts disabled only in windows that save solely while entering; the others leave it
    // enabled while browsing.
    cmdSave->setEnabled(!saveOnlyWhileEntering());
}

void BuildFileWindow::load_Normalvalues()
{
    platform::RowSet rows;
    try {
        rows = listRows(shared::ProgramConnection());
    } catch (const std::exception& e) {
        // On failure the grid keeps what it already showed.
        TellFailure(QStringLiteral("The list could not be read"), e, kMessage);
        return;
    }
    showListing(std::move(rows));
}

void BuildFileWindow::setEntering(bool entering)
{
    // Save and the code box are left alone here; Form_Load, cmdEdit_Click and Reset_EntryButtons
    // set them.
    for (QLineEdit* box : m_entryBoxes)
        box->setEnabled(entering);
    chkActive->setEnabled(entering);
    cmdAdd->setEnabled(!entering);
    cmdEdit->setEnabled(!entering);
    grdListing->setEnabled(!entering);
}

void BuildFileWindow::Reset_EntryButtons()
{
    // The grid and the Active box are not re-enabled here.
    cmdSave->setEnabled(false);
    txtCode->setEnabled(false);
    for (QLineEdit* box : m_entryBoxes)
        box->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdEdit->setEnabled(true);
}

void BuildFileWindow::tlbbtnSearch_Click()
{
    platform::RowSet rows;
    try {
        rows = searchRows(shared::ProgramConnection(), txtSearch->text());
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The search could not be run"), e, kMessage);
        return;
    }
    showListing(std::move(rows));
}

void BuildFileWindow::showListing(platform::RowSet rows)
{
    // A search that finds nothing therefore leaves the previous listing in place.
    if (rows.isEmpty())
        return;  // the list keeps what it shows
    grdListing->bindRows(std::move(rows));
    grdListing->FitColumnsToText();
}

bool BuildFileWindow::showRowOfCurrentCode()
{
    const int row = grdListing->Row();
    // A row inside the fixed header rows or past the last row means no data row is selected.
    if (row < grdListing->FixedRows() || row >= grdListing->Rows())
        return false;
    // Only the code is taken from the grid (column 1); the entry itself is read afresh from the
    // database.
    const QString code = grdListing->TextMatrix(row, 1);
    platform::RowSet found;
    try {
        found = rowOfCode(shared::ProgramConnection(), code);
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The entry could not be read"), e, kMessage);
        return false;
    }
    if (found.isEmpty()) {
        MsgBox(QStringLiteral("No data found."), MsgBoxStyle::OKOnly, kMessage);
        return false;
    }
    txtCode->setText(found.text(0, QStringLiteral("Code")));
    fillEntry(found);
    // Only the status "A" checks Active; any other value leaves it unchecked.
    chkActive->setChecked(found.text(0, QStringLiteral("Status")) == QLatin1String("A"));
    return true;
}

void BuildFileWindow::grdListing_Click() { showRowOfCurrentCode(); }

void BuildFileWindow::cmdAdd_Click()
{
    // saveEntry receives "NEW" as the code, and the database assigns the real one.
    txtCode->setText(QStringLiteral("NEW"));
    setEntering(true);
    // A window with no entry boxes gets no focus change.
    if (!m_entryBoxes.empty())
        m_entryBoxes.front()->setFocus();
    prepareAdd();
}

void BuildFileWindow::cmdEdit_Click()
{
    const int row = grdListing->Row();
    // Edit is refused when no data row is selected or its code cell is empty.
    if (row < grdListing->FixedRows() || grdListing->TextMatrix(row, 1).isEmpty()) {
        MsgBox(QStringLiteral("Sorry no code to edit."));
        return;
    }
    showRowOfCurrentCode();
    // The window enters entering whatever the look-up returned, and Save is enabled here even in
    // windows that enable it only while entering.
    setEntering(true);
    cmdSave->setEnabled(true);
}

void BuildFileWindow::cmdSave_Click()
{
    if (MsgBox(QStringLiteral("Are you sure you want to save this entry?"),
               MsgBoxStyle::Question | MsgBoxStyle::YesNo, kMessage)
        == MsgBoxResult::No) {
        // The table is reloaded, but the window stays entering with what was typed.
        load_Normalvalues();
        return;
    }
    // A refusal is shown and the window stays entering, so the values can be corrected.
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        MsgBox(refused, MsgBoxStyle::Exclamation, kMessage);
        return;
    }
    try {
        // The Active box maps to the status "A", otherwise "I".
        saveEntry(shared::ProgramConnection(), txtCode->text(), chkActive->isChecked() ? QStringLiteral("A") : QStringLiteral("I"));
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The entry was not saved"), e, kMessage);
        return;
    }
    MsgBox(QStringLiteral("Data Successfully Saved."), MsgBoxStyle::Information, QStringLiteral("Message Alert!"));
    // The order after a save: clear the code, let the subclass clear its boxes, return to
    // browsing, then reload the table so a new code shows.
    txtCode->clear();
    afterSave();
    setEntering(false);
    load_Normalvalues();
}

void BuildFileWindow::cmdExit_Click()
{
    Reset_EntryButtons();
    // The dialog closes as rejected.
    reject();
}

bool BuildFileWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad Enter run the search; returning true consumes
        // the key, so it never reaches the box or a dialog button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tlbbtnSearch_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace admin
