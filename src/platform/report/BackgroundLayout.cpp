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
    // The subreports' queries: run on this object's thread, the worker waits.
    if (m_runner) {
        m_report.setQueryRunner([this](const QString& sql, const QVariantList& params) {
            if (QThread::currentThread() == thread())
                return m_runner(sql, params);
            if (m_cancel)
                throw ReportCancelled();
            platform::RowSet result;
            std::exception_ptr error;
            QMetaObject::invokeMethod(
                this,
                [&] {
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
    m_thread = QThread::create([this, rows = std::move(rows)]() mutable {
        LayoutWatch watch;
        watch.cancel = &m_cancel;
        watch.progress = [this](int done, int total) { emit progress(done, total); };
        try {
            m_doc = m_report.layOut(std::move(rows), watch);
        } catch (const ReportCancelled&) {
            m_cancelled = true;
        } catch (const ReportError& e) {
            m_error = e.message();
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
    });
    connect(m_thread, &QThread::finished, this, &BackgroundLayout::finish, Qt::QueuedConnection);
    m_thread->start();
}

BackgroundLayout::~BackgroundLayout()
{
    if (m_thread) {
        m_cancel = true;
        m_running = false;
        disconnect(m_thread, nullptr, this, nullptr);  // no finish() while going
        // The worker may be waiting for a query sent to this thread: serve it.
        while (!m_thread->wait(5))
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        delete m_thread;
    }
    if (m_runner)
        m_report.setQueryRunner(m_runner);
}

void BackgroundLayout::cancel() { m_cancel = true; }

Document BackgroundLayout::takeDocument()
{
    Document d = m_doc ? std::move(*m_doc) : Document();
    m_doc.reset();
    return d;
}

void BackgroundLayout::finish()
{
    if (!m_running)
        return;
    m_running = false;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The report has its own runner again, and is not touched after this
    // (it may go before this object does).
    if (m_runner)
        m_report.setQueryRunner(std::exchange(m_runner, QueryRunner()));
    if (m_cancelled || m_cancel)
        emit failed(QStringLiteral("The report was cancelled."), true);
    else if (!m_error.isEmpty() || !m_doc)
        emit failed(m_error, false);
    else
        emit done();
}

} // namespace platform::report
