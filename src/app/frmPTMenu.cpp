/*
 * Builds the program's main window: an MDI area with a background picture, the menu bar, a toolbar
 * of keyed buttons and graphical buttons, a seven-panel status bar, and the polling timers. Each
 * menu item and toolbar button is registered as a named control with the windows or report it
 * needs. It is enabled only when all of those are available and the user's rights have not denied
 * it; whether it is shown is kept apart and set by the site switches. Form_Load runs once, from
 * the first show, and is the step that starts the polls, the characters, the rights and the
 * patient list. The database polls blink buttons and make the characters announce waiting work.
 * Closing asks for confirmation, records the log-out and stops every timer.
 */
#include "app/frmPTMenu.h"
#include "app/frmSearch.h"
#include "shared/rehab/clsRehabilitation.h"
#include "app/MenuPictures.h"
#include "app/MenuPolling.h"
#include "shared/report/ReportHandlers.h"
#include "app/ToolbarButton.h"
#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/password/Position.h"
#include "his/db/procedures/station/Polling.h"
#include "results/frmTreatmentOption.h"
#include "platform/agent/Character.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/rights/SavedUserRights.h"
#include "shared/validation/frmAccess.h"
#include "shared/userlog/clsPatient.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

namespace app {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

// The password gate's answer after it closed.
bool canAccess(QWidget& gate)
{
    // A gate registered under "frmAccess" that is not a frmAccess is read through a "CanAccess"
    // property. A window without that property reads as false, so access is refused.
    const auto* access = qobject_cast<shared::frmAccess*>(&gate);
    return access ? access->CanAccess() : gate.property("CanAccess").toBool();
}

// kTitle is the caption of this window's question and warning boxes. kBackColour fills the MDI
// area until renderBackground paints a picture.
const QString kTitle = QStringLiteral("Rehabilitation Medicine System");
const QColor kBackColour(54, 89, 131);

// What each poll checks, as its failure message names it.
const QString kPollPending = QStringLiteral("pending ward requests");
// These texts also key m_failingPolls. A blinking timer and its counting timer share a text, so
// one failure message covers both of them.
const QString kPollFreeTyped = QStringLiteral("free-typed requests");
const QString kPollPackages = QStringLiteral("package requests");
const QString kPollGym = QStringLiteral("gym alerts");
const QString kPollNotices = QStringLiteral("discharge notices");

// Toolbar buttons are named by their 1-based place, separator included: "Toolbar1.Buttons(2)" is
// Notes and "Toolbar1.Buttons(9)" is Treatment.
QString buttonName(int index) { return QStringLiteral("Toolbar1.Buttons(%1)").arg(index); }

// The current-user component is preferred, with the stored employee code as the fallback. The
// result is trimmed, so a code padded with spaces still matches in the rights and position
// queries.
QString employeeCode()
{
    const auto& v = Values();
    return (v.objCurrentUser ? v.objCurrentUser->employeecode() : v.strCurrentEmployeeCode).trimmed();
}

} // namespace

// One function-local connector is shared by every instance and starts empty. Form_Load skips this
// step while nothing has been assigned to it.
frmPTMenu::Connector& frmPTMenu::DrugListConnector()
{
    static Connector connector;
    return connector;
}

// The supply-information connector. It is shared and empty by default, like DrugListConnector, and
// Form_Load tries it second, after the supplies list.
frmPTMenu::Connector& frmPTMenu::DrugConnector()
{
    static Connector connector;
    return connector;
}

// With no reports object given, the program-wide ReportHandlers instance is used. The menus are
// built first, because buildToolbar and the site switches look up controls that buildMenus
// registers.
frmPTMenu::frmPTMenu(shared::WindowRegistry& registry, shared::ReportHandlers* reports, QWidget* parent)
    : QMainWindow(parent), m_registry(registry), m_reports(reports ? *reports : shared::ReportHandlers::instance())
{
    setObjectName(QStringLiteral("frmPTMenu"));
    setWindowTitle(QStringLiteral("Rehabilitation Medicine"));
    setWindowIcon(ProgramIcon());
    setMinimumSize(800, 560);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(kBackColour);
    // The filter on the MDI area lets a resize repaint the background picture at the new size.
    mdiArea->installEventFilter(this);
    setCentralWidget(mdiArea);

    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildTimers();

    Agent1 = new platform::agent::Agent(this);
    Agent1->setObjectName(QStringLiteral("Agent1"));
    Agent2 = new platform::agent::Agent(this);
    Agent2->setObjectName(QStringLiteral("Agent2"));
    connect(Agent1, &platform::agent::Agent::Click, this, &frmPTMenu::Agent1_Click);
    connect(Agent2, &platform::agent::Agent::Click, this, &frmPTMenu::Agent2_Click);

    // Installing this window as the shell lets other windows reach its queries and character
    // controls. The destructor removes it only if it is still the installed window.
    setWindowState(Qt::WindowMaximized);
    shared::Shell::install(this);
}

frmPTMenu::~frmPTMenu()
{
    if (shared::Shell::current() == this)
        shared::Shell::install(nullptr);
}

// --- building ---------------------------------------------------------------

void frmPTMenu::registerControl(const QString& name, QAction* action, ItemTarget target)
{
    // m_controls finds an action by name, and m_targets holds what that action needs. A later
    // registration under the same name replaces the earlier one in the name lookup.
    action->setObjectName(name);
    m_controls[name] = action;
    m_targets[action] = std::move(target);
    // Enabling is worked out at registration, so an item whose window or report is missing starts
    // disabled, with its status tip saying so.
    refreshEnabled(action);
}

QMenu* frmPTMenu::addMenu(QMenu* parent, const QString& name, const QString& caption)
{
    // With no parent the menu goes on the menu bar. Otherwise it becomes a submenu item of the
    // parent.
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->setToolTipsVisible(true);
    // A menu's own action is registered with an empty target, so only rights can disable a menu
    // title.
    registerControl(name, menu->menuAction());
    // The link to the enclosing menu lets shown() report an item hidden when any menu above it is
    // hidden.
    if (parent)
        m_parentOf[menu->menuAction()] = parent->menuAction();
    else
        m_topMenus << menu;
    return menu;
}

QAction* frmPTMenu::addItem(QMenu* menu, const QString& name, const QString& caption, ItemTarget target,
                            std::function<void()> onClick)
{
    // A null menu puts the item straight on the menu bar, as for User Log and About.
    QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    registerControl(name, action, std::move(target));
    if (menu)
        m_parentOf[action] = menu->menuAction();
    connect(action, &QAction::triggered, this, [onClick = std::move(onClick)] { onClick(); });
    return action;
}

QAction* frmPTMenu::addReport(QMenu* menu, const QString& name, const QString& caption)
{
    // A report item needs exactly the report under its own name: it is enabled only when
    // ReportHandlers knows that name, and a click runs it.
    return addItem(menu, name, caption, ItemTarget{{}, name}, [this, name] { runReport(name); });
}

