#pragma once
// The older posting window's rules without widgets: how its boxes read as
// numbers, how its slip number is written, and the save of a batch under one
// new charge-slip number in one transaction.
#include "his/db/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace his::db { class Connection; }

namespace charging::chart {

// "C" + the counter in the picture "0#######" + "P": one leading zero below
// eight digits (1234 gives C01234P, 12345678 gives C12345678P). The same
// counter numbers the chart window's slips (ChargeSlipText).
QString PictureSlipText(long long counter);

// The number at the start of a box's text, grouping commas included
// ("1,500.00" is 1500, "12 pcs" is 12); a text that does not start with a
// number reads 0. Decimals past the scale are dropped.
his::db::Money LeadingMoney(const QString& text);
his::db::Quantity LeadingQuantity(const QString& text);
// True when the whole text (blanks aside) is an amount in cents that the
// ledger can hold: "1500", "1,500.00". "12abc", "1.005" and "" are not.
bool IsPriceText(const QString& text);

// A total written as a plain number: no grouping, no trailing zeros
// ("1250.1", "1500", "0").
QString PlainNumber(his::db::Money amount);
QString PlainNumber(his::db::Quantity quantity);

// One examination of the batch, as confirmed in the quantity and price dialog.
struct BatchLine {
    QString Code;
    QString Description;
    his::db::Quantity Qty;
    his::db::Money UnitPrice;
    // Quantity times unit price, to the cent.
    his::db::Money Amount() const { return his::db::multiply(UnitPrice, Qty); }
};

// The batch total: the exact sum of the lines' amounts.
his::db::Money BatchTotal(const QVector<BatchLine>& lines);

struct BatchPostingInput {
    QString HospNum;
    QString IdNum;
    QString PatientType;   // "I" or "O"
    QString RoomID;        // "OPD" for an out-patient
    QString DoctorID;
    QString EmployeeCode;  // who posts
    QDateTime ChargeTime;  // the workstation's clock at the save
    QVector<BatchLine> Lines;
};

struct BatchPostingOutcome {
    QString ChargeSlipNo;
    QStringList RequestNums;  // one per line, in order
};

// Posts every line through the nursing station's charging procedure under
// one charge-slip number taken from the shared counter, all in one retried
// transaction (joining one already open). A posting user without the
// charging right, a missing counter row, an empty batch or any failing line
// throws his::db::DbError; nothing of the batch is left in the database then
// and the counter keeps its number.
BatchPostingOutcome PostBatch(his::db::Connection& conn, const BatchPostingInput& input);

} // namespace charging::chart
