/*
 * Lists the patient's posted charges so a charge slip can be reprinted or one charge cancelled.
 * The list context comes from the program values when the window is made. Form_Load runs on the
 * first show and again after each cancel attempt. It reads the charges, keeps each row's
 * department and room beside the grid, and binds the grid. PRINT reprints the selected row's slip
 * with its therapist. CANCEL, whose button is hidden, needs the cancel-billed-charges right, then
 * passes the cancellation checks and a Yes before CancelCharge runs. Each open, click and close is
 * written to the user log.
 */
#include "receivables/frmReceivableReprint.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/lists/BlinkingPicture.h"
#include "charging/chart/lists/ChargeListGrid.h"
#include "charging/chart/lists/ChargeSlipReprint.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/ChargeLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "receivables/ReceivableCancellation.h"
#include "shared/ProgramValues.h"
#include "shared/rights/SavedUserRights.h"
#include "shared/userlog/LogRemark.h"
#include "shared/userlog/clsPatient.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace receivables {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;

namespace {
// The window name written into the open and exit remarks.
const QString kWindowName = QStringLiteral("Receivable Reprint");
}

// Trims the employee code, loads that employee's saved rights, and is true only when they hold
// CancelBilledCharges. Database errors reach the caller, which shows them.
bool HasCancelRight(his::db::Connection& conn, const QString& employeeCode)
{
    return shared::HoldsRight(shared::LoadSavedUserRights(conn, employeeCode.trimmed()), shared::Right::CancelBilledCharges);
}

