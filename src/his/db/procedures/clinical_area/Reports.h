#pragma once
// CLINICAL_AREA: what the report menu asks before it loads a report: whether
// a range has soft-goods results, and the department's treatment income of a
// range. Ranges are whole days, both dates included.
#include "his/db/Connection.h"

#include <QDate>

namespace his::db::clinical_area {

// The soft-goods results saved in the range (RequestNum, SavedAt); no row
// when the range has none.
RowSet sp_PTSoftGoodsExam(Connection& conn, const QDate& from, const QDate& to);

// The net amounts of the PT procedures the department rendered in the range,
// as its reports count them (billing.vwServices: charges and reversals, and
// paid cash assessments on their assessment date): one row, INAmount
// (admitted patients) and OutAmount (out-patients and walk-ins), each a
// Money, 0 when that side has none; no row when the range has no such line
// at all.
RowSet Get_SummaryTreatmentReports(Connection& conn, const QDate& from, const QDate& to);

} // namespace his::db::clinical_area
