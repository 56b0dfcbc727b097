/*
 * Lists the referrals from nurses through the shared pending-list window, with the STAT rows
 * highlighted. Accepting the chosen referral saves it under the logged-in employee and closes the
 * window. Revoking goes through the base class without an audit entry.
 */
#include "charging/chart/requests/frmListReferral.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/WardReferrals.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

frmListReferral::frmListReferral(WardRequestContext context, QWidget* parent)
    : PendingWardList(std::move(context), QStringLiteral("frmListReferral"), QStringLiteral("Pending Referrals"),
                      QSize(10755, 7125), QStringLiteral("Referral From Nurse"), parent)
{
}

const std::vector<int>& frmListReferral::ColumnWidths()
{
    static const std::vector<int> widths{500, 0, 0, 2000, 1000, 2500, 1500, 1000, 2500, 1250};
    return widths;
}

void frmListReferral::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

void frmListReferral::Form_Load()
{
    // Loads only on the first show, so hiding and showing again keeps the current rows.
    if (m_loaded)
        return;
    m_loaded = true;
    // An empty list stays open.
    refreshList();
    // Widths and the highlight follow the refresh, because refreshList sets neither.
    SetColumnWidths(*grdRequest, ColumnWidths());
    HighlightStatRows(*grdRequest);
}

void frmListReferral::AcceptReferral()
{
    const int row = CurrentDataRow(*grdRequest);
    if (row == 0 || !m_context.Connection)
        return;
    try {
        // Field 1 of the row, trimmed, identifies the referral.
        his::db::clinical_area::spPT_ReferralfromNurse(*m_context.Connection, RowField(*grdRequest, row, 1).trimmed(),
                                                       m_context.EmployeeCode);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The referral was not saved.\n\n") + QString::fromUtf8(e.what()), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
        // On failure the list is read again so it shows the referrals' present state; the window
        // stays open.
        refreshList();
        return;
    }
    MsgBox(QStringLiteral("Referral Successfully Saved."), MsgBoxStyle::OKOnly, QStringLiteral("Message"));
    // On success the window closes without refreshing the list.
    CloseListWindow(*this);
}

void frmListReferral::RevokeReferral()
{
    // A referral's revoke writes no audit entry.
    revokeCurrent({});
}

} // namespace charging::chart
