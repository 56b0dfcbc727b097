#pragma once
// frmViewReferral, "View Referrals": the referrals accepted between two
// dates whose patient's last name begins with the search text. Read only.
// The search button, Enter in the search box and a change of the start
// date read the list again; a change of the end date waits for one of them.
#include "charging/chart/requests/WardRequestList.h"

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace charging::chart {

class frmViewReferral : public QDialog {
    Q_OBJECT
public:
    explicit frmViewReferral(WardRequestContext context, QWidget* parent = nullptr);

    QLabel* Label3;
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    QLabel* Label5;
    QDateEdit* txtStartDAte;
    QLabel* Label6;
    QDateEdit* txtEndDate;
    QLabel* lblPeriod;  // why the list is empty when the period ends before it starts
    QGroupBox* Frame2;
    platform::ui::FlexGrid* grdReferral;
    QLabel* Label2;

public slots:
    void Form_Load();
    void LoadAcceptedReferrals();
    void cmdSearch_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    WardRequestContext m_context;
    bool m_loaded = false;
};

} // namespace charging::chart
