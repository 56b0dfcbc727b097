#pragma once
// PATIENT_DATA: what a late charge needs of a billed admission (tbPatient,
// an all-digit IdNum) or out-patient visit (tbOutPatient, any other IdNum):
// whether its account still takes late charges, and its account's company.
#include "his/db/Connection.h"

#include <optional>

namespace his::db::patient_data {

enum class LateChargeState {
    Open,    // Latecharges 1 or Null
    Closed,  // Latecharges 0: the account no longer takes late charges
    NoRow    // the IdNum names no admission or visit
};

LateChargeState LateChargesOf(Connection& conn, const QString& idNum);

// The company of the admission's or visit's own account (AccountNum1 of an
// admission, AccountNum of a visit); nullopt when the patient has no row,
// no account, or the account no company row. A Null company reads "".
std::optional<QString> CompanyOfPatientAccount(Connection& conn, const QString& idNum);

} // namespace his::db::patient_data
