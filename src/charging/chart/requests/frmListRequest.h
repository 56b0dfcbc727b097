#pragma once
// frmListRequest, "Pending Requests": the ward requests waiting to be
// charged. A double-click (or Enter) on a request loads its lines into a
// chart window in request mode and closes the list; "Re&voke" revokes the
// request with an audit entry. The list closes itself, unseen, when nothing
// is pending at opening.
#include "charging/chart/requests/PendingWardList.h"

namespace charging::chart {

class frmFinal;

class frmListRequest : public PendingWardList {
    Q_OBJECT
public:
    explicit frmListRequest(WardRequestContext context, QWidget* parent = nullptr);

    // Column widths of the first load, in twips.
    static const std::vector<int>& ColumnWidths();
    // The audit remarks of a revoke.
    static QString RevokeAuditText(const QString& idNum, const QString& requestNum);
    // True while a chart window is shown anywhere in the program.
    static bool ChartWindowOpen();

    QLabel* Label3;
    QLabel* Label4;

    // True when the first load found nothing and closed the list.
    bool closedEmpty() const { return m_closedEmpty; }

public slots:
    void Form_Load();
    void LoadRequests();
    void RefreshRequests() { refreshList(); }
    void ProcessRequest();
    void RevokeRequest();

signals:
    // A chart window was made for a request and is about to be shown
    // modally: its grid and doctor boxes hold the request.
    void chartPrepared(frmFinal& chart);

protected:
    void showEvent(QShowEvent* event) override;
    void rowChosen() override { ProcessRequest(); }
    void revoke() override { RevokeRequest(); }

private:
    bool m_loaded = false;
    bool m_closedEmpty = false;
};

} // namespace charging::chart
