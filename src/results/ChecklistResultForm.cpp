/*
 * Builds the shared check-box result dialog and runs its flow from search to save. A search reads
 * the patient's requests page by page into a list laid over the result frame. A pick copies one
 * request row into the locked boxes and lets the member load its stored result. Save stores the
 * boxes' flag string inside a transaction through SaveAgainstRead. Members supply the search
 * statement and the load, store and comparison hooks as virtuals, and the base calls each of them
 * inside WithConnection, stopping where that reports false. m_rows holds the listed rows as read,
 * m_pick and m_picked the last pick, and m_loaded keeps Form_Load to one run.
 */
#include "results/ChecklistResultForm.h"
#include "results/ResultFlagString.h"
#include "results/FormParts.h"
#include "results/ListDates.h"
#include "results/ResultsSupport.h"
#include "results/WithConnection.h"
#include "his/components/ColumnLimit.h"
#include "his/components/CurrentUser.h"
#include "his/components/KeyPress.h"
#include "his/db/Connection.h"
#include "his/db/ListPages.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/saves/SaveAgainstRead.h"
#include "shared/validation/frmAccess.h"
#include "shared/validation/frmTransaction_UserValidation.h"
#include "shared/windows/WindowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace results {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

const QString kMessage = QStringLiteral("Message");
// The key code that eventFilter passes for F12 and the only one txtPatientID_KeyDown acts on.
constexpr int kF12 = 123;

} // namespace

