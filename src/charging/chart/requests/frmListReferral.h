#pragma once
// frmListReferral, "Pending Referrals": the pending ward requests, accepted
// here as referrals to the department (double-click or Enter; the list then
// closes) or revoked. Accepting charges nothing and opens no chart window.
#include "charging/chart/requests/PendingWardList.h"

namespace charging::chart {

class frmListReferral : public PendingWardList {
    Q_OBJECT
public:
    explicit frmListReferral(WardRequestContext context, QWidget* parent = nullptr);

    // Column widths, in twips, set when the window opens.
    static const std::vector<int>& ColumnWidths();

public slots:
    void Form_Load();
    void RefreshReferrals() { refreshList(); }
    void AcceptReferral();
    void RevokeReferral();

protected:
    void showEvent(QShowEvent* event) override;
    void rowChosen() override { AcceptReferral(); }
    void revoke() override { RevokeReferral(); }

private:
    bool m_loaded = false;
};

} // namespace charging::chart
