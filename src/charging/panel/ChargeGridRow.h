#pragma once
// One data row of the charge grid, typed. The panel keeps its rows as these
// and the grid draws them; the hosts' save code reads them as they are.
#include "his/db/Decimal.h"

#include <QString>
#include <optional>

namespace charging::panel {

// The columns of the charge grid (column 0 is the fixed column).
enum ChargeColumn {
    colDepartment = 1,      // department (revenue) code: "PT", "MD", a stock or other revenue
    colCode = 2,            // exam, drug, supply, other revenue or doctor code
    colParticular = 3,      // description
    colPrice = 4,           // unit price
    colQuantity = 5,        // quantity
    colAmount = 6,          // amount
    colWithItems = 7,       // hidden: the department charges stock items
    colOpenPrice = 8,       // hidden: the item has no fixed price
    colSearchInventory = 9, // hidden: the department searches the inventory
    colLocationID = 10,     // hidden: the department's inventory location
    colInventoryCode = 11,  // hidden: the department's inventory code
    ChargeGridCols = 12
};

struct ChargeGridRow {
    QString Department;
    QString Code;
    QString Particular;
    std::optional<his::db::Money> Price;        // none until a look-up prices the row
    std::optional<his::db::Quantity> Quantity;  // none until one is entered
    std::optional<his::db::Money> Amount;       // none until computed or typed
    bool WithItems = false;
    bool OpenPrice = false;  // Amount opens for typing on this row
    bool SearchInventory = false;
    QString LocationID;
    QString InventoryCode;
    // A fee row: its doctor's name as the fee frame writes it, whichever way
    // the row was entered (empty: the row's particular names the doctor).
    QString FeeDoctorName;

    // Nothing to charge: no department, code, particular or amount.
    bool isEmpty() const;
    // A professional fee: a row of the department "MD".
    bool isFeeRow() const;
    // Takes an amount typed for the row. A fee row is charged by its amount
    // alone, as the fee frame writes it: price and amount the fee, quantity
    // 1 (the ledger needs one). Any other row keeps its price and quantity.
    void TakeAmount(his::db::Money amount);
    // The doctor the row is charged under: a fee row is its own doctor's
    // (its code and name), any other row the requesting doctor's given.
    struct Doctor {
        QString ID;
        QString Name;
    };
    Doctor ChargedDoctor(const QString& requestingID, const QString& requestingName) const;
    // The text the grid shows in column `col`: money as "0.00", a quantity
    // as typed ("2", "2.5"), a flag as "Y" or "N" once the row has a
    // department.
    QString cellText(int col) const;
    bool operator==(const ChargeGridRow&) const = default;
};

// "1500.000" -> "1500", "2.500" -> "2.5": a quantity as a user types it.
QString QuantityText(his::db::Quantity quantity);

} // namespace charging::panel
