#pragma once
// Lays out a long report in a thread of its own, so the window that waits
// for it keeps answering: progress() tells how far it is, cancel() stops it,
// done() or failed() ends it. Qt's database connections belong to the thread
// that opened them, so the report's rows are fetched before (on the calling
// thread) and the queries its subreports make during the layout are sent
// back to the calling thread and run there through the report's own runner.
#include "platform/data/RowSet.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QObject>
#include <atomic>
#include <optional>

class QThread;

namespace platform::report {

class BackgroundLayout : public QObject {
    Q_OBJECT
public:
    // Starts at once. The report must stay open until the layout has ended.
    BackgroundLayout(Report& report, platform::RowSet rows, QObject* parent = nullptr);
    // Cancels a layout still running and waits for its thread.
    ~BackgroundLayout() override;

    void cancel();
    bool isRunning() const { return m_running; }
    // After done(): the pages.
    Document takeDocument();

signals:
    void progress(int rowsDone, int rowsTotal);
    void done();
    // The layout failed (the message says why) or was cancelled.
    void failed(const QString& message, bool cancelled);

private:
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
