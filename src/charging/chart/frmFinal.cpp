/*
 * Runs the chart window for one patient, whose identity is fixed by the PatientChartContext it is
 * built with. The constructor builds the header and four outer pages; the first show runs
 * Form_Load once, and Form_Load starts Timer1 so the patient's record is read after the window is
 * on screen. The Save/Print and Save buttons both run saveButton, which runs checkBeforeSave, then
 * Save_Request (CheckPosting, then PostCharges inside SaveChecked), then clears the grid and may
 * print the slip. m_charge is the charge context the entry panel works from, and setRoomClass
 * keeps it and the program-wide Values() in step. Every close, whether by Exit, Esc or the close
 * box, goes through closeEvent and Form_Unload.
 */
#include "charging/chart/frmFinal.h"
#include "chart/orders/OrdersPage.h"
#include "chart/clinical/ClinicalSummaryPage.h"
#include "chart/clinical/NursingProfilePage.h"
#include "chart/clinical/VitalSignsPage.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/lists/ChargeSlipReprint.h"
#include "chart/clinical/results/ResultsPage.h"
#include "shared/report/ReportService.h"
#include "shared/userlog/clsGlobal.h"
#include "shared/validation/frmTransaction_UserValidation.h"
#include "platform/ui/DialogScript.h"
#include "his/db/Connection.h"
#include <QMdiArea>
#include "charging/chart/frmPrecautions.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/FeeFrame.h"
#include "charging/panel/PTDiagnosisFrame.h"
#include "charging/panel/TherapistFrame.h"
#include "shared/windows/WindowRegistry.h"
#include "his/components/CurrentUser.h"
#include "his/components/ICDCodeSearch.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "his/db/procedures/station/WardRequests.h"
#include "charging/chart/requests/StatementOfAccount.h"
#include "his/db/procedures/patient_data/Precautions.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScreenPlacement.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"
#include "shared/rights/SavedUserRights.h"
#include "shared/userlog/LogRemark.h"
#include "shared/userlog/clsPatient.h"

#include <QApplication>
#include <cmath>
#include <utility>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QDateTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using shared::Values;
namespace pd = his::db::patient_data;

namespace {

// The window's title, also named in the Open and Exit log remarks.
const QString kWindowName = QStringLiteral("Clinical Procedures");

// Read-only by default, because nearly every box is filled by the loads rather than typed; every
// call in this file takes that default.
QLineEdit* box(QWidget* parent, const QString& name, bool locked = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(locked);
    return e;
}

// With auto-default off, pressing Enter in the grid or a box does not press whichever button last
// had focus, as a QDialog otherwise would.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The admission date as the header shows it; an invalid or null date becomes an empty box rather
// than a formatted one.
QString dateText(const QDateTime& when)
{
    return when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

} // namespace

// Builds everything before any connect, because the connects use widgets the build functions
// create (tabSSTab1, orders, cmdEXitProfile and the save buttons). No database work happens here;
// that waits for Form_Load on the first show.
frmFinal::frmFinal(PatientChartContext context, QWidget* parent) : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmFinal"));
    setWindowTitle(kWindowName);
    // Adds minimise and maximise buttons, which a dialog's title bar lacks by default.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto* outer = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    buildHeader(header);
    outer->addWidget(header);

    // The loading frame stays hidden except while Load_PatientInformation loads the orders pages'
    // request lists.
    pctMeter = new QFrame(this);
    pctMeter->setObjectName(QStringLiteral("pctMeter"));
    auto* meterLayout = new QHBoxLayout(pctMeter);
    meterLayout->setContentsMargins(0, 0, 0, 0);
    meterLayout->addWidget(new QLabel(QStringLiteral("Loading Patient Records"), pctMeter));
    ProgressBarMeter = new QProgressBar(pctMeter);
    ProgressBarMeter->setObjectName(QStringLiteral("ProgressBarMeter"));
    meterLayout->addWidget(ProgressBarMeter, 1);
    pctMeter->hide();
    outer->addWidget(pctMeter);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildRequest(), QStringLiteral("REQUEST"));
    SSTab1->addTab(buildView(), QStringLiteral("VIEW"));
    SSTab1->addTab(buildPostCharges(), QStringLiteral("Post Charges"));
    SSTab1->addTab(buildVitalSigns(), QStringLiteral("Vital Signs"));
    // The window opens on the Post Charges page (index 2); Form_Load may later enable or choose
    // another page by its start page.
    SSTab1->setCurrentIndex(2);
    outer->addWidget(SSTab1, 1);

    // Single-shot at 1 ms: Form_Load starts it so that Load_PatientInformation runs from the event
    // loop after the window has been shown. F5 starts it again to repeat that load.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmFinal::Timer1_Timer);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    // Drives the Precaution button's blink: 12 steps of 50 ms, so one full cycle takes 600 ms.
    // showPrecautions starts and stops it.
    Timer3->setInterval(50);
    connect(Timer3, &QTimer::timeout, this, &frmFinal::Timer3_Timer);
    // F5, F10 and F11 act wherever the focus is in the window.
    for (const auto& [key, code] : {std::pair{int(Qt::Key_F5), 116}, std::pair{int(Qt::Key_F10), 121},
                                    std::pair{int(Qt::Key_F11), 122}}) {
        // A window-wide shortcut hands Form_KeyDown the same key code that its switch tests for.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, code] { Form_KeyDown(code); });
    }

    // The inner VIEW tabs; choosing one runs tabSSTab1_Click, which may reload the page chosen.
    connect(tabSSTab1, &QTabWidget::currentChanged, this, &frmFinal::tabSSTab1_Click);
    // The Exit buttons of both orders pages.
    connect(orders, &::chart::orders::OrdersPage::ExitRequested, this, &frmFinal::cmdExit_Click);
    connect(cmdEXitProfile, &QPushButton::clicked, this, &frmFinal::cmdEXitProfile_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmFinal::cmdOptions_Click);
    connect(cmdPrecaution, &QPushButton::clicked, this, &frmFinal::cmdPrecaution_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmFinal::cmdList_Click);
    connect(cmdRePrint, &QPushButton::clicked, this, &frmFinal::cmdRePrint_Click);
    // Gives the clinical pages a context before the window is shown. At this point the patient
    // name is only the blank placeholder and the room class is not yet loaded, so Timer1_Timer
    // hands the context over again after the load.
    handClinicalContext();
    connect(cmdSave, &QPushButton::clicked, this, &frmFinal::cmdSave_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFinal::Command1_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmFinal::cmdIgnore_Click);

    // The designed size, kept inside the screen's free area.
    resize(platform::ui::SizeWithinScreen(*this, DesignedSize()));
}

// Out of line so that the members' types only need to be complete in this file.
frmFinal::~frmFinal() = default;

