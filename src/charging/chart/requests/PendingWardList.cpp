/*
 * Shows a fixed-size modal list of pending PT ward requests read by sp_PT_LoadRequest, with
 * Refresh, Revoke and Close on its toolbar. A double-click or Enter on a row passes it to
 * rowChosen. refreshList refills the grid and reports a failed read through listFailed.
 * revokeCurrent cancels the current row's request and writes its optional audit entry in one
 * transaction, then reloads the list whether or not the revoke succeeded.
 */
#include "charging/chart/requests/PendingWardList.h"
#include "his/db/Connection.h"
#include "his/db/procedures/station/WardRequests.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/userlog/clsGlobal.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

// The window's object name, caption, size and frame caption come from the caller. The size is
// given in twips and converted to pixels.
PendingWardList::PendingWardList(WardRequestContext context, const QString& name, const QString& caption, QSize twips,
                                 const QString& frameCaption, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::ui::twipsToPixels(twips));

    // Each action carries its key in its data. "exit" is lowercase here but still matches, because
    // Toolbar1_ButtonClick upper-cases the key.
    Toolbar1 = MakeToolbar(this, {{QStringLiteral("&Refresh"), QStringLiteral("REFRESH")},
                                  {QStringLiteral("Re&voke"), QStringLiteral("REVOKE")},
                                  {QStringLiteral("&Close"), QStringLiteral("exit")}});
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Toolbar1_ButtonClick(a->data().toString()); });
    Frame1 = MakeListFrame(this, frameCaption);
    grdRequest = MakeListGrid(Frame1);
    Label1 = MakeNote(this, QStringLiteral("Note: Double-click on the request you want to process."));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(Toolbar1);
    layout->addWidget(Frame1, 1);
    m_bottom = new QHBoxLayout;
    m_bottom->addWidget(Label1, 1);
    layout->addLayout(m_bottom);

    connect(grdRequest, &platform::ui::FlexGrid::DblClick, this, [this] { rowChosen(); });
    // The grid passes Enter to KeyPress, and code 13 (carriage return) makes Enter choose the row
    // just as a double-click does.
    grdRequest->setKeysActedOn(platform::ui::GridKey::Enter);
    connect(grdRequest, &platform::ui::FlexGrid::KeyPress, this, [this](int key, const QString&) {
        if (key == 13)
            rowChosen();
    });
}

platform::RowSet PendingWardList::readList()
{
    // A missing connection is thrown like a read failure, so refreshList reports both through
    // listFailed.
    if (!m_context.Connection)
        throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
    return his::db::station::sp_PT_LoadRequest(*m_context.Connection);
}

void PendingWardList::listFailed(const std::exception& e)
{
    MsgBox(QStringLiteral("The pending requests could not be read.\n\n") + QString::fromUtf8(e.what()),
           MsgBoxStyle::Critical, windowTitle());
}

void PendingWardList::refreshList()
{
    // The wait cursor is restored on both paths, and on failure before the message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ShowRows(*grdRequest, readList());
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        listFailed(e);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void PendingWardList::revokeCurrent(const std::function<QString(int row)>& auditText)
{
    // With no current data row or no connection, the revoke returns silently.
    const int row = CurrentDataRow(*grdRequest);
    if (row == 0 || !m_context.Connection)
        return;
    his::db::Connection& conn = *m_context.Connection;
    try {
        // The revoke and its audit entry land together.
        conn.transaction([&] {
            // The row's cells 6, 2 and 1, trimmed, are passed in that order as the three
            // arguments.
            his::db::station::sp_PT_CancelNurseRequests(conn, RowField(*grdRequest, row, 6).trimmed(),
                                                        RowField(*grdRequest, row, 2).trimmed(),
                                                        RowField(*grdRequest, row, 1).trimmed());
            // The audit text is optional: no callback, or an empty text, writes no audit entry,
            // and the cancel still runs.
            const QString remarks = auditText ? auditText(row) : QString();
            if (!remarks.isEmpty())
                shared::objGlobal().SaveAuditTrail_UserLogFile(
                    shared::AuditTrailEntry{QStringLiteral("PT"), m_context.EmployeeCode, remarks});
        });
    } catch (const std::exception& e) {
        // On failure the list is reloaded too, so the grid shows what the database now holds.
        MsgBox(QStringLiteral("The request was not revoked.\n\n") + QString::fromUtf8(e.what()), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
        refreshList();
        return;
    }
    MsgBox(QStringLiteral("Record Successfully Revoked"), MsgBoxStyle::Information, QStringLiteral("Message"));
    refreshList();
}

void PendingWardList::Toolbar1_ButtonClick(const QString& key)
{
    // Upper-casing makes the toolbar keys match without regard to case.
    const QString k = key.toUpper();
    if (k == QLatin1String("REFRESH"))
        refreshList();
    else if (k == QLatin1String("REVOKE"))
        revoke();
    else if (k == QLatin1String("EXIT") && ConfirmClose())
        CloseListWindow(*this);
}

} // namespace charging::chart
