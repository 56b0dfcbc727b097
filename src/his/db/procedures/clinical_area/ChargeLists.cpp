/*
 * Reads and reverses the department's ledger lines in billing.tbBillCharges. netCharges groups an
 * admission's lines by slip and item and sums charges with reversals, and both list functions
 * format those nets. sp_VerifyPT_Charges sums one slip and item directly. A cancellation goes
 * through sp_GetPt_UpdateCharging, which locks the lines, checks the net and calls
 * ReverseLedgerLine to write the negated copy. The last functions read or mark the logbook rows of
 * a charge, and the billed-patient search forwards to radiology.
 */
#include "his/db/procedures/clinical_area/ChargeLists.h"
#include "his/db/Counter.h"
#include "his/db/procedures/radiology/BilledPatients.h"

#include <map>
#include <tuple>
#include <vector>

namespace his::db::clinical_area {

namespace {

// One slip and item of an admission, netted over its charge and reversal lines.
struct NetCharge {
    // Dept holds the line's RevenueID and Room its RoomID. These, Description and Posted all come
    // from the group's first line whose TransType is not "C".
    QString Dept, Item, Description, Slip, Room;
    QDateTime Posted;  // the first charge line's time
    // ChargeID of that first non-"C" line. It stays 0 while the group has only "C" lines, and a
    // group left at 0 is dropped from the result.
    long long FirstLine = 0;
    Money Amount;
    Quantity Qty;
};

std::vector<NetCharge> netCharges(Connection& conn, const QString& hospNum, const QString& idNum, const QString& dept)
{
    // Lines come in ChargeID order, so the first non-"C" line met for a slip and item is the
    // pair's lowest-keyed charge line. A blank department reads as "PT"; any other is trimmed and
    // upper-cased, so "pt " also reads as "PT".
    const RowSet lines = conn.query(
        QStringLiteral("SELECT ChargeID, RevenueID, ItemID, Description, ChargeSlip, RoomID, TransDate, TransType, "
                       "Quantity, Amount FROM billing.tbBillCharges WHERE HospNum = ? AND IdNum = ? AND PostingDept = ? "
                       "ORDER BY ChargeID"),
        {hospNum.trimmed(), idNum.trimmed(), dept.trimmed().isEmpty() ? QStringLiteral("PT") : dept.trimmed().toUpper()});
    std::map<std::pair<QString, QString>, NetCharge> bySlipItem;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const auto key = std::make_pair(lines.text(r, QStringLiteral("ChargeSlip")), lines.text(r, QStringLiteral("ItemID")));
        // operator[] creates a zeroed entry on the pair's first line, whatever its type, so a
        // reversal met before its charge still counts in the sums.
        NetCharge& n = bySlipItem[key];
        if (n.FirstLine == 0 && lines.text(r, QStringLiteral("TransType")) != QLatin1String("C")) {
            n.FirstLine = lines.value(r, QStringLiteral("ChargeID")).toLongLong();
            n.Dept = lines.text(r, QStringLiteral("RevenueID"));
            n.Item = key.second;
            n.Slip = key.first;
            n.Description = lines.text(r, QStringLiteral("Description"));
            n.Room = lines.text(r, QStringLiteral("RoomID"));
            n.Posted = lines.dateTime(r, QStringLiteral("TransDate"));
        }
        // Amount and Qty sum every line of the pair, reversals included. A 500.00 charge and a
        // -500.00 reversal net to 0.00.
        n.Amount = n.Amount + Money::fromVariant(lines.value(r, QStringLiteral("Amount")));
        n.Qty = n.Qty + Quantity::fromVariant(lines.value(r, QStringLiteral("Quantity")));
    }
    std::vector<NetCharge> out;
    // Only groups that have a charge line and a net above zero are kept. A pair reversed in full,
    // or one made of reversals alone, drops out.
    for (auto& [key, n] : bySlipItem)
        if (n.FirstLine != 0 && n.Amount > Money())
            out.push_back(n);
    // The sort puts the larger FirstLine first, replacing the map's slip-and-item order.
    std::sort(out.begin(), out.end(), [](const NetCharge& a, const NetCharge& b) { return a.FirstLine > b.FirstLine; });
    return out;
}

} // namespace

