#pragma once
// One data row of the charge grid, as the hosts' save code reads it. Every
// cell is text; Price and Amount are held as "0.00" texts.
#include <QString>

namespace charging::panel {

// The columns of the charge grid (column 0 is the fixed column).
enum ChargeColumn {
    colDepartment = 1,      // department (revenue) code: "PT", "MD", a stock or other revenue
    colCode = 2,            // exam, drug, supply, other revenue or doctor code
    colParticular = 3,      // description
    colPrice = 4,           // unit price "0.00"
    colQuantity = 5,        // quantity
    colAmount = 6,          // amount "0.00"
    colWithItems = 7,       // hidden: the department's WithItems
    colOpenPrice = 8,       // hidden: "Y" when the item has no fixed price
    colSearchInventory = 9, // hidden: "Y" when the department searches the inventory
    colLocationID = 10,     // hidden: the department's inventory location
    colInventoryCode = 11,  // hidden: the department's inventory code
    ChargeGridCols = 12
};

struct ChargeGridRow {
    QString Department;
    QString Code;
    QString Particular;
    QString Price;
    QString Quantity;
    QString Amount;
    QString WithItems;
    QString OpenPrice;
    QString SearchInventory;
    QString LocationID;
    QString InventoryCode;

    bool isEmpty() const
    {
        return Department.trimmed().isEmpty() && Code.trimmed().isEmpty() && Particular.trimmed().isEmpty()
               && Amount.trimmed().isEmpty();
    }
    bool operator==(const ChargeGridRow&) const = default;
};

} // namespace charging::panel
