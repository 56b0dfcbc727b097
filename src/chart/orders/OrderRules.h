#pragma once
// The rules of ordering exams, without widgets: the STAT the clock proposes,
// the price text of a row, the patient type of an order, and whether the
// account lets a department's exam be ordered.
#include "his/db/Decimal.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <map>
#include <optional>

namespace his::db { class Connection; }

namespace chart::orders {

// "Y" (stat) after 18:00:00 and before 06:00:00, "N" otherwise; the two
// bounds themselves are routine. Every day alike.
QString StatByClock(const QTime& time);

// The price as the orders grid shows it: a decimal number with a point, no
// grouping and no trailing zeros, after a blank when not negative (150 gives
// " 150", 150.50 " 150.5").
QString AmountText(his::db::Money amount);

// Why the order entry refuses to save: the codes typed that found no exam,
// named in the order of their rows.
QString UnfoundCodesMessage(const QStringList& codes);

// "I" for an admission (a number of digits only), "O" for a visit or a
// walk-in: the order's patient type follows the admission number.
QString PatientTypeOf(const QString& idNum);

// The clearance flag of a department ("LB", "US", "XR", "CT", "PA", "AU",
// "HS", "NU", "PT"); empty for any other code.
QString ClearanceFlagOf(const QString& deptCode);

// What the account says about ordering, read afresh for each check.
struct OrderAccountFacts {
    bool found = false;
    bool closed = false;  // billed: the account has been closed
    // Per clearance flag ("OkeyLab" ...): true, false (cash basis) or Null.
    std::map<QString, std::optional<bool>> flags;
    bool visit = false;   // an out-patient visit or walk-in
};

enum class AccountRefusal { None, Closed, CashBasis };

// Closed first, then the department's flag: only True clears it. A visit
// without a flag row is cleared (visits are not put on cash basis by
// department).
AccountRefusal CheckAccount(const OrderAccountFacts& facts, const QString& deptCode);
// The message of a refusal ("" for None); audiometry has its own cash-basis text.
QString AccountRefusalMessage(AccountRefusal refusal, const QString& deptCode = QString());
// Reads the account of the admission or visit.
OrderAccountFacts ReadOrderAccount(his::db::Connection& conn, const QString& idNum);

// The "Other Departments" check of "Post Charges", as the patient list's
// option says (in-patients or out-patients), over the account read afresh:
// a billed account is closed; an admission without a room class has
// incomplete records; otherwise the charging codes are read.
enum class OtherDepartmentsCheck { Closed, IncompleteRoom, ReadChargingCodes };
OtherDepartmentsCheck CheckAccountForOtherDepartments(bool inPatientList, bool billed, const QString& roomClassId);
extern const QString IncompleteAdmissionMessage;

} // namespace chart::orders
