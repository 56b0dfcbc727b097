// One right governs each road that posts, checked where the save runs: every
// save refuses a user without its right with nothing written, whatever
// window reached it, and the windows that open a posting road refuse such a
// user before anything opens.
#include "cash/AssessmentSave.h"
#include "cash/communications/CashChargeSave.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/lists/ChargeCancellation.h"
#include "charging/chart/older/BatchPosting.h"
#include "charging/chart/requests/RequestLines.h"
#include "charging/chart/requests/frmListRequest.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/ReceivableCancellation.h"
#include "receivables/ReceivablePosting.h"
#include "shared/ProgramValues.h"
#include "shared/rights/RightGuard.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/TestDatabase.h"

#include <functional>

namespace {

using charging::panel::ChargeGridRow;
using his::db::Money;
using his::db::Quantity;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Right;
namespace cases = his::db::demo::cases;

const QString kNoRights = QString::fromLatin1(cases::NoRightsMember);          // ''
const QString kAssessmentClerk = QString::fromLatin1(cases::AssessmentClerk);  // 1 and 2
const QString kChargeClerk = QString::fromLatin1(cases::ChargeClerk);          // 3, 8, 9 and 10
const QString kChief = QString::fromLatin1(cases::ChiefTherapist);             // every right

ChargeGridRow row(const char* dept, const char* code, const char* particular, int qty, int amount,
                  const char* location = "")
{
    ChargeGridRow r;
    r.Department = QString::fromLatin1(dept);
    r.Code = QString::fromLatin1(code);
    r.Particular = QString::fromLatin1(particular);
    r.Quantity = Quantity::fromWhole(qty);
    r.Amount = Money::fromWhole(amount);
    r.Price = r.Amount;
    r.LocationID = QString::fromLatin1(location);
    r.InventoryCode = QString::fromLatin1(*location ? code : "");
    return r;
}

// What any road could write: the ledger, the assessments, the logbook, the
// stock card, the audit trail, the ward's pending lines and every counter.
QStringList written(his::db::Connection& conn)
{
    QStringList out;
    for (const char* sql :
         {"SELECT COUNT(*) FROM billing.tbBillCharges", "SELECT COUNT(*) FROM billing.tbcashassessment",
          "SELECT COUNT(*) FROM clinical_area.tbptlogbook", "SELECT COUNT(*) FROM inventory.tbStockCard",
          "SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail",
          "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE RecordStatus = ''",
          "SELECT ChargeSlip FROM clinical_area.tbPTChargeSlip", "SELECT Labnum FROM clinical_area.tbPTChargeSlip",
          "SELECT AssessmentNum FROM billing.tbAssessmentNum", "SELECT REQUESTNUM FROM billing.tbAssessmentNum"})
        out << conn.scalar(QString::fromLatin1(sql)).toString();
    return out;
}

class PostingRights : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        shared::Values().cnSQL = &conn();
        shared::Values().cnLog = &conn();
        script = std::make_unique<platform::ui::DialogScript>();
    }
    void TearDown() override
    {
        script.reset();
        shared::ResetValues();
        testkit::DbTest::TearDown();
    }
    QString hospNum(const char* idNum) { return hospNumOf(QString::fromLatin1(idNum)); }

    charging::chart::PostingInput chartInput(const char* idNum, const QString& user)
    {
        charging::chart::PostingInput in;
        in.HospNum = hospNum(idNum);
        in.IdNum = QString::fromLatin1(idNum);
        in.RoomID = QStringLiteral("401");
        in.PatientName = QStringLiteral("DELA CRUZ, JUAN");
        in.DoctorID = QString::fromLatin1(cases::DefaultPhysiatrist);
        in.DoctorName = QStringLiteral("DR. SANTOS");
        in.PostingUserID = user;
        in.StockCardUserID = user;
        in.StockRevenueCS = QStringLiteral("CS");
        in.StockRevenuePH = QStringLiteral("PH");
        in.Rows = {row("PT", "1001", "HOT PACK", 1, 150), row("CS", "SUP001", "ELASTIC BANDAGE", 1, 85, "CSR")};
        return in;
    }
    // A charge of OpenWardA posted by the chief, as a charge list shows it.
    charging::chart::ChargeToCancel postedCharge()
    {
        const auto out = charging::chart::PostCharges(conn(), chartInput(cases::OpenWardA, kChief));
        return {hospNum(cases::OpenWardA), QString::fromLatin1(cases::OpenWardA), QStringLiteral("PT"),
                QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("150.00"), out.ChargeSlipNo};
    }

    std::unique_ptr<platform::ui::DialogScript> script;
};