// Wide enough for the charge grid with a long description and the doctors'
// and diagnosis' names beside it.
QSize frmFinal::DesignedSize() { return {1320, 760}; }

// ------------------------------------------------------------------ layout

void frmFinal::buildHeader(QWidget* host)
{
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);

    fraPatientInfo = new QGroupBox(QStringLiteral("Patient's Information"), host);
    fraPatientInfo->setObjectName(QStringLiteral("fraPatientInfo"));
    auto* info = new QGridLayout(fraPatientInfo);
    txtPatient = box(fraPatientInfo, QStringLiteral("txtPatient"));
    txtDob = box(fraPatientInfo, QStringLiteral("txtDob"));
    txtAge = box(fraPatientInfo, QStringLiteral("txtAge"));
    txtSex = box(fraPatientInfo, QStringLiteral("txtSex"));
    txtStatus = box(fraPatientInfo, QStringLiteral("txtStatus"));
    txtContact = box(fraPatientInfo, QStringLiteral("txtContact"));
    txtAddress = box(fraPatientInfo, QStringLiteral("txtAddress"));
    // cmdEXitProfile_Click tests for this leading space to tell that no patient has been loaded
    // yet.
    txtPatient->setText(QStringLiteral(" "));  // a blank until a patient is loaded
    info->addWidget(new QLabel(QStringLiteral("Patient Name :"), fraPatientInfo), 0, 0);
    info->addWidget(txtPatient, 0, 1, 1, 5);
    info->addWidget(new QLabel(QStringLiteral("Birthdate :"), fraPatientInfo), 1, 0);
    info->addWidget(txtDob, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Age :"), fraPatientInfo), 1, 2);
    info->addWidget(txtAge, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Sex :"), fraPatientInfo), 1, 4);
    info->addWidget(txtSex, 1, 5);
    info->addWidget(new QLabel(QStringLiteral("Status :"), fraPatientInfo), 2, 0);
    info->addWidget(txtStatus, 2, 1);
    info->addWidget(new QLabel(QStringLiteral("Contact No.:"), fraPatientInfo), 2, 2);
    info->addWidget(txtContact, 2, 3, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Address :"), fraPatientInfo), 3, 0);
    info->addWidget(txtAddress, 3, 1, 1, 5);
    row->addWidget(fraPatientInfo, 1);

    fraConfinement = new QGroupBox(QStringLiteral("Confinement Details"), host);
    fraConfinement->setObjectName(QStringLiteral("fraConfinement"));
    auto* conf = new QGridLayout(fraConfinement);
    txtId = box(fraConfinement, QStringLiteral("txtId"));
    txtPno = box(fraConfinement, QStringLiteral("txtPno"));
    txtDateAdmitted = box(fraConfinement, QStringLiteral("txtDateAdmitted"));
    txtRoom = box(fraConfinement, QStringLiteral("txtRoom"));
    txtDoctor1 = box(fraConfinement, QStringLiteral("txtDoctor1"));
    txtDoctor2 = box(fraConfinement, QStringLiteral("txtDoctor2"));
    txtDoctor3 = box(fraConfinement, QStringLiteral("txtDoctor3"));
    txtDiagnosis = box(fraConfinement, QStringLiteral("txtDiagnosis"));
    conf->addWidget(new QLabel(QStringLiteral("Admission # :"), fraConfinement), 0, 0);
    conf->addWidget(txtId, 0, 1);
    conf->addWidget(new QLabel(QStringLiteral("Hospital# :"), fraConfinement), 0, 2);
    conf->addWidget(txtPno, 0, 3);
    conf->addWidget(new QLabel(QStringLiteral("ADM. Date :"), fraConfinement), 1, 0);
    conf->addWidget(txtDateAdmitted, 1, 1);
    conf->addWidget(new QLabel(QStringLiteral("Room # :"), fraConfinement), 1, 2);
    conf->addWidget(txtRoom, 1, 3);
    conf->addWidget(new QLabel(QStringLiteral("Admitting Dr. :"), fraConfinement), 2, 0);
    conf->addWidget(txtDoctor1, 2, 1, 1, 3);
    // Each doctor has the frame's width, so a long name shows whole.
    conf->addWidget(new QLabel(QStringLiteral("Attending Dr. :"), fraConfinement), 3, 0);
    conf->addWidget(txtDoctor2, 3, 1, 1, 3);
    conf->addWidget(new QLabel(QStringLiteral("Attending Dr. :"), fraConfinement), 4, 0);
    conf->addWidget(txtDoctor3, 4, 1, 1, 3);
    conf->addWidget(new QLabel(QStringLiteral("Diagnosis :"), fraConfinement), 5, 0);
    conf->addWidget(txtDiagnosis, 5, 1, 1, 3);
    // Boxes the loads write into but nobody sees.
    txtBP = box(fraConfinement, QStringLiteral("txtBP"));
    txtATemp = box(fraConfinement, QStringLiteral("txtATemp"));
    txtAWt = box(fraConfinement, QStringLiteral("txtAWt"));
    txtAdiet = box(fraConfinement, QStringLiteral("txtAdiet"));
    txtPulseRate = box(fraConfinement, QStringLiteral("txtPulseRate"));
    txtTemperature = box(fraConfinement, QStringLiteral("txtTemperature"));
    // These boxes are hidden but still created, so the loads' setText calls and the visit refresh
    // always have a target.
    for (QLineEdit* hidden : {txtBP, txtATemp, txtAWt, txtAdiet, txtPulseRate, txtTemperature})
        hidden->hide();
    row->addWidget(fraConfinement, 1);
}

QWidget* frmFinal::buildRequest()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The REQUEST page's inner tabs are the orders page's own SEND and PROCESSED pages.
    SSTab2 = new QTabWidget(page);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    orders = new ::chart::orders::OrdersPage(this);
    SSTab2->addTab(orders->SendPage, QStringLiteral("SEND"));
    SSTab2->addTab(orders->ProcessedPage, QStringLiteral("PROCESSED"));
    // cmdExit is the orders page's own button; its ExitRequested signal is connected to
    // cmdExit_Click in the constructor.
    cmdExit = orders->cmdExit;
    layout->addWidget(SSTab2);
    return page;
}

QWidget* frmFinal::buildView()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    tabSSTab1 = new QTabWidget(page);
    tabSSTab1->setObjectName(QStringLiteral("tabSSTab1"));

    auto* results = new QWidget;
    auto* resultsLayout = new QVBoxLayout(results);
    ::chart::clinical::results::ResultsPageContext resultsContext;
    // A lambda rather than a snapshot, so the results page reads whatever the header boxes hold
    // when it prints or shows them; the boxes are only filled later by Timer1_Timer.
    resultsContext.header = [this] {
        return ::chart::clinical::results::ResultsHeader{txtId->text(),      txtPno->text(), txtRoom->text(),
                                                      txtPatient->text(), txtAge->text(), txtSex->text(),
                                                      txtStatus->text(),  txtDoctor2->text()};
    };
    // The results page's exit takes the same road as cmdExit.
    resultsContext.exitWindow = [this] { cmdExit_Click(); };
    resultsPage = new ::chart::clinical::results::ResultsPage(std::move(resultsContext), results);
    tabSSTab2 = resultsPage->tabSSTab2;
    resultsLayout->addWidget(resultsPage);
    tabSSTab1->addTab(results, QStringLiteral("View Results"));

    profilePage = new ::chart::clinical::NursingProfilePage;
    // Aliases into the profile page, so Load_PatientInformation and applyVisitRefresh write the
    // admission details straight into its boxes.
    txtADMDiagnosis = profilePage->txtADMDiagnosis;
    txtChiefComplaints = profilePage->txtChiefComplaints;
    txtImpression = profilePage->txtImpression;
    txtMannerOfAdmission = profilePage->txtMannerOfAdmission;
    cmdEXitProfile = profilePage->cmdEXitProfile;
    // The profile is the tallest page; it scrolls, so the window fits a
    // 768-line screen with its save buttons in view.
    auto* profileScroll = new QScrollArea;
    profileScroll->setObjectName(QStringLiteral("profileScroll"));
    profileScroll->setFrameShape(QFrame::NoFrame);
    profileScroll->setWidgetResizable(true);
    profileScroll->setWidget(profilePage);
    tabSSTab1->addTab(profileScroll, QStringLiteral("Patient Profile"));
    summaryPage = new ::chart::clinical::ClinicalSummaryPage;
    connect(summaryPage, &::chart::clinical::ClinicalPage::exitRequested, this, &frmFinal::cmdExit_Click);
    // The summary page's loading progress drives the window's own progress bar.
    connect(summaryPage, &::chart::clinical::ClinicalSummaryPage::progressChanged, this,
            [this](int percent) { ProgressBarMeter->setValue(percent); });
    // When the summary reloads the visit, applyVisitRefresh copies what it found into the header
    // and the program values.
    connect(summaryPage, &::chart::clinical::ClinicalSummaryPage::patientRefreshed, this, &frmFinal::applyVisitRefresh);
    tabSSTab1->addTab(summaryPage, QStringLiteral("Clinical Summary"));
    layout->addWidget(tabSSTab1);
    return page;
}

