// The orders pages in the chart window, reached as the patient list's "View
// Results" reaches them: the window's load fills them for its patient.
#include "orders_support.h"
#include "charging/chart/frmFinal.h"
#include "chart/orders/OrdersGrid.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "shared/rights/RightGuard.h"
#include "testkit/ShownWhole.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace chart::orders;
using charging::chart::PatientChartContext;
using charging::chart::frmFinal;

namespace orders_test {
namespace {

// The chart window as "View Results" opens it for an in-patient.
PatientChartContext viewResultsOf(const OrderContext& patient)
{
    // Ids, room and room class come from the order context. PatientType is always "I" here, and
    // Start picks the View Results page.
    PatientChartContext context;
    context.IdNum = patient.IdNum;
    context.HospNum = patient.HospNum;
    context.PatientType = QStringLiteral("I");
    context.RoomClass = patient.RoomClass;
    context.RoomID = patient.RoomID;
    context.Start = PatientChartContext::StartPage::ViewResults;
    return context;
}

// The window shown at the size it takes on a 1366 x 768 screen, and loaded.
void showOnA1366By768Screen(frmFinal& w)
{
    // boundedTo takes the smaller of each dimension, so the window is at most 1350 by 720, and a
    // window designed smaller keeps its own size.
    w.resize(frmFinal::DesignedSize().boundedTo(QSize(1366 - 16, 768 - 48)));
    w.show();
    // Timer1_Timer is called directly instead of being waited for, so the load finishes before the
    // test measures anything.
    w.Timer1_Timer();
}

TEST_F(OrdersDb, TheChartWindowPlacesTheOrdersPagesAndLoadsThemForItsPatient)
{
    const QString ward = QString::fromLatin1(his::db::demo::cases::OpenWardA);
    const OrderContext expected = contextOf(ward);
    frmFinal w(viewResultsOf(expected));
    // Form_Load and Timer1_Timer both run before the orders pointer is checked, since the page is
    // expected to exist and be filled once they have.
    w.Form_Load();
    w.Timer1_Timer();
    ASSERT_NE(w.orders, nullptr);
    // The orders page's send and processed widgets must be the first two tabs of SSTab2, in this
    // order.
    EXPECT_EQ(w.SSTab2->widget(0), w.orders->SendPage);
    EXPECT_EQ(w.SSTab2->widget(1), w.orders->ProcessedPage);
    EXPECT_EQ(w.orders->context().IdNum, ward);
    EXPECT_EQ(w.orders->context().RoomID, expected.RoomID);
    EXPECT_EQ(w.orders->context().RoomClass, expected.RoomClass);
    // 12 is the same common-laboratory count the orders page shows after its own Form_Initialize.
    EXPECT_EQ(w.orders->lstListLaboratory->count(), 12);
    // The patient's four pending orders are listed by the patient load.
    EXPECT_EQ(w.orders->lvPendingRequest->topLevelItemCount(), 4);

    // A tick and a save from inside the window.
    answerRemarks();
    w.orders->lstListXray->clickItem(indexOf(*w.orders->lstListXray, QStringLiteral("Chest pa ")));
    w.orders->cmdSaveRequest->click();
    // Exactly one new logbook row for this patient under user 0001, and the pending list grows
    // from 4 to 5. The grid's first row then has an empty Dept, so nothing is left waiting in it.
    EXPECT_EQ(newOrders(ward), 1);
    EXPECT_EQ(w.orders->lvPendingRequest->topLevelItemCount(), 5);
    EXPECT_EQ(w.orders->mshflexOrders->TextMatrix(1, OrderCol::Dept), QString());
    // Every queued dialog answer must have been used; here the only one is the remarks answer.
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(OrdersDb, ARightRevokedAfterTheChartOpenedStopsTheOrdersSave)
{
    const QString ward = QString::fromLatin1(his::db::demo::cases::OpenWardA);
    frmFinal w(viewResultsOf(contextOf(ward)));
    w.Form_Load();
    w.Timer1_Timer();
    // Rights are written straight to the table after the window opened, so the save is judged by
    // the rights stored at save time.
    const auto setRights = [&](const char* rights) {
        conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserRights SET EmployeeRights = ? WHERE EmployeeID = '0001'"),
                    {QString::fromLatin1(rights)});
    };
    answerRemarks();
    w.orders->lstListXray->clickItem(indexOf(*w.orders->lstListXray, QStringLiteral("Chest pa ")));
    // Right 7 is taken from the user while the window stays open.
    setRights("|1|2|3|4|5|6|8|9|10|11|12|13");
    // This OK answers the error box that the refused save shows.
    script->answer(platform::ui::MsgBoxResult::OK);
    w.orders->cmdSaveRequest->click();
    // The expected text is a fixed prefix ending in two blanks, followed by the shared
    // missing-right text for user 0001 and the Results right.
    EXPECT_EQ(script->lastText(), QStringLiteral("Error While Saving Request  ")
                                      + shared::MissingRightText(QStringLiteral("0001"), shared::Right::Results));
    EXPECT_EQ(newOrders(ward), 0);
    EXPECT_EQ(w.orders->mshflexOrders->TextMatrix(1, OrderCol::Dept), QStringLiteral("XR")) << "the order waits in the grid";

    // Given back, the same order is placed.
    setRights("|1|2|3|4|5|6|7|8|9|10|11|12|13");
    // No new remarks answer is queued, because the order still in the grid is saved as it stands.
    w.orders->cmdSaveRequest->click();
    EXPECT_EQ(newOrders(ward), 1);
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(OrdersDb, OnA1366By768ScreenTheOrdersGridShowsItsHeadingsAndExamsWhole)
{
    frmFinal w(viewResultsOf(contextOf(QString::fromLatin1(his::db::demo::cases::OpenWardB))));
    showOnA1366By768Screen(w);
    QApplication::processEvents();
    // CutCells lists cells whose text does not fit, so an empty joined string means nothing is
    // cut. It is checked first on the empty grid's headings and again after two rows are added.
    EXPECT_EQ(testkit::CutCells(*w.orders->mshflexOrders).join(u'\n').toStdString(), "");

    answerRemarks(QStringLiteral("PT'S REQUEST"));
    w.orders->lstListLaboratory->clickItem(indexOf(*w.orders->lstListLaboratory, QStringLiteral("Complete blood count")));
    answerRemarks();
    w.orders->lstListXray->clickItem(indexOf(*w.orders->lstListXray, QStringLiteral("Chest pa ")));
    QApplication::processEvents();
    EXPECT_EQ(testkit::CutCells(*w.orders->mshflexOrders).join(u'\n').toStdString(), "");
    // 3 rows: the heading row and one row for each ticked exam.
    EXPECT_EQ(w.orders->mshflexOrders->Rows(), 3);
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(OrdersDb, OnA1366By768ScreenTheCommonExamListsShowTheirNamesAndCodesWhole)
{
    frmFinal w(viewResultsOf(contextOf(QString::fromLatin1(his::db::demo::cases::OpenWardB))));
    showOnA1366By768Screen(w);
    QApplication::processEvents();
    // All four common lists are checked. An empty list would pass CutItems trivially, so ASSERT_GT
    // ends the test there instead.
    for (const CheckList* list : {w.orders->lstListLaboratory, w.orders->lstListXray, w.orders->lstListUltra, w.orders->lstListOthers}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_GT(list->count(), 0);
        EXPECT_EQ(testkit::CutItems(*list).join(u'\n').toStdString(), "");
    }
}

TEST_F(OrdersDb, OnA1366By768ScreenTheRequestListsShowTheirHeadingsAndRequestsWhole)
{
    frmFinal w(viewResultsOf(contextOf(QString::fromLatin1(his::db::demo::cases::OpenWardA))));
    showOnA1366By768Screen(w);
    // The processed page is brought forward so its request lists are shown and laid out before
    // their columns are measured.
    w.SSTab2->setCurrentWidget(w.orders->ProcessedPage);
    QApplication::processEvents();
    // Pending requests must exist, so the column check covers filled rows and not only headings.
    ASSERT_GT(w.orders->lvPendingRequest->topLevelItemCount(), 0);
    for (const QTreeWidget* list : {w.orders->lvPendingRequest, w.orders->lvProcessedRequest, w.orders->lvExamsResults})
        EXPECT_EQ(testkit::CutColumns(*list).join(u'\n').toStdString(), "") << list->objectName().toStdString();
}

} // namespace
} // namespace orders_test
