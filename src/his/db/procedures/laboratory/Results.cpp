/*
 * Reads laboratory results through one shared FROM clause. PatientResults lists every exam of an
 * admission or visit, and RequestResults the exams of one request with their result text.
 */
#include "his/db/procedures/laboratory/Results.h"

namespace his::db::laboratory {

namespace {

// Left joins keep a result row whose exam code or section has no catalogue entry; those names then
// come back Null. The exam join needs both the code and the section to match.
const QString kFrom = QStringLiteral(
    "FROM laboratory.tbLabResult R "
    "LEFT JOIN station.LaboratoryExams E ON E.Code = R.LabExamID AND E.sectioncode = R.SectionCode "
    "LEFT JOIN laboratory.tbLabSection S ON S.SectionCode = R.SectionCode ");

} // namespace

RowSet PatientResults(Connection& conn, const QString& idNum)
{
    // Keys are trimmed before binding. Sorting by date, then request, then exam keeps the order
    // fixed when several results share a date.
    return conn.query(QStringLiteral("SELECT R.RequestNum AS REQUESTNUM, R.RESULTDATE AS RESULTDATE, "
                                     "R.LabExamID AS LabExamID, E.Description AS LabExam, S.SectionName AS SectionName ")
                          + kFrom + QStringLiteral("WHERE R.IdNum = ? ORDER BY R.RESULTDATE, R.RequestNum, R.LabExamID"),
                      {idNum.trimmed()});
}

RowSet RequestResults(Connection& conn, const QString& requestNum, const QString& idNum)
{
    // Requiring IdNum as well as RequestNum gives no row for a request number that belongs to
    // another patient.
    return conn.query(QStringLiteral("SELECT R.LabExamID AS LabExamID, E.Description AS LabExam, "
                                     "S.SectionName AS SectionName, R.ResultText AS ResultText, R.RESULTDATE AS RESULTDATE ")
                          + kFrom + QStringLiteral("WHERE R.RequestNum = ? AND R.IdNum = ? "
                                                   "ORDER BY S.SectionName, R.LabExamID"),
                      {requestNum.trimmed(), idNum.trimmed()});
}

} // namespace his::db::laboratory
