#pragma once
// The small rules of the cash windows, without widgets: which list a
// patient type searches, whether a picked admission may be assessed, the
// room class a pick leaves, the age from a birth date, and what the status
// window refuses.
#include "charging/panel/ChargeMessage.h"

#include <QDate>
#include <QString>
#include <optional>

namespace cash {

// The kind of cash-patient list for a patient type: "I" "1", "O" "2", "W" "3".
QString ListKindOf(const QString& patientType);

// "Patient is not Under Cash Basis. Use Post Charges Option." for an
// admission (all-digit IdNum) whose OkeyPT is on, except at client site "DOV";
// a Null OkeyPT (or no flags row) passes.
std::optional<charging::panel::ChargeMessage> CashBasisRefusal(const QString& idNum, const QString& clientName,
                                                               std::optional<bool> okeyPT);

// The room class of a picked patient: "A" for an empty IdNum, a visit
// (ending in "B") or a walk-in ("W" and digits), who are priced as
// out-patients; an admission's own room class when it is known; else ""
// (no class: nothing is priced by a letter another patient left behind).
QString RoomClassOfPick(const QString& idNum, const std::optional<QString>& admissionRoomClass);

// Whole years of 365 days from the birth date to today (rounded down).
int AgeInYears(const QDate& birth, const QDate& today);
// The birth-date box's text "MM/dd/yyyy": nullopt for an untouched box
// ("/  /"), an invalid QDate for digits that form no date.
std::optional<QDate> BirthDateOf(const QString& maskedText);

// The status window's guards on a row's STATUS (trimmed): a revoked row
// can be neither revoked nor reprinted, a processed one ("OR", upper case)
// not revoked.
std::optional<charging::panel::ChargeMessage> RevokeRefusal(const QString& status);
std::optional<charging::panel::ChargeMessage> ReprintRefusal(const QString& status);

} // namespace cash
