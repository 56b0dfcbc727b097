// spPT_GetSavedUserRights: the saved rights text of an employee as one row
// per right in the working table.
#include "his/db/procedures/clinical_area/Rights.h"
#include "testkit/TestDatabase.h"

using namespace his::db;

namespace {

// The fixture writes an employee's saved rights text and reads back the rows the procedure leaves
// in the dump table.
class DumpRights : public testkit::DbTest {
protected:
    // Deletes the employee's saved row first. A null QVariant then leaves no row at all.
    void save(const QString& employee, const QVariant& rights)
    {
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?"), {employee});
        if (!rights.isNull())
            conn().exec(
                QStringLiteral("INSERT INTO clinical_area.tbPT_UserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                {employee, rights});
    }
    QStringList dump(const QString& employee)
    {
        // RightsID is ordered as text, so "12" sorts before "3".
        const auto rows = conn().query(
            QStringLiteral("SELECT RightsID FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ? ORDER BY RightsID"),
            {employee});
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, 0);
        return out;
    }
};

TEST_F(DumpRights, OneRowPerSavedCode)
{
    // Duplicates collapse and empty segments are skipped. Spaces around a code are dropped, while
    // "07" and "7" stay distinct. An empty text and a missing row both give no rows.
    const struct {
        QVariant saved;  // Null: no saved-rights row at all
        QStringList rows;
    } cases[] = {
        {QStringLiteral("|1|3|12"), {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("3")}},
        {QStringLiteral("|3|3|3"), {QStringLiteral("3")}},
        {QStringLiteral("||4||"), {QStringLiteral("4")}},
        {QStringLiteral("| 7 |07"), {QStringLiteral("07"), QStringLiteral("7")}},
        {QStringLiteral("|123|5"), {QStringLiteral("5")}},  // not a right code
        {QStringLiteral(""), {}},
        {QVariant(), {}},
    };
    for (const auto& c : cases) {
        save(QStringLiteral("0005"), c.saved);
        // Rows left from before are replaced, not added to.
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = '0005'"));
        // A stale '9' row that must be gone after the call.
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_DumpUserRights (EmployeeID, RightsID) VALUES ('0005', '9')"));
        // The employee number carries a trailing space.
        clinical_area::spPT_GetSavedUserRights(conn(), QStringLiteral("0005 "));
        EXPECT_EQ(dump(QStringLiteral("0005")), c.rows) << c.saved.toString().toStdString();
    }
}

TEST_F(DumpRights, JoinsTheCallersTransaction)
{
    save(QStringLiteral("0005"), QStringLiteral("|1|2"));
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = '0005'"));
    // The procedure runs inside a transaction that then throws.
    EXPECT_THROW(conn().transaction([&] {
        clinical_area::spPT_GetSavedUserRights(conn(), QStringLiteral("0005"));
        throw DbError(QStringLiteral("the reader failed"));
    }),
                 DbError);
    // Its rows roll back with the caller's transaction, so the procedure does not commit on its
    // own.
    EXPECT_TRUE(dump(QStringLiteral("0005")).isEmpty());
}

} // namespace
