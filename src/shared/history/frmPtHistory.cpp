/*
 * Builds the patient history window, a read-only patient header over a grid of progress entries,
 * filled from the shared rehabilitation object. showEvent calls Form_Load. Form_Load finds the
 * patient list window by object name to get the patient type, asks clsRehabilitation for the
 * header fields and the history rows, and binds the rows with their first column rewritten as
 * dates. The first show also fixes the size and centres the MDI subwindow; m_loaded and m_placed
 * limit each of these steps to one run. Typing in the ID box is upper-cased, Enter there moves
 * focus on, and m_listed makes the first activation move it on too.
 */
#include "shared/history/frmPtHistory.h"
#include "his/components/ColumnLimit.h"
#include "his/dberror/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace shared {

namespace {

// Month first, then day, then a four-digit year, all zero-padded; the same pattern
// clsRehabilitation uses for the header dates.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
// Room for the grid's four columns (9,300 twips) and the endorsement.
const QSize kDesignSize(840, 480);

// When RowSet::toDateTime gives an invalid QDateTime, the cell becomes empty rather than showing a
// date text.
QString dateText(const QVariant& v)
{
    const QDateTime dt = platform::RowSet::toDateTime(v);
    return dt.isValid() ? dt.toString(kDateFormat) : QString();
}

// A locked box is read-only, takes the tooltip colours and gets focus only by click, so Tab and
// focusNextChild pass over it.
QLineEdit* headerBox(QWidget* parent, const char* name, bool locked)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(locked);
    if (locked) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
        pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
        box->setPalette(pal);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    return box;
}

} // namespace

// These initializers run in the header's declaration order, which puts fraPatient before the boxes
// parented to it and fraHistory before flexHistory.
frmPtHistory::frmPtHistory(QWidget* parent)
    : QWidget(parent),
      fraPatient(new QGroupBox(QStringLiteral("Patient"), this)),
      txtAdmNum(headerBox(fraPatient, "txtAdmNum", false)),
      txtHospNum(headerBox(fraPatient, "txtHospNum", true)),
      txtPatientName(headerBox(fraPatient, "txtPatientName", true)),
      txtAdmDate(headerBox(fraPatient, "txtAdmDate", true)),
      txtDcrDate(headerBox(fraPatient, "txtDcrDate", true)),
      fraHistory(new QGroupBox(QStringLiteral("Diet History"), this)),
      flexHistory(new platform::ui::FlexGrid(fraHistory)),
      cmdClose(new QPushButton(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("frmPtHistory"));
    setWindowTitle(QStringLiteral("Patient's Rehabilition History"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    setFont(arial);

    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    fraHistory->setObjectName(QStringLiteral("fraHistory"));
    // The frame style cascades to child widgets, which is why the labels and boxes below set their
    // own normal black style.
    for (QGroupBox* frame : {fraPatient, fraHistory})
        frame->setStyleSheet(QStringLiteral("QGroupBox { font-style: italic; color: #000080; }"));
    flexHistory->setObjectName(QStringLiteral("flexHistory"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* header = new QGridLayout(fraPatient);
    // Each label goes in column col and its box in col + 1, so one row holds two pairs across
    // columns 0 to 3.
    const auto label = [&](const QString& text, QWidget* buddy, int row, int col) {
        auto* l = new QLabel(text, fraPatient);
        l->setBuddy(buddy);
        l->setStyleSheet(QStringLiteral("font-style: normal; color: black;"));
        header->addWidget(l, row, col, Qt::AlignRight);
        header->addWidget(buddy, row, col + 1);
    };
    label(QStringLiteral("Adm Num.:"), txtAdmNum, 0, 0);
    label(QStringLiteral("Hosp. Num.:"), txtHospNum, 0, 2);
    label(QStringLiteral("Patient:"), txtPatientName, 1, 0);
    header->addWidget(txtPatientName, 1, 1, 1, 3);
    label(QStringLiteral("Adm. Date:"), txtAdmDate, 2, 0);
    label(QStringLiteral("Discharge Date:"), txtDcrDate, 2, 2);
    for (QLineEdit* box : {txtAdmNum, txtHospNum, txtPatientName, txtAdmDate, txtDcrDate})
        box->setStyleSheet(QStringLiteral("font-style: normal; color: black;"));

    auto* history = new QVBoxLayout(fraHistory);
    history->addWidget(flexHistory);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraPatient);
    // A stretch factor of 1 gives all extra height to the history frame; the header and the button
    // row keep their natural heights.
    layout->addWidget(fraHistory, 1);
    layout->addLayout(buttons);
    resize(kDesignSize);

    // The ID box: typed letters in capitals, Enter to the next control.
    connect(txtAdmNum, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so the typing position is saved and put back.
            // textEdited fires only on user edits, so this setText does not re-enter the handler.
            const int at = txtAdmNum->cursorPosition();
            txtAdmNum->setText(upper);
            txtAdmNum->setCursorPosition(at);
        }
    });
    his::components::LimitToColumn(*txtAdmNum, QStringLiteral("patient_data.tbPatient"), QStringLiteral("IdNum"));
    // Enter in this box is taken by eventFilter below.
    txtAdmNum->installEventFilter(this);
    connect(cmdClose, &QPushButton::clicked, this, &frmPtHistory::cmdClose_Click);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The Escape shortcut fires only while focus is inside this window, not in other MDI windows.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &frmPtHistory::cmdClose_Click);
}

