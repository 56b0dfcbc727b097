/*
 * A dialog for editing the rights held by one employee. Enter in the ID box, or the search button,
 * lists matching employees in a grid laid over the rights list. Choosing a row fills the ID and
 * name boxes, rebuilds the rights list with nothing ticked, then ticks the employee's saved
 * rights. Save writes the ticked codes as one text, together with a build-file log line, in a
 * single transaction. m_loaded keeps the loading to the first show, and m_chosen, with the
 * disabled rights frame and Save button, keeps saving closed until a row has been chosen.
 */
#include "admin/frmUserRights.h"
#include "admin/AdminSupport.h"
#include "his/components/ColumnLimit.h"
#include "his/db/Connection.h"
#include "his/db/procedures/build_file/BuildLog.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/components/CurrentUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/rights/RightCodes.h"
#include "shared/windows/WindowRegistry.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace admin {

using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

// The caption of every message box the dialog raises.
const QString kTitle = QStringLiteral("Message");

// Draws a rights entry as its description, the code after it never shown.
class RightsListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only painting goes through this method: item->text() still holds the whole entry,
    // description and code, which ListedCodes and TickedCodes parse.
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        return shared::RightsEntryDescription(value.toString());
    }
};

} // namespace

// Members are initialised in their declaration order, with Frame1 and fmeUsers before their
// children, so each parent already exists when the widgets inside it are created.
frmUserRights::frmUserRights(QWidget* parent)
    : QDialog(parent),
      lblTitle(Named(new QLabel(QStringLiteral("Add/ Edit User Rights "), this), "lblTitle")),
      Frame1(Named(new QGroupBox(QStringLiteral("1. Search User"), this), "Frame1")),
      txtEmployeeID(Named(new QLineEdit(Frame1), "txtEmployeeID")),
      cmdSearch(Named(new QPushButton(QStringLiteral("..."), Frame1), "cmdSearch")),
      txtEmployee(Named(new QLineEdit(Frame1), "txtEmployee")),
      Frame2(Named(new QGroupBox(QStringLiteral("2. Select User Rights"), this), "Frame2")),
      chkSelectAll(Named(new QCheckBox(QStringLiteral("Select &All"), Frame2), "chkSelectAll")),
      lstRights(Named(new QListWidget(Frame2), "lstRights")),
      fmeUsers(Named(new QFrame(this), "fmeUsers")),
      grdUsers(Named(new FlexGrid(fmeUsers), "grdUsers")),
      cmdSave(Named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave")),
      cmdClose(Named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose"))
{
    setObjectName(QStringLiteral("frmUserRights"));
    setWindowTitle(QStringLiteral("User Rights"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont band(QStringLiteral("Tahoma"), 14, QFont::Bold);
    lblTitle->setFont(band);
    lblTitle->setAutoFillBackground(true);
    lblTitle->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 128); color: white; padding: 6px;"));

    his::components::LimitToColumn(*txtEmployeeID, QStringLiteral("clinical_area.tbPT_UserRights"), QStringLiteral("EmployeeID"));
    // Routes key presses in the ID box to eventFilter, which turns Enter into a search and F12
    // into the settings window.
    txtEmployeeID->installEventFilter(this);
    txtEmployee->setReadOnly(true);
    txtEmployee->setFocusPolicy(Qt::NoFocus);
    cmdSearch->setFixedWidth(platform::ui::twipsToPixels(400));
    auto* search = new QGridLayout(Frame1);
    search->addWidget(new QLabel(QStringLiteral("Employee ID:"), Frame1), 0, 0);
    search->addWidget(txtEmployeeID, 0, 1);
    search->addWidget(cmdSearch, 0, 2);
    search->addWidget(new QLabel(QStringLiteral("Name:"), Frame1), 1, 0);
    search->addWidget(txtEmployee, 1, 1, 1, 2);

    // The entries carry their code 120 blanks after the description, out of
    // sight: the list shows the description alone, and neither wraps nor
    // scrolls sideways.
    lstRights->setItemDelegate(new RightsListDelegate(lstRights));
    lstRights->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstRights->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstRights->setTextElideMode(Qt::ElideNone);
    lstRights->setWordWrap(false);
    auto* rights = new QVBoxLayout(Frame2);
    rights->addWidget(chkSelectAll);
    rights->addWidget(lstRights, 1);

    fmeUsers->setFrameShape(QFrame::Box);
    fmeUsers->setAutoFillBackground(true);
    grdUsers->setSelectionByRow(true);
    auto* users = new QVBoxLayout(fmeUsers);
    users->setContentsMargins(2, 2, 2, 2);
    users->addWidget(grdUsers);
    // The user grid stays hidden until the first search.
    fmeUsers->hide();

    // The search result lies over the rights list.
    auto* middle = new QGridLayout;
    middle->addWidget(Frame2, 0, 0);
    // Both widgets share one grid cell. fmeUsers is added second, and cmdSearch_Click also raises
    // it, so the search result covers the rights list while it is shown.
    middle->addWidget(fmeUsers, 0, 0);

    // No button becomes the dialog's default, so Enter is never taken as a click on Save or Close;
    // it is left to the filter and the grid.
    for (QPushButton* b : {cmdSave, cmdClose})
        b->setAutoDefault(false);
    cmdSearch->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(lblTitle);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(Frame1);
    body->addLayout(middle, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    // The dialog keeps this fixed size, converted from twips to pixels.
    setFixedSize(platform::ui::twipsToPixels(QSize(6600, 7200)));

    connect(cmdSearch, &QPushButton::clicked, this, &frmUserRights::cmdSearch_Click);
    connect(grdUsers, &FlexGrid::DblClick, this, &frmUserRights::grdUsers_DblClick);
    grdUsers->setKeysActedOn(platform::ui::GridKey::Enter);
    // Enter or Return in the grid takes the same path as a double-click, so a row can be chosen
    // from the keyboard.
    connect(grdUsers, &FlexGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            grdUsers_DblClick();
    });
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmUserRights::chkSelectAll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmUserRights::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmUserRights::cmdClose_Click);
}

void frmUserRights::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base class has shown the window, on every show; Form_Load's own flag stops it
    // from loading twice.
    Form_Load();
}

void frmUserRights::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Load_RightsList();
    // The rights and Save stay disabled until grdUsers_DblClick accepts a row.
    Frame2->setEnabled(false);
    cmdSave->setEnabled(false);
    txtEmployeeID->setFocus();
}