RowSet List_All_PTCharges(Connection& conn, const QString& hospNum, const QString& idNum, const QString& postingDept)
{
    RowSet out(QStringList{QStringLiteral("Dept."), QStringLiteral("Item #"), QStringLiteral("Description"),
                           QStringLiteral("QTY"), QStringLiteral("Amount"), QStringLiteral("ChargeSlip #"),
                           QStringLiteral("Trans Date")});
    // Values follow the column order above. Trans Date stays a QDateTime here, while
    // Get_All_PTCharges formats it as text.
    for (const NetCharge& n : netCharges(conn, hospNum, idNum, postingDept))
        out.appendRow({n.Dept, n.Item, n.Description, n.Qty.toString(), n.Amount.toGroupedString(), n.Slip, n.Posted});
    return out;
}

RowSet Get_All_PTCharges(Connection& conn, const QString& hospNum, const QString& idNum)
{
    RowSet out(QStringList{QStringLiteral("REF. #"), QStringLiteral("Charge Date/Time"), QStringLiteral("CODE"),
                           QStringLiteral("DESCRIPTION"), QStringLiteral("QTY"), QStringLiteral("Amount"),
                           QStringLiteral("department"), QStringLiteral("room")});
    // The department is fixed at "PT". The posting time becomes month/day/year text with a 12-hour
    // clock and AM/PM.
    for (const NetCharge& n : netCharges(conn, hospNum, idNum, QStringLiteral("PT")))
        out.appendRow({n.Slip, n.Posted.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")), n.Item, n.Description,
                       n.Qty.toString(), n.Amount.toGroupedString(), n.Dept, n.Room});
    return out;
}

// Unlike netCharges, this filters by IdNum alone, not by HospNum or department, and sums every
// line of the slip and item, reversals included.
RowSet sp_VerifyPT_Charges(Connection& conn, const QString& idNum, const QString& itemId, const QString& chargeSlip)
{
    const RowSet lines = conn.query(QStringLiteral("SELECT Amount FROM billing.tbBillCharges "
                                                   "WHERE IdNum = ? AND ItemID = ? AND ChargeSlip = ?"),
                                    {idNum.trimmed(), itemId.trimmed(), chargeSlip.trimmed()});
    RowSet out(QStringList{QStringLiteral("amount")});
    // When no line matches, the result has its column but no row, rather than a row of zero.
    if (lines.isEmpty())
        return out;
    Money net;
    for (int r = 0; r < lines.rowCount(); ++r)
        net = net + Money::fromVariant(lines.value(r, 0));
    out.appendRow({net.toString()});
    return out;
}

long long ReverseLedgerLine(Connection& conn, long long chargeId, Money amount, Quantity quantity,
                            const QDateTime& transDate, const QString& userId, const QString& transType,
                            const QString& arCode)
{
    // The reversal key is taken from the billing CHARGE series before the insert. The INSERT ...
    // SELECT copies the identifying columns from the row whose ChargeID is chargeId, and writes
    // that ChargeID into ReversalOf.
    const long long reversalId = TakeSeries(conn, QStringLiteral("billing"), QStringLiteral("CHARGE"));
    // A blank AR code is stored as Null rather than as empty text.
    auto orNull = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); };
    // Every column a report groups or filters by is the reversed line's own,
    // copied by the statement itself, so the pair nets to nothing under each.
    const int written = conn.exec(
        QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, "
                       "Description, Quantity, Amount, TransType, ChargeSlip, RequestNum, TransDate, UserID, RoomID, "
                       "DoctorID, DoctorName, PostingDept, Source, ARCode, ReversalOf) "
                       "SELECT ?, HospNum, IdNum, PatientType, RevenueID, ItemID, Description, ?, ?, ?, ChargeSlip, "
                       "RequestNum, ?, ?, RoomID, DoctorID, DoctorName, PostingDept, Source, ?, ChargeID "
                       "FROM billing.tbBillCharges WHERE ChargeID = ?"),
        {reversalId, QVariant::fromValue(-quantity), QVariant::fromValue(-amount),
         transType.trimmed().isEmpty() ? QStringLiteral("C") : transType.trimmed().toUpper(),
         transDate.isValid() ? transDate : conn.serverNow(), userId.trimmed(), orNull(arCode), chargeId});
    // written is 0 when no row has that ChargeID, because the SELECT then yields nothing to
    // insert.
    if (written != 1)
        throw DbError(QStringLiteral("The ledger line %1 to reverse was not found.").arg(chargeId));
    return reversalId;
}

