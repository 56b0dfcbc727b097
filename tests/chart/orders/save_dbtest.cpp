// Saving the orders grid and the request lists with their cancel.
#include "orders_support.h"
#include "chart/orders/OrdersGrid.h"
#include "chart/orders/SaveOrders.h"
#include "his/db/demo/DemoCases.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/station/Orders.h"
#include "platform/ui/FlexGrid.h"
#include "shared/rights/RightGuard.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

using namespace chart::orders;
using platform::ui::FlexGrid;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace orders_test {
namespace {

// Tests the orders page of a demo patient through its save button and its three request lists,
// then reads the station logbook with SQL to check what was stored. Each test opens a page with
// open() and queues its dialog answers on script in the order the page will ask. It then clicks,
// and most tests end by checking that remaining() is zero, so no queued answer went unused.
// Refusals are provoked by editing the patient's rows between the ticks and the save. The last
// test calls the cancel procedure itself inside a transaction, apart from the page.
const QString kWardB = QString::fromLatin1(cases::OpenWardB);

// Three orders in the grid: two ticked, one as the order entry writes it.
void fillThree(OrdersDb& t, OrdersPage& p, const std::function<void(const QString&)>& remarks)
{
    // The remarks answer is queued before each tick that asks for it: the laboratory tick gets a
    // remark, the X-ray tick an empty one.
    remarks(QStringLiteral("PT'S REQUEST"));
    p.lstListLaboratory->clickItem(0);
    remarks(QString());
    p.lstListXray->clickItem(0);
    FlexGrid& g = *p.mshflexOrders;
    // The third order is typed straight into the next free grid row, the way the order entry fills
    // it, rather than ticked from a list.
    const int row = NextOrderRow(g);
    g.setTextMatrix(row, OrderCol::Dept, QStringLiteral("US"));
    g.setTextMatrix(row, OrderCol::Code, QStringLiteral("U001"));
    g.setTextMatrix(row, OrderCol::Description, QStringLiteral("WHOLE ABDOMEN"));
    g.setTextMatrix(row, OrderCol::Stat, QString());  // an empty STAT goes as "N"
    (void)t;
}

// Saves three orders and checks the stored rows, the request date, the emptied page and the
// pending list.
TEST_F(OrdersDb, SaveWritesEveryRowInOneTransactionAndEmptiesThePage)
{
    OrdersPage& p = open(kWardB);
    fillThree(*this, p, [this](const QString& r) { answerRemarks(r); });
    ASSERT_EQ(gridRows().size(), 3);
    p.cmdSaveRequest->click();
    // Rows are picked by the fixture's user '0001', so any other logbook rows for this patient are
    // left out.
    const auto rows = conn().query(QStringLiteral("SELECT RevenueID, ItemID, PatientType, Stat, Remarks, Amount, Quantity, "
                                                  "RequestingDept, DoctorID, RequestNum, Requestdate FROM station.tbNurseLogBook "
                                                  "WHERE IdNum = ? AND UserID = '0001' ORDER BY RequestNum"),
                                   {kWardB});
    ASSERT_EQ(rows.rowCount(), 3);
    QStringList got;
    for (int r = 0; r < 3; ++r)
        got << rows.text(r, 0) + u'|' + rows.text(r, 1) + u'|' + rows.text(r, 2) + u'|' + rows.text(r, 3) + u'|' +
                   rows.text(r, 4);
    // The rows are sorted as "dept|code|type|stat|remarks" strings, so the check does not depend
    // on how request numbers order the three saves.
    got.sort();
    // Each row stores patient type "I", and both the ticked rows and the typed row with an empty
    // STAT store "N".
    EXPECT_EQ(got, (QStringList{QStringLiteral("LB|L003|I|N|PT'S REQUEST"), QStringLiteral("US|U001|I|N|"),
                                QStringLiteral("XR|X004|I|N|")}));
    // Only the first row is checked for the request-number prefix, the date and the department;
    // the date must equal the fixture's fixed clock.
    EXPECT_TRUE(rows.text(0, QStringLiteral("RequestNum")).startsWith(rows.text(0, QStringLiteral("RevenueID"))));
    EXPECT_EQ(rows.dateTime(0, QStringLiteral("Requestdate")), clock);
    EXPECT_EQ(rows.text(0, QStringLiteral("RequestingDept")), QStringLiteral("Rehabilitation Medicine"));
    // The committed save empties the grid and the ticks, and lists the orders as pending.
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("||||")});
    EXPECT_FALSE(p.lstListLaboratory->Selected(0));
    EXPECT_EQ(p.lvPendingRequest->topLevelItemCount(), 3);
    // Zero remaining means every queued remarks answer was consumed by the ticks.
    EXPECT_EQ(script->remaining(), 0);
}

