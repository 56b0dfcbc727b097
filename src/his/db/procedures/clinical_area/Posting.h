#pragma once
// CLINICAL_AREA: posting a charge to the patient's account. Each procedure
// writes its ledger row (billing.tbBillCharges) and its PT logbook row
// (clinical_area.tbptlogbook) together, inside the caller's saving
// transaction when there is one, so a save lands whole or not at all.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"

#include <QDateTime>
#include <QHash>

namespace his::db::clinical_area {

// One procedure or professional-fee line as the posting hands it to an
// append procedure.
struct ChargeLine {
    QString HospNum;
    QString IdNum;
    QString ItemID;
    Money Amount;
    Quantity Qty;
    QDateTime TransDate;  // invalid: the server's time
    QString RevenueID;
    QString UserID;
    QString Description;
    QString PatientType;  // "I" admitted, "O" the others
    QString TransType = QStringLiteral("D");
    QString RoomID;
    QString PostingDept = QStringLiteral("PT");
    QString DoctorID;
    QString ChargeSlip;
};

// A line of a direct charge, with the requesting doctor's name.
struct DirectChargeLine : ChargeLine {
    QString DoctorName;
};

// What the lines of one save share, so that a save of many lines reads
// each admission's or visit's billing date once and each stock item's name
// once. With StaffAsGiven (the chart window's direct save) every logbook row
// of the save is written with the therapist and the referring doctor
// exactly as given, in place of the append procedure's own values.
struct PostingBatch {
    bool StaffAsGiven = false;
    QString Therapist;
    QString ReferringDocID;
    QHash<QString, bool> Billed;         // by hospital number + admission or visit number
    QHash<QString, QString> ItemNames;   // by item code
};

// Posts a direct charge line. Takes the next PT request number
// (tbPTChargeSlip.Labnum) in the caller's transaction and returns it as one
// row, RequestNum ("PT" + n): the caller's logbook step uses that number. The
// ledger row's Source is "D"; the logbook row starts with ResultStatus ''. An
// amount not above zero, a quantity not above zero or an admission or visit
// that does not exist is an error; nothing is written then.
RowSet sp_GetPt_AppendCharging(Connection& conn, const DirectChargeLine& line, PostingBatch* batch = nullptr);

// A stock line (supply or medicine) under a request number the caller has
// taken: its ledger row and its logbook row, dated with the server's time and
// described by the item's name in the inventory master (the line's own
// TransDate and Description are not used). The ledger row's Source is "R"
// when the line comes from a ward request, else "D" (or "L" on a billed
// account), as the procedure lines of the same save. Same refusals as above; a
// request number already in the logbook is an error.
void sp_PTAddRequest(Connection& conn, const ChargeLine& line, const QString& RequestNum, bool FromWardRequest,
                    PostingBatch* batch = nullptr);

namespace detail {
// What an append procedure adds to the caller's line.
struct LedgerMarks {
    QString Source;         // "D" direct, "R" ward request ("L" replaces "D" on a billed account)
    QString DoctorName;
    QString Therapist;
    QString ReferringDocID;
    QString ResultStatus;   // of the logbook row
};
// The shared writer of the append procedures: takes a request number when
// requestNum is empty and returns the number used.
QString PostChargeLine(Connection& conn, const ChargeLine& line, const LedgerMarks& marks, QString requestNum,
                       PostingBatch* batch = nullptr);
// The one-row answer of an append procedure.
RowSet RequestNumRow(const QString& requestNum);
} // namespace detail

} // namespace his::db::clinical_area
