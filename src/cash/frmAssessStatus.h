#pragma once
// The assessment status window ("Assessment Status"): the assessment lines
// saved within a date range, the revoke of an assessment the cashier has not
// processed, and the reprint of an assessment's slip ("REPRINT COPY").
// It has no sign-in panel: no action of the window would show one.
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::ui { class FlexGrid; }

namespace cash {

class frmAssessStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmAssessStatus(QWidget* parent = nullptr);

    void Form_Load();
    void LoadAssessmentStatus();
    // The revoke of the current row (double-click, or the Revoke button
    // after its log line).
    void Revoke();
    void cmdOption_Click(int index);
    void cmdRePrint_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void searchTyped();
    QString cell(int col) const;
    void setControlsEnabled(bool enabled);

    bool m_loaded = false;
    bool m_closed = false;
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    QDateEdit* txtStartDAte;
    QDateEdit* txtEndDate;
    QLabel* lblPeriod;  // why the list is empty when the period ends before it starts
    platform::ui::FlexGrid* MSHFlexAssess;
    QPushButton* cmdRePrint;
    QPushButton* cmdOption[2] = {};
};

} // namespace cash
