#pragma once
// The report preview window: the laid-out report in a page view filling
// the window (pages painted as they come into view), "&Print" (prints, then closes), and "&More" with a
// panel of three actions: print without closing, export to an Excel
// workbook, export to Rich Text. Closing the window releases the open report.
#include "platform/data/RowSet.h"
#include "platform/report/Document.h"

#include <QDialog>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::report {
class BackgroundLayout;
class PageView;
class Report;
} // namespace platform::report

namespace shared {

class frmReportViewer : public QDialog {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    // Set by the opener before the window is shown.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

    // The pages to show; without one the window runs the open report when
    // it loads.
    void setDocument(platform::report::Document doc);
    // The pages. A report still being prepared is waited for first (the
    // window's other events wait meanwhile); nullptr when there are none
    // (no report, or it failed or was cancelled).
    const platform::report::Document* document();
    // Runs the report. Its rows are read in a thread of its own, on a
    // connection opened for it, and laid out there, while the window shows
    // the progress bar ("Reading the report", then how much is laid out) and
    // a Cancel button; the pages show when they are ready. A report that
    // reads over no program connection of its own (FetchOnItsOwnConnection)
    // is read at once on this thread instead, and then laid out at once
    // when its rows fit on a few pages.
    void setReport(platform::report::Report& report);
    bool isPreparing() const;
    // True once the report was printed or exported from this window.
    bool Delivered() const { return m_delivered; }
    // How many rows a report may have to be laid out at once, on this thread.
    static constexpr int kRowsLaidOutAtOnce = 400;

    platform::report::PageView* rptViewer;
    QTreeWidget* tvwGroups;
    QPushButton* cmdPrint;
    QPushButton* cmdMore;
    QFrame* picMore;
    QToolButton* imgOption[3];
    QLabel* lblOption[3];
    QProgressBar* prgRender;
    QPushButton* cmdCancel;

public slots:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void cmdPrint_Click();
    void cmdMore_Click();
    // 0: print without closing; 1: Excel; 2: Rich Text.
    void imgOption_Click(int Index);
    // Stops a report still being prepared and closes the window.
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks for the printer and prints; true when the report was printed.
    bool printWithDialog();
    void exportReport(bool excel);
    void startPreparing(std::unique_ptr<platform::report::BackgroundLayout> job);
    void layoutDone();
    void layoutFailed(const QString& message, bool cancelled);
    void printDirect();
    void fillGroupTree();
    void groupChosen(QTreeWidgetItem* item);
    // Called per page of a long job: shows the progress bar once the job
    // has taken more than a second.
    std::function<void(int, int)> progressReporter();
    void endProgress();

    std::optional<platform::report::Document> m_doc;
    std::unique_ptr<platform::report::BackgroundLayout> m_layout;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_delivered = false;
};

} // namespace shared
