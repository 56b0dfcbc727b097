/*
 * Runs a frameless, fixed-size picker that lists patients from the rehabilitation search for a
 * name and hands back the row the user picks. The first time the dialog is shown, Form_Load takes
 * the starting name from the program values, sets up the grid and runs Search. Typing only updates
 * m_searchName. Enter in the box or the search button runs Search again. A double-click or any key
 * on an enabled data row fills m_patient, sets m_picked and accepts. Close and Register both
 * reject, and Register then opens the walk-in window.
 */
#include "results/frmSearchPatient.h"
#include "results/ResultsSupport.h"
#include "his/components/KeyPress.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"
#include "shared/windows/WindowRegistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace results {

using platform::ui::FlexGrid;
using platform::ui::twipsRect;
using shared::Values;

namespace {
// One registry name serves both purposes: Search uses it to allow cmdRegister, and
// cmdRegister_Click uses it to open the window.
const QString kWalkInWindow = QStringLiteral("frmCashWalkInPatient");
}

frmSearchPatient::frmSearchPatient(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchPatient"));
    // No title text and no title bar: the window cannot be moved.
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The size is given in twips and turned into pixels, and the layout below gives its rectangles
    // in twips the same way.
    setFixedSize(platform::ui::twipsToPixels(QSize(7500, 5490)));
    setStyleSheet(QStringLiteral("QDialog#frmSearchPatient { border: 2px solid #404040; }"));

    lblHeading = new QLabel(QStringLiteral("PATIENT'S LIST"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    lblHeading->setGeometry(twipsRect(180, 120, 7000, 435));

    txtCash = new QLineEdit(this);
    txtCash->setObjectName(QStringLiteral("txtCash"));
    txtCash->setGeometry(twipsRect(180, 660, 6420, 345));
    cmdSearch = new QPushButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    cmdSearch->setAutoDefault(false);
    cmdSearch->setGeometry(twipsRect(6660, 630, 600, 405));

    MSHFlexCash = new FlexGrid(this);
    MSHFlexCash->setObjectName(QStringLiteral("MSHFlexCash"));
    MSHFlexCash->setSelectionByRow(true);
    MSHFlexCash->setGeometry(twipsRect(180, 1140, 7080, 3600));

    cmdRegister = new QPushButton(QStringLiteral("&Register"), this);
    cmdRegister->setObjectName(QStringLiteral("cmdRegister"));
    cmdRegister->setAutoDefault(false);
    cmdRegister->setGeometry(twipsRect(4440, 4890, 1320, 420));
    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setGeometry(twipsRect(5940, 4890, 1320, 420));

    // Names are typed in capitals.
    platform::ui::KeyAsciiFilter::install(txtCash, [](int keyAscii) { return KeyFilter().AllUppers(keyAscii); });
    // The filter catches Enter in the name box; eventFilter turns it into a search.
    txtCash->installEventFilter(this);
    // textEdited fires only for user edits, never for setText, so only typing changes the search
    // name.
    connect(txtCash, &QLineEdit::textEdited, this, &frmSearchPatient::txtCash_Change);
    connect(cmdSearch, &QPushButton::clicked, this, &frmSearchPatient::cmdSearch_Click);
    connect(MSHFlexCash, &FlexGrid::DblClick, this, &frmSearchPatient::MSHFlexCash_DblClick);
    // Every typed key on the grid raises KeyPress, and each one picks the current row.
    MSHFlexCash->setKeysActedOn(platform::ui::AnyTypedKey);
    connect(MSHFlexCash, &FlexGrid::KeyPress, this, &frmSearchPatient::MSHFlexCash_KeyPress);
    connect(cmdRegister, &QPushButton::clicked, this, &frmSearchPatient::cmdRegister_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSearchPatient::Command1_Click);
}

void frmSearchPatient::showEvent(QShowEvent* event)
{
    // m_loaded is never reset. A dialog shown again keeps its list, its pick and its search name.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmSearchPatient::Form_Load()
{
    m_loaded = true;
    // Clearing the pick first means that closing without a pick leaves Picked() false and an empty
    // patient.
    m_picked = false;
    m_patient = {};
    m_searchName = Values().strSearchPatientName;
    MSHFlexCash->setEnabled(true);
    MSHFlexCash->Clear();
    // The grid starts with two rows, the fixed header and one blank row, before Search binds the
    // data.
    MSHFlexCash->setRows(2);
    MSHFlexCash->setCols(5);
    MSHFlexCash->setFormatString(QStringLiteral(" |<HOSP. #|<PATIENT NAME                  |<ADM. DATE "));
    // Column 0 gets width 1, so it takes almost no space.
    const int widths[] = {1, 1200, 3000, 1000};
    for (int c = 0; c < 4; ++c)
        MSHFlexCash->setColWidth(c, widths[c]);
    Search();
}

void frmSearchPatient::Search()
{
    // Every patient whose name starts with the text: read as it is shown.
    try {
        // Reshaped lets the lambda rewrite the fetched page before it is bound. A BIRTH DATE
        // column, if present, becomes MM/dd/yyyy text, and a value that gives no valid date
        // becomes an empty value.
        MSHFlexCash->bindRows(platform::Reshaped(shared::objRehabilitation().SearchPatient(m_searchName), [](platform::RowSet& page) {
            // Birth dates as the program writes dates.
            const int born = page.column(QStringLiteral("BIRTH DATE"));
            // A negative index means the page has no BIRTH DATE column, and the rows are bound
            // unchanged.
            if (born >= 0)
                for (auto& row : page.rows()) {
                    const QDate d = platform::RowSet::toDateTime(row[size_t(born)]).date();
                    row[size_t(born)] = d.isValid() ? QVariant(d.toString(QStringLiteral("MM/dd/yyyy"))) : QVariant();
                }
        }));
    } catch (const std::exception& e) {
        // On a failed search the grid is emptied and the message shown. The lines below then treat
        // the search as finding nobody.
        MSHFlexCash->clearRows();
        ShowError(QString::fromUtf8(e.what()));
    }
    // A search counts as found when there are more rows than fixed rows. For example, 4 rows with
    // 1 fixed row means three patients.
    const bool found = MSHFlexCash->Rows() > MSHFlexCash->FixedRows();
    MSHFlexCash->FitColumnsToText();
    if (!found) {
        // With nobody found, the grid keeps one blank row and is disabled, so pickCurrentRow
        // returns at once.
        MSHFlexCash->setRows(2);
        MSHFlexCash->setEnabled(false);
    } else {
        MSHFlexCash->setEnabled(true);
    }
    // A walk-in can be registered only when nobody was found, and only once
    // the registration window is part of the program.
    shared::WindowRegistry::instance().allow(cmdRegister, kWalkInWindow, !found);
}

void frmSearchPatient::cmdSearch_Click() { Search(); }

// Only the stored name changes. The list stays as it is until Search runs.
void frmSearchPatient::txtCash_Change() { m_searchName = txtCash->text(); }

bool frmSearchPatient::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter in the name box run Search and are consumed. Every other event goes on to
    // QDialog.
    if (watched == txtCash && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSearchPatient::MSHFlexCash_DblClick() { pickCurrentRow(); }
void frmSearchPatient::MSHFlexCash_KeyPress() { pickCurrentRow(); }

void frmSearchPatient::pickCurrentRow()
{
    // A disabled grid (nobody found) or a header row gives no pick.
    if (!MSHFlexCash->isEnabled() || MSHFlexCash->Row() < MSHFlexCash->FixedRows())
        return;
    const int r = MSHFlexCash->Row();
    // Columns 1 to 5 of the current row fill PickedPatient in its field order.
    m_patient = {MSHFlexCash->TextMatrix(r, 1), MSHFlexCash->TextMatrix(r, 2), MSHFlexCash->TextMatrix(r, 3),
                 MSHFlexCash->TextMatrix(r, 4), MSHFlexCash->TextMatrix(r, 5)};
    m_picked = true;
    accept();
}

void frmSearchPatient::cmdRegister_Click()
{
    // The picker is marked rejected and hidden first, and then the walk-in window opens modally
    // over the picker's parent.
    done(QDialog::Rejected);
    shared::WindowRegistry::instance().showModal(kWalkInWindow, parentWidget());
}

void frmSearchPatient::Command1_Click() { done(QDialog::Rejected); }

} // namespace results
