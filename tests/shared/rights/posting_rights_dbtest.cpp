// One right governs each road that posts, checked where the save runs: every
// save refuses a user without its right with nothing written, whatever
// window reached it, and the windows that open a posting road refuse such a
// user before anything opens. The same holds for the saves of rehab notes,
// the placing and cancellation of orders and the receivable list's
// cancellation.
#include "cash/AssessmentSave.h"
#include "cash/communications/CashChargeSave.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/lists/ChargeCancellation.h"
#include "charging/chart/older/BatchPosting.h"
#include "charging/chart/requests/RequestLines.h"
#include "charging/chart/requests/frmListRequest.h"
#include "chart/orders/SaveOrders.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/ReceivableCancellation.h"
#include "receivables/ReceivablePosting.h"
#include "results/notes/RehabNote.h"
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

// Builds one grid row of a charge, with the price equal to the amount.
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
    // A row gets an inventory code only when it has a location: row("CS", "SUP001", ..., "CSR")
    // gets SUP001, while a PT row with the default empty location gets none.
    r.InventoryCode = QString::fromLatin1(*location ? code : "");
    return r;
}

// What any road could write: the ledger, the assessments, the logbook, the
// stock card, the audit trail, the ward's pending lines and every counter.
QStringList written(his::db::Connection& conn)
{
    // Each entry is either a row count or a counter's stored value, turned into text. Comparing
    // two snapshots catches an insert or a counter bump on any of these tables.
    QStringList out;
    for (const char* sql :
         {"SELECT COUNT(*) FROM billing.tbBillCharges", "SELECT COUNT(*) FROM billing.tbcashassessment",
          "SELECT COUNT(*) FROM clinical_area.tbptlogbook", "SELECT COUNT(*) FROM inventory.tbStockCard",
          "SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail",
          "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE RecordStatus = ''",
          "SELECT COUNT(*) FROM station.tbNurseLogBook WHERE RecordStatus = 'C'",
          "SELECT COUNT(*) FROM station.tbNurseLogBook",
          "SELECT COUNT(*) FROM clinical_area.tbPTProgress",
          "SELECT ChargeSlip FROM clinical_area.tbPTChargeSlip", "SELECT Labnum FROM clinical_area.tbPTChargeSlip",
          "SELECT AssessmentNum FROM billing.tbAssessmentNum", "SELECT REQUESTNUM FROM billing.tbAssessmentNum"})
        out << conn.scalar(QString::fromLatin1(sql)).toString();
    return out;
}

class PostingRights : public testkit::DbTest {
protected:
    // Both the main and the log connection point at the test database, after the values are
    // cleared so nothing is left over from an earlier test.
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        shared::Values().cnSQL = &conn();
        shared::Values().cnLog = &conn();
        // A fresh script per test, whose answers and shown-dialog records the gate test reads
        // back.
        script = std::make_unique<platform::ui::DialogScript>();
    }
    void TearDown() override
    {
        // The script goes before the values are cleared, the reverse of SetUp's order.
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
        // The chief holds every right, so this post succeeds. The returned charge carries the slip
        // number the post produced, which the cancellations need.
        const auto out = charging::chart::PostCharges(conn(), chartInput(cases::OpenWardA, kChief));
        return {hospNum(cases::OpenWardA), QString::fromLatin1(cases::OpenWardA), QStringLiteral("PT"),
                QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("150.00"), out.ChargeSlipNo};
    }

    // The save refuses the user for want of the rights and writes nothing.
    void expectRefused(const std::function<void()>& save, const QString& user, const std::vector<Right>& anyOf)
    {
        // The snapshot is taken before the save so that a partial write before the refusal would
        // still show up at the end.
        const QStringList before = written(conn());
        try {
            save();
            // Reaching this line means the save returned normally, which counts as a failure
            // whether or not it wrote anything.
            ADD_FAILURE() << "saved";
        } catch (const shared::RightRefused& e) {
            // The exception must name exactly the rights passed in, in the same order, and carry
            // the message MissingRightText builds for this user.
            EXPECT_EQ(e.rights(), anyOf);
            EXPECT_EQ(e.message(), shared::MissingRightText(user, anyOf));
        }
        // Checked after both branches, so "nothing written" holds even when the refusal itself was
        // as expected.
        EXPECT_EQ(written(conn()), before);
    }

    std::unique_ptr<platform::ui::DialogScript> script;
};

