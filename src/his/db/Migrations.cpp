#include "his/db/Migrations.h"
#include "his/db/HospitalTimeZone.h"
#include "his/db/procedures/password/UserIds.h"

namespace his::db {

namespace {

MigrationStep step(int version, const char* file, void (*complete)(Connection&) = nullptr)
{
    return {version, {QStringLiteral(":/schema/migrations/") + QLatin1String(file)}, complete};
}

} // namespace

const std::vector<MigrationStep>& MigrationSteps()
{
    static const std::vector<MigrationStep> steps{
        step(2, "002_patient_search.sql"),
        step(3, "003_gate_password_hash.sql"),
        step(4, "004_query_indexes.sql"),
        step(5, "005_gym_alerts.sql"),
        step(6, "006_result_indexes.sql"),
        step(7, "007_patient_list_covering.sql"),
        step(8, "008_medcert_physiatrist_name.sql"),
        step(9, "009_demo_mark.sql"),
        step(10, "010_services_view.sql"),
        step(11, "011_one_rule_for_paid_and_admission.sql"),
        // Each user's ID key, computed by the program (password/UserIds.h).
        step(12, "012_user_id_keys.sql", password::KeyUserIds),
        // The keys anew, case-folded in full.
        step(13, "013_user_id_full_case_keys.sql", password::KeyUserIds),
        // The hospital's time zone: a database that holds no times yet
        // takes its maker's (his/db/HospitalTimeZone.h).
        step(14, "014_hospital_time_zone.sql", TakeTheMakersTimeZone),
        // The name index searches and orders last names in form C.
        step(15, "015_names_in_form_c.sql"),
        // The lists that grow with the hospital, each an index in its order
        // (his/db/ListPages.h).
        step(16, "016_list_orders.sql"),
    };
    return steps;
}

} // namespace his::db
