// Drugs and supplies charged on a stock department's row: the restriction,
// PNF and stock checks and the selling price for admitted and other
// patients, as one table of cases over the demo hospital's items.
#include "panel_support.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QDialog>

using namespace charging::panel;
using namespace panel_test;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

// The refusal text shared by the cases where a restricted item is refused.
const char* kRestrictedText =
    "Non-Emergency items cannot be charged for CASH-BASIS patient(s). Please proceed to Cash Assessment entry.";

// One row of the table: the host and patient to open, the stock department and item code to type,
// the PNF and on-hand switches, and what must be shown and left in the row.
struct DrugCase {
    const char* name;
    ChargeHostKind host;
    const char* idNum;
    const char* hospNum;
    const char* department;  // PH: pharmacy (PHA), CS: central supply (CSR)
    const char* code;
    bool activatePNF;
    bool allowZeroOnHand;
    std::optional<MsgBoxResult> answer;  // to the PNF question
    QStringList messages;                // shown, in order
    const char* particular;              // "" after a refusal
    const char* price;
};

// Gives gtest the case name to print in failure output in place of the raw bytes.
void PrintTo(const DrugCase& c, std::ostream* os) { *os << c.name; }

// Suffixes appended to the item's description to form the stock refusal and the PNF question.
const QString kNoStock = QStringLiteral(" has no stocks left. The system can't process the specified item.");
const QString kPnf = QStringLiteral(" is not under PNF List. Do you want to Proceed?");

// The same paracetamol costs 8.50 for the ward admission and 10.20 for the company visit. A
// restricted item is refused in the Final and Receivable hosts but charged in the Assessment host.
// The PNF question comes only for the PhicMember patient, with the switch on, for an unlisted
// item, outside the Assessment host. With the on-hand switch on, zero stock, negative stock and a
// missing stock row are refused, while a half unit on hand is charged.
const DrugCase kCases[] = {
    {"InPatientPrice", ChargeHostKind::Final, cases::OpenWardC, "0000003", "PH", "MED001", false, false, {}, {},
     "PARACETAMOL 500 MG TABLET", "8.50"},
    {"OutPatientPrice", ChargeHostKind::Final, cases::CompanyVisit, "0000026", "PH", "MED001", false, false, {}, {},
     "PARACETAMOL 500 MG TABLET", "10.20"},
    {"SupplyOutPatientPrice", ChargeHostKind::ReceivableEntry, cases::CompanyVisit, "0000026", "CS", "SUP001", false,
     false, {}, {}, "ELASTIC BANDAGE 4 INCHES", "54.00"},
    {"RestrictedRefusedInChart", ChargeHostKind::Final, cases::OpenWardC, "0000003", "PH", cases::RestrictedItem, false,
     false, {}, {QString::fromLatin1(kRestrictedText)}, "", ""},
    {"RestrictedRefusedInReceivable", ChargeHostKind::ReceivableEntry, cases::OpenWardC, "0000003", "PH",
     cases::RestrictedItem, false, false, {}, {QString::fromLatin1(kRestrictedText)}, "", ""},
    {"RestrictedAcceptedInAssessment", ChargeHostKind::Assessment, cases::OpenWardC, "0000003", "PH",
     cases::RestrictedItem, false, false, {}, {}, "PREGABALIN 75 MG CAPSULE", "75.00"},
    {"PnfAnsweredYes", ChargeHostKind::Final, cases::PhicMember, "0000021", "PH", cases::PnfCheckItem, true, false,
     MsgBoxResult::Yes, {QStringLiteral("CEFUROXIME 500 MG TABLET") + kPnf}, "CEFUROXIME 500 MG TABLET", "51.25"},
    {"PnfAnsweredNo", ChargeHostKind::Final, cases::PhicMember, "0000021", "PH", cases::PnfCheckItem, true, false,
     MsgBoxResult::No, {QStringLiteral("CEFUROXIME 500 MG TABLET") + kPnf}, "", ""},
    {"PnfListedItemNotAsked", ChargeHostKind::Final, cases::PhicMember, "0000021", "PH", "MED001", true, false, {}, {},
     "PARACETAMOL 500 MG TABLET", "8.50"},
    {"PnfNotAskedOfNonMember", ChargeHostKind::Final, cases::OpenWardC, "0000003", "PH", cases::PnfCheckItem, true,
     false, {}, {}, "CEFUROXIME 500 MG TABLET", "51.25"},
    {"PnfSwitchOff", ChargeHostKind::Final, cases::PhicMember, "0000021", "PH", cases::PnfCheckItem, false, false, {},
     {}, "CEFUROXIME 500 MG TABLET", "51.25"},
    {"PnfNotAskedInAssessment", ChargeHostKind::Assessment, cases::PhicMember, "0000021", "PH", cases::PnfCheckItem,
     true, false, {}, {}, "CEFUROXIME 500 MG TABLET", "51.25"},
    {"ZeroOnHandRefusedWhenSwitchOn", ChargeHostKind::Final, cases::OpenWardC, "0000003", "PH", cases::ZeroOnHandItem,
     false, true, {}, {QStringLiteral("VITAMIN B COMPLEX TABLET") + kNoStock}, "", ""},
    {"ZeroOnHandChargedWhenSwitchOff", ChargeHostKind::Final, cases::OpenWardC, "0000003", "PH", cases::ZeroOnHandItem,
     false, false, {}, {}, "VITAMIN B COMPLEX TABLET", "65.50"},
    {"HalfOnHandCharged", ChargeHostKind::Final, cases::OpenWardC, "0000003", "PH", cases::HalfOnHandItem, false, true,
     {}, {}, "CALCIUM + VITAMIN D TABLET", "70.25"},
    {"NegativeOnHandRefused", ChargeHostKind::Final, cases::OpenWardC, "0000003", "CS", cases::NegativeOnHandItem,
     false, true, {}, {QStringLiteral("EXERCISE PUTTY, SOFT") + kNoStock}, "", ""},
    {"NoOnHandRowRefusedWhenSwitchOn", ChargeHostKind::Final, cases::OpenWardC, "0000003", "CS",
     cases::NoOnHandRowItem, false, true, {}, {QStringLiteral("PARAFFIN WAX REFILL 1 KG") + kNoStock}, "", ""},
    {"NoOnHandRowChargedWhenSwitchOff", ChargeHostKind::Final, cases::OpenWardC, "0000003", "CS",
     cases::NoOnHandRowItem, false, false, {}, {}, "PARAFFIN WAX REFILL 1 KG", "337.50"},
};