void frmPTMenu::buildMenus()
{
    // window makes a target that needs only the named window. modal makes a click handler that
    // opens that window modally through the registry.
    const auto window = [](const QString& name) { return ItemTarget{{name}, {}}; };
    const auto modal = [this](const QString& name) { return [this, name] { openModal(name); }; };

    QMenu* mnuRequest = addMenu(nullptr, QStringLiteral("mnuRequest"), QStringLiteral("&Request Entry"));
    addItem(mnuRequest, QStringLiteral("mnuCashPatient"), QStringLiteral("Cash Patient Request Entry"),
            window(QStringLiteral("frmCashCom")), [this] { mnuCashPatient_Click(); });

    QMenu* mnuAssessmentOption =
        addMenu(nullptr, QStringLiteral("mnuAssessmentOption"), QStringLiteral("Assessment Option"));
    addItem(mnuAssessmentOption, QStringLiteral("mnuAssessmentEntry"), QStringLiteral("Assessment Entry"),
            window(QStringLiteral("frmAssessment")), [this] { mnuAssessmentEntry_Click(); });
    addItem(mnuAssessmentOption, QStringLiteral("mnuAssessmentStatus"), QStringLiteral("Assessment Status"),
            window(QStringLiteral("frmAssessStatus")), [this] { mnuAssessmentStatus_Click(); });

    QMenu* mnuRehabNotes = addMenu(nullptr, QStringLiteral("mnuRehabNotes"), QStringLiteral("Rehab. Notes"));
    addItem(mnuRehabNotes, QStringLiteral("mnuProcessRehab"), QStringLiteral("Process Rehabilitation Notes"),
            window(QStringLiteral("frmPTList")), [this] { mnuProcessRehab_Click(); });

    QMenu* menuRehabNotes = addMenu(nullptr, QStringLiteral("menuRehabNotes"), QStringLiteral("Rehab Notes"));
    QMenu* mnuMedCert = addMenu(menuRehabNotes, QStringLiteral("mnuMedCert"), QStringLiteral("Medical Certificate"));
    addItem(mnuMedCert, QStringLiteral("mnuMedCertResultEntry"), QStringLiteral("Result Entry"),
            window(QStringLiteral("frmMedCert")), [this] { mnuMedCertResultEntry_Click(); });
    addItem(mnuMedCert, QStringLiteral("mnuMedCertResultInquiry"), QStringLiteral("Result Inquiry"),
            window(QStringLiteral("frmPTList")), [this] { mnuMedCertResultInquiry_Click(); });
    addItem(menuRehabNotes, QStringLiteral("mnuResult"), QStringLiteral("Result Entry"),
            window(QStringLiteral("frmResultEntry")), [this] { mnuResult_Click(); });
    addItem(menuRehabNotes, QStringLiteral("mnuResultInquiry"), QStringLiteral("Result Inquiry"),
            window(QStringLiteral("frmPTList")), [this] { mnuResultInquiry_Click(); });
    menuRehabNotes->addSeparator();
    QMenu* mnuModalities = addMenu(menuRehabNotes, QStringLiteral("mnuModalities"), QStringLiteral("PT/OT Modalities"));
    addItem(mnuModalities, QStringLiteral("mnuModResultEntry"), QStringLiteral("Result Entry"),
            window(QStringLiteral("frmPTModalities")), modal(QStringLiteral("frmPTModalities")));
    addItem(mnuModalities, QStringLiteral("mnuModResultInquiry"), QStringLiteral("Result Inquiry"),
            window(QStringLiteral("frmPTModalities_Inquiry")), modal(QStringLiteral("frmPTModalities_Inquiry")));
    QMenu* mnuSoftGoods = addMenu(menuRehabNotes, QStringLiteral("mnuSoftGoods"), QStringLiteral("Soft Goods"));
    addItem(mnuSoftGoods, QStringLiteral("mnuSGResultEntry"), QStringLiteral("Result Entry"),
            window(QStringLiteral("frmSoftGoods")), modal(QStringLiteral("frmSoftGoods")));
    addItem(mnuSoftGoods, QStringLiteral("mnuSGResultInquiry"), QStringLiteral("Result Inquiry"),
            window(QStringLiteral("frmSoftGoods_Inquiry")), modal(QStringLiteral("frmSoftGoods_Inquiry")));
    QMenu* mnuGym = addMenu(menuRehabNotes, QStringLiteral("mnuGym"), QStringLiteral("Gym"));
    addItem(mnuGym, QStringLiteral("mnuGymResultEntry"), QStringLiteral("Result Entry"), window(QStringLiteral("frmGym")),
            modal(QStringLiteral("frmGym")));
    addItem(mnuGym, QStringLiteral("mnuGymResultInquiry"), QStringLiteral("Result Inquiry"),
            window(QStringLiteral("frmGym_Inquiry")), modal(QStringLiteral("frmGym_Inquiry")));

    QMenu* mnuReport = addMenu(nullptr, QStringLiteral("mnuReport"), QStringLiteral("Report"));
    // The names are ASCII, so they are read as Latin-1. Captions go through UTF-8.
    const auto report = [&](QMenu* menu, const char* name, const char* caption) {
        addReport(menu, QString::fromLatin1(name), QString::fromUtf8(caption));
    };
    report(mnuReport, "mnuPTDiagnosisReport", "Summary of Patient Diagnosis Report");
    report(mnuReport, "mnuPTDiagnosisStatReport", "PT Diagnosis Statistics Report");
    addItem(mnuReport, QStringLiteral("mnuSorted"), QStringLiteral("Sorted by Procedure Report"),
            window(QStringLiteral("frmPTExam")), [this] { mnuSorted_Click(); });
    report(mnuReport, "mnuPTReport", "Physical Therapist Report");
    report(mnuReport, "mnuGymTherapist", "Gym Therapist Report");
    report(mnuReport, "mnuGymReport", "Gym Log-in Sheet Report");
    report(mnuReport, "mnuPTModReport", "PT Modalitites Report");
    report(mnuReport, "mnuSoftGoodsReport", "Soft Goods Report");
    report(mnuReport, "mnuBillPatienTreport", "Patient Bill/Payments Report");
    QMenu* mnuTreatmentReport = addMenu(mnuReport, QStringLiteral("mnuTreatmentReport"), QStringLiteral("Treatment Report"));
    report(mnuTreatmentReport, "mnuTreatIn", "Treatment Report In");
    report(mnuTreatmentReport, "mnuTreatOut", "Treatment Report Out");
    report(mnuTreatmentReport, "mnuTreatInOut", "Treatment Report In/Out");
    report(mnuReport, "mnuDailyPatientCensus", "Daily Patient Census");
    report(mnuReport, "mnuSpeechReport", "Speech Therapy Monthly Report");
    report(mnuReport, "mnuDailyCensus", "Daily Census Report");
    report(mnuReport, "mnuWeeklyCensus", "Weekly Census Report");
    QMenu* mnuMonthly = addMenu(mnuReport, QStringLiteral("mnuMonthly"), QStringLiteral("Monthly Census Report"));
    report(mnuMonthly, "mnuCensusIn", "InPatient Census");
    report(mnuMonthly, "mnuCensusOut", "OutPatient Census");
    report(mnuReport, "mnuSummaryOfProcedures", "Summary Of Procedures");
    report(mnuReport, "mnuRehabAuditReport", "Rehab. Audit Report");
    report(mnuReport, "mnuStatisticalReport", "Statistical Report");
    QMenu* mnuInpatientCensusReport =
        addMenu(mnuReport, QStringLiteral("mnuInpatientCensusReport"), QStringLiteral("Inpatient Census Report"));
    report(mnuInpatientCensusReport, "mnuArrangedAlphabetically", "Arranged Alphabetically");
    report(mnuInpatientCensusReport, "mnuArrangedByStation", "Arranged By Station");
    report(mnuReport, "mnuBimonthly", "BiMonthly Report");
    report(mnuReport, "mnuReportDoctors", "Doctor's Contribution Report");
    report(mnuReport, "mnuReportDoctorsPD", "Doctor's Commision Report (Based on Payment Date)");
    report(mnuReport, "mnuDischargeNotice", "Discharge Notice");
    report(mnuReport, "menuIncomeReport", "Income Report");
    report(mnuReport, "menuStatisticalReport", "Statistical Report");
    QMenu* mnuIncomeReport = addMenu(mnuReport, QStringLiteral("mnuIncomeReport"), QStringLiteral("Income Report"));
    report(mnuIncomeReport, "menuIncomeReportDetailed", "Detailed");
    report(mnuIncomeReport, "menuIncomeReportSummary", "Summary");
    QMenu* menuDepartmental = addMenu(mnuIncomeReport, QStringLiteral("menuDepartmental"), QStringLiteral("Departmental"));
    report(menuDepartmental, "mnuIncomeOut", "Out-Patient");
    report(menuDepartmental, "mnuIncomeIn", "In-Patient");
    report(menuDepartmental, "menuAll", "All");
    QMenu* mnuFinancial = addMenu(mnuReport, QStringLiteral("mnuFinancial"), QStringLiteral("Financial Report"));
    report(mnuFinancial, "mnuFinancialPT", "PT");
    report(mnuFinancial, "mnuFinancialOT", "OT");
    QMenu* mnuProofSheet = addMenu(mnuReport, QStringLiteral("mnuProofSheet"), QStringLiteral("Income Proof Sheet"));
    report(mnuProofSheet, "mnuPTProof", "PT");
    report(mnuProofSheet, "mnuOTProof", "OT");
    report(mnuReport, "mnuMIS", "MIS Report");
    report(mnuReport, "mnuReportChargeAccount", "Charge Account Report");
    report(mnuReport, "mnuReportChargeAccountGrouped", "Charge Account Report (Grouped)");
    report(mnuReport, "mnuTherapist", "Therapist Logbook Report");
    QMenu* menuDeptSummary = addMenu(mnuReport, QStringLiteral("menuDeptSummary"), QStringLiteral("Departmental Report"));
    report(menuDeptSummary, "menuSummary", "Summary");
    report(menuDeptSummary, "menuComparative", "Comparative");
    report(mnuReport, "mnuStockCardReport", "PT On-Hand Stock Report");
    mnuReport->addSeparator();
    report(mnuReport, "mnuPatientsLedger", "Patients Ledger");
    report(mnuReport, "mnuRePrint", "Re-Print Data Sheet");

    QMenu* mnuMaintenance = addMenu(nullptr, QStringLiteral("mnuMaintenance"), QStringLiteral("Maintenance"));
    addItem(mnuMaintenance, QStringLiteral("mnRePrint"), QStringLiteral("Re-Print Chargeslip"),
            window(QStringLiteral("frmRePrintChargeSlip")), [this] { mnRePrint_Click(); });
    addItem(mnuMaintenance, QStringLiteral("mnuPTDiagnosis"), QStringLiteral("Build PT Diagnosis"),
            window(QStringLiteral("frmDiagnosisSettings")), modal(QStringLiteral("frmDiagnosisSettings")));
    addItem(mnuMaintenance, QStringLiteral("mnuTechBuildfile"), QStringLiteral("Therapist Build file"),
            window(QStringLiteral("frmTechnicianSettings")), modal(QStringLiteral("frmTechnicianSettings")));
    QAction* interpretation = addItem(mnuMaintenance, QStringLiteral("mnuInterpretation"),
                                      QStringLiteral("Build Interpretation"), window(QStringLiteral("frmBuildPTNotes")),
                                      [this] { mnuInterpretation_Click(); });
    // Ctrl+S opens Build Interpretation from anywhere in the main window while the item is
    // enabled.
    interpretation->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    QMenu* mnureceivableEntry = addMenu(nullptr, QStringLiteral("mnureceivableEntry"), QStringLiteral("Receivable Entry"));
    addItem(mnureceivableEntry, QStringLiteral("mnuReceivableCancel"),
            QStringLiteral("Receivable Entry Cancellation/Reprinting"), window(QStringLiteral("frmReceivableReprint")),
            [this] { mnuReceivableCancel_Click(); });
    report(mnureceivableEntry, "mnuReceivableSo", "Complete SOA");

    // User Log needs both the password gate and the trail window to be available before it is
    // enabled.
    addItem(nullptr, QStringLiteral("mnuUserlog"), QStringLiteral("User Log"),
            ItemTarget{{QStringLiteral("frmAccess"), QStringLiteral("frmTrails")}, {}}, [this] { mnuUserlog_Click(); });

    QMenu* mnuExit = addMenu(nullptr, QStringLiteral("mnuExit"), QStringLiteral("Exit"));
    // Quit goes through close(), and so through closeEvent's confirmation and log-out.
    addItem(mnuExit, QStringLiteral("mnuQuitthisprogram"), QStringLiteral("Quit This Program"), {}, [this] { close(); });

    addItem(nullptr, QStringLiteral("mnuAbout"), QStringLiteral("&About"), {}, [this] { mnuAbout_Click(); });

    // The state at open: items no code shows, and those disabled as well.
    for (const char* name : {"mnuCashPatient", "mnuRehabNotes", "mnuGymTherapist", "mnuSoftGoodsReport",
                             "mnuStatisticalReport", "menuIncomeReport", "mnuIncomeReport", "mnuFinancial",
                             "mnuProofSheet", "mnuMIS", "mnuReportChargeAccount", "mnuReportChargeAccountGrouped",
                             "mnuTherapist", "menuDeptSummary", "mnuRePrint", "mnuReceivableCancel", "mnuReceivableSo",
                             "mnuQuitthisprogram", "mnuAbout"})
        setShown(QString::fromLatin1(name), false);
    // Denying these as well keeps them disabled even if a site switch later shows them. They stay
    // disabled until setGranted turns them on again.
    for (const char* name : {"mnuCashPatient", "mnuRePrint", "mnuReceivableSo"})
        setGranted(QString::fromLatin1(name), false);
}

