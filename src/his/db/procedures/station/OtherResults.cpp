/*
 * Reads the result lists a ward shows for one admission or visit, and checks request numbers
 * before the heart-station reports. Heart-station and therapy results are queried here, with
 * quoted column labels and doctor names built in SQL. Nuclear and pulmonary results go to the
 * radiology section query with a section code. The four report calls share one lookup that throws
 * a DbError when the trimmed request number has no heart-station result; they write nothing.
 */
#include "his/db/procedures/station/OtherResults.h"

#include "his/dberror/DbError.h"
#include "his/db/procedures/radiology/Results.h"

namespace his::db::station {

namespace {

// "LAST, FIRST" of a doctor of build_file.tbCoDoctor joined as `d`.
QString doctorName(const QString& d)
{
    // This builds a SQL expression, not a value. The CASE gives NULL when the LEFT JOIN under that
    // alias matched no doctor, so the result does not depend on how the dialect joins text with
    // nulls. It is called with "A" for the attending doctor and "C" for the cardiologist.
    return QStringLiteral("CASE WHEN %1.DoctorID IS NULL THEN NULL ELSE %1.LastName || ', ' || %1.FirstName END").arg(d);
}

// Only whether a row exists matters. The same trimmed number is used in the lookup and in the
// error text.
void requireHeartResult(Connection& conn, const QString& requestNum)
{
    if (conn.query(QStringLiteral("SELECT RequestNum FROM station.tbHeartStationResult WHERE RequestNum = ?"),
                   {requestNum.trimmed()})
            .isEmpty())
        throw DbError(QStringLiteral("There is no heart-station result with the request number \"%1\".")
                          .arg(requestNum.trimmed()));
}

} // namespace

RowSet Nurse_GetHrt(Connection& conn, const QString& idNum)
{
    // Dialect::alias quotes labels such as "REQUEST NO." that hold spaces and dots. RequestNum
    // orders results that share a TransDate.
    return conn.query(
        QStringLiteral("SELECT H.RequestNum AS %1, H.ExamName AS %2, H.TransDate AS %3, H.ResultDate AS %4, "
                       "H.FormCode AS Form, %5 AS %6, %7 AS CARDIOLOGIST "
                       "FROM station.tbHeartStationResult H "
                       "LEFT JOIN build_file.tbCoDoctor A ON A.DoctorID = H.AttendingDoctorID "
                       "LEFT JOIN build_file.tbCoDoctor C ON C.DoctorID = H.CardiologistID "
                       "WHERE H.IdNum = ? ORDER BY H.TransDate, H.RequestNum")
            .arg(Dialect::alias(QStringLiteral("REQUEST NO.")), Dialect::alias(QStringLiteral("EXAMINATION NAME")),
                 Dialect::alias(QStringLiteral("TRANS. DATE")), Dialect::alias(QStringLiteral("RESULT DATE")),
                 doctorName(QStringLiteral("A")), Dialect::alias(QStringLiteral("ATTN. DOCTOR")),
                 doctorName(QStringLiteral("C"))),
        {idNum.trimmed()});
}

RowSet Nurse_GetPT(Connection& conn, const QString& idNum)
{
    // The exam name comes from the PT catalogue by ItemID. When the catalogue has no match, it
    // falls back to the logbook description found by request number.
    return conn.query(
        QStringLiteral("SELECT N.RefNum AS %1, N.RequestNum AS %2, COALESCE(E.PTExam, L.Description) AS %3, "
                       "N.TransDate AS %4, N.Progress AS result, N.InitialEvaluation AS INITIALEVALUATION, "
                       "N.Endorsement AS ENDORSEMENT "
                       "FROM clinical_area.tbPTRehabNotes N "
                       "LEFT JOIN clinical_area.tbptlogbook L ON L.requestnum = N.RequestNum "
                       "LEFT JOIN build_file.tbcoPTExam E ON E.PTExamID = N.ItemID "
                       "WHERE N.IdNum = ? ORDER BY N.TransDate, N.RequestNum")
            .arg(Dialect::alias(QStringLiteral("REF. NO")), Dialect::alias(QStringLiteral("REQ. NO")),
                 Dialect::alias(QStringLiteral("EXAM. NAME")), Dialect::alias(QStringLiteral("RESULT DATE"))),
        {idNum.trimmed()});
}

RowSet Nurse_GetNuclear(Connection& conn, const QString& idNum) {
    // This and the pulmonary call differ only in the section code, "NU" here and "PA" there; both
    // label the first column "TRANS. NO.".
    return radiology::SectionResults(conn, idNum, QStringLiteral("NU"), QStringLiteral("TRANS. NO."));
}

RowSet Nurse_GetPulmo(Connection& conn, const QString& idNum) {
    return radiology::SectionResults(conn, idNum, QStringLiteral("PA"), QStringLiteral("TRANS. NO."));
}

void sp_Nurse_Get_2dechoResults(Connection& conn, const QString& requestNum, const QString&, const QString&,
                                const QString&, const QString&, const QString&, const QString&, const QString&)
{
    // The patient fields are unnamed and ignored; only the request number is checked.
    requireHeartResult(conn, requestNum);
}

void sp_Nurse_GetVenousDuplexResult(Connection& conn, const QString& requestNum) { requireHeartResult(conn, requestNum); }

void sp_Nurse_GetCerebroResult(Connection& conn, const QString& requestNum) { requireHeartResult(conn, requestNum); }

void sp_Nurse_GetECGResult(Connection& conn, const QString& requestNum) { requireHeartResult(conn, requestNum); }

} // namespace his::db::station
