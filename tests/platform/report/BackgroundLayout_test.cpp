// A long report laid out in a thread of its own: the calling thread keeps
// running its events, the subreports' queries still run on the calling
// thread (the one that owns the connection), the pages come out as a layout
// on the spot gives them, and a cancel stops it. The rows may be read by a
// fetch step on the worker too: a cancel or a failure while they are read
// ends the job before any layout.
#include "platform/report/BackgroundLayout.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Builds a report whose detail band holds a Charges subreport linked on IdNum, so each member row
// runs one Charges query through the report's query runner, and whose page footer prints the page
// number against the page count.
std::unique_ptr<Report> memberReport()
{
    return Report::fromText(R"({"format": "rehabmed-report/1", "title": "Members",
        "query": "SELECT IdNum, Name FROM patients",
        "bands": {"detail": {"height": 12, "elements": [
            {"type": "field", "column": "Name", "width": 60},
            {"type": "subreport", "name": "Charges", "x": 10, "y": 6, "width": 80, "height": 1, "links": {"IdNum": "IdNum"}}]},
            "pageFooter": {"height": 6, "elements": [{"type": "text", "text": "Page {PageNumber} of {PageCount}", "width": 100}]}},
        "subreports": [{"name": "Charges", "parameters": [{"name": "IdNum"}],
            "query": "SELECT Item FROM charges WHERE IdNum = {?IdNum}",
            "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "Item", "width": 40}]}}}]})",
                            QStringLiteral("Members.RPT"));
}

// Gives n rows with IdNum from 1000 upward and names PATIENT 0, PATIENT 1 and so on; for n = 2
// these are 1000 and 1001. The same n always gives the same rows, so two layouts of members(n) can
// be compared page by page.
platform::RowSet members(int n)
{
    platform::RowSet rows({QStringLiteral("IdNum"), QStringLiteral("Name")});
    for (int i = 0; i < n; ++i)
        rows.appendRow({QString::number(1000 + i), QStringLiteral("PATIENT %1").arg(i)});
    return rows;
}

// Stands in as the query runner and records where queries run: home is the thread that built the
// Runner, calls counts every query and offThread counts those run on any other thread.
struct Runner {
    QThread* home = QThread::currentThread();
    int calls = 0;
    int offThread = 0;
    QueryRunner runner()
    {
        // The lambda captures this, so every query the report makes lands in this Runner's
        // counters.
        return [this](const QString&, const QVariantList& params) {
            ++calls;
            if (QThread::currentThread() != home)
                ++offThread;
            platform::RowSet rows({QStringLiteral("Item")});
            // One Item row per query, naming the first parameter: IdNum 1000 gives ITEM OF 1000.
            rows.appendRow({QStringLiteral("ITEM OF %1").arg(params.value(0).toString())});
            return rows;
        };
    }
};

// Runs the event loop until the layout ends; counts the timer ticks served meanwhile.
int waitFor(BackgroundLayout& job, bool& ended)
{
    int ticks = 0;
    // A 1 ms timer fires only while this thread's event loop is pumped, so a tick count above zero
    // shows the caller kept serving its events while the job ran.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(1);
    QElapsedTimer clock;
    clock.start();
    // Bounded at 60 seconds so a job that never signals cannot hang the test; each processEvents
    // call waits up to 10 ms, and the same pumping is what lets the job's signals and its
    // subreport queries reach this thread.
    while (!ended && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return ticks;
}

TEST(BackgroundLayout, GivesThePagesOfALayoutOnTheSpotWhileTheCallerKeepsRunning)
{
    auto report = memberReport();
    Runner runner;
    report->setQueryRunner(runner.runner());
    // The reference layout, made on the spot; directCalls keeps how many subreport queries it took
    // so the background run can be held to the same number.
    const Document expected = report->layOut(members(600));
    const int directCalls = runner.calls;

    runner.calls = 0;
    // No start call follows: the job is under way once it is constructed, and only waitFor pumps
    // the events that bring its signals here.
    BackgroundLayout job(*report, members(600));
    bool ended = false;
    bool ok = false;
    int lastDone = -1;
    // Only the last rows-done value is kept; above zero shows progress was reported at least once.
    QObject::connect(&job, &BackgroundLayout::progress, [&](int done, int) { lastDone = done; });
    // Both flags are set here, while failed sets only ended, so ok stays false when the job
    // failed.
    QObject::connect(&job, &BackgroundLayout::done, [&] { ended = ok = true; });
    QObject::connect(&job, &BackgroundLayout::failed, [&](const QString&, bool) { ended = true; });
    const int ticks = waitFor(job, ended);
    ASSERT_TRUE(ok);
    EXPECT_GT(ticks, 0) << "the calling thread served its events during the layout";
    EXPECT_GT(lastDone, 0);
    const Document doc = job.takeDocument();
    ASSERT_EQ(doc.pageCount(), expected.pageCount());
    // Only the first and the last page are compared; the last page's footer also checks that the
    // page count came out the same.
    for (int p : {0, doc.pageCount() - 1})
        EXPECT_EQ(doc.pageLines(p), expected.pageLines(p));
    EXPECT_EQ(runner.calls, directCalls);
    EXPECT_EQ(runner.offThread, 0) << "every query ran on the thread that owns the connection";
    EXPECT_FALSE(job.isRunning());
}

TEST(BackgroundLayout, ACancelStopsItAndSaysSo)
{
    auto report = memberReport();
    Runner runner;
    report->setQueryRunner(runner.runner());
    BackgroundLayout job(*report, members(50000));
    bool ended = false;
    bool cancelled = false;
    QObject::connect(&job, &BackgroundLayout::done, [&] { ended = true; });
    QObject::connect(&job, &BackgroundLayout::failed, [&](const QString&, bool c) { ended = true, cancelled = c; });
    // Cancelled at once on 50000 rows, so the job cannot finish before the cancel reaches it;
    // failed must then report it with the cancelled flag true.
    job.cancel();
    waitFor(job, ended);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(job.takeDocument().pageCount(), 0);
    // The report has its own runner again.
    runner.calls = 0;
    // Two rows mean two Charges queries, and both must be counted on the test's Runner.
    report->layOut(members(2));
    EXPECT_EQ(runner.calls, 2);
}

TEST(BackgroundLayout, ALayoutLeftRunningStopsWhenItsOwnerGoes)
{
    auto report = memberReport();
    Runner runner;
    report->setQueryRunner(runner.runner());
    {
        // The job is destroyed at the end of this block while still laying out; the layOut
        // afterwards checks that this left the report usable with the test's own runner.
        BackgroundLayout job(*report, members(50000));
        QThread::msleep(20);  // under way, perhaps waiting for a subreport's query
    }
    runner.calls = 0;
    // One row gives exactly one query on the Runner.
    report->layOut(members(1));
    EXPECT_EQ(runner.calls, 1);
}

TEST(BackgroundLayout, LaysOutTheRowsItsFetchStepReadsOnTheWorker)
{
    auto report = memberReport();
    Runner runner;
    report->setQueryRunner(runner.runner());
    const Document expected = report->layOut(members(600));

    // Both counters are reset, since the reference layout above already ran its queries on this
    // thread.
    runner.calls = runner.offThread = 0;
    QThread* readOn = nullptr;
    // This constructor takes a fetch step instead of rows; it records the thread it runs on so the
    // test can tell it ran on the worker.
    BackgroundLayout job(*report, [&] {
        readOn = QThread::currentThread();
        return members(600);
    });
    bool ended = false;
    bool ok = false;
    QObject::connect(&job, &BackgroundLayout::done, [&] { ended = ok = true; });
    QObject::connect(&job, &BackgroundLayout::failed, [&](const QString&, bool) { ended = true; });
    waitFor(job, ended);
    ASSERT_TRUE(ok);
    EXPECT_NE(readOn, nullptr);
    EXPECT_NE(readOn, runner.home) << "the rows were read off the calling thread";
    const Document doc = job.takeDocument();
    ASSERT_EQ(doc.pageCount(), expected.pageCount());
    EXPECT_EQ(doc.pageLines(doc.pageCount() - 1), expected.pageLines(expected.pageCount() - 1));
    EXPECT_EQ(runner.offThread, 0) << "the subreports still queried on the calling thread";
}

TEST(BackgroundLayout, ACancelOrAFailureWhileTheRowsAreReadEndsItBeforeAnyLayout)
{
    const struct {
        const char* name;
        bool cancel;     // the caller cancels while the rows are read
        bool readFails;  // else the read fails
        const char* message;
    } cases[] = {
        {"cancelled during the read", true, false, "The report was cancelled."},
        {"the read fails", false, true, "The query of the report failed: lost connection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto report = memberReport();
        Runner runner;
        report->setQueryRunner(runner.runner());
        // Atomics because the worker writes reading and reads release while the test thread does
        // the reverse; the fetch step blocks until release, so a cancel can land while the rows
        // are being read.
        std::atomic<bool> reading{false};
        std::atomic<bool> release{false};
        int progressed = 0;
        BackgroundLayout job(*report, [&] {
            reading = true;
            while (!release)
                QThread::msleep(1);
            if (c.readFails)
                throw ReportError(QStringLiteral("The query of the report failed: lost connection"));
            return members(600);
        });
        QObject::connect(&job, &BackgroundLayout::progress, [&](int, int) { ++progressed; });
        bool ended = false;
        bool done = false;
        bool cancelled = false;
        QString message;
        QObject::connect(&job, &BackgroundLayout::done, [&] { ended = done = true; });
        QObject::connect(&job, &BackgroundLayout::failed, [&](const QString& m, bool cc) {
            ended = true;
            message = m;
            cancelled = cc;
        });
        // Waits until the worker is inside the fetch step, so the cancel below comes before any
        // rows exist.
        while (!reading)
            QThread::msleep(1);
        if (c.cancel)
            job.cancel();
        release = true;
        waitFor(job, ended);
        EXPECT_FALSE(done);
        EXPECT_EQ(cancelled, c.cancel);
        // A cancel gives the fixed cancelled message; a failed read passes the ReportError's text
        // through as the message.
        EXPECT_EQ(message, QString::fromLatin1(c.message));
        EXPECT_EQ(job.takeDocument().pageCount(), 0);
        // No subreport query and no progress report together show that no row was laid out.
        EXPECT_EQ(runner.calls, 0) << "no layout ran";
        EXPECT_EQ(progressed, 0);
        EXPECT_FALSE(job.isRunning());
    }
}

TEST(BackgroundLayout, WaitEndsTheJobAtOnceServingItsSubreportQueries)
{
    auto report = memberReport();
    Runner runner;
    report->setQueryRunner(runner.runner());
    BackgroundLayout job(*report, [] { return members(300); });
    bool done = false;
    QObject::connect(&job, &BackgroundLayout::done, [&] { done = true; });
    // wait blocks this thread yet still serves the job's subreport queries, 300 rows giving 300
    // queries with none run off this thread, and delivers done before it returns.
    job.wait();
    EXPECT_TRUE(done) << "done() came before wait() returned";
    EXPECT_FALSE(job.isRunning());
    EXPECT_EQ(runner.calls, 300);
    EXPECT_EQ(runner.offThread, 0);
    EXPECT_GT(job.takeDocument().pageCount(), 1);
    // A second wait on a finished job must return without effect.
    job.wait();  // ended already: nothing happens
}

} // namespace
