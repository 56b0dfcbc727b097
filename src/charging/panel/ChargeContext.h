#pragma once
// What a charging window hands its charge-entry panel: the patient being
// charged, the hospital's switches the charging rules read, the department's
// stock-card revenues, the inventory switch, the employee, and the
// connection and components the look-ups run on. Each window keeps its own,
// so two windows open on two patients price and post each for its own
// patient. The program-wide values are read only where a window builds its
// context (FromProgramValues).
#include "charging/panel/RateRule.h"

#include <QString>

namespace his::components {
class CodeSearch;
class Drug;
class ListDrugs;
}
namespace his::db { class Connection; }

namespace charging::panel {

struct ChargeContext {
    // ---- the patient
    QString IdNum;        // admission number, or an out-patient visit's number ending in "B"
    QString HospNum;
    QString PatientType;  // "I", "O" or "W"
    // The patient's room-class letter. The rate rule may look up or set
    // another (strRoomClass of the old program); it then stays here, for this
    // window's later look-ups only.
    QString RoomClass;

    // ---- the switches the charging rules read
    RateSwitches Rates;
    bool AllowZeroOnHand = false;   // refuse stock items without stock
    bool ActivatePNF = false;       // ask before charging an item off the PNF list
    bool IsAllowDiagnosis = false;  // the PT diagnosis frame is shown and required
    // The grid holds rows of a ward request: a validated department keeps
    // the requested description.
    bool RequestMode = false;

    // ---- stock
    QString StockCardRevenueCS;  // the department's stock-card revenue codes
    QString StockCardRevenuePH;
    bool InventorySwitch = false;  // blnInventorySwitch, read when the window loaded

    // ---- who acts, and on what
    QString EmployeeCode;  // the logged-in employee
    his::db::Connection* Connection = nullptr;
    // The components the look-ups use; a null one is replaced by one of the
    // panel's own on the connection.
    his::components::CodeSearch* CodeSearch = nullptr;    // objCodeSearch
    his::components::Drug* Drug = nullptr;                // objDrug
    his::components::ListDrugs* DrugList = nullptr;       // objListDrugsSupplies

    // The running program's switches, stock-card revenues, employee,
    // connection and components; the patient and the inventory switch are
    // the window's to fill.
    static ChargeContext FromProgramValues();

    bool operator==(const ChargeContext&) const = default;
};

} // namespace charging::panel
