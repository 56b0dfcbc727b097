#pragma once
// frmDischargeNotice, "Discharge Notice": the newest discharge notice of each
// admission still in the hospital, cleared (the "Check" picture) or not
// ("Uncheck"). "&Select" chooses a notice for clearance when the patient has
// no request pending in the department; "&Print" prints the notice report;
// "&Close" (or Esc) leaves. While the list is open the main window's notice
// count and Merlin's announcements stop; closing it starts the count again.
//
// After it closed the opener reads IdNum (the chosen admission) and Valid
// (true only when a notice was chosen with Select and nothing is pending).
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace results {

class frmDischargeNotice : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ IdNum)
    Q_PROPERTY(bool Valid READ Valid)
public:
    explicit frmDischargeNotice(QWidget* parent = nullptr);

    const QString& IdNum() const { return m_idNum; }
    bool Valid() const { return m_valid; }

    // The columns of the list.
    enum Column { colPatient, colRoom, colAdmNo, colNurse, colNoticeTime };

    QTreeWidget* lvwRequest;
    QLabel* lblLegend;    // "Legend:"
    QLabel* imgCheck;     // "Check", beside "Cleared"
    QLabel* lblCleared;
    QLabel* imgUncheck;   // "Uncheck", beside "Not Cleared"
    QLabel* lblNotCleared;
    QLabel* imgClear;     // hidden
    QLabel* imgOpen;      // hidden
    QPushButton* cmdPrint;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    // The icon key an item shows ("Check" or "Uncheck").
    static QString IconKey(const QTreeWidget& list, int row);

public slots:
    void Form_Load();
    void cmdSelect_Click();
    void cmdClose_Click();
    void cmdPrint_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // Esc is Close
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    QString m_idNum;
    bool m_valid = false;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace results
