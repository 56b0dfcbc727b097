/*
 * Builds a test window that stands in for one of three charging windows and hosts the charge-entry
 * panel, plus a database fixture that points the program-wide values at the test connection before
 * opening such a window. open clears the patient's charges and sets the current id, hospital
 * number and room class. It then builds the context from the program values and shows the host,
 * and only after that sets up the grid and enters its first cell, so each test starts at the
 * editor. The keystroke helpers all go to the txtEntry editor, and the reader helpers find
 * controls by object name through HostWindow::control.
 */
#include "panel_support.h"
#include "his/db/Counter.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace panel_test {

using shared::Values;

// The object name, captions and second button's name follow the kind: an assessment window gets
// "&Save" and "Save/Print" named cmdSavePrint, the other two kinds "Save/Print" and "Save" named
// Command1.
HostWindow::HostWindow(ChargeHostKind kind, charging::panel::ChargeContext c) : context(std::move(c)), m_kind(kind)
{
    setObjectName(kind == ChargeHostKind::Final        ? QStringLiteral("frmFinal")
                  : kind == ChargeHostKind::Assessment ? QStringLiteral("frmAssessment")
                                                       : QStringLiteral("frmReceivableEntry"));
    const bool assessment = kind == ChargeHostKind::Assessment;
    cmdSave = new QPushButton(assessment ? QStringLiteral("&Save") : QStringLiteral("Save/Print"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    secondSave = new QPushButton(assessment ? QStringLiteral("Save/Print") : QStringLiteral("Save"), this);
    secondSave->setObjectName(assessment ? QStringLiteral("cmdSavePrint") : QStringLiteral("Command1"));
    // frmFinal and frmAssessment open with both disabled; frmReceivableEntry enabled.
    cmdSave->setEnabled(kind == ChargeHostKind::ReceivableEntry);
    secondSave->setEnabled(kind == ChargeHostKind::ReceivableEntry);

    // The panel is built with this window as its host, so it can reach the kind and the context
    // through the overrides; it is laid out first with stretch 1, then each of its side frames,
    // then the two buttons.
    panel = new charging::panel::ChargeEntryPanel(*this, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    for (QWidget* frame : panel->SideFrames())
        layout->addWidget(frame);
    layout->addWidget(cmdSave);
    layout->addWidget(secondSave);
    resize(1100, 900);
}

// Reached through the host interface; it enables both buttons whatever the window's kind.
void HostWindow::EnableSaveButtons()
{
    cmdSave->setEnabled(true);
    secondSave->setEnabled(true);
}

// Order matters: the values are reset only after the base set-up has the connection, then both
// connections and the code search point at it, so anything reading the program values reaches the
// test database.
void PanelDb::SetUp()
{
    testkit::DbTest::SetUp();
    shared::ResetValues();
    Values().cnSQL = &conn();
    Values().cnLog = &conn();
    Values().strCompanyName = QStringLiteral("Demo General Hospital");
    search = std::make_unique<his::components::CodeSearch>(&conn());
    Values().objCodeSearch = search.get();
    script = std::make_unique<platform::ui::DialogScript>();
}

// Undone in reverse: the host goes first while the search and values it may reach still exist, and
// the values are reset before the search they point at is destroyed.
void PanelDb::TearDown()
{
    host.reset();
    script.reset();
    shared::ResetValues();
    search.reset();
    testkit::DbTest::TearDown();
}

HostWindow& PanelDb::open(ChargeHostKind kind, const QString& idNum, const QString& hospNum)
{
    // The test's patient has no earlier charges today unless a test posts one.
    conn().exec(QStringLiteral("DELETE FROM billing.tbBillCharges WHERE HospNum = ?"), {hospNum});
    Values().strCurrentIdNum = idNum;
    Values().strCurrentHospNum = hospNum;
    // The receivable search sets no room class: whatever is there stays.
    if (kind != ChargeHostKind::ReceivableEntry)
        Values().strRoomClass = idNum.endsWith(u'B') ? QStringLiteral("A") : shared::GetRoomClass(idNum);
    // The previous host is destroyed before the stock-card revenues are loaded and the new context
    // is built, so at most one panel lives at a time.
    host.reset();
    // The window's load: stock-card revenues, its context, the grid, the
    // editor on row 1.
    shared::Load_StockCardRevenue();
    // The context starts from the program values, then takes the id, hospital number and room
    // class just set, and the inventory switch as read now.
    charging::panel::ChargeContext context = charging::panel::ChargeContext::FromProgramValues();
    context.IdNum = idNum;
    context.HospNum = hospNum;
    context.RoomClass = Values().strRoomClass;
    context.InventorySwitch = shared::IsInventorySwitchOn();
    host = std::make_unique<HostWindow>(kind, context);
    host->show();
    // Grid set-up and entering the cell run after show, matching the load steps named above.
    chargeGrid().SetupChargeGrid();
    chargeGrid().grdTable_EnterCell();
    return *host;
}

platform::ui::FlexGrid& PanelDb::grid()
{
    // Found by name among all the window's children, the panel's own included.
    return *host->control<platform::ui::FlexGrid>("grdTable");
}

QString PanelDb::hint()
{
    return host->control<QLabel>("lblMessage")->text();
}

QString PanelDb::cell(int r, int c)
{
    return grid().TextMatrix(r, c);
}

int PanelDb::row()
{
    return grid().Row();
}

int PanelDb::col()
{
    return grid().Col();
}

void PanelDb::type(const QString& text)
{
    // Every keystroke helper looks the editor up again by name, so each reaches the current host's
    // txtEntry.
    QTest::keyClicks(entry(), text);
}

void PanelDb::enter()
{
    QTest::keyClick(entry(), Qt::Key_Return);
}

void PanelDb::key(Qt::Key k)
{
    QTest::keyClick(entry(), k);
}

// Two commits in order, department then code, as the user does at the editor.
void PanelDb::charge(const QString& department, const QString& code)
{
    type(department);
    enter();
    type(code);
    enter();
}

void PostToday(his::db::Connection& conn, const QString& hospNum, const QString& idNum, const QString& item,
               const QString& description)
{
    // The series number and the insert run inside one transaction.
    conn.transaction([&] {
        const long long id = his::db::TakeSeries(conn, QStringLiteral("billing"), QStringLiteral("CHARGE"));
        // Fixed values: patient type I, revenue and posting department PT, quantity 1, amount 300,
        // slip C9001P, user 0001, dated with the server's current time.
        conn.exec(QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, "
                                 "ItemID, Description, Quantity, Amount, TransType, ChargeSlip, TransDate, UserID, "
                                 "PostingDept, Source) VALUES (?, ?, ?, 'I', 'PT', ?, ?, 1, 300, 'D', 'C9001P', ?, "
                                 "'0001', 'PT', 'D')"),
                  {id, hospNum, idNum, item, description, conn.serverNow()});
    });
}

} // namespace panel_test