// The hospital number, IdNum, connection and employee code that the whole window uses are taken
// from the program values here.
frmReceivableReprint::frmReceivableReprint(QWidget* parent)
    : QDialog(parent), m_context(charging::chart::ChargeListContext::FromProgramValues())
{
    setObjectName(QStringLiteral("frmReceivableReprint"));
    setWindowTitle(QStringLiteral("Receivable Re-print"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraReprint"));
    mshflexReprint = new platform::ui::FlexGrid(frame);
    mshflexReprint->setObjectName(QStringLiteral("mshflexReprint"));
    mshflexReprint->setSelectionByRow(true);
    mshflexReprint->setMinimumSize(960, 280);  // a long description, its quantity and amount side by side
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(mshflexReprint);

    // Index 0 is PRINT, 1 is CANCEL and 2 is CLOSE. cmdOption_Click dispatches on these indexes.
    const QString captions[] = {QStringLiteral("&PRINT"), QStringLiteral("&CANCEL"), QStringLiteral("C&LOSE")};
    for (int i = 0; i < 3; ++i) {
        cmdOption[i] = new QPushButton(captions[i], this);
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption%1").arg(i));
        cmdOption[i]->setAutoDefault(false);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    // CANCEL is hidden, yet cmdOption_Click still handles index 1.
    cmdOption[1]->setVisible(false);
    Picture1 = new charging::chart::BlinkingPicture(this);
    lblMessage = new QLabel(QStringLiteral("Select the Charges to Print using the Arrow Keys.. and then Click the Print Button"),
                            this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Picture1);
    bottom->addWidget(lblMessage, 1);
    for (QPushButton* b : cmdOption)
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);
}

void frmReceivableReprint::logRemark(const QString& remark)
{
    try {
        shared::objPatientLog().Update_LogFile(shared::Values().strCurrentEmployeeCode, remark);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
}

void frmReceivableReprint::showEvent(QShowEvent* event)
{
    // Form_Load runs before the base show, so the grid is filled before the window appears, and
    // only on the first show.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmReceivableReprint::Form_Load()
{
    auto& g = *mshflexReprint;
    charging::chart::LayOutReprintList(g);
    platform::RowSet rows;
    try {
        // With no connection, or when the read below fails, rows stay empty. The list then binds
        // empty, and PRINT and CANCEL are switched off.
        if (m_context.Connection)
            rows = his::db::clinical_area::Get_All_PTCharges(*m_context.Connection, m_context.HospNum.trimmed(),
                                                             m_context.IdNum.trimmed());
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The list of charges could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    // One key pair per read row, in read order, taken from columns 6 and 7. CancelSelectedCharge
    // finds grid row r's pair at index r - 1, under the header row.
    m_chargeKeys.clear();
    for (int r = 0; r < rows.rowCount(); ++r)
        m_chargeKeys.push_back({rows.text(r, 6), rows.text(r, 7)});
    charging::chart::BindReprintList(g, std::move(rows));
    // One row or fewer means nothing but the header, so there is no charge to pick.
    if (g.Rows() <= 1) {
        // Once the list is empty, PRINT and CANCEL stay off for the window's life.
        g.setEnabled(false);
        cmdOption[0]->setEnabled(false);
        cmdOption[1]->setEnabled(false);
    } else {
        // Selects the first charge row, so PRINT works without moving the cursor.
        g.setRow(1);
    }
    // The patient class comes from the context's IdNum. The cancellation actor uses it.
    m_patientClass = charging::chart::PatientClassOf(m_context.IdNum);
    logRemark(shared::LogRemark::Open(kWindowName));
}

void frmReceivableReprint::cmdOption_Click(int index)
{
    auto& g = *mshflexReprint;
    // True only with a connection and a selected row below the header. It is worked out once,
    // before either branch.
    const bool haveRow = m_context.Connection && g.Rows() > 1 && g.Row() >= 1;
    if (index == 0) {
        logRemark(shared::LogRemark::Click(QStringLiteral("Print")));
        // With no row, or with PRINT switched off, the click is logged and nothing else happens.
        if (!haveRow || !cmdOption[0]->isEnabled())
            return;
        // The slip number is column 1 of the selected row, trimmed. The therapist is filled next,
        // and the last two fields stay empty.
        charging::chart::ReprintSlip slip{g.TextMatrix(g.Row(), 1).trimmed(), m_context.IdNum.trimmed(), {}, {}};
        try {
            // A slip with no therapist on record prints with an empty therapist.
            slip.Therapist = his::db::clinical_area::TherapistOfSlip(*m_context.Connection, slip.ChargeSlip)
                                 .value_or(QString());
            charging::chart::ShowReprintedSlip(m_context, slip);
        } catch (const std::exception& e) {
            MsgBox(QStringLiteral("The charge slip could not be reprinted.\n\n") + QString::fromUtf8(e.what()),
                   MsgBoxStyle::Critical, QStringLiteral("Message"));
        }
        return;
    }
    if (index == 2) {
        logRemark(shared::LogRemark::Click(QStringLiteral("Close")));
        close();
        return;
    }
    // Index 1, CANCEL: the right is checked before the row, so a user without it is denied even
    // when nothing is selected.
    logRemark(shared::LogRemark::Click(QStringLiteral("Cancel")));
    if (!m_context.Connection)
        return;
    try {
        if (!HasCancelRight(*m_context.Connection, m_context.EmployeeCode)) {
            MsgBox(QStringLiteral("Access Denied!\nOnly Users with Admistrator or Special rights are allowed to cancel "
                                  "billed charges."),
                   MsgBoxStyle::Exclamation);
            return;
        }
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), MsgBoxStyle::Critical, QStringLiteral("Message"));
        return;
    }
    if (haveRow && cmdOption[1]->isEnabled())
        CancelSelectedCharge();
}

void frmReceivableReprint::CancelSelectedCharge()
{
    auto& g = *mshflexReprint;
    // The slip, item code, quantity and amount are read from grid columns 1, 3, 5 and 6 of the
    // selected row.
    const int r = g.Row();
    charging::chart::ChargeToCancel charge;
    charge.HospNum = m_context.HospNum.trimmed();
    charge.IdNum = m_context.IdNum.trimmed();
    charge.ChargeSlip = g.TextMatrix(r, 1);
    charge.ItemCode = g.TextMatrix(r, 3);
    charge.Quantity = g.TextMatrix(r, 5);
    charge.Amount = g.TextMatrix(r, 6);
    // The department and the room as the charge was posted: the list read
    // them, though the grid shows neither.
    const ChargeKeys keys = r >= 1 && r <= m_chargeKeys.size() ? m_chargeKeys[r - 1] : ChargeKeys{};
    charge.Department = keys.Department;
    // This patient's class and the charge's own room, never another window's.
    const charging::chart::CancellationActor actor{m_context.EmployeeCode, m_patientClass, keys.RoomID.trimmed()};
    const auto way = ReceivableReprintWay();
    his::db::Connection& conn = *m_context.Connection;
    try {
        // The cancellation checks run before the Yes/No question, so a refused charge never asks.
        if (const auto refusal = charging::chart::CheckCancellation(conn, charge, actor, way)) {
            MsgBox(refusal->Text, refusal->Style, refusal->Title);
            return;
        }
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), MsgBoxStyle::Critical, QStringLiteral("Message"));
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"), MsgBoxStyle::YesNo | MsgBoxStyle::Question)
        == MsgBoxResult::No)
        return;
    try {
        // On failure, a message says nothing was written.
        charging::chart::CancelCharge(conn, charge, actor, way);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The charge was not cancelled; nothing was written.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    // The list is reloaded after either outcome, so it shows what the database now holds. The
    // reload also writes another open remark.
    Form_Load();
}

void frmReceivableReprint::done(int result)
{
    // Writes the exit remark on every done call.
    logRemark(shared::LogRemark::Exit(kWindowName));
    QDialog::done(result);
}

} // namespace receivables
