/*
 * A no-op preparation call that ignores all its arguments.
 */
#include "his/db/procedures/patient_data/Census.h"

namespace his::db::patient_data {

void sp_Adm_CensusByStation(Connection&, const QDate&, const QString&) {}

} // namespace his::db::patient_data