// The three refusals run in sequence on the same page, and each relies on the grid and ticks
// surviving the one before.
TEST_F(OrdersDb, AFailedOrRefusedSaveStoresNothingAndKeepsTheGrid)
{
    OrdersPage& p = open(kWardB);
    fillThree(*this, p, [this](const QString& r) { answerRemarks(r); });
    // The third order's code is longer than the logbook holds: the database refuses it.
    p.mshflexOrders->setTextMatrix(3, OrderCol::Code, QString(21, u'U'));
    // The OK answers the error box that the failed save shows.
    script->answer(MsgBoxResult::OK);
    p.cmdSaveRequest->click();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("Error While Saving Request  ")));
    // newOrders() counting zero proves the two good rows were not kept after the failure.
    EXPECT_EQ(newOrders(kWardB), 0);
    EXPECT_EQ(gridRows().size(), 3);
    EXPECT_TRUE(p.lstListLaboratory->Selected(0));

    // The account closed since the ticks: refused with its message, nothing written.
    p.mshflexOrders->setTextMatrix(3, OrderCol::Code, QStringLiteral("U001"));
    // Setting the billing date to the clock makes the admission read as closed; the code is first
    // restored so only this check can refuse.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IdNum = ?"), {clock, kWardB});
    script->answer(MsgBoxResult::OK);
    p.cmdSaveRequest->click();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The patient's account has already been closed")));
    EXPECT_EQ(newOrders(kWardB), 0);
    EXPECT_EQ(gridRows().size(), 3);

    // A department put on cash basis since the tick: refused the same way.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = NULL WHERE IdNum = ?"), {kWardB});
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient2 SET OkeyXray = 0 WHERE Idnum = ?"), {kWardB});
    script->answer(MsgBoxResult::OK);
    p.cmdSaveRequest->click();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The patient's account has been placed under cash basis")));
    EXPECT_EQ(newOrders(kWardB), 0);
    EXPECT_EQ(script->remaining(), 0);
}

// Checks the empty-grid message, then a patient moved to another room after the chart was opened.
TEST_F(OrdersDb, NothingToSaveAndATransferredPatient)
{
    OrdersPage& p = open(kWardB);
    script->answer(MsgBoxResult::OK);
    p.cmdSaveRequest->click();
    EXPECT_EQ(script->lastText(), QStringLiteral("No data to be saved!"));

    // One empty remarks answer is queued for the single X-ray tick below.
    answerRemarks();
    p.lstListXray->clickItem(0);
    // The patient has moved since the chart was opened.
    const QString room = conn().scalar(QStringLiteral("SELECT RoomID FROM patient_data.tbPatient WHERE IdNum = ?"), {kWardB}).toString();
    // Any room other than the current one will do; the lowest RoomID is taken so the pick is
    // repeatable.
    const QString other = conn().scalar(QStringLiteral("SELECT RoomID FROM build_file.TbCoRoom WHERE RoomID <> ? ORDER BY RoomID "
                                                       "LIMIT 1"), {room}).toString();
    // The new room's station is read so the expected transfer message can be built.
    const QString station = conn().scalar(QStringLiteral("SELECT StationID FROM build_file.TbCoRoom WHERE RoomID = ?"), {other}).toString();
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET RoomID = ? WHERE IdNum = ?"), {other, kWardB});
    script->answer(MsgBoxResult::OK);
    p.cmdSaveRequest->click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Patient is transfered to room %1  -%2").arg(other, station));
    EXPECT_EQ(newOrders(kWardB), 0);
    // Unlike the refusals in the test above, the transfer refusal empties the grid.
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("||||")});
    EXPECT_EQ(script->remaining(), 0);
}

