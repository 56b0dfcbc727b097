/*
 * Builds the receivable entry window: a header of read-only boxes for the chosen patient, the
 * charge-entry panel hosted through its own charge context, and buttons to save, list, reprint and
 * exit. PutPatient must run before the first show, because Form_Load (run once from showEvent)
 * copies that patient's IdNum, HospNum and room class into m_charge. Both save buttons run
 * saveButton. It ends the grid edit, then checkBeforeSave picks the posting user and checks the
 * doctor and diagnosis. Save_Request then checks and posts the rows in one checked save.
 * Afterwards the grid is cleared, the slip is optionally printed, and the grid is set up again.
 * Each open, click and close writes a user-log line.
 */
#include "receivables/frmReceivableEntry.h"
#include "charging/chart/lists/ChargeListContext.h"
#include "charging/chart/lists/ChargeSlipReprint.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/FeeFrame.h"
#include "charging/panel/PTDiagnosisFrame.h"
#include "charging/panel/TherapistFrame.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/patient_data/LateCharges.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScreenPlacement.h"
#include "receivables/ReceivablePosting.h"
#include "receivables/frmReceivableCharges.h"
#include "receivables/frmReceivableReprint.h"
#include "shared/ProgramConnection.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"
#include "shared/report/ReportService.h"
#include "shared/userlog/LogRemark.h"
#include "shared/userlog/clsPatient.h"
#include "shared/validation/frmTransaction_UserValidation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace receivables {

using charging::chart::PostingInput;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

// The window name written into the open and exit remarks of the user log.
const QString kWindowName = QStringLiteral("Receivable Entry");

