/*
 * Builds the "List of Charges Entered" dialog and runs its cancellation flow. Form_Load lays out
 * and reads the patient's PT charges on the first show and again after each cancellation attempt.
 * A double-click, the Enter key or "&Cancel" all reach mshflexList_DblClick. It takes the selected
 * row, asks CheckCancellation whether the charge may go, confirms with the user, and calls
 * CancelCharge with the window's CancellationWay. The timer, connected to Form_Load, is stopped
 * while a cancellation runs.
 */
#include "charging/chart/lists/frmListCharges.h"
#include "charging/chart/lists/BlinkingPicture.h"
#include "charging/chart/lists/ChargeListGrid.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/ChargeLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormTimer.h"
#include "platform/ui/MsgBox.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;

frmListCharges::frmListCharges(ChargeListContext context, QWidget* parent, CancellationWay way)
    : QDialog(parent), m_context(std::move(context)), m_way(std::move(way))
{
    setObjectName(QStringLiteral("frmListCharges"));
    setWindowTitle(QStringLiteral("List of Charges Entered"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* band = new QLabel(this);
    band->setObjectName(QStringLiteral("Shape1"));
    band->setFixedHeight(8);
    band->setStyleSheet(QStringLiteral("background: #1c3f94;"));

    auto* stack = new QWidget(this);
    auto* grid = new QGridLayout(stack);
    grid->setContentsMargins(0, 0, 0, 0);
    mshflexList = new platform::ui::FlexGrid(stack);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    mshflexList->setSelectionByRow(true);
    mshflexList->setMinimumSize(960, 300);  // a long description, its quantity and amount side by side
    txtMessage = new QLineEdit(QStringLiteral("No Charges Entered........"), stack);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    txtMessage->setVisible(false);
    grid->addWidget(mshflexList, 0, 0);
    // The message shares cell 0,0 with the grid, so it sits over the empty list.
    grid->addWidget(txtMessage, 0, 0, Qt::AlignCenter);

    cmdCancel[0] = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel[0]->setObjectName(QStringLiteral("cmdCancel0"));
    cmdCancel[1] = new QPushButton(QStringLiteral("&Exit"), this);
    cmdCancel[1]->setObjectName(QStringLiteral("cmdCancel1"));
    Picture1 = new BlinkingPicture(this);
    lblNote = new QLabel(QStringLiteral("Note  :  To cancel/adjust charges, use the Arrow Keys to choose and then press "
                                        "the Enter Key or Double Click the Charges.."),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    tmrTimer = new platform::ui::FormTimer(this);
    tmrTimer->setObjectName(QStringLiteral("tmrTimer"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Picture1);
    bottom->addWidget(lblNote, 1);
    bottom->addWidget(cmdCancel[0]);
    bottom->addWidget(cmdCancel[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(stack, 1);
    layout->addLayout(bottom);

    connect(mshflexList, &platform::ui::FlexGrid::DblClick, this, &frmListCharges::mshflexList_DblClick);
    // Enter is among the keys the grid acts on, and the KeyPress handler turns key 13 into the
    // same cancellation as a double-click.
    mshflexList->setKeysActedOn(platform::ui::GridKey::Enter);
    connect(mshflexList, &platform::ui::FlexGrid::KeyPress, this, [this](int key, const QString&) {
        if (key == 13)
            mshflexList_DblClick();
    });
    connect(cmdCancel[0], &QPushButton::clicked, this, [this] { cmdCancel_Click(0); });
    connect(cmdCancel[1], &QPushButton::clicked, this, [this] { cmdCancel_Click(1); });
    // A tick would reload the list, just as the first show and each cancellation do.
    connect(tmrTimer, &platform::ui::FormTimer::timeout, this, &frmListCharges::Form_Load);
}

void frmListCharges::showEvent(QShowEvent* event)
{
    // m_loaded makes the load run on the first show only; later shows keep the list as it stands.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmListCharges::Form_Load()
{
    LayOutChargeList(*mshflexList, ChargeListWidths::ChartWindow);
    platform::RowSet rows;
    // A failed read is reported, and the empty RowSet is still bound, so the stale rows are
    // cleared. With no connection, the rows stay empty the same way.
    try {
        if (m_context.Connection)
            rows = his::db::clinical_area::List_All_PTCharges(*m_context.Connection, m_context.HospNum,
                                                               m_context.IdNum, QStringLiteral("PT"));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The list of charges could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    BindChargeList(*mshflexList, std::move(rows));
    // Row 0 is the header, so one row or fewer means there are no charges. The grid and "&Cancel"
    // are then disabled and the message shows.
    const bool empty = mshflexList->Rows() <= 1;
    txtMessage->setVisible(empty);
    mshflexList->setEnabled(!empty);
    cmdCancel[0]->setEnabled(!empty);
    // Selects the first charge so Enter or "&Cancel" acts on a row at once.
    if (!empty)
        mshflexList->setRow(1);
}

ChargeToCancel frmListCharges::currentRow() const
{
    // The cells are read by column: 1 department, 2 item code, 4 quantity, 5 amount, 6 charge
    // slip. Column 3, the description, is not carried.
    const int r = mshflexList->Row();
    ChargeToCancel c;
    c.HospNum = m_context.HospNum;
    c.IdNum = m_context.IdNum;
    c.Department = mshflexList->TextMatrix(r, 1);
    c.ItemCode = mshflexList->TextMatrix(r, 2);
    c.Quantity = mshflexList->TextMatrix(r, 4);
    c.Amount = mshflexList->TextMatrix(r, 5);
    c.ChargeSlip = mshflexList->TextMatrix(r, 6);
    return c;
}

void frmListCharges::mshflexList_DblClick()
{
    // Nothing happens without a connection, with only the header row, or with the header selected.
    if (!m_context.Connection || mshflexList->Rows() <= 1 || mshflexList->Row() < 1)
        return;
    // The timer is started again after a No answer and after CancelCharge, whether it succeeds or
    // throws. A refusal or a failed check returns with the timer stopped.
    tmrTimer->stop();
    const ChargeToCancel charge = currentRow();
    const CancellationActor actor{m_context.EmployeeCode, m_context.PatientType, m_context.RoomID};
    his::db::Connection& conn = *m_context.Connection;
    try {
        // CheckCancellation returns a refusal carrying its own text, style and title when the
        // charge may not be cancelled; an empty result lets the flow go on.
        if (const auto refusal = CheckCancellation(conn, charge, actor, m_way)) {
            MsgBox(refusal->Text, refusal->Style, refusal->Title);
            return;
        }
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), MsgBoxStyle::Critical, QStringLiteral("Message"));
        return;
    }
    // Answering No restarts the timer and leaves the list as it is.
    if (MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"), MsgBoxStyle::YesNo | MsgBoxStyle::Question)
        == MsgBoxResult::No) {
        tmrTimer->start();
        return;
    }
    try {
        CancelCharge(conn, charge, actor, m_way);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The charge was not cancelled; nothing was written.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
        // The list is read again after a failure too, so it shows what the database now holds.
        Form_Load();
        tmrTimer->start();
        return;
    }
    Form_Load();
    tmrTimer->start();
    // The done message comes from the CancellationWay; an empty one shows nothing.
    if (!m_way.DoneMessage.isEmpty())
        MsgBox(m_way.DoneMessage, MsgBoxStyle::OKOnly, QStringLiteral("Message"));
}

void frmListCharges::cmdCancel_Click(int index)
{
    // Index 0 is "&Cancel" and runs the same flow as a double-click; 1 is "&Exit".
    if (index == 0)
        mshflexList_DblClick();
    else
        close();
}

} // namespace charging::chart
