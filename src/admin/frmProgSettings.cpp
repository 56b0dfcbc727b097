/*
 * Maintains the program-access settings. The search box lists matching settings in the grid, and a
 * row click copies a row's code, description and status into the entry frame. Add or Edit opens
 * the frame for typing, and Save sends the entry as an add or a change, then lists again. The
 * frame and Save start off; Add and Edit turn them on and turn themselves off, and a successful
 * Save reverses that. Opening, each button click and the exit go to the user's activity log; the
 * exit goes through done, so Close, Esc and the close box each record it.
 */
#include "admin/frmProgSettings.h"
#include "admin/AdminSupport.h"
#include "his/components/ColumnLimit.h"
#include "his/db/Connection.h"
#include "his/db/procedures/ProcedureValues.h"
#include "his/db/procedures/clinical_area/ProgramAccess.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/userlog/LogRemark.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
namespace LogRemark = shared::LogRemark;

namespace {

// The window's name in its open and exit log remarks.
const QString kWindowName = QStringLiteral("Program Access Settings");
// Used only to limit the search and description boxes by the Description column.
const QString kCatalogue = QStringLiteral("clinical_area.tbPT_UserSettings");

} // namespace

// txtCode, txtDescription and chkStatus are created inside fmeProperties, which works because
// fmeProperties is declared before them in the class and so is built first.
frmProgSettings::frmProgSettings(QWidget* parent)
    : QDialog(parent),
      lblTitle(Named(new QLabel(QStringLiteral("Add/Edit Program Access Settings"), this), "lblTitle")),
      txtSearchText(Named(new QLineEdit(this), "txtSearchText")),
      cmdSearch(Named(new QPushButton(QStringLiteral("..."), this), "cmdSearch")),
      grdAccess(Named(new FlexGrid(this), "grdAccess")),
      fmeProperties(Named(new QGroupBox(this), "fmeProperties")),
      txtCode(Named(new QLineEdit(fmeProperties), "txtCode")),
      txtDescription(Named(new QLineEdit(fmeProperties), "txtDescription")),
      chkStatus(Named(new QCheckBox(QStringLiteral("&Active"), fmeProperties), "chkStatus")),
      cmdAdd(Named(new QPushButton(QStringLiteral("A&dd"), this), "cmdAdd")),
      cmdEdit(Named(new QPushButton(QStringLiteral("&Edit"), this), "cmdEdit")),
      cmdSave(Named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave")),
      cmdClose(Named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose"))
{
    setObjectName(QStringLiteral("frmProgSettings"));
    setWindowTitle(QStringLiteral("PT: Access Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTitle->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    lblTitle->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 128); color: white; padding: 6px;"));
    his::components::LimitToColumn(*txtSearchText, kCatalogue, QStringLiteral("Description"));
    // The code is set only by a row click or by Add, never by typing.
    txtCode->setReadOnly(true);
    his::components::LimitToColumn(*txtDescription, kCatalogue, QStringLiteral("Description"));
    grdAccess->setSelectionByRow(true);
    cmdSearch->setFixedWidth(platform::ui::twipsToPixels(400));

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral(" Search Text : "), this));
    search->addWidget(txtSearchText, 1);
    search->addWidget(cmdSearch);

    auto* entry = new QGridLayout(fmeProperties);
    entry->addWidget(new QLabel(QStringLiteral("Code:"), fmeProperties), 0, 0);
    entry->addWidget(txtCode, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Description:"), fmeProperties), 1, 0);
    entry->addWidget(txtDescription, 1, 1, 1, 2);
    entry->addWidget(chkStatus, 0, 2, Qt::AlignRight);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    cmdSearch->setAutoDefault(false);
    buttons->insertStretch(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(lblTitle);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addLayout(search);
    body->addWidget(grdAccess, 1);
    body->addWidget(fmeProperties);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    setFixedSize(platform::ui::twipsToPixels(QSize(5900, 6600)));

    connect(cmdSearch, &QPushButton::clicked, this, &frmProgSettings::cmdSearch_Click);
    connect(grdAccess, &FlexGrid::Click, this, &frmProgSettings::grdAccess_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmProgSettings::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmProgSettings::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmProgSettings::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmProgSettings::cmdClose_Click);
}

void frmProgSettings::done(int result)
{
    // The window's unload, however it closes.
    if (m_loaded && !m_unloaded) {
        m_unloaded = true;
        AppendLogRemark(LogRemark::Exit(kWindowName));
    }
    QDialog::done(result);
}

void frmProgSettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show; Form_Load's own flag limits the load to the first show.
    Form_Load();
}

void frmProgSettings::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    AppendLogRemark(LogRemark::Open(kWindowName));
    Load_AccessList();
    cmdSave->setEnabled(false);
    fmeProperties->setEnabled(false);
}

