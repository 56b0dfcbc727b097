#pragma once
// Checks a typed department (revenue) code against the department's revenue
// list and keeps what it found: the code, its description, its item flags,
// its inventory location and inventory code. A text that names no code
// exactly but starts some opens the pick list "Revenue Codes".
#include <QString>

class QWidget;

namespace shared {

class clsRevenueCode {
public:
    // The program's one instance.
    static clsRevenueCode& instance();

    // True when the code was found, or a code was chosen in the pick list;
    // the properties then describe it. False when nothing matches ("Item does
    // not exists." is shown) or the pick list was cancelled; the properties
    // keep the last code that validated.
    bool ValidateRevenue(const QString& code, QWidget* parent = nullptr);

    const QString& RevenueID() const { return m_revenueID; }
    const QString& Revenue() const { return m_revenue; }
    // "Y" when the department charges items.
    const QString& WithItems() const { return m_withItems; }
    bool SearchInventory() const { return m_searchInventory; }
    // The department's inventory location; "" when it has none.
    const QString& LocationID() const { return m_locationID; }
    const QString& InventoryCode() const { return m_inventoryCode; }

private:
    QString m_revenueID;
    QString m_revenue;
    QString m_withItems;
    bool m_searchInventory = false;
    QString m_locationID;
    QString m_inventoryCode;
};

} // namespace shared
