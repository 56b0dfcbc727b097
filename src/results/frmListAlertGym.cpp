/*
 * Shows the patients listed by the gym alert procedure in a read-only grid, under a warning icon
 * and a red caption. The list is read on the first show only. If the read fails or yields no data
 * rows, the window hides and then closes from the event loop.
 */
#include "results/frmListAlertGym.h"
#include "results/ListDates.h"
#include "results/WithConnection.h"
#include "his/db/Connection.h"
#include "his/db/ListPages.h"
#include "his/db/procedures/clinical_area/Polling.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>

namespace results {

namespace {
const QSize kDesignSize(720, 360);
}

frmListAlertGym::frmListAlertGym(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmListAlertGym"));
    setWindowTitle(QStringLiteral("Alert Gym Due Date"));
    imgAlert = new QLabel(this);
    imgAlert->setObjectName(QStringLiteral("imgAlert"));
    imgAlert->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    lblAlert = new QLabel(QStringLiteral("List of patients near gym due date"), this);
    lblAlert->setObjectName(QStringLiteral("lblAlert"));
    lblAlert->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold; font-size: 11pt;"));
    grdRequest = new platform::ui::FlexGrid(this);
    grdRequest->setObjectName(QStringLiteral("grdRequest"));
    grdRequest->setSelectionByRow(true);

    auto* top = new QHBoxLayout;
    top->addWidget(imgAlert);
    top->addWidget(lblAlert, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdRequest, 1);
    resize(kDesignSize);
}

void frmListAlertGym::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows, such as bringing the window forward, keep the grid as it was first loaded.
    if (m_loaded)
        return;
    if (!LoadGymAlerts())
        closeAtOnce();
}

bool frmListAlertGym::LoadGymAlerts()
{
    // Set before the read so that a failed or empty load is not retried by a later show.
    m_loaded = true;
    // Read as it is shown: the sheets due grow with the hospital.
    const bool read = WithConnection([&](his::db::Connection& conn) {
        grdRequest->bindRows(platform::Reshaped(
            his::db::ReadAsShown(conn, his::db::clinical_area::GymAlerts(conn)), [](platform::RowSet& page) {
                FormatDateColumns(page, {"Alert Date", "Due Date"}, QStringLiteral("MM/dd/yyyy"));
            }));
    });
    // A grid holding only its fixed header rows listed nobody.
    if (!read || grdRequest->Rows() <= grdRequest->FixedRows())
        return false;
    // One width for each of the six columns, set only after a read that returned rows.
    const int widths[] = {500, 1000, 1000, 4000, 2000, 2000};
    for (int c = 0; c < 6; ++c)
        grdRequest->setColWidth(c, widths[c]);
    return true;
}

void frmListAlertGym::closeAtOnce()
{
    // Inside a workspace, the subwindow frame is the window to close, not just this widget.
    QWidget* window = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    window->hide();
    // Hidden now and closed once control returns to the event loop, so the close does not run
    // inside the show that is still in progress.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

} // namespace results