void frmProgSettings::Format_AccessGrid()
{
    // Clearing first removes the previous search's rows before the new ones are bound.
    grdAccess->Clear();
    grdAccess->setCols(4);
    const int widths[] = {200, 1000, 2800, 1000};
    for (int c = 0; c < 4; ++c)
        grdAccess->setColWidth(c, widths[c]);
}

void frmProgSettings::Load_AccessList()
{
    platform::RowSet rows;
    try {
        rows = his::db::clinical_area::spPT_SearchProgramAccess(shared::ProgramConnection(), txtSearchText->text().trimmed());
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The access settings could not be read"), e, QString());
        return;
    }
    // When nothing matches, the grid keeps the previous list rather than showing an empty one.
    if (rows.isEmpty())
        return;
    Format_AccessGrid();
    grdAccess->bindRows(std::move(rows));
    grdAccess->FitColumnsToText();
}

void frmProgSettings::cmdSearch_Click() { Load_AccessList(); }

void frmProgSettings::grdAccess_Click()
{
    const int row = grdAccess->Row();
    // Nothing to copy before a search has listed a setting.
    if (row < grdAccess->FixedRows() || row >= grdAccess->Rows() || grdAccess->TextMatrix(row, 1).trimmed().isEmpty())
        return;
    txtCode->setText(grdAccess->TextMatrix(row, 1).trimmed());
    txtDescription->setText(grdAccess->TextMatrix(row, 2));
    chkStatus->setChecked(grdAccess->TextMatrix(row, 3).trimmed() == QLatin1String("A"));
}

void frmProgSettings::Clear_AccessFields()
{
    txtCode->clear();
    txtDescription->clear();
    chkStatus->setChecked(true);
}

void frmProgSettings::cmdAdd_Click()
{
    AppendLogRemark(LogRemark::Click(QStringLiteral("Add")));
    Clear_AccessFields();
    fmeProperties->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    // (NEW) has no digits, so Save takes the add path.
    txtCode->setText(QStringLiteral("(NEW)"));
    txtDescription->setFocus();
}

void frmProgSettings::cmdEdit_Click()
{
    AppendLogRemark(LogRemark::Click(QStringLiteral("Edit")));
    fmeProperties->setEnabled(true);
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdAdd->setEnabled(false);
    // Edit does not clear the boxes, so it changes whichever row was last copied into them.
    txtDescription->setFocus();
}

void frmProgSettings::cmdSave_Click()
{
    // A numeric code changes that setting; "(NEW)" or nothing adds one.
    const bool change = his::db::OnlyDigits(txtCode->text().trimmed());
    const QString mode = change ? QStringLiteral("B") : QStringLiteral("A");
    // For example, code 12 is sent with mode B and code 12, and (NEW) is sent with mode A and code
    // 0; the code goes as the box holds it.
    const QString code = change ? txtCode->text() : QStringLiteral("0");
    const QString status = chkStatus->isChecked() ? QStringLiteral("A") : QStringLiteral("I");
    try {
        his::db::clinical_area::spPT_SaveProgramSettings(shared::ProgramConnection(), mode, code, txtDescription->text(), status);
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The access setting was not saved"), e, QString());
        // A failed save leaves the buttons in entry state, so the user can correct the entry and
        // save again.
        return;
    }
    // The same message follows an add or a change, and the Save click is logged only after a
    // successful save.
    MsgBox(QStringLiteral("Record Successfully Added"), MsgBoxStyle::Information);
    AppendLogRemark(LogRemark::Click(QStringLiteral("Save")));
    // The list is refreshed with the current search text, so the saved setting shows if it
    // matches.
    Load_AccessList();
    cmdSave->setEnabled(false);
    cmdEdit->setEnabled(true);
    cmdAdd->setEnabled(true);
}

void frmProgSettings::cmdClose_Click()
{
    AppendLogRemark(LogRemark::Click(QStringLiteral("Close")));
    // reject goes through done, so the Close click is logged before the exit.
    reject();
}

} // namespace admin
