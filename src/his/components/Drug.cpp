/*
 * SearchDrug clears and then reloads the current item (code, name, both selling prices) from the
 * active inventory master, first checking the location when one is given. AppendStockCard refuses
 * incomplete input before touching the database, then, in one transaction, takes a movement
 * number, inserts the stock-card row and moves the location's on-hand quantity. Both members throw
 * when no connection is set. The anonymous helpers trim the texts and either refuse a blank one or
 * store it as Null.
 */
#include "his/components/Drug.h"
#include "his/db/Connection.h"
#include "his/db/Counter.h"

#include <QDateTime>

namespace his::components {

using db::DbError;

namespace {
// One format serves both for parsing position 4 and for stockCardTime, so the two always agree; HH
// is the 24-hour clock.
const QString kStockCardTime = QStringLiteral("MM/dd/yyyy HH:mm");

// Returns the trimmed value; a blank one throws, naming the field in the message.
QString required(const QString& value, const char* what)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        throw DbError(QStringLiteral("A stock movement needs its %1.").arg(QString::fromLatin1(what)));
    return v;
}

// A blank text is stored as Null, not as an empty string.
QVariant textOrNull(const QString& value)
{
    const QString v = value.trimmed();
    return v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v);
}
} // namespace

Drug::Drug(db::Connection* connection) : m_connection(connection) {}

bool Drug::SearchDrug(QString& code, QString& location, const std::optional<QVariant>&, const std::optional<QString>&)
{
    // The current item is cleared first, so any false return or throw leaves it empty.
    DrugCode.clear();
    DrugName.clear();
    Invent = {};
    if (!m_connection)
        throw DbError(QStringLiteral("The drug component has no database connection."));
    const QString item = code.trimmed();
    if (item.isEmpty())
        return false;
    db::Connection& c = *m_connection;
    const QString where = location.trimmed();
    // The location is checked only when one is given; a blank location skips the check.
    if (!where.isEmpty()
        && c.query(QStringLiteral("SELECT LocationID FROM inventory.tbInvLocation WHERE LocationID = ?"), {where}).isEmpty())
        return false;
    const platform::RowSet rs =
        c.query(QStringLiteral("SELECT ItemID, ItemName, SellingPriceIn, SellingPriceOut FROM inventory.tbInvMaster "
                               "WHERE ItemID = ? AND Status = 'A'"),
                {item});
    if (rs.isEmpty())
        return false;
    DrugCode = rs.text(0, QStringLiteral("ItemID"));
    DrugName = rs.text(0, QStringLiteral("ItemName"));
    Invent.SellingPriceIn = db::Money::fromVariant(rs.value(0, QStringLiteral("SellingPriceIn")));
    Invent.SellingPriceOut = db::Money::fromVariant(rs.value(0, QStringLiteral("SellingPriceOut")));
    // The caller's code becomes the master's own spelling of the item code.
    code = DrugCode;
    return true;
}

QString Drug::stockCardTime(const QDateTime& when)
{
    return when.toString(kStockCardTime);
}

long long Drug::AppendStockCard(const QString& hospNum, const QString& idNum, const QString& itemId,
                                const QString& moveDate, const QString& refNum, db::Quantity quantity, int,
                                db::Money amount, const QString& userId, const QString& dosageText, const QString&,
                                const QString& locationId, const QString&, const QString& roomId, int,
                                const QString& inventoryCode, const QString&, const QString&,
                                const std::optional<QVariant>&, const std::optional<QVariant>&,
                                const std::optional<QVariant>&, const QString& moveKind)
{
    if (!m_connection)
        throw DbError(QStringLiteral("The drug component has no database connection."));
    const QString item = required(itemId, "item code");
    const QString location = required(locationId, "inventory location");
    const QString user = required(userId, "employee code");
    const QString ref = required(refNum, "reference number");
    // The kind is stored upper-cased, so "o" is recorded as "O".
    const QString kind = required(moveKind, "kind of movement").toUpper();
    if (quantity.isZero())
        throw DbError(QStringLiteral("A stock movement of item %1 needs a quantity other than zero.").arg(item));
    // The parse is strict: text with seconds or with AM or PM fails and is refused.
    const QDateTime when = QDateTime::fromString(moveDate.trimmed(), kStockCardTime);
    if (!when.isValid())
        throw DbError(QStringLiteral("The stock movement's date \"%1\" is not of the form MM/dd/yyyy hh:mm.").arg(moveDate));

    db::Connection& c = *m_connection;
    return c.transaction([&] {
        // The movement number is taken inside the same transaction call as the two writes.
        const long long id = db::TakeSeries(c, QStringLiteral("inventory"), QStringLiteral("STOCKCARD"));
        c.exec(QStringLiteral("INSERT INTO inventory.tbStockCard (MovementID, HospNum, IdNum, ItemID, MoveDate, RefNum, "
                              "Quantity, Amount, UserID, DosageText, LocationID, RoomID, InventoryCode, MoveKind) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, hospNum.trimmed(), idNum.trimmed(), item, when, ref, QVariant::fromValue(quantity),
                QVariant::fromValue(amount), user, textOrNull(dosageText), location, textOrNull(roomId),
                textOrNull(inventoryCode), kind});
        // The quantity is subtracted, so a negative (reversal) quantity adds back: with OnHand 10,
        // a quantity of 3 leaves 7 and a quantity of -3 leaves 13.
        const int moved = c.exec(QStringLiteral("UPDATE inventory.tbinvent SET OnHand = OnHand - ? "
                                                "WHERE ItemID = ? AND LocationID = ?"),
                                 {QVariant::fromValue(quantity), item, location});
        // No on-hand row at the location: one is created holding the negated quantity, so moving 3
        // out of nothing records -3.
        if (moved == 0)
            c.exec(QStringLiteral("INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES (?, ?, ?)"),
                   {item, location, QVariant::fromValue(-quantity)});
        return id;
    });
}

} // namespace his::components
