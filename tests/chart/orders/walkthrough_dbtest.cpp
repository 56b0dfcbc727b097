// A user's road through the orders pages: a laboratory exam ticked, an
// ultrasound exam found by name, a CT exam from the other departments, the
// save, the orders pending on "PROCESSED", one cancelled.
#include "orders_support.h"
#include "chart/orders/frmExamPickList.h"
#include "chart/orders/frmRequest.h"
#include "chart/orders/frmSearcher.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace chart::orders;
using platform::ui::MsgBoxResult;

namespace orders_test {
namespace {

// Runs one user's path through the orders pages as a single test. A laboratory exam is ticked with
// a remark, an ultrasound exam is found by name through the request and search dialogs, and a CT
// exam is picked from the other departments list. The three orders are then saved and one is
// cancelled from the pending list. Each modal dialog is answered by a queued lambda that drives
// its controls, in the order the dialogs open.
TEST_F(OrdersDb, OrderThreeExamsSaveThemAndCancelOne)
{
    const QString ward = QString::fromLatin1(his::db::demo::cases::OpenWardC);
    OrdersPage& p = open(ward);
    answerRemarks(QStringLiteral("FOR BASELINE"));
    p.lstListLaboratory->clickItem(indexOf(*p.lstListLaboratory, QStringLiteral("Complete blood count")));

    // The request entry and the searcher open one after the other from the ultrasound "more"
    // button, so both answers are queued before the click.
    script->answerModal([](QDialog& d) {
        auto& r = dynamic_cast<frmRequest&>(d);
        r.txtEntry->setText(QStringLiteral("KUB"));
        QTest::keyClick(r.txtEntry, Qt::Key_Return);
        r.cmdOption[0]->click();
        return int(QDialog::Accepted);
    });
    script->answerModal([](QDialog& d) {
        auto& s = dynamic_cast<frmSearcher&>(d);
        // The searcher takes whichever row is current when Enter is pressed.
        QTest::keyClick(s.grdDispWindow, Qt::Key_Return);  // Enter on the list picks its row
        return int(QDialog::Accepted);
    });
    p.cmdUltraMore->click();

    // Clicking the others-list item opens the pick list, where the CT exam is chosen and the list
    // closed.
    script->answerModal([](QDialog& d) {
        auto& pick = dynamic_cast<frmExamPickList&>(d);
        pick.lstList->clickItem(indexOf(*pick.lstList, QStringLiteral("Ct lumbar spine")));
        pick.cmdExit->click();
        return int(QDialog::Accepted);
    });
    p.lstListOthers->clickItem(indexOf(*p.lstListOthers, QStringLiteral("CT ANGIOGRAPHY")));

    ASSERT_EQ(gridRows().size(), 3);
    EXPECT_TRUE(gridRows()[0].startsWith(QStringLiteral("LB|L001|")));
    EXPECT_TRUE(gridRows()[1].startsWith(QStringLiteral("US|103|")));
    EXPECT_TRUE(gridRows()[2].startsWith(QStringLiteral("CT|C003|")));

    p.cmdSaveRequest->click();
    EXPECT_EQ(newOrders(ward), 3);
    ASSERT_EQ(p.lvPendingRequest->topLevelItemCount(), 3);

    p.lvPendingRequest->setCurrentItem(p.lvPendingRequest->topLevelItem(1));
    // The Yes waits in the script through the refresh and is used by the cancel question after it.
    script->answer(MsgBoxResult::Yes);
    p.cmdView[0]->click();  // Refresh first: the same three
    p.lvPendingRequest->setCurrentItem(p.lvPendingRequest->topLevelItem(1));
    p.lvPendingRequest_DblClick();
    EXPECT_EQ(p.lvPendingRequest->topLevelItemCount(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseLogBook WHERE IdNum = ? AND RecordStatus = 'C'"),
                            {ward}).toInt(), 1);
    EXPECT_EQ(script->remaining(), 0);
}

} // namespace
} // namespace orders_test
