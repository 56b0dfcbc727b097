#pragma once
// Shared pieces of the posting tests: a grid row, the counters, counts of
// what a save writes.
#include "charging/chart/ChargePosting.h"
#include "his/db/Connection.h"

namespace posting_test {

charging::panel::ChargeGridRow Row(const char* dept, const char* code, const char* particular, const char* qty,
                                   const char* amount, const char* location = "", const char* invCode = "");

struct Counters {
    long long ChargeSlip = 0;
    long long Labnum = 0;
    long long IPDSlip = 0;
    long long OPDSlip = 0;
    bool operator==(const Counters&) const = default;
};
Counters ReadCounters(his::db::Connection& conn);
void SetCounters(his::db::Connection& conn, long long chargeSlip, long long labnum);

// Rows of the tables a save writes.
struct Written {
    long long Ledger = 0, Logbook = 0, StockCard = 0, Audit = 0, OnHandUnits = 0;
    bool operator==(const Written&) const = default;
};
Written ReadWritten(his::db::Connection& conn);

// The ledger lines of a slip as "department item quantity amount"
// ("MD 295 1 500.00"), in posting order.
QStringList SlipLines(his::db::Connection& conn, const QString& slip);

// A posting for the admission or visit with the usual header.
charging::chart::PostingInput Input(his::db::Connection& conn, const QString& idNum,
                                    QVector<charging::panel::ChargeGridRow> rows);

} // namespace posting_test
