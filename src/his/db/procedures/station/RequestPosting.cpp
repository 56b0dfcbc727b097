#include "his/db/procedures/station/RequestPosting.h"
#include "his/db/procedures/clinical_area/Posting.h"

namespace his::db::station {

RowSet sp_GetPt_Com_AppendCharging(Connection& conn, const QString& HospNum, const QString& IdNum,
                                   const QString& ItemID, Money Amount, Quantity Quantity, const QDateTime& TransDate,
                                   const QString& RevenueID, const QString& /*Blank*/, const QString& UserID,
                                   const QString& Description, const QString& PatientType, const QString& TransType,
                                   const QString& RoomID, const QString& PostingDept, const QString& DoctorID,
                                   const QString& ChargeSlip, const QString& /*Empty*/, const QString& Therapist,
                                   const QString& ReferringDocID)
{
    clinical_area::detail::ChargeLine l;
    l.HospNum = HospNum;
    l.IdNum = IdNum;
    l.ItemID = ItemID;
    l.Amount = Amount;
    l.Qty = Quantity;
    l.TransDate = TransDate;
    l.RevenueID = RevenueID;
    l.UserID = UserID;
    l.Description = Description;
    l.PatientType = PatientType;
    l.TransType = TransType;
    l.RoomID = RoomID;
    l.PostingDept = PostingDept;
    l.DoctorID = DoctorID;
    l.ChargeSlip = ChargeSlip;
    l.Source = QStringLiteral("R");
    l.Therapist = Therapist;
    l.ReferringDocID = ReferringDocID;
    l.ResultStatus = QStringLiteral("X");
    RowSet out(QStringList{QStringLiteral("RequestNum")});
    out.appendRow({clinical_area::detail::PostChargeLine(conn, l, QString())});
    return out;
}

int sp_PT_UpdateRecordstatus(Connection& conn, const QString& IdNum)
{
    return conn.transaction([&] {
        return conn.exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'X', ProcessBy = ?, "
                                        "ProcessDate = %1 WHERE IdNum = ? AND RecordStatus = '' AND IsCash = 0 "
                                        "AND RequestNum LIKE 'PT%'")
                             .arg(conn.dialect().now()),
                         {conn.employeeCode().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                        : QVariant(conn.employeeCode()),
                          IdNum.trimmed()});
    });
}

} // namespace his::db::station
