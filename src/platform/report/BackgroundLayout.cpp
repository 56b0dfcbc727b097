/*
 * Runs a report's layout on a worker QThread while the thread that made this object keeps
 * answering. start() swaps the report's query runner for one that, from the worker, blocks on a
 * queued call to this object's thread, and then starts the worker. The worker fetches rows if
 * asked, lays them out, and records a document, a cancellation or an error message. When the
 * thread finishes, finish() runs queued on this object's thread, gives the report back its own
 * runner, and emits done() or failed(). wait() and the destructor serve only this object's
 * MetaCall events, so a worker blocked on a query can still end.
 */
#include "platform/report/BackgroundLayout.h"
#include "platform/report/ReportError.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>
#include <utility>

namespace platform::report {

BackgroundLayout::BackgroundLayout(Report& report, platform::RowSet rows, QObject* parent)
    : QObject(parent), m_report(report), m_runner(report.queryRunner())
{
    start({}, std::move(rows));
}

BackgroundLayout::BackgroundLayout(Report& report, Fetch fetch, QObject* parent)
    : QObject(parent), m_report(report), m_runner(report.queryRunner())
{
    start(std::move(fetch), {});
}

void BackgroundLayout::start(Fetch fetch, platform::RowSet rows)
{
    // The subreports' queries: run on this object's thread, the worker waits.
    if (m_runner) {
        // The runner captures this, so it must leave the report before this object does; finish()
        // and the destructor both put the report's own runner back.
        m_report.setQueryRunner([this](const QString& sql, const QVariantList& params) {
            // A call made on this object's own thread runs the runner directly, since a blocking
            // queued call to the same thread would deadlock.
            if (QThread::currentThread() == thread())
                return m_runner(sql, params);
            // Once cancelled, no further query is sent. ReportCancelled unwinds the layout to the
            // worker's catch.
            if (m_cancel)
                throw ReportCancelled();
            platform::RowSet result;
            std::exception_ptr error;
            QMetaObject::invokeMethod(
                this,
                [&] {
                    // The exception is caught on this thread and carried back as an exception_ptr,
                    // so it is thrown again on the worker, inside the layout.
                    try {
                        result = m_runner(sql, params);
                    } catch (...) {
                        error = std::current_exception();
                    }
                },
                Qt::BlockingQueuedConnection);
            if (error)
                std::rethrow_exception(error);
            return result;
        });
    }
    // fetch and rows are moved into the thread's function, so this object keeps neither.
    m_thread = QThread::create([this, fetch = std::move(fetch), rows = std::move(rows)]() mutable {
        LayoutWatch watch;
        watch.cancel = &m_cancel;
        watch.progress = [this](int done, int total) { emit progress(done, total); };
        try {
            if (fetch) {
                rows = fetch();
                if (m_cancel)
                    throw ReportCancelled();  // read for nothing: thrown away
            }
            m_doc = m_report.layOut(std::move(rows), watch);
        } catch (const ReportCancelled&) {
            m_cancelled = true;
        } catch (const ReportError& e) {
            m_error = e.message();
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
    });
    // Queued, so finish() runs on this object's thread once the worker has ended.
    connect(m_thread, &QThread::finished, this, &BackgroundLayout::finish, Qt::QueuedConnection);
    m_thread->start();
}

BackgroundLayout::~BackgroundLayout()
{
    if (m_thread) {
        m_cancel = true;
        m_running = false;
        disconnect(m_thread, nullptr, this, nullptr);  // no finish() while going
        // Loops until the thread ends, serving its queries meanwhile; the layout ends sooner
        // because m_cancel is set.
        while (!serveUntilEnded(5)) {
        }
        delete m_thread;
    }
    // finish() empties m_runner, so the runner is put back here only when finish() has not run.
    if (m_runner)
        m_report.setQueryRunner(m_runner);
}

bool BackgroundLayout::serveUntilEnded(int msecs)
{
    if (m_thread->wait(msecs))
        return true;
    // The worker may be waiting for a query sent to this thread: serve it.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return false;
}

void BackgroundLayout::cancel() { m_cancel = true; }

void BackgroundLayout::wait()
{
    // The finish() queued by the worker's end is one of the calls served.
    while (m_running && !serveUntilEnded(5)) {
    }
    // finish() returns at once when it has already run from a served event, so done() or failed()
    // comes once.
    finish();
}

Document BackgroundLayout::takeDocument()
{
    // Gives an empty Document when the layout failed, was cancelled, or its pages were already
    // taken.
    Document d = m_doc ? std::move(*m_doc) : Document();
    m_doc.reset();
    return d;
}

void BackgroundLayout::finish()
{
    // Stops a second run, such as wait() calling in after the queued finish() has already run.
    if (!m_running)
        return;
    m_running = false;
    // Makes sure the thread has ended before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The report has its own runner again, and is not touched after this
    // (it may go before this object does).
    if (m_runner)
        m_report.setQueryRunner(std::exchange(m_runner, QueryRunner()));
    // A cancel counts even when the layout finished without seeing it. A missing document with no
    // message fails with an empty message.
    if (m_cancelled || m_cancel)
        emit failed(QStringLiteral("The report was cancelled."), true);
    else if (!m_error.isEmpty() || !m_doc)
        emit failed(m_error, false);
    else
        emit done();
}

} // namespace platform::report