class DrugLookup : public PanelDb, public ::testing::WithParamInterface<DrugCase> {};

TEST_P(DrugLookup, ChecksAndPricesTheItem)
{
    const DrugCase& c = GetParam();
    // Both switches are set in the program-wide Values before the host opens, so the lookup reads
    // each case's settings.
    Values().blnActivatePNF = c.activatePNF;
    Values().blnAllowZeroOnHand = c.allowZeroOnHand;
    open(c.host, QString::fromLatin1(c.idNum), QString::fromLatin1(c.hospNum));
    // The PNF answer is queued before the department is typed.
    if (c.answer)
        script->answer(*c.answer);
    type(QString::fromLatin1(c.department));
    enter();
    // The department's own messages are cleared, so only the code's messages are compared.
    script->clearShown();
    // One OK is queued per message other than the PNF question. PnfAnsweredNo shows one message,
    // the question, so it queues none. A stock refusal shows one message and queues one OK.
    answerOk(int(c.messages.size()) - (c.answer ? 1 : 0));  // the boxes after the question
    type(QString::fromLatin1(c.code));
    enter();

    EXPECT_EQ(script->texts(), c.messages);
    // Every queued answer must have been used, none left over.
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(cell(1, colCode), QString::fromLatin1(c.code));  // kept after a refusal too
    EXPECT_EQ(cell(1, colParticular), QString::fromLatin1(c.particular));
    EXPECT_EQ(cell(1, colPrice), QString::fromLatin1(c.price));
    // After a refusal the quantity cell stays empty as well.
    if (QString::fromLatin1(c.price).isEmpty()) {
        EXPECT_EQ(cell(1, colQuantity), QString());
    }
    // Accepted: the editor moves on to the quantity; refused: it stays on the code.
    EXPECT_EQ(col(), QString::fromLatin1(c.price).isEmpty() ? int(colCode) : int(colQuantity));
}

// Each instance is named after its case, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Cases, DrugLookup, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DrugLookupRow : public PanelDb {};

TEST_F(DrugLookupRow, UnknownNumericCodeLeavesTheRowAndOpensNoList)
{
    open(ChargeHostKind::Final, QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    answerOk();
    // charge() types the department and then the code. "999999" is numeric and unknown, so the
    // message appears and no list opens.
    charge(QStringLiteral("PH"), QStringLiteral("999999"));
    EXPECT_EQ(script->lastText(), QStringLiteral("Item not found on file."));
    EXPECT_TRUE(script->shown(platform::ui::DialogKind::Modal).empty());
    // The row keeps the department's particular, PHARMACY, and the editor stays on the code.
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("PHARMACY"));
    EXPECT_EQ(col(), int(colCode));
}

TEST_F(DrugLookupRow, PartialTextOpensTheListAndChargesThePick)
{
    open(ChargeHostKind::Final, QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    // The handler checks which list dialog opened and accepts its first line.
    script->answerModal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmListDrugs"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Pharmacy"));
        return int(QDialog::Accepted);  // the first line: the only match
    });
    // "CEFUR" is partial text, so the list opens, and the accepted pick's code, description and
    // price fill the row.
    charge(QStringLiteral("PH"), QStringLiteral("CEFUR"));
    EXPECT_EQ(cell(1, colCode), QStringLiteral("MED010"));
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("CEFUROXIME 500 MG TABLET"));
    EXPECT_EQ(cell(1, colPrice), QStringLiteral("51.25"));
}

TEST_F(DrugLookupRow, CancelledListChargesNothing)
{
    open(ChargeHostKind::Final, QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    // Rejecting the list leaves the row as the department left it, with no price and the editor
    // still on the code.
    script->answerModal(int(QDialog::Rejected));
    charge(QStringLiteral("PH"), QStringLiteral("CEFUR"));
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("PHARMACY"));
    EXPECT_EQ(cell(1, colPrice), QString());
    EXPECT_EQ(col(), int(colCode));
}

} // namespace
