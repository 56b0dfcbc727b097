/*
 * Three reads of PTExamID and PTExam from build_file.tbcoPTExam for the procedure chooser. Active
 * lists sort by name, then by code, so equal names keep a fixed order.
 */
#include "his/db/procedures/build_file/PTExamList.h"

namespace his::db::build_file {

RowSet ActivePTExams(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT PTExamID, PTExam FROM build_file.tbcoPTExam WHERE Status = 'A' "
                                     "ORDER BY PTExam, PTExamID"));
}

RowSet SearchActivePTExams(Connection& conn, const QString& text)
{
    // The name filter is the dialect's prefix LIKE on PTExam, with its pattern built from the
    // typed text by prefixPattern.
    return conn.query(QStringLiteral("SELECT PTExamID, PTExam FROM build_file.tbcoPTExam WHERE %1 AND Status = 'A' "
                                     "ORDER BY PTExam, PTExamID")
                          .arg(Dialect::likePrefix(QStringLiteral("PTExam"))),
                      {Dialect::prefixPattern(text)});
}

RowSet PTExamByCode(Connection& conn, const QString& code)
{
    // Only the code is trimmed and matched; status is not checked, so inactive procedures are
    // found too.
    return conn.query(QStringLiteral("SELECT PTExamID, PTExam FROM build_file.tbcoPTExam WHERE PTExamID = ?"),
                      {code.trimmed()});
}

} // namespace his::db::build_file
