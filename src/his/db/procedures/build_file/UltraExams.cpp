/*
 * Three reads of build_file.tbcoultraexam: one by trimmed id, one of all rows, and one by name
 * prefix through the dialect's LIKE helper.
 */
#include "his/db/procedures/build_file/UltraExams.h"
#include "his/db/Dialect.h"

namespace his::db::build_file {

// The three results spell their column names differently, as their aliases show, so a caller must
// read each one by the names its own statement gives.
RowSet UltraExamById(Connection& conn, const QString& UltraExamId)
{
    return conn.query(QStringLiteral("SELECT ultraexamid, ultraexam AS Ultraexam FROM build_file.tbcoultraexam "
                                     "WHERE ultraexamid = ?"),
                      {UltraExamId.trimmed()});
}

RowSet UltraExams(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT ultraexam AS UtraExam, ultraexamid AS UltraExamId FROM build_file.tbcoultraexam "
                                     "ORDER BY ultraexam, ultraexamid"));
}

RowSet UltraExamsByName(Connection& conn, const QString& text)
{
    // The list and search both sort by name and then id, so rows with the same name keep a fixed
    // order.
    return conn.query(QStringLiteral("SELECT ultraexam, ultraexamid FROM build_file.tbcoultraexam WHERE %1 "
                                     "ORDER BY ultraexam, ultraexamid")
                          .arg(Dialect::likePrefix(QStringLiteral("ultraexam"))),
                      {Dialect::prefixPattern(text)});
}

} // namespace his::db::build_file
