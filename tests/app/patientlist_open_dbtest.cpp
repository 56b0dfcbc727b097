// Opening a patient from the list by a double-click: each refusal with its
// message, in its order; the patient context a successful opening leaves
// and the keys a refusal leaves; the chart window asked for on its first page.
#include "app/PatientContext.h"
#include "charging/chart/frmFinal.h"
#include "chart/orders/CheckList.h"
#include "chart/orders/OrdersPage.h"
#include "his/components/PatientSearch.h"
#include "his/db/demo/DemoCases.h"
#include "patientlist_support.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace patientlist_test;
using app::PatientContext;
using platform::ui::MsgBoxButtons;
using platform::ui::MsgBoxIcon;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

class OpeningAPatient : public PatientListDb {
protected:
    enum class Then { OpensTheChart, Refuses };
    // Lists the patient (by admission number) and double-clicks the row; the
    // chart window or the refusal's message box is answered.
    void doubleClick(bool outPatients, const QString& idNum, Then then)
    {
        open(outPatients);
        search(2, idNum);
        if (!idNum.isEmpty() && listedIds() == QStringList{idNum})
            pick(idNum);
        script->clearShown();
        if (then == Then::OpensTheChart)
            script->answerModal(QDialog::Rejected);
        else
            script->answer(platform::ui::MsgBoxResult::OK);
        list->MSHFlexList_DblClick();
    }
    QDateTime admitted(const char* table, const QString& idNum)
    {
        return platform::RowSet::toDateTime(
            conn().scalar(QStringLiteral("SELECT AdmDate FROM patient_data.%1 WHERE IdNum = ?").arg(QLatin1String(table)),
                          {idNum}));
    }
};

const QString kClosed = QStringLiteral(
    "Patient's Account has already been closed, If you have charges to adjust, pls. notify the billing for further "
    "instructions.");
const QString kPersonal = QStringLiteral(
    "Patient`s with Personal Account is Not Allowed.\r\nPlease Use Cash Assessment Entry Option for this Patient.");
const QString kCleared = QStringLiteral(
    "Patient is already cleared in your department. \r\nPlease refer to Billing department for further instructions");

TEST_F(OpeningAPatient, EachRefusalSaysWhyAndOpensNothing)
{
    const struct {
        const char* what;
        const char* employee;
        bool outPatients;
        const char* id;
        const char* removed;  // a table from which the row goes after listing
        QString text;
        MsgBoxIcon icon;
        const char* title;
    } cases[] = {
        {"nothing listed", "0001", false, "ZZZ", nullptr, QStringLiteral("There Are No Record To Be Selected..."),
         MsgBoxIcon::Information, "Message"},
        {"no charging right", "0003", false, cases::OpenWardA, nullptr,
         QStringLiteral("You have no access in the charging portion of the program."), MsgBoxIcon::Information, "Message"},
        {"personal account", "0001", true, cases::PersonalVisit, nullptr, kPersonal, MsgBoxIcon::Information, "Message"},
        {"personal before closed", "0001", true, "200008B", nullptr, kPersonal, MsgBoxIcon::Information, "Message"},
        {"cash basis", "0001", false, cases::CashBasis, nullptr, kClosed, MsgBoxIcon::Exclamation, "Message"},
        {"billed admission", "0001", false, cases::BilledLateCharges, nullptr, kClosed, MsgBoxIcon::Exclamation, "Message"},
        {"billed visit", "0001", true, cases::BilledVisit, nullptr, kClosed, MsgBoxIcon::Exclamation, "Message"},
        {"cleared by the department", "0001", false, cases::ClearedByPT, nullptr, kCleared, MsgBoxIcon::Exclamation,
         "Message"},
        {"admission gone", "0001", false, cases::OpenWardB, "tbPatient", QStringLiteral("No Records Found!"),
         MsgBoxIcon::None, ""},
        {"visit gone", "0001", true, cases::HmoVisit, "tbOutPatient", QStringLiteral("No Records Found!"),
         MsgBoxIcon::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logIn(QString::fromLatin1(c.employee));
        open(c.outPatients);
        search(2, QString::fromLatin1(c.id));
        if (c.removed)
            conn().exec(QStringLiteral("DELETE FROM patient_data.%1 WHERE IdNum = ?").arg(QLatin1String(c.removed)),
                        {QString::fromLatin1(c.id)});
        script->clearShown();
        chartShown = 0;
        script->answer(platform::ui::MsgBoxResult::OK);
        list->MSHFlexList_DblClick();

        ASSERT_EQ(script->texts(), QStringList{c.text});
        EXPECT_EQ(script->last()->icon, c.icon);
        EXPECT_EQ(script->last()->buttons, MsgBoxButtons::OKOnly);
        // Without a title of its own a box carries the program's name.
        const QString title = *c.title ? QString::fromLatin1(c.title) : QCoreApplication::applicationName();
        EXPECT_EQ(script->last()->title, title);
        EXPECT_EQ(chartShown, 0);
    }
}

TEST_F(OpeningAPatient, ARefusedPatientStaysTheCurrentPatient)
{
    // An earlier patient was opened; then refused patients are double-clicked.
    doubleClick(false, QString::fromLatin1(cases::OpenWardA), Then::OpensTheChart);
    ASSERT_EQ(Values().strCurrentIdNum, QLatin1String(cases::OpenWardA));
    const QString roomBefore = Values().strRoomID;
    ASSERT_FALSE(roomBefore.isEmpty());

    const auto hospNumOf = [&](const char* idNum) {
        return conn().scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"),
                             {QString::fromLatin1(idNum)}).toString();
    };
    for (const char* refused : {cases::BilledLateCharges, cases::ClearedByPT}) {
        SCOPED_TRACE(refused);
        doubleClick(false, QString::fromLatin1(refused), Then::Refuses);
        ASSERT_EQ(script->texts().size(), 1);
        // The ledger and the reports run for the row the user sees chosen.
        EXPECT_EQ(Values().strCurrentIdNum, QLatin1String(refused));
        EXPECT_EQ(Values().strCurrentHospNum, hospNumOf(refused));
        EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("I"));
        EXPECT_EQ(list->ChosenPatient().IdNum, QLatin1String(refused));
        // Room and dates are set only for a patient that opens.
        EXPECT_EQ(Values().strRoomID, roomBefore);
    }
    // Lacking the right refuses the user, not the patient: the row stays chosen.
    logIn(QStringLiteral("0003"));
    doubleClick(false, QString::fromLatin1(cases::OpenWardC), Then::Refuses);
    EXPECT_EQ(Values().strCurrentIdNum, QLatin1String(cases::OpenWardC));
}