TEST_F(PostingRights, EverySaveRefusesAUserWithoutItsRightAndWritesNothing)
{
    // Each road pairs the one right it needs with a save that takes the user. prepare, when set,
    // runs before every attempt.
    struct Road {
        const char* name;
        Right right;
        std::function<void(const QString& user)> save;
        std::function<void()> prepare = {};  // what the road needs to find first
    };
    const QString ward = QString::fromLatin1(cases::OpenWardB);
    // The charge the cancellations cancel: one posted by the chief.
    charging::chart::ChargeToCancel charge;
    // The charge is posted again before each attempt, so every user and the chief each face a
    // charge that is still uncancelled.
    const auto postCharge = [&] { charge = postedCharge(); };
    const std::vector<Road> roads = {
        {"chart window from the patient list", Right::Charging,
         [&](const QString& user) { charging::chart::PostCharges(conn(), chartInput(cases::OpenWardA, user)); }},
        {"chart window from the pending-request list", Right::Charging,
         [&](const QString& user) {
             auto in = chartInput(cases::OpenWardB, user);
             in.RequestMode = true;
             // Request mode with the request numbers read from ward B's pending lines, as when the
             // chart window is opened from that list.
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
             // The lowest cash request number of the patient is used as the reference, and its
             // lines become the rows to save.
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
        // The second user holds rights but not this road's: the charge clerk for the assessment
        // road, the assessment clerk for every other road.
        const QString other = road.right == Right::AssessmentEntry ? kChargeClerk : kAssessmentClerk;
        for (const QString& user : {kNoRights, other}) {
            SCOPED_TRACE(std::string(road.name) + " as " + user.toStdString());
            if (road.prepare)
                road.prepare();
            // The road's single right is the whole list the refusal must name.
            expectRefused([&] { road.save(user); }, user, {road.right});
        }
        SCOPED_TRACE(std::string(road.name) + " as the chief");
        if (road.prepare)
            road.prepare();
        // The chief must succeed and change at least one entry of the snapshot. Otherwise a
        // refusal could pass only because the road writes nothing at all.
        const QStringList before = written(conn());
        EXPECT_NO_THROW(road.save(kChief));
        EXPECT_NE(written(conn()), before);
    }
    // Pins the exact wording of a one-right refusal.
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
        // Each gate is tried for the no-rights user and for a user lacking only this right.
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
            // -1 is the result for a window that did not open. The only text shown must be the
            // refusal, and no modal window may appear.
            EXPECT_EQ(registry.showModal(QString::fromLatin1(g.window)), -1);
            EXPECT_EQ(script->texts(), QStringList{shared::MissingRightText(user, g.right)});
            EXPECT_TRUE(script->shown(DialogKind::Modal).empty());
        }
    }

    // A pending ward request: the chart window does not open to charge it.
    charging::chart::WardRequestContext context;
    context.Connection = &conn();
    // The list runs as the user without rights.
    context.EmployeeCode = kNoRights;
    charging::chart::frmListRequest list(context);
    list.Form_Load();
    // The list must have loaded a pending request, or ProcessRequest would have nothing to refuse.
    ASSERT_FALSE(list.closedEmpty());
    list.grdRequest->setRow(1);
    const QStringList before = written(conn());
    script->clearShown();
    script->answer(MsgBoxResult::OK);
    // Processing the selected request must stop at the right check with the refusal message alone.
    list.ProcessRequest();
    EXPECT_EQ(script->texts(), QStringList{shared::MissingRightText(kNoRights, Right::Charging)});
    EXPECT_TRUE(script->shown(DialogKind::Modal).empty()) << "no chart window";
    // The shared request-mode flag stays unset and nothing is written, so the refusal comes before
    // any step of the chart window.
    EXPECT_FALSE(v.blnRequestMode);
    EXPECT_EQ(written(conn()), before);
}

