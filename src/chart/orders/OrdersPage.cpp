/*
 * Drives the two pages of a chart's orders: a send page where ticked exams become rows of the
 * orders grid, and a processed page listing pending, processed and result requests beside ward
 * report links. Form_Initialize resets the grid, the shared order values and every exam list, and
 * makes the pick lists once; it needs m_context's connection, and pick-list lookups need it to
 * have run. Each tick reads the account afresh, refuses a pending exam, prices the exam and writes
 * a row whose hidden cells can untick it later. Saving checks the room, passes the grid's lines to
 * Save_Orders, then reloads the request lists and initializes again.
 */
#include "chart/orders/OrdersPage.h"
#include "chart/orders/CheckList.h"
#include "chart/orders/ExamListEntry.h"
#include "chart/orders/OrderRules.h"
#include "chart/orders/OrdersGrid.h"
#include "chart/orders/SaveOrders.h"
#include "chart/orders/frmExamPickList.h"
#include "chart/orders/frmRemarks.h"
#include "chart/orders/WardReportLinks.h"
#include "chart/orders/OrderFailure.h"
#include "chart/orders/frmRequest.h"
#include "his/components/NurseRequest.h"
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/billing/HospitalBill.h"
#include "his/db/procedures/station/Orders.h"
#include "his/db/procedures/station/WardReports.h"
#include "platform/report/ReportError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/rights/RightGuard.h"
#include "shared/report/ReportService.h"
#include "shared/windows/WindowRegistry.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace chart::orders {

using his::db::station::ExamCatalogue;
using platform::RowSet;
using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using shared::Values;

// Joined around the trimmed request time by pendingMessage: this text, then the time, then
// strPendingMessage.
const QString OrdersPage::strSameExamMessage = QStringLiteral("The same exam had been requested at...");
const QString OrdersPage::strPendingMessage = QStringLiteral("   and it is Pending...");
// Report links rest in LinkColor; lblReports_MouseMove paints the one under the mouse in
// LinkHoverColor and every other one back in LinkColor.
const QColor OrdersPage::LinkColor = QColor(0, 0, 192);
const QColor OrdersPage::LinkHoverColor = QColor(255, 255, 0);

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without auto-default, a focused button in a dialog does not become the one the Enter key
    // presses.
    b->setAutoDefault(false);
    return b;
}

CheckList* checkList(QWidget* parent, const QString& name)
{
    auto* l = new CheckList(parent);
    l->setObjectName(name);
    return l;
}

// Column widths in twips for each of the three request lists, in the order pending, processed,
// results; Load_RequestLists converts them to pixels.
struct RequestColumn {
    const char* header;
    int pending, processed, results;
};
const RequestColumn kRequestColumns[] = {
    {"ITEM DESCRIPTION", 3000, 3000, 1200},       {"QUANTITY", 1000, 1000, 1000},
    {"DEPARTMENT", 1000, 1000, 1000},             {"REQUEST Date / Time", 2000, 3000, 1000},
    {"REQUESTED BY", 1000, 1000, 1000},           {"PROCESSED DATE / TIME", 2000, 3000, 1000},
    {"PROCESSED BY", 1000, 1000, 1000},           {"CODE", 1000, 1000, 1000},
};
// The field of the request record each column shows.
const char* const kRequestFields[] = {"ITEM DESCRIPTION", "qty", "DEPT", "REQUEST DATE/TIME", "REQUESTED BY",
                                      "PROCESS DATE/TIME", "PROCESSED BY", "Code"};
// Column positions in the request lists, matching kRequestColumns and kRequestFields;
// lvPendingRequest_DblClick reads the code, department and request time through them.
enum RequestCol { ReqItem = 0, ReqQty, ReqDept, ReqDate, ReqBy, ReqProcessDate, ReqProcessBy, ReqCode };

QTreeWidget* requestList(QWidget* parent, const QString& name)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(name);
    l->setRootIsDecorated(false);
    l->setAllColumnsShowFocus(true);
    l->setFont(QFont(QStringLiteral("Verdana"), 8));
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Clickable headers feed the column-click sort handlers; no sort indicator is drawn.
    l->header()->setSectionsClickable(true);
    l->header()->setSortIndicatorShown(false);
    return l;
}

} // namespace

// Both pages are built without a parent; whoever shows this component places them, and the
// destructor deletes any page that was never placed.
OrdersPage::OrdersPage(QObject* parent) : QObject(parent)
{
    buildSendPage();
    buildProcessedPage();
}

OrdersPage::~OrdersPage()
{
    // The pages belong to whoever placed them; unplaced ones go with us.
    if (m_send && !m_send->parent())
        delete m_send.data();
    if (m_processed && !m_processed->parent())
        delete m_processed.data();
}

his::db::Connection& OrdersPage::conn() const
{
    // A missing connection throws a DbError, which each caller's catch shows like any other
    // database failure.
    if (!m_context.conn)
        throw his::db::DbError(QStringLiteral("The orders have no database connection."));
    return *m_context.conn;
}

const his::components::NurseRequest& OrdersPage::requests() const
{
    // Without a request component in the context, a single default NurseRequest, made on first
    // use, is shared by every OrdersPage.
    static const his::components::NurseRequest own;
    return m_context.requests ? *m_context.requests : own;
}