TEST_F(OpeningAPatient, AnAdmissionOpensTheChartOnItsResultsPageWithTheContextSet)
{
    int pageShown = -1;
    script->answerModal([&](QDialog& chart) {
        pageShown = chart.findChild<QTabWidget*>(QStringLiteral("tabSSTab1"))->currentIndex();
        return int(QDialog::Accepted);
    });
    const QString id = QString::fromLatin1(cases::OpenIcu);
    open();
    search(2, id);
    pick(id);
    list->MSHFlexList_DblClick();

    EXPECT_TRUE(script->texts().isEmpty());
    EXPECT_EQ(chartShown, 1);
    EXPECT_EQ(pageShown, 0);
    const PatientContext expected{
        QStringLiteral("0000011"), id, QStringLiteral("I"),
        conn().scalar(QStringLiteral("SELECT RoomClassID FROM build_file.TbCoRoom WHERE RoomID = 'ICU1'")).toString(),
        QStringLiteral("ICU1"), PatientContext::DateText(admitted("tbPatient", id)), QString()};
    EXPECT_EQ(PatientContext::Current(), expected);
    auto& v = Values();
    for (bool flag : {v.blnLoadUltraResults, v.blnLoadLabResults, v.blnLoadHeartResults, v.blnLoadNuclearResults,
                      v.blnLoadPulmoResults})
        EXPECT_TRUE(flag);
}

TEST_F(OpeningAPatient, AnOutPatientGetsRoomClassAAndRoomOPD)
{
    const QString id = QString::fromLatin1(cases::CompanyVisit);
    doubleClick(true, id, Then::OpensTheChart);
    EXPECT_TRUE(script->texts().isEmpty());
    EXPECT_EQ(chartShown, 1);
    const PatientContext now = PatientContext::Current();
    EXPECT_EQ(now.IdNum, id);
    EXPECT_EQ(now.PatientType, QStringLiteral("O"));
    EXPECT_EQ(now.RoomClass, QStringLiteral("A"));
    EXPECT_EQ(now.RoomID, QStringLiteral("OPD"));
    EXPECT_EQ(now.AdmissionDate, PatientContext::DateText(admitted("tbOutPatient", id)));
    EXPECT_EQ(now.DischargeDate, QString());
}

