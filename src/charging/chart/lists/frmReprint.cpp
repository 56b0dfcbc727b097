/*
 * Builds the chart's reprint dialog and its late-charge twin, told apart by Kind. Kind picks the
 * object name, title, window flags, second button text and the name used in the log. Form_Load,
 * run on the first show, logs the opening, lays out the reprint list and binds Get_All_PTCharges
 * for the context's patient. PRINT logs the click and reprints the current row's slip; the chart
 * kind looks up the therapist and diagnosis first. Closing passes through done, which logs the
 * exit.
 */
#include "charging/chart/lists/frmReprint.h"
#include "charging/chart/lists/BlinkingPicture.h"
#include "charging/chart/lists/ChargeListGrid.h"
#include "charging/chart/lists/ChargeSlipReprint.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/ChargeLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/userlog/LogRemark.h"
#include "shared/userlog/clsPatient.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

frmReprint::frmReprint(ChargeListContext context, QWidget* parent, Kind kind)
    : QDialog(parent), m_context(std::move(context)), m_kind(kind)
{
    const bool late = kind == Kind::LateCharges;
    setObjectName(late ? QStringLiteral("frmReprintLateCharges") : QStringLiteral("frmReprint"));
    setWindowTitle(late ? QStringLiteral("RePrinting of Late Charges") : QStringLiteral("Reprint Charge_Slip"));
    // The late-charge twin keeps the default flags, so it can be resized.
    if (!late)
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraReprint"));
    mshflexReprint = new platform::ui::FlexGrid(frame);
    mshflexReprint->setObjectName(QStringLiteral("mshflexReprint"));
    mshflexReprint->setSelectionByRow(true);
    mshflexReprint->setMinimumSize(960, 280);  // a long description, its quantity and amount side by side
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(mshflexReprint);

    cmdOption[0] = new QPushButton(QStringLiteral("PRINT"), this);
    cmdOption[0]->setObjectName(QStringLiteral("cmdOption0"));
    cmdOption[1] = new QPushButton(late ? QStringLiteral("CANCEL") : QStringLiteral("EXIT"), this);
    cmdOption[1]->setObjectName(QStringLiteral("cmdOption1"));
    Picture1 = new BlinkingPicture(this);
    lblMessage = new QLabel(QStringLiteral("Select the Charges to Print using the Arrow Keys.. and then Click the Print Button"),
                            this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Picture1);
    bottom->addWidget(lblMessage, 1);
    bottom->addWidget(cmdOption[0]);
    bottom->addWidget(cmdOption[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);

    connect(cmdOption[0], &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption[1], &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}

QString frmReprint::formName() const
{
    // This name goes into the open and exit log remarks.
    return m_kind == Kind::LateCharges ? QStringLiteral("Reprint Late Charges") : QStringLiteral("Reprint Charge Slip");
}

void frmReprint::logRemark(const QString& remark)
{
    // A failed log write shows its error but never stops the caller.
    try {
        shared::objPatientLog().Update_LogFile(m_context.EmployeeCode, remark);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
}

void frmReprint::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmReprint::Form_Load()
{
    // The opening is logged before the list is read, so it is recorded even when the read fails.
    logRemark(shared::LogRemark::Open(formName()));
    auto& g = *mshflexReprint;
    LayOutReprintList(g);
    platform::RowSet rows;
    try {
        if (m_context.Connection)
            rows = his::db::clinical_area::Get_All_PTCharges(*m_context.Connection, m_context.HospNum, m_context.IdNum);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The list of charges could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    BindReprintList(g, std::move(rows));
    // A header row alone means there is nothing to print, so the grid and PRINT are disabled.
    const bool empty = g.Rows() <= 1;
    g.setEnabled(!empty);
    cmdOption[0]->setEnabled(!empty);
}

void frmReprint::cmdOption_Click(int index)
{
    if (index != 0) {
        // The second button logs as "Cancel" in both kinds, whatever its caption says.
        logRemark(shared::LogRemark::Click(QStringLiteral("Cancel")));
        close();
        return;
    }
    auto& g = *mshflexReprint;
    // Needs a row below the header and a connection, as in the chart's charge list.
    if (g.Rows() <= 1 || g.Row() < 1 || !m_context.Connection)
        return;
    // Column 1 of the reprint list, the REF. #, is used as the slip number.
    ReprintSlip slip{g.TextMatrix(g.Row(), 1).trimmed(), m_context.IdNum.trimmed(), {}, {}};
    try {
        if (m_kind == Kind::ChartWindow) {
            // A slip with no recorded therapist prints an empty therapist.
            slip.Therapist = his::db::clinical_area::TherapistOfSlip(*m_context.Connection, slip.ChargeSlip).value_or(QString());
            slip.Diagnosis = SlipDiagnosis(*m_context.Connection, slip.IdNum);
        }
        // The click is logged only after the lookups succeed, and before the viewer opens.
        logRemark(shared::LogRemark::Click(QStringLiteral("Print")));
        ShowReprintedSlip(m_context, slip);
    } catch (const std::exception& e) {
        // A failed lookup or report leaves the window open for another reprint.
        MsgBox(QStringLiteral("The charge slip could not be reprinted.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
}

void frmReprint::done(int result)
{
    // Close, accept and reject all end here, so each closing writes the exit remark before the
    // dialog ends.
    logRemark(shared::LogRemark::Exit(formName()));
    QDialog::done(result);
}

} // namespace charging::chart
