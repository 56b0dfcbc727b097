/*
 * Edits the clinical-area PT note templates in a dialog with two tabs: Listing, a grid filtered by
 * the search box on every keystroke, and Add / Edit, the boxes of one template. Form_Load fills
 * the grid and disables the Add / Edit tab, so only code switches to it. A double-click loads the
 * current row read-only, New clears the boxes and unlocks them, and Edit loads the current row and
 * unlocks it. m_entryMode, set by those three paths, decides whether cmdSave_Click creates or
 * updates through sp_PT_Notes, after which the dialog returns to Listing and relists.
 */
#include "results/notes/frmBuildPTNotes.h"
#include "results/notes/NotesSupport.h"

#include "his/components/ColumnLimit.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/NoteTemplates.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace results {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;
namespace ca = his::db::clinical_area;

namespace {

// The entry-mode values; kNew also fills the code box after New.
const QString kNew = QStringLiteral("NEW");
const QString kEdit = QStringLiteral("EDIT");

} // namespace

frmBuildPTNotes::frmBuildPTNotes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuildPTNotes"));
    setWindowTitle(QString());
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTitle = new QLabel(QStringLiteral("PT Notes Build File"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("background: #000080; color: white; font-size: 14pt; font-weight: bold; "
                                           "padding: 6px;"));
    cmdNew = new QPushButton(QStringLiteral("&New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdEdit = new QPushButton(QStringLiteral("&Edit"), this);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));

    tabBuild = new QTabWidget(this);
    tabBuild->setObjectName(QStringLiteral("tabBuild"));
    auto* listing = new QWidget;
    txtSearch = new QLineEdit(listing);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    grdTable = new platform::ui::FlexGrid(listing);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setSelectionByRow(true);
    auto* listingLayout = new QGridLayout(listing);
    listingLayout->addWidget(new QLabel(QStringLiteral("Search"), listing), 0, 0);
    listingLayout->addWidget(txtSearch, 0, 1);
    listingLayout->addWidget(grdTable, 1, 0, 1, 2);
    tabBuild->addTab(listing, QStringLiteral("Listing     "));

    auto* edit = new QWidget;
    txtCode = new QLineEdit(edit);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    his::components::LimitToColumn(*txtCode, QStringLiteral("clinical_area.tbPTNotes"), QStringLiteral("Code"));
    txtCode->setMaximumWidth(80);
    txtDescription = new QLineEdit(edit);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    his::components::LimitToColumn(*txtDescription, QStringLiteral("clinical_area.tbPTNotes"), QStringLiteral("Description"));
    chkStatus = new QCheckBox(QStringLiteral("Active"), edit);
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    txtInterpretation = platform::ui::multiLineBox(edit, QStringLiteral("txtInterpretation"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), edit);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Ca&ncel"), edit);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* editLayout = new QGridLayout(edit);
    editLayout->addWidget(new QLabel(QStringLiteral(" Code : "), edit), 0, 0);
    editLayout->addWidget(txtCode, 0, 1, Qt::AlignLeft);
    editLayout->addWidget(chkStatus, 0, 2, Qt::AlignRight);
    editLayout->addWidget(new QLabel(QStringLiteral("Description : "), edit), 1, 0);
    editLayout->addWidget(txtDescription, 1, 1, 1, 2);
    editLayout->addWidget(txtInterpretation, 2, 0, 1, 3);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(cmdSave);
    saveRow->addWidget(cmdCancel);
    editLayout->addLayout(saveRow, 3, 0, 1, 3);
    editLayout->setColumnStretch(1, 1);
    tabBuild->addTab(edit, QStringLiteral("Add / Edit     "));

    auto* side = new QVBoxLayout;
    side->addSpacing(28);
    side->addWidget(cmdNew);
    side->addWidget(cmdEdit);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(tabBuild, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addLayout(body, 1);
    // 12780 x 7815 twips is about 8.9 x 5.4 inches at 1440 twips per inch, converted to pixels for
    // a fixed size.
    setFixedSize(platform::ui::twipsToPixels(QSize(12780, 7815)));

    // With autoDefault off, Enter in a box cannot fall through to a click on one of these buttons.
    for (QPushButton* b : {cmdNew, cmdEdit, cmdSave, cmdCancel})
        b->setAutoDefault(false);
    connect(cmdNew, &QPushButton::clicked, this, &frmBuildPTNotes::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmBuildPTNotes::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBuildPTNotes::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBuildPTNotes::cmdCancel_Click);
    connect(grdTable, &platform::ui::FlexGrid::DblClick, this, &frmBuildPTNotes::grdTable_DblClick);
    // Up on the first row goes back to the search box; Enter edits the row.
    grdTable->setKeysActedOn(platform::ui::GridKey::Enter);
    connect(grdTable, &platform::ui::FlexGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) { grdTable_KeyDown(key); });
    connect(grdTable, &platform::ui::FlexGrid::KeyPress, this, [this](int keyAscii, const QString&) { grdTable_KeyPress(keyAscii); });
    // Each change to the search text queries the templates again; the string that textChanged
    // carries is dropped because LoadNotesList takes no argument.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmBuildPTNotes::LoadNotesList);
}

void frmBuildPTNotes::showEvent(QShowEvent* event)
{
    // First show only: the dialog centres over its owner when there is one, then loads, so a later
    // show keeps the grid and tabs as the user left them.
    if (!m_loaded) {
        m_loaded = true;
        if (QWidget* owner = parentWidget())
            move(owner->geometry().center() - rect().center());
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmBuildPTNotes::Form_Load()
{
    LoadNotesList();
    tabBuild->setCurrentIndex(0);
    // The user cannot open "Add / Edit" by its tab: a view or "&New" does.
    tabBuild->tabBar()->setTabEnabled(1, false);
}

void frmBuildPTNotes::LoadNotesList()
{
    // Redraw stays off while rows are bound and widths are set, and is turned back on after the
    // catch as well, so a failed read does not leave the grid frozen.
    grdTable->setRedraw(false);
    try {
        grdTable->bindRows(ca::PTNotesList(shared::ProgramConnection(), txtSearch->text()));
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The templates could not be listed."), e);
    }
    // Column 1 holds the code that currentCode reads; column 2 gets the widest share and column 0
    // the narrowest.
    grdTable->setColWidth(0, 200);
    grdTable->setColWidth(1, 1000);
    grdTable->setColWidth(2, 5500);
    grdTable->setRedraw(true);
}

QString frmBuildPTNotes::currentCode() const
{
    // Rows below FixedRows are headings: with one fixed row and a Rows() of 5, only rows 1 to 4
    // give a code, and any other row gives an empty string.
    const int row = grdTable->Row();
    if (row < grdTable->FixedRows() || row >= grdTable->Rows())
        return {};
    return grdTable->TextMatrix(row, 1);
}

void frmBuildPTNotes::setEditable(bool editable)
{
    // The code box is left alone, because callers set its read-only state themselves.
    txtInterpretation->setReadOnly(!editable);
    txtDescription->setReadOnly(!editable);
    chkStatus->setEnabled(editable);
}

void frmBuildPTNotes::LoadNoteForEdit(const QString& code)
{
    platform::RowSet rs;
    try {
        // A read failure is reported and leaves every box as it was.
        rs = ca::PTNoteForEdit(shared::ProgramConnection(), code);
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The template could not be read."), e);
        return;
    }
    // If no row comes back for the code, the boxes are also left untouched; otherwise only row 0
    // is used.
    if (rs.isEmpty())
        return;
    txtCode->setText(rs.text(0, QStringLiteral("Code")));
    txtDescription->setText(rs.text(0, QStringLiteral("Description")));
    txtInterpretation->setPlainText(rs.text(0, QStringLiteral("Interpretation")));
    // Only the exact text Active checks the box; any other status, InActive included, clears it.
    chkStatus->setChecked(rs.text(0, QStringLiteral("Status")) == QLatin1String("Active"));
}

void frmBuildPTNotes::grdTable_DblClick()
{
    // A view: what "&Save" then stores is this template, rewritten.
    m_entryMode.clear();
    // The tab switches before the row check, so with no data row the Add / Edit tab shows but
    // nothing new is loaded.
    tabBuild->setCurrentIndex(1);
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // Code and the other boxes are locked, making this a view; Edit or New unlocks them.
    txtCode->setReadOnly(true);
    setEditable(false);
    LoadNoteForEdit(code);
}

void frmBuildPTNotes::cmdNew_Click()
{
    WriteLogRemark(QStringLiteral("Click Add; "));
    tabBuild->setCurrentIndex(1);
    // The code box shows NEW only as a marker; a create sends an empty code rather than this text.
    m_entryMode = kNew;
    txtCode->setText(kNew);
    txtDescription->clear();
    txtInterpretation->clear();
    txtDescription->setFocus();
    setEditable(true);
}

void frmBuildPTNotes::cmdEdit_Click()
{
    // The mode is set before the row check, so it holds even when no row is current; the tab is
    // not switched here.
    m_entryMode = kEdit;
    const QString code = currentCode();
    if (!code.isEmpty()) {
        LoadNoteForEdit(code);
        setEditable(true);
    }
    WriteLogRemark(QStringLiteral("Click Edit; "));
}

void frmBuildPTNotes::cmdSave_Click()
{
    // Status is sent as the word Active or InActive, the same text LoadNoteForEdit compares
    // against.
    const QString status = chkStatus->isChecked() ? QStringLiteral("Active") : QStringLiteral("InActive");
    const QString employee = Values().strCurrentEmployeeCode;
    const QString interpretation = platform::ui::HeldText(*txtInterpretation);
    const QString description = txtDescription->text();
    // Only NEW creates; EDIT, and the empty mode left by a view, both update the template whose
    // code is in the box.
    const bool creating = m_entryMode == kNew;
    try {
        // A create sends an empty code, puts the employee in the seventh value slot and passes
        // flag 0; an update sends the boxed code, puts the employee in the eighth slot and passes
        // flag 1.
        if (creating)
            ca::sp_PT_Notes(shared::ProgramConnection(), QString(), interpretation, description, QString(), QString(), employee, QString(),
                            status, QStringLiteral("0"));
        else
            ca::sp_PT_Notes(shared::ProgramConnection(), txtCode->text(), interpretation, description, QString(), QString(), QString(),
                            employee, status, QStringLiteral("1"));
    } catch (const std::exception& e) {
        // On failure nothing is logged or cleared, so the same entry can be saved again.
        TellFailure(QStringLiteral("The template was not saved."), e);
        return;
    }
    WriteLogRemark(creating ? QStringLiteral("Created New PT NOTES.; ")
                 : QStringLiteral("Updated the PT NOTES ") + description + QStringLiteral("); "));
    WriteLogRemark(QStringLiteral("Saved PT Notes Build File; "));
    MsgBox(QStringLiteral("The entry has been saved."), MsgBoxStyle::Information);
    // The code box and the status are not cleared; New or a later load overwrites them.
    txtDescription->clear();
    txtInterpretation->clear();
    tabBuild->setCurrentIndex(0);
    LoadNotesList();
}

void frmBuildPTNotes::grdTable_KeyDown(int key)
{
    // Row 1 is taken as the first data row, and Up there hands focus back to the search box.
    if (key == Qt::Key_Up && grdTable->Row() == 1)
        txtSearch->setFocus();
}

void frmBuildPTNotes::grdTable_KeyPress(int keyAscii)
{
    // 13 is the Enter code that typed keys arrive with; it runs Edit on the current row.
    if (keyAscii == 13)
        cmdEdit_Click();
}

} // namespace results