void frmPTMenu::buildToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    Toolbar1->setStyleSheet(QStringLiteral(
        "QToolBar#Toolbar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f6f9, stop:1 #d9dfe8);"
        " border-bottom: 1px solid #9aa6b8; spacing: 2px; padding: 2px; }"
        "QToolBar#Toolbar1 QToolButton { min-width: 74px; padding: 2px 4px; }"));

    // key is both the action's data and the word Toolbar1_ButtonClick dispatches on. windows and
    // report form the target that decides whether the button is enabled.
    struct Button {
        const char* caption;
        const char* key;
        const char* picture;
        QStringList windows;
        QString report;
    };
    // The order fixes the 1-based button names: the separator at place 6 keeps User Rights at 7
    // and Treatment at 9.
    const std::vector<Button> buttons = {
        {"Transactions", "PT", "transaction", {QStringLiteral("frmSearch")}, {}},
        {"Notes", "Notes", "notes", {QStringLiteral("frmPTList")}, {}},
        {"&Monitoring", "monitoring", "ProgressReport", {QStringLiteral("frmPtHistory")}, {}},
        {"&Receivable Entry", "receivable", "Notice",
         {QStringLiteral("frmTransaction_UserValidation"), QStringLiteral("frmReceivableSearch")}, {}},
        {"&Patient Ledger", "Ledger", "Ledger", {}, QStringLiteral("Show_PatientLedger")},
        {"", "mnuSep", "", {}, {}},
        {"&User Rights", "UserRights", "UserRights", {QStringLiteral("frmAccess"), QStringLiteral("frmUserRights")}, {}},
        {"&Exit", "exit", "exit", {}, {}},
        {"Treatment", "Treatment", "Treatment", {QStringLiteral("frmTreatmentOption")}, {}},
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        QAction* action = nullptr;
        // The separator is registered like a button, with an empty target, only to keep the
        // numbering aligned.
        if (QString::fromLatin1(b.key) == QLatin1String("mnuSep")) {
            action = Toolbar1->addSeparator();
        } else {
            action = Toolbar1->addAction(MenuPicture(QString::fromLatin1(b.picture)), QString::fromUtf8(b.caption));
            connect(action, &QAction::triggered, this, [this, key = QString::fromLatin1(b.key)] {
                Toolbar1_ButtonClick(key);
            });
        }
        action->setData(QString::fromLatin1(b.key));
        // The name uses i + 1, so the first entry is "Toolbar1.Buttons(1)".
        registerControl(buttonName(int(i) + 1), action, ItemTarget{b.windows, b.report});
    }
    // The patient list shows the Treatment button when the hospital keeps
    // treatment sheets.
    toolbarButton(9)->setVisible(false);

    // The graphical buttons, to the right of the toolbar's buttons.
    auto* spacer = new QWidget(Toolbar1);
    // The expanding spacer pushes the holder of graphical buttons to the right end of the toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(spacer);
    auto* holder = new QWidget(Toolbar1);
    holder->setObjectName(QStringLiteral("picButtons"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(6);

    // twips is the button's intended size. A button without a caption shows only a 32-pixel icon;
    // one with a caption gets a 22-pixel icon above its text.
    const auto make = [&](const char* name, const QString& caption, const QString& tip, QSize twips,
                          const char* picture) {
        auto* b = new ToolbarButton(QString::fromLatin1(name), holder);
        b->setText(caption);
        b->setToolTip(tip);
        if (picture) {
            b->setIcon(MenuPicture(QString::fromLatin1(picture)));
            b->setIconSize(caption.isEmpty() ? QSize(32, 32) : QSize(22, 22));
        }
        if (caption.isEmpty())
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The button's place on the toolbar, widened where its caption needs it.
        b->setFixedSize(platform::ui::twipsToPixels(twips).expandedTo(b->sizeHint()));
        row->addWidget(b);
        return b;
    };
    cmdPackage = make("cmdPackage", QStringLiteral("Package Request"), QStringLiteral("Prepaid Requests"),
                      QSize(1665, 750), "package");
    // Bold widens the caption. The fixed size is therefore set again afterwards, grown to the new
    // size hint, or the bold text would be clipped.
    cmdPackage->setBold(true);
    cmdPackage->setFixedSize(cmdPackage->size().expandedTo(cmdPackage->sizeHint()));
    cmdPackage->setBackColor(QColor(238, 238, 238));
    cmdSheet = make("cmdSheet", QStringLiteral("Treatment"), QString(), QSize(1035, 780), "Treatment");
    cmdGym = make("cmdGym", QString(), QStringLiteral("There are available Patient(s) ready to be Discharge!"),
                  QSize(1035, 705), "gym");
    cmdGym->setBackColor(QColor(64, 0, 0));
    cmdpending = make("cmdpending", QString(), QString(), QSize(1275, 720), "pending");
    // The pending and request buttons start at the resting colour that blink() returns to on each
    // unlit tick.
    cmdpending->setBackColor(RequestRestColour());
    cmdRequest = make("cmdRequest", QStringLiteral("View Request"), QStringLiteral("View Pending Request"),
                      QSize(1275, 720), "request");
    cmdRequest->setBackColor(RequestRestColour());
    cmdReferral = make("cmdReferral", QStringLiteral("Nurse Referral"), QStringLiteral("View Pending Request"),
                       QSize(1275, 720), "referral");
    cmdViewReferral = make("cmdViewReferral", QStringLiteral("View Referral"), QStringLiteral("View Pending Request"),
                           QSize(1275, 720), "viewreferral");
    Toolbar1->addWidget(holder);

    connect(cmdPackage, &QAbstractButton::clicked, this, &frmPTMenu::cmdPackage_Click);
    connect(cmdSheet, &QAbstractButton::clicked, this, &frmPTMenu::cmdSheet_Click);
    connect(cmdGym, &QAbstractButton::clicked, this, &frmPTMenu::cmdGym_Click);
    connect(cmdpending, &QAbstractButton::clicked, this, &frmPTMenu::cmdpending_Click);
    connect(cmdRequest, &QAbstractButton::clicked, this, &frmPTMenu::cmdRequest_Click);
    connect(cmdReferral, &QAbstractButton::clicked, this, &frmPTMenu::cmdReferral_Click);
    connect(cmdViewReferral, &QAbstractButton::clicked, this, &frmPTMenu::cmdViewReferral_Click);

    // Binding ties each graphical button to the window its click opens.
    m_registry.bind(cmdPackage, QStringLiteral("frmListOfPackage"));
    m_registry.bind(cmdSheet, QStringLiteral("frmTreatmentOption"));
    m_registry.bind(cmdGym, QStringLiteral("frmListAlertGym"));
    m_registry.bind(cmdpending, QStringLiteral("frmListRequest"));
    m_registry.bind(cmdRequest, QStringLiteral("frmNurseManualRequest"));
    m_registry.bind(cmdReferral, QStringLiteral("frmListReferral"));
    m_registry.bind(cmdViewReferral, QStringLiteral("frmViewReferral"));

    // At open: the pending button shows until the first recount; the others
    // wait for their polls or the site switches.
    cmdPackage->hide();
    cmdGym->hide();
    cmdRequest->hide();
    cmdReferral->hide();
    cmdViewReferral->hide();
}

void frmPTMenu::buildStatusBar()
{
    StbEr = statusBar();
    StbEr->setObjectName(QStringLiteral("StbEr"));
    StbEr->setSizeGripEnabled(false);
    // There are seven panels, reached 1-based through statusPanel(): 1 program name, 2 user, 3
    // company, 4 connection, 5 version, 6 time, 7 date. Panels 2 and 3 take the spare width on the
    // left, and 4 to 7 stay at the right as permanent widgets.
    for (int i = 1; i <= 7; ++i) {
        auto* panel = new QLabel(StbEr);
        panel->setObjectName(QStringLiteral("StbEr.Panels(%1)").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        m_panels << panel;
    }
    m_panels[0]->setText(QStringLiteral("Rehabilitation Medicine"));
    m_panels[4]->setText(QStringLiteral("Version %1.%2.%3")
                             .arg(REHABMED_VERSION_MAJOR)
                             .arg(REHABMED_VERSION_MINOR)
                             .arg(REHABMED_VERSION_PATCH));
    StbEr->addWidget(m_panels[0]);
    StbEr->addWidget(m_panels[1], 1);
    StbEr->addWidget(m_panels[2], 2);
    StbEr->addPermanentWidget(m_panels[3]);
    StbEr->addPermanentWidget(m_panels[4]);
    StbEr->addPermanentWidget(m_panels[5]);
    StbEr->addPermanentWidget(m_panels[6]);
    // The clock panels are filled now, so they are not blank until the first tick, 30 seconds
    // later.
    updateClock();
}

void frmPTMenu::buildTimers()
{
    // Each timer is created stopped and as a direct child of the window. Form_Load and the site
    // switches start them, and closeEvent finds them as direct children to stop them.
    const auto timer = [this](const char* name, int ms, void (frmPTMenu::*slot)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, slot);
        return t;
    };
    // Timer1, Timer5 and Timer7 check every 6 seconds whether anything waits, and start or stop
    // their blink partners Timer2, Timer6 and Timer8. Those partners run every 200 ms.
    Timer1 = timer("Timer1", 6000, &frmPTMenu::Timer1_Timer);
    Timer2 = timer("Timer2", 200, &frmPTMenu::Timer2_Timer);
    Timer5 = timer("Timer5", 6000, &frmPTMenu::Timer5_Timer);
    Timer6 = timer("Timer6", 200, &frmPTMenu::Timer6_Timer);
    Timer7 = timer("Timer7", 6000, &frmPTMenu::Timer7_Timer);
    Timer8 = timer("Timer8", 200, &frmPTMenu::Timer8_Timer);
    // tmrGym both checks and steps its colour ramp every 200 ms. tmrNotice checks discharge
    // notices every 5 seconds, and tmrMerlin repeats the announcement at the same pace.
    tmrGym = timer("tmrGym", 200, &frmPTMenu::tmrGym_Timer);
    tmrNotice = timer("tmrNotice", 5000, &frmPTMenu::tmrNotice_Timer);
    tmrMerlin = timer("tmrMerlin", 5000, &frmPTMenu::tmrMerlin_Timer);
    m_clock = timer("tmrClock", 30000, &frmPTMenu::updateClock);
}

// --- controls -------------------------------------------------------------

QAction* frmPTMenu::toolbarButton(int index) const { return control(buttonName(index)); }

QAction* frmPTMenu::control(const QString& name) const
{
    // An unknown name gives nullptr. setGranted and setShown then fall through without effect.
    const auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

QStringList frmPTMenu::controlNames() const
{
    QStringList out;
    for (const auto& [name, action] : m_controls)
        out << name;
    return out;
}

QLabel* frmPTMenu::statusPanel(int index) const
{
    // Indexes are 1-based, 1 to 7. Any other value gives nullptr, so callers must use a valid
    // number.
    return index >= 1 && index <= m_panels.size() ? m_panels[index - 1] : nullptr;
}

bool frmPTMenu::shown(const QString& name) const
{
    // A graphical button counts as shown while it has not been hidden explicitly, whether or not
    // the window is on screen. Buttons are found among all descendants by object name.
    if (const QWidget* button = findChild<ToolbarButton*>(name))
        return !button->isHidden();
    QAction* action = control(name);
    // Walks up the menus: for example, with menuRehabNotes hidden, mnuMedCert reads as not shown
    // even though its own action is visible.
    while (action) {
        if (!action->isVisible())
            return false;
        const auto it = m_parentOf.find(action);
        action = it == m_parentOf.end() ? nullptr : it->second;
    }
    // An unregistered name ends the walk at once and reads as not shown.
    return control(name) != nullptr;
}

bool frmPTMenu::granted(const QString& name) const
{
    QAction* action = control(name);
    // This reports only the rights. An item can be granted and still disabled because its window
    // or report is missing.
    return action && !m_denied.contains(action);
}

bool frmPTMenu::available(const ItemTarget& target) const
{
    // Every window of the target must be available. An empty target needs nothing and counts as
    // available.
    for (const QString& w : target.windows)
        if (!m_registry.isAvailable(w))
            return false;
    return target.report.isEmpty() || m_reports.contains(target.report);
}

void frmPTMenu::refreshEnabled(QAction* action)
{
    const auto it = m_targets.find(action);
    // An action without a recorded target counts as ready.
    const bool ready = it == m_targets.end() || available(it->second);
    action->setEnabled(ready && !m_denied.contains(action));
    // The "not available" tip appears only for a missing window or report. An item denied by
    // rights gets no tip.
    action->setStatusTip(ready ? QString() : QStringLiteral("Not available in this version"));
}

void frmPTMenu::setGranted(const QString& name, bool on)
{
    QAction* action = control(name);
    // An unknown name is ignored silently, so a rights table may name controls this window lacks.
    if (!action)
        return;
    if (on)
        m_denied.remove(action);
    else
        m_denied.insert(action);
    refreshEnabled(action);
}

void frmPTMenu::setShown(const QString& name, bool shown)
{
    // A registered action is only shown or hidden here; its enabled state is left as it was.
    if (QAction* action = control(name)) {
        action->setVisible(shown);
        return;
    }
    // Names that are not actions are matched against the graphical buttons. A name matching
    // neither has no effect.
    for (ToolbarButton* b : {cmdPackage, cmdSheet, cmdGym, cmdpending, cmdRequest, cmdReferral, cmdViewReferral})
        if (b && b->objectName() == name)
            b->setVisible(shown);
}

platform::agent::Character* frmPTMenu::merlin() const
{
    // The wizard is looked up by name on Agent1 each time rather than stored. Callers test the
    // result as well.
    return Agent1 ? Agent1->Characters(QStringLiteral("merlin")) : nullptr;
}

// The program-wide SQL connection. It may be null, in which case the polls do nothing and the
// queries return empty results.
his::db::Connection* frmPTMenu::connection() const { return Values().cnSQL; }

// --- the load ---------------------------------------------------------------

void frmPTMenu::Form_Load()
{
    // The two flags make the load run once. A show or a nested call during the splash's modal
    // loop, or any later show, returns here.
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    auto& v = Values();
    // Discharge-notice polling starts before anything else in the load.
    tmrNotice->start();

    // 1. The splash, for 0.8 s.
    {
        frmSplash splash(this);
        // The splash blocks in its own modal loop while the window is not yet shown.
        platform::ui::showModal(splash);
    }
    // 2. The characters.
    loadCharacters();
    // 3. The polling timers. The pending-request and package polls also run
    // once now, so the buttons show what waits from the start.
    Timer2->start();
    Timer1->start();
    tmrGym->start();
    Timer8->start();
    Timer7->start();
    bool pending = false;
    // The first pending check runs now. Only when it succeeds and finds nothing are the button and
    // its blink hidden. After a failure the button keeps blinking, and Timer2 counts again within
    // 200 ms.
    if (poll(kPollPending, [&] { pending = PendingCommunicationsWaiting(*connection()); }) && !pending) {
        cmdpending->hide();
        Timer2->stop();
    }
    // One package check now shows or hides the package button at once, instead of after Timer7's
    // first 6 seconds.
    Timer7_Timer();
    // 4. The background by client site.
    setBackground();
    // 5. The status bar.
    statusPanel(2)->setText(QStringLiteral("USER: ") + (v.objCurrentUser ? v.objCurrentUser->employeename() : QString()));
    statusPanel(3)->setText(v.strCompanyName);
    // The connection panel is filled only when a connection exists; otherwise it stays blank.
    if (his::db::Connection* c = connection())
        statusPanel(4)->setText(c->describe());
    // The date panel shows the short date; its tooltip gives the long form of the load day.
    statusPanel(7)->setToolTip(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    updateClock();
    m_clock->start();
    // 6. The patient list.
    openChild(QStringLiteral("frmSearch"));
    // 7. The user's rights.
    Apply_UserRights();
    // 8. One discharge-notice count.
    tmrNotice_Timer();
    // 9, 10. The drug components.
    const auto connectComponent = [this](Connector& connector, const QString& failure) {
        // The step passes when no connector was assigned, when there is no connection, or when the
        // connector succeeds.
        his::db::Connection* c = connection();
        if (!connector || !c || connector(*c))
            return true;
        MsgBox(failure, MsgBoxStyle::Critical);
        // After a failure the load counts as done, so a later show does not start it again.
        // close() then runs closeEvent; because the window was never shown, an accepted close also
        // queues the program's quit.
        m_loading = false;
        m_loaded = true;
        close();
        return false;
    };
    // The supplies list is connected before the supply information. The first failure ends the
    // load, which skips the site switches, the caption and the empty-menu check.
    if (!connectComponent(DrugListConnector(), QStringLiteral("Cannot load supplies list.")))
        return;
    if (!connectComponent(DrugConnector(), QStringLiteral("Cannot load supplies information.")))
        return;
    // 11. The site and setting switches.
    applySiteSwitches();
    // 12. Notes comes back only when Build Interpretation applies the rights again.
    setGranted(buttonName(2), false);
    // 13. The caption.
    setWindowTitle(QStringLiteral("Rehabilitation Medicine. Version: %1.%2.%3")
                       .arg(REHABMED_VERSION_MAJOR)
                       .arg(REHABMED_VERSION_MINOR)
                       .arg(REHABMED_VERSION_PATCH));
    // Empty menus are checked last, after the build-time hiding and the site switches have decided
    // what shows.
    hideEmptyMenus();
    m_loading = false;
    m_loaded = true;
}

void frmPTMenu::loadCharacters()
{
    // Only Bonzi is kept in a member. The wizard is found again through merlin() by its "merlin"
    // name.
    platform::agent::Character* wizard = Agent1->Load(QStringLiteral("merlin"), platform::agent::Look::Wizard);
    wizard->setToolTip(QStringLiteral("Click to see the discharge notices"));
    Bonzi = Agent2->Load(QStringLiteral("Bonzi"), platform::agent::Look::Monkey);
    Bonzi->setToolTip(QStringLiteral("Click to see the pending requests"));
}

void frmPTMenu::applySiteSwitches()
{
    const auto& v = Values();
    const QString site = v.strClientName;
    // Each rule hides or shows through setShown. Rules for the same name apply in order, so a
    // later rule wins.
    const auto hide = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            setShown(QString::fromLatin1(n), false);
    };
    const auto show = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            setShown(QString::fromLatin1(n), true);
    };

    // Worked order: for "QEJ" this first rule hides mnuMonthly, and the QEJ rule below shows it
    // again.
    if (site != QLatin1String("GASTO"))
        hide({"mnuDailyCensus", "mnuWeeklyCensus", "mnuMonthly", "mnuSpeechReport", "mnuRehabNotes", "mnuMedCert"});
    if (site == QLatin1String("GASTO"))
        hide({"mnuResult", "mnuResultInquiry"});
    if (site == QLatin1String("LUNE"))
        hide({"mnuRehabNotes", "mnuInpatientCensusReport"});
    if (site == QLatin1String("ZELKAV") || site == QLatin1String("ZELTOW")) {
        show({"cmdReferral", "cmdViewReferral"});
        hide({"mnuIncomeReport", "mnuFinancial", "mnuProofSheet", "mnuTreatmentReport"});
    }
    // The immediate Timer5 check hides cmdRequest again when no free-typed request waits, and
    // starts its blink when one does.
    if (v.blnAllowToProcessFreeTypingRequest) {
        show({"cmdRequest"});
        Timer5->start();
        Timer5_Timer();
    }
    // Form_Load started tmrGym. Outside "DOV" it stops here and the gym button stays hidden.
    if (site != QLatin1String("DOV")) {
        hide({"mnuDailyPatientCensus", "cmdGym", "mnuPTReport", "mnuGymReport", "mnuPTModReport", "mnuModalities",
              "mnuSoftGoods", "mnuGym", "mnuSorted"});
        tmrGym->stop();
    }
    if (!v.blnIsAllowDiagnosis)
        hide({"mnuPTDiagnosis", "mnuPTDiagnosisReport", "mnuPTDiagnosisStatReport"});
    if (site == QLatin1String("QEJ")) {
        show({"mnuMonthly", "mnuCensusIn", "mnuCensusOut", "mnuIncomeReport", "menuIncomeReportDetailed",
              "menuIncomeReportSummary"});
        hide({"mnuBillPatienTreport", "mnuTreatmentReport", "mnuSummaryOfProcedures", "mnuRehabAuditReport",
              "mnuInpatientCensusReport", "mnuBimonthly", "mnuReportDoctors", "mnuReportDoctorsPD",
              "menuStatisticalReport", "mnuReportChargeAccount", "mnuReportChargeAccountGrouped", "mnuTherapist"});
    }
}

void frmPTMenu::hideEmptyMenus()
{
    // A menu whose every item is hidden would open an empty list: its title
    // goes too (Request Entry, Receivable Entry, Exit at most sites).
    for (QMenu* menu : m_topMenus) {
        bool any = false;
        // A separator does not count as an item, so a menu holding only a visible separator is
        // also hidden.
        for (QAction* a : menu->actions())
            any = any || (a->isVisible() && !a->isSeparator());
        if (!any)
            menu->menuAction()->setVisible(false);
    }
}

void frmPTMenu::setBackground()
{
    const QString site = Values().strClientName;
    // The "ZELKAV" and "ZELTOW" sites get their own picture file name and the site variant of the
    // drawn background.
    m_siteBackground = site == QLatin1String("ZELKAV") || site == QLatin1String("ZELTOW");
    m_backgroundFile = m_siteBackground ? QStringLiteral("PT_ZELKAV.jpg") : QStringLiteral("Main Menu1.jpg");
    // A hospital may put its own picture in the program folder; without one
    // the program draws its own.
    m_backgroundPicture = QPixmap(QCoreApplication::applicationDirPath() + u'/' + m_backgroundFile);
    renderBackground();
}

void frmPTMenu::renderBackground()
{
    // Before the load begins there is nothing to paint; the constructor's resizes return here.
    if (!m_loaded && !m_loading)
        return;
    const QSize size = mdiArea->viewport()->size();
    // A viewport that has no size yet, or that is minimised, is skipped, as there is nothing to
    // scale to.
    if (size.isEmpty())
        return;
    // The picture keeps its proportions and covers the whole area, and the overflow is cut off.
    // For example, 800x600 into a 1280x700 area scales by the larger of 1.6 and 1.17, giving
    // 1280x960.
    QPixmap pm = m_backgroundPicture.isNull()
                     ? DrawnBackground(size, m_siteBackground, Values().strCompanyName)
                     : m_backgroundPicture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    mdiArea->setBackground(QBrush(pm));
}

void frmPTMenu::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The guard covers a call made before all seven panels exist.
    if (m_panels.size() < 7)
        return;
    // Panel 6 shows the time and panel 7 the date, both in the locale's short format.
    m_panels[5]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    m_panels[6]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
}

