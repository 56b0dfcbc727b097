/*
 * Implements the shared look-ups. Each function without a connection argument gets cnSQL through
 * cn(), which throws when it is unset, and most of them forward to the overload that takes a
 * Connection. Each look-up runs a query or procedure: a missing row becomes "", false or a default
 * Quantity, and a non-empty result is read from its first row. Several write their answer into
 * Values() fields instead of returning it. PostStockCard is the one writer here.
 */
#include "shared/lookups/Lookups.h"
#include "his/components/CurrentUser.h"
#include "his/components/Drug.h"
#include "his/db/Connection.h"
#include "his/db/procedures/build_file/PTExam.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "his/db/procedures/hemodialysis/Classification.h"
#include "his/db/procedures/station/Pricing.h"
#include "shared/ProgramValues.h"

namespace shared {

using his::db::Connection;
using his::db::DbError;

namespace {

Connection& cn()
{
    // Throws DbError rather than dereferencing a null connection.
    if (!Values().cnSQL)
        throw DbError(QStringLiteral("The program is not connected to the database."));
    return *Values().cnSQL;
}

// A restriction flag of a build-file row: only 0 restricts.
bool restricted(Connection& conn, const QString& sql, const QString& code)
{
    // The code is trimmed before binding. With no row the answer is false, so an unknown code is
    // never restricted.
    const platform::RowSet rs = conn.query(sql, {code.trimmed()});
    return !rs.isEmpty() && his::db::build_file::IsRestrictedRow(rs, 0);
}

QString stockCardRevenue(const QString& type)
{
    // With several active codes of one type, ORDER BY and LIMIT pick the lowest RevenueID.
    // COALESCE turns a null into "", which is then trimmed.
    const platform::RowSet rs = cn().query(
        QStringLiteral("SELECT COALESCE(RevenueID, '') AS RevenueID FROM build_file.tbCoRevenueCode "
                       "WHERE PTactive = 'Y' AND StockCardRevenueID = ? ORDER BY RevenueID LIMIT 1"),
        {type});
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("RevenueID")).trimmed();
}

QString loggedInEmployee()
{
    const ProgramValues& v = Values();
    // The employee comes from the user object's code first, then strCurrentEmployeeCode, then the
    // connection. An empty value at each step falls through to the next.
    if (v.objCurrentUser && !v.objCurrentUser->employeecode().isEmpty())
        return v.objCurrentUser->employeecode();
    if (!v.strCurrentEmployeeCode.isEmpty())
        return v.strCurrentEmployeeCode;
    return cn().employeeCode();
}

} // namespace

QString GetRoomClass(Connection& conn, const QString& idNum)
{
    const platform::RowSet rs = his::db::clinical_area::PT_GetRoomClass(conn, idNum);
    // Reads the first row only; no row gives "".
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("RoomClassID"));
}

QString GetRoomClass(const QString& idNum)
{
    return GetRoomClass(cn(), idNum);
}

void Load_StockCardRevenue()
{
    // The two fields are set by separate queries; if the second throws, the first is already
    // updated.
    Values().strStockCardRevenueCS = stockCardRevenue(QStringLiteral("CS"));
    Values().strStockCardRevenuePH = stockCardRevenue(QStringLiteral("PH"));
}

bool IsHMO(Connection& conn, const QString& idNum)
{
    // Only an exact "Y" counts; any other answer is false.
    return his::db::clinical_area::fn_IsHMO(conn, idNum.trimmed()) == QLatin1String("Y");
}

bool IsHMO(const QString& idNum)
{
    return IsHMO(cn(), idNum);
}

bool IsPNFItem(Connection& conn, const QString& itemCode)
{
    // Any returned row means true; the row's contents are not read.
    return !his::db::station::CheckIfPNF(conn, itemCode).isEmpty();
}

bool IsPNFItem(const QString& itemCode)
{
    return IsPNFItem(cn(), itemCode);
}

bool IsValidPHICPatient(Connection& conn, const QString& idNum)
{
    return !his::db::station::CheckIfValidPHICPatient(conn, idNum).isEmpty();
}

