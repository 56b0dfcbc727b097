/*
 * Posts a ward-request line through the department's charge posting, and marks a patient's pending
 * PT request lines as charged. The first sets the ledger marks that set a request line apart from
 * a direct charge. The second runs one UPDATE that only touches pending lines.
 */
#include "his/db/procedures/station/RequestPosting.h"
#include "his/db/procedures/clinical_area/Posting.h"

namespace his::db::station {

RowSet sp_GetPt_Com_AppendCharging(Connection& conn, const RequestChargeLine& line, clinical_area::PostingBatch* batch)
{
    clinical_area::detail::LedgerMarks marks;
    marks.Source = QStringLiteral("R");
    marks.Therapist = line.Therapist;
    marks.ReferringDocID = line.ReferringDocID;
    marks.ResultStatus = QStringLiteral("X");
    return clinical_area::detail::RequestNumRow(clinical_area::detail::PostChargeLine(conn, line, marks, QString(), batch));
}

int sp_PT_UpdateRecordstatus(Connection& conn, const QString& IdNum, const QStringList& requestNums)
{
    // An empty employee code is bound as a typed null, so ProcessBy becomes NULL. The values
    // follow placeholder order: employee, ID, then each request number. Two numbers give " AND
    // RequestNum IN (?, ?)"; with no numbers the filter is left off and every pending PT line of
    // the patient changes.
    QVariantList values{conn.employeeCode().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                      : QVariant(conn.employeeCode()),
                        IdNum.trimmed()};
    QString only;
    if (!requestNums.isEmpty()) {
        QStringList marks;
        for (const QString& number : requestNums) {
            marks << QStringLiteral("?");
            values << number.trimmed();
        }
        only = QStringLiteral(" AND RequestNum IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    return conn.transaction([&] {
        return conn.exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'X', ProcessBy = ?, "
                                        "ProcessDate = %1 WHERE IdNum = ? AND RecordStatus = '' AND IsCash = 0 "
                                        "AND RequestNum LIKE 'PT%'%2")
                             .arg(conn.dialect().now(), only),
                         values);
    });
}

} // namespace his::db::station