void OrdersPage::buildSendPage()
{
    SendPage = new QWidget;
    // m_send watches the page, so the destructor can tell whether it was ever placed in another
    // widget.
    m_send = SendPage;
    SendPage->setObjectName(QStringLiteral("SendPage"));
    auto* layout = new QVBoxLayout(SendPage);
    fraCommon = new QGroupBox(QStringLiteral("Common Diagnostic Exams"), SendPage);
    fraCommon->setObjectName(QStringLiteral("fraCommon"));
    auto* grid = new QGridLayout(fraCommon);
    lstListLaboratory = checkList(fraCommon, QStringLiteral("lstListLaboratory"));
    lstListXray = checkList(fraCommon, QStringLiteral("lstListXray"));
    lstListUltra = checkList(fraCommon, QStringLiteral("lstListUltra"));
    lstListOthers = checkList(fraCommon, QStringLiteral("lstListOthers"));
    cmdLabMore = button(fraCommon, QStringLiteral("cmdLabMore"), QStringLiteral("Search Laboratory Exams"));
    cmdXrayMore = button(fraCommon, QStringLiteral("cmdXrayMore"), QStringLiteral("Search Xray Exams"));
    cmdUltraMore = button(fraCommon, QStringLiteral("cmdUltraMore"), QStringLiteral("Search Ultrasound Exams"));
    const QString titles[] = {QStringLiteral("Laboratory"), QStringLiteral("Xray"), QStringLiteral("Ultrasound"),
                              QStringLiteral("Other Departments")};
    CheckList* lists[] = {lstListLaboratory, lstListXray, lstListUltra, lstListOthers};
    QPushButton* more[] = {cmdLabMore, cmdXrayMore, cmdUltraMore, nullptr};
    // Four columns, each with a title over its list and a search button under the first three;
    // Other Departments has no search button.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(titles[i], fraCommon), 0, i);
        grid->addWidget(lists[i], 1, i);
        if (more[i])
            grid->addWidget(more[i], 2, i);
        grid->setColumnStretch(i, 1);
    }
    mshflexOrders = new FlexGrid(fraCommon);
    mshflexOrders->setObjectName(QStringLiteral("mshflexOrders"));
    mshflexOrders->setSelectionByRow(true);
    // The orders grid spans all four columns under the lists; row 4 takes the Other Departments
    // buttons.
    grid->addWidget(mshflexOrders, 3, 0, 1, 4);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(3, 3);
    buildOtherDepartments(grid, 4);
    layout->addWidget(fraCommon, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdDelete = button(SendPage, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdSaveRequest = button(SendPage, QStringLiteral("cmdSaveRequest"), QStringLiteral("&Save"));
    cmdExit = button(SendPage, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdSaveRequest);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    // The grid is laid out after it is put in the layout; while it is 100 pixels wide or less,
    // LayOutOrdersGrid uses its designed width of 4815 twips.
    LayOutOrdersGrid(*mshflexOrders);

    connect(lstListLaboratory, &CheckList::Click, this, &OrdersPage::lstListLaboratory_Click);
    connect(lstListUltra, &CheckList::Click, this, &OrdersPage::lstListUltra_Click);
    connect(lstListXray, &CheckList::Click, this, &OrdersPage::lstListXray_Click);
    connect(lstListOthers, &CheckList::Click, this, &OrdersPage::lstListOthers_Click);
    connect(cmdLabMore, &QPushButton::clicked, this, [this] { cmdMore_Click(QStringLiteral("LB")); });
    connect(cmdUltraMore, &QPushButton::clicked, this, [this] { cmdMore_Click(QStringLiteral("US")); });
    connect(cmdXrayMore, &QPushButton::clicked, this, [this] { cmdMore_Click(QStringLiteral("XR")); });
    // A double-click on a row and the Delete button do the same thing: untick the row's exam and
    // take the row out.
    connect(mshflexOrders, &FlexGrid::DblClick, this, &OrdersPage::RemoveCurrentOrder);
    connect(cmdDelete, &QPushButton::clicked, this, &OrdersPage::RemoveCurrentOrder);
    connect(cmdSaveRequest, &QPushButton::clicked, this, &OrdersPage::cmdSaveRequest_Click);
    // Exit is passed straight on as this component's ExitRequested signal.
    connect(cmdExit, &QPushButton::clicked, this, &OrdersPage::ExitRequested);
}

void OrdersPage::buildProcessedPage()
{
    ProcessedPage = new QWidget;
    m_processed = ProcessedPage;
    ProcessedPage->setObjectName(QStringLiteral("ProcessedPage"));
    auto* layout = new QVBoxLayout(ProcessedPage);
    const QString titles[] = {QStringLiteral("Pending Requests"), QStringLiteral("Processed Requests"),
                              QStringLiteral("Exam Results")};
    const QString names[] = {QStringLiteral("lvPendingRequest"), QStringLiteral("lvProcessedRequest"),
                             QStringLiteral("lvExamsResults")};
    QTreeWidget** lists[] = {&lvPendingRequest, &lvProcessedRequest, &lvExamsResults};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(titles[i], ProcessedPage));
        auto* holder = new QWidget(ProcessedPage);
        auto* stack = new QStackedLayout(holder);
        // With StackAll both layers stay shown; making the list the current widget is what puts it
        // above the grid.
        stack->setStackingMode(QStackedLayout::StackAll);
        // The older grids lie under the lists, which cover them.
        mshflexProcessed[size_t(i)] = new FlexGrid(holder);
        mshflexProcessed[size_t(i)]->setObjectName(QStringLiteral("mshflexProcessed(%1)").arg(i));
        // Only the processed grid, index 1, starts disabled; updatependingrequest enables it once
        // a pending request exists, and only its double-click cancels anything.
        mshflexProcessed[size_t(i)]->setEnabled(i != 1);
        *lists[i] = requestList(holder, names[i]);
        stack->addWidget(mshflexProcessed[size_t(i)]);
        stack->addWidget(*lists[i]);
        stack->setCurrentWidget(*lists[i]);
        layout->addWidget(holder, 1);
        connect(mshflexProcessed[size_t(i)], &FlexGrid::DblClick, this, [this, i] { mshflexProcessed_DblClick(i); });
    }
    buildReportLinks(layout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdView[0] = button(ProcessedPage, QStringLiteral("cmdView(0)"), QStringLiteral("Refresh"));
    cmdView[1] = button(ProcessedPage, QStringLiteral("cmdView(1)"), QStringLiteral("Exit"));
    cmdView[1]->setToolTip(QStringLiteral("Exit"));
    buttons->addWidget(cmdView[0]);
    buttons->addWidget(cmdView[1]);
    layout->addLayout(buttons);

    connect(cmdView[0], &QPushButton::clicked, this, [this] { cmdView_Click(0); });
    connect(cmdView[1], &QPushButton::clicked, this, [this] { cmdView_Click(1); });
    connect(lvPendingRequest, &QTreeWidget::itemDoubleClicked, this, [this] { lvPendingRequest_DblClick(); });
    connect(lvProcessedRequest->header(), &QHeaderView::sectionClicked, this, &OrdersPage::lvProcessedRequest_ColumnClick);
    connect(lvExamsResults->header(), &QHeaderView::sectionClicked, this, &OrdersPage::lvExamsResults_ColumnClick);
}

