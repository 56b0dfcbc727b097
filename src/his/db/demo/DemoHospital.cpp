/*
 * Chooses the build's scale and fills the database with the demo hospital inside one transaction.
 * EffectiveScale turns a patient target into a count of scale units. BuildDemoHospital hashes the
 * three shared secrets once, before the transaction opens, and hands them to the one detail::Demo
 * that every part receives. It then runs the parts in the listed order and reports each by name.
 * PlanPostings runs before the ward-request and therapy-result parts, and WritePostings runs after
 * them.
 */
#include "his/db/demo/DemoHospital.h"
#include "his/db/PasswordHash.h"
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

namespace his::db::demo {

int EffectiveScale(const DemoOptions& options)
{
    // Without a patient target the explicit scale is used, and a negative scale becomes 0.
    if (options.patients <= 0)
        return std::max(0, options.scale);
    const int beyond = options.patients - cases::FixedPatients;
    // Rounds the patients beyond the fixed cases up to whole thousands. For example, 2,500 beyond
    // gives (2500 + 999) / 1000 = 3. A target at or below the fixed count gives scale 0.
    return beyond <= 0 ? 0 : (beyond + 999) / 1000;
}

void BuildDemoHospital(Connection& conn, const DemoOptions& options)
{
    // The parts date their rows from options.today, so an invalid date is refused before any
    // hashing or writing.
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

        // Each part in turn, named as it begins.
        const std::pair<const char*, void (*)(detail::Demo&)> parts[] = {
            {"settings", detail::BuildSettings},
            {"people", detail::BuildPeople},
            {"code tables", detail::BuildCodeTables},
            {"price lists", detail::BuildPriceLists},
            {"exam catalogues", detail::BuildExamCatalogues},
            {"inventory", detail::BuildInventory},
            {"patients", detail::BuildPatients},
            {"charge slips", detail::PlanPostings},
            {"ward requests", detail::BuildWardRequests},
            {"therapy results", detail::BuildTherapyResults},
            {"postings", detail::WritePostings},
            {"cash assessments", detail::BuildAssessments},
            {"nursing", detail::BuildNursing},
            {"other departments' results", detail::BuildOtherResults},
            {"logs", detail::BuildLogs},
            {"counters", detail::WriteCounters},
        };
        // Each part is announced with zero counts before it runs; only long parts report counts of
        // their own.
        for (const auto& [name, build] : parts) {
            demo.progress(name, 0, 0);
            build(demo);
        }
        demo.progress("done", 0, 0);
    });
}

} // namespace his::db::demo
