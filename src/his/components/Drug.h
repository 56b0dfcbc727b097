#pragma once
// The drug component: the hospital's medicines and supplies and their stock
// card. The program keeps two instances (objDrug for the drug and supply
// lookup, objDrugSupplies for the stock card). This unit holds the stock
// card: AppendStockCard records one movement of an item at an inventory
// location and moves the location's on-hand quantity with it.
#include "his/db/Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace his::db { class Connection; }

namespace his::components {

// The selling prices of the current item: for admitted patients and for
// the others (out-patient visits, walk-ins).
struct DrugInvent {
    db::Money SellingPriceIn;
    db::Money SellingPriceOut;
};

class Drug {
public:
    explicit Drug(db::Connection* connection = nullptr);

    // Finds an active item of the inventory master by its exact code
    // (blanks trimmed) and makes it the current item: True when found, the
    // code then written back as the master holds it. The location must be
    // one of the inventory's locations when given; the item need not have
    // stock there. The last two arguments are accepted and not used. False:
    // no such item (or location); the current item is emptied.
    bool SearchDrug(QString& code, QString& location, const std::optional<QVariant>& unused3 = std::nullopt,
                    const std::optional<QString>& idNum = std::nullopt);

    // The current item (empty until a search found one).
    QString DrugCode;
    QString DrugName;
    DrugInvent Invent;

    db::Connection* connection() const { return m_connection; }
    void setConnection(db::Connection* connection) { m_connection = connection; }

    // Appends one stock movement, given as the component's 22 positional
    // values:
    //   1 hospital number, 2 admission or visit number, 3 item code,
    //   4 date and time of the movement as "MM/dd/yyyy hh:mm" (hours 00-23),
    //   5 reference (the charge-slip number), 6 quantity, 8 amount
    //     (both negative for a reversal), 9 employee code, 10 dosage text,
    //   12 inventory location, 14 room, 16 inventory code (17 repeats it),
    //   22 kind of movement ("O": out to a patient).
    // Positions 7, 11, 13, 15, 17 to 21 carry nothing and are dropped.
    // The location's on-hand quantity goes down by the quantity (a reversal
    // brings it back up); an item without an on-hand row at the location
    // gets one. Both writes land together or not at all (joining the
    // caller's transaction when one is open). A zero quantity, an unreadable
    // date, or a missing item, location, employee or reference is refused.
    // Returns the movement's number.
    long long AppendStockCard(const QString& hospNum, const QString& idNum, const QString& itemId,
                              const QString& moveDate, const QString& refNum, db::Quantity quantity, int unused7,
                              db::Money amount, const QString& userId, const QString& dosageText,
                              const QString& unused11, const QString& locationId, const QString& unused13,
                              const QString& roomId, int unused15, const QString& inventoryCode,
                              const QString& inventoryCode2, const QString& unused18,
                              const std::optional<QVariant>& unused19, const std::optional<QVariant>& unused20,
                              const std::optional<QVariant>& unused21, const QString& moveKind);

    // The date-time text of position 4.
    static QString stockCardTime(const QDateTime& when);

private:
    db::Connection* m_connection = nullptr;
};

} // namespace his::components
