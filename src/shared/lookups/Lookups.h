#pragma once
// The small look-ups the charging windows share: the patient's room class
// and HMO account, the PNF and PHIC tests of the drug lookup, restricted
// exams and items, on-hand quantities, the inventory switch, the
// department's stock-card revenue codes, the server's clock and the
// tax-registration slip number. Each runs one statement on the program's
// connection (cnSQL) and answers, or sets one program-wide value. A failed
// statement throws his::db::DbError to the caller; none shows a message.
#include "his/db/Decimal.h"

#include <QString>

namespace his::db { class Connection; }

namespace shared {

// The room-class letter of an admission; "" for a visit, an unknown number
// or a room without a class.
QString GetRoomClass(const QString& idNum);

// Sets strStockCardRevenueCS and strStockCardRevenuePH to the department's
// active revenue codes of stock-card type CS and PH ("" when there is none).
void Load_StockCardRevenue();

// True when the (trimmed) admission or visit is on an HMO account.
bool IsHMO(const QString& idNum);

// True when the item is on the PNF list.
bool IsPNFItem(const QString& itemCode);

// True when the admission or visit is of a valid PHIC member.
bool IsValidPHICPatient(const QString& idNum);

// True when the item's classification is one the PNF check covers.
bool IsClassificationType(const QString& itemCode);

// Takes the next tax-registration slip number of the department for the
// patient-type letter ("I" admitted, "O" the others) into
// strChargeSlipFormat. Call it inside the saving transaction: a failed save
// gives the number back. Without a set-up row it throws and leaves
// strChargeSlipFormat as it was, so no save ever reuses an earlier number.
void Get_ChargeSlipFormat(const QString& departmentCode, const QString& patientType);

// Sets dtmServerDate to the database server's date and time.
void Get_ServerDate();

// True when the inventory switch (key 89) is on.
bool IsInventorySwitchOn();

// True when only the cash assessment may charge the PT exam
// (its Unrestricted is 0); False for an unknown exam.
bool IsExamRestricted(const QString& examCode);

// The same for an inventory item.
bool IsItemRestricted(const QString& itemCode);

// Sets strOnHand to the item's on-hand quantity at the location as
// Quantity text ("0.500", "-1.000"); "0.000" when the location holds no row.
void Get_OnHand(const QString& itemCode, const QString& locationId);

// Records one stock movement through the supplies drug component
// (objDrugSupplies), stamped with the workstation's time and the logged-in
// employee. A cancellation passes the quantity and amount negated.
void PostStockCard(const QString& inventoryCode, const QString& hospNum, const QString& idNum, const QString& itemCode,
                   const QString& refNum, his::db::Quantity quantity, his::db::Money amount, const QString& unused,
                   const QString& locationId, const QString& roomId);

// The look-ups the charge pricing asks, on the connection its host hands it
// (the forms above run these on cnSQL).
QString GetRoomClass(his::db::Connection& conn, const QString& idNum);
bool IsHMO(his::db::Connection& conn, const QString& idNum);
bool IsPNFItem(his::db::Connection& conn, const QString& itemCode);
bool IsValidPHICPatient(his::db::Connection& conn, const QString& idNum);
bool IsClassificationType(his::db::Connection& conn, const QString& itemCode);
bool IsItemRestricted(his::db::Connection& conn, const QString& itemCode);
// The item's on-hand quantity at the location; 0 when the location holds no row.
his::db::Quantity OnHandOf(his::db::Connection& conn, const QString& itemCode, const QString& locationId);

} // namespace shared