ChecklistResultForm::ChecklistResultForm(const Design& design, shared::WindowRegistry& registry, QWidget* parent)
    : QDialog(parent), m_design(design), m_registry(registry)
{
    setObjectName(design.name);
    setWindowTitle(design.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    lblTitle = new QLabel(design.caption, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAutoFillBackground(true);
    lblTitle->setStyleSheet(QStringLiteral("background: #808080; color: white; font-weight: bold; font-size: 12pt;"
                                           "padding: 4px 8px;"));

    fraSearch = new QGroupBox(QStringLiteral("Search Patient"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    txtPatientID = TextBox(fraSearch, "txtPatientID", false);
    // The search matches a hospital number, an admission or visit number, or
    // the start of a last name: the box holds the widest of the three.
    his::components::LimitToColumn(*txtPatientID, QStringLiteral("patient_data.tbmaster"), QStringLiteral("LastName"));
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    cmdSearch->setFixedWidth(32);
    txtPatient = TextBox(fraSearch, "txtPatient", true);
    txtHospnum = TextBox(fraSearch, "txtHospnum", true);
    txtIdnum = TextBox(fraSearch, "txtIdnum", true);
    txtRefnum = TextBox(fraSearch, "txtRefnum", true);
    txtRequestnum = TextBox(fraSearch, "txtRequestnum", true);
    txtExam = TextBox(fraSearch, "txtExam", true);

    // Row 0 spans all six grid columns with the patient key, "..." and the name. Rows 1 and 2 pair
    // each label (right-aligned) with its box in column pairs 0-1, 2-3 and 4-5.
    auto* search = new QGridLayout(fraSearch);
    auto* first = new QHBoxLayout;
    first->addWidget(txtPatientID, 2);
    first->addWidget(cmdSearch);
    first->addWidget(txtPatient, 5);
    search->addLayout(first, 0, 0, 1, 6);
    const auto labelled = [&](const QString& text, QLineEdit* box, int row, int col) {
        auto* label = new QLabel(text, fraSearch);
        label->setBuddy(box);
        search->addWidget(label, row, col, Qt::AlignRight);
        search->addWidget(box, row, col + 1);
    };
    labelled(QStringLiteral("HospNum"), txtHospnum, 1, 0);
    labelled(QStringLiteral("IDNum"), txtIdnum, 2, 0);
    labelled(QStringLiteral("Refnum"), txtRefnum, 1, 2);
    labelled(QStringLiteral("Requestnum"), txtRequestnum, 2, 2);
    labelled(QStringLiteral("Exam"), txtExam, 1, 4);
    search->setColumnStretch(1, 1);
    search->setColumnStretch(3, 1);
    // Only the value columns stretch, and Exam's column takes twice the share of the other two.
    search->setColumnStretch(5, 2);

    fraResult = new QFrame(this);
    fraResult->setObjectName(QStringLiteral("fraResult"));
    fraResult->setFrameShape(QFrame::StyledPanel);
    sstbInterpretation = new QTabWidget(fraResult);
    sstbInterpretation->setObjectName(QStringLiteral("sstbInterpretation"));
    auto* resultLayout = new QVBoxLayout(fraResult);
    resultLayout->setContentsMargins(4, 4, 4, 4);
    resultLayout->addWidget(sstbInterpretation);

    fmeUsers = new QFrame(this);
    fmeUsers->setObjectName(QStringLiteral("fmeUsers"));
    fmeUsers->setFrameShape(QFrame::Box);
    fmeUsers->setAutoFillBackground(true);
    grdUsers = new platform::ui::FlexGrid(fmeUsers);
    grdUsers->setObjectName(QStringLiteral("grdUsers"));
    grdUsers->setSelectionByRow(true);
    auto* listLayout = new QVBoxLayout(fmeUsers);
    listLayout->setContentsMargins(2, 2, 2, 2);
    listLayout->addWidget(grdUsers);
    // The list stays hidden until the first search.
    fmeUsers->hide();

    cmdSave = Button(this, QStringLiteral("&Save"), "cmdSave");
    cmdClose = Button(this, QStringLiteral("&Close"), "cmdClose");

    // The list lies over the result frame: both in one cell, the list on top.
    auto* body = new QGridLayout;
    body->addWidget(fraResult, 0, 0);
    body->addWidget(fmeUsers, 0, 0);
    auto* bottom = new QHBoxLayout;
    // The footer is an empty column left of the buttons; members fill it through footer().
    m_footer = new QVBoxLayout;
    bottom->addLayout(m_footer);
    bottom->addStretch(1);
    bottom->addWidget(cmdSave, 0, Qt::AlignBottom);
    bottom->addWidget(cmdClose, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(lblTitle);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(8, 0, 8, 0);
    inner->addWidget(fraSearch);
    inner->addLayout(body, 1);
    inner->addLayout(bottom);
    layout->addLayout(inner, 1);

    // Letters typed in the patient-key box become upper case as they are typed.
    platform::ui::KeyAsciiFilter::install(txtPatientID, [](int keyAscii) { return KeyFilter().AllUppers(keyAscii); });
    // The form watches the key box itself so that F12 and Enter are caught before the line edit
    // handles them.
    txtPatientID->installEventFilter(this);
    connect(cmdSearch, &QPushButton::clicked, this, &ChecklistResultForm::cmdSearch_Click);
    connect(grdUsers, &platform::ui::FlexGrid::DblClick, this, &ChecklistResultForm::grdUsers_DblClick);
    // Rows read as the list is scrolled widen their columns as the first.
    connect(grdUsers, &platform::ui::FlexGrid::RowsRead, this, &ChecklistResultForm::FitListColumns);
    // Enter in the list is passed on to KeyPress, where it counts as a pick.
    grdUsers->setKeysActedOn(platform::ui::GridKey::Enter);
    connect(grdUsers, &platform::ui::FlexGrid::KeyPress, this, [this](int keyAscii, const QString&) {
        grdUsers_KeyPress(keyAscii);
    });
    connect(cmdSave, &QPushButton::clicked, this, &ChecklistResultForm::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ChecklistResultForm::cmdClose_Click);
}

ChecklistResultForm::~ChecklistResultForm() = default;

// Pages are named page0, page1 and so on by the tab count before the add; addTab makes the tab
// widget the page's parent.
QWidget* ChecklistResultForm::addResultPage(const QString& title)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page%1").arg(sstbInterpretation->count()));
    sstbInterpretation->addTab(page, title);
    return page;
}

// The boxes come out in index order, including the null slots that gaps in the indices leave.
std::vector<QAbstractButton*> ChecklistResultForm::boxes() const
{
    return {chkPT.begin(), chkPT.end()};
}

QString ChecklistResultForm::ResultFlags() const { return ResultFlagString::of(boxes()); }

void ChecklistResultForm::ApplyResultFlags(const QString& stored) { ResultFlagString::apply(stored, boxes()); }

void ChecklistResultForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        Form_Load();
}

// The guard also covers a direct call. The result frame and Save stay disabled until a pick, so
// nothing can be saved before a request is chosen.
void ChecklistResultForm::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    fraResult->setEnabled(false);
    cmdSave->setEnabled(false);
    WithConnection([&](his::db::Connection& conn) { LoadDefaults(conn); });
    txtPatientID->setFocus();
}

void ChecklistResultForm::LoadDefaults(his::db::Connection&) {}

void ChecklistResultForm::LoadSavedResult(his::db::Connection&, const PickedRequest&) {}

QString ChecklistResultForm::StoredResultWords(his::db::Connection&, const PickedRequest&) { return {}; }

QString ChecklistResultForm::TypedResultWords(const QString& flags) const
{
    return ResultFlagString::words(flags, boxes());
}

void ChecklistResultForm::ShowStoredResult() {}

// Both keys are consumed (true is returned), so the line edit never receives them. Enter runs the
// same search as the "..." button.
bool ChecklistResultForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPatientID && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12) {
            txtPatientID_KeyDown(kF12);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdSearch_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChecklistResultForm::txtPatientID_KeyDown(int keyCode)
{
    if (keyCode != kF12)
        return;
    // The settings window takes this one's place; nothing is stored. It
    // changes what the rights editor offers, so it is behind the same
    // administration password as that editor.
    const QString settings = QStringLiteral("frmProgSettings");
    // With no settings window registered, F12 does nothing at all, not even the password prompt.
    if (!m_registry.isAvailable(settings))
        return;
    if (!shared::frmAccess::Ask(this)) {
        MsgBox(QStringLiteral("Unauthorized Access"), MsgBoxStyle::Critical);
        return;
    }
    // This window is hidden while the settings are shown modally under its own parent, and
    // afterwards it closes as rejected.
    hide();
    m_registry.showModal(settings, parentWidget());
    done(QDialog::Rejected);
}

// The list is shown and raised over the result frame before the read. Only the first page of
// kPageRows rows is read here; the remaining rows come from rest as the grid asks for them.
void ChecklistResultForm::cmdSearch_Click()
{
    fmeUsers->show();
    fmeUsers->raise();
    // Read as it is shown: the requests of a form grow with the hospital.
    std::unique_ptr<platform::RowSource> rest;
    platform::RowSet first;
    const QString text = txtPatientID->text();
    if (!WithConnection([&](his::db::Connection& conn) {
            rest = his::db::ReadAsShown(conn, SearchPatientRequests(text));
            first = rest->next(platform::ui::FlexGridModel::kPageRows);
        }))
        return;
    if (!first.isEmpty()) {
        // A search that finds nothing leaves the list as it was.
        FormatRequestGrid();
        // m_rows restarts empty with the new columns. Each page passed through the reshaping is
        // appended to it before its dates are formatted, so the grid shows formatted dates while
        // pick works from the raw values.
        m_rows = platform::RowSet(first.columns());
        grdUsers->bindRows(platform::Reshaped(platform::StartingWith(std::move(first), std::move(rest)),
                                              [this](platform::RowSet& page) {
                                                  // The rows as read are what a pick takes.
                                                  for (const auto& row : page.rows())
                                                      m_rows.appendRow(row);
                                                  FormatDateColumns(page, {"TransDate"}, QStringLiteral("MM/dd/yyyy hh:mm AP"));
                                                  FormatDateColumns(page, {"AlertDate", "DueDate"}, QStringLiteral("MM/dd/yyyy"));
                                              }));
        // The widths are fitted to the first page here; later pages are fitted through the
        // RowsRead connection.
        FitListColumns();
    }
    fmeUsers->setEnabled(true);
    grdUsers->setEnabled(true);
    grdUsers->setCol(1);
    grdUsers->setFocus();
}

// Widths are in twips for grid columns 0 to 4; column 0 is kept narrow.
void ChecklistResultForm::FormatRequestGrid()
{
    grdUsers->Clear();
    grdUsers->setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    const int widths[] = {80, 800, 800, 2500, 2500};
    for (int c = 0; c < 5; ++c)
        grdUsers->setColWidth(c, widths[c]);
}

// Column 0 is skipped, and the header row is measured along with the data. Fourteen pixels of
// padding are added before the width is converted to twips. For example, a longest text of 186 px
// asks for 200 px, and the column is set to that only when it is narrower.
void ChecklistResultForm::FitListColumns()
{
    // The list's widths are a minimum: a column widens to show its longest text.
    const QFontMetrics metrics(grdUsers->font());
    for (int c = 1; c < grdUsers->Cols(); ++c) {
        int widest = 0;
        for (int r = 0; r < grdUsers->Rows(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(grdUsers->TextMatrix(r, c)));
        const int needed = platform::ui::pixelsToTwips(widest + 14);
        if (grdUsers->ColWidth(c) < needed)
            grdUsers->setColWidth(c, needed);
    }
}

void ChecklistResultForm::grdUsers_DblClick() { pick(); }

void ChecklistResultForm::grdUsers_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        pick();
}

// Grid row 0 is the header, so grid row 3 is m_rows row 2. The cell and text lambdas map the
// list's 1-based columns to m_rows' 0-based ones, and a column beyond the rows read yields an
// empty value.
void ChecklistResultForm::pick()
{
    // Only a request row can be picked: not the header, not an empty list.
    const int row = grdUsers->Row() - 1;
    if (fmeUsers->isHidden() || row < 0 || row >= m_rows.rowCount())
        return;
    const auto cell = [&](int column) { return column - 1 < m_rows.columnCount() ? m_rows.value(row, column - 1) : QVariant(); };
    const auto text = [&](int column) { return column - 1 < m_rows.columnCount() ? m_rows.text(row, column - 1) : QString(); };
    // Column 4 of the list is not taken into the pick.
    PickedRequest p{text(1), text(2), text(3), text(5), text(6), text(7), cell(8), cell(9)};

    // The member's load runs before m_pick is replaced, so a load that fails leaves the previous
    // pick, and its keys on screen, in force.
    if (!WithConnection([&](his::db::Connection& conn) { LoadSavedResult(conn, p); }))
        return;
    m_pick = p;
    m_picked = true;
    txtPatientID->setText(p.HospNum);
    txtPatient->setText(p.PatientName);
    txtHospnum->setText(p.HospNum);
    txtIdnum->setText(p.IdNum);
    txtRequestnum->setText(p.RequestNum);
    txtRefnum->setText(p.RefNum);
    txtExam->setText(p.Exam);
    // The cursor is put back at the start so a long value shows its beginning in a narrow box.
    for (QLineEdit* box : {txtPatient, txtHospnum, txtIdnum, txtRequestnum, txtRefnum, txtExam})
        box->setCursorPosition(0);
    fmeUsers->hide();
    fraResult->setEnabled(true);
    cmdSave->setEnabled(true);
}

// Both a date that is still being typed and is refused, and the absence of a pick, end the save
// before anything is asked or stored.
void ChecklistResultForm::cmdSave_Click()
{
    // Dates still being typed are taken first, or refused and nothing is saved.
    if (!platform::ui::FinishTyping(*this) || !m_picked)
        return;
    auto& v = Values();
    QString user;
    if (m_design.validatedUser) {
        {
            // The validation dialog sits in its own scope, so it is destroyed before the validated
            // user ID is read. An empty ID, as after a cancel, ends the save.
            shared::frmTransaction_UserValidation validation(this);
            platform::ui::showModal(validation);
        }
        user = v.strValidatedUserID.trimmed();
        if (user.isEmpty())
            return;
    } else {
        // Without a current-user object, the employee code kept in the program values stands for
        // the user.
        user = v.objCurrentUser ? v.objCurrentUser->employeecode() : v.strCurrentEmployeeCode;
    }
    // The flags and the request are copied before the connection work, so each callback of the
    // save uses the same values.
    const QString flags = ResultFlags();
    const PickedRequest request = m_pick;
    shared::SaveOutcome outcome = shared::SaveOutcome::KeptStored;
    const bool saved = WithConnection([&](his::db::Connection& conn) {
        // SaveAgainstRead receives three callbacks. The first stores the result inside a
        // transaction. The second gives the result as stored now and this save's result, both in
        // words. The third shows the stored result in the window.
        outcome = shared::SaveAgainstRead(
            {[&] { conn.transaction([&] { StoreResult(conn, request, flags, user); }); },
             [&] { return shared::RecordTexts{StoredResultWords(conn, request), TypedResultWords(flags)}; },
             [&] { ShowStoredResult(); }},
            kMessage);
    });
    // A failed connection or a save that kept the stored result leaves the window open with no
    // success message.
    if (!saved || outcome == shared::SaveOutcome::KeptStored)
        return;
    MsgBox(QStringLiteral("Data Successfully Saved!"), MsgBoxStyle::Information, kMessage);
    done(QDialog::Accepted);
}

void ChecklistResultForm::cmdClose_Click() { done(QDialog::Rejected); }

} // namespace results
