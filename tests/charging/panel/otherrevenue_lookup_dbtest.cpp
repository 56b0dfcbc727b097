// The chart window's other-revenue rows: found through the code search,
// priced by the patient and refused when already on the grid.
#include "panel_support.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

using namespace charging::panel;
using namespace panel_test;
namespace cases = his::db::demo::cases;

namespace {

// Adds nothing to PanelDb. Each test opens its own host and patient through open() before it
// charges anything.
class OtherRevenue : public PanelDb {};

TEST_F(OtherRevenue, AdmittedPatientPricedByRoomClass)
{
    // The chart window (ChargeHostKind::Final) on an admitted class C patient. The MS row is
    // priced at 140.00 and is not an open price, so the cursor goes on to Quantity.
    open(ChargeHostKind::Final, QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    charge(QStringLiteral("MS"), QStringLiteral("MS001"));
    EXPECT_EQ(cell(1, colCode), QStringLiteral("MS001"));
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("MEDICAL CERTIFICATE FEE"));
    EXPECT_EQ(cell(1, colPrice), QStringLiteral("140.00"));  // RateC
    EXPECT_EQ(cell(1, colOpenPrice), QStringLiteral("N"));
    EXPECT_EQ(col(), int(colQuantity));
}

TEST_F(OtherRevenue, OutPatientRateAAndAnOpenPrice)
{
    // An out-patient visit prices the same department's fifth item at 340.00 and flags the row as
    // an open price, Y in the flag column.
    open(ChargeHostKind::Final, QString::fromLatin1(cases::CompanyVisit), QStringLiteral("0000026"));
    charge(QStringLiteral("MS"), QStringLiteral("MS005"));
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("HOME VISIT FEE"));
    EXPECT_EQ(cell(1, colPrice), QStringLiteral("340.00"));  // RateA of the fifth item
    EXPECT_EQ(cell(1, colOpenPrice), QStringLiteral("Y"));
}

TEST_F(OtherRevenue, ItemAlreadyOnTheGridIsRefusedWithTwoMessages)
{
    open(ChargeHostKind::Final, QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    charge(QStringLiteral("MS"), QStringLiteral("MS001"));
    // Enter on the proposed quantity commits row 1 and moves the cursor to row 2, where the repeat
    // is typed.
    enter();
    // Clearing the shown messages first leaves only the repeat's two messages to compare.
    // answerOk(2) is given before the charge because both messages come during it.
    script->clearShown();
    answerOk(2);
    charge(QStringLiteral("MS"), QStringLiteral("MS001"));
    EXPECT_EQ(script->texts(), (QStringList{QStringLiteral("Exam already selected."), QStringLiteral("Invalid Code.")}));
    EXPECT_EQ(script->shown().front().title, QStringLiteral("Assessment"));
    // The refused code is not kept on row 2 and the cursor stays on Code.
    EXPECT_EQ(cell(2, colCode), QString());
    EXPECT_EQ(col(), int(colCode));
}

TEST_F(OtherRevenue, UnknownCodeIsInvalid)
{
    open(ChargeHostKind::Final, QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    answerOk();  // matches nothing: no list shows
    charge(QStringLiteral("MS"), QStringLiteral("ZZ999"));
    EXPECT_EQ(script->lastText(), QStringLiteral("Invalid Code."));
    EXPECT_EQ(cell(1, colPrice), QString());
}

} // namespace
