// The nursing results component over the test hospital: each kind reads its
// own department's results of the admission with the fields its lists use.
#include "his/components/NurseResults.h"
#include "his/db/demo/DemoCases.h"
#include "his/dberror/DbError.h"
#include "testkit/TestDatabase.h"

using his::components::NurseResults;
namespace cases = his::db::demo::cases;

namespace {

class NurseResultsTest : public testkit::DbTest {};

TEST_F(NurseResultsTest, EachKindReadsItsDepartmentsResultsOfTheAdmission)
{
    const NurseResults results;
    const QString icu = QString::fromLatin1(cases::OpenIcu);
    const QStringList radiology{QStringLiteral("TRANS. NO"),    QStringLiteral("EXAM. NAME"),
                                QStringLiteral("TRANS. DATE"),  QStringLiteral("RESULT DATE"),
                                QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. FIRSTNAME"),
                                QStringLiteral("Dr. MiddleName"), QStringLiteral("Interpretation")};
    const struct {
        const char* kind;
        const char* exam;
    } kinds[] = {{"1", "CHEST PA AND LATERAL"}, {"2", "KUB"}};
    for (const auto& k : kinds) {
        const platform::RowSet rows = results.GetResults(conn(), icu + QStringLiteral("  "), QString::fromLatin1(k.kind));
        ASSERT_EQ(rows.rowCount(), 1) << k.kind;
        for (const QString& column : radiology)
            EXPECT_GE(rows.column(column), 0) << column.toStdString();
        EXPECT_EQ(rows.text(0, QStringLiteral("EXAM. NAME")), QString::fromLatin1(k.exam));
        EXPECT_FALSE(rows.text(0, QStringLiteral("DR. LASTNAME")).isEmpty());
    }
    EXPECT_TRUE(results.GetResults(conn(), icu, QStringLiteral("3")).isEmpty()) << "no CT for this admission";

    const platform::RowSet lab = results.GetResults(conn(), icu, QStringLiteral("4"));
    ASSERT_EQ(lab.rowCount(), 2);
    EXPECT_EQ(lab.text(0, QStringLiteral("REQUESTNUM")), lab.text(1, QStringLiteral("REQUESTNUM")));
    for (const char* column : {"RESULTDATE", "LabExamID", "LabExam", "SectionName"})
        EXPECT_FALSE(lab.text(0, QString::fromLatin1(column)).isEmpty()) << column;

    EXPECT_THROW(results.GetResults(conn(), icu, QStringLiteral("5")), his::db::DbError);
    EXPECT_THROW(results.GetResults(conn(), icu, QStringLiteral("")), his::db::DbError);
}

} // namespace
