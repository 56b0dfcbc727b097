#pragma once
// CLINICAL_AREA: the PT exam price list of one room class, as the older
// posting window offers it.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// The active PT exams priced at the room class's rate (RateA … RateJ; any
// other class, blank included, reads class A), by code. Columns, in order:
// Code, Description, Price, ChargeAccountAmount (the exam's HMO rate of the
// same class). Prices are money texts with two decimals ("150.00").
RowSet sp_Get_PTExam(Connection& conn, const QString& roomClass);

} // namespace his::db::clinical_area
