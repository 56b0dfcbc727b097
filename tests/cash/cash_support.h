#pragma once
// Shared pieces of the cash assessment tests: grid rows, the counters, an
// assessment of a patient with the usual header.
#include "cash/AssessmentSave.h"
#include "his/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <memory>

namespace cash_test {

charging::panel::ChargeGridRow Row(const char* dept, const char* code, const char* particular, const char* qty,
                                   const char* amount);
// Three coded rows (PT exams) and an empty one.
QVector<charging::panel::ChargeGridRow> ThreeRowsAndAnEmptyOne();

struct Counters {
    long long AssessmentNum = 0;
    long long RequestNum = 0;
    long long IPDSlip = 0;
    long long OPDSlip = 0;
    bool operator==(const Counters&) const = default;
};
Counters ReadCounters(his::db::Connection& conn);
void SetCounters(his::db::Connection& conn, long long assessmentNum, long long requestNum);

// Lines and audit entries stored.
long long LineCount(his::db::Connection& conn);
long long AuditCount(his::db::Connection& conn);

// A Save of the walk-in (or the given patient) with physiatrist and therapist.
cash::AssessmentInput Input(cash::AssessmentHandler handler, QVector<charging::panel::ChargeGridRow> rows,
                            const QString& idNum = QString());

// The test hospital with the program's values on it, the assessment clerk
// logged in with an open login record, and a dialog script.
class CashDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The remarks of the user's open login record.
    QString logRemarks();
    std::unique_ptr<platform::ui::DialogScript> script;
};

} // namespace cash_test
