/*
 * Checks and posts the charges of a cash request. CheckCashCharges refuses input with no coded
 * row, or with a coded row whose quantity or amount text does not parse. SaveCashCharges then
 * requires the Charging right and, in one transaction, posts each coded row through
 * sp_Save_PTCashPatient. It returns how many rows it posted. Both functions skip rows with a blank
 * code, so the check and the save see the same rows.
 */
#include "cash/communications/CashChargeSave.h"
#include "his/db/Connection.h"
#include "his/db/Decimal.h"
#include "his/db/procedures/clinical_area/CashPosting.h"
#include "shared/rights/RightGuard.h"

namespace cash {

namespace {

using charging::panel::ChargeMessage;
using platform::ui::MsgBoxStyle;

bool coded(const CashChargeRow& r) { return !r.Code.trimmed().isEmpty(); }

ChargeMessage unreadable(const QString& what, const CashChargeRow& r, const QString& text)
{
    return {QStringLiteral("The %1 of %2 cannot be read: \"%3\".").arg(what, r.Code.trimmed(), text),
            MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation, QStringLiteral("Message")};
}

} // namespace

std::optional<ChargeMessage> CheckCashCharges(const CashChargeInput& input)
{
    // The blank check runs before the parse checks, so an all-blank grid gets the blank message
    // rather than a parse message.
    if (std::none_of(input.Rows.begin(), input.Rows.end(), coded))
        return ChargeMessage{QStringLiteral("Can't Save Blank transactions !"), MsgBoxStyle::OKOnly,
                             QStringLiteral("Message")};
    for (const CashChargeRow& r : input.Rows) {
        if (!coded(r))
            continue;
        // The first unreadable coded row names the message, quantity before amount; for example,
        // "The quantity of C1 cannot be read: "x"."
        if (!his::db::Quantity::parse(r.Quantity))
            return unreadable(QStringLiteral("quantity"), r, r.Quantity);
        if (!his::db::Money::parse(r.Amount))
            return unreadable(QStringLiteral("amount"), r, r.Amount);
    }
    return std::nullopt;
}

int SaveCashCharges(his::db::Connection& conn, const CashChargeInput& input)
{
    return conn.transaction([&] {
        // The right is checked inside the transaction, so a refusal throws before any row is
        // posted.
        shared::RequireRight(conn, input.UserID, shared::Right::Charging);
        int posted = 0;
        for (const CashChargeRow& r : input.Rows) {
            if (!coded(r))
                continue;
            his::db::clinical_area::CashPatientCharge c;
            c.HospNum = input.HospNum;
            c.IdNum = input.IdNum;
            c.ItemID = r.Code;
            // A row that passed CheckCashCharges always parses here; the default zero applies only
            // to unchecked input.
            c.Amount = his::db::Money::parse(r.Amount).value_or(his::db::Money());
            c.Qty = his::db::Quantity::parse(r.Quantity).value_or(his::db::Quantity());
            c.UserID = input.UserID;
            c.PatientType = input.PatientType.trimmed();
            c.RoomID = input.RoomID;
            c.DoctorID = input.DoctorID;
            c.DoctorName = input.DoctorName;
            c.Reference = input.Reference;
            his::db::clinical_area::sp_Save_PTCashPatient(conn, c);
            ++posted;
        }
        // The count equals the number of posting calls made, that is, the coded rows only.
        return posted;
    });
}

} // namespace cash
