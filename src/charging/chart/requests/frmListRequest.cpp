/*
 * Shows the ward requests still waiting to be charged and turns a chosen one into a chart window
 * in request mode. The rows load once, on the first show. If nothing is pending, the list closes
 * without being seen. Choosing a row checks the charging right, reads the request's lines and
 * loads its patient. It then sets program-wide values (blnRequestMode, the current hospital and id
 * numbers, blnOpenedFromRequestList) and shows a frmFinal modally, with the lines in its grid,
 * after closing this list. Revoking goes through the base class, with an audit text built here.
 */
#include "charging/chart/requests/frmListRequest.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/requests/RequestLines.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/DoctorPickers.h"
#include "his/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/rights/RightGuard.h"
#include "shared/windows/WindowRegistry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

// The base class takes the object name, the title, the size in twips and the frame caption; only
// the STAT legend is added here, on the base's bottom row.
frmListRequest::frmListRequest(WardRequestContext context, QWidget* parent)
    : PendingWardList(std::move(context), QStringLiteral("frmListRequest"), QStringLiteral("Pending Requests"),
                      QSize(12720, 7470), QStringLiteral("Requests From Nursing"), parent)
{
    Label3 = new QLabel(QStringLiteral("Legend :"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("STAT"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setFrameShape(QFrame::Box);
    Label4->setMinimumWidth(platform::ui::twipsToPixels(1000));
    Label4->setStyleSheet(QStringLiteral("QLabel { background: rgb(128, 255, 128); color: rgb(255, 0, 0); font-weight: bold; }"));
    m_bottom->addWidget(Label3);
    m_bottom->addWidget(Label4);
}

const std::vector<int>& frmListRequest::ColumnWidths()
{
    // Ten widths in twips; the two zero entries leave their columns with no visible width.
    static const std::vector<int> widths{500, 0, 0, 2000, 1000, 2500, 1500, 3500, 2500, 3500};
    return widths;
}

QString frmListRequest::RevokeAuditText(const QString& idNum, const QString& requestNum)
{
    // Both values are trimmed. For example, " 123 " and "R7" give "Revoke Communication Request :
    // 123( R7 ) ".
    return QStringLiteral("Revoke Communication Request : ") + idNum.trimmed() + QStringLiteral("( ")
           + requestNum.trimmed() + QStringLiteral(" ) ");
}

bool frmListRequest::ChartWindowOpen()
{
    // Both the top-level widgets and their descendants are searched; a frmFinal that exists but is
    // hidden does not count.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* chart = qobject_cast<frmFinal*>(top); chart && chart->isVisible())
            return true;
        for (frmFinal* chart : top->findChildren<frmFinal*>())
            if (chart->isVisible())
                return true;
    }
    return false;
}

void frmListRequest::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, so m_loaded in Form_Load keeps the rows from being read again
    // each time.
    Form_Load();
}

void frmListRequest::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    LoadRequests();
}

void frmListRequest::LoadRequests()
{
    platform::RowSet rows;
    try {
        rows = readList();
    } catch (const std::exception& e) {
        listFailed(e);
        return;
    }
    if (rows.isEmpty()) {
        // Nothing pending: Bonzi falls silent and the list goes unseen.
        if (auto* shell = shared::Shell::current())
            shell->StopBonzi();
        // The flag is set before closing so that closedEmpty() reports the empty first load. The
        // close is queued with a zero timer, so it runs from the event loop after showEvent has
        // returned.
        m_closedEmpty = true;
        hide();
        QTimer::singleShot(0, this, [this] { CloseListWindow(*this); });
        return;
    }
    ShowRows(*grdRequest, std::move(rows));
    SetColumnWidths(*grdRequest, ColumnWidths());
    HighlightStatRows(*grdRequest);
}

