// The viewer reads a loaded report's rows on a connection of its own while
// the window keeps answering; its subreports still query the program's
// connection, and a program connection inside a transaction is read itself
// (another connection would not see what the transaction wrote).
#include "service_support.h"
#include "testkit/TestDatabase.h"

#include "platform/report/PageView.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ui::DialogKind;
using platform::ui::DialogScript;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;
using namespace shared;

namespace {

// Fixture giving each test a fresh test database, the program values pointed at its connection,
// two revenue codes (PT and CS), and a list of every statement the program's connection runs.
class ViewerReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<testkit::TestDatabase>(false);
        ResetValues();
        // The program values are pointed at this connection before anything is loaded, so the
        // report code that reads the program's connection reaches the test database.
        Values().cnSQL = &conn();
        addCode("PT", "PHYSICAL THERAPY");
        addCode("CS", "CENTRAL SUPPLY");
        // The observer is attached to the program's connection only. A query found in m_seen
        // therefore ran there, and a query missing from it ran on some other connection; the tests
        // count on this split.
        conn().setStatementObserver([this](const QString& sql, const QVariantList&) { m_seen << sql; });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it is detached before the fixture's members are
        // destroyed.
        conn().setStatementObserver({});
        // The report is released and the values reset before the database goes, because
        // Values().cnSQL still points at the connection that m_db owns.
        ReleaseReport();
        ResetValues();
        m_db.reset();
    }
    his::db::Connection& conn() { return m_db->conn(); }

    void addCode(const char* id, const char* name)
    {
        conn().exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, PTactive) VALUES (?, ?, 'Y')"),
                    {QString::fromLatin1(id), QString::fromLatin1(name)});
    }

    // The revenue codes, one a line, and their count from a subreport.
    void loadCodeList(const QString& table = QStringLiteral("build_file.tbCoRevenueCode"))
    {
        // The file is written into the temporary directory, so it is removed along with the
        // fixture.
        const QString path = m_dir.filePath(QStringLiteral("Codes.RPT"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // %1 sets only the main query's table. The subreport always reads
        // build_file.tbCoRevenueCode, so a missing table passed here breaks the main query alone.
        // Rows come in descending RevenueID: PT, then CS, then the footer's count of 2.
        f.write(QStringLiteral(R"({"format": "rehabmed-report/1", "title": "Codes",
            "tables": [{"alias": "Codes", "location": "%1"}],
            "query": "SELECT Revenue FROM {Codes} ORDER BY RevenueID DESC",
            "bands": {"detail": {"height": 6, "elements": [{"type": "field", "column": "Revenue", "width": 60}]},
                      "reportFooter": {"height": 6, "elements": [{"type": "subreport", "name": "Count", "width": 60, "height": 6}]}},
            "subreports": [{"name": "Count", "tables": [{"alias": "Codes", "location": "build_file.tbCoRevenueCode"}],
                "query": "SELECT COUNT(*) AS Codes FROM {Codes}",
                "bands": {"detail": {"height": 6, "elements": [{"type": "field", "column": "Codes", "width": 20}]}}}]})")
                    .arg(table)
                    .toUtf8());
        f.close();
        LoadReport(path, {});
    }

    // Counts the recorded statements that contain the given text. For example, with the
    // subreport's COUNT query recorded once, seenReading("SELECT COUNT(*)") gives 1 and
    // seenReading("SELECT Revenue") gives 0.
    int seenReading(const QString& what) const
    {
        int n = 0;
        for (const QString& sql : m_seen)
            n += sql.contains(what) ? 1 : 0;
        return n;
    }

    std::unique_ptr<testkit::TestDatabase> m_db;
    QTemporaryDir m_dir;
    // Every statement text the program's connection has run since SetUp, in order.
    QStringList m_seen;
};

TEST_F(ViewerReads, TheRowsOnAConnectionOfItsOwnAndTheSubreportsOnTheProgramsWhileTheWindowAnswers)
{
    loadCodeList();
    frmReportViewer v;
    DialogScript script;
    v.setReport(*OpenReport());
    v.show();
    ASSERT_TRUE(v.isPreparing()) << "even a short report is read behind the progress bar";
    EXPECT_TRUE(v.prgRender->isVisible());
    EXPECT_TRUE(v.cmdCancel->isVisible());
    reporttest::waitWhilePreparing(v);
    ASSERT_NE(v.document(), nullptr) << script.texts().join(u'|').toStdString();
    // PT comes before CS because of ORDER BY RevenueID DESC, and "2" is the subreport's count
    // printed in the report footer.
    EXPECT_EQ(v.document()->pageLines(0), (QStringList{QStringLiteral("PHYSICAL THERAPY"), QStringLiteral("CENTRAL SUPPLY"),
                                                       QStringLiteral("2")}));
    EXPECT_EQ(v.rptViewer->pageCount(), 1);
    EXPECT_FALSE(v.prgRender->isVisible());
    // Zero here, together with a nonzero count below, shows that the main query ran on another
    // connection while the subreport used the program's.
    EXPECT_EQ(seenReading(QStringLiteral("SELECT Revenue")), 0) << "the main query ran elsewhere: " << m_seen.join(u'|').toStdString();
    EXPECT_GT(seenReading(QStringLiteral("SELECT COUNT(*)")), 0) << "the subreport queried the program's connection";
}

TEST_F(ViewerReads, InsideATransactionTheProgramsConnectionIsReadAndItsUnsavedRowsShow)
{
    loadCodeList();
    frmReportViewer v;
    DialogScript script;
    // The OT row is not yet committed inside the transaction, so finding it on the page shows that
    // the program's connection itself was read.
    conn().transaction([&] {
        addCode("OT", "OCCUPATIONAL THERAPY");
        v.setReport(*OpenReport());
        EXPECT_FALSE(v.isPreparing()) << "read and laid out at once";
        ASSERT_NE(v.document(), nullptr);
        EXPECT_TRUE(v.document()->pageLines(0).contains(QStringLiteral("OCCUPATIONAL THERAPY")));
    });
    // One main query was recorded, and it ran on the program's connection.
    EXPECT_EQ(seenReading(QStringLiteral("SELECT Revenue")), 1);
}

TEST_F(ViewerReads, ACancelWhileTheRowsAreReadEndsAsACancelledReport)
{
    loadCodeList();
    frmReportViewer v;
    DialogScript script;
    v.setReport(*OpenReport());
    v.show();
    v.cmdCancel_Click();  // the read on its way: its rows are thrown away
    reporttest::waitWhilePreparing(v);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.document(), nullptr);
    EXPECT_TRUE(script.shown().empty()) << "a cancel is not an error";
    EXPECT_EQ(Values().objReport, nullptr) << "closing the window lets the report go";
}

TEST_F(ViewerReads, AReadThatFailsIsToldAndClosesTheWindow)
{
    // With a missing table only the main query fails, because the subreport's table is fixed.
    loadCodeList(QStringLiteral("build_file.tbNoSuchTable"));
    frmReportViewer v;
    DialogScript script;
    // The scripted OK answers the error message that the failed read raises.
    script.answer(MsgBoxResult::OK);
    v.setReport(*OpenReport());
    v.show();
    reporttest::waitWhilePreparing(v);
    const auto messages = script.shown(DialogKind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("The query of the report \"Codes\" failed:"))) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].title, QStringLiteral("Report"));
    EXPECT_EQ(messages[0].icon, MsgBoxIcon::Critical);
    EXPECT_FALSE(v.isVisible());
}

} // namespace
