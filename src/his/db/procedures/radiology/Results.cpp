/*
 * Reads one section's radiology results for a number, with the reader's name taken from the doctor
 * file.
 */
#include "his/db/procedures/radiology/Results.h"

namespace his::db::radiology {

RowSet SectionResults(Connection& conn, const QString& idNum, const QString& section, const QString& transNoColumn)
{
    // Column names holding spaces and dots go through Dialect::alias. The left join keeps results
    // with no reader or an unknown one, leaving their doctor columns Null. Only the number is
    // trimmed; the section is matched as given.
    return conn.query(
        QStringLiteral("SELECT R.TransNum AS %1, R.ExamName AS %2, R.TransDate AS %3, R.ResultDate AS %4, "
                       "D.LastName AS %5, D.FirstName AS %6, D.MiddleName AS %7, R.Interpretation AS Interpretation "
                       "FROM radiology.tbRadioResult R LEFT JOIN build_file.tbCoDoctor D ON D.DoctorID = R.ReaderID "
                       "WHERE R.IdNum = ? AND R.SectionCode = ? ORDER BY R.TransDate, R.TransNum")
            .arg(Dialect::alias(transNoColumn), Dialect::alias(QStringLiteral("EXAM. NAME")),
                 Dialect::alias(QStringLiteral("TRANS. DATE")), Dialect::alias(QStringLiteral("RESULT DATE")),
                 Dialect::alias(QStringLiteral("DR. LASTNAME")), Dialect::alias(QStringLiteral("DR. FIRSTNAME")),
                 Dialect::alias(QStringLiteral("Dr. MiddleName"))),
        {idNum.trimmed(), section});
}

} // namespace his::db::radiology