QWidget* frmFinal::buildPostCharges()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);

    // The panel is given the window itself as its host, and the window keeps the charge context
    // (m_charge) the panel charges from.
    panel = new charging::panel::ChargeEntryPanel(*this, page);
    panel->setObjectName(QStringLiteral("ChargeEntryPanel"));
    layout->addWidget(panel, 0, 0, 1, 2);

    // The panel's frames beside the grid: doctors, fee, PT diagnosis, therapist.
    auto* frames = new QVBoxLayout;
    // The panel owns these frames, but the window lays them out in a column to the right of the
    // grid.
    for (QWidget* frame : panel->SideFrames())
        frames->addWidget(frame);
    frames->addStretch(1);
    layout->addLayout(frames, 0, 2, 2, 1);

    auto* side = new QVBoxLayout;
    auto* companyRow = new QHBoxLayout;
    companyRow->addWidget(new QLabel(QStringLiteral("Company :"), page));
    txtCompany = box(page, QStringLiteral("txtCompany"));
    companyRow->addWidget(txtCompany, 1);
    side->addLayout(companyRow);

    frmNotify = new QGroupBox(QStringLiteral("Whom To Notify In Case Of Emergency"), page);
    frmNotify->setObjectName(QStringLiteral("frmNotify"));
    auto* notify = new QFormLayout(frmNotify);
    txtContactName = box(frmNotify, QStringLiteral("txtContactName"));
    txtContactAddress = box(frmNotify, QStringLiteral("txtContactAddress"));
    txtContactRelation = box(frmNotify, QStringLiteral("txtContactRelation"));
    txtContactTelNum = box(frmNotify, QStringLiteral("txtContactTelNum"));
    notify->addRow(QStringLiteral("Name"), txtContactName);
    notify->addRow(QStringLiteral("Address"), txtContactAddress);
    notify->addRow(QStringLiteral("Relation to Patient"), txtContactRelation);
    notify->addRow(QStringLiteral("Contact Number"), txtContactTelNum);
    side->addWidget(frmNotify);
    layout->addLayout(side, 1, 0);

    auto* buttons = new QGridLayout;
    cmdPrecaution = button(page, QStringLiteral("cmdPrecaution"), QStringLiteral("Pr&ecaution"));
    cmdPrecaution->setAutoFillBackground(true);
    // Hidden for a patient without precautions, the button keeps its row so
    // the buttons below it stay where the user knows them.
    QSizePolicy keepPlace = cmdPrecaution->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    cmdPrecaution->setSizePolicy(keepPlace);
    // Hidden until showPrecautions finds precautions for the admission.
    cmdPrecaution->hide();
    cmdSave = button(page, QStringLiteral("cmdSave"), QStringLiteral("Save/Print"));
    Command1 = button(page, QStringLiteral("Command1"), QStringLiteral("Save"));
    cmdIgnore = button(page, QStringLiteral("cmdIgnore"), QStringLiteral("Ignore"));
    cmdOptions = button(page, QStringLiteral("cmdOptions"), QStringLiteral("Exit"));
    cmdList = button(page, QStringLiteral("cmdList"), QStringLiteral("List of Charges Entered"));
    cmdRePrint = button(page, QStringLiteral("cmdRePrint"), QStringLiteral("Reprint Charge Slip"));
    buttons->addWidget(cmdPrecaution, 0, 0, 1, 2);
    buttons->addWidget(cmdSave, 1, 0);
    buttons->addWidget(Command1, 1, 1);
    buttons->addWidget(cmdIgnore, 2, 0);
    buttons->addWidget(cmdOptions, 2, 1);
    buttons->addWidget(cmdList, 3, 0, 1, 2);
    buttons->addWidget(cmdRePrint, 4, 0, 1, 2);
    layout->addLayout(buttons, 1, 1, Qt::AlignRight | Qt::AlignTop);
    layout->setRowStretch(0, 1);
    // The grid is as wide as its columns; the room left goes to the frames
    // beside it, whose boxes show doctors' and diagnoses' names.
    layout->setColumnStretch(2, 1);
    return page;
}

