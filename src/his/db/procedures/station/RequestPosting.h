#pragma once
// STATION: posting the lines of a ward request from the department's chart
// window. Runs in the caller's saving transaction.
#include "his/db/procedures/clinical_area/Posting.h"

namespace his::db::station {

// A line of a ward request, with the therapist and the referring doctor
// that its logbook row records.
struct RequestChargeLine : clinical_area::ChargeLine {
    QString Therapist;
    QString ReferringDocID;
};

// As clinical_area::sp_GetPt_AppendCharging, for a line that came from a
// ward request: the ledger row's Source is "R" and the logbook row is made
// with the therapist, the referring doctor and ResultStatus "X". Returns
// one row, RequestNum.
RowSet sp_GetPt_Com_AppendCharging(Connection& conn, const RequestChargeLine& line,
                                   clinical_area::PostingBatch* batch = nullptr);

// The patient's pending PT ward-request lines become charged: RecordStatus
// "X", ProcessBy the connection's employee, ProcessDate the server's time.
// Given request numbers, only their lines: a request that reached the ward
// list after the chart window loaded its lines stays pending. Returns how
// many lines changed.
int sp_PT_UpdateRecordstatus(Connection& conn, const QString& IdNum, const QStringList& requestNums = {});

} // namespace his::db::station