bool frmPTMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The background is repainted on each resize of the MDI area, because the picture is scaled to
    // its exact viewport size.
    if (watched == mdiArea && event->type() == QEvent::Resize)
        renderBackground();
    return QMainWindow::eventFilter(watched, event);
}

void frmPTMenu::setVisible(bool visible)
{
    // The first request to show runs the load before the window appears.
    if (visible && !m_loaded && !m_loading)
        Form_Load();
    // After a confirmed exit, including one caused by a failing load, any further show is refused
    // and the window stays hidden.
    if (visible && m_exitConfirmed)
        return;
    if (visible && !m_everShown) {
        m_everShown = true;
        // Maximised at open, also where no window manager maximises it.
        if ((windowState() & Qt::WindowMaximized) && screen())
            setGeometry(screen()->availableGeometry());
    }
    QMainWindow::setVisible(visible);
    // The background is painted once the window is visible, when the viewport has its real size.
    if (visible)
        renderBackground();
}

// --- exit -------------------------------------------------------------------

bool frmPTMenu::confirmExit()
{
    // Only OK goes on; Cancel or closing the box keeps the program running.
    if (MsgBox(QStringLiteral("Exit Program?"), MsgBoxStyle::Question | MsgBoxStyle::OKCancel, kTitle)
        != MsgBoxResult::OK)
        return false;
    auto& v = Values();
    // The log-out goes to the user-log connection, when there is one. A database error is
    // reported, but the exit still goes ahead.
    if (v.cnLog) {
        try {
            shared::LogOut_UserLogFile(*v.cnLog, v.strCurrentEmployeeCode);
        } catch (const his::db::DbError& e) {
            MsgBox(QStringLiteral("Your log-out could not be recorded.\n\n") + e.message(), MsgBoxStyle::Exclamation,
                   kTitle);
        }
    }
    // The flag stops closeEvent from asking a second time and stops setVisible from showing the
    // window again.
    m_exitConfirmed = true;
    return true;
}