// Calls Save_Orders directly with a context rather than through the page.
TEST_F(OrdersDb, AVisitIsOrderedAsAnOutPatient)
{
    // Whatever the patient list's option says, the visit's number makes it "O".
    const QString visit = QString::fromLatin1(cases::CompanyVisit);
    OrderContext c = contextOf(visit);
    // The amount " 250" has a leading space and is stored as 250.0.
    Save_Orders(c, {{QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral(" 250"),
                     QString(), QStringLiteral("Y"), QString()}});
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT PatientType FROM station.tbNurseLogBook WHERE IdNum = ?"), {visit}).toString(),
              QStringLiteral("O"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Amount FROM station.tbNurseLogBook WHERE IdNum = ?"), {visit}).toDouble(), 250.0);
}

// Walks the three request lists: an empty patient, a discharged patient's processed orders, then
// cancelling a pending order.
TEST_F(OrdersDb, RequestListsShowThePatientsOrdersAndCancelThem)
{
    {
        SCOPED_TRACE("a patient without orders: three empty lists with their headers");
        OrdersPage& p = open(kWardB);
        // All three lists share eight columns; column 7 holds the item code that the cancel checks
        // read back.
        for (QTreeWidget* l : {p.lvPendingRequest, p.lvProcessedRequest, p.lvExamsResults}) {
            EXPECT_EQ(l->topLevelItemCount(), 0);
            ASSERT_EQ(l->columnCount(), 8);
            EXPECT_EQ(l->headerItem()->text(0), QStringLiteral("ITEM DESCRIPTION"));
            EXPECT_EQ(l->headerItem()->text(7), QStringLiteral("CODE"));
        }
    }
    const QString past = QString::fromLatin1(cases::Discharged);
    {
        SCOPED_TRACE("processed orders with results; the processed list's sort turns over");
        OrdersPage& p = open(past);
        EXPECT_EQ(p.lvPendingRequest->topLevelItemCount(), 0);
        EXPECT_EQ(p.lvProcessedRequest->topLevelItemCount(), 4);
        EXPECT_EQ(p.lvExamsResults->topLevelItemCount(), 4);
        // The section click is emitted directly; the first click sorts column 2 ascending, putting
        // CT first, and the second reverses it, putting XR first.
        p.lvProcessedRequest->header()->sectionClicked(2);
        const QString firstAsc = p.lvProcessedRequest->topLevelItem(0)->text(2);
        EXPECT_EQ(firstAsc, QStringLiteral("CT"));
        p.lvProcessedRequest->header()->sectionClicked(2);
        EXPECT_EQ(p.lvProcessedRequest->topLevelItem(0)->text(2), QStringLiteral("XR"));
    }
    const QString wardA = QString::fromLatin1(cases::OpenWardA);
    OrdersPage& p = open(wardA);
    ASSERT_EQ(p.lvPendingRequest->topLevelItemCount(), 4);
    // Pending means an empty RecordStatus and no package ID, the same rows the pending list is
    // expected to show.
    auto pendingCount = [&] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseLogBook WHERE IdNum = ? AND RecordStatus = '' "
                                            "AND COALESCE(Packageid, '') = ''"), {wardA}).toInt();
    };
    {
        SCOPED_TRACE("a user without right 7 is refused before the question: nothing written");
        OrderContext clerk = contextOf(wardA);
        clerk.EmployeeCode = QString::fromLatin1(cases::AssessmentClerk);
        // Only the employee code is swapped; the original context is restored at the end of this
        // block so later blocks run as the permitted user.
        p.setContext(clerk);
        p.lvPendingRequest->setCurrentItem(p.lvPendingRequest->topLevelItem(0));
        script->answer(MsgBoxResult::OK);
        // The double-click handler is called directly, with the current item set first.
        p.lvPendingRequest_DblClick();
        EXPECT_EQ(script->lastText(), shared::MissingRightText(clerk.EmployeeCode, shared::Right::Results));
        EXPECT_EQ(pendingCount(), 4);
        p.setContext(contextOf(wardA));
    }
    {
        SCOPED_TRACE("No: nothing written, the lists reloaded");
        p.lvPendingRequest->setCurrentItem(p.lvPendingRequest->topLevelItem(0));
        // No leaves the row as it is; the count stays at four.
        script->answer(MsgBoxResult::No);
        p.lvPendingRequest_DblClick();
        EXPECT_EQ(script->lastText(), QStringLiteral("Are you sure you want to Cancel this request?"));
        EXPECT_EQ(pendingCount(), 4);
    }
    {
        SCOPED_TRACE("Yes: the order is cancelled by this user and leaves the list");
        p.lvPendingRequest->setCurrentItem(p.lvPendingRequest->topLevelItem(0));
        const QString code = p.lvPendingRequest->topLevelItem(0)->text(7);
        // Yes cancels the row: RecordStatus becomes "C", stamped with the fixture's user '0001'
        // and the clock.
        script->answer(MsgBoxResult::Yes);
        p.lvPendingRequest_DblClick();
        EXPECT_EQ(pendingCount(), 3);
        EXPECT_EQ(p.lvPendingRequest->topLevelItemCount(), 3);
        const auto row = conn().query(QStringLiteral("SELECT RecordStatus, CancelBy, CancelDate FROM station.tbNurseLogBook "
                                                     "WHERE IdNum = ? AND ItemID = ?"), {wardA, code});
        EXPECT_EQ(row.text(0, 0), QStringLiteral("C"));
        EXPECT_EQ(row.text(0, 1), QStringLiteral("0001"));
        EXPECT_EQ(row.dateTime(0, QStringLiteral("CancelDate")), clock);
    }
    {
        SCOPED_TRACE("processed elsewhere since the list was loaded: the failure, nothing stored, no reload");
        QTreeWidgetItem* item = p.lvPendingRequest->topLevelItem(0);
        // The row is marked 'X' behind the page's back, so it is no longer pending when the cancel
        // runs.
        conn().exec(QStringLiteral("UPDATE station.tbNurseLogBook SET RecordStatus = 'X' WHERE IdNum = ? AND ItemID = ?"),
                    {wardA, item->text(7)});
        p.lvPendingRequest->setCurrentItem(item);
        // Two answers are chained: Yes for the question, then OK for the error box that follows.
        script->answer(MsgBoxResult::Yes).answer(MsgBoxResult::OK);
        p.lvPendingRequest_DblClick();
        EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("Error While Canceling Request  ")));
        // The list still shows three rows because a failed cancel does not reload it, while the
        // count drops to two because of the 'X' row.
        EXPECT_EQ(p.lvPendingRequest->topLevelItemCount(), 3);
        EXPECT_EQ(pendingCount(), 2);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseLogBook WHERE IdNum = ? AND "
                                               "RecordStatus = 'C'"), {wardA}).toInt(), 1);
    }
    EXPECT_EQ(script->remaining(), 0);
}