void frmListRequest::ProcessRequest()
{
    // A row of 0 is taken as no data row chosen.
    const int row = CurrentDataRow(*grdRequest);
    if (row == 0 || !m_context.Connection)
        return;
    // A request is charged only by a user who may charge; the chart window
    // does not open for anyone else.
    if (!shared::MayOpen(*m_context.Connection, m_context.EmployeeCode, shared::Right::Charging))
        return;
    // No program value has been touched yet, so refusing here leaves both the request and any open
    // chart as they were.
    if (ChartWindowOpen()) {
        MsgBox(QStringLiteral("A Clinical Procedures window is open. Save or close it first, then process the request; "
                              "the request stays pending."),
               MsgBoxStyle::Exclamation, QStringLiteral("Pending Requests"));
        return;
    }
    // Column 2 holds the id number and column 10 the hospital number; columns 13 and 14 give the
    // requesting doctor below.
    const QString idNum = RowField(*grdRequest, row, 2);
    const QString hospNum = RowField(*grdRequest, row, 10);
    std::vector<RequestLine> lines;
    try {
        lines = ReadRequestLines(*m_context.Connection, idNum);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The lines of the request could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Pending Requests"));
        return;
    }
    // The list is refreshed so that the row of a request already handled elsewhere goes away.
    if (lines.empty()) {
        MsgBox(QStringLiteral("This request has no lines left to charge: it was charged or revoked elsewhere."),
               MsgBoxStyle::Information, QStringLiteral("Pending Requests"));
        refreshList();
        return;
    }

    auto& v = shared::Values();
    // These values are set before the patient is loaded. On failure only blnRequestMode is turned
    // back off.
    v.blnRequestMode = true;
    v.strCurrentHospNum = hospNum;
    v.strCurrentIdNum = idNum;
    try {
        // The patient-search component holds the patient the chart shows.
        LoadPatientForChart(idNum, hospNum);
    } catch (const std::exception& e) {
        v.blnRequestMode = false;
        MsgBox(QStringLiteral("The patient of the request could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Pending Requests"));
        return;
    }

    // The context starts from the program values. The room and the admission and discharge dates
    // are cleared so that nothing of an earlier patient carries into this chart.
    PatientChartContext chartContext = PatientChartContext::FromValues();
    chartContext.HospNum = hospNum;
    chartContext.IdNum = idNum;
    chartContext.PatientType = PatientClassOf(idNum);
    chartContext.RoomClass.clear();
    chartContext.RoomID.clear();
    chartContext.AdmissionDate.clear();
    chartContext.DischargeDate.clear();
    chartContext.RequestMode = true;
    chartContext.OpenedFromRequestList = true;
    chartContext.Start = PatientChartContext::StartPage::PendingRequest;
    chartContext.RequestNums = RequestNumbersOf(lines);

    // The owner is the top window holding this list, or the list's parent when the list is its own
    // top window.
    QWidget* owner = window() != this ? window() : parentWidget();
    // The chart lives on the stack until showModal returns. Form_Load runs before the doctor and
    // the lines are put in, so they land in a chart that has already set itself up.
    frmFinal chart(chartContext, owner);
    chart.Form_Load();
    chart.panel->doctors().SetRequestingDoctor(RowField(*grdRequest, row, 13), RowField(*grdRequest, row, 14));
    PutLinesInGrid(chart.panel->grid(), lines);
    emit chartPrepared(chart);

    // The list is hidden and closed before the modal chart opens, so it does not stay behind the
    // chart.
    hide();
    CloseListWindow(*this);
    // On the request-list road only while this chart is open: its close
    // clears it.
    v.blnOpenedFromRequestList = true;
    platform::ui::showModal(chart);
    v.blnOpenedFromRequestList = false;
}

void frmListRequest::RevokeRequest()
{
    // The audit text takes the id from column 2 and the request number from column 6 of the row
    // being revoked.
    revokeCurrent([this](int row) { return RevokeAuditText(RowField(*grdRequest, row, 2), RowField(*grdRequest, row, 6)); });
}

} // namespace charging::chart
