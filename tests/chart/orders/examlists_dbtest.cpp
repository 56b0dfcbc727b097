// The orders page: the exam lists as they are filled, a tick and an untick,
// and every refusal a tick can meet.
#include "orders_support.h"
#include "chart/orders/ExamListEntry.h"
#include "chart/orders/OrderRules.h"
#include "chart/orders/OrdersGrid.h"
#include "chart/orders/SaveOrders.h"
#include "chart/orders/frmExamPickList.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QLineEdit>
#include <QPushButton>

using namespace chart::orders;
using platform::ui::FlexGrid;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace orders_test {
namespace {

// Ward A's admission has the laboratory L001 pending, which the refusal tests rely on. Ward B's is
// in room class B, which the price checks read.
const QString kWardA = QString::fromLatin1(cases::OpenWardA);
const QString kWardB = QString::fromLatin1(cases::OpenWardB);

TEST_F(OrdersDb, InitializeFillsTheListsFromTheCataloguesAndEmptiesTheGrid)
{
    // open builds a fresh host and runs Form_Initialize and Load_RequestLists for this admission.
    OrdersPage& p = open(kWardB);
    // Common, active exams only: four per laboratory section, six x-rays, five ultrasounds.
    EXPECT_EQ(p.lstListLaboratory->count(), 12);
    EXPECT_EQ(p.lstListXray->count(), 6);
    EXPECT_EQ(p.lstListUltra->count(), 5);
    EXPECT_EQ(p.lstListOthers->count(), 6);
    // Pick lists: every active exam (the one without a name included), none inactive.
    EXPECT_EQ(p.pickList(QStringLiteral("CT"))->lstList->count(), 6);
    EXPECT_EQ(p.pickList(QStringLiteral("HS"))->lstList->count(), 5);
    const QString cbc = p.lstListLaboratory->List(indexOf(*p.lstListLaboratory, QStringLiteral("Complete blood count")));
    // The item text must equal an ExamListEntry built from the catalogue's uppercase name, LB,
    // L001 and HEM, so the list and the entry format stay in step.
    EXPECT_EQ(cbc, ExamListEntry(QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("LB"), QStringLiteral("L001"),
                                 QStringLiteral("HEM")));
    // Every others entry holds thirty blanks followed by OT.
    for (int i = 0; i < p.lstListOthers->count(); ++i)
        EXPECT_TRUE(p.lstListOthers->List(i).contains(QString(30, u' ') + QStringLiteral("OT")));
    // An empty grid still has 2 rows, the heading and one blank row, across 14 columns.
    EXPECT_EQ(p.mshflexOrders->Rows(), 2);
    EXPECT_EQ(p.mshflexOrders->Cols(), 14);
    EXPECT_EQ(p.mshflexOrders->TextMatrix(0, OrderCol::Description).trimmed(), QStringLiteral("DESCRIPTION"));
    // Initialization also leaves a positive hospital bill total in the shared values.
    EXPECT_GT(shared::Values().dblHospitalBillTotal, 0.0);

    // A second run leaves the same lists and an empty grid, whatever the grid held.
    p.mshflexOrders->setTextMatrix(1, OrderCol::Dept, QStringLiteral("LB"));
    p.lstListXray->item(0)->setCheckState(Qt::Checked);
    p.Form_Initialize();
    EXPECT_EQ(p.lstListLaboratory->count(), 12);
    EXPECT_FALSE(p.lstListXray->Selected(0));
    // A blank row joins five empty fields, giving four bars.
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("||||")});
}

