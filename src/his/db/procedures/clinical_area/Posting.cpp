/*
 * Writes a PT charge as a ledger row plus a logbook row in one transaction, through
 * detail::PostChargeLine, which both append procedures call. Before writing, it validates the
 * line, confirms that the admission, visit or walk-in exists, and learns whether the account is
 * billed, which turns a direct charge into a late one. An optional PostingBatch carries cached
 * billing states, cached item names and given staff values across the lines of one save. Without a
 * batch, each line reads afresh.
 */
#include "his/db/procedures/clinical_area/Posting.h"
#include "his/db/Counter.h"
#include "his/db/PatientKeys.h"
#include "his/db/SaveChecks.h"

namespace his::db::clinical_area {

namespace {

// Blank or whitespace-only text becomes a typed null string, so optional columns are stored as
// NULL rather than as ''.
QVariant textOrNull(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// Checks that the admission or visit exists; true when its account is
// already billed, so that the charge is a late charge. Asked once per
// admission in a batch, as a save's check (his/db/SaveChecks.h): the row is
// held until the save ends.
bool requireVisitOrAdmission(Connection& conn, const QString& hospNum, const QString& idNum, PostingBatch* batch)
{
    const QString id = idNum.trimmed();
    // The hospital number and the id are joined with a newline so that distinct pairs cannot share
    // a key: "12"+"3" gives "12\n3" and "1"+"23" gives "1\n23".
    const QString key = hospNum.trimmed() + QLatin1Char('\n') + id;
    if (batch) {
        const auto known = batch->Billed.constFind(key);
        if (known != batch->Billed.constEnd())
            return *known;
    }
    RowSet found;
    // The id's shape picks the table. An all-digit id such as "10234" is an admission. One ending
    // in "B", such as "5521B", is an out-patient visit. Anything else is a walk-in, looked up by
    // hospital number, and its billing date is always NULL.
    if (IsAllDigits(id))
        found = ReadForCheck(conn, QStringLiteral("SELECT BillingDate FROM patient_data.tbPatient WHERE IdNum = ?"), {id});
    else if (id.endsWith(QLatin1Char('B')))
        found = ReadForCheck(conn, QStringLiteral("SELECT BillingDate FROM patient_data.tbOutPatient WHERE IdNum = ?"), {id});
    else  // a walk-in is charged on the patient's record itself
        found = ReadForCheck(conn, QStringLiteral("SELECT NULL AS BillingDate FROM patient_data.tbmaster WHERE HospNum = ?"),
                             {hospNum.trimmed()});
    // An empty id is refused here even when the walk-in lookup found the patient.
    if (id.isEmpty() || found.isEmpty())
        throw DbError(QStringLiteral("There is no admission or visit \"%1\"; the charge was not posted.").arg(id));
    // Only a found account is cached. A refusal throws before the insert, so the next line asks
    // again.
    const bool billed = !found.isNull(0, QStringLiteral("BillingDate"));
    if (batch)
        batch->Billed.insert(key, billed);
    return billed;
}

} // namespace

namespace detail {

QString PostChargeLine(Connection& conn, const ChargeLine& l, const LedgerMarks& marks, QString requestNum,
                       PostingBatch* batch)
{
    const QString item = l.ItemID.trimmed();
    // All these checks run before the transaction opens, so a refused line writes nothing and
    // takes no request number.
    if (item.isEmpty())
        throw DbError(QStringLiteral("A charge needs an item code."));
    if (l.Amount <= Money())
        throw DbError(QStringLiteral("The amount of %1 must be above zero; the charge was not posted.").arg(item));
    if (l.Qty <= Quantity())
        throw DbError(QStringLiteral("The quantity of %1 must be above zero; the charge was not posted.").arg(item));
    if (l.ChargeSlip.trimmed().isEmpty())
        throw DbError(QStringLiteral("The charge of %1 has no charge-slip number.").arg(item));
    return conn.transaction([&] {
        const bool billed = requireVisitOrAdmission(conn, l.HospNum, l.IdNum, batch);
        // A direct charge to an account already billed is a late charge.
        const QString source = (billed && marks.Source == QLatin1String("D")) ? QStringLiteral("L") : marks.Source;
        QString req = requestNum.trimmed();
        // A fresh number is taken only when the caller passed none. A counter value of 5045 gives
        // "PT5045", and the same number goes into both rows.
        if (req.isEmpty())
            req = QStringLiteral("PT") + QString::number(TakeCounter(conn, QStringLiteral("clinical_area.tbPTChargeSlip"),
                                                                     QStringLiteral("Labnum"), QStringLiteral("RowNo"), 1,
                                                                     CounterMode::Next));
        // Both rows share one timestamp: the line's own, or the server's time when the line's is
        // invalid.
        const QDateTime when = l.TransDate.isValid() ? l.TransDate : conn.serverNow();
        const long long chargeId = TakeSeries(conn, QStringLiteral("billing"), QStringLiteral("CHARGE"));
        // A blank TransType falls back to "D" and a blank PostingDept to "PT", the same defaults
        // ChargeLine starts with.
        conn.exec(QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, "
                                 "ItemID, Description, Quantity, Amount, TransType, ChargeSlip, RequestNum, TransDate, "
                                 "UserID, RoomID, DoctorID, DoctorName, PostingDept, Source) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {chargeId, l.HospNum.trimmed(), l.IdNum.trimmed(), l.PatientType.trimmed(), l.RevenueID.trimmed(), item,
                   textOrNull(l.Description), QVariant::fromValue(l.Qty), QVariant::fromValue(l.Amount),
                   l.TransType.trimmed().isEmpty() ? QStringLiteral("D") : l.TransType.trimmed(), l.ChargeSlip.trimmed(),
                   req, when, l.UserID.trimmed(), textOrNull(l.RoomID), textOrNull(l.DoctorID), textOrNull(marks.DoctorName),
                   l.PostingDept.trimmed().isEmpty() ? QStringLiteral("PT") : l.PostingDept.trimmed(), source});
        // StaffAsGiven needs a batch. With it, the batch's therapist and referring doctor are
        // bound exactly as given, even when empty, instead of going through textOrNull.
        const bool staffAsGiven = batch && batch->StaffAsGiven;
        // A null ResultStatus becomes '' through COALESCE, and result starts empty.
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbptlogbook (requestnum, refnum, ptexamid, RevenueID, "
                                 "Description, HospNum, IdNum, PatientType, Quantity, Amount, TransDate, UserID, DoctorID, "
                                 "Therapist, ReferringDocID, RoomID, Source, ResultStatus, result) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, COALESCE(?, ''), '')"),
                  {req, l.ChargeSlip.trimmed(), item, l.RevenueID.trimmed(), textOrNull(l.Description),
                   l.HospNum.trimmed(), l.IdNum.trimmed(), l.PatientType.trimmed(), QVariant::fromValue(l.Qty),
                   QVariant::fromValue(l.Amount), when, l.UserID.trimmed(), textOrNull(l.DoctorID),
                   staffAsGiven ? QVariant(batch->Therapist) : textOrNull(marks.Therapist),
                   staffAsGiven ? QVariant(batch->ReferringDocID) : textOrNull(marks.ReferringDocID),
                   textOrNull(l.RoomID), source,
                   marks.ResultStatus});
        return req;
    });
}

// Builds the single-column RequestNum result with one row holding the number used.
RowSet RequestNumRow(const QString& requestNum)
{
    RowSet out(QStringList{QStringLiteral("RequestNum")});
    out.appendRow({requestNum});
    return out;
}

} // namespace detail

