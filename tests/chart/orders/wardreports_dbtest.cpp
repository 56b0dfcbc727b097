// The chart window's ward-report links and "Other Departments" buttons on
// the orders pages: the hover colours, each link's preview, the account
// check of "Post Charges" and the buttons that open or do nothing.
#include "orders_support.h"
#include "cash/Windows.h"
#include "chart/orders/OrderRules.h"
#include "chart/orders/WardReportLinks.h"
#include "his/db/demo/DemoCases.h"
#include "platform/report/Report.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/windows/WindowRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace chart::orders;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace orders_test {
namespace {

// Tests the chart window's ward-report links and the "Other Departments" buttons on a demo
// patient's orders page. The WardReports fixture opens the page and sets a fixed department,
// hospital name and address, and the patient-list option. The report previews and the buttons' own
// windows are checked through queued modal answers, and messages through the script's shown
// records. The account check of "Post Charges" runs through a table of admissions and visits under
// both list options.
class WardReports : public OrdersDb {
protected:
    // Sets the department to PT, a fixed hospital name and address, and the in-patient option, so
    // report values and account checks are repeatable.
    OrdersPage& openFor(const char* id, bool inPatientList)
    {
        OrdersPage& p = open(QString::fromLatin1(id));
        OrderContext c = p.context();
        c.DeptCode = QStringLiteral("PT");
        c.HospitalName = QStringLiteral("Demo General Hospital");
        c.HospitalAddress = QStringLiteral("1 Demo Avenue, Demo City");
        c.InPatientList = inPatientList;
        p.setContext(c);
        return p;
    }
    // A link's colour is read from its palette's WindowText role.
    QColor colourOf(const QLabel* link) const { return link->palette().color(QPalette::WindowText); }
};

TEST_F(WardReports, TheLinkUnderTheMouseIsYellowAndTheOthersDarkBlue)
{
    OrdersPage& p = openFor(cases::OpenWardA, true);
    for (QLabel* link : p.lblReports)
        EXPECT_EQ(colourOf(link), QColor(0, 0, 192)) << link->text().toStdString();
    host->show();
    // One mouse-move event is reused; moving to link 4 after link 2 checks that link 2 turns back
    // to dark blue.
    QMouseEvent over(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    for (int moved : {2, 4}) {
        QApplication::sendEvent(p.lblReports[size_t(moved)], &over);
        for (int i = 0; i < WardReportCount; ++i)
            EXPECT_EQ(colourOf(p.lblReports[size_t(i)]), i == moved ? QColor(255, 255, 0) : QColor(0, 0, 192))
                << "over " << moved << ", link " << i;
    }
}

TEST_F(WardReports, EachLinkPreviewsItsReportWithItsValuesAndCaption)
{
    OrdersPage& p = openFor(cases::OpenWardA, true);
    host->show();
    const QStringList today = {clock.date().toString(QStringLiteral("MM/dd/yyyy"))};
    for (int i = 0; i < WardReportCount; ++i) {
        SCOPED_TRACE(i);
        // The expected link is built from the page's context and the clock's date, and is compared
        // with what the preview actually opened.
        const WardReportLink link = WardReportLinkFor(i, {p.context().DeptName, p.context().DeptCode,
                                                          p.context().HospitalName, p.context().HospitalAddress,
                                                          p.context().IdNum, clock.date()});
        bool previewed = false;
        // The viewer's answer checks the caption, the report file's name and each parameter value,
        // then runs the report.
        script->answerModal([&](QDialog& viewer) {
            previewed = true;
            EXPECT_EQ(viewer.windowTitle(), link.Caption);
            const platform::report::Report* report = shared::OpenReport();
            if (!report) {
                ADD_FAILURE() << "no open report";
                return int(QDialog::Rejected);
            }
            EXPECT_TRUE(report->path().endsWith(QLatin1Char('/') + link.File)) << report->path().toStdString();
            const auto& fields = report->parameterFields();
            EXPECT_EQ(int(fields.size()), int(link.Values.size()));
            // The loop stops at the shorter of the two lists, so a count mismatch is reported
            // above without indexing past either list.
            for (size_t f = 0; f < fields.size() && f < size_t(link.Values.size()); ++f)
                EXPECT_EQ(fields[f].currentValue().toString(), link.Values[qsizetype(f)].toString()) << f;
            // The report runs over the test hospital.
            EXPECT_GE(const_cast<platform::report::Report*>(report)->run().pageCount(), 1);
            // Rejected closes the preview so the next link can be clicked.
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(p.lblReports[size_t(i)], Qt::LeftButton);
        EXPECT_TRUE(previewed);
    }
}

TEST_F(WardReports, PostChargesChecksTheAccountByTheListOption)
{
    // An admission whose room is gone from its record.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET RoomID = NULL WHERE IdNum = ?"),
                {QString::fromLatin1(cases::OpenWardB)});
    const QString closed = AccountRefusalMessage(AccountRefusal::Closed);
    const struct {
        const char* name;
        const char* id;
        bool inPatientList;
        QString message;  // none: the charging codes are read and nothing shows
        // Expected icons differ: Exclamation for a closed account, Critical for an admission
        // without a room.
        MsgBoxIcon icon;
    } table[] = {
        {"closed admission", cases::BilledClosed, true, closed, MsgBoxIcon::Exclamation},
        {"admission without a room", cases::OpenWardB, true, IncompleteAdmissionMessage, MsgBoxIcon::Critical},
        {"open admission", cases::OpenWardA, true, QString(), MsgBoxIcon::None},
        {"closed visit", cases::BilledVisit, false, closed, MsgBoxIcon::Exclamation},
        {"open visit", cases::CompanyVisit, false, QString(), MsgBoxIcon::None},
        // The list set to out-patients: a closed admission's ID is looked
        // for as a visit, and there is none to be closed.
        {"closed admission under the out-patient option", cases::BilledClosed, false, QString(), MsgBoxIcon::None},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        OrdersPage& p = openFor(c.id, c.inPatientList);
        script->clearShown();
        // An OK is queued only when a message is expected; an extra answer would be left unused in
        // the script.
        if (!c.message.isEmpty())
            script->answer(MsgBoxResult::OK);
        // Button 5 is "Post Charges".
        p.cmdNextPatient[5]->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script->shown().empty());
            continue;
        }
        ASSERT_EQ(script->shown().size(), 1u);
        EXPECT_EQ(script->shown()[0].text, c.message);
        EXPECT_EQ(script->shown()[0].title, QStringLiteral("Message"));
        EXPECT_EQ(script->shown()[0].icon, c.icon);
    }
}

TEST_F(WardReports, OtherDepartmentsButtonsOpenTheCashWindowsOrNothing)
{
    // The cash windows are registered so that buttons 4 and 6 have windows to open.
    cash::RegisterWindows(shared::WindowRegistry::instance());
    OrdersPage& p = openFor(cases::OpenWardA, true);
    // Index 0 is left blank because the loop checks buttons 1 to 6.
    const char* const captions[] = {"", "&Pharmacy", "&Central Supply", "P&rocessing Sheet", "&Assessment",
                                    "Post Charges", "Assessment &Status"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(p.cmdNextPatient[size_t(i)]->text(), QString::fromLatin1(captions[i]));
    EXPECT_FALSE(p.cmdNextPatient[3]->isEnabled());

    script->clearShown();
    // The handlers are called directly, so the disabled button 3 is exercised too; none of the
    // three shows anything.
    for (int i : {1, 2, 3})
        p.cmdNextPatient_Click(i);
    EXPECT_TRUE(script->shown().empty());

    for (const auto& [index, window] : {std::pair{4, "frmAssessment"}, std::pair{6, "frmAssessStatus"}}) {
        script->clearShown();
        // Each window is closed with Rejected; its shown record carries the window's name as its
        // text.
        script->answerModal(QDialog::Rejected);
        p.cmdNextPatient[size_t(index)]->click();
        ASSERT_EQ(script->shown().size(), 1u) << window;
        EXPECT_EQ(script->shown()[0].text, QString::fromLatin1(window));
    }
}

} // namespace
} // namespace orders_test