// Turns auto-default off for every button, because a QDialog's auto-default button takes Enter
// typed in the grid or a box and would press Save.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmReceivableEntry::frmReceivableEntry(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReceivableEntry"));
    setWindowTitle(QStringLiteral("Receivable Entry"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName(QStringLiteral("frame3"));
    auto* header = new QGridLayout(frame3);
    // Each header box starts as a single space and is read-only except txtStatus. Its label takes
    // column col and the box takes col + 1 across span columns. For example, txtPatient at row 0,
    // col 0, span 3 puts its box in columns 1 to 3, so txtId starts at column 4.
    auto box = [&](const QString& name, const QString& label, int row, int col, int span = 1) {
        auto* b = new QLineEdit(QStringLiteral(" "), frame3);
        b->setObjectName(name);
        b->setReadOnly(name != QLatin1String("txtStatus"));
        header->addWidget(new QLabel(label, frame3), row, col);
        header->addWidget(b, row, col + 1, 1, span);
        return b;
    };
    txtPatient = box(QStringLiteral("txtPatient"), QStringLiteral("Patient Name"), 0, 0, 3);
    txtId = box(QStringLiteral("txtId"), QStringLiteral("Admission#"), 0, 4);
    txtPno = box(QStringLiteral("txtPno"), QStringLiteral("Hospital#"), 0, 6);
    txtDoctor1 = box(QStringLiteral("txtDoctor1"), QStringLiteral("Admitting Dr.:"), 1, 0);
    txtDoctor2 = box(QStringLiteral("txtDoctor2"), QStringLiteral("Attending Dr.:"), 1, 2);
    txtDoctor3 = box(QStringLiteral("txtDoctor3"), QStringLiteral("Attending Dr.:"), 1, 4);
    txtDateAdmitted = box(QStringLiteral("txtDateAdmitted"), QStringLiteral("ADM. Date"), 1, 6);
    txtRoom = box(QStringLiteral("txtRoom"), QStringLiteral("Room #"), 2, 0);
    txtDiagnosis = box(QStringLiteral("txtDiagnosis"), QStringLiteral("Diagnosis"), 2, 2);
    txtCompany = box(QStringLiteral("txtCompany"), QStringLiteral("Company"), 2, 4, 3);
    txtDob = box(QStringLiteral("txtDob"), QStringLiteral("Birthdate"), 3, 0);
    txtSex = box(QStringLiteral("txtSex"), QStringLiteral("Sex"), 3, 2);
    txtStatus = box(QStringLiteral("txtStatus"), QStringLiteral("Status"), 3, 4);
    txtAge = box(QStringLiteral("txtAge"), QStringLiteral("Age"), 3, 6);

    auto* Frame1 = new QGroupBox(QStringLiteral("Post Charges"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* body = new QGridLayout(Frame1);
    // The panel gets this window as its ChargeHost, so it works on m_charge through Context() and
    // calls EnableSaveButtons.
    m_panel = new charging::panel::ChargeEntryPanel(*this, Frame1);
    m_panel->setObjectName(QStringLiteral("ChargeEntryPanel"));
    body->addWidget(m_panel, 0, 0);
    auto* side = new QVBoxLayout;
    // The panel's side frames stack in a column beside the grid, and the stretch keeps them at the
    // top.
    for (QWidget* f : m_panel->SideFrames())
        side->addWidget(f);
    side->addStretch(1);
    body->addLayout(side, 0, 1);

    cmdList = button(Frame1, QStringLiteral("cmdList"), QStringLiteral("List of Charges Entered"));
    cmdReprint = button(Frame1, QStringLiteral("cmdReprint"), QStringLiteral("Reprint Charge Slip"));
    Command1 = button(Frame1, QStringLiteral("Command1"), QStringLiteral("Save"));
    cmdSave = button(Frame1, QStringLiteral("cmdSave"), QStringLiteral("Save/Print"));
    cmdIgnore = button(Frame1, QStringLiteral("cmdIgnore"), QStringLiteral("Ignore"));
    cmdOptions = button(Frame1, QStringLiteral("cmdOptions"), QStringLiteral("Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdList);
    buttons->addWidget(cmdReprint);
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, cmdSave, cmdIgnore, cmdOptions})
        buttons->addWidget(b);
    body->addLayout(buttons, 1, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame3);
    layout->addWidget(Frame1, 1);

    connect(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });
    connect(cmdReprint, &QPushButton::clicked, this, [this] { cmdRePrint_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });

    // Room for the grid and the names beside it, within the screen.
    resize(platform::ui::SizeWithinScreen(*this, DesignedSize()));
}

// 1280 by 680, which the constructor shrinks to fit the screen through SizeWithinScreen.
QSize frmReceivableEntry::DesignedSize() { return {1280, 680}; }

frmReceivableEntry::~frmReceivableEntry() = default;

// Called by the panel through ChargeHost. It only switches both save buttons on.
void frmReceivableEntry::EnableSaveButtons()
{
    cmdSave->setEnabled(true);
    Command1->setEnabled(true);
}

// Writes only the program-wide current IdNum. m_patient and m_charge keep the patient PutPatient
// gave, and the save posts to the IdNum shown in txtId.
void frmReceivableEntry::setIdNum(const QString& idNum)
{
    Values().strCurrentIdNum = idNum;
}

// Keeps the patient for Form_Load and the list of charges. The doctor, admission-date and
// diagnosis boxes are not filled here and keep their single space.
void frmReceivableEntry::PutPatient(const ReceivablePatient& p)
{
    m_patient = p;
    txtPno->setText(p.HospNum);
    txtId->setText(p.IdNum);
    txtPatient->setText(p.PatientName);
    txtRoom->setText(p.Room);
    txtDob->setText(p.BirthDate);
    txtAge->setText(p.Age);
    txtSex->setText(p.Sex);
    txtStatus->setText(p.Status);
    txtCompany->setText(p.Company);
}

// A failed log write is shown as a message but never stops the click, open or close that logged
// it.
void frmReceivableEntry::logRemark(const QString& remark)
{
    try {
        shared::objPatientLog().Update_LogFile(Values().strCurrentEmployeeCode, remark);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The user log could not be written:\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
}

// Form_Load runs after the base show, on the first show only; later shows, such as a restore, skip
// it.
void frmReceivableEntry::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

void frmReceivableEntry::Form_Load()
{
    auto& v = Values();
    // Starts from the program's charge context, then puts this patient's numbers, class and room
    // class over it. RequestMode false makes the grid post charges rather than requests.
    m_charge = charging::panel::ChargeContext::FromProgramValues();
    m_charge.IdNum = m_patient.IdNum;
    m_charge.HospNum = m_patient.HospNum;
    m_charge.PatientType = charging::chart::PatientClassOf(m_patient.IdNum);
    m_charge.RoomClass = m_patient.RoomClass;
    m_charge.RequestMode = false;
    // A failure in any load step shows one message and skips the steps after it. The open remark
    // and the cursor placement below still run.
    try {
        m_charge.InventorySwitch = shared::IsInventorySwitchOn();
        shared::Load_StockCardRevenue();
        m_charge.StockCardRevenueCS = v.strStockCardRevenueCS;
        m_charge.StockCardRevenuePH = v.strStockCardRevenuePH;
        m_panel->grid().SetupChargeGrid();
        // The therapist frame shows only at client "DOV", the same test Save_Request and printSlip
        // use.
        m_panel->therapist().setVisible(v.strClientName == QLatin1String("DOV"));
        m_panel->diagnosis().ApplyDiagnosisSwitch();
        // The patient's stored diagnosis, whatever the switch says.
        if (!m_patient.IdNum.isEmpty())
            m_panel->diagnosis().FillPTDiagnosis(m_patient.IdNum);
        m_panel->therapist().LoadTechnicians();
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The window could not be loaded:\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    logRemark(shared::LogRemark::Open(kWindowName));
    // Puts the cursor on cell (1, 1) and runs the grid's enter-cell step, so typing starts there.
    // saveButton does the same after a save.
    m_panel->grid().setCurrentCell(1, 1);
    m_panel->grid().grdTable_EnterCell();
}

void frmReceivableEntry::done(int result)
{
    // m_closed keeps the exit remark to one entry, however many times done is called.
    if (!m_closed) {
        m_closed = true;
        logRemark(shared::LogRemark::Exit(kWindowName));
    }
    QDialog::done(result);
}

void frmReceivableEntry::cmdIgnore_Click()
{
    // Only records the click; the grid and window are left as they are.
    logRemark(shared::LogRemark::Click(QStringLiteral("Ignore")));
}

void frmReceivableEntry::cmdOptions_Click()
{
    logRemark(shared::LogRemark::Click(QStringLiteral("Exit")));
    // The exit remark is written by done, which reject reaches.
    reject();
}

static charging::chart::ChargeListContext listContext(const ReceivablePatient& p, const QString& hospNum,
                                                      const QString& idNum)
{
    // Trims both numbers and derives the patient class from the trimmed admission number. For
    // example, "  A123 " becomes "A123" before PatientClassOf sees it. The room comes from the
    // stored patient, not the txtRoom box.
    auto c = charging::chart::ChargeListContext::FromProgramValues();
    c.HospNum = hospNum.trimmed();
    c.IdNum = idNum.trimmed();
    c.PatientType = charging::chart::PatientClassOf(c.IdNum);
    c.RoomID = p.Room;
    return c;
}

void frmReceivableEntry::cmdList_Click()
{
    logRemark(shared::LogRemark::Click(QStringLiteral("List of Charges Entered")));
    // The validated user is the list's audit employee; an empty value makes the cancelling
    // employee the audit employee. The list is modal and lives on the stack, so it is destroyed
    // once it closes.
    frmReceivableCharges list(listContext(m_patient, txtPno->text(), txtId->text()), Values().strValidatedUserID, this);
    platform::ui::showModal(list);
}

void frmReceivableEntry::cmdRePrint_Click()
{
    logRemark(shared::LogRemark::Click(QStringLiteral("Reprint Charge Slip")));
    frmReceivableReprint reprint(this);
    // The reprint gets the trimmed hospital and admission numbers shown in the header boxes.
    reprint.setHospNum(txtPno->text().trimmed());
    reprint.setIdNum(txtId->text().trimmed());
    platform::ui::showModal(reprint);
}

// ------------------------------------------------------------ saving

bool frmReceivableEntry::checkBeforeSave()
{
    // Decides who posts the save. With validation on, the user must pass the validation dialog;
    // closing it stops the save with no message. The accepted user's ID and name are used for the
    // posting and the slip. With validation off, the charge context's employee code and the
    // current user's name are used, or an empty name when there is no current user.
    auto& v = Values();
    if (v.blnIsAllowValidate) {
        const auto validated = shared::AskValidatedUser(this);
        if (!validated)
            return false;
        m_postingUserID = validated->ID;
        m_postingUserName = validated->Name;
    } else {
        m_postingUserID = m_charge.EmployeeCode;
        m_postingUserName = v.objCurrentUser ? v.objCurrentUser->employeename() : QString();
    }
    his::db::Connection& conn = shared::ProgramConnection();
    try {
        // The requesting doctor, which the save needs (the doctors as the
        // database names them, and the stored PT diagnosis, are checked
        // inside the save).
        if (const auto missing = m_panel->doctors().MissingDoctor()) {
            MsgBox(missing->Text, missing->Style, missing->Title);
            return false;
        }
        // With the diagnosis switch on, both the code and the description must be filled.
        if (v.blnIsAllowDiagnosis) {
            const auto& diagnosis = m_panel->diagnosis();
            if (diagnosis.Code().isEmpty() || diagnosis.Description().isEmpty()) {
                MsgBox(QStringLiteral("Enter PT Diagnosis before saving."), MsgBoxStyle::Information,
                       QStringLiteral("Message"));
                return false;
            }
        }
        // The company of this patient's own account.
        if (const auto company = his::db::patient_data::CompanyOfPatientAccount(conn, txtId->text()))
            txtCompany->setText(*company);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), MsgBoxStyle::Critical, QStringLiteral("Message"));
        return false;
    }
    return true;
}

bool frmReceivableEntry::Save_Request()
{
    auto& v = Values();
    // The posting input starts from m_charge. Numbers, room and name come from the header boxes,
    // doctors from the pickers, and rows from the grid. When ForContext leaves StockCardUserID
    // empty, it falls back to the posting user.
    PostingInput in = PostingInput::ForContext(m_charge);
    in.HospNum = txtPno->text();
    in.IdNum = txtId->text();
    in.RoomID = txtRoom->text();
    in.PatientName = txtPatient->text();
    in.DoctorID = m_panel->doctors().RequestingDoctorID();
    in.DoctorName = m_panel->doctors().RequestingDoctorName();
    in.ReferringDocID = m_panel->doctors().ReferringDoctorID();
    // The therapist frame shows at site "DOV" only; elsewhere none is passed.
    in.Therapist = v.strClientName == QLatin1String("DOV") ? m_panel->therapist().Therapist() : QString();
    in.PostingUserID = m_postingUserID;
    if (in.StockCardUserID.isEmpty())
        in.StockCardUserID = m_postingUserID;
    in.ForBIR = v.blnIsForBIR;
    in.Rows = m_panel->grid().Rows();
    // A refusal from the row checks is shown, and nothing is written or numbered.
    if (const auto refusal = CheckReceivable(in)) {
        MsgBox(refusal->Text, refusal->Style, refusal->Title);
        return false;
    }
    // The doctor checks, a fee-doctor check built from the rows, and, with the diagnosis switch
    // on, the stored diagnosis check all go to SaveChecked together with the posting. A
    // SaveRefused from them is turned into a refusal message below.
    his::db::SaveChecks checks = m_panel->doctors().DoctorChecks();
    checks.add(charging::panel::FeeDoctorChecks(in.Rows));
    if (v.blnIsAllowDiagnosis)
        checks.add(charging::panel::StoredDiagnosisCheck(txtId->text()));
    try {
        his::db::Connection& conn = shared::ProgramConnection();
        const auto out = his::db::SaveChecked(conn, checks, [&] { return PostReceivable(conn, in); });
        // The slip number is kept for printing and LastChargeSlip. The last posted line's
        // department becomes the section code, which stays unchanged when no lines came back.
        m_chargeSlip = out.ChargeSlipNo;
        v.strSectionCode = out.Lines.isEmpty() ? v.strSectionCode : out.Lines.last().Department;
        v.strCurrentPatientType = charging::chart::PatientClassOf(in.IdNum);
        // For BIR, the new slip number and the patient class are also stored as the program's
        // slip-format values.
        if (in.ForBIR) {
            v.strChargeSlipFormat = out.ChargeSlipNo;
            v.strChargeSlipPatientType = v.strCurrentPatientType;
        }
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

void frmReceivableEntry::printSlip()
{
    const auto& v = Values();
    // The same "DOV" test as the save decides whether a therapist is printed.
    const QString therapist = v.strClientName == QLatin1String("DOV") ? m_panel->therapist().Therapist() : QString();
    try {
        // The parameters go in ReceivableSlipParams' order. The diagnosis is read by admission
        // number through SlipDiagnosis, and the posting user's name is the one checkBeforeSave
        // chose.
        shared::LoadReport_ClinicalArea(
            shared::ReportPath(QStringLiteral("Chargeslip.RPT")),
            ReceivableSlipParams({m_chargeSlip, txtId->text(), m_postingUserName, v.strCompanyName,
                                  v.strCompanyAddress, therapist,
                                  charging::chart::SlipDiagnosis(shared::ProgramConnection(), txtId->text())}));
        shared::PreviewReport(false, QStringLiteral("Print ChargeSlip"), false);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The charges were saved as ") + m_chargeSlip
                   + QStringLiteral(", but the charge slip could not be printed: ") + QString::fromUtf8(e.what())
                   + QStringLiteral("\nReprint it with Reprint Charge Slip."),
               MsgBoxStyle::Exclamation, QStringLiteral("Message"));
    }
}

void frmReceivableEntry::saveButton(bool print)
{
    charging::panel::ChargeGrid& grid = m_panel->grid();
    // Ends the cell edit first, so a value still being typed is in the rows Save_Request reads.
    grid.EndEdit();
    // Each step stops the button at its first failure and leaves the grid as typed.
    if (!checkBeforeSave())
        return;
    if (!Save_Request())
        return;
    // Both save buttons log the same "Save and Print" remark.
    logRemark(shared::LogRemark::Click(QStringLiteral("Save and Print")));
    Values().blnRequestMode = false;
    // The grid is cleared before printing; the slip is built from m_chargeSlip and the header, not
    // the grid. The grid is then set up again, the success message shows, and the cursor returns
    // to cell (1, 1).
    grid.ClearGridText();
    if (print)
        printSlip();
    grid.SetupChargeGrid();
    MsgBox(QStringLiteral("Transactions Successfully Saved!"), MsgBoxStyle::OKOnly, QStringLiteral("Message"));
    grid.setCurrentCell(1, 1);
    grid.grdTable_EnterCell();
}

void frmReceivableEntry::cmdSave_Click()
{
    // "Save/Print" prints the slip after the save.
    saveButton(true);
}

void frmReceivableEntry::Command1_Click()
{
    // "Save" posts without printing.
    saveButton(false);
}

} // namespace receivables
