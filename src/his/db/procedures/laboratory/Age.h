#pragma once
// LABORATORY: a patient's age from the birth date, in whole years.
#include "his/db/Connection.h"

#include <QDate>

namespace his::db::laboratory {

// Whole years from birth to today (0 for an invalid date or a birth date
// after today).
int AgeInYears(const QDate& birth, const QDate& today);

// One row, "Age", for a birth date written "MM/dd/yyyy" (or yyyy-MM-dd); no
// row for an empty or invalid date.
RowSet Lab_GetAge(Connection& conn, const QString& birthDate);

} // namespace his::db::laboratory