bool IsValidPHICPatient(const QString& idNum)
{
    return IsValidPHICPatient(cn(), idNum);
}

bool IsClassificationType(Connection& conn, const QString& itemCode)
{
    return !his::db::hemodialysis::CheckClassificationType(conn, itemCode.trimmed()).isEmpty();
}

bool IsClassificationType(const QString& itemCode)
{
    return IsClassificationType(cn(), itemCode);
}

void Get_ChargeSlipFormat(const QString& departmentCode, const QString& patientType)
{
    const platform::RowSet rs = his::db::clinical_area::spGenerateChargeSlipFormat(cn(), departmentCode, patientType);
    // Throwing before the assignment leaves strChargeSlipFormat at its old value.
    if (rs.isEmpty())
        throw DbError(QStringLiteral("No charge-slip number was given; nothing was saved."));
    Values().strChargeSlipFormat = rs.text(0, QStringLiteral("ChargeSlip"));
}

void Get_ServerDate()
{
    // Uses the server's clock, not the workstation's.
    Values().dtmServerDate = cn().serverNow();
}

bool IsInventorySwitchOn()
{
    const platform::RowSet rs = cn().query(
        QStringLiteral("SELECT COALESCE(KeyValue, 0) AS KeyValue FROM inventory.tbInvSwitch WHERE IDKey = '89'"));
    // A missing key row and a null KeyValue both mean off; any nonzero integer means on.
    return !rs.isEmpty() && rs.integer(0, QStringLiteral("KeyValue")) != 0;
}

bool IsExamRestricted(const QString& examCode)
{
    return restricted(cn(), QStringLiteral("SELECT Unrestricted FROM build_file.tbcoPTExam WHERE PTExamID = ?"), examCode);
}

bool IsItemRestricted(Connection& conn, const QString& itemCode)
{
    return restricted(conn, QStringLiteral("SELECT Unrestricted FROM inventory.tbInvMaster WHERE ItemID = ?"), itemCode);
}

bool IsItemRestricted(const QString& itemCode)
{
    return IsItemRestricted(cn(), itemCode);
}

his::db::Quantity OnHandOf(Connection& conn, const QString& itemCode, const QString& locationId)
{
    // Both keys are trimmed, and a null OnHand reads as 0.
    const platform::RowSet rs = conn.query(
        QStringLiteral("SELECT COALESCE(OnHand, 0) AS OnHand FROM inventory.tbinvent WHERE ItemID = ? AND LocationID = ?"),
        {itemCode.trimmed(), locationId.trimmed()});
    return rs.isEmpty() ? his::db::Quantity() : his::db::Quantity::fromVariant(rs.value(0, QStringLiteral("OnHand")));
}

void Get_OnHand(const QString& itemCode, const QString& locationId)
{
    Values().strOnHand = OnHandOf(cn(), itemCode, locationId).toString();
}

void PostStockCard(const QString& inventoryCode, const QString& hospNum, const QString& idNum, const QString& itemCode,
                   const QString& refNum, his::db::Quantity quantity, his::db::Money amount, const QString& unused,
                   const QString& locationId, const QString& roomId)
{
    // The fallback is a local, so it exists only for this call.
    his::components::Drug* drug = Values().objDrugSupplies;
    // Until start-up connects the supplies component, the stock card is
    // written through one on the program's connection.
    his::components::Drug fallback(Values().cnSQL);
    if (!drug)
        drug = &fallback;
    // The timestamp uses the workstation clock, formatted by Drug::stockCardTime.
    const QString now = his::components::Drug::stockCardTime(QDateTime::currentDateTime());
    // The inventory code fills two parameters. "PRN" and the closing "O" are the same for every
    // posting made here.
    drug->AppendStockCard(hospNum, idNum, itemCode, now, refNum, quantity, 0, amount, loggedInEmployee(),
                          QStringLiteral("PRN"), unused, locationId, QString(), roomId, 0, inventoryCode, inventoryCode,
                          QString(), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("O"));
}

} // namespace shared
