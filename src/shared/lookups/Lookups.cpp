#include "shared/lookups/Lookups.h"
#include "his/components/CurrentUser.h"
#include "his/components/Drug.h"
#include "his/db/Connection.h"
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
    if (!Values().cnSQL)
        throw DbError(QStringLiteral("The program is not connected to the database."));
    return *Values().cnSQL;
}

// A restriction flag of a build-file row: only 0 restricts.
bool restricted(const QString& sql, const QString& code)
{
    const platform::RowSet rs = cn().query(sql, {code.trimmed()});
    return !rs.isEmpty() && rs.text(0, QStringLiteral("Unrestricted")).trimmed() == QLatin1String("0");
}

QString stockCardRevenue(const QString& type)
{
    const platform::RowSet rs = cn().query(
        QStringLiteral("SELECT COALESCE(RevenueID, '') AS RevenueID FROM build_file.tbCoRevenueCode "
                       "WHERE PTactive = 'Y' AND StockCardRevenueID = ? ORDER BY RevenueID LIMIT 1"),
        {type});
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("RevenueID")).trimmed();
}

QString loggedInEmployee()
{
    const ProgramValues& v = Values();
    if (v.objCurrentUser && !v.objCurrentUser->employeecode().isEmpty())
        return v.objCurrentUser->employeecode();
    if (!v.strCurrentEmployeeCode.isEmpty())
        return v.strCurrentEmployeeCode;
    return cn().employeeCode();
}

} // namespace

QString GetRoomClass(const QString& idNum)
{
    const platform::RowSet rs = his::db::clinical_area::PT_GetRoomClass(cn(), idNum);
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("RoomClassID"));
}

void Load_StockCardRevenue()
{
    Values().strStockCardRevenueCS = stockCardRevenue(QStringLiteral("CS"));
    Values().strStockCardRevenuePH = stockCardRevenue(QStringLiteral("PH"));
}

bool IsHMO(const QString& idNum)
{
    return his::db::clinical_area::fn_IsHMO(cn(), idNum.trimmed()) == QLatin1String("Y");
}

bool IsPNFItem(const QString& itemCode)
{
    return !his::db::station::CheckIfPNF(cn(), itemCode).isEmpty();
}

bool IsValidPHICPatient(const QString& idNum)
{
    return !his::db::station::CheckIfValidPHICPatient(cn(), idNum).isEmpty();
}

bool IsClassificationType(const QString& itemCode)
{
    return !his::db::hemodialysis::CheckClassificationType(cn(), itemCode.trimmed()).isEmpty();
}

void Get_ChargeSlipFormat(const QString& departmentCode, const QString& patientType)
{
    const platform::RowSet rs = his::db::clinical_area::spGenerateChargeSlipFormat(cn(), departmentCode, patientType);
    if (rs.isEmpty())
        throw DbError(QStringLiteral("No charge-slip number was given; nothing was saved."));
    Values().strChargeSlipFormat = rs.text(0, QStringLiteral("ChargeSlip"));
}

void Get_ServerDate()
{
    Values().dtmServerDate = cn().serverNow();
}

bool IsInventorySwitchOn()
{
    const platform::RowSet rs = cn().query(
        QStringLiteral("SELECT COALESCE(KeyValue, 0) AS KeyValue FROM inventory.tbInvSwitch WHERE IDKey = '89'"));
    return !rs.isEmpty() && rs.integer(0, QStringLiteral("KeyValue")) != 0;
}

bool IsExamRestricted(const QString& examCode)
{
    return restricted(QStringLiteral("SELECT Unrestricted FROM build_file.tbcoPTExam WHERE PTExamID = ?"), examCode);
}

bool IsItemRestricted(const QString& itemCode)
{
    return restricted(QStringLiteral("SELECT Unrestricted FROM inventory.tbInvMaster WHERE ItemID = ?"), itemCode);
}

void Get_OnHand(const QString& itemCode, const QString& locationId)
{
    Values().strOnHand = his::db::Quantity().toString();
    const platform::RowSet rs = cn().query(
        QStringLiteral("SELECT COALESCE(OnHand, 0) AS OnHand FROM inventory.tbinvent WHERE ItemID = ? AND LocationID = ?"),
        {itemCode.trimmed(), locationId.trimmed()});
    if (!rs.isEmpty())
        Values().strOnHand = his::db::Quantity::fromVariant(rs.value(0, QStringLiteral("OnHand"))).toString();
}

void PostStockCard(const QString& inventoryCode, const QString& hospNum, const QString& idNum, const QString& itemCode,
                   const QString& refNum, his::db::Quantity quantity, his::db::Money amount, const QString& unused,
                   const QString& locationId, const QString& roomId)
{
    his::components::Drug* drug = Values().objDrugSupplies;
    // Until start-up connects the supplies component, the stock card is
    // written through one on the program's connection.
    his::components::Drug fallback(Values().cnSQL);
    if (!drug)
        drug = &fallback;
    const QString now = his::components::Drug::stockCardTime(QDateTime::currentDateTime());
    drug->AppendStockCard(hospNum, idNum, itemCode, now, refNum, quantity, 0, amount, loggedInEmployee(),
                          QStringLiteral("PRN"), unused, locationId, QString(), roomId, 0, inventoryCode, inventoryCode,
                          QString(), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("O"));
}

} // namespace shared
