#pragma once
// Choosing a billed patient for late charges: an account closed to late
// charges is refused; any other patient gives the header of the receivable
// entry window (name as "Last, First Middle", the age from the birth date
// when the list has none, a blank status as "0").
#include "charging/chart/lists/BilledPatientSearch.h"
#include "charging/panel/ChargeMessage.h"

#include <optional>
#include <variant>

namespace his::db { class Connection; }

namespace receivables {

// What the receivable entry window shows and posts under.
struct ReceivablePatient {
    QString HospNum, IdNum, PatientName, Room, RoomClass, BirthDate, Age, Sex, Status, Company;
};

using ChoiceRefusal = charging::panel::ChargeMessage;

// "Last, First Middle", each part trimmed.
QString ReceivablePatientName(const charging::chart::BilledPatientRow& row);

// The refusal of a closed account, or the patient's header. Reads the
// account's Latecharges (the admission or, for any other IdNum, the visit)
// and, for a row without an age, the laboratory's age procedure.
std::variant<ChoiceRefusal, ReceivablePatient> ChooseBilledPatient(his::db::Connection& conn,
                                                                   const charging::chart::BilledPatientRow& row,
                                                                   const QString& roomClass);

} // namespace receivables