void OrdersPage::buildOtherDepartments(QGridLayout* grid, int row)
{
    auto* strip = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Other Departments"), fraCommon);
    label->setObjectName(QStringLiteral("lblOtherDepartments"));
    strip->addWidget(label);
    const char* const captions[] = {"&Pharmacy", "&Central Supply", "P&rocessing Sheet",
                                    "&Assessment", "Post Charges", "Assessment &Status"};
    // The buttons are numbered 1 to 6 in cmdNextPatient, so slot 0 is never filled here and
    // cmdNextPatient_Click's indices follow the captions.
    for (int i = 1; i <= 6; ++i) {
        QPushButton* b = button(fraCommon, QStringLiteral("cmdNextPatient(%1)").arg(i), QString::fromLatin1(captions[i - 1]));
        cmdNextPatient[size_t(i)] = b;
        strip->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdNextPatient_Click(i); });
    }
    // The third button, Processing Sheet, starts disabled.
    cmdNextPatient[3]->setEnabled(false);
    strip->addStretch(1);
    grid->addLayout(strip, row, 0, 1, 4);
}

void OrdersPage::buildReportLinks(QVBoxLayout* layout)
{
    auto* strip = new QHBoxLayout;
    for (int i = 0; i < WardReportCount; ++i) {
        auto* link = new QLabel(WardReportCaption(i), ProcessedPage);
        link->setObjectName(QStringLiteral("lblReports(%1)").arg(i));
        link->setCursor(Qt::PointingHandCursor);
        // Mouse tracking delivers MouseMove without a button held, which the event filter uses to
        // recolour the links.
        link->setMouseTracking(true);
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, LinkColor);
        link->setPalette(palette);
        // The page itself filters each label's events; eventFilter turns them into hover and
        // click.
        link->installEventFilter(this);
        lblReports[size_t(i)] = link;
        strip->addWidget(link);
    }
    strip->addStretch(1);
    layout->addLayout(strip);
}

bool OrdersPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only the report labels matter; the loop finds the one that sent the event and stops there.
    for (int i = 0; i < WardReportCount; ++i) {
        if (watched != lblReports[size_t(i)])
            continue;
        // Entering or moving over a label recolours the links; a click counts only when the left
        // button is released inside the label, so pressing and then dragging off it opens nothing.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            lblReports_MouseMove(i);
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                 lblReports[size_t(i)]->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            lblReports_Click(i);
        break;
    }
    // The event is never consumed here: the base filter's answer is returned, so the label still
    // gets the event.
    return QObject::eventFilter(watched, event);
}

void OrdersPage::lblReports_MouseMove(int index)
{
    // Every link is repainted, not just the hovered one, so moving from one label to another
    // returns the previous one to LinkColor.
    for (int i = 0; i < WardReportCount; ++i) {
        QPalette palette = lblReports[size_t(i)]->palette();
        palette.setColor(QPalette::WindowText, i == index ? LinkHoverColor : LinkColor);
        lblReports[size_t(i)]->setPalette(palette);
    }
}

void OrdersPage::lblReports_Click(int index)
{
    // The link's file, caption, values and optional preparing call are chosen from the index, the
    // page's department, hospital and patient, and today's date by the context's clock.
    const WardReportLink link =
        WardReportLinkFor(index, {m_context.DeptName, m_context.DeptCode, m_context.HospitalName,
                                  m_context.HospitalAddress, m_context.IdNum, m_context.now().date()});
    try {
        // When there is a preparing call, it runs on the database before the report is loaded, so
        // a failing call stops the report before it loads.
        if (link.Prepare)
            RunWardReportCall(conn(), *link.Prepare);
        shared::LoadReport(shared::ReportPath(link.File), link.Values);
        shared::PreviewReport(false, link.Caption, false);
    } catch (const platform::report::ReportError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, QStringLiteral("Report"));
    } catch (const std::exception& e) {
        showError(QStringLiteral("The report could not be prepared.\n\n"), e);
    }
}

void OrdersPage::cmdNextPatient_Click(int index)
{
    switch (index) {
    // Assessment (4) and Assessment Status (6) open their registered windows modally over the
    // window holding the send page; Post Charges (5) checks the account.
    case 4:
        shared::WindowRegistry::instance().showModal(QStringLiteral("frmAssessment"), SendPage->window());
        break;
    case 5:
        Check_AccountForOtherDepartments();
        break;
    case 6:
        shared::WindowRegistry::instance().showModal(QStringLiteral("frmAssessStatus"), SendPage->window());
        break;
    default:
        // Pharmacy, Central Supply and the processing sheet open nothing here.
        break;
    }
}

his::components::PatientSearch& OrdersPage::patientSearch()
{
    // A search from the context is used only while it is connected; otherwise the page keeps its
    // own.
    if (m_context.patientSearch && m_context.patientSearch->Connected())
        return *m_context.patientSearch;
    // The page's own search is made again whenever the page's connection is no longer the one it
    // was opened on; the server name that InitConnection fills is not used.
    if (!m_ownSearch || m_ownSearch->connection() != &conn()) {
        m_ownSearch = std::make_unique<his::components::PatientSearch>();
        QString server;
        if (!m_ownSearch->InitConnection(conn(), server))
            throw his::db::DbError(QStringLiteral("The patient search cannot reach the patient records."));
    }
    return *m_ownSearch;
}

