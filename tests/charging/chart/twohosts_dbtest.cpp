// Two charging windows open at once on two patients of different room
// classes: the chart window and a receivable entry (a small stand-in here,
// hosting the same panel with its own charge context). Each prices by its
// own patient's room class and posts to its own patient, whichever window
// set the program-wide patient last.
#include "chart_support.h"
#include "charging/chart/ChargePosting.h"
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "his/db/demo/DemoCases.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace chart_test {
namespace {

using charging::panel::ChargeContext;
using charging::panel::ChargeHostKind;
using his::db::Money;
using shared::Values;
namespace cases = his::db::demo::cases;

const QString kWardC = QString::fromLatin1(cases::OpenWardC);  // room class C: exam 1001 at 400.00
const QString kWardE = QString::fromLatin1(cases::OpenWardE);  // room class E: exam 1001 at 500.00

// The receivable entry as far as the panel sees it.
class ReceivableHost : public QWidget, public charging::panel::ChargeHost {
public:
    explicit ReceivableHost(ChargeContext c) : context(std::move(c))
    {
        setObjectName(QStringLiteral("frmReceivableEntry"));
        panel = new charging::panel::ChargeEntryPanel(*this, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(panel);
        for (QWidget* frame : panel->SideFrames())
            layout->addWidget(frame);
        resize(1000, 700);
    }
    ChargeHostKind HostKind() const override { return ChargeHostKind::ReceivableEntry; }
    ChargeContext& Context() override { return context; }
    void EnableSaveButtons() override {}

    ChargeContext context;
    charging::panel::ChargeEntryPanel* panel;
};

// The user charges an exam at the window's editor: department, code, quantity 1.
void chargeExam(QWidget& window, const QString& code)
{
    auto* entry = window.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    ASSERT_NE(entry, nullptr);
    for (const QString& text : {QStringLiteral("PT"), code, QString()}) {
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
}

QStringList ledgerOf(his::db::Connection& conn, const QString& idNum)
{
    const platform::RowSet rs = conn.query(
        QStringLiteral("SELECT ItemID, Amount FROM billing.tbBillCharges WHERE IdNum = ? AND TransDate >= ? ORDER BY ChargeID"),
        {idNum, QDateTime::currentDateTime().addSecs(-3600)});
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, QStringLiteral("ItemID")) + QLatin1Char(' ')
                   + Money::fromVariant(rs.value(r, QStringLiteral("Amount"))).toString();
    return out;
}

TEST_F(ChartDb, TwoWindowsOnTwoPatientsEachPriceAndPostForTheirOwn)
{
    // The chart window on ward C, as the patient list opens it.
    Values().strCurrentIdNum = kWardC;
    Values().strCurrentHospNum = hospNumOf(kWardC);
    Values().strRoomClass = shared::GetRoomClass(kWardC);
    charging::chart::frmFinal& chartWindow = open(charging::chart::PatientChartContext::FromValues());
    chartWindow.show();

    // Then a receivable entry on ward E: its search sets the program's
    // current patient (and no room class); it builds its context from them.
    Values().strCurrentIdNum = kWardE;
    Values().strCurrentHospNum = hospNumOf(kWardE);
    ChargeContext receivableContext = ChargeContext::FromProgramValues();
    receivableContext.IdNum = Values().strCurrentIdNum;
    receivableContext.HospNum = Values().strCurrentHospNum;
    receivableContext.RoomClass = Values().strRoomClass;  // whatever another window left
    ReceivableHost receivable(receivableContext);
    receivable.show();
    receivable.panel->grid().SetupChargeGrid();
    receivable.panel->grid().grdTable_EnterCell();

    // Each prices its exams by its own patient, in turns.
    chargeExam(chartWindow, QStringLiteral("1001"));
    chargeExam(receivable, QStringLiteral("1001"));
    chargeExam(chartWindow, QStringLiteral("1002"));
    const auto chartRows = chartWindow.panel->grid().ChargedRows();
    const auto receivableRows = receivable.panel->grid().ChargedRows();
    ASSERT_EQ(chartRows.size(), 2);
    ASSERT_EQ(receivableRows.size(), 1);
    EXPECT_EQ(chartRows[0].Amount, Money::fromWhole(400));  // class C
    EXPECT_EQ(chartRows[1].Amount, Money::fromWhole(420));  // class C still
    EXPECT_EQ(receivableRows[0].Amount, Money::fromWhole(500));  // class E
    EXPECT_EQ(chartWindow.Context().RoomClass, QStringLiteral("C"));
    EXPECT_EQ(receivable.context.RoomClass, QStringLiteral("E"));
    EXPECT_TRUE(script->shown().empty()) << script->texts().join(u'|').toStdString();

    // Each posts to its own patient through the one posting routine.
    chartWindow.findChild<QLineEdit*>(QStringLiteral("txtDoctorID"))->setText(QString::fromLatin1(cases::DefaultPhysiatrist));
    script->answer(platform::ui::MsgBoxResult::OK);  // "Transactions Successfully Saved!"
    chartWindow.Command1_Click();
    ASSERT_EQ(script->lastText(), QStringLiteral("Transactions Successfully Saved!"));

    charging::chart::PostingInput in = charging::chart::PostingInput::ForContext(receivable.context);
    in.RoomID = QStringLiteral("501");
    in.PatientName = QStringLiteral("RECEIVABLE PATIENT");
    in.DoctorID = QString::fromLatin1(cases::DefaultPhysiatrist);
    in.PostingUserID = employee;
    in.Rows = receivable.panel->grid().Rows();
    ASSERT_FALSE(charging::chart::CheckPosting(in).has_value());
    charging::chart::PostCharges(conn(), in);

    EXPECT_EQ(ledgerOf(conn(), kWardC), (QStringList{QStringLiteral("1001 400.00"), QStringLiteral("1002 420.00")}));
    EXPECT_EQ(ledgerOf(conn(), kWardE), QStringList{QStringLiteral("1001 500.00")});
}

} // namespace
} // namespace chart_test
