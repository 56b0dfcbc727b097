#pragma once
// BUILD_FILE: the columns of a PT exam's row (build_file.tbcoPTExam) that
// pricing reads besides the ten room-class rates: the rates of its HMO,
// emergency-room and ICU patients, and whether only the cash assessment may
// charge it. The code search reads them with the exam it finds; the
// other-revenue rule reads them by an item's code.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"

#include <array>

namespace his::db::build_file {

struct PTExamBuildRates {
    Money ERRate;      // RateI: the emergency-room rate
    Money IcuRate;
    Money HMOICURATE;
    std::array<Money, 10> HMORate{};  // HMORateA .. HMORateJ
};

// The select list of those rates (without RateI, which is one of the ten
// room-class rates), for a statement that reads them with the exam.
QString PTExamBuildRateColumns();
// The rates of row `row` of a result that holds RateI and those columns; a
// Null rate reads 0.
PTExamBuildRates PTExamBuildRatesOf(const RowSet& rs, int row);

// True when the row's Unrestricted flag is 0: only the cash assessment may
// charge the exam or item. Any other value, Null included, restricts nothing.
bool IsRestrictedRow(const RowSet& rs, int row);

// The rates of the exam `code` (trimmed); all zero when there is no such exam.
PTExamBuildRates ExamRatesOf(Connection& conn, const QString& code);

} // namespace his::db::build_file
