#pragma once
// The window both lists of pending ward requests are made of: the request
// list (charged through the chart window) and the referral list (accepted
// as referrals). The toolbar's Refresh, Revoke and Close, the grid of
// pending requests, its STAT highlight, and the revoke; a double-click or
// Enter on a row is the list's own action (rowChosen).
#include "charging/chart/requests/WardRequestList.h"

#include <QDialog>
#include <QSize>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QToolBar;

namespace platform::ui { class FlexGrid; }

namespace charging::chart {

class PendingWardList : public QDialog {
    Q_OBJECT
public:
    QToolBar* Toolbar1;
    QGroupBox* Frame1;
    platform::ui::FlexGrid* grdRequest;
    QLabel* Label1;

    const WardRequestContext& context() const { return m_context; }

public slots:
    void Toolbar1_ButtonClick(const QString& key);

protected:
    PendingWardList(WardRequestContext context, const QString& name, const QString& caption, QSize twips,
                    const QString& frameCaption, QWidget* parent);

    // The pending requests; throws when they cannot be read.
    platform::RowSet readList();
    // Reads the list again in place of the old rows (no widths, no highlight);
    // says so when it cannot.
    void refreshList();
    // Revokes the request of the current row (fields 6, 2 and 1), with the
    // audit entry `auditText` in the same transaction when it is not empty,
    // then says so and refreshes. Nothing without a data row.
    void revokeCurrent(const std::function<QString(int row)>& auditText);
    // Says that the list could not be read.
    void listFailed(const std::exception& e);

    virtual void rowChosen() = 0;
    virtual void revoke() = 0;

    WardRequestContext m_context;
    QHBoxLayout* m_bottom;  // the note, and a legend beside it
};

} // namespace charging::chart
