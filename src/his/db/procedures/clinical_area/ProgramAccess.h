#pragma once
// CLINICAL_AREA: the program-access catalogue. It is the rights catalogue
// tbPT_UserSettings itself (code, description, status "A" or "I"): what the
// access settings window adds or changes is what the rights editor lists.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// The settings whose code or description starts with Search (trimmed; an
// empty text lists them all), in the order of their codes: ItemID,
// Description, Status.
RowSet spPT_SearchProgramAccess(Connection& conn, const QString& Search);

// Mode "A" adds a setting under the next free code (the highest numeric
// code + 1, at most 99; Code is ignored); mode "B" changes the description
// and status of the setting Code, an unknown code being refused. Status is
// "A" or "I". Gives one row: the setting's Code.
RowSet spPT_SaveProgramSettings(Connection& conn, const QString& Mode, const QString& Code,
                                const QString& Description, const QString& Status);

} // namespace his::db::clinical_area