TEST_F(PostingRights, EverySaveRefusesAUserWithoutItsRightAndWritesNothing)
{
    struct Road {
        const char* name;
        Right right;
        std::function<void(const QString& user)> save;
        std::function<void()> prepare = {};  // what the road needs to find first
    };
    const QString ward = QString::fromLatin1(cases::OpenWardB);
    // The charge the cancellations cancel: one posted by the chief.
    charging::chart::ChargeToCancel charge;
    const auto postCharge = [&] { charge = postedCharge(); };
    const std::vector<Road> roads = {
        {"chart window from the patient list", Right::Charging,
         [&](const QString& user) { charging::chart::PostCharges(conn(), chartInput(cases::OpenWardA, user)); }},
        {"chart window from the pending-request list", Right::Charging,
         [&](const QString& user) {
             auto in = chartInput(cases::OpenWardB, user);
             in.RequestMode = true;
             in.RequestNums = charging::chart::RequestNumbersOf(charging::chart::ReadRequestLines(conn(), ward));
             charging::chart::PostCharges(conn(), in);
         }},
        {"receivable entry", Right::Charging,
         [&](const QString& user) { receivables::PostReceivable(conn(), chartInput(cases::BilledLateCharges, user)); }},
        {"cash-patient charges", Right::Charging,
         [&](const QString& user) {
             cash::CashChargeInput in;
             in.HospNum = hospNum(cases::CashBasis);
             in.IdNum = QString::fromLatin1(cases::CashBasis);
             in.PatientType = QStringLiteral("I");
             in.RoomID = QStringLiteral("A101");
             in.Reference = conn().scalar(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbNurseCommunicationFile "
                                                         "WHERE IdNum = ? AND IsCash = 1"),
                                          {in.IdNum}).toString();
             in.UserID = user;
             const auto lines = his::db::clinical_area::sp_Get_PTCashListInfo(conn(), in.Reference);
             for (int r = 0; r < lines.rowCount(); ++r)
                 in.Rows.push_back({lines.text(r, QStringLiteral("CODE")), lines.text(r, QStringLiteral("QTY")),
                                    lines.text(r, QStringLiteral("AMOUNT"))});
             ASSERT_FALSE(in.Rows.isEmpty());
             cash::SaveCashCharges(conn(), in);
         }},
        {"Post PT Charges window", Right::Charging,
         [&](const QString& user) {
             charging::chart::BatchPostingInput in;
             in.HospNum = hospNum(cases::OpenWardA);
             in.IdNum = QString::fromLatin1(cases::OpenWardA);
             in.PatientType = QStringLiteral("I");
             in.RoomID = QStringLiteral("401");
             in.EmployeeCode = user;
             in.ChargeTime = QDateTime::currentDateTime();
             in.Lines = {{QStringLiteral("1001"), QStringLiteral("HOT PACK"), Quantity::fromWhole(1), Money::fromWhole(300)}};
             charging::chart::PostBatch(conn(), in);
         }},
        {"cash assessment", Right::AssessmentEntry,
         [&](const QString& user) {
             cash::AssessmentInput in;
             in.IdNum = QString::fromLatin1(cases::WalkIn);
             in.HospNum = QStringLiteral("0000041");
             in.PatientName = QStringLiteral("O'BRIEN, ANNA");
             in.Physiatrist = QStringLiteral("DR. JUAN CRUZ");
             in.PostingUserID = user;
             in.Rows = {row("PT", "1001", "HOT PACK", 1, 150)};
             cash::SaveAssessment(conn(), in);
         }},
        {"cancellation in the list of charges", Right::ListOfCharges,
         [&](const QString& user) {
             charging::chart::CancelCharge(conn(), charge, {user, QStringLiteral("I"), QStringLiteral("401")},
                                           charging::chart::CancellationWay::ChartWindow());
         },
         postCharge},
        {"cancellation of a billed charge", Right::CancelBilledCharges,
         [&](const QString& user) {
             charging::chart::CancelCharge(conn(), charge, {user, QStringLiteral("I"), QStringLiteral("401")},
                                           receivables::ReceivableReprintWay());
         },
         postCharge},
    };
    // Each road for a user with no rights at all and for one who holds
    // other rights but not this one; the chief shows the road itself works.
    for (const Road& road : roads) {
        const QString other = road.right == Right::AssessmentEntry ? kChargeClerk : kAssessmentClerk;
        for (const QString& user : {kNoRights, other}) {
            SCOPED_TRACE(std::string(road.name) + " as " + user.toStdString());
            if (road.prepare)
                road.prepare();
            const QStringList before = written(conn());
            try {
                road.save(user);
                ADD_FAILURE() << "saved";
            } catch (const shared::RightRefused& e) {
                EXPECT_EQ(e.right(), road.right);
                EXPECT_EQ(e.message(), shared::MissingRightText(user, road.right));
            }
            EXPECT_EQ(written(conn()), before);
        }
        SCOPED_TRACE(std::string(road.name) + " as the chief");
        if (road.prepare)
            road.prepare();
        const QStringList before = written(conn());
        EXPECT_NO_THROW(road.save(kChief));
        EXPECT_NE(written(conn()), before);
    }
    EXPECT_EQ(shared::MissingRightText(kNoRights, Right::Charging),
              QStringLiteral("User 0005 does not have the right \"Post Charges\" (right 3)."));
}

