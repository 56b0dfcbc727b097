// The name a report's files are offered under: one file's name in the
// folder chosen, whatever its title holds, and the period or the patient
// that its file name template carries.
#include "report_support.h"

#include "platform/report/FileName.h"

#include <gtest/gtest.h>

using platform::report::fitForFileName;

TEST(FileName, ATitleBecomesOneFilesName)
{
    const QString longName = QString(120, u'x') + QString::fromUtf8("\u6587\u4EF6") + QString(80, u'\u00E9');
    const struct {
        QString title;
        QString name;
    } cases[] = {
        {QStringLiteral("Patient Bill/Payments Report"), QStringLiteral("Patient Bill-Payments Report")},
        {QStringLiteral("List of Requests / Orders"), QStringLiteral("List of Requests - Orders")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a-b-c-d-e-f-g-h-i")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("etc-passwd")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden")},
        {QStringLiteral("Report ."), QStringLiteral("Report")},
        {QStringLiteral("Tab\there\nand a line\u2028more\u200Bjoined"), QStringLiteral("Tab here and a line more joined")},
        {QStringLiteral("  Doctor's Contribution Report 2026-12-01 to 2026-12-31  "),
         QStringLiteral("Doctor's Contribution Report 2026-12-01 to 2026-12-31")},
        {QString(), QStringLiteral("Report")},
        {QStringLiteral(" / "), QStringLiteral("Report")},
        {QStringLiteral("..."), QStringLiteral("Report")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(fitForFileName(c.title), c.name);
    }
    // A long name is cut to leave room for a number and a suffix, never
    // inside a character.
    const QString cut = fitForFileName(longName + QString::fromUtf8("\U0001F600\U0001F600"));
    EXPECT_LE(cut.toUtf8().size(), 200);
    EXPECT_TRUE(longName.startsWith(cut) || (longName + QString::fromUtf8("\U0001F600")).startsWith(cut));
    EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut) << "a whole character at the end";
}

// A report's own file name carries what tells two of its files apart (its
// period, its patient), from its parameters and its first line; without one
// the title is the name.
TEST(FileName, AReportsFileNameCarriesItsPeriodOrItsPatient)
{
    auto withName = reporttest::reportFrom(R"(
        "title": "Patient Bill/Payments Report",
        "fileName": "Patient Bill/Payments Report {?StartDate:yyyy-MM-dd} to {?EndDate:yyyy-MM-dd} {HospNum}",
        "parameters": [{"name": "StartDate", "type": "date"}, {"name": "EndDate", "type": "date"}],
        "query": "SELECT 1",
        "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "HospNum", "width": 30}]}})");
    withName->setParameterValues({QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026")});
    const auto doc = withName->layOut(reporttest::rows({QStringLiteral("HospNum")}, {{QStringLiteral("0000042")}, {QStringLiteral("0000043")}}));
    EXPECT_EQ(platform::report::suggestedFileName(doc), QStringLiteral("Patient Bill-Payments Report 2026-12-01 to 2026-12-31 0000042"));
    // No line: the columns give nothing.
    const auto empty = withName->layOut(reporttest::rows({QStringLiteral("HospNum")}, {}));
    EXPECT_EQ(platform::report::suggestedFileName(empty), QStringLiteral("Patient Bill-Payments Report 2026-12-01 to 2026-12-31"));

    auto titled = reporttest::reportFrom(R"("title": "List of Requests / Orders", "query": "SELECT 1")");
    EXPECT_EQ(platform::report::suggestedFileName(titled->layOut(reporttest::rows({QStringLiteral("X")}, {}))),
              QStringLiteral("List of Requests - Orders"));
}
