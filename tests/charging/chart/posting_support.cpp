/*
 * Builds grid rows and posting inputs for the posting tests, and reads back the database state
 * that a save touches. That state is the slip and lab number counters, row counts of the tables a
 * save writes, and one slip's ledger lines. A test fixes the next numbers with SetCounters and
 * snapshots with ReadCounters and ReadWritten before a save. It then compares the same snapshots
 * after the save. Input wraps rows made by Row in a fixed header; only HospNum comes from the
 * database.
 */
#include "posting_support.h"

namespace posting_test {

charging::panel::ChargeGridRow Row(const char* dept, const char* code, const char* particular, const char* qty,
                                   const char* amount, const char* location, const char* invCode)
{
    charging::panel::ChargeGridRow r;
    r.Department = QString::fromUtf8(dept);
    r.Code = QString::fromUtf8(code);
    r.Particular = QString::fromUtf8(particular);
    // As the grid holds them: nothing where nothing was entered.
    r.Quantity = his::db::Quantity::parse(QString::fromUtf8(qty));
    r.Amount = his::db::Money::parse(QString::fromUtf8(amount));
    // Price is a copy of Amount, not Amount divided by quantity: Row(..., "2", "150.00") holds
    // 150.00 in both.
    r.Price = r.Amount;
    r.LocationID = QString::fromUtf8(location);
    r.InventoryCode = QString::fromUtf8(invCode);
    return r;
}

Counters ReadCounters(his::db::Connection& conn)
{
    Counters c;
    // The PT counters live on the row with RowNo = 1, and both values are read from the first
    // result row.
    const auto a = conn.query(QStringLiteral("SELECT ChargeSlip, Labnum FROM clinical_area.tbPTChargeSlip WHERE RowNo = 1"));
    c.ChargeSlip = a.integer(0, QStringLiteral("ChargeSlip"));
    c.Labnum = a.integer(0, QStringLiteral("Labnum"));
    // The PT department's IPD and OPD slip counters are read too, so a comparison also catches a
    // save that moved them.
    const auto b = conn.query(
        QStringLiteral("SELECT IPDSlip, OPDSlip FROM clinical_area.tbChargeSlipSetUp WHERE DepartmentCode = 'PT'"));
    c.IPDSlip = b.integer(0, QStringLiteral("IPDSlip"));
    c.OPDSlip = b.integer(0, QStringLiteral("OPDSlip"));
    return c;
}

void SetCounters(his::db::Connection& conn, long long chargeSlip, long long labnum)
{
    // Only the RowNo 1 row is written, and IPDSlip and OPDSlip keep their values;
    // SetCounters(conn, 5000, 100) is what makes the window tests expect slip "C5000P".
    conn.exec(QStringLiteral("UPDATE clinical_area.tbPTChargeSlip SET ChargeSlip = ?, Labnum = ? WHERE RowNo = 1"),
              {chargeSlip, labnum});
}

Written ReadWritten(his::db::Connection& conn)
{
    Written w;
    // These are whole-table counts, not per slip, so two equal snapshots mean a save wrote nothing
    // anywhere.
    w.Ledger = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")).toLongLong();
    w.Logbook = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook")).toLongLong();
    w.StockCard = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM inventory.tbStockCard")).toLongLong();
    w.Audit = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail")).toLongLong();
    // OnHand is summed through the dialect's sumCents and read as an integer, so a stock deduction
    // shows as a changed total even when no row count changes.
    w.OnHandUnits = conn.scalar(QStringLiteral("SELECT ") + conn.dialect().sumCents(QStringLiteral("OnHand"))
                                + QStringLiteral(" FROM inventory.tbinvent")).toLongLong();
    return w;
}

QStringList SlipLines(his::db::Connection& conn, const QString& slip)
{
    // The slip number is bound as a parameter, and ChargeID order gives the order the tests
    // compare lines in.
    const auto rows = conn.query(QStringLiteral("SELECT RevenueID, ItemID, Quantity, Amount FROM billing.tbBillCharges "
                                                "WHERE ChargeSlip = ? ORDER BY ChargeID"),
                                 {slip});
    QStringList out;
    // Each ledger row becomes one string: department, item, quantity text and money text, joined
    // by single spaces.
    for (int r = 0; r < rows.rowCount(); ++r)
        out << QStringList{rows.text(r, 0), rows.text(r, 1),
                           charging::panel::QuantityText(his::db::Quantity::fromVariant(rows.value(r, 2))),
                           his::db::Money::fromVariant(rows.value(r, 3)).toString()}
                   .join(u' ');
    return out;
}

charging::chart::PostingInput Input(his::db::Connection& conn, const QString& idNum,
                                    QVector<charging::panel::ChargeGridRow> rows)
{
    charging::chart::PostingInput in;
    // An ID ending in 'B' is taken as an outpatient visit: HospNum comes from tbOutPatient and the
    // room is "OPD". Any other ID is looked up in tbPatient as an admission with room "401".
    const bool visit = idNum.endsWith(QLatin1Char('B'));
    in.HospNum = conn.scalar(visit ? QStringLiteral("SELECT HospNum FROM patient_data.tbOutPatient WHERE IdNum = ?")
                                   : QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"),
                             {idNum})
                     .toString();
    in.IdNum = idNum;
    in.RoomID = visit ? QStringLiteral("OPD") : QStringLiteral("401");
    // The remaining header fields are fixed values that are the same for every posting built here.
    in.PatientName = QStringLiteral("DELA CRUZ, JUAN");
    in.DoctorID = QStringLiteral("295");
    in.DoctorName = QStringLiteral("DR. SANTOS");
    in.ReferringDocID = QStringLiteral("296");
    in.Therapist = QStringLiteral("MARIA REYES, PTRP");
    in.PostingUserID = QStringLiteral("0001");
    in.StockCardUserID = QStringLiteral("0001");
    in.StockRevenueCS = QStringLiteral("CS");
    in.StockRevenuePH = QStringLiteral("PH");
    // The rows were taken by value, so they are moved in without another copy.
    in.Rows = std::move(rows);
    return in;
}

} // namespace posting_test