// Calls the logbook cancel procedure twice on the same order to show it refuses one that is no
// longer pending.
TEST_F(OrdersDb, TheCancelProcedureRefusesAnOrderThatIsNotPending)
{
    const QString wardA = QString::fromLatin1(cases::OpenWardA);
    // Takes the first pending order by request number; its hospital number, item, revenue and
    // request date identify the row to cancel.
    const auto order = conn().query(QStringLiteral("SELECT HospNum, ItemID, RevenueID, Requestdate FROM station.tbNurseLogBook "
                                                   "WHERE IdNum = ? AND RecordStatus = '' ORDER BY RequestNum LIMIT 1"), {wardA});
    auto cancel = [&] {
        return conn().transaction([&] {
            return his::db::station::Nurse_UpdateNurseLogBook(conn(), order.text(0, 0), wardA, order.text(0, 1), order.text(0, 2),
                                                              order.dateTime(0, QStringLiteral("Requestdate")), QStringLiteral(" "),
                                                              clock, QStringLiteral("0001"));
        });
    };
    // The first call changes exactly one row; the second finds the row already cancelled and
    // throws DbError.
    EXPECT_EQ(cancel(), 1);
    EXPECT_THROW(cancel(), his::db::DbError);
}

} // namespace
} // namespace orders_test
