#pragma once
// The cancellation of one posted charge, for every window that lists posted
// charges and cancels them. A cancellation is money: the logbook "R", the
// reversal on the account (or, for a stock item, the negative stock movement
// with its ledger reversal) and the audit entry are written in one retried
// transaction, so they land together or not at all. A charge cancelled
// meanwhile at another workstation is refused by the reversal itself and
// never reversed twice.
//
// The windows differ in the way (CancellationWay): which procedure posts the
// reversal, whether the logbook and stock steps run, whose audit entry it is.
#include "charging/panel/ChargeMessage.h"
#include "his/db/Decimal.h"
#include "shared/rights/RightCodes.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace his::db { class Connection; }

namespace charging::chart {

// One row of a charge list, as its cells read.
struct ChargeToCancel {
    QString HospNum;
    QString IdNum;
    QString Department;  // blank: "PT"
    QString ItemCode;
    QString Quantity;    // as displayed: "2", "1.000"
    QString Amount;      // as displayed: "1,250.00"
    QString ChargeSlip;
};

// Who cancels, and for which patient context.
struct CancellationActor {
    QString EmployeeCode;
    QString PatientType;
    QString RoomID;
};

// The reversal's values, in the order of the charging procedure.
struct ChargeReversal {
    QString HospNum, IdNum, ItemCode;
    his::db::Money Amount;
    his::db::Quantity Quantity;
    QDateTime TransDate;
    QString Department, UserID, PatientType, TransType, RoomID, ChargeSlip, ARCode;
};

// What differs between the windows that cancel.
struct CancellationWay {
    // Posts the reversal on the account (default: the department's charging
    // procedure).
    std::function<void(his::db::Connection&, const ChargeReversal&)> PostReversal;
    bool MarkLogbook = true;    // the logbook row becomes "R"
    bool StockReversal = true;  // a stock item is reversed on its stock card
    // Whose audit entry (empty: the cancelling employee), and its remarks
    // (empty: CancellationAuditText); no entry at all when Audit is false.
    bool Audit = true;
    QString AuditEmployee;
    std::function<QString(const QString& chargeSlip, const QString& itemCode)> AuditText;
    // What the list says after a cancellation (empty: nothing).
    QString DoneMessage = QStringLiteral("Data Successfully Revoked.");
    // The right a user needs to cancel (none: any user of the window).
    std::optional<shared::Right> Right = shared::Right::ListOfCharges;

    static CancellationWay ChartWindow();
};

using CancellationRefusal = charging::panel::ChargeMessage;

// The department of a list row: its cell trimmed, "PT" when blank.
QString CancellationDepartment(const QString& cell);

// Asked before the confirmation: the user's right, the numbers of the row,
// and the verified total of the charge (zero or less is refused; no verified
// row lets the cancellation go on).
std::optional<CancellationRefusal> CheckCancellation(his::db::Connection& conn, const ChargeToCancel& charge,
                                                     const CancellationActor& actor, const CancellationWay& way);

// The audit remarks of a cancelled charge.
QString CancellationAuditText(const QString& chargeSlip, const QString& itemCode);

// Writes the cancellation in one transaction; throws (nothing written) when
// any step fails, the charge was cancelled meanwhile included. The right is
// checked again here, since a list is not the only way to reach it.
void CancelCharge(his::db::Connection& conn, const ChargeToCancel& charge, const CancellationActor& actor,
                  const CancellationWay& way);

} // namespace charging::chart