TEST_F(OrdersDb, TickAddsPricedRowsAndUntickTakesThemOut)
{
    OrdersPage& p = open(kWardB);  // room class B
    const int cbc = indexOf(*p.lstListLaboratory, QStringLiteral("Complete blood count"));
    // Each tick opens the remarks dialog, so one answer is queued before each click. The first
    // answer types a remark, the second leaves it blank.
    answerRemarks(QStringLiteral("PT'S REQUEST"));
    p.lstListLaboratory->clickItem(cbc);
    const int chest = indexOf(*p.lstListXray, QStringLiteral("Chest pa "));
    answerRemarks();
    p.lstListXray->clickItem(chest);
    // Prices for class B: the demo rates rise by 40 a class from the exam's base.
    const QString labPrice = conn().scalar(QStringLiteral("SELECT RateB FROM station.tbNurseExamRate WHERE DeptCode = 'LB' AND "
                                                          "Code = 'L001'")).toString();
    ASSERT_EQ(gridRows().size(), 2);
    EXPECT_EQ(gridRows()[0], QStringLiteral("LB|L001|%1|N|PT'S REQUEST").arg(QString::number(int(labPrice.toDouble()))));
    EXPECT_TRUE(gridRows()[1].startsWith(QStringLiteral("XR|X001|")));
    const auto& g = *p.mshflexOrders;
    // Only the laboratory row gets a section and a transplant value. The x-ray row leaves both
    // empty and records the object name of the list it came from.
    EXPECT_EQ(g.TextMatrix(1, OrderCol::Section), QStringLiteral("HEM"));
    EXPECT_EQ(g.TextMatrix(1, OrderCol::Transplant), QStringLiteral("0"));
    EXPECT_EQ(g.TextMatrix(2, OrderCol::Section), QString());
    EXPECT_EQ(g.TextMatrix(2, OrderCol::Transplant), QString());
    EXPECT_EQ(g.TextMatrix(2, OrderCol::List), QStringLiteral("lstListXray"));
    // The amount is stored with leading blanks, which gridRows trims away.
    EXPECT_TRUE(g.TextMatrix(1, OrderCol::Amount).startsWith(u' '));

    // Untick one of several: its row goes; untick the only row: it is emptied.
    p.lstListLaboratory->clickItem(cbc);
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_TRUE(gridRows()[0].startsWith(QStringLiteral("XR|")));
    p.lstListXray->clickItem(chest);
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("||||")});
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(OrdersDb, TicksTheAccountOrTheNursingStationRefuse)
{
    const QString cashBasisText = QStringLiteral(
        "The patient's account has been placed under cash basis for ( Ultrasound Charges ) by the Billing Officer. "
        "Please refer to Billing Department for further instructions.");
    {
        SCOPED_TRACE("closed account: the tick stays, no row");
        OrdersPage& p = open(kWardB);
        // Setting BillingDate to the fixture clock closes the account. It is cleared at the end of
        // the block, so later blocks on this admission start open.
        conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IdNum = ?"), {clock, kWardB});
        script->answer(MsgBoxResult::OK);
        // This refusal leaves the item ticked and adds no row, unlike the cash-basis refusal
        // below, which unticks.
        p.lstListXray->clickItem(0);
        EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The patient's account has already been closed")));
        EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
        EXPECT_TRUE(p.lstListXray->Selected(0));
        EXPECT_EQ(gridRows(), QStringList{QStringLiteral("||||")});
        conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = NULL WHERE IdNum = ?"), {kWardB});
    }
    {
        SCOPED_TRACE("cash basis for the laboratory: unticked again; the ultrasound list still works");
        OrdersPage& p = open(kWardB);
        // OkeyLab = 0 refuses only the laboratory; the ultrasound tick that follows still adds a
        // row.
        conn().exec(QStringLiteral("UPDATE patient_data.tbPatient2 SET OkeyLab = 0 WHERE Idnum = ?"), {kWardB});
        script->answer(MsgBoxResult::OK);
        p.lstListLaboratory->clickItem(0);
        EXPECT_EQ(script->lastText(), cashBasisText);
        EXPECT_FALSE(p.lstListLaboratory->Selected(0));
        answerRemarks();
        p.lstListUltra->clickItem(0);
        EXPECT_TRUE(gridRows()[0].startsWith(QStringLiteral("US|")));
    }
    {
        SCOPED_TRACE("a pending exam: the message names its date, the tick goes, no remarks");
        // No remarks answer is queued, because the refusal comes before any remarks dialog. The OK
        // answers the message box, whose title ends in a blank.
        OrdersPage& p = open(kWardA);  // the laboratory's L001 is pending since 09:00
        script->answer(MsgBoxResult::OK);
        p.lstListLaboratory->clickItem(indexOf(*p.lstListLaboratory, QStringLiteral("Complete blood count")));
        EXPECT_EQ(script->lastText(),
                  QStringLiteral("The same exam had been requested at...12/14/2026 09:00:00 AM   and it is Pending..."));
        EXPECT_EQ(script->last()->title, QStringLiteral("Message "));
        // All 12 items remain after the refusal, and none is ticked.
        EXPECT_EQ(p.lstListLaboratory->ListCount(), 12);
        for (int i = 0; i < p.lstListLaboratory->ListCount(); ++i)
            EXPECT_FALSE(p.lstListLaboratory->Selected(i));
        EXPECT_EQ(gridRows(), QStringList{QStringLiteral("||||")});
    }
    {
        SCOPED_TRACE("an exam already in the grid: no second row, no remarks");
        OrdersPage& p = open(kWardB);
        answerRemarks();
        p.lstListXray->clickItem(1);
        // Setting the check state directly leaves the grid row in place, so the next click ticks
        // an exam the grid already holds. The item is ticked, but no second row and no remarks
        // dialog follow, which is why only one answer was queued.
        p.lstListXray->item(1)->setCheckState(Qt::Unchecked);  // unticked behind the grid's back
        p.lstListXray->clickItem(1);
        EXPECT_EQ(gridRows().size(), 1);
        EXPECT_TRUE(p.lstListXray->Selected(1));
    }
    {
        SCOPED_TRACE("an exam without a price row: an empty amount");
        OrdersPage& p = open(kWardB);
        // With every x-ray rate deleted the row is still added, only with an empty amount.
        conn().exec(QStringLiteral("DELETE FROM station.tbNurseExamRate WHERE DeptCode = 'XR'"));
        answerRemarks();
        p.lstListXray->clickItem(0);
        ASSERT_EQ(gridRows().size(), 1);
        EXPECT_EQ(p.mshflexOrders->TextMatrix(1, OrderCol::Amount), QString());
    }
    // One check covers all five blocks: every queued answer was taken by a dialog.
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(OrdersDb, OtherDepartmentsOpenTheirPickListsWhichAddRows)
{
    OrdersPage& p = open(kWardB);
    const int ct = indexOf(*p.lstListOthers, QStringLiteral("CT ANGIOGRAPHY"));
    // Ticking the CT entry opens the CT pick list: tick an exam, then "&Exit".
    script->answerModal([&p](QDialog& d) {
        auto& pick = dynamic_cast<frmExamPickList&>(d);
        EXPECT_EQ(pick.windowTitle(), QStringLiteral("CT Scan Examinations"));
        pick.lstList->clickItem(indexOf(*pick.lstList, QStringLiteral("Ct chest")));
        pick.cmdExit->click();
        return int(QDialog::Accepted);
    });
    p.lstListOthers->clickItem(ct);
    ASSERT_EQ(gridRows().size(), 1);
    // No remarks dialog since the patient was loaded: STAT and REMARKS are empty.
    EXPECT_TRUE(gridRows()[0].startsWith(QStringLiteral("CT|C004|")));
    EXPECT_TRUE(gridRows()[0].endsWith(QStringLiteral("||")));
    EXPECT_EQ(p.mshflexOrders->TextMatrix(1, OrderCol::List), QStringLiteral("lstListCT"));
    // The Exit unticked the opening entry.
    EXPECT_FALSE(p.lstListOthers->Selected(ct));

    // The nuclear-medicine list adds its row as the CT list does.
    const int nu = indexOf(*p.lstListOthers, QStringLiteral("GALLIUM SCAN"));
    script->answerModal([](QDialog& d) {
        auto& pick = dynamic_cast<frmExamPickList&>(d);
        pick.lstList->clickItem(indexOf(*pick.lstList, QStringLiteral("Bone scan")));
        pick.cmdExit->click();
        return int(QDialog::Accepted);
    });
    p.lstListOthers->clickItem(nu);
    ASSERT_EQ(gridRows().size(), 2);
    EXPECT_TRUE(gridRows()[1].startsWith(QStringLiteral("NU|N001|")));

    // Removing the pick-list row unticks its entry in that list.
    FlexGrid& g = *p.mshflexOrders;
    // setRow selects row 2, the NU row, which cmdDelete then removes.
    g.setRow(2);
    p.cmdDelete->click();
    EXPECT_EQ(gridRows().size(), 1);
    auto* nuclear = p.pickList(QStringLiteral("NU"))->lstList;
    // Removing a row that came through a pick list unticks its exam in that pick list.
    EXPECT_FALSE(nuclear->Selected(indexOf(*nuclear, QStringLiteral("Bone scan"))));
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(OrdersDb, ThePTListFindsAnExamPendingInTheLogbook)
{
    OrdersPage& p = open(kWardB);
    // Save_Orders writes a PT order for 1001 straight to the logbook, so the PT pick list must
    // find it pending without it being in the grid.
    Save_Orders(p.context(), {{QStringLiteral("PT"), QStringLiteral("1001"), QStringLiteral("EVALUATION"), QString(), QString(),
                               QStringLiteral("N"), QString()}});
    CheckList* pt = p.pickList(QStringLiteral("PT"))->lstList;
    int index = -1;
    // Items are matched by their trailing code because their names are not known here; the last
    // match wins.
    for (int i = 0; i < pt->count(); ++i)
        if (EntryTrailingCode(pt->List(i)) == QLatin1String("1001"))
            index = i;
    ASSERT_GE(index, 0);
    script->answer(MsgBoxResult::OK);
    pt->clickItem(index);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The same exam had been requested at...12/14/2026 10:00:00 AM")));
    EXPECT_FALSE(pt->Selected(index));
    EXPECT_EQ(gridRows(), QStringList{QStringLiteral("||||")});
    // Another PT exam passes and is priced from the PT price list for the room class.
    const int other = index == 0 ? 1 : 0;
    pt->clickItem(other);
    ASSERT_EQ(gridRows().size(), 1);
    const QString code = EntryTrailingCode(pt->List(other));
    // The expected amount is the PT exam's RateB, since the patient is in class B, formatted with
    // AmountText.
    const auto rate = conn().scalar(QStringLiteral("SELECT RateB FROM build_file.tbcoPTExam WHERE PTExamID = ?"), {code});
    EXPECT_EQ(p.mshflexOrders->TextMatrix(1, OrderCol::Amount), AmountText(his::db::Money::fromVariant(rate)));
    EXPECT_EQ(p.mshflexOrders->TextMatrix(1, OrderCol::List), QStringLiteral("lstListPT"));
}

TEST_F(OrdersDb, AnOthersEntryRefusedByTheAccount)
{
    OrdersPage& p = open(kWardB);
    // OkeyCT = 0 puts CT charges on cash basis, so ticking the CT entry is refused and the entry
    // is unticked.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient2 SET OkeyCT = 0 WHERE Idnum = ?"), {kWardB});
    const int ct = indexOf(*p.lstListOthers, QStringLiteral("CT ANGIOGRAPHY"));
    script->answer(MsgBoxResult::OK);
    p.lstListOthers->clickItem(ct);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The patient's account has been placed under cash basis")));
    EXPECT_FALSE(p.lstListOthers->Selected(ct));
    // An unticking click on a closed account is refused first as well.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IdNum = ?"), {clock, kWardB});
    script->answer(MsgBoxResult::OK);
    // Both a closed account and cash basis now hold; the closed-account message is the one shown.
    p.lstListOthers->clickItem(ct);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The patient's account has already been closed")));
}

} // namespace
} // namespace orders_test