// Only element 0 of each date and time array is used; Form_Load sets both to the current date and
// time.
QWidget* frmFinal::buildVitalSigns()
{
    vitalSignsPage = new ::chart::clinical::VitalSignsPage;
    dtpVitalSignsDate[0] = vitalSignsPage->dtpVitalSignsDate;
    dtpVitalSignsTime[0] = vitalSignsPage->dtpVitalSignsTime;
    // The page's Exit closes the window by its ordinary path.
    connect(vitalSignsPage, &::chart::clinical::ClinicalPage::exitRequested, this, &QDialog::close);
    return vitalSignsPage;
}

// Starts from the program-wide defaults, then puts in this window's patient, so the clinical pages
// never follow a patient another window set. The room class comes from m_charge, which
// setRoomClass keeps current, and the name comes from the header box, which is empty until
// Load_PatientInformation fills it.
void frmFinal::handClinicalContext()
{
    ::chart::clinical::ClinicalContext c = ::chart::clinical::ClinicalContext::FromProgramValues();
    c.HospNum = m_context.HospNum;
    c.IdNum = m_context.IdNum;
    c.PatientType = m_context.PatientType;
    c.RoomClass = m_charge.RoomClass;
    c.PatientName = txtPatient->text().trimmed();
    profilePage->setContext(c);
    summaryPage->setContext(c);
    vitalSignsPage->setContext(c);
}

// The program values and the room class are always overwritten. The header boxes change only when
// the refresh found the patient, while the clinical boxes are set every time, even to empty text.
void frmFinal::applyVisitRefresh(const ::chart::clinical::ClinicalVisitRefresh& r)
{
    auto& v = Values();
    setRoomClass(r.RoomClass);
    v.strAdmissionDate = r.AdmissionDate;
    v.strDischargeDate = r.DischargeDate;
    v.strRoomID = r.RoomID;
    if (r.PatientLoaded) {
        txtPatient->setText(r.PatientName);
        txtSex->setText(r.Sex);
        txtStatus->setText(r.CivilStatus);
        txtDob->setText(r.Birthdate);
        txtAge->setText(r.Age);
        txtRoom->setText(r.Room);
        strAccountNumber = r.AccountNumber;
    }
    txtChiefComplaints->setPlainText(r.ChiefComplaint);
    txtMannerOfAdmission->setText(r.MannerOfAdmission);
    txtBP->setText(r.BloodPressure);
    txtATemp->setText(r.Temperature);
    txtAWt->setText(r.Weight);
    txtDateAdmitted->setText(r.DateAdmitted);
}

// ------------------------------------------------------------------ host

void frmFinal::EnableSaveButtons()
{
    cmdSave->setEnabled(true);
    Command1->setEnabled(true);
}

// Throws instead of dereferencing a missing connection, so each load that needs the database fails
// into its caller's catch.
his::db::Connection& frmFinal::conn() const
{
    if (!m_charge.Connection)
        throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
    return *m_charge.Connection;
}

