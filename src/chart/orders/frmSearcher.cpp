/*
 * A modal picker over the ultrasound exam catalogue. The first show runs Form_Load, which binds
 * the whole catalogue and then the exams whose name matches the starting text from Values(). Each
 * later entry of focus into the search box, and each typed key, repeats the name search through
 * showExams, which keeps the old list when a read throws. Select, a double click or any key typed
 * in the list writes the current row's name and ID into Values() when the catalogue holds an exam,
 * then accepts; a reject clears the ID instead. m_done lets only the first of these outcomes touch
 * Values().
 */
#include "chart/orders/frmSearcher.h"
#include "chart/orders/OrderFailure.h"
#include "his/db/Connection.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/build_file/UltraExams.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "shared/ProgramValues.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart::orders {

using shared::Values;

frmSearcher::frmSearcher(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearcher"));
    setWindowTitle(QStringLiteral("Search Ultra Exam"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("Ultra Exam "), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title(QStringLiteral("Tahoma"), 18);
    title.setBold(true);
    lblTitle->setFont(title);
    lblTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTitle);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    txtSearchStr->setFont(bold);
    // The dialog sees the box's focus and key events before the box does; see eventFilter.
    txtSearchStr->installEventFilter(this);
    left->addWidget(txtSearchStr);
    fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    auto* frame = new QVBoxLayout(fraDispWinFrame);
    grdDispWindow = new platform::ui::FlexGrid(fraDispWinFrame);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setSelectionByRow(true);
    frame->addWidget(grdDispWindow);
    left->addWidget(fraDispWinFrame, 1);
    body->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    // Neither button becomes the default, so Enter clicks no button; the search box's filter
    // handles Enter itself.
    cmdSelect->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdCancel->setToolTip(QStringLiteral("Cancel"));
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    chkAutoSearch = new QCheckBox(QStringLiteral("AutoSearch"), this);
    chkAutoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    chkAutoSearch->setChecked(true);
    lblHelpTip = new QLabel(QStringLiteral("Press [Select] Enter or Double Click on the Table to Select, Cancel to Abort"), this);
    lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    bottom->addWidget(chkAutoSearch);
    bottom->addWidget(lblHelpTip, 1);
    layout->addLayout(bottom);

    setTabOrder(txtSearchStr, grdDispWindow);
    setTabOrder(grdDispWindow, cmdCancel);
    setTabOrder(cmdCancel, cmdSelect);
    setTabOrder(cmdSelect, chkAutoSearch);

    connect(cmdSelect, &QPushButton::clicked, this, &frmSearcher::Select);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSearcher::cmdCancel_Click);
    connect(grdDispWindow, &platform::ui::FlexGrid::DblClick, this, &frmSearcher::Select);
    grdDispWindow->setKeysActedOn(platform::ui::AnyTypedKey);
    // Every typed key in the list chooses the current row, as a double click does; the key's code
    // and text are dropped.
    connect(grdDispWindow, &platform::ui::FlexGrid::KeyPress, this, [this](int, const QString&) { Select(); });
    // Integer division gives a starting size of 554 by 451.
    resize(8310 / 15, 6765 / 15);
}

his::db::Connection& frmSearcher::conn() const
{
    // A connection given to setConnection is used before the program's cnSQL; with neither, every
    // read throws DbError.
    if (his::db::Connection* c = m_conn ? m_conn : Values().cnSQL)
        return *c;
    throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
}

void frmSearcher::showEvent(QShowEvent* event)
{
    // m_loaded is set before Form_Load, so the load runs on the first show only, and eventFilter's
    // focus-in searches are allowed from then on.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
    // Each show ends with the focus in the search box.
    txtSearchStr->setFocus();
}

void frmSearcher::Form_Load()
{
    txtSearchStr->setText(Values().strUltraSearchText);
    // The full catalogue is bound first and then replaced by the name search, so the list opens
    // showing the search result.
    LoadUltraExams();
    // The search box has the focus as the window opens: the name search runs.
    txtSearchStr_GotFocus();
}

