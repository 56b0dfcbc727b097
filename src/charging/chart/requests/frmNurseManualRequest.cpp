/*
 * Lists the free-typed nursing requests and lets a validated user process or revoke them. The rows
 * load on the first show. Each action runs the same way: pick the current row, take its number
 * from column 1, validate the user through a modal dialog, call the station procedure with the
 * server's time, report, and reload the list. The validation exchanges data through program
 * values: intValidationMode asks for a reason, strValidatedUserID returns the user, and
 * strCancelReason returns the reason. Toolbar keys and double-clicks both dispatch into the
 * process and revoke methods.
 */
#include "charging/chart/requests/frmNurseManualRequest.h"
#include "his/db/Connection.h"
#include "his/db/procedures/station/WardRequests.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/validation/frmTransaction_UserValidation.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
namespace st = his::db::station;

frmNurseManualRequest::frmNurseManualRequest(WardRequestContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmNurseManualRequest"));
    setWindowTitle(QStringLiteral("List Of Requests"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::ui::twipsToPixels(QSize(13440, 7245)));

    // The second value of each button is its key, which Toolbar1_ButtonClick compares upper-cased,
    // so "Process" and "exit" still match.
    Toolbar1 = MakeToolbar(this, {{QStringLiteral("&Process"), QStringLiteral("Process")},
                                  {QStringLiteral("Re&voke"), QStringLiteral("REVOKE")},
                                  {QStringLiteral("Close"), QStringLiteral("exit")}});
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Toolbar1_ButtonClick(a->data().toString()); });
    Frame1 = MakeListFrame(this, QStringLiteral("Referral From Nurse"));
    grdRequest = MakeListGrid(Frame1);
    Label1 = MakeNote(this, QStringLiteral("Note: Double-click on the request you want to process."));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(Toolbar1);
    layout->addWidget(Frame1, 1);
    layout->addWidget(Label1);

    // A double-click asks for confirmation before processing; see grdRequest_DblClick.
    connect(grdRequest, &platform::ui::FlexGrid::DblClick, this, &frmNurseManualRequest::grdRequest_DblClick);
}

const std::vector<int>& frmNurseManualRequest::ColumnWidths()
{
    // Six widths, in twips, applied after the first load.
    static const std::vector<int> widths{500, 1000, 3500, 1000, 4000, 4000};
    return widths;
}

QVariantList frmNurseManualRequest::RequestFormParams(const WardRequestContext& context, const QString& requestNum)
{
    return {context.CompanyName, context.CompanyAddress, requestNum};
}

void frmNurseManualRequest::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

void frmNurseManualRequest::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    LoadManualRequests();
    SetColumnWidths(*grdRequest, ColumnWidths());
}

void frmNurseManualRequest::LoadManualRequests()
{
    // Without a connection, the grid keeps whatever it showed.
    if (!m_context.Connection)
        return;
    // The wait cursor is restored on both paths, on the error path before the message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ShowRows(*grdRequest, st::ListManualRequests(*m_context.Connection));
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        MsgBox(QStringLiteral("The requests could not be read.\n\n") + QString::fromUtf8(e.what()), MsgBoxStyle::Critical,
               QStringLiteral("List Of Requests"));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void frmNurseManualRequest::grdRequest_DblClick()
{
    // Cancel does not just drop the question: it closes the whole list window.
    if (MsgBox(QStringLiteral("Are you sure to process the request?"), MsgBoxStyle::OKCancel | MsgBoxStyle::Question,
               QStringLiteral("Process Request"))
        == MsgBoxResult::OK)
        ProcessManualRequest();
    else
        CloseListWindow(*this);
}

QString frmNurseManualRequest::validate(bool withReason)
{
    auto& v = shared::Values();
    // A mode of 1 makes the dialog ask for a reason as well.
    v.intValidationMode = withReason ? 1 : 0;
    {
        // The dialog sits in its own scope, so it is destroyed before the validated user is read
        // back.
        shared::frmTransaction_UserValidation dialog(this);
        platform::ui::showModal(dialog);
    }
    // The reason is asked for this validation only.
    v.intValidationMode = 0;
    // An empty result means the dialog was cancelled or refused, and callers stop there.
    return v.strValidatedUserID.trimmed();
}

void frmNurseManualRequest::ProcessManualRequest()
{
    const int row = CurrentDataRow(*grdRequest);
    if (row == 0 || !m_context.Connection)
        return;
    // Column 1 holds the request number.
    const QString number = RowField(*grdRequest, row, 1).trimmed();
    const QString user = validate(false);
    if (user.isEmpty())
        return;
    his::db::Connection& conn = *m_context.Connection;
    try {
        // The time stamp comes from the server, not from this machine's clock.
        st::ProcessManualRequest(conn, number, user, conn.serverNow());
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The request was not processed.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        // The list is reloaded after a failure too, so it shows the requests as they stand now,
        // for instance after another user has processed this one.
        LoadManualRequests();
        return;
    }
    MsgBox(QStringLiteral("Record Successfully Saved"), MsgBoxStyle::Information, QStringLiteral("Message"));
    // The form is printed only after a successful save. A print failure is reported on its own and
    // does not undo the processing.
    printRequestForm(number);
    LoadManualRequests();
}

void frmNurseManualRequest::printRequestForm(const QString& requestNum)
{
    try {
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("RequestForm.rpt")),
                                        RequestFormParams(m_context, requestNum));
        shared::PreviewReport(false, QStringLiteral("Print Request Form"), m_context.IsDirectPrint);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The request was processed, but its request form could not be printed.\n\n")
                   + QString::fromUtf8(e.what()),
               MsgBoxStyle::Exclamation, QStringLiteral("Message"));
    }
}

void frmNurseManualRequest::RevokeManualRequest()
{
    const int row = CurrentDataRow(*grdRequest);
    if (row == 0 || !m_context.Connection)
        return;
    const QString number = RowField(*grdRequest, row, 1).trimmed();
    // With a reason asked, the dialog leaves the reason in strCancelReason, which the revoke below
    // passes on.
    const QString user = validate(true);
    if (user.isEmpty())
        return;
    his::db::Connection& conn = *m_context.Connection;
    try {
        st::RevokeManualRequest(conn, number, user, conn.serverNow(), shared::Values().strCancelReason);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The request was not revoked.\n\n") + QString::fromUtf8(e.what()), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
        LoadManualRequests();
        return;
    }
    MsgBox(QStringLiteral("Record Successfully Revoked"), MsgBoxStyle::Information, QStringLiteral("Message"));
    LoadManualRequests();
}

void frmNurseManualRequest::Toolbar1_ButtonClick(const QString& key)
{
    // Keys are matched case-insensitively. "EXIT" closes the list only after ConfirmClose agrees.
    const QString k = key.toUpper();
    if (k == QLatin1String("PROCESS"))
        ProcessManualRequest();
    else if (k == QLatin1String("REVOKE"))
        RevokeManualRequest();
    else if (k == QLatin1String("EXIT") && ConfirmClose())
        CloseListWindow(*this);
}

} // namespace charging::chart
