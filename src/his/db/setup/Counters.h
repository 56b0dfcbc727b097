#pragma once
// The counter rows a hospital database needs before its first save: the
// department's numbering rows (charge slips, assessments, certificates,
// result sheets) and the key series of every schema's tbCounter.
#include "his/db/Connection.h"

#include <map>

namespace his::db::setup {

// Where each counter starts: a "next" counter holds the next number to
// give, a "last" one the last number given. A new hospital starts at 1.
struct CounterStarts {
    long long nextChargeSlip = 1;     // clinical_area.tbPTChargeSlip.ChargeSlip
    long long nextLabnum = 1;         // clinical_area.tbPTChargeSlip.Labnum
    long long nextIpdSlip = 1;        // clinical_area.tbChargeSlipSetUp.IPDSlip
    long long nextOpdSlip = 1;        // clinical_area.tbChargeSlipSetUp.OPDSlip
    long long nextAssessment = 1;     // billing.tbAssessmentNum.AssessmentNum
    long long lastAssessmentRow = 0;  // billing.tbAssessmentNum.REQUESTNUM
    long long lastCertificate = 0;    // clinical_area.tbPTrequestnum.REQUESTNUM
    long long nextResultId = 1;       // clinical_area.tbpt_ResultID.ResultID
    // The next key of a series, by "schema.SERIES"; 1 for one not named.
    std::map<QString, long long> series;
};

// Puts every counter row in place that is not there yet, at its start; a
// row that is there keeps its numbers.
void PutCountersInPlace(Connection& conn, const CounterStarts& starts);

} // namespace his::db::setup