TEST_F(PostingRights, TheWindowsOfAPostingRoadDoNotOpenForAUserWithoutItsRight)
{
    auto& registry = shared::WindowRegistry::instance();
    auto& v = shared::Values();
    struct Gate {
        const char* window;
        Right right;
        bool validated;  // opened after the access-code dialog, for the user it accepted
    } const gates[] = {
        {"frmAssessment", Right::AssessmentEntry, false},
        {"frmCashCom", Right::Charging, false},
        {"frmPostCharges", Right::Charging, false},
        {"frmReceivableSearch", Right::Charging, true},
    };
    for (const Gate& g : gates) {
        const QString other = g.right == Right::AssessmentEntry ? kChargeClerk : kAssessmentClerk;
        for (const QString& user : {kNoRights, other}) {
            SCOPED_TRACE(std::string(g.window) + " for " + user.toStdString());
            // The logged-in employee; behind the access-code dialog, the
            // employee it accepted (the logged-in one may charge).
            v.strCurrentEmployeeCode = g.validated ? kChief : user;
            v.strValidatedUserID = g.validated ? user : QString();
            script->clearShown();
            script->answer(MsgBoxResult::OK);
            EXPECT_EQ(registry.showModal(QString::fromLatin1(g.window)), -1);
            EXPECT_EQ(script->texts(), QStringList{shared::MissingRightText(user, g.right)});
            EXPECT_TRUE(script->shown(DialogKind::Modal).empty());
        }
    }

    // A pending ward request: the chart window does not open to charge it.
    charging::chart::WardRequestContext context;
    context.Connection = &conn();
    context.EmployeeCode = kNoRights;
    charging::chart::frmListRequest list(context);
    list.Form_Load();
    ASSERT_FALSE(list.closedEmpty());
    list.grdRequest->setRow(1);
    const QStringList before = written(conn());
    script->clearShown();
    script->answer(MsgBoxResult::OK);
    list.ProcessRequest();
    EXPECT_EQ(script->texts(), QStringList{shared::MissingRightText(kNoRights, Right::Charging)});
    EXPECT_TRUE(script->shown(DialogKind::Modal).empty()) << "no chart window";
    EXPECT_FALSE(v.blnRequestMode);
    EXPECT_EQ(written(conn()), before);
}

} // namespace
