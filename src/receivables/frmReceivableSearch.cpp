/*
 * Searches the billed patients and opens a receivable entry window for the one the user picks. The
 * embedded BilledPatientSearch reads the list through the program connection with
 * spGlobal_BilledPatients. "&Select" (for the grid's current row) and the search's chosen signal
 * (for a given row) both lead to SelectBilledPatient. That method has the patient checked by
 * ChooseBilledPatient and shows either the refusal it returns or a filled frmReceivableEntry. The
 * captions and the starting search text are applied in Form_Load, which runs on the first show
 * only, so they must be set before the dialog is first shown.
 */
#include "receivables/frmReceivableSearch.h"
#include "charging/chart/lists/BilledPatientSearch.h"
#include "his/db/Connection.h"
#include "his/db/procedures/radiology/BilledPatients.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "receivables/frmReceivableEntry.h"
#include "shared/ProgramConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace receivables {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

frmReceivableSearch::frmReceivableSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReceivableSearch"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblLabel0 = new QLabel(QStringLiteral("Registered Outpatients    "), this);
    lblLabel0->setObjectName(QStringLiteral("lblLabel(0)"));
    lblLabel0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The lambda is the search's reader: it takes the typed text and returns the billed patients
    // that spGlobal_BilledPatients gives for it on the connection passed in.
    search = new charging::chart::BilledPatientSearch(
        &shared::ProgramConnection(),
        [](his::db::Connection& c, const QString& text) { return his::db::radiology::spGlobal_BilledPatients(c, text); },
        {}, this);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLabel0);
    layout->addWidget(search, 1);
    layout->addLayout(buttons);

    // Select acts on the grid's current row; a row with no patient behind it does nothing in
    // SelectBilledPatient.
    connect(cmdSelect, &QPushButton::clicked, this, [this] { SelectBilledPatient(search->grdTable->Row()); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(search, &charging::chart::BilledPatientSearch::chosen, this, [this](int row) { SelectBilledPatient(row); });
    // Laid out after a search: Select follows whether a patient was found.
    connect(search, &charging::chart::BilledPatientSearch::formatted, this,
            [this] { cmdSelect->setEnabled(search->patientAt(1).has_value()); });
}

void frmReceivableSearch::showEvent(QShowEvent* event)
{
    // m_loaded keeps Form_Load to the first show, so a dialog hidden and shown again keeps what
    // the user typed and chose.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
    // The focus is set after the base show so that it lands on the search box only when that box
    // is actually on screen.
    if (search->txtSearch->isVisible())
        search->txtSearch->setFocus();
}

void frmReceivableSearch::Form_Load()
{
    search->cmbSearch->clear();
    search->cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission #")});
    search->cmbSearch->setCurrentIndex(0);
    setWindowTitle(m_listCaption);
    lblLabel0->setText(m_listCaption + QStringLiteral("    "));
    // The "current" check box appears only when a caption for it was given; otherwise it stays
    // hidden with its default text.
    search->chkCurrent->setVisible(!m_currentCaption.isEmpty());
    if (!m_currentCaption.isEmpty())
        search->chkCurrent->setText(m_currentCaption);
    search->txtSearch->setText(m_patientRecord);
}

// A read that throws is reported in a Critical box and counts as "nothing found", so callers see
// only the boolean result.
bool frmReceivableSearch::SearchBilledPatients()
{
    bool found = false;
    try {
        found = search->SearchBilledPatients();
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The billed patients could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    return found;
}

// Three outcomes follow, in order. A row without a patient, or a check that throws, ends here
// silently or with an error box. A ChoiceRefusal shows its own text, style and title. Only a
// ReceivablePatient opens the entry window.
void frmReceivableSearch::SelectBilledPatient(int row)
{
    const auto patientRow = search->patientAt(row);
    if (!patientRow)
        return;
    std::variant<ChoiceRefusal, ReceivablePatient> choice;
    try {
        // Column 17 of the chosen grid row is passed along with the patient as
        // ChooseBilledPatient's third argument.
        choice = ChooseBilledPatient(shared::ProgramConnection(), *patientRow,
                                     search->grdTable->TextMatrix(row, 17));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The patient could not be checked.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
        return;
    }
    if (const auto* refusal = std::get_if<ChoiceRefusal>(&choice)) {
        MsgBox(refusal->Text, refusal->Style, refusal->Title);
        return;
    }
    const auto& patient = std::get<ReceivablePatient>(choice);
    // The entry window is a local object with this dialog as parent, so it is destroyed when this
    // method returns.
    frmReceivableEntry entry(this);
    entry.setIdNum(patient.IdNum);
    entry.PutPatient(patient);
    // The signal is emitted after the window is filled and before it is shown, so connected code
    // sees the patient already in place.
    emit entryOpening(entry);
    platform::ui::showModal(entry);
}

} // namespace receivables