void frmSearcher::LoadUltraExams()
{
    showExams([this] { return his::db::build_file::UltraExams(conn()); });
}

void frmSearcher::search(const QString& text)
{
    // Capturing `text` by reference holds because showExams calls `read` before it returns.
    showExams([this, &text] { return his::db::build_file::UltraExamsByName(conn(), text); });
}

void frmSearcher::showExams(const std::function<platform::RowSet()>& read)
{
    platform::RowSet exams;
    try {
        exams = read();
    } catch (const std::exception& e) {
        // The list keeps what it showed; the search text stays as typed.
        ShowFailure(QStringLiteral("The ultrasound exams could not be read: "), e);
        return;
    }
    // Widths are set after each bind: column 0 narrow, then the name at 4200 and the ID at 1500,
    // the columns Select reads.
    grdDispWindow->bindRows(std::move(exams));
    grdDispWindow->setColWidth(0, 100);
    grdDispWindow->setColWidth(1, 4200);
    grdDispWindow->setColWidth(2, 1500);
}

void frmSearcher::txtSearchStr_GotFocus()
{
    search(txtSearchStr->text());
}

void frmSearcher::txtSearchStr_KeyPress()
{
    search(txtSearchStr->text());
}

void frmSearcher::Select()
{
    // Once the dialog has decided, a second choice (a key after a double click) does nothing.
    if (m_done)
        return;
    // Only a catalogue that holds an exam hands a choice back.
    bool catalogue = false;
    try {
        // The whole catalogue is read only to test that it is not empty; an empty catalogue still
        // accepts, leaving Values() untouched.
        catalogue = !his::db::build_file::UltraExams(conn()).isEmpty();
    } catch (const std::exception& e) {
        // Nothing is chosen and the dialog stays open for another try.
        ShowFailure(QStringLiteral("The ultrasound exam could not be chosen: "), e);
        return;
    }
    if (catalogue) {
        auto& v = Values();
        v.strUltraExamName = grdDispWindow->TextMatrix(grdDispWindow->Row(), 1);
        v.strUltraExamID = grdDispWindow->TextMatrix(grdDispWindow->Row(), 2);
    }
    // m_done is set before accept, so a later reject does not clear the chosen ID.
    m_done = true;
    accept();
}

void frmSearcher::cmdCancel_Click()
{
    reject();
}

void frmSearcher::reject()
{
    // Cancel, Esc and the close box alike: nothing chosen.
    if (!m_done)
        Values().strUltraExamID.clear();
    m_done = true;
    QDialog::reject();
}

bool frmSearcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearchStr) {
        // The focus coming back from another window (a message box) is no
        // new visit of the box: a failed search would otherwise repeat.
        const auto reason = [event] { return static_cast<QFocusEvent*>(event)->reason(); };
        // reason() is only called once the type check has shown a FocusIn, the only case where the
        // cast is valid. Focus coming back on window activation or when a popup closes does not
        // search, and m_loaded stops focus-ins before the first show from searching.
        if (event->type() == QEvent::FocusIn && m_loaded && reason() != Qt::ActiveWindowFocusReason &&
            reason() != Qt::PopupFocusReason) {
            txtSearchStr_GotFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only keys that produce text search; Esc and keys that MovesFocus reports are left to
            // the default handling.
            if (!key->text().isEmpty() && key->key() != Qt::Key_Escape && !platform::ui::MovesFocus(*key)) {
                const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
                // The filter runs before the line edit applies the key, so the search uses the
                // text without it.
                txtSearchStr_KeyPress();
                // Enter is consumed: the list takes the focus and the line edit never receives the
                // key.
                if (enter) {
                    grdDispWindow->setFocus();
                    return true;
                }
                // For other keys, the base filter's answer decides whether the line edit still
                // receives the key; the list takes the focus either way.
                const bool handled = QDialog::eventFilter(watched, event);
                grdDispWindow->setFocus();
                return handled;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace chart::orders
