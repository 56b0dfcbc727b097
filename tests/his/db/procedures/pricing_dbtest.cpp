// The PNF and PHIC checks of the drug and supply lookup.
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/hemodialysis/Classification.h"
#include "his/db/procedures/station/Pricing.h"
#include "testkit/TestDatabase.h"

using namespace his::db;
namespace cases = his::db::demo::cases;

namespace {

// Adds nothing to the database fixture; the checks read rows named through DemoCases.
class Pricing : public testkit::DbTest {};

TEST_F(Pricing, PnfListPhicMembersAndCoveredClassifications)
{
    // Each item pairs an id with whether the list lookup and the classification lookup should
    // return rows; the two answers are independent of each other.
    struct Item {
        const char* id;
        bool pnf;
        bool covered;
    } items[] = {
        {"MED001", true, true},              // analgesic on the list
        {cases::PnfCheckItem, false, true},  // antibiotic off the list
        {"MED013", true, false},             // vitamins: not covered
        {"SUP001", false, false},            // a supply has no classification
        {"NOSUCH", false, false},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.id);
        // Each id is padded with one space on each side, and both lookups must still find it.
        const QString id = QStringLiteral(" %1 ").arg(QString::fromLatin1(i.id));
        EXPECT_EQ(!station::CheckIfPNF(conn(), id).isEmpty(), i.pnf);
        EXPECT_EQ(!hemodialysis::CheckClassificationType(conn(), id).isEmpty(), i.covered);
    }

    struct Patient {
        const char* idNum;
        bool phic;
    } patients[] = {{cases::PhicMember, true}, {cases::OpenWardB, false}, {"999999", false}};
    // Each patient number gets a trailing space before the lookup.
    for (const Patient& p : patients)
        EXPECT_EQ(!station::CheckIfValidPHICPatient(conn(), QString::fromLatin1(p.idNum) + u' ').isEmpty(), p.phic)
            << p.idNum;

    // Setting the member flag on CompanyVisit's outpatient row is enough to make the patient check
    // return a row.
    conn().exec(QStringLiteral("UPDATE patient_data.tbOutPatient SET PHICMember = 'Y' WHERE IdNum = ?"),
                {QString::fromLatin1(cases::CompanyVisit)});
    EXPECT_FALSE(station::CheckIfValidPHICPatient(conn(), QString::fromLatin1(cases::CompanyVisit)).isEmpty());
}

} // namespace
