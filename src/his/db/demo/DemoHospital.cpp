#include "his/db/demo/DemoHospital.h"
#include "his/db/PasswordHash.h"
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

namespace his::db::demo {

int EffectiveScale(const DemoOptions& options)
{
    if (options.patients <= 0)
        return std::max(0, options.scale);
    const int beyond = options.patients - cases::FixedPatients;
    return beyond <= 0 ? 0 : (beyond + 999) / 1000;
}

void BuildDemoHospital(Connection& conn, const DemoOptions& options)
{
    if (!options.today.isValid())
        throw DbError(QStringLiteral("The demo hospital needs a reference date."));
    // Each distinct secret is hashed once: an interactive hash is slow on purpose.
    const HashCost cost = options.fastHashes ? HashCost::Minimal : HashCost::Interactive;
    const QString passwordHash = HashSecret(options.loginPassword, cost);
    const QString accessCodeHash = HashSecret(options.accessCode, cost);
    const QString gateHash = HashSecret(options.gatePassword, cost);
    const int scale = EffectiveScale(options);

    conn.transaction([&] {
        detail::Demo demo(conn, options, scale);
        demo.passwordHash = passwordHash;
        demo.accessCodeHash = accessCodeHash;
        demo.gateHash = gateHash;

        detail::BuildSettings(demo);
        detail::BuildPeople(demo);
        detail::BuildCodeTables(demo);
        detail::BuildPriceLists(demo);
        detail::BuildExamCatalogues(demo);
        detail::BuildInventory(demo);
        detail::BuildPatients(demo);
        detail::PlanPostings(demo);
        detail::BuildWardRequests(demo);
        detail::BuildTherapyResults(demo);
        detail::WritePostings(demo);
        detail::BuildAssessments(demo);
        detail::BuildNursing(demo);
        detail::BuildOtherResults(demo);
        detail::BuildLogs(demo);
        detail::WriteCounters(demo);
    });
}

} // namespace his::db::demo