RowSet sp_GetPt_UpdateCharging(Connection& conn, const QString& hospNum, const QString& idNum, const QString& itemId,
                               Money amount, Quantity quantity, const QDateTime& transDate, const QString& revenueId,
                               const QString& userId, const QString& patientType, const QString& transType,
                               const QString& roomId, const QString& chargeSlip, const QString& arCode)
{
    // The patient, department, patient type and room are the charge's own
    // (ReverseLedgerLine); what the window sends for them is not needed.
    Q_UNUSED(hospNum);
    Q_UNUSED(revenueId);
    Q_UNUSED(patientType);
    Q_UNUSED(roomId);
    const QString id = idNum.trimmed(), item = itemId.trimmed(), slip = chargeSlip.trimmed();
    // A zero or negative amount is refused before the transaction, so no lock is taken for it.
    if (amount <= Money())
        throw DbError(QStringLiteral("Slip %1, item %2: the amount to cancel must be above zero.").arg(slip, item));
    return conn.transaction([&] {
        // Lock the lines first, then read the net in a statement of its own,
        // so a reversal committed while this one waited is counted.
        const RowSet locked = conn.query(
            QStringLiteral("SELECT ChargeID FROM billing.tbBillCharges WHERE IdNum = ? AND ItemID = ? AND ChargeSlip = ? "
                           "ORDER BY ChargeID")
                + conn.dialect().forUpdate(),
            {id, item, slip});
        // No lines under the slip and item means the charge was never posted, which is a different
        // refusal from a charge already cancelled.
        if (locked.isEmpty())
            throw DbError(QStringLiteral("Slip %1, item %2 was never posted to %3.").arg(slip, item, id));
        const RowSet lines = conn.query(
            QStringLiteral("SELECT ChargeID, TransType, Amount FROM billing.tbBillCharges "
                           "WHERE IdNum = ? AND ItemID = ? AND ChargeSlip = ? ORDER BY ChargeID"),
            {id, item, slip});
        Money net;
        int first = -1;
        // net sums all lines. first is the row index of the earliest non-"C" line, the one whose
        // ChargeID the reversal names.
        for (int r = 0; r < lines.rowCount(); ++r) {
            net = net + Money::fromVariant(lines.value(r, QStringLiteral("Amount")));
            if (first < 0 && lines.text(r, QStringLiteral("TransType")) != QLatin1String("C"))
                first = r;
        }
        // Example: a 1,000.00 charge already reversed by 400.00 has a net of 600.00, so cancelling
        // 600.00 passes and cancelling 1,000.00 is refused. A first below 0 means only reversal
        // lines exist.
        if (first < 0 || net < amount)
            throw DbError(QStringLiteral("Slip %1, item %2 has already been cancelled.").arg(slip, item));
        ReverseLedgerLine(conn, lines.value(first, QStringLiteral("ChargeID")).toLongLong(), amount, quantity, transDate,
                          userId, transType, arCode);
        // Success gives an empty RowSet. The reversal key that ReverseLedgerLine returns is not
        // passed on.
        return RowSet();
    });
}

RowSet LogbookChargeRevenue(Connection& conn, const QString& chargeSlip, const QString& itemId)
{
    // The LEFT OUTER JOIN with COALESCE gives blank texts, not Null, when the logbook row's
    // revenue is not in tbCoRevenueCode. When several logbook rows match, the lowest requestnum
    // decides.
    return conn.query(QStringLiteral("SELECT COALESCE(R.StockCardRevenueID, '') AS StockCardRevenueID, "
                                     "COALESCE(R.LocationID, '') AS LocationID FROM clinical_area.tbptlogbook A "
                                     "LEFT OUTER JOIN build_file.tbCoRevenueCode R ON A.RevenueID = R.RevenueID "
                                     "WHERE A.refnum = ? AND A.ptexamid = ? ORDER BY A.requestnum LIMIT 1"),
                      {chargeSlip.trimmed(), itemId.trimmed()});
}

int MarkLogbookCancelled(Connection& conn, const QString& chargeSlip, const QString& itemId)
{
    // Every logbook row of the slip and item is marked, not only the first; the count comes from
    // exec.
    return conn.exec(QStringLiteral("UPDATE clinical_area.tbptlogbook SET ResultStatus = 'R' WHERE refnum = ? AND ptexamid = ?"),
                     {chargeSlip.trimmed(), itemId.trimmed()});
}

std::optional<QString> TherapistOfSlip(Connection& conn, const QString& chargeSlip)
{
    // The slip's row with the lowest requestnum decides the therapist.
    const RowSet rows = conn.query(QStringLiteral("SELECT Therapist FROM clinical_area.tbptlogbook WHERE refnum = ? "
                                                  "ORDER BY requestnum LIMIT 1"),
                                   {chargeSlip.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(0, 0);
}

RowSet spGlobal_BilledPatients(Connection& conn, const QString& search)
{
    // Forwards unchanged, so this search returns exactly the radiology rows.
    return radiology::spGlobal_BilledPatients(conn, search);
}

} // namespace his::db::clinical_area