TEST_F(PostingRights, EachRoadOfTheRightsAllowsAUserHoldingAnyOfThemAndRefusesTheOthersInsideTheSave)
{
    // Here a road may accept any of several rights, and the refusal must name all of them.
    struct Road {
        const char* name;
        std::vector<Right> anyOf;  // the rights any one of which allows the road
        std::function<void(const QString& user)> save;
        std::function<void()> prepare = {};
    };
    // A saved note, as the result inquiry opens it: the out-patient visit's.
    const auto noteEntry = [&](const QString& user) {
        // Reads the first row of the visit's search result and rebuilds the entry the result
        // inquiry would save.
        const auto note = results::RehabNoteContext::fromRow(
            his::db::clinical_area::sp_Search_PTPatientInfo(conn(), QStringLiteral("0000026"), QStringLiteral("200001B"),
                                                            QStringLiteral("C1011P"), QStringLiteral("PT5030"),
                                                            QStringLiteral("1012")),
            0);
        results::RehabNoteEntry e;
        e.hospNum = note.hospNum;
        e.idNum = note.idNum;
        e.itemCode = note.itemCode;
        e.refNum = note.refNum;
        e.doctorCode = note.doctorCode;
        e.date = note.transDate;
        // Text is appended to the initial note so the second save has a change to store.
        e.initial = note.initial + QStringLiteral(" Seen again.");
        e.progress = note.progress;
        e.endorsement = note.endorsement;
        e.employeeCode = user;
        e.requestNum = note.requestNum;
        // The note as currently stored is read back and kept in the entry alongside the edited
        // fields.
        e.asRead = his::db::clinical_area::StoredRehabNoteOf(conn(), e.idNum, e.refNum, e.itemCode, e.requestNum);
        return e;
    };
    charging::chart::ChargeToCancel charge;
    // One of OpenWardA's pending orders, as the request lists show it.
    chart::orders::OrderContext orders;
    orders.conn = &conn();
    orders.IdNum = QString::fromLatin1(cases::OpenWardA);
    orders.HospNum = hospNum(cases::OpenWardA);
    chart::orders::OrderToCancel order;
    // Takes the first pending logbook line of OpenWardA as the order to cancel; it fails the test
    // if there is none.
    const auto placeOrder = [&] {
        const auto rs = conn().query(QStringLiteral("SELECT ItemID, RevenueID, Requestdate FROM station.tbNurseLogBook "
                                                    "WHERE IdNum = ? AND RecordStatus = ''"),
                                     {orders.IdNum});
        ASSERT_FALSE(rs.isEmpty());
        order = {rs.text(0, 0), rs.text(0, 1), rs.dateTime(0, QStringLiteral("Requestdate"))};
    };
    // Builds one cancelling save per list kind. list is copied into the lambda, while orders and
    // order are shared by reference with placeOrder.
    const auto cancelOrder = [&](chart::orders::OrderList list) {
        return [&, list](const QString& user) {
            orders.EmployeeCode = user;
            chart::orders::CancelOrder(orders, order, list);
        };
    };
    const std::vector<Road> roads = {
        {"rehab note saved again from the result inquiry", results::NoteEntryRights(),
         [&](const QString& user) { results::SaveRehabNote(conn(), noteEntry(user)); }},
        {"cancellation in the receivable list of charges", {Right::CancelBilledCharges},
         [&](const QString& user) {
             charging::chart::CancelCharge(conn(), charge, {user, QStringLiteral("I"), QStringLiteral("401")},
                                           receivables::ReceivableChargesWay(kChief));
         },
         [&] { charge = postedCharge(); }},
        {"save of a ward request processed from the pending-request list", {Right::Charging},
         [&](const QString& user) {
             auto in = chartInput(cases::OpenWardB, user);
             in.RequestMode = true;
             in.RequestNums = charging::chart::RequestNumbersOf(
                 charging::chart::ReadRequestLines(conn(), QString::fromLatin1(cases::OpenWardB)));
             charging::chart::PostCharges(conn(), in);
         }},
        {"orders placed from the chart window's SEND page", {Right::Results},
         [&](const QString& user) {
             orders.EmployeeCode = user;
             orders.AttendingDoctorCode = QString::fromLatin1(cases::DefaultPhysiatrist);
             orders.DeptName = QStringLiteral("Rehabilitation Medicine");
             chart::orders::Save_Orders(orders, {{QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"),
                                                  QStringLiteral("250"), QString(), QStringLiteral("N"), QString()},
                                                 {QStringLiteral("LB"), QStringLiteral("L003"), QStringLiteral("CBC"),
                                                  QString(), QString(), QStringLiteral("N"), QString()}});
         }},
        {"cancellation of a pending order", {Right::Results}, cancelOrder(chart::orders::OrderList::Pending), placeOrder},
        {"cancellation from the older processed grid", {Right::Results},
         cancelOrder(chart::orders::OrderList::OlderProcessed), placeOrder},
    };
    // All thirteen right codes; removing a road's codes leaves every other right.
    const QStringList everyCode{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
    const auto giveRights = [&](const QStringList& codes) {
        // The user's rights row is deleted before the insert, so exactly one row holds the codes
        // under test.
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?"), {kNoRights});
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                    {kNoRights, QStringLiteral("") + shared::MakeRightsText(codes)});
    };
    for (const Road& road : roads) {
        // For a road needing {Results}: roadCodes is {"7"} and otherCodes is the twelve codes
        // without "7". That gives three holders: none, those twelve (both refused), and {"7"}
        // alone (allowed).
        QStringList roadCodes, otherCodes = everyCode;
        for (Right r : road.anyOf) {
            roadCodes << shared::RightCode(r);
            otherCodes.removeAll(shared::RightCode(r));
        }
        // No right at all, every right but the road's, then each of the
        // road's rights alone.
        std::vector<std::pair<QStringList, bool>> holders{{{}, false}, {otherCodes, false}};
        // Every right of the road is tried alone. For note entry these are rights 4, 6 and 7, as
        // the final message check spells out, so each must allow the save by itself.
        for (const QString& code : roadCodes)
            holders.push_back({{code}, true});
        for (const auto& [codes, allowed] : holders) {
            SCOPED_TRACE(std::string(road.name) + " with rights \"" + shared::MakeRightsText(codes).toStdString() + "\"");
            giveRights(codes);
            if (road.prepare)
                road.prepare();
            // A refused holder must see the whole anyOf list named, with nothing written.
            if (!allowed) {
                expectRefused([&] { road.save(kNoRights); }, kNoRights, road.anyOf);
                continue;
            }
            const QStringList before = written(conn());
            // Any exception from an allowed save is reported as a failure, and the save must still
            // change the snapshot.
            try {
                road.save(kNoRights);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_NE(written(conn()), before);
        }
    }
    // Pins the wording of a refusal that lists several rights, joined with commas and "or".
    EXPECT_EQ(shared::MissingRightText(kNoRights, results::NoteEntryRights()),
              QStringLiteral("User 0005 does not have any of the rights \"Rehab. Notes / Progress Report\" (right 4), "
                             "\"Notes / Clinical Summary\" (right 6) or \"Result Entry\" (right 7)."));
}

} // namespace
