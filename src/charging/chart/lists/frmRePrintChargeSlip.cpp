/*
 * Builds the menu's charge-slip reprint dialog. A BilledPatientSearch over spGlobal_BilledPatients
 * sits on top, the chosen patient's PT charges below, then a reprint button. Form_Load applies the
 * opener's captions and search text on the first show. Choosing a patient in the search runs
 * LoadPatientCharges, which remembers the patient and lists their charges. cmdRePrint_Click
 * reprints the selected row's slip with an empty therapist and diagnosis, and closes the window
 * once the viewer returns.
 */
#include "charging/chart/lists/frmRePrintChargeSlip.h"
#include "charging/chart/lists/BilledPatientSearch.h"
#include "charging/chart/lists/ChargeListGrid.h"
#include "charging/chart/lists/ChargeSlipReprint.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/ChargeLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

frmRePrintChargeSlip::frmRePrintChargeSlip(ChargeListContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmRePrintChargeSlip"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    search = new BilledPatientSearch(m_context.Connection,
                                     [](his::db::Connection& c, const QString& text) {
                                         return his::db::clinical_area::spGlobal_BilledPatients(c, text);
                                     },
                                     {1200, 1200, 0}, this);
    Label1 = new QLabel(QStringLiteral("Note: Double-click on the Patient's Name"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    fraCharges = new QGroupBox(QStringLiteral("List of Charges Entered"), this);
    auto* cl = new QGridLayout(fraCharges);
    mshflexList = new platform::ui::FlexGrid(fraCharges);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    mshflexList->setSelectionByRow(true);
    mshflexList->setMinimumSize(960, 200);  // a long description, its quantity and amount side by side
    txtMessage = new QLineEdit(QStringLiteral("No Charges Entered"), fraCharges);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    txtMessage->setVisible(false);
    cl->addWidget(mshflexList, 0, 0);
    cl->addWidget(txtMessage, 0, 0, Qt::AlignCenter);

    cmdRePrint = new QPushButton(QStringLiteral("Re-Print ChargeSlip"), this);
    cmdRePrint->setObjectName(QStringLiteral("cmdRePrint"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search, 1);
    layout->addWidget(Label1);
    layout->addWidget(fraCharges, 1);
    layout->addWidget(cmdRePrint, 0, Qt::AlignRight);

    // Each formatted signal from the search disables reprinting until a patient is chosen again.
    connect(search, &BilledPatientSearch::formatted, this, [this] { cmdRePrint->setEnabled(false); });
    connect(search, &BilledPatientSearch::chosen, this, &frmRePrintChargeSlip::LoadPatientCharges);
    connect(cmdRePrint, &QPushButton::clicked, this, &frmRePrintChargeSlip::cmdRePrint_Click);
}

void frmRePrintChargeSlip::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
    // Focus goes to the search box on every show, after the base class has handled the event.
    search->txtSearch->setFocus();
}

void frmRePrintChargeSlip::Form_Load()
{
    setWindowTitle(ListCaption);
    // An empty CurrentCaption hides the checkbox; otherwise it is shown with that text.
    search->chkCurrent->setVisible(!CurrentCaption.isEmpty());
    if (!CurrentCaption.isEmpty())
        search->chkCurrent->setText(CurrentCaption);
    // PatientRecord fills the search box; left empty, the box starts empty.
    search->txtSearch->setText(PatientRecord);
    cmdRePrint->setEnabled(false);
}

void frmRePrintChargeSlip::LoadPatientCharges(int row)
{
    const auto patient = search->patientAt(row);
    // When patientAt finds no patient for the row, the previous list and patient stay.
    if (!patient)
        return;
    // The patient is kept for cmdRePrint_Click, which puts this Adm. # on the slip.
    m_hospNum = patient->HospNum;
    m_idNum = patient->IdNum;
    // Painting is held off while the grid is cleared and refilled, and turned on again at the end.
    mshflexList->setUpdatesEnabled(false);
    LayOutChargeList(*mshflexList, ChargeListWidths::MenuReprint);
    platform::RowSet rows;
    try {
        if (m_context.Connection)
            rows = his::db::clinical_area::List_All_PTCharges(*m_context.Connection, m_hospNum, m_idNum,
                                                               QStringLiteral("PT"));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The list of charges could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    // An empty or failed read is not bound: the freshly cleared layout stays, the grid is disabled
    // and the message covers it.
    const bool found = !rows.isEmpty();
    if (found)
        BindChargeList(*mshflexList, std::move(rows));
    mshflexList->setEnabled(found);
    txtMessage->setVisible(!found);
    cmdRePrint->setEnabled(found);
    mshflexList->setUpdatesEnabled(true);
}

void frmRePrintChargeSlip::cmdRePrint_Click()
{
    const int r = mshflexList->Row();
    // Row 0 is the header; a row outside 1 to Rows - 1 reprints nothing.
    if (r < 1 || r >= mshflexList->Rows())
        return;
    // Column 6 holds the ChargeSlip #; therapist and diagnosis stay empty on this reprint.
    const ReprintSlip slip{mshflexList->TextMatrix(r, 6).trimmed(), m_idNum, {}, {}};
    try {
        ShowReprintedSlip(m_context, slip);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The charge slip could not be reprinted.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
        return;
    }
    // The window closes only after the viewer returns normally; when the report fails, it stays
    // open for another try.
    accept();
}

} // namespace charging::chart
