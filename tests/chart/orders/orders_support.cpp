/*
 * Supplies the orders tests' fixture. SetUp wires the shared program values to the test
 * connection, to a code search in search mode and to user 0001, then calls the PT login procedure
 * for that user. contextOf reads an admission's room, class and doctor into an OrderContext, and
 * open builds a host dialog holding an OrdersPage in a two-tab strip and loads it for that
 * admission. The other helpers read what a test checks: item positions in a check list, the grid
 * as text rows and the count of logbook rows. answerRemarks queues a reply for the next remarks
 * dialog, so it must be called before the click that opens it.
 */
#include "orders_support.h"
#include "chart/orders/OrdersGrid.h"
#include "chart/orders/frmRemarks.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders_test {

using shared::Values;

void OrdersDb::SetUp()
{
    testkit::DbTest::SetUp();
    shared::ResetValues();
    auto& v = Values();
    v.cnSQL = &conn();
    // cnSQL and cnLog both point at the one test connection, so logbook writes and the counts read
    // back share the test's database.
    v.cnLog = &conn();
    v.strDeptCode = QStringLiteral("PT");
    v.strDeptName = QStringLiteral("Rehabilitation Medicine");
    search = std::make_unique<his::components::CodeSearch>(&conn());
    search->SearchMode = true;
    v.objCodeSearch2 = search.get();
    script = std::make_unique<platform::ui::DialogScript>();
    user = std::make_unique<his::components::CurrentUser>(conn());
    user->PasswordDeptCode = QStringLiteral("24");
    if (user->LogIn(QStringLiteral("0001"), testkit::TestDatabase::demoOptions().loginPassword)
        != his::components::CurrentUser::LoginResult::Accepted)
        ADD_FAILURE() << "cannot log in";
    v.objCurrentUser = user.get();
    v.strCurrentEmployeeCode = QStringLiteral("0001");
    his::db::clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("TEST"), QStringLiteral("0001"), QStringLiteral("LogIn:"),
                                            QDateTime::currentDateTime(), QString());
}

void OrdersDb::TearDown()
{
    // host owns the page through Qt parenting, so resetting host frees the page too; page is a raw
    // pointer and is left as is.
    host.reset();
    script.reset();
    shared::ResetValues();
    search.reset();
    user.reset();
    testkit::DbTest::TearDown();
}

chart::orders::OrderContext OrdersDb::contextOf(const QString& idNum)
{
    chart::orders::OrderContext c;
    c.conn = &conn();
    c.codeSearch = search.get();
    c.IdNum = idNum;
    // UNION ALL lets an out-patient id give a row as well, with room OPD and class A; only row 0
    // is read.
    const auto rs = conn().query(QStringLiteral("SELECT p.HospNum, p.RoomID, r.RoomClassID, p.AttendingDoctor1 FROM "
                                                "patient_data.tbPatient p LEFT JOIN build_file.TbCoRoom r ON r.RoomID = p.RoomID "
                                                "WHERE p.IdNum = ? UNION ALL SELECT v.HospNum, 'OPD', 'A', v.DoctorID FROM "
                                                "patient_data.tbOutPatient v WHERE v.IdNum = ?"),
                                 {idNum, idNum});
    c.HospNum = rs.text(0, 0);
    c.RoomID = rs.text(0, 1);
    c.RoomClass = rs.text(0, 2);
    c.AttendingDoctorCode = rs.text(0, 3);
    c.EmployeeCode = QStringLiteral("0001");
    c.DeptName = QStringLiteral("Rehabilitation Medicine");
    // The clock is read through a callback, so a test that changes the fixture's clock after open
    // also moves the page's time.
    c.clock = [this] { return clock; };
    return c;
}

chart::orders::OrdersPage& OrdersDb::open(const QString& idNum)
{
    // A new host replaces the previous one and frees the earlier page. Its object name and title
    // mirror the chart window's.
    host = std::make_unique<QDialog>();
    host->setObjectName(QStringLiteral("frmFinal"));
    host->setWindowTitle(QStringLiteral("Clinical Procedures"));
    auto* layout = new QVBoxLayout(host.get());
    auto* strip = new QTabWidget(host.get());
    strip->setObjectName(QStringLiteral("SSTab2"));
    page = new chart::orders::OrdersPage(host.get());
    strip->addTab(page->SendPage, QStringLiteral("SEND"));
    strip->addTab(page->ProcessedPage, QStringLiteral("PROCESSED"));
    layout->addWidget(strip);
    host->resize(1180, 640);
    // The context is set first because both loads that follow are for this admission.
    page->setContext(contextOf(idNum));
    page->Form_Initialize();
    page->Load_RequestLists();
    return *page;
}

int OrdersDb::indexOf(const chart::orders::CheckList& list, const QString& name)
{
    // Matches by prefix and returns the first match; a missing name counts as a test failure and
    // gives -1.
    for (int i = 0; i < list.count(); ++i)
        if (list.List(i).startsWith(name))
            return i;
    ADD_FAILURE() << "no item " << name.toStdString();
    return -1;
}

void OrdersDb::answerRemarks(const QString& remark)
{
    script->answerModal([remark](QDialog& d) {
        auto& r = dynamic_cast<chart::orders::frmRemarks&>(d);
        // An empty remark leaves the text box as the dialog filled it.
        if (!remark.isEmpty())
            r.txtRemarks->setPlainText(remark);
        r.Command1->click();
        return int(QDialog::Accepted);
    });
}

QStringList OrdersDb::gridRows() const
{
    using namespace chart::orders;
    QStringList out;
    const auto& g = *page->mshflexOrders;
    // Row 0 is the heading, so rows start at 1. Dept, Code and Amount are trimmed, while Stat and
    // Remarks are kept as stored.
    for (int r = 1; r < g.Rows(); ++r)
        out << QStringList{g.TextMatrix(r, OrderCol::Dept).trimmed(), g.TextMatrix(r, OrderCol::Code).trimmed(),
                           g.TextMatrix(r, OrderCol::Amount).trimmed(), g.TextMatrix(r, OrderCol::Stat),
                           g.TextMatrix(r, OrderCol::Remarks)}
                   .join(u'|');
    return out;
}

int OrdersDb::newOrders(const QString& idNum)
{
    // Counts every logbook row for this id by user 0001, including those a test wrote through
    // Save_Orders.
    return conn()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseLogBook WHERE IdNum = ? AND UserID = '0001'"), {idNum})
        .toInt();
}

} // namespace orders_test
