// Opening report files: a fault in a file is refused at load with the file,
// the place and the fault named, before any query runs.
#include "report_support.h"

#include "platform/report/ReportError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::report::Report;
using platform::report::ReportError;
using reporttest::reportFrom;

namespace {

// Loads a report from the given members and returns the message of the ReportError it throws. It
// returns "(no error)" when the load succeeds, which contains none of the expected fragments, so a
// file that wrongly loads fails the check with a readable message. Only ReportError is caught, so
// any other exception fails the test on its own.
QString loadError(const QString& members)
{
    try {
        reportFrom(members);
    } catch (const ReportError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Each case pairs a fragment of a report file's members with a fragment its error must contain.
// Matching by contains pins the place and the fault without tying the test to the rest of the
// wording.
TEST(ReportFile, MalformedFilesAreRefusedWithThePlaceOfTheFault)
{
    struct Case {
        const char* members;
        const char* expected;
    };
    // The place is a path into the file: "groups[0].footer.elements[1]" counts from zero, so it is
    // the second element of the first group's footer. The first case's trailing comma makes the
    // text unreadable as a whole, so its error names the file, Test.RPT, and a line instead.
    // Aliases "L" and "l" clash, so aliases are compared without case. A password is refused even
    // when it is empty, and also as a caption key.
    const Case cases[] = {
        {R"("title": "x",)", "Test.RPT: not a readable report file (line 1"},
        {R"("bandz": {})", "top level: unknown key \"bandz\""},
        {R"("tables": [{"alias": "Ledger", "location": "tbBillCharges"}])",
         "tables[0]: location \"tbBillCharges\" must name the database and the table"},
        {R"("tables": [{"alias": "L", "location": "billing.tbBillCharges", "logOn": {"user": "sa", "password": ""}}])",
         "a report file holds no password"},
        {R"("tables": [{"alias": "L", "location": "billing.t"}, {"alias": "l", "location": "billing.u"}])",
         "table alias \"l\" is used twice"},
        {R"("query": "SELECT * FROM {Nope}")", "query: {Nope} is not a table alias of this report"},
        {R"("query": "SELECT * FROM t WHERE d >= {?Start}")", "query: {?Start} is not a parameter of this report"},
        {R"("query": "SELECT * FROM {t")", "query: a \"{\" without its \"}\""},
        {R"("parameters": [{"name": "From", "type": "datetime"}])", "\"type\" is \"datetime\"; expected one of text, date, number"},
        {R"("groups": [{"key": "Item", "footer": {"height": 5, "elements": [{"type": "text", "text": "a", "width": 10},
             {"type": "feild", "column": "x", "width": 10}]}}])",
         "groups[0].footer.elements[1]: unknown element type \"feild\""},
        {R"("groups": [{"key": "Item", "footer": {"height": 5, "elements": [{"type": "total", "column": "Amount", "scope": "Dept", "width": 10}]}}])",
         "total scope \"Dept\" is neither \"report\", \"page\" nor a group"},
        {R"("bands": {"detail": {"height": 5, "elements": [{"type": "field", "width": 10}]}})",
         "bands.detail.elements[0]: \"column\" is missing"},
        {R"("bands": {"detail": {"height": 5, "elements": [{"type": "text", "text": "Total {Amount", "width": 10}]}})",
         "a \"{\" without its \"}\""},
        {R"("bands": {"detail": {"height": 5, "elements": [{"type": "total", "column": "Amount", "netOf": "Quantity", "width": 10}]}})",
         "\"netOf\" belongs to a distinctCount"},
        {R"("page": {"size": "Letter", "margins": {"left": 110, "right": 110}})", "page: the margins leave no room on the page"},
        {R"("page": {"size": "B9"})", "unknown page size \"B9\""},
        {R"("bands": {"detail": {"height": 5, "elements": [{"type": "subreport", "name": "HospitalBill", "width": 100}]}})",
         "detail: no subreport named \"HospitalBill\""},
        {R"("bands": {"detail": {"height": 5, "elements": [{"type": "picture", "file": "nowhere.png", "width": 10}]}})",
         "cannot read the picture"},
        {R"("bands": {"pageHeader": {"height": 5, "elements": [{"type": "text", "text": "{?H}", "describes": "hospitals", "width": 10}]}})",
         "\"describes\" is \"hospitals\"; expected one of hospital, title, qualifier, subject"},
        {R"("bands": {"detail": {"height": 5, "elements": [{"type": "line", "width": 10, "describes": "title"}]}})",
         "unknown key \"describes\""},
        {R"("fileName": "Income {?Start")", "top level: fileName: text \"Income {?Start\": a \"{\" without its \"}\""},
        {R"("captions": {"IdNum": 7})", "captions: the heading of \"IdNum\" must be a text"},
        {R"("captions": {"Password": "x"})", "a report file holds no password"},
        {R"("parameters": [{"name": "From", "type": "date", "words": {"2026-01-01": "New Year"}}])",
         "parameters[0]: parameter \"From\": only a text parameter has words for its values"},
        {R"("parameters": [{"name": "Kind", "words": {"I": 1}}])", "the words of \"I\" must be a text"},
        {R"("noData": "Nothing {here")", "top level: noData: text \"Nothing {here\": a \"{\" without its \"}\""},
    };
    // A failing case loads its text a second time only to print the message; each call loads
    // afresh, so both see the same error.
    for (const Case& c : cases)
        EXPECT_TRUE(loadError(QString::fromUtf8(c.members)).contains(QString::fromUtf8(c.expected)))
            << "members: " << c.members << "\nerror: " << loadError(QString::fromUtf8(c.members)).toStdString();
}

TEST(ReportFile, AFileOfAnotherKindIsNotTakenForAReport)
{
    try {
        // fromText takes the text and the file name that its errors are to name.
        Report::fromText(R"({"format": "something-else/3"})", QStringLiteral("Old.RPT"));
        FAIL() << "opened";
    } catch (const ReportError& e) {
        // The refusal names both the format found and the one this program reads, before any other
        // key is looked at.
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"format\" is \"something-else/3\"; this program reads \"rehabmed-report/1\"")))
            << e.message().toStdString();
    }
}

TEST(ReportFile, MissingAndUnreadableFilesSaySo)
{
    // The temporary directory starts empty, so the path below it names no file.
    QTemporaryDir dir;
    try {
        Report::open(dir.filePath(QStringLiteral("PTIncomeReport.RPT")));
        FAIL() << "opened a missing file";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("PTIncomeReport.RPT")));
    }
    QFile binary(dir.filePath(QStringLiteral("Binary.RPT")));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the text starts with a zero byte, which would
    // otherwise end the array at once.
    binary.write(QByteArray("\x00\x01\x02 not json", 14));
    binary.close();
    try {
        Report::open(binary.fileName());
        FAIL() << "opened a binary file";
    } catch (const ReportError& e) {
        // The message starts with the file's bare name, not its folder.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Binary.RPT: not a readable report file"))) << e.message().toStdString();
    }
}

// A "#" member is a note that loading skips, and a query given as an array of strings is one
// query, its lines joined.
TEST(ReportFile, QueryMayBeWrittenAsLinesAndCommentsAreAllowed)
{
    auto r = reportFrom(R"("#": "a note for the next writer",
        "tables": [{"alias": "L", "location": "billing.tbBillCharges"}],
        "query": ["SELECT ItemID", "  FROM {L}"])");
    // The lines are joined with "\n" and keep their indentation, and {L} becomes the table's
    // location.
    EXPECT_EQ(r->boundQuery().sql, QStringLiteral("SELECT ItemID\n  FROM billing.tbBillCharges"));
}