void frmUserRights::Load_RightsList()
{
    lstRights->clear();
    try {
        // The list is cleared before the read, so a failed read leaves it empty and the message is
        // the only result.
        const auto rows = his::db::clinical_area::ActiveUserSettings(shared::ProgramConnection());
        for (int r = 0; r < rows.rowCount(); ++r) {
            // The description and ItemID are packed into one text; RightsEntryCode recovers the
            // ItemID and the delegate shows only the description.
            auto* item = new QListWidgetItem(shared::RightsListEntry(rows.text(r, QStringLiteral("Description")),
                                                                     rows.text(r, QStringLiteral("ItemID"))),
                                             lstRights);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The list of rights could not be read"), e, kTitle);
    }
}

QStringList frmUserRights::ListedCodes() const
{
    QStringList codes;
    for (int i = 0; i < lstRights->count(); ++i)
        codes << shared::RightsEntryCode(lstRights->item(i)->text());
    return codes;
}

QStringList frmUserRights::TickedCodes() const
{
    QStringList codes;
    for (int i = 0; i < lstRights->count(); ++i)
        if (lstRights->item(i)->checkState() == Qt::Checked)
            codes << shared::RightsEntryCode(lstRights->item(i)->text());
    return codes;
}

QString frmUserRights::TickedRightsText() const { return shared::MakeRightsText(TickedCodes()); }

void frmUserRights::Load_SavedRights()
{
    QString text;
    try {
        // When no row is saved for the ID, the text stays empty and nothing is ticked. A failed
        // read returns early and leaves every entry unticked.
        const auto rows = his::db::clinical_area::SavedUserRightsRow(shared::ProgramConnection(), txtEmployeeID->text());
        if (!rows.isEmpty())
            text = rows.text(0, QStringLiteral("EmployeeRights"));
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The employee's saved rights could not be read"), e, kTitle);
        return;
    }
    const QStringList listed = ListedCodes();
    // A saved code that is not in the list is skipped. A code saved twice only ticks the same
    // entry again.
    for (const QString& code : shared::RightsTextCodes(text)) {
        const int at = int(listed.indexOf(code));
        if (at >= 0)
            lstRights->item(at)->setCheckState(Qt::Checked);
    }
}

void frmUserRights::Format_UserGrid()
{
    grdUsers->Clear();
    grdUsers->setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    const int widths[] = {80, 1100, 3000, 2000};
    // Column 0 is the narrow unnamed first column. Columns 1 to 3 match the titles in the format
    // string.
    for (int c = 0; c < 4; ++c)
        grdUsers->setColWidth(c, widths[c]);
}

void frmUserRights::Search_Users()
{
    platform::RowSet rows;
    try {
        const auto* user = Values().objCurrentUser;
        // Without a current user, the search uses the rehabilitation department code. Either code
        // is trimmed before it is passed.
        const QString dept = user ? user->PasswordDeptCode : his::db::clinical_area::kRehabilitationPasswordDept;
        rows = his::db::clinical_area::spPT_SearchPTUsers(shared::ProgramConnection(), dept.trimmed(), txtEmployeeID->text());
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The employees could not be searched"), e, kTitle);
        return;
    }
    // An empty result leaves the grid as it was, neither cleared nor reformatted, even though
    // cmdSearch_Click has already shown it.
    if (rows.isEmpty())
        return;
    Format_UserGrid();
    grdUsers->bindRows(std::move(rows));
    // The same widths are applied again once the rows are bound, and FitColumnsToText then adjusts
    // them.
    const int widths[] = {80, 1100, 3000, 2000};
    for (int c = 0; c < 4; ++c)
        grdUsers->setColWidth(c, widths[c]);
    grdUsers->setColAlignment(1, platform::ui::FlexAlignment::Left);
    grdUsers->FitColumnsToText();
    grdUsers->setEnabled(true);
}

void frmUserRights::cmdSearch_Click()
{
    fmeUsers->show();
    fmeUsers->raise();
    Search_Users();
    fmeUsers->setEnabled(true);
    grdUsers->setEnabled(true);
    // Focus moves to the grid, on the employee code column, only when there is at least one row
    // below the fixed rows.
    if (grdUsers->Rows() > grdUsers->FixedRows()) {
        grdUsers->setColSel(1);
        grdUsers->setFocus();
    }
}

void frmUserRights::grdUsers_DblClick()
{
    // Nothing to choose before a search has listed someone.
    const int row = grdUsers->Row();
    // Rejects a choice made while the grid is hidden, on a header row, outside the rows, or on a
    // row whose code is blank.
    if (!fmeUsers->isVisible() || row < grdUsers->FixedRows() || row >= grdUsers->Rows()
        || grdUsers->TextMatrix(row, 1).trimmed().isEmpty())
        return;
    // Column 1 holds the employee code and column 2 the name, as set by Format_UserGrid.
    txtEmployeeID->setText(grdUsers->TextMatrix(row, 1));
    txtEmployee->setText(grdUsers->TextMatrix(row, 2));
    m_chosen = true;
    // Rebuilding the list first clears the previous employee's ticks; ticking the saved rights
    // afterwards depends on that order.
    Load_RightsList();
    Load_SavedRights();
    fmeUsers->hide();
    Frame2->setEnabled(true);
    cmdSave->setEnabled(true);
}

void frmUserRights::chkSelectAll_Click()
{
    // Every entry takes the box's state. Ticking entries one by one never changes the box.
    const Qt::CheckState state = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lstRights->count(); ++i)
        lstRights->item(i)->setCheckState(state);
}

