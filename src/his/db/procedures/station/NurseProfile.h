#pragma once
// STATION: the nursing station's profile of an admission or visit
// (station.tbNurseProfile), which only the nursing station writes.
#include "his/db/Connection.h"

#include <array>
#include <optional>

namespace his::db::station {

// One profile row; a Null column reads "".
struct NurseProfile {
    std::array<QString, 4> PH;   // past-history item numbers, PH1 … PH4
    std::array<QString, 4> FH;   // family-history item numbers, FH1 … FH4
    std::array<QString, 3> PSH;  // personal and social history, PSH1 … PSH3
    QString BriefHistory;
    // The physical examination: skin, head and neck, thorax, abdomen,
    // extremities, lymph nodes, genitalia, rectal, neurological.
    QString PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal,
        PEneurological;
};

// The profile of the patient's admission or visit (both keys trimmed);
// nullopt when there is none.
std::optional<NurseProfile> NurseProfileOf(Connection& conn, const QString& hospNum, const QString& idNum);

} // namespace his::db::station