RowSet sp_GetPt_AppendCharging(Connection& conn, const DirectChargeLine& line, PostingBatch* batch)
{
    detail::LedgerMarks marks;
    // A direct charge always takes a new request number, so an empty requestNum is passed on.
    marks.Source = QStringLiteral("D");
    marks.DoctorName = line.DoctorName;
    return detail::RequestNumRow(detail::PostChargeLine(conn, line, marks, QString(), batch));
}

void sp_PTAddRequest(Connection& conn, const ChargeLine& line, const QString& RequestNum, bool FromWardRequest,
                    PostingBatch* batch)
{
    if (RequestNum.trimmed().isEmpty())
        throw DbError(QStringLiteral("The stock line %1 has no request number.").arg(line.ItemID.trimmed()));
    ChargeLine l = line;
    // The stock line is dated with the server's time, whatever TransDate it carried.
    l.TransDate = conn.serverNow();
    // The stock line carries the item's name from the inventory master.
    const QString item = line.ItemID.trimmed();
    // Without a batch the iterator is default-made and is never compared, because the && below
    // tests batch first.
    const auto known = batch ? batch->ItemNames.constFind(item) : QHash<QString, QString>::const_iterator();
    if (batch && known != batch->ItemNames.constEnd()) {
        l.Description = *known;
    } else {
        // Each item's name is read from the inventory master once per batch and then cached under
        // its trimmed code.
        l.Description = conn.scalar(QStringLiteral("SELECT ItemName FROM inventory.tbInvMaster WHERE ItemID = ?"), {item})
                            .toString();
        if (batch)
            batch->ItemNames.insert(item, l.Description);
    }
    // Only Source is set. Therapist, referring doctor and result status are left empty, so the
    // logbook row starts with status ''.
    detail::PostChargeLine(conn, l, {FromWardRequest ? QStringLiteral("R") : QStringLiteral("D"), {}, {}, {}, {}},
                           RequestNum, batch);
}

} // namespace his::db::clinical_area
