#pragma once
// The account checks of opening a patient from the patient list.
#include <QString>

namespace his::db { class Connection; }

namespace app {

// The out-patient visit is charged to the patient's personal account: its
// account number is the hospital number and its Varnesk is 0. False for an
// unknown visit or a Null in any of the three.
bool IsPersonalAccount(his::db::Connection& conn, const QString& idNum);

// The department has already cleared the patient: the newest discharge
// notice of the admission carries a PT clearance date.
bool IsClearedForPT(his::db::Connection& conn, const QString& idNum);

// The account may no longer be charged from the list: its status is not
// OKAY or it has a billing date, both read as the list colours them
// (blanks around either do not count).
bool IsAccountClosed(const QString& status, const QString& billingDate);

} // namespace app
