#pragma once
// frmNurseManualRequest, "List Of Requests": the free-typed requests the
// nursing stations sent, pending ("P"). A validated user processes one
// ("X"; the request form is printed) or revokes it with a reason ("R").
// Each change touches only a request still pending.
#include "charging/chart/requests/WardRequestList.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QToolBar;

namespace charging::chart {

class frmNurseManualRequest : public QDialog {
    Q_OBJECT
public:
    explicit frmNurseManualRequest(WardRequestContext context, QWidget* parent = nullptr);

    static const std::vector<int>& ColumnWidths();
    // The three values of the request form: hospital name, address, number.
    static QVariantList RequestFormParams(const WardRequestContext& context, const QString& requestNum);

    QToolBar* Toolbar1;
    QGroupBox* Frame1;
    platform::ui::FlexGrid* grdRequest;
    QLabel* Label1;

public slots:
    void Form_Load();
    void LoadManualRequests();
    void ProcessManualRequest();
    void RevokeManualRequest();
    void grdRequest_DblClick();
    void Toolbar1_ButtonClick(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The validated user after the access-code dialog ("" when cancelled or
    // refused); with a reason of cancellation when asked.
    QString validate(bool withReason);
    void printRequestForm(const QString& requestNum);
    WardRequestContext m_context;
    bool m_loaded = false;
};

} // namespace charging::chart