void frmUserRights::cmdSave_Click()
{
    // Saving waits for a first choice; it then saves under the code the box
    // holds, typed over the choice or not. The procedure refuses a code that
    // names no employee.
    if (!m_chosen)
        return;
    const QString employee = txtEmployeeID->text();
    const QString rights = TickedRightsText();
    // The same login code is recorded by the save procedure and by the log line.
    const QString saver = LoginEmployeeCode();
    try {
        auto& conn = shared::ProgramConnection();
        // The rights and the line of the build-file log land together or not at all.
        conn.transaction([&] {
            his::db::clinical_area::spPT_SaveUserRights(conn, employee.trimmed(), rights, saver);
            his::db::build_file::spBuild_LogUserUpdate(conn, saver, Values().strDepartmentID,
                                                       QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:") + employee);
        });
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The user rights were not saved"), e, kTitle);
        return;
    }
    // After a successful save the dialog closes as accepted. A failure keeps it open with the
    // user's ticks in place.
    MsgBox(QStringLiteral("User Rights Updated. Re-LogIn the Module."), MsgBoxStyle::Information, kTitle);
    accept();
}

// Closes as rejected and saves nothing.
void frmUserRights::cmdClose_Click() { reject(); }

void frmUserRights::txtEmployeeID_F12()
{
    // The dialog is hidden while the settings window opens over the same parent, and this dialog
    // is then closed as rejected.
    hide();
    shared::WindowRegistry::instance().showModal(QStringLiteral("frmProgSettings"), parentWidget());
    reject();
}

bool frmUserRights::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter and F12 in the ID box are consumed. Returning true keeps them from reaching the
    // line edit, and every other event goes to the base class.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtEmployeeID && enter) {
            cmdSearch_Click();
            return true;
        }
        if (watched == txtEmployeeID && key == Qt::Key_F12) {
            txtEmployeeID_F12();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace admin