// Failing to write the log is reported but never stops the action that was being logged.
void frmFinal::logRemark(const QString& remark)
{
    try {
        shared::objPatientLog().Update_LogFile(m_charge.EmployeeCode, remark);
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
}

// Every unexpected failure in this window is shown this way, with the IT notice appended.
void frmFinal::reportError(const QString& description)
{
    MsgBox(description + QStringLiteral("\n\nPlease notify the IT department."), MsgBoxStyle::Critical,
           QStringLiteral("Warning"));
}

// ------------------------------------------------------------------ load

void frmFinal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

// The program-wide charge context, overridden with this window's patient, patient type, room class
// and request mode. The employee name is left empty when no user is logged in.
void frmFinal::buildChargeContext()
{
    auto& v = Values();
    m_charge = charging::panel::ChargeContext::FromProgramValues();
    m_charge.IdNum = m_context.IdNum;
    m_charge.HospNum = m_context.HospNum;
    m_charge.PatientType = m_context.PatientType;
    m_charge.RoomClass = m_context.RoomClass;
    m_charge.RequestMode = m_context.RequestMode;
    m_settings.EmployeeName = v.objCurrentUser ? v.objCurrentUser->employeename() : QString();
    m_settings.IsAllowValidate = v.blnIsAllowValidate;
    m_settings.IsForBIR = v.blnIsForBIR;
    m_settings.IsDirectPrint = v.blnIsDirectPrint;
    m_settings.CompanyName = v.strCompanyName;
    m_settings.CompanyAddress = v.strCompanyAddress;
}

// Built from the header boxes at the time of the call, so it is rebuilt after
// Load_PatientInformation has changed them. conn() throws when there is no connection.
void frmFinal::updateOrderContext()
{
    const auto& v = Values();
    ::chart::orders::OrderContext c;
    c.conn = &conn();
    c.codeSearch = v.objCodeSearch2;
    c.requests = v.objNurseRequest;
    c.IdNum = txtId->text();
    c.HospNum = txtPno->text();
    c.RoomID = txtRoom->text();
    c.RoomClass = m_charge.RoomClass;
    c.AttendingDoctorCode = v.strAttendingDoctorCode;
    c.EmployeeCode = v.strCurrentEmployeeCode;
    c.DeptName = v.strDeptName;
    c.DeptCode = v.strDeptCode;
    c.HospitalName = v.strCompanyName;
    c.HospitalAddress = v.strCompanyAddress;
    c.patientSearch = v.objPatientSearch;
    // The patient list opened the chart as an in-patient ("I") or not.
    c.InPatientList = m_context.PatientType == QLatin1String("I");
    orders->setContext(c);
}

void frmFinal::setRoomClass(const QString& roomClass)
{
    // The program-wide value as the chart window leaves it, and this
    // window's own for its charges.
    Values().strRoomClass = roomClass;
    m_charge.RoomClass = roomClass;
}

// Form_Load reads the start page only once, on the first show, so this has to be called before the
// window is shown.
void frmFinal::setStartPage(PatientChartContext::StartPage start, int procedureIndex)
{
    m_context.Start = start;
    m_context.ProcedureIndex = procedureIndex;
}

// One try block covers the database-dependent setup, so a failure stops the rest of that block.
// The open-log remark, the editor placement, the disabled save buttons, the PT diagnosis and the
// precautions still run after it.
void frmFinal::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    auto& v = Values();
    buildChargeContext();

    try {
        blnInventorySwitchOn = shared::IsInventorySwitchOn();
        m_charge.InventorySwitch = blnInventorySwitchOn;
        // The REQUEST and VIEW pages start disabled; Apply_ChartRights or the start page below may
        // enable one of them.
        SSTab1->setTabEnabled(0, false);
        SSTab1->setTabEnabled(1, false);
        shared::Load_StockCardRevenue();
        // Load_StockCardRevenue fills the program values, and the charge context takes its own
        // copy of the two revenues from them.
        m_charge.StockCardRevenueCS = v.strStockCardRevenueCS;
        m_charge.StockCardRevenuePH = v.strStockCardRevenuePH;
        panel->grid().SetupChargeGrid();
        const QDateTime now = QDateTime::currentDateTime();
        dtpVitalSignsDate[0]->setDate(now.date());
        dtpVitalSignsTime[0]->setTime(now.time());
        fillTherapists();
        if (m_context.RequestMode)
            txtPno->setText(m_context.HospNum);

        // The patient context of a visit or an admission.
        if (m_context.IsVisit()) {
            if (auto visit = pd::LoadChartVisit(conn(), m_context.IdNum, m_context.HospNum)) {
                setRoomClass(QStringLiteral("A"));
                v.strAdmissionDate = visit->AdmissionDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
                v.strDischargeDate = visit->DischargeDate.isValid()
                                         ? visit->DischargeDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"))
                                         : QString();
                v.strRoomID = QStringLiteral("OPD");
            }
        } else if (auto admission = pd::LoadChartAdmission(conn(), m_context.IdNum)) {
            setRoomClass(admission->RoomClassID);
        }

        Load_AccountCompany();
        tabSSTab1->setCurrentIndex(2);
        // Set before updateOrderContext, which reads these boxes.
        txtId->setText(m_context.IdNum);
        txtPno->setText(m_context.HospNum);
        updateOrderContext();
        orders->Form_Initialize();
        // Runs Load_PatientInformation once the event loop has shown the window; see Timer1_Timer.
        Timer1->start();

        resultsPage->SetConnection(m_charge.Connection);
        resultsPage->SetLoadFlags();
        Apply_ChartRights();
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
    logRemark(shared::LogRemark::Open(kWindowName));

    placeEditor();
    // Both save buttons stay disabled until EnableSaveButtons is called.
    cmdSave->setEnabled(false);
    Command1->setEnabled(false);
    try {
        fillPTDiagnosis();
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
    showPrecautions();

    // Start page examples: ViewClinicalResults gives page 1, so VIEW is enabled and chosen while
    // REQUEST (1 - 1 = 0) and Post Charges are disabled. ViewResults gives page 0, so REQUEST is
    // chosen and VIEW and Post Charges are disabled. Vital Signs (page 3) is not touched in either
    // case.
    switch (m_context.Start) {
    case PatientChartContext::StartPage::PostCharges:
        // For the patient list's start the outer page stays on Post Charges; only the inner VIEW
        // tab is reset to its first page.
        tabSSTab1->setCurrentIndex(0);
        break;
    case PatientChartContext::StartPage::ViewResults:
    case PatientChartContext::StartPage::ViewClinicalResults: {
        const int page = m_context.Start == PatientChartContext::StartPage::ViewResults ? 0 : 1;
        // The chosen page is the one the user works on: enabled, the other two not.
        SSTab1->setTabEnabled(page, true);
        SSTab1->setCurrentIndex(page);
        SSTab1->setTabEnabled(1 - page, false);
        SSTab1->setTabEnabled(2, false);
        break;
    }
    case PatientChartContext::StartPage::Procedure:
        tabSSTab1->setCurrentIndex(m_context.ProcedureIndex);
        break;
    case PatientChartContext::StartPage::PendingRequest:
        // The pending-request start also ends on the Post Charges page.
        SSTab1->setCurrentIndex(1);
        SSTab1->setCurrentIndex(2);
        break;
    }
}

void frmFinal::fillTherapists()
{
    panel->therapist().LoadTechnicians();
}

// The diagnosis switch is applied first; the admission's PT diagnosis is then loaded only when
// diagnoses are allowed.
void frmFinal::fillPTDiagnosis()
{
    panel->diagnosis().ApplyDiagnosisSwitch();
    if (m_charge.IsAllowDiagnosis)
        panel->diagnosis().FillPTDiagnosis(txtId->text());
}

// Moves the grid to row 1, column 1 and runs its enter-cell handler as if the user had moved
// there, so typing starts in that cell.
void frmFinal::placeEditor()
{
    panel->grid().setCurrentCell(1, 1);
    panel->grid().grdTable_EnterCell();
}

// Stops the timer, so that an F5 pressed during the load does not queue a second run behind this
// one.
void frmFinal::Timer1_Timer()
{
    Timer1->stop();
    try {
        Load_PatientInformation();
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
    // Handed over again now that the name and room class are known.
    handClinicalContext();
    panel->grid().ComputeTotalCharges();
    // In request mode the grid already holds the requested lines, so saving is allowed straight
    // away; the leave-cell handler runs for the current cell as if the user had left it.
    if (m_charge.RequestMode) {
        EnableSaveButtons();
        panel->grid().grdTable_LeaveCell();
    }
    tabSSTab2->setCurrentIndex(0);
}

void frmFinal::Load_PatientInformation()
{
    auto& v = Values();
    const QString id = txtId->text();
    // pd::IsVisitId decides between the admission and the visit here. Form_Load decides with
    // m_context.IsVisit on the context's ID instead.
    if (!pd::IsVisitId(id)) {
        if (auto a = pd::LoadChartAdmission(conn(), id)) {
            txtPatient->setText(a->Patient.DisplayName());
            txtSex->setText(a->Patient.Sex);
            txtStatus->setText(a->Patient.CivilStatus);
            txtDob->setText(a->Patient.BirthDate.toString(QStringLiteral("MM/dd/yyyy")));
            // Reads the contact number through txtPno, which at this point still holds the number
            // from before this load.
            getMasterInformation(txtPno->text());
            txtDiagnosis->setText(a->AdmittingDiagnosis);
            txtADMDiagnosis->setText(a->AdmittingDiagnosis);
            txtChiefComplaints->setPlainText(a->ChiefComplaint);
            txtImpression->setText(a->AdmittingImpression);
            strAccountNumber = a->Patient.AccountNumber;
            v.strAccountCompany = a->Company;
            txtAge->setText(a->Patient.AgeOn(QDate::currentDate()));
            txtPno->setText(a->HospNum);
            txtId->setText(a->IdNum);
            txtRoom->setText(a->RoomID);
            setRoomClass(a->RoomClassID);
            txtDateAdmitted->setText(dateText(a->AdmissionDate));
            txtMannerOfAdmission->setText(a->HowAdmitted);
            v.strAttendingDoctorCode = a->AttendingDoctor1Code;
            txtDoctor2->setText(a->AttendingDoctor1);
            txtDoctor3->setText(a->AttendingDoctor2);
            txtDoctor1->setText(a->AdmittingDoctor);
            v.strPatientAddress = a->Patient.CompleteAddress;
            // strAccountNumber is set twice; the admission's AccountNumber, set second, is the one
            // txtCompany shows.
            strAccountNumber = a->AccountNumber;
            txtAddress->setText(v.strPatientAddress);
            txtCompany->setText(strAccountNumber + QStringLiteral(" - ") + a->Company);
            txtAdiet->setText(pd::DietOf(conn(), a->IdNum));
        }
    } else if (auto o = pd::LoadChartVisit(conn(), id, txtPno->text())) {
        setRoomClass(QStringLiteral("A"));
        v.strAdmissionDate = o->AdmissionDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        v.strDischargeDate =
            o->DischargeDate.isValid() ? o->DischargeDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
        v.strRoomID = QStringLiteral("OPD");
        // The patient's own fields are set only when the visit found the patient, but the clinical
        // boxes below are set for every visit that was found.
        if (o->Patient) {
            txtPatient->setText(o->Patient->DisplayName());
            txtSex->setText(o->Patient->Sex);
            txtStatus->setText(o->Patient->CivilStatus);
            txtDob->setText(o->Patient->BirthDate.toString(QStringLiteral("MM/dd/yyyy")));
            getMasterInformation(txtPno->text());
            txtAge->setText(o->Patient->AgeOn(QDate::currentDate()));
            txtRoom->setText(QStringLiteral("OPD"));
            strAccountNumber = o->AccountNumber;
            txtCompany->setText(strAccountNumber + QStringLiteral(" - ") + o->Company);
        }
        txtChiefComplaints->setPlainText(o->ChiefComplaint);
        txtMannerOfAdmission->setText(o->HowAdmitted);
        txtBP->setText(o->BloodPressure);
        txtATemp->setText(o->Temperature);
        txtAWt->setText(o->Weight);
        txtDateAdmitted->setText(dateText(o->AdmissionDate));
    }

    // Long names show from their beginning.
    for (QLineEdit* e : {txtPatient, txtAddress, txtDoctor1, txtDoctor2, txtDoctor3, txtDiagnosis, txtCompany})
        e->setCursorPosition(0);

    // The request lists of the orders pages load behind the progress frame.
    pctMeter->show();
    // The header boxes may have changed above, so the orders pages get a fresh context before
    // loading their lists.
    updateOrderContext();
    orders->setProgressBar(ProgressBarMeter);
    orders->Load_RequestLists();
    pctMeter->hide();

    if (auto contact = pd::EmergencyContactOf(conn(), txtPno->text())) {
        txtContactName->setText(contact->Name);
        txtContactAddress->setText(contact->Address);
        txtContactRelation->setText(contact->Relation);
        txtContactTelNum->setText(contact->TelNum);
    }
    // The latest vital signs overwrite the blood pressure that the visit branch wrote into txtBP.
    if (auto vitals = pd::LatestVitalSigns(conn(), txtId->text())) {
        txtBP->setText(vitals->BP);
        txtPulseRate->setText(vitals->PulseRate);
        txtTemperature->setText(vitals->Temperature);
    }
}

void frmFinal::Form_KeyDown(int keyCode)
{
    switch (keyCode) {
    case 116:  // F5: the deferred load again
        Timer1->start();
        break;
    // ValidateICDCode runs only when the search object exists.
    case 121:  // F10: the diagnosis-code search; its answer is not used
        if (auto* icd = Values().objICDCodeSearch)
            icd->ValidateICDCode();
        break;
    case 122:  // F11: the statement of account of the patient in view
        try {
            // The statement is built from the four header boxes, so it always prints the patient
            // shown in this window.
            PrintStatementOfAccount(conn(), {txtId->text(), txtPno->text(), txtPatient->text(), txtRoom->text()},
                                    Values().strMTSServer);
        } catch (const std::exception& e) {
            // Unlike the loads, a failure here shows an exclamation message and not the IT notice.
            MsgBox(QStringLiteral("The statement of account could not be printed.\n\n") + QString::fromUtf8(e.what()),
                   MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        }
        break;
    default:
        break;
    }
}

// The company found for the account that the context carries; txtCompany keeps its text when none
// is found. checkBeforeSave calls this again just before a save.
void frmFinal::Load_AccountCompany()
{
    if (auto company = pd::AccountCompany(conn(), m_context.PatientsAccount))
        txtCompany->setText(*company);
}

// The parameter is ignored and txtPno is read instead; the return value is always empty. The
// contact box is filled only when a number is found.
QString frmFinal::getMasterInformation(const QString&)
{
    if (auto cell = pd::CellNumber(conn(), txtPno->text()))
        txtContact->setText(*cell);
    return {};
}

// ------------------------------------------------------------------ rights

void frmFinal::Apply_ChartRights()
{
    // The rights are read once, on load, and kept in m_rights for this window.
    m_rights = shared::LoadSavedUserRights(conn(), m_charge.EmployeeCode.trimmed());
    // With the Results right the VIEW page opens, but its Patient Profile and Clinical Summary
    // tabs are disabled, leaving only View Results.
    if (shared::HoldsRight(m_rights, shared::Right::Results)) {
        SSTab1->setTabEnabled(1, true);
        tabSSTab1->setTabEnabled(1, false);
        tabSSTab1->setTabEnabled(2, false);
    }
    // A right never enables a button whose window opens nothing.
    const auto& registry = shared::WindowRegistry::instance();
    registry.allow(cmdRePrint, QStringLiteral("frmReprint"),
                   shared::HoldsRight(m_rights, shared::Right::ReprintChargeSlip));
    registry.allow(cmdList, QStringLiteral("frmListCharges"), shared::HoldsRight(m_rights, shared::Right::ListOfCharges));
}

void frmFinal::cmdList_Click()
{
    // The registry's frmListCharges factory walks up the parent chain from this window to find the
    // chart and builds the list for this window's patient.
    shared::WindowRegistry::instance().showModal(QStringLiteral("frmListCharges"), this);
}

void frmFinal::cmdRePrint_Click()
{
    shared::WindowRegistry::instance().showModal(QStringLiteral("frmReprint"), this);
}

// ------------------------------------------------------------------ precautions

QString frmFinal::Load_Precautions(const QString& idNum)
{
    // A failed read is reported and counted as no precautions, so the button is hidden.
    try {
        return pd::GetPrecaution(conn(), idNum);
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
        return {};
    }
}

void frmFinal::showPrecautions()
{
    // Called on load and again after the precautions dialog closes, so adding precautions starts
    // the blink and clearing them stops it.
    m_precautions = Load_Precautions(txtId->text().trimmed());
    const bool any = !m_precautions.isEmpty();
    if (any)
        Timer3->start();
    else
        Timer3->stop();
    cmdPrecaution->setVisible(any);
}

std::pair<int, QColor> frmFinal::BlinkColorOf(int step)
{
    static const QColor kColors[12] = {
        QColor(255, 255, 192), QColor(255, 255, 128), QColor(255, 255, 0), QColor(192, 192, 0),
        QColor(128, 128, 0),   QColor(64, 64, 0),     QColor(64, 64, 0),   QColor(128, 128, 0),
        QColor(192, 192, 0),   QColor(255, 255, 0),   QColor(255, 255, 128), QColor(255, 255, 192)};
    // Brings any step, negative ones included, into 0..11: 14 gives 2 (setting 0, pure yellow) and
    // -1 gives 11 (setting 1). Steps 0 to 4 are setting 0 and steps 5 to 11 are setting 1. The
    // colours darken towards steps 5 and 6 and brighten again.
    const int s = ((step % 12) + 12) % 12;
    return {s <= 4 ? 0 : 1, kColors[s]};
}

namespace {

// The relative luminance of a colour on screen (sRGB), 0 for black, 1 for white.
double Luminance(const QColor& c)
{
    // Each channel is linearised from its 0..1 value before weighting: white gives 1 and black
    // gives 0.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double frmFinal::ContrastOf(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Always at least 1, and the order of the two colours does not matter. Example: black against
    // white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor frmFinal::CaptionColorOn(const QColor& face)
{
    // Black or white, whichever stands out more: pure yellow is bright to
    // the eye although its HSL lightness is only half.
    return ContrastOf(Qt::black, face) >= ContrastOf(Qt::white, face) ? QColor(Qt::black) : QColor(Qt::white);
}

void frmFinal::Timer3_Timer()
{
    const auto [setting, color] = BlinkColorOf(intPrecautionBlinkStep);
    // Remembers the latest colour of each setting, rising or falling.
    m_precautionColor[size_t(setting)] = color;
    // Both settings are the button's face (the first while the step rises,
    // the second while it falls); the caption stays readable on either.
    QPalette pal = cmdPrecaution->palette();
    pal.setColor(QPalette::Button, color);
    pal.setColor(QPalette::ButtonText, CaptionColorOn(color));
    cmdPrecaution->setPalette(pal);
    // Wraps from 11 back to 0, so the step never leaves the table's range.
    intPrecautionBlinkStep = intPrecautionBlinkStep >= 11 ? 0 : intPrecautionBlinkStep + 1;
}

void frmFinal::cmdPrecaution_Click()
{
    // A modal dialog on the stack, for the admission shown in the header.
    frmPrecautions dialog(this);
    dialog.setIdNum(txtId->text().trimmed());
    platform::ui::showModal(dialog);
    showPrecautions();
}

// ------------------------------------------------------------------ pages and exits

void frmFinal::tabSSTab1_Click(int)
{
    // Pages 1 and 2 hold the clinical record: choosing one reloads it.
    if (tabSSTab1->currentIndex() == 0)
        Values().strSectionCode = QStringLiteral("XR");
    else if (tabSSTab1->currentIndex() == 1)
        profilePage->Chosen();
    else if (tabSSTab1->currentIndex() == 2)
        summaryPage->Chosen();
}

void frmFinal::resetPatientListLinks(bool closing)
{
    // Does nothing when no shell is running.
    if (auto* shell = shared::Shell::current())
        shell->ResetPatientListLinks(closing);
}

void frmFinal::cmdExit_Click()
{
    // close() can be refused by Form_Unload, but the patient list's links are reset in either
    // case.
    close();
    resetPatientListLinks(false);
}

void frmFinal::cmdEXitProfile_Click()
{
    // Does nothing while no patient has been loaded, which the header's leading-space placeholder
    // shows.
    if (!txtPatient->text().startsWith(QLatin1Char(' ')))
        cmdExit_Click();
}

void frmFinal::cmdOptions_Click()
{
    logRemark(shared::LogRemark::Click(QStringLiteral("Exit")));
    close();
}

// Returns whether the window may close. The exit remark is logged even when the user then cancels.
bool frmFinal::Form_Unload()
{
    auto& v = Values();
    logRemark(shared::LogRemark::Exit(kWindowName));
    bool closing = true;
    // A window opened from the pending-request list closes without asking, and clears that flag
    // both in the window and program-wide.
    if (m_context.OpenedFromRequestList) {
        m_context.OpenedFromRequestList = false;
        v.blnOpenedFromRequestList = false;
    } else {
        closing = MsgBox(QStringLiteral("Are You Sure To Exit Program?"), MsgBoxStyle::Question | MsgBoxStyle::OKCancel,
                         QStringLiteral("Rehabilitation Medicine System"))
                  == MsgBoxResult::OK;
    }
    if (closing) {
        resetPatientListLinks(true);
        Timer1->stop();
        Timer3->stop();
    }
    // Request mode is cleared program-wide and in the window whatever the answer, so a cancelled
    // exit also leaves request mode.
    v.blnRequestMode = false;
    m_charge.RequestMode = false;
    if (auto* shell = shared::Shell::current())
        shell->StopBonzi();
    return closing;
}

void frmFinal::closeEvent(QCloseEvent* event)
{
    // Once a close has been accepted, any later close event passes straight through, so the
    // question and the exit log come only once.
    if (m_closing) {
        event->accept();
        return;
    }
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    // Ends the dialog with Rejected, which also ends an exec() that showed it.
    QDialog::done(QDialog::Rejected);
}

void frmFinal::reject()
{
    // Esc and the close box take the same road as Exit.
    close();
}

// ------------------------------------------------------------ saving

bool frmFinal::checkBeforeSave()
{
    // 1. zero amounts
    if (const auto zero = ZeroAmountRefusal(panel->grid().Rows())) {
        MsgBox(zero->Text, zero->Style, zero->Title);
        return false;
    }
    // 2. the posting user
    if (m_settings.IsAllowValidate) {
        // A cancelled validation refuses the save and leaves the previous posting user in place.
        const auto validated = shared::AskValidatedUser(this);
        if (!validated)
            return false;
        // The posting user that Save_Request posts and audits as.
        strPostingUserID = validated->ID;
        strPostingUserName = validated->Name;
    } else {
        strPostingUserID = m_charge.EmployeeCode;
        strPostingUserName = m_settings.EmployeeName;
    }
    // 3. the requesting doctor, which the save needs (the doctors as the
    // database names them are checked inside the save)
    if (const auto missing = panel->doctors().MissingDoctor()) {
        MsgBox(missing->Text, missing->Style, missing->Title);
        return false;
    }
    // 4. the PT diagnosis boxes (the stored diagnosis is checked inside the
    // save)
    if (m_charge.IsAllowDiagnosis) {
        const charging::panel::PTDiagnosisFrame& diagnosis = panel->diagnosis();
        if (diagnosis.Code().isEmpty() || diagnosis.Description().isEmpty()) {
            MsgBox(QStringLiteral("Enter PT Diagnosis before saving."), MsgBoxStyle::Information,
                   QStringLiteral("Message"));
            return false;
        }
    }
    // 5. the account's company
    try {
        // Refreshes txtCompany from the database; a failure here stops the save.
        Load_AccountCompany();
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool frmFinal::Save_Request()
{
    auto& v = Values();
    // Starts from this window's charge context, so the posting can only go to the patient shown in
    // the header.
    PostingInput in = PostingInput::ForContext(m_charge);
    in.RoomID = txtRoom->text();
    in.PatientName = txtPatient->text();
    in.DoctorID = panel->doctors().RequestingDoctorID();
    in.DoctorName = panel->doctors().RequestingDoctorName();
    in.ReferringDocID = panel->doctors().ReferringDoctorID();
    in.Therapist = panel->therapist().Therapist();
    in.PostingUserID = strPostingUserID;
    // When the context has no stock-card employee, the stock movement is stamped with the posting
    // user.
    if (in.StockCardUserID.isEmpty())
        in.StockCardUserID = strPostingUserID;
    in.ForBIR = m_settings.IsForBIR;
    in.AuditSavePrint = m_auditSavePrint;
    in.Rows = panel->grid().Rows();
    // Only a request-mode window posts its ward requests; in any other mode RequestNums stays
    // empty.
    if (in.RequestMode)
        in.RequestNums = m_context.RequestNums;
    // Refused before any transaction starts, so a refusal writes nothing and takes no number.
    if (const auto refusal = CheckPosting(in)) {
        MsgBox(refusal->Text, refusal->Style, refusal->Title);
        return false;
    }
    // What the save depends on, read inside it: the doctors as the database
    // names them (the fee rows' among them), the stored PT diagnosis, and
    // the ward requests charged still waiting (one charged or revoked at
    // another workstation since it was loaded is not charged again).
    his::db::SaveChecks checks = panel->doctors().DoctorChecks();
    checks.add(charging::panel::FeeDoctorChecks(in.Rows));
    if (m_charge.IsAllowDiagnosis)
        checks.add(charging::panel::StoredDiagnosisCheck(txtId->text()));
    try {
        const PostingOutcome out = his::db::SaveChecked(conn(), checks, [&] {
            // Checked inside the same save as the posting. A request charged or revoked at another
            // workstation throws, and nothing of the save is written.
            if (in.RequestMode && !m_context.RequestNums.isEmpty()
                && !his::db::station::RequestsStillPending(conn(), in.IdNum, m_context.RequestNums))
                throw his::db::DbError(his::db::station::NoLongerPending());
            return PostCharges(conn(), in);
        });
        // The section code becomes the department of the last line posted; it is left as it was
        // when nothing was posted.
        v.strSectionCode = out.Lines.isEmpty() ? v.strSectionCode : out.Lines.last().Department;
        v.strCurrentPatientType = PatientClassOf(in.IdNum);
        strChargeSlipNo = out.ChargeSlipNo;
        // With BIR on, the program remembers this slip's number and patient class.
        if (in.ForBIR) {
            v.strChargeSlipFormat = out.ChargeSlipNo;
            v.strChargeSlipPatientType = v.strCurrentPatientType;
        }
        // Only a save that charged requests replaces the stored request number.
        if (!out.LastRequestNum.isEmpty())
            strRequestNum = out.LastRequestNum;
        return true;
    } catch (const his::db::SaveRefused& e) {
        const charging::panel::ChargeMessage refusal = charging::panel::RefusalMessage(e);
        MsgBox(refusal.Text, refusal.Style, refusal.Title);
        return false;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The charges were not saved; nothing of this save was written and the grid is as you "
                              "entered it.\n\n")
                   + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
        return false;
    }
}

// The positions must match the report's parameters: slip number, admission, the fixed "PT",
// poster, hospital name and address, therapist, diagnosis, copy label. A failure of the database
// read lands in PrintChargeSlip's catch.
QVariantList frmFinal::ChargeSlipParams() const
{
    return {strChargeSlipNo,
            txtId->text(),
            QStringLiteral("PT"),
            strPostingUserName,
            m_settings.CompanyName,
            m_settings.CompanyAddress,
            panel->therapist().Therapist(),
            // What the patient's record holds, as the reprint prints it,
            // whatever the frame still shows.
            SlipDiagnosis(conn(), txtId->text()),
            QStringLiteral("ORIGINAL COPY")};
}

// Runs only after the commit, so a print failure is reported as saved but not printed, pointing to
// the reprint.
void frmFinal::PrintChargeSlip()
{
    try {
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("Chargeslip.RPT")), ChargeSlipParams());
        shared::PreviewReport(false, QStringLiteral("Print ChargeSlip"), m_settings.IsDirectPrint);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The charges were saved, but the charge slip could not be printed: ")
                   + QString::fromUtf8(e.what()) + QStringLiteral("\nReprint it with Reprint Charge Slip."),
               MsgBoxStyle::Exclamation, QStringLiteral("Message"));
    }
}

void frmFinal::saveButton(bool print)
{
    charging::panel::ChargeGrid& grid = panel->grid();
    // Ends any open cell edit first, so the value being typed is in the rows that the checks and
    // the posting read.
    grid.EndEdit();
    if (!checkBeforeSave())
        return;
    // Set only for this one save and reset straight after, so a later Save does not write the
    // Save/Print audit entry.
    m_auditSavePrint = print;
    const bool saved = Save_Request();
    m_auditSavePrint = false;
    if (!saved)
        return;
    logRemark(shared::LogRemark::Click(QStringLiteral("Save and Print")));
    Values().blnRequestMode = false;
    m_charge.RequestMode = false;
    // The grid is cleared before printing; the slip's parameters come from the saved slip number,
    // the boxes and the database, not from the grid.
    grid.ClearGridText();
    if (print)
        PrintChargeSlip();
    grid.SetupChargeGrid();
    MsgBox(QStringLiteral("Transactions Successfully Saved!"), MsgBoxStyle::OKOnly, QStringLiteral("Message"));
    grid.setCurrentCell(1, 1);
    grid.grdTable_EnterCell();
    // A window from the pending-request list closes without Form_Unload's question, and the shell
    // shows the patient list.
    if (m_context.OpenedFromRequestList) {
        close();
        if (auto* shell = shared::Shell::current())
            shell->ShowPatientList();
    }
}

void frmFinal::cmdSave_Click()
{
    // Save/Print: saves, then prints the slip.
    saveButton(true);
}

void frmFinal::Command1_Click()
{
    // Saves without printing; the slip can still be printed later with the reprint.
    saveButton(false);
}

void frmFinal::cmdIgnore_Click()
{
    // Only logs the click; the grid and the save buttons are left as they are.
    logRemark(shared::LogRemark::Click(QStringLiteral("Ignore")));
}

} // namespace charging::chart