// Returns at the first widget named frmSearch, even if neither option is found there. Option (1)
// is checked first, so with it checked the answer is "O".
QString frmPtHistory::PatientListType()
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != QLatin1String("frmSearch"))
            continue;
        const auto* out = w->findChild<QRadioButton*>(QStringLiteral("optPatientType(1)"));
        const auto* in = w->findChild<QRadioButton*>(QStringLiteral("optPatientType(0)"));
        if (out && out->isChecked())
            return QStringLiteral("O");
        if (in && in->isChecked())
            return QStringLiteral("I");
        return {};
    }
    return {};
}

// Column widths are set before the load, so an empty or failed load still shows them, and again
// after bindRows, ahead of FitColumnsToText.
void frmPtHistory::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    auto& v = Values();

    flexHistory->setColWidth(0, 300);
    flexHistory->setColWidth(1, 2000);
    flexHistory->setColWidth(2, 3000);
    flexHistory->setColWidth(3, 4000);
    // The header fill below replaces this text with strCurrentIdNum, unless the patient lookup
    // throws first.
    if (m_listed)
        txtAdmNum->setText(m_admNum);

    // The patient comes from the program-wide strCurrentIdNum, not from the ID box.
    const QString idNum = v.strCurrentIdNum;
    const QString type = PatientListType();
    clsRehabilitation& rehab = objRehabilitation();
    try {
        // The header: the class's lookup of the admission ("I") or visit
        // ("O"); without a patient type it stays empty.
        QString hospNum, patientName, admDate, dischargeDate;
        if (!type.isEmpty()) {
            // The program-wide patient type changes only when the patient list supplied one.
            v.strCurrentPatientType = type;
            rehab.PTPatients(type, idNum);
            patientName = rehab.PatientName();
            admDate = rehab.AdmDate();
            dischargeDate = rehab.DischargeDate();
            hospNum = rehab.HospNum();
        }
        txtAdmNum->setText(idNum);
        txtHospNum->setText(hospNum);
        txtPatientName->setText(patientName);
        txtAdmDate->setText(admDate);
        txtDcrDate->setText(dischargeDate);

        // The history is read by the ID box's text, which now holds idNum.
        platform::RowSet rows = rehab.LoadPTHistory(txtAdmNum->text());
        // The date of an entry as the department writes dates.
        for (auto& row : rows.rows())
            if (!row.empty())
                row[0] = dateText(row[0]);
        flexHistory->bindRows(std::move(rows));
        flexHistory->setColWidth(0, 300);
        flexHistory->setColWidth(1, 2000);
        flexHistory->setColWidth(2, 3000);
        flexHistory->setColWidth(3, 4000);
        flexHistory->FitColumnsToText();
    } catch (const his::db::DbError& e) {
        platform::ui::MsgBox(QStringLiteral("The progress history could not be read.\n\n") + e.message(),
                             platform::ui::MsgBoxStyle::Exclamation, windowTitle());
    }
}

void frmPtHistory::cmdClose_Click()
{
    // Inside an MDI subwindow, the frame is closed rather than just this widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmPtHistory::showEvent(QShowEvent* event)
{
    // Loads before the base show, so the window's first paint already has its data.
    Form_Load();
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // A fixed window without minimise and maximise buttons, in the middle of
    // the workspace.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // setWindowFlags re-parents the subwindow and hides it, which is why it is shown again at
        // the end.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setWindowIcon(QIcon());
        // The difference between the two size hints is the subwindow's title bar and borders.
        const QSize frame = sub->sizeHint() - sub->widget()->sizeHint();
        // For example, a minimumSizeHint of 700×520 widens the design size to 840×520 before the
        // frame is added.
        sub->setFixedSize(kDesignSize.expandedTo(minimumSizeHint()) + frame);
        if (QMdiArea* area = sub->mdiArea()) {
            const QRect r = area->viewport()->rect();
            // The clamp keeps the window on screen. A viewport 800 wide with a subwindow 860 wide
            // gives (800 - 860) / 2 = -30, which becomes 0.
            sub->move(std::max(0, (r.width() - sub->width()) / 2), std::max(0, (r.height() - sub->height()) / 2));
        }
        sub->show();
    } else if (isWindow()) {
        setFixedSize(size());
    }
}

bool frmPtHistory::event(QEvent* event)
{
    // Clearing m_listed makes this hop away from the ID box happen only on the first activation.
    if (event->type() == QEvent::WindowActivate && m_listed) {
        m_listed = false;
        focusNextChild();
    }
    return QWidget::event(event);
}

bool frmPtHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAdmNum && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main Return key and the keypad Enter count. Returning true means the box never
        // sees the key press.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace shared
