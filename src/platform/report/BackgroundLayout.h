#pragma once
// Lays out a long report in a thread of its own, so the window that waits
// for it keeps answering: progress() tells how far it is, cancel() stops it,
// done() or failed() ends it. Qt's database connections belong to the thread
// that opened them: the report's rows are either fetched before (on the
// calling thread) or read by a fetch step that runs on the worker over a
// connection it opens there itself; the queries the subreports make during
// the layout are sent back to the calling thread and run there through the
// report's own runner.
#include "platform/data/RowSet.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <optional>

class QThread;

namespace platform::report {

class BackgroundLayout : public QObject {
    Q_OBJECT
public:
    // Reads the report's rows on the worker, before the layout. Throws
    // ReportError to fail the job (the message says why).
    using Fetch = std::function<platform::RowSet()>;

    // Starts at once. The report must stay open until the layout has ended.
    BackgroundLayout(Report& report, platform::RowSet rows, QObject* parent = nullptr);
    // The same, the rows read first by fetch on the worker (progress() comes
    // once they are in). A cancel while they are read throws them away when
    // they come.
    BackgroundLayout(Report& report, Fetch fetch, QObject* parent = nullptr);
    // Cancels a layout still running and waits for its thread.
    ~BackgroundLayout() override;

    void cancel();
    bool isRunning() const { return m_running; }
    // After done(): the pages.
    Document takeDocument();
    // Waits for the job to end, running meanwhile the subreports' queries it
    // sends to this thread (and nothing else of this thread's events), then
    // ends it as the event loop would have: done() or failed() come before
    // this returns. Nothing happens when it has ended already.
    void wait();

signals:
    void progress(int rowsDone, int rowsTotal);
    void done();
    // The layout failed (the message says why) or was cancelled.
    void failed(const QString& message, bool cancelled);

private:
    void start(Fetch fetch, platform::RowSet rows);
    // Runs on this object's thread the MetaCalls the worker sent it until the
    // worker ends (true) or the timeout passes.
    bool serveUntilEnded(int msecs);
    void finish();

    Report& m_report;
    QueryRunner m_runner;  // the report's own, restored at the end
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    bool m_running = true;
    std::optional<Document> m_doc;
    QString m_error;
    bool m_cancelled = false;
};

} // namespace platform::report