void frmPTMenu::closeEvent(QCloseEvent* event)
{
    // A close that was not confirmed, or was cancelled, is ignored and the window stays open.
    if (!m_exitConfirmed && !confirmExit()) {
        event->ignore();
        return;
    }
    // Every polling, blinking and clock timer is a direct child, so all of them stop here. No poll
    // runs after the window closes.
    for (QTimer* t : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        t->stop();
    for (platform::agent::Character* c : {merlin(), Bonzi})
        if (c) {
            c->StopAll();
            c->Hide();
        }
    // The child windows are closed before the main window accepts its own close.
    mdiArea->closeAllSubWindows();
    event->accept();
    // Closed by its own load before it was ever shown: nothing else will
    // end the program.
    if (!m_everShown)
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// --- opening windows --------------------------------------------------------

int frmPTMenu::openModal(const QString& name, const std::function<void(QWidget&)>& prepare)
{
    // A negative result means the window did not open. Toolbar1_ButtonClick relies on this for the
    // receivable validation.
    return m_registry.showModal(name, this, prepare);
}

bool frmPTMenu::openModalAndRead(const QString& name, const std::function<void(QWidget&)>& read,
                                 const std::function<void(QWidget&)>& prepare)
{
    // Returns false when the registry cannot make the window, and the caller then skips what
    // depends on it.
    QWidget* w = m_registry.create(name, this);
    if (!w)
        return false;
    if (prepare)
        prepare(*w);
    // Only a dialog is shown. Any other widget is read at once, without being shown.
    if (auto* dialog = qobject_cast<QDialog*>(w))
        platform::ui::showModal(*dialog);
    // The window is read before it is deleted, so read still sees its fields as the dialog left
    // them.
    read(*w);
    delete w;
    return true;
}

QWidget* frmPTMenu::openChild(const QString& name) { return m_registry.showChild(name, mdiArea); }

QWidget* frmPTMenu::childWindow(const QString& name) const
{
    // The first MDI child whose widget has that object name is returned. nullptr means the window
    // is not open.
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub->widget();
    return nullptr;
}

void frmPTMenu::setResultMode(bool entry)
{
    // The result windows take their entry or inquiry mode from the
    // rehabilitation data class.
    shared::objRehabilitation().setBlnStatus(entry);
}

// --- toolbar, buttons and menus -------------------------------------------------

void frmPTMenu::Toolbar1_ButtonClick(const QString& key)
{
    // Keys are compared upper-cased, so the "monitoring" and "receivable" keys match.
    const QString k = key.toUpper();
    auto& v = Values();
    if (k == QLatin1String("PT")) {
        openChild(QStringLiteral("frmSearch"));
    } else if (k == QLatin1String("NOTES")) {
        mnuProcessRehab_Click();
    } else if (k == QLatin1String("MONITORING")) {
        openChild(QStringLiteral("frmPtHistory"));
    } else if (k == QLatin1String("RECEIVABLE")) {
        if (openModal(QStringLiteral("frmTransaction_UserValidation")) < 0)
            return;
        // The validation window leaves the validated user's ID in the program-wide values. A blank
        // ID means it did not validate, and the search does not open.
        if (!v.strValidatedUserID.trimmed().isEmpty())
            openModal(QStringLiteral("frmReceivableSearch"));
        else
            MsgBox(QStringLiteral("Unauthorized Access"), MsgBoxStyle::OKOnly);
    } else if (k == QLatin1String("LEDGER")) {
        runReport(QStringLiteral("Show_PatientLedger"));
    } else if (k == QLatin1String("USERRIGHTS")) {
        bool allowed = false;
        // When the password gate cannot be made, nothing opens and no message is shown.
        if (!openModalAndRead(QStringLiteral("frmAccess"),
                              [&](QWidget& w) { allowed = canAccess(w); }))
            return;
        if (allowed)
            openModal(QStringLiteral("frmUserRights"));
        else
            MsgBox(QStringLiteral("Unauthorized Access"), MsgBoxStyle::Critical);
    } else if (k == QLatin1String("EXIT")) {
        close();
    } else if (k == QLatin1String("TREATMENT")) {
        cmdSheet_Click();
    }
}

void frmPTMenu::cmdPackage_Click() { openModal(QStringLiteral("frmListOfPackage")); }
void frmPTMenu::cmdSheet_Click()
{
    // The sheets take the admission or visit of the row selected in the
    // patient list when their chooser's OK is pressed.
    openModal(QStringLiteral("frmTreatmentOption"), [this](QWidget& w) {
        auto* chooser = qobject_cast<results::frmTreatmentOption*>(&w);
        if (!chooser)
            return;
        // The chooser holds this function and calls it later. The row is read when OK is pressed,
        // not when the chooser opens.
        chooser->setSelectedIdNum([this]() -> QString {
            auto* list = qobject_cast<frmSearch*>(childWindow(QStringLiteral("frmSearch")));
            if (!list)
                return {};
            const platform::ui::FlexGrid* grid = list->MSHFlexList;
            const int row = grid->Row();
            // Only data rows count. For example, with 1 fixed row and 5 rows, row 0 is the header
            // and gives an empty ID; rows 1 to 4 give column 2's text.
            return row >= grid->FixedRows() && row < grid->Rows() ? grid->TextMatrix(row, 2) : QString();
        });
    });
}
void frmPTMenu::cmdGym_Click() { openChild(QStringLiteral("frmListAlertGym")); }

void frmPTMenu::cmdpending_Click()
{
    // The request list marks the request-list road itself, for the chart it
    // opens; a list closed without processing leaves nothing behind.
    openChild(QStringLiteral("frmListRequest"));
}

void frmPTMenu::cmdRequest_Click() { openChild(QStringLiteral("frmNurseManualRequest")); }
void frmPTMenu::cmdReferral_Click() { openChild(QStringLiteral("frmListReferral")); }
void frmPTMenu::cmdViewReferral_Click() { openChild(QStringLiteral("frmViewReferral")); }

void frmPTMenu::mnuCashPatient_Click() { openModal(QStringLiteral("frmCashCom")); }
void frmPTMenu::mnuAssessmentEntry_Click() { openModal(QStringLiteral("frmAssessment")); }
void frmPTMenu::mnuAssessmentStatus_Click() { openModal(QStringLiteral("frmAssessStatus")); }
void frmPTMenu::mnuProcessRehab_Click() { openModal(QStringLiteral("frmPTList")); }

void frmPTMenu::mnuMedCertResultEntry_Click()
{
    // The mode is set before the window opens, so the window reads it when it is created.
    setResultMode(true);
    openModal(QStringLiteral("frmMedCert"));
}

void frmPTMenu::mnuMedCertResultInquiry_Click()
{
    // Both Result Inquiry items open the same patient list in inquiry mode.
    setResultMode(false);
    openModal(QStringLiteral("frmPTList"));
}

void frmPTMenu::mnuResult_Click()
{
    setResultMode(true);
    openModal(QStringLiteral("frmResultEntry"));
}

void frmPTMenu::mnuResultInquiry_Click()
{
    setResultMode(false);
    openModal(QStringLiteral("frmPTList"));
}

void frmPTMenu::mnuSorted_Click() { openModal(QStringLiteral("frmPTExam")); }

void frmPTMenu::mnRePrint_Click()
{
    // The flag is set before opening, so the reprint window starts in reprint mode.
    Values().blnReprintChargeSlip = true;
    openModal(QStringLiteral("frmRePrintChargeSlip"));
}

void frmPTMenu::mnuInterpretation_Click()
{
    // Applying the rights again undoes the load's denial of the Notes button, when the user's
    // saved rights grant it.
    Apply_UserRights();
    openModal(QStringLiteral("frmBuildPTNotes"));
}

void frmPTMenu::mnuReceivableCancel_Click()
{
    QWidget* search = childWindow(QStringLiteral("frmSearch"));
    // Without an open patient list both keys are empty, and the reprint window opens without a
    // patient.
    const QString hospNum = search ? search->property("HospNum").toString().trimmed() : QString();
    const QString idNum = search ? search->property("IdNum").toString().trimmed() : QString();
    openModal(QStringLiteral("frmReceivableReprint"), [&](QWidget& w) {
        w.setProperty("HospNum", hospNum);
        w.setProperty("IdNum", idNum);
    });
}

void frmPTMenu::mnuUserlog_Click()
{
    bool allowed = false;
    // This uses the same gate as the User Rights button. When the gate cannot be made, nothing
    // opens.
    if (!openModalAndRead(QStringLiteral("frmAccess"), [&](QWidget& w) { allowed = canAccess(w); }))
        return;
    if (allowed)
        openModal(QStringLiteral("frmTrails"));
    else
        MsgBox(QStringLiteral("Access denied"), MsgBoxStyle::Critical);
}

void frmPTMenu::mnuAbout_Click()
{
    frmAbout about(this);
    platform::ui::showModal(about);
}

// Report items and the ledger button all reach ReportHandlers by name, with this window as parent.
void frmPTMenu::runReport(const QString& name) { m_reports.run(name, this); }

// --- rights -------------------------------------------------------------------

void frmPTMenu::Apply_UserRights()
{
    const auto& table = shared::MainWindowRights();
    // Every governed control is denied first, so rights from an earlier user do not carry over.
    // Controls the table does not govern are left alone.
    for (const QString& name : shared::GovernedControls(table))
        setGranted(name, false);
    his::db::Connection* c = connection();
    // Without a connection the governed controls stay denied.
    if (!c)
        return;
    QStringList rights;
    try {
        rights = shared::LoadSavedUserRights(*c, employeeCode());
    } catch (const his::db::DbError& e) {
        MsgBox(QStringLiteral("Your rights could not be read; the menus they open stay disabled.\n\n") + e.message(),
               MsgBoxStyle::Exclamation, kTitle);
        return;
    }
    // Granting goes through setGranted, so a granted control whose window or report is missing
    // still stays disabled.
    for (const QString& name : shared::ControlsEnabledBy(table, rights))
        setGranted(name, true);
}

// --- polling ----------------------------------------------------------------------

bool frmPTMenu::poll(const QString& what, const std::function<void()>& work)
{
    // Without a connection the work is skipped and nothing is reported. The caller sees false and
    // changes nothing.
    if (!connection())
        return false;
    try {
        work();
        // Success clears the kind's failure mark, so a later failure is reported again.
        m_failingPolls.remove(what);
        return true;
    } catch (const his::db::DbError& e) {
        // Each kind is reported once until it next succeeds. Example: pending fails and its box
        // opens; while the box is open, Timer2's pending failure is already marked and a packages
        // failure is marked without a box, so neither is shown later.
        if (!m_failingPolls.contains(what)) {
            m_failingPolls.insert(what);
            // One box at a time: while it is open the other timers go on and
            // note their own failures without a box of their own.
            if (!m_pollMessageOpen) {
                m_pollMessageOpen = true;
                MsgBox(QStringLiteral("The check for %1 failed; it goes on and is tried again.\n\n%2")
                           .arg(what, e.message()),
                       MsgBoxStyle::Exclamation, kTitle);
                m_pollMessageOpen = false;
            }
        }
        return false;
    }
}

void frmPTMenu::blink(ToolbarButton* button, bool& toggle)
{
    // Lit: the ramp runs to its last step within one tick, which is the
    // colour that shows; unlit: the resting colour.
    button->setBackColor(toggle ? RequestRampColour(11) : RequestRestColour());
    // At 200 ms per tick the button is lit and unlit in turn, a full cycle every 400 ms.
    toggle = !toggle;
}

void frmPTMenu::Timer1_Timer()
{
    bool waiting = false;
    // A failed check leaves the button, its blink and Bonzi as they were.
    if (!poll(kPollPending, [&] { waiting = PendingCommunicationsWaiting(*connection()); }))
        return;
    if (waiting) {
        Timer2->start();
        cmdpending->show();
        // Bonzi announces on every 6-second check that finds waiting requests, while the setting
        // allows it. announceBonzi skips the check if Bonzi is still busy.
        if (Values().blnIsAllowBonzi)
            announceBonzi();
    } else {
        // Bonzi's queued actions are stopped before he is hidden, so he does not come back to
        // finish them.
        if (Bonzi)
            Bonzi->Stop();
        cmdpending->hide();
        Timer2->stop();
        if (Bonzi)
            Bonzi->Hide();
    }
}

void frmPTMenu::Timer2_Timer()
{
    // The pending button blinks and counts again on each 200 ms tick, and stops its own timer once
    // nothing waits.
    blinkAndRecount(cmdpending, m_pendingToggle, Timer2, kPollPending, PendingCommunicationsWaiting);
}

void frmPTMenu::blinkAndRecount(ToolbarButton* button, bool& toggle, QTimer* blinkTimer, const QString& what,
                                const std::function<bool(his::db::Connection&)>& waiting)
{
    // The blink comes before the count, so the button still changes colour on a tick whose count
    // fails.
    blink(button, toggle);
    bool any = false;
    if (!poll(what, [&] { any = waiting(*connection()); }))
        return;
    if (any) {
        button->show();
    } else {
        button->hide();
        // The blink timer stops itself once nothing waits. Its 6-second partner starts it again
        // when something new arrives.
        blinkTimer->stop();
    }
}

void frmPTMenu::pollAndBlink(ToolbarButton* button, QTimer* blinkTimer, const QString& what,
                             const std::function<bool(his::db::Connection&)>& waiting)
{
    bool any = false;
    if (!poll(what, [&] { any = waiting(*connection()); }))
        return;
    if (any) {
        // Starting a running blink timer restarts its 200 ms interval. Calling this every 6
        // seconds does no harm.
        blinkTimer->start();
        button->show();
    } else {
        button->hide();
        blinkTimer->stop();
    }
}

// Free-typed requests are checked every 6 seconds, and Timer6 blinks cmdRequest.
void frmPTMenu::Timer5_Timer() { pollAndBlink(cmdRequest, Timer6, kPollFreeTyped, FreeTypedRequestsWaiting); }

void frmPTMenu::Timer6_Timer()
{
    blinkAndRecount(cmdRequest, m_requestToggle, Timer6, kPollFreeTyped, FreeTypedRequestsWaiting);
}

// Package requests are checked every 6 seconds, and Timer8 blinks cmdPackage.
void frmPTMenu::Timer7_Timer() { pollAndBlink(cmdPackage, Timer8, kPollPackages, UnprintedPackagesWaiting); }

void frmPTMenu::Timer8_Timer()
{
    blinkAndRecount(cmdPackage, m_packageToggle, Timer8, kPollPackages, UnprintedPackagesWaiting);
}

void frmPTMenu::tmrGym_Timer()
{
    bool due = false;
    // This check runs every 200 ms. A failure leaves the gym button and its colour step as they
    // were.
    if (!poll(kPollGym, [&] { due = GymAlertsDue(*connection()); }))
        return;
    if (!due) {
        cmdGym->hide();
        return;
    }
    cmdGym->show();
    cmdGym->setBackColor(GymRampColour(m_gymStep));
    // The step runs 0 to 11 and then back to 0, twelve colours per cycle. At 200 ms a tick, that
    // is 2.4 seconds per cycle.
    m_gymStep = m_gymStep == 11 ? 0 : m_gymStep + 1;
}

void frmPTMenu::tmrNotice_Timer()
{
    // The timer is stopped during the check, so a failure box or the announcement cannot let it
    // fire again inside itself. Restarting it at the end also restarts the full 5 seconds.
    tmrNotice->stop();
    bool waiting = false;
    if (poll(kPollNotices, [&] { waiting = DischargeNoticesWaiting(*connection()); })) {
        if (waiting) {
            // tmrMerlin is restarted after each announcement, so the wizard speaks again every 5
            // seconds while notices wait.
            tmrMerlin->stop();
            announceMerlin();
            tmrMerlin->start();
        } else {
            tmrMerlin->stop();
            if (platform::agent::Character* m = merlin())
                m->Hide();
        }
    }
    // The timer restarts even after a failed check. This is also how a click on the wizard resumes
    // polling.
    tmrNotice->start();
}

void frmPTMenu::tmrMerlin_Timer() { announceMerlin(); }

void frmPTMenu::announceMerlin()
{
    platform::agent::Character* m = merlin();
    // An announcement still under way is not queued again behind itself.
    if (!m || m->isBusy())
        return;
    m->Show();
    // The move, animation and speech are queued on the character one after another.
    m->MoveTo(100, 550);
    m->Play(QStringLiteral("announce"));
    m->Speak(QStringLiteral("You have discharge notice."));
}

void frmPTMenu::announceBonzi()
{
    if (!Bonzi || Bonzi->isBusy())
        return;
    const QString pending = QStringLiteral("You have a pending request!");
    const QString check = QStringLiteral("Check your pending request list!");
    // The whole routine is queued at once. isBusy above keeps a second call from stacking a new
    // routine behind it.
    Bonzi->Play(QStringLiteral("Wave"));
    Bonzi->Hide();
    Bonzi->MoveTo(640, 125);
    Bonzi->Show();
    Bonzi->Play(QStringLiteral("MailCheckFull"));
    Bonzi->Speak(pending);
    Bonzi->Play(QStringLiteral("MailNext"));
    Bonzi->Speak(pending);
    Bonzi->Play(QStringLiteral("MailReturn"));
    Bonzi->Speak(check);
    Bonzi->Play(QStringLiteral("GetAttention"));
    Bonzi->Speak(pending);
    Bonzi->Speak(check);
    Bonzi->Speak(pending);
    Bonzi->Speak(check);
    // Idle mode is switched on after the queued actions.
    Bonzi->setIdleOn(true);
}

void frmPTMenu::Check_PendingRequests()
{
    // A failed query counts as nothing found; the steps go on.
    bool found = false;
    try {
        // Without a connection nothing is found.
        if (his::db::Connection* c = connection())
            found = !his::db::station::sp_PTCommunication(*c).isEmpty();
    } catch (const his::db::DbError&) {
        found = false;
    }
    if (!found) {
        MsgBox(QStringLiteral("No data found."), MsgBoxStyle::OKOnly, QStringLiteral("Message"));
    } else {
        openChild(QStringLiteral("frmListRequest"));
    }
    // Bonzi announces after the check whether or not anything was found, while the setting allows
    // it.
    if (Values().blnIsAllowBonzi)
        announceBonzi();
}

// --- the characters ---------------------------------------------------------------

void frmPTMenu::Agent1_Click(const QString& characterName)
{
    // Only a click on the wizard opens the notices.
    if (characterName != QLatin1String("merlin"))
        return;
    // Polling and repeats are stopped, so the wizard does not speak again while the notice dialog
    // is open.
    tmrNotice->stop();
    tmrMerlin->stop();
    if (platform::agent::Character* m = merlin()) {
        m->Stop();
        m->Hide();
    }
    bool valid = false;
    QString idNum;
    // When the notice window cannot be made, valid stays false and nothing further opens.
    openModalAndRead(QStringLiteral("frmDischargeNotice"), [&](QWidget& w) {
        valid = w.property("Valid").toBool();
        idNum = w.property("IdNum").toString();
    });
    // Only a valid choice goes on to the clearance window, which receives the chosen patient's ID.
    if (valid)
        openModal(QStringLiteral("frmClearPatient"), [&](QWidget& w) { w.setProperty("IdNum", idNum); });
    // One immediate check restarts notice polling, and the wizard is shown again if notices still
    // wait.
    tmrNotice_Timer();
}

void frmPTMenu::Agent2_Click(const QString& characterName)
{
    Q_UNUSED(characterName);
    // A click on any character of Agent2 runs the pending-request check.
    Check_PendingRequests();
}

// --- queries for other windows ----------------------------------------------------

QString frmPTMenu::GetPosition()
{
    his::db::Connection* c = connection();
    // Without a connection the position is empty.
    return c ? his::db::password::GetPosition(*c, employeeCode()) : QString();
}

void frmPTMenu::StopBonzi()
{
    // Stops everything Bonzi has queued. StopBonzi does not hide him.
    if (Bonzi)
        Bonzi->StopAll();
}

void frmPTMenu::HideMerlin()
{
    if (platform::agent::Character* m = merlin())
        m->Hide();
}

void frmPTMenu::StopNoticePolling()
{
    // Both notice timers stop, so the wizard neither polls nor repeats until StartNoticePolling.
    tmrMerlin->stop();
    tmrNotice->stop();
}

// Only the polling restarts. The repeating announcement resumes once the next check finds notices.
void frmPTMenu::StartNoticePolling() { tmrNotice->start(); }

void frmPTMenu::ShowPatientList()
{
    // Opens the patient list, or brings it forward if it is already open.
    openChild(QStringLiteral("frmSearch"));
}

void frmPTMenu::ResetPatientListLinks(bool closing)
{
    // Nothing happens when the patient list is not open.
    if (auto* list = qobject_cast<frmSearch*>(childWindow(QStringLiteral("frmSearch"))))
        list->ResetChartLinks(closing);
}

shared::Shell::ChosenPatientKeys frmPTMenu::ChosenPatient()
{
    if (const auto* list = qobject_cast<frmSearch*>(childWindow(QStringLiteral("frmSearch"))))
        return list->ChosenPatient();
    // Without an open patient list the keys are default-constructed.
    return {};
}

} // namespace app
