// The chosen patient as the windows opened next read it, and the closed
// account rule the list's double-click applies.
#include "app/PatientContext.h"
#include "app/PatientListChecks.h"
#include "shared/ProgramValues.h"

#include <gtest/gtest.h>

using app::PatientContext;

namespace {

// Open only when the status is exactly "OKAY" once blanks are trimmed (lower case counts as
// closed) and the billing date is blank or only spaces.
TEST(PatientListAccount, IsClosedUnlessOkayAndUnbilledBlanksAside)
{
    const struct {
        const char* status;
        const char* billingDate;
        bool closed;
    } cases[] = {
        {"OKAY", "", false},
        {" OKAY  ", "", false},  // drawn as open, so taken as open
        {"OKAY", "   ", false},
        {"OKAY", "12/11/2026 14:00", true},  // billed, whatever the status says
        {"okay", "", true},
        {"BILLED", "12/11/2026 14:00", true},
        {"CASH BASIS", "", true},
        {"SELF PAY", "", true},
        {"", "", true},
    };
    // The streamed text names the failing row, because every row shares one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(app::IsAccountClosed(QString::fromLatin1(c.status), QString::fromLatin1(c.billingDate)), c.closed)
            << '[' << c.status << "] [" << c.billingDate << ']';
}

TEST(PatientListContext, AnOutPatientIsInClassAInTheOPD)
{
    const QDateTime in(QDate(2026, 12, 14), QTime(9, 15));
    const PatientContext visit = PatientContext::ForOutPatient(QStringLiteral("0000026"), QStringLiteral("200001B"), in, {});
    EXPECT_EQ(visit.RoomClass, QStringLiteral("A"));
    EXPECT_EQ(visit.RoomID, QStringLiteral("OPD"));
    EXPECT_EQ(visit.PatientType, QStringLiteral("O"));
    // The date is written as MM/dd/yyyy hh:mm:ss with AM/PM.
    EXPECT_EQ(visit.AdmissionDate, QStringLiteral("12/14/2026 09:15:00 AM"));
    EXPECT_EQ(visit.DischargeDate, QString());  // not discharged

    // Discharge is three days and six hours after admission: 12/14 09:15 plus 3 days is 12/17
    // 09:15, plus 6 hours is 15:15, shown as 03:15:00 PM.
    const PatientContext stay = PatientContext::ForAdmission(QStringLiteral("0000001"), QStringLiteral("100001"),
                                                             QStringLiteral("C"), QStringLiteral("205"), in,
                                                             in.addDays(3).addSecs(6 * 3600));
    EXPECT_EQ(stay.PatientType, QStringLiteral("I"));
    EXPECT_EQ(stay.DischargeDate, QStringLiteral("12/17/2026 03:15:00 PM"));
}

TEST(PatientListContext, MakingCurrentSetsTheValues)
{
    // Starting from reset values means every value checked below was written by MakeCurrent; the
    // reset at the end keeps this patient out of later tests.
    shared::ResetValues();
    const PatientContext visit = PatientContext::ForOutPatient(QStringLiteral("0000026"), QStringLiteral("200001B"),
                                                               QDateTime(QDate(2026, 12, 14), QTime(9, 15)), {});
    visit.MakeCurrent();
    auto& v = shared::Values();
    // Current() is read back from the program values, so equality shows every field made the round
    // trip.
    EXPECT_EQ(PatientContext::Current(), visit);
    for (bool flag : {v.blnLoadUltraResults, v.blnLoadLabResults, v.blnLoadHeartResults, v.blnLoadNuclearResults,
                      v.blnLoadPulmoResults})
        EXPECT_TRUE(flag);
    shared::ResetValues();
}

} // namespace