void OrdersPage::Check_AccountForOtherDepartments()
{
    try {
        // The search is resolved first, so a search that cannot connect ends in the failure box
        // before any account is read.
        his::components::PatientSearch& search = patientSearch();
        // The account is read afresh for the patient in view, as the patient
        // list's option says: an admission or a visit.
        bool billed = false;
        QString roomClass;
        QString id = m_context.IdNum;
        if (m_context.InPatientList) {
            // An admission missing from the database is an error, not a closed account; its
            // billing date and room class come from the search's Admission record.
            if (!search.ValidateAdmission(id))
                throw his::db::DbError(QStringLiteral("Admission %1 is not in the database.").arg(id));
            billed = search.Admission.BillingDate.isValid();
            roomClass = search.Admission.Room.RoomClassID;
        } else {
            // For a visit only the billing date counts; the room class stays empty, and
            // CheckAccountForOtherDepartments ignores it outside the in-patient list.
            QString hosp = m_context.HospNum;
            auto& visit = search.PatientClass.clsOutPatient;
            // No such visit: there is no account to close.
            billed = visit.OpenOutPatient(id, hosp) && visit.BillingDate.isValid();
        }
        switch (CheckAccountForOtherDepartments(m_context.InPatientList, billed, roomClass)) {
        case OtherDepartmentsCheck::Closed:
            MsgBox(AccountRefusalMessage(AccountRefusal::Closed), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
            return;
        case OtherDepartmentsCheck::IncompleteRoom:
            MsgBox(IncompleteAdmissionMessage, MsgBoxStyle::Critical, QStringLiteral("Message"));
            return;
        case OtherDepartmentsCheck::ReadChargingCodes:
            // The result of neither charging-code call is kept; the in-patient list reads the
            // kidney codes and the out-patient list the OR codes.
            if (m_context.InPatientList)
                his::db::station::sp_Kidney_ChargingCodes(conn());
            else
                his::db::station::sp_OR_ChargingCodes(conn());
            return;
        }
    } catch (const std::exception& e) {
        showError(QStringLiteral("The patient's account could not be checked.\n\n"), e);
    }
}

frmExamPickList* OrdersPage::pickList(const QString& dept) const
{
    // Null for a department with no pick list, and for every department before Form_Initialize has
    // made them.
    const auto it = m_pickLists.find(dept);
    return it == m_pickLists.end() ? nullptr : it->second.get();
}

CheckList* OrdersPage::listByName(const QString& name) const
{
    if (name == QLatin1String("lstListLaboratory"))
        return lstListLaboratory;
    if (name == QLatin1String("lstListXray"))
        return lstListXray;
    if (name == QLatin1String("lstListUltra"))
        return lstListUltra;
    // A pick list's own list is found through its kind; before the pick lists exist, or for an
    // unknown name, the answer is null, and RemoveCurrentOrder then only removes the row.
    if (const PickListKind* kind = PickListByList(name))
        if (frmExamPickList* pick = pickList(kind->Dept))
            return pick->lstList;
    return nullptr;
}

void OrdersPage::showError(const QString& action, const std::exception& e) const
{
    ShowFailure(action, e);
}

// ------------------------------------------------------------ initialize

void OrdersPage::Form_Initialize()
{
    // A chart window's patient never inherits the remarks of an earlier one.
    auto& v = Values();
    v.strOrderStat.clear();
    v.strOrderRemarks.clear();
    v.strOrderTransplant.clear();
    v.strOrderDialysis.clear();
    // strListEntry holds the text of the last exam clicked; Check_ExamInOrders and
    // Remove_ExamFromOrders compare the hidden STRING column against it.
    strListEntry.clear();
    try {
        // Only a returned row changes dblHospitalBillTotal; with no row, the earlier total stays.
        const RowSet bill = his::db::billing::sp_wusk_computehospitalbillsummarized(conn(), m_context.IdNum);
        if (!bill.isEmpty()) {
            const auto total = his::db::Money::fromVariant(bill.value(0, QStringLiteral("HospitalBillSummarized")));
            // The amount's units are divided by 100: 123456 units give 1234.56.
            v.dblHospitalBillTotal = double(total.units()) / 100.0;
        }
        // Laying the grid out again drops every order row and leaves the header and one empty row.
        LayOutOrdersGrid(*mshflexOrders);

        // Touching the pick lists makes them; they stay until the chart closes.
        for (const PickListKind& kind : PickListKinds()) {
            // A pick list is made and connected only once per department, so calling
            // Form_Initialize again after a save duplicates neither the dialogs nor their
            // connections.
            if (!m_pickLists.count(kind.Dept)) {
                auto pick = std::make_unique<frmExamPickList>(kind);
                const QString dept = kind.Dept;
                // The department is captured by value; each time, the lambda looks the dialog up
                // again through pickList.
                connect(pick.get(), &frmExamPickList::ExamClicked, this, [this, dept] { PickList_Click(dept); });
                connect(pick.get(), &frmExamPickList::ExitClicked, this, [this, dept] { PickList_Exit(dept); });
                m_pickLists[kind.Dept] = std::move(pick);
            }
        }
        // These six departments are dereferenced without a null check, so each must be among
        // PickListKinds.
        for (const char* dept : {"AU", "HS", "NU", "PT", "PA", "CT"})
            pickList(QLatin1String(dept))->lstList->clear();
        for (CheckList* list : {lstListLaboratory, lstListXray, lstListUltra, lstListOthers})
            list->clear();

        // One catalogue read fills each list; common lists show only exams marked Common "Y", and
        // the list's department is copied into each entry.
        struct Fill {
            ExamCatalogue catalogue;
            CheckList* list;
            QString dept;
            bool common;
        };
        // Others carries no department of its own, and the RTS catalogue fills the "PA" pick list.
        const Fill fills[] = {
            {ExamCatalogue::Laboratory, lstListLaboratory, QStringLiteral("LB"), true},
            {ExamCatalogue::Xray, lstListXray, QStringLiteral("XR"), true},
            {ExamCatalogue::Ultra, lstListUltra, QStringLiteral("US"), true},
            {ExamCatalogue::Others, lstListOthers, QString(), false},
            {ExamCatalogue::PT, pickList(QStringLiteral("PT"))->lstList, QStringLiteral("PT"), false},
            {ExamCatalogue::CT, pickList(QStringLiteral("CT"))->lstList, QStringLiteral("CT"), false},
            {ExamCatalogue::RTS, pickList(QStringLiteral("PA"))->lstList, QStringLiteral("PA"), false},
            {ExamCatalogue::Audio, pickList(QStringLiteral("AU"))->lstList, QStringLiteral("AU"), false},
            {ExamCatalogue::HS, pickList(QStringLiteral("HS"))->lstList, QStringLiteral("HS"), false},
            {ExamCatalogue::Nuclear, pickList(QStringLiteral("NU"))->lstList, QStringLiteral("NU"), false},
        };
        for (const Fill& f : fills) {
            const RowSet rs = his::db::station::ReadExamCatalogue(conn(), f.catalogue);
            // Drawing is held off while a whole catalogue is added and turned back on afterwards.
            f.list->setUpdatesEnabled(false);
            for (int r = 0; r < rs.rowCount(); ++r) {
                // Others rows are filtered neither by status nor by the common flag; each becomes
                // an entry made from its item name and revenue ID.
                if (f.catalogue == ExamCatalogue::Others) {
                    f.list->AddItem(OthersEntry(rs.text(r, QStringLiteral("ItemName")), rs.text(r, QStringLiteral("RevenueID"))));
                    continue;
                }
                // Every other catalogue keeps only rows whose status is "A".
                if (rs.text(r, QStringLiteral("Status")) != QLatin1String("A"))
                    continue;
                if (f.common && rs.text(r, QStringLiteral("Common")) != QLatin1String("Y"))
                    continue;
                const bool lab = f.catalogue == ExamCatalogue::Laboratory;
                QString description = rs.text(r, QStringLiteral("Description"));
                // A laboratory exam with a Null description gets a single blank as its
                // description; other catalogues keep the text as read.
                if (lab && rs.isNull(r, QStringLiteral("Description")))
                    description = QStringLiteral(" ");
                // Only laboratory entries carry a section code; EntrySection later reads it back
                // into the grid's SECTION cell.
                f.list->AddItem(ExamListEntry(description, f.dept, rs.text(r, QStringLiteral("Code")),
                                              lab ? rs.text(r, QStringLiteral("sectioncode")) : QString()));
            }
            f.list->setUpdatesEnabled(true);
        }
    } catch (const std::exception& e) {
        // A failure midway leaves the lists filled only up to the catalogue that failed.
        showError(QStringLiteral("The exam lists could not be loaded: "), e);
    }
}

// ------------------------------------------------------------ exam lists

QString OrdersPage::pendingMessage(const RowSet& pending) const
{
    // An empty result means nothing is pending and gives an empty message, which callers test
    // before going on with the order.
    if (pending.isEmpty())
        return QString();
    // Only the first pending row's request time is quoted, trimmed, between strSameExamMessage and
    // strPendingMessage.
    const QString date = his::db::station::RequestTimeText(pending.dateTime(0, QStringLiteral("Requestdate"))).trimmed();
    return strSameExamMessage + date + strPendingMessage;
}

QString OrdersPage::priceOf(const QString& dept, const QString& code) const
{
    // The price depends on the department, the patient's room class and the exam code; both text
    // arguments are trimmed.
    const RowSet price = his::db::station::Nurse_GetExamAmount(conn(), dept.trimmed(), m_context.RoomClass, code.trimmed());
    // No price row, or a Null amount, leaves the AMOUNT cell empty; otherwise 150.00 shows as "
    // 150".
    if (price.isEmpty() || price.isNull(0, QStringLiteral("amount")))
        return QString();
    return AmountText(his::db::Money::fromVariant(price.value(0, QStringLiteral("amount"))));
}

void OrdersPage::Check_ExamInOrders()
{
    blnExamInOrders = false;
    // The loop runs over every row without stopping at the first match; the flag only says whether
    // any row matches.
    for (int r = 1; r < mshflexOrders->Rows(); ++r)
        if (mshflexOrders->TextMatrix(r, OrderCol::String) == strListEntry)
            blnExamInOrders = true;
}

void OrdersPage::Remove_ExamFromOrders()
{
    for (int r = 1; r < mshflexOrders->Rows(); ++r) {
        // Only the first matching row goes, and the loop stops right after it, since
        // RemoveOrderRow shifts the rows below.
        if (mshflexOrders->TextMatrix(r, OrderCol::String) == strListEntry) {
            RemoveOrderRow(*mshflexOrders, r);
            return;
        }
    }
}

void OrdersPage::examListClick(CheckList* list, const QString& dept, const QString& listName, bool lab)
{
    // A negative index is ignored.
    const int index = list->ListIndex();
    if (index < 0)
        return;
    try {
        // The account is read afresh on every click, and the department passed in decides which
        // clearance flag counts.
        const AccountRefusal refusal = CheckAccount(ReadOrderAccount(conn(), m_context.IdNum), dept);
        // A closed account is reported and nothing else changes; the clicked item's tick is left
        // as it is.
        if (refusal == AccountRefusal::Closed) {
            MsgBox(AccountRefusalMessage(refusal), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
            return;
        }
        if (refusal == AccountRefusal::CashBasis) {
            MsgBox(AccountRefusalMessage(refusal, dept), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
            // On cash basis the entry text is still recorded before the item is unticked, so
            // strListEntry names the refused exam.
            strListEntry = list->Text();
            if (list->Selected(index))
                list->Untick(index);
            return;
        }
        strListEntry = list->Text();
        // Clearing a tick takes the exam's order row out of the grid.
        if (!list->Selected(index)) {
            Remove_ExamFromOrders();
            return;
        }
        Check_ExamInOrders();
        // The pending check uses the entry's trailing code and the list's department; a pending
        // exam is refused and unticked even when it is already in the grid.
        const QString pending =
            pendingMessage(his::db::station::Nurse_CheckExamStatus(conn(), m_context.IdNum, EntryTrailingCode(strListEntry), dept));
        if (!pending.isEmpty()) {
            MsgBox(pending, MsgBoxStyle::OKOnly, QStringLiteral("Message "));
            list->Untick(index);
            return;
        }
        // An exam already in the grid is left as it is; no remarks are asked for and no second row
        // is written.
        if (blnExamInOrders)
            return;
        // The remarks dialog runs modally first; the row below takes its stat, remarks, transplant
        // and dialysis from the shared values as they stand when the dialog closes.
        frmRemarks remarks(SendPage);
        remarks.setClock(m_context.clock);
        platform::ui::showModal(remarks);
        // Laboratory rows take the code through EntryLabCode and every other list through
        // EntryCode; the price is looked up with that code and the entry's department.
        const QString code = lab ? EntryLabCode(strListEntry) : EntryCode(strListEntry);
        const QString amount = priceOf(EntryDept(strListEntry), code);
        const auto& v = Values();
        // NextOrderRow is asked only after the dialog and the price read, so a failure before this
        // point adds no row.
        const int row = NextOrderRow(*mshflexOrders);
        FlexGrid& g = *mshflexOrders;
        g.setTextMatrix(row, OrderCol::Dept, EntryDept(strListEntry));
        g.setTextMatrix(row, OrderCol::Code, code);
        g.setTextMatrix(row, OrderCol::Description, EntryName(strListEntry));
        g.setTextMatrix(row, OrderCol::Qty, QStringLiteral("1"));
        g.setTextMatrix(row, OrderCol::Amount, amount);
        g.setTextMatrix(row, OrderCol::Section, lab ? EntrySection(strListEntry) : QString());
        g.setTextMatrix(row, OrderCol::Stat, v.strOrderStat);
        g.setTextMatrix(row, OrderCol::Remarks, v.strOrderRemarks);
        // The hidden LIST, STRING and LISTINDEX cells let RemoveCurrentOrder untick the right item
        // and let the duplicate checks find the row.
        g.setTextMatrix(row, OrderCol::List, listName);
        g.setTextMatrix(row, OrderCol::String, strListEntry);
        g.setTextMatrix(row, OrderCol::ListIndex, QString::number(index));
        // Only laboratory rows fill TRANSPLANT and DIALYSIS; other rows leave those cells
        // untouched.
        if (lab) {
            g.setTextMatrix(row, OrderCol::Transplant, v.strOrderTransplant);
            g.setTextMatrix(row, OrderCol::Dialysis, v.strOrderDialysis);
        }
        g.FitColumnsToText();
    } catch (const std::exception& e) {
        showError(QStringLiteral("The exam could not be ordered: "), e);
    }
}

void OrdersPage::lstListLaboratory_Click()
{
    examListClick(lstListLaboratory, QStringLiteral("LB"), QStringLiteral("lstListLaboratory"), true);
}

void OrdersPage::lstListUltra_Click()
{
    examListClick(lstListUltra, QStringLiteral("US"), QStringLiteral("lstListUltra"), false);
}

void OrdersPage::lstListXray_Click()
{
    examListClick(lstListXray, QStringLiteral("XR"), QStringLiteral("lstListXray"), false);
}

void OrdersPage::lstListOthers_Click()
{
    // An Others entry opens a pick list instead of ordering: the account is read once, and only a
    // closed account stops it before the tick is looked at.
    const int index = lstListOthers->ListIndex();
    if (index < 0)
        return;
    try {
        const OrderAccountFacts account = ReadOrderAccount(conn(), m_context.IdNum);
        if (account.closed) {
            MsgBox(AccountRefusalMessage(AccountRefusal::Closed), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
            return;
        }
        // Unticking an Others entry does nothing here; PickList_Exit unticks the entry when its
        // pick list closes.
        if (!lstListOthers->Selected(index))
            return;
        const QString entry = lstListOthers->Text();
        // The entry's last two characters name the department of the pick list to open; when there
        // is no pick list for them, nothing happens.
        frmExamPickList* pick = pickList(entry.right(2));
        if (!pick)
            return;
        // The opening entry is kept in the pick list's txtDept, which PickList_Exit matches to
        // untick it.
        pick->txtDept->setText(entry);
        // Cash basis is judged against the pick list's department; the pick list opens modally
        // only when cleared, and otherwise the entry is unticked.
        const AccountRefusal refusal = CheckAccount(account, pick->kind().Dept);
        if (refusal == AccountRefusal::None) {
            platform::ui::showModal(*pick);
            return;
        }
        MsgBox(AccountRefusalMessage(refusal, pick->kind().Dept), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        if (lstListOthers->Selected(index))
            lstListOthers->Untick(index);
    } catch (const std::exception& e) {
        showError(QStringLiteral("The pick list could not be opened: "), e);
    }
}

void OrdersPage::PickList_Click(const QString& dept)
{
    frmExamPickList* pick = pickList(dept);
    if (!pick)
        return;
    CheckList* list = pick->lstList;
    const int index = list->ListIndex();
    // Only a tick adds an order; unticking an item in a pick list leaves the grid alone.
    if (index < 0 || !list->Selected(index))
        return;
    const QString entry = list->Text();
    try {
        const QString code = EntryTrailingCode(entry);
        // PT's pending orders come from the log book; every other pick list uses the same exam
        // status check as the common lists. No account check is made here, since one was made when
        // the pick list was opened.
        const RowSet pending = dept == QLatin1String("PT")
                                   ? his::db::station::PendingLogBookOrders(conn(), m_context.IdNum, code)
                                   : his::db::station::Nurse_CheckExamStatus(conn(), m_context.IdNum, code, dept);
        const QString message = pendingMessage(pending);
        if (!message.isEmpty()) {
            MsgBox(message, MsgBoxStyle::OKOnly, QStringLiteral("Message "));
            list->Untick(index);
            return;
        }
        // An exam already in the grid is not ordered twice.
        for (int r = 1; r < mshflexOrders->Rows(); ++r)
            if (mshflexOrders->TextMatrix(r, OrderCol::String) == entry)
                return;
        // Pick-list rows take the stat and remarks as the shared values hold them, with no remarks
        // dialog, and leave SECTION empty.
        const QString amount = priceOf(EntryDept(entry), EntryCode(entry));
        const auto& v = Values();
        FlexGrid& g = *mshflexOrders;
        const int row = NextOrderRow(g);
        g.setTextMatrix(row, OrderCol::Dept, EntryDept(entry));
        g.setTextMatrix(row, OrderCol::Code, EntryCode(entry));
        g.setTextMatrix(row, OrderCol::Description, EntryName(entry));
        g.setTextMatrix(row, OrderCol::Qty, QStringLiteral("1"));
        g.setTextMatrix(row, OrderCol::Amount, amount);
        g.setTextMatrix(row, OrderCol::Section, QString());
        g.setTextMatrix(row, OrderCol::Stat, v.strOrderStat);
        g.setTextMatrix(row, OrderCol::Remarks, v.strOrderRemarks);
        g.setTextMatrix(row, OrderCol::List, pick->kind().List);
        g.setTextMatrix(row, OrderCol::String, entry);
        g.setTextMatrix(row, OrderCol::ListIndex, QString::number(index));
        g.FitColumnsToText();
    } catch (const std::exception& e) {
        showError(QStringLiteral("The exam could not be ordered: "), e);
    }
}

void OrdersPage::PickList_Exit(const QString& dept)
{
    frmExamPickList* pick = pickList(dept);
    if (!pick)
        return;
    // Closing a pick list unticks every Others entry that matches the one that opened it, compared
    // without surrounding blanks.
    const QString opener = pick->txtDept->text().trimmed();
    for (int i = 0; i < lstListOthers->ListCount(); ++i)
        if (lstListOthers->List(i).trimmed() == opener)
            lstListOthers->Untick(i);
    // A shown pick list is accepted, which ends its modal run; a hidden one is just hidden.
    if (pick->isVisible())
        pick->accept();
    else
        pick->hide();
}

void OrdersPage::hidePickLists()
{
    // Pick lists are only hidden here, never deleted.
    for (auto& [dept, pick] : m_pickLists)
        if (pick->isVisible())
            pick->hide();
}

// ------------------------------------------------------------ order entry

void OrdersPage::cmdMore_Click(const QString& dept)
{
    struct Opener {
        const char *dept, *caption;
    };
    // Only these three departments have a request entry; any other department passed in opens
    // nothing.
    static const Opener openers[] = {{"LB", "Laboratory Request Entry"},
                                     {"US", "Ultrasound Request Entry"},
                                     {"XR", "Xray Request Entry"}};
    try {
        const AccountRefusal refusal = CheckAccount(ReadOrderAccount(conn(), m_context.IdNum), dept);
        // Any refusal, closed or cash basis, stops the request entry before it opens.
        if (refusal != AccountRefusal::None) {
            MsgBox(AccountRefusalMessage(refusal, dept), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
            return;
        }
        for (const Opener& o : openers) {
            if (dept != QLatin1String(o.dept))
                continue;
            frmRequest request(SendPage);
            request.setWindowTitle(QLatin1String(o.caption));
            request.txtDept->setText(dept);
            // The request entry is handed the context and the orders grid itself, and runs modally
            // over the send page.
            request.setOrders(m_context, mshflexOrders);
            platform::ui::showModal(request);
        }
    } catch (const std::exception& e) {
        showError(QStringLiteral("The order entry could not be opened: "), e);
    }
}

// ------------------------------------------------------------ orders grid

void OrdersPage::RemoveCurrentOrder()
{
    FlexGrid& g = *mshflexOrders;
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return;
    // A row whose LIST names no known list is still removed, just without unticking anything.
    if (CheckList* list = listByName(g.TextMatrix(row, OrderCol::List))) {
        const QString text = g.TextMatrix(row, OrderCol::String);
        // The stored index is trusted only while that item still reads as the row's STRING;
        // otherwise the list is searched by text, so if index 5 now shows other text, the search
        // may find the entry at 7.
        int index = g.TextMatrix(row, OrderCol::ListIndex).toInt();
        if (list->List(index) != text)
            index = -1;
        for (int i = 0; index < 0 && i < list->ListCount(); ++i)
            if (list->List(i) == text)
                index = i;
        if (index >= 0)
            list->Untick(index);
    }
    // The row is removed last, after its values have been read.
    RemoveOrderRow(g, row);
}

void OrdersPage::Check_PatientRoom()
{
    // A returned row means the patient now lies in another room; its room and station are shown,
    // and the save is called off.
    blnPatientTransferred = false;
    const RowSet rs = his::db::station::Nurse_CheckPatientRoom(conn(), m_context.IdNum, m_context.HospNum, m_context.RoomID);
    if (!rs.isEmpty()) {
        MsgBox(QStringLiteral("Patient is transfered to room ") + rs.text(0, QStringLiteral("RoomID")) + QStringLiteral("  -") +
               rs.text(0, QStringLiteral("StationID")));
        blnPatientTransferred = true;
    }
}

void OrdersPage::cmdSaveRequest_Click()
{
    // An empty DEPT in row 1 means the grid holds no order, since the first order always goes
    // there.
    if (mshflexOrders->TextMatrix(1, OrderCol::Dept).isEmpty()) {
        MsgBox(QStringLiteral("No data to be saved!"));
        return;
    }
    try {
        // A failing room check stops the save before anything is written.
        Check_PatientRoom();
    } catch (const std::exception& e) {
        showError(QStringLiteral("Error While Saving Request  "), e);
        return;
    }
    // After a transfer the entered orders are dropped: the pick lists are hidden, and
    // Form_Initialize empties the grid and the lists.
    if (blnPatientTransferred) {
        hidePickLists();
        Form_Initialize();
        return;
    }
    try {
        // ReadOrderLines passes only the rows that have a DEPT, in grid order.
        Save_Orders(m_context, ReadOrderLines(*mshflexOrders));
    } catch (const OrdersRefused& refused) {
        // Nothing was written; the grid and the ticks stay for the user.
        MsgBox(refused.message(), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        return;
    } catch (const std::exception& e) {
        // Other failures use the plain box, with the reason after the action text.
        MsgBox(QStringLiteral("Error While Saving Request  ") + FailureReason(e));
        return;
    }
    // After a save the request lists are reloaded first, and then the send page is reset for the
    // next orders.
    Load_RequestLists();
    hidePickLists();
    Form_Initialize();
}

// ------------------------------------------------------------ request lists

void OrdersPage::fillRequestList(QTreeWidget* list, const QString& kind, bool append)
{
    // The kind picks which requests come back; Load_RequestLists uses "2" for pending, "1" for
    // processed and "3" for results.
    const RowSet rs = requests().GetRequests(conn(), m_context.IdNum, kind);
    // When appending, the items already in the list stay and the new ones follow them.
    if (!append)
        list->clear();
    const int count = rs.rowCount();
    for (int r = 0; r < count; ++r) {
        // When a progress bar is set, it shows the share of rows added: with 4 rows it reads 25,
        // 50, 75 and 100.
        if (m_progress)
            m_progress->setValue(int(double(r + 1) / double(count) * 100.0));
        auto* item = new QTreeWidgetItem;
        // Each of the eight columns takes its field through kRequestFields at the same index.
        for (int c = 0; c < 8; ++c)
            item->setText(c, rs.text(r, QLatin1String(kRequestFields[c])));
        list->addTopLevelItem(item);
    }
    platform::ui::FitColumnsToText(*list);
}

void OrdersPage::Load_RequestLists()
{
    QTreeWidget* lists[] = {lvPendingRequest, lvProcessedRequest, lvExamsResults};
    for (int i = 0; i < 3; ++i) {
        QTreeWidget* l = lists[i];
        l->clear();
        QStringList headers;
        for (const RequestColumn& c : kRequestColumns)
            headers << QLatin1String(c.header);
        // Headers and widths are set on every load; each list takes its own width column from
        // kRequestColumns, turned from twips into pixels.
        l->setColumnCount(8);
        l->setHeaderLabels(headers);
        for (int c = 0; c < 8; ++c) {
            const RequestColumn& col = kRequestColumns[c];
            l->setColumnWidth(c, platform::ui::twipsToPixels(i == 0 ? col.pending : i == 1 ? col.processed : col.results));
        }
    }
    // The three lists are filled in turn, so a failure leaves the later ones empty.
    try {
        fillRequestList(lvPendingRequest, QStringLiteral("2"), false);
        fillRequestList(lvProcessedRequest, QStringLiteral("1"), false);
        fillRequestList(lvExamsResults, QStringLiteral("3"), false);
    } catch (const std::exception& e) {
        showError(QStringLiteral("The requests could not be loaded: "), e);
    }
}

void OrdersPage::lvPendingRequest_DblClick()
{
    const QTreeWidgetItem* item = lvPendingRequest->currentItem();
    // When no item is current, the cancel error text is shown and nothing else happens.
    if (!item) {
        MsgBox(QStringLiteral("Error While Canceling Request  ") + QStringLiteral("No request is selected."));
        return;
    }
    // The order is read from the row's code and department and from its request time, parsed back
    // from the text shown.
    const OrderToCancel order{item->text(ReqCode), item->text(ReqDept),
                              his::db::station::RequestTimeFromText(item->text(ReqDate))};
    // Without the right, nothing happens and the lists are not reloaded.
    if (!mayCancel())
        return;
    // Answering No still reloads the lists; only a failed cancellation returns without reloading.
    if (MsgBox(QStringLiteral("Are you sure you want to Cancel this request?"), MsgBoxStyle::YesNo | MsgBoxStyle::Question) ==
        MsgBoxResult::Yes) {
        try {
            CancelOrder(m_context, order, OrderList::Pending);
        } catch (const std::exception& e) {
            MsgBox(QStringLiteral("Error While Canceling Request  ") + FailureReason(e));
            return;
        }
    }
    Load_RequestLists();
}

bool OrdersPage::mayCancel()
{
    // The window's own check; the cancellation checks the right again.
    return shared::MayOpen(conn(), m_context.EmployeeCode, OrdersRight);
}

void OrdersPage::mshflexProcessed_DblClick(int index)
{
    // Only the processed grid, index 1, cancels; double-clicks on the other two grids are ignored.
    if (index != 1)
        return;
    FlexGrid& g = *mshflexProcessed[1];
    const int row = g.Row();
    // In this grid, column 5 holds the code, column 3 the department and column 4 the request
    // time; a row without a code counts as no selection.
    if (row < 1 || row >= g.Rows() || g.TextMatrix(row, 5).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Error While Canceling Request  ") + QStringLiteral("No request is selected."));
        return;
    }
    if (!mayCancel())
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to Cancel this request?"), MsgBoxStyle::YesNo | MsgBoxStyle::Question) !=
        MsgBoxResult::Yes)
        return;
    try {
        CancelOrder(m_context,
                    {g.TextMatrix(row, 5), g.TextMatrix(row, 3), his::db::station::RequestTimeFromText(g.TextMatrix(row, 4))},
                    OrderList::OlderProcessed);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error While Canceling Request  ") + FailureReason(e));
        return;
    }
    // A cancellation here refreshes only the pending list, by appending to it, rather than
    // reloading all three lists.
    updatependingrequest();
}

void OrdersPage::updatependingrequest()
{
    try {
        // The pending requests are read once to see whether any exist, and fillRequestList reads
        // them again to append them.
        const RowSet rs = requests().GetRequests(conn(), m_context.IdNum, QStringLiteral("2"));
        if (rs.isEmpty())
            return;
        mshflexProcessed[1]->setEnabled(true);
        fillRequestList(lvPendingRequest, QStringLiteral("2"), true);
    } catch (const std::exception& e) {
        showError(QStringLiteral("The requests could not be loaded: "), e);
    }
}

void OrdersPage::lvProcessedRequest_ColumnClick(int column)
{
    // Every click turns the direction over, whichever column it names.
    m_processedOrder = m_processedOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The clicked column is remembered, and the list is sorted by it in the new direction.
    m_processedColumn = column;
    lvProcessedRequest->sortItems(column, m_processedOrder);
}

void OrdersPage::lvExamsResults_ColumnClick(int /*column*/)
{
    m_resultsOrder = m_resultsOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Whichever header is clicked, the results list always sorts by its first column and turns the
    // direction over each time.
    lvExamsResults->sortItems(0, m_resultsOrder);
}

void OrdersPage::cmdView_Click(int index)
{
    // Index 0 is Refresh, which reloads all three request lists; any other index asks to exit.
    if (index == 0)
        Load_RequestLists();
    else
        emit ExitRequested();
}

} // namespace chart::orders
