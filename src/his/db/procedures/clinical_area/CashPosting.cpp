/*
 * Posts one examination of a cash communication inside one transaction. It first claims the
 * pending communication line by changing its RecordStatus from blank to "X". It then builds a
 * ChargeLine from the charge and that line and hands it to detail::PostChargeLine with Source "A".
 * The claim comes before the posting, so a failed claim throws before anything is charged and the
 * transaction writes nothing.
 */
#include "his/db/procedures/clinical_area/CashPosting.h"
#include "his/db/procedures/clinical_area/Posting.h"

namespace his::db::clinical_area {

void sp_Save_PTCashPatient(Connection& conn, const CashPatientCharge& c)
{
    // Reference and ItemID are trimmed once. The trimmed reference both finds the line and becomes
    // the posted charge slip.
    const QString reference = c.Reference.trimmed();
    const QString item = c.ItemID.trimmed();
    conn.transaction([&] {
        // The line is taken first: a second workstation saving the same
        // communication waits here, then finds the line charged.
        const RowSet line = conn.query(QStringLiteral("SELECT CommID, RevenueID, Description "
                                                      "FROM station.tbNurseCommunicationFile "
                                                      "WHERE RequestNum = ? AND ItemID = ? AND IsCash = 1 "
                                                      "AND RecordStatus = '' ORDER BY CommID LIMIT 1"),
                                       {reference, item});
        // The UPDATE repeats RecordStatus = '', so only one save can change the row. marked is 0
        // when no line was found or another save claimed it first, and 1 when this save claimed
        // it.
        const int marked =
            line.isEmpty() ? 0
                           : conn.exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'X', "
                                                      "ProcessBy = ?, ProcessDate = %1 "
                                                      "WHERE CommID = ? AND RecordStatus = ''")
                                           .arg(conn.dialect().now()),
                                       {c.UserID.trimmed(), line.value(0, QStringLiteral("CommID"))});
        if (marked != 1)
            throw DbError(QStringLiteral("The cash communication %1 has no pending %2: it has already been saved.")
                              .arg(reference, item));
        ChargeLine l;
        l.HospNum = c.HospNum;
        l.IdNum = c.IdNum;
        l.ItemID = item;
        l.Amount = c.Amount;
        l.Qty = c.Qty;
        // RevenueID and Description come from the communication line, not from the charge.
        l.RevenueID = line.text(0, QStringLiteral("RevenueID"));
        l.Description = line.text(0, QStringLiteral("Description"));
        l.UserID = c.UserID;
        l.PatientType = c.PatientType;
        l.RoomID = c.RoomID;
        l.DoctorID = c.DoctorID;
        l.ChargeSlip = reference;
        detail::LedgerMarks marks;
        marks.Source = QStringLiteral("A");
        // A DoctorID of "0" is a doctor typed by hand. It is the only case that passes the typed
        // name in the ledger marks.
        if (c.DoctorID.trimmed() == QLatin1String("0"))
            marks.DoctorName = c.DoctorName;
        detail::PostChargeLine(conn, l, marks, QString());
    });
}

} // namespace his::db::clinical_area
