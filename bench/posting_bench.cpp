// Saving a 20-row charge grid (14 procedures and 6 supplies) through the
// posting, against the bare inserts of the same rows (ledger, logbook, stock
// card, on-hand and audit rows with keys already known) in one transaction
// through the engine's own client. Wall and CPU time are printed. Both sides
// add rows for one patient that no other benchmark reads.
#include "charging/chart/ChargePosting.h"
#include "his/db/Connection.h"
#include "his/db/Counter.h"
#include "his/db/demo/DemoCases.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <memory>

using namespace his::db;

namespace {

Connection& db() { return ::bench::BenchDatabase(); }
using namespace ::bench;

const QString kIdNum = QString::fromLatin1(his::db::demo::cases::OpenWardD);

// Builds one charge-grid row of quantity 1 whose amount equals its price; a non-empty location
// marks a stock item and makes its code the inventory code, while an empty location leaves the
// inventory code empty.
charging::panel::ChargeGridRow row(const QString& dept, const QString& code, const QString& particular,
                                   const QString& amount, const QString& location = {})
{
    charging::panel::ChargeGridRow r;
    r.Department = dept;
    r.Code = code;
    r.Particular = particular;
    r.Quantity = Quantity::fromWhole(1);
    r.Price = Money::parse(amount);
    r.Amount = r.Price;
    r.LocationID = location;
    r.InventoryCode = location.isEmpty() ? QString() : code;
    return r;
}

charging::chart::PostingInput twentyRows()
{
    charging::chart::PostingInput in;
    // The hospital number is read from the admission, so both sides post against the patient the
    // demo case already holds.
    in.HospNum = db().scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"), {kIdNum}).toString();
    in.IdNum = kIdNum;
    in.RoomID = QStringLiteral("401");
    in.PatientName = QStringLiteral("BENCH, PATIENT");
    in.DoctorID = QStringLiteral("295");
    in.DoctorName = QStringLiteral("DR. BENCH");
    in.ReferringDocID = QStringLiteral("296");
    in.Therapist = QStringLiteral("THERAPIST, PTRP");
    in.PostingUserID = QStringLiteral("0001");
    in.StockCardUserID = QStringLiteral("0001");
    in.StockRevenueCS = QStringLiteral("CS");
    in.StockRevenuePH = QStringLiteral("PH");
    // Fourteen procedures without a location, then six supplies at CSR: 20 rows, and only the six
    // supplies go through the stock statements below.
    for (int i = 0; i < 14; ++i)
        in.Rows.push_back(row(QStringLiteral("PT"), QStringLiteral("1001"), QStringLiteral("HOT PACK"), QStringLiteral("150.00")));
    for (int i = 0; i < 6; ++i)
        in.Rows.push_back(row(QStringLiteral("CS"), QStringLiteral("SUP001"), QStringLiteral("ELASTIC BANDAGE"),
                              QStringLiteral("85.75"), QStringLiteral("CSR")));
    return in;
}


// The same rows inserted bare in one transaction, with keys far above
// anything the program hands out so the two never meet.
void bareInserts(const charging::chart::PostingInput& in)
{
    // The key is static, so each call continues from the last one and no key repeats within a run;
    // its start moves with the clock between runs, e.g. a clock of 123456789 ms modulo 1e9 gives
    // 9,123,456,789,000.
    static long long key = 9'000'000'000'000LL + QDateTime::currentMSecsSinceEpoch() % 1'000'000'000LL * 1000;
    BareClient& b = Bare();
    b.begin();
    const QDateTime now = QDateTime::currentDateTime();
    // One charge slip per save, shared by all its rows; it takes a key of its own before the rows
    // take theirs.
    const QString slip = QStringLiteral("B%1").arg(++key % 100000000000LL);
    for (const auto& r : in.Rows) {
        const QVariant quantity = QVariant::fromValue(*r.Quantity);
        const QVariant amount = QVariant::fromValue(*r.Amount);
        // Each row takes a fresh key, used as the charge ID and again as the stock movement ID or
        // the audit ID, depending on the row's branch below.
        const long long k = ++key;
        const QString req = QStringLiteral("BR%1").arg(k % 1000000000000000LL);
        b.run(QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, "
                             "ItemID, Description, Quantity, Amount, TransType, ChargeSlip, RequestNum, TransDate, "
                             "UserID, RoomID, DoctorID, DoctorName, PostingDept, Source) "
                             "VALUES (?, ?, ?, 'I', ?, ?, ?, ?, ?, 'D', ?, ?, ?, ?, ?, ?, ?, 'PT', 'D')"),
              {k, in.HospNum, in.IdNum, r.Department, r.Code, r.Particular, quantity, amount, slip, req, now,
               in.PostingUserID, in.RoomID, in.DoctorID, in.DoctorName});
        b.run(QStringLiteral("INSERT INTO clinical_area.tbptlogbook (requestnum, refnum, ptexamid, RevenueID, "
                             "Description, HospNum, IdNum, PatientType, Quantity, Amount, TransDate, UserID, DoctorID, "
                             "Therapist, ReferringDocID, RoomID, Source, ResultStatus, result) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'I', ?, ?, ?, ?, ?, ?, ?, ?, 'D', '', '')"),
              {req, slip, r.Code, r.Department, r.Particular, in.HospNum, in.IdNum, quantity, amount, now,
               in.PostingUserID, in.DoctorID, in.Therapist, in.ReferringDocID, in.RoomID});
        if (r.Department == QLatin1String("CS")) {
            b.run(QStringLiteral("INSERT INTO inventory.tbStockCard (MovementID, HospNum, IdNum, ItemID, MoveDate, "
                                 "RefNum, Quantity, Amount, UserID, DosageText, LocationID, RoomID, InventoryCode, "
                                 "MoveKind) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'PRN', ?, ?, ?, 'O')"),
                  {k, in.HospNum, in.IdNum, r.Code, now, slip, quantity, amount, in.StockCardUserID,
                   r.LocationID, in.RoomID, r.InventoryCode});
            b.run(QStringLiteral("UPDATE inventory.tbinvent SET OnHand = OnHand - ? WHERE ItemID = ? AND LocationID = ?"),
                  {quantity, r.Code, r.LocationID});
        } else {
            b.run(QStringLiteral("INSERT INTO clinical_area.tbPT_AuditTrail (AuditID, TRANSDATE, DeptCode, EmployeeID, "
                                 "Remarks) VALUES (?, ?, 'PT', ?, ?)"),
                  {k, now, in.PostingUserID, QStringLiteral("bench")});
        }
    }
    // All the rows commit together, matching a single-transaction save.
    b.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Connection& c = db();
    const auto in = twentyRows();
    // A refused input stops the program with status 1 before anything is written or timed, and
    // prints the refusal's text.
    if (auto refusal = charging::chart::CheckPosting(in)) {
        std::printf("the save is refused: %s\n", qPrintable(refusal->Text));
        return 1;
    }
    // Capturing the statements runs one real save, so the patient holds one more set of rows
    // before the timing starts.
    const auto seen = Capture([&] { charging::chart::PostCharges(c, in); });
    // Every timed call on either side adds its rows again; the program's side posts through the
    // connection, the bare side through the engine's own client.
    const Figure f = Compare(
        "20-row charge save", [&] { charging::chart::PostCharges(c, in); }, [&] { bareInserts(in); }, {2, 7, 20, 1.0});
    // The program's count comes from the capture above, while the bare count is fixed text that
    // holds only while the branch in bareInserts keeps its statement counts and the grid keeps its
    // 14 and 6 rows.
    Print(f, {1.5, 0}, std::to_string(seen.size()) + " statements in the program's save, 66 bare");
    return 0;
}