TEST_F(OpeningAPatient, OpenAccountsThatLookClosedAtFirstSight)
{
    // A notice the department has not cleared does not refuse.
    doubleClick(false, QString::fromLatin1(cases::UnclearedNotice), Then::OpensTheChart);
    EXPECT_TRUE(script->texts().isEmpty());
    EXPECT_EQ(Values().strCurrentIdNum, QLatin1String(cases::UnclearedNotice));

    // Blanks around OKAY: drawn as open, and opened.
    open();
    search(2, QString::fromLatin1(cases::OpenWardD));
    list->MSHFlexList->setTextMatrix(1, 6, QStringLiteral(" OKAY  "));
    script->clearShown();
    chartShown = 0;
    script->answerModal(QDialog::Rejected);
    list->MSHFlexList_DblClick();
    EXPECT_TRUE(script->texts().isEmpty());
    EXPECT_EQ(chartShown, 1);

    // But a billing date refuses even an OKAY.
    list->MSHFlexList->setTextMatrix(1, 5, QStringLiteral("12/11/2026 14:00"));
    script->answer(platform::ui::MsgBoxResult::OK);
    list->MSHFlexList_DblClick();
    EXPECT_EQ(script->texts(), QStringList{kClosed});
}

TEST_F(OpeningAPatient, ThePatientIsLoadedIntoStartUpsPatientSearch)
{
    his::components::PatientSearch search;
    QString server;
    ASSERT_TRUE(search.InitConnection(conn(), server));
    Values().objPatientSearch = &search;
    doubleClick(false, QString::fromLatin1(cases::OpenWardE), Then::OpensTheChart);
    EXPECT_EQ(search.Admission.IdNum, QLatin1String(cases::OpenWardE));
    EXPECT_EQ(Values().strRoomID, search.Admission.Room.RoomID);
    Values().objPatientSearch = nullptr;
}

TEST_F(OpeningAPatient, TheRoadEndsInTheChartWindowOfThatPatient)
{
    list = std::make_unique<app::frmSearch>();  // the program's own windows
    list->Form_Load();
    list->txtSearch[2]->setText(QString::fromLatin1(cases::OpenWardF));
    script->clearShown();
    script->answerModal(QDialog::Rejected);
    list->MSHFlexList_DblClick();
    const auto modals = script->shown(platform::ui::DialogKind::Modal);
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].text, QStringLiteral("frmFinal"));
    EXPECT_TRUE(script->shown(platform::ui::DialogKind::Message).empty());
    EXPECT_EQ(Values().strCurrentIdNum, QLatin1String(cases::OpenWardF));
    EXPECT_FALSE(Values().strRoomClass.isEmpty());
}

TEST_F(OpeningAPatient, ViewResultsOpensTheChartOnAnOrdersPageTheUserCanUse)
{
    using charging::chart::frmFinal;
    list = std::make_unique<app::frmSearch>();  // the program's own windows
    list->Form_Load();
    list->txtSearch[2]->setText(QString::fromLatin1(cases::OpenWardF));
    const auto openChart = [&]() -> frmFinal* {
        for (frmFinal* chart : list->findChildren<frmFinal*>())
            if (chart->isVisible())
                return chart;
        return nullptr;
    };

    // "View Results": the REQUEST page, enabled and current, not modal; the
    // VIEW and Post Charges pages disabled.
    list->Label7_Click(0);
    frmFinal* chart = openChart();
    ASSERT_NE(chart, nullptr);
    chart->Timer1_Timer();  // the deferred load
    EXPECT_FALSE(chart->isModal());
    EXPECT_EQ(chart->SSTab1->currentIndex(), 0);
    EXPECT_TRUE(chart->SSTab1->isTabEnabled(0));
    EXPECT_TRUE(chart->SSTab1->currentWidget()->isEnabled());
    EXPECT_FALSE(chart->SSTab1->isTabEnabled(1));
    EXPECT_FALSE(chart->SSTab1->isTabEnabled(2));
    // The orders are this patient's, ready for use.
    EXPECT_EQ(chart->orders->context().IdNum, QLatin1String(cases::OpenWardF));
    EXPECT_GT(chart->orders->lstListLaboratory->count(), 0);
    EXPECT_TRUE(chart->orders->SendPage->isEnabled());

    // The same link again brings the same window forward.
    list->Label7_Click(0);
    EXPECT_EQ(openChart(), chart);

    // "View Clinical Results": the open chart closes (with its question),
    // the next opens on VIEW with REQUEST and Post Charges disabled.
    script->answer(platform::ui::MsgBoxResult::OK);
    list->Label7_Click(1);
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Are You Sure To Exit Program?")});
    chart = openChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->SSTab1->currentIndex(), 1);
    EXPECT_TRUE(chart->SSTab1->isTabEnabled(1));
    EXPECT_FALSE(chart->SSTab1->isTabEnabled(0));
    EXPECT_FALSE(chart->SSTab1->isTabEnabled(2));
    // Within VIEW the rights rule leaves only "View Results".
    EXPECT_FALSE(chart->tabSSTab1->isTabEnabled(1));
    EXPECT_FALSE(chart->tabSSTab1->isTabEnabled(2));
    script->answer(platform::ui::MsgBoxResult::OK);
    chart->close();
}

} // namespace
