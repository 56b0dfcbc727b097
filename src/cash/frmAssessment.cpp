/*
 * Runs a cash assessment from the patient pick to the save. The constructor builds the controls
 * and hands the window to the charge-entry panel as its host, and showEvent runs Form_Load once.
 * Search opens the pick list, and PutPatient writes the chosen patient into the hidden boxes and
 * into m_charge, the context the panel reads through Context. Save, Save/Print and the hidden
 * Print button all go through saveButton: it validates the user, checks the input and the doctors,
 * saves inside SaveChecked, prints when asked, then forgets the patient and reloads. done logs the
 * exit once, however the dialog closes.
 */
#include "cash/frmAssessment.h"
#include "cash/CashWindowKit.h"
#include "cash/frmCashWalkIn.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/ControlHook.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/FeeFrame.h"
#include "charging/panel/PTDiagnosisFrame.h"
#include "charging/panel/TherapistFrame.h"
#include "his/components/ColumnLimit.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/PatientKeys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScreenPlacement.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"
#include "shared/report/ReportService.h"
#include "shared/userlog/LogRemark.h"
#include "shared/validation/frmTransaction_UserValidation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cash {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

// The window name used in both the open remark and the exit remark.
const QString kWindowName = QStringLiteral("Assessment Entry");

// Puts one control under a named, captioned group box; the box owns the layout, and the layout
// holds the control.
QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, QWidget* content)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* h = new QHBoxLayout(box);
    h->addWidget(content);
    return box;
}

} // namespace

// The walk-in option is built but hidden here, and showEvent decides whether it shows. The panel
// gets the window as its ChargeHost, so it can reach m_charge and enable the save buttons.
frmAssessment::frmAssessment(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssessment"));
    setWindowTitle(QStringLiteral("Cash Assessment Entry"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QGridLayout(this);

    auto* fraType = new QGroupBox(QStringLiteral("Patient Type"), this);
    fraType->setObjectName(QStringLiteral("fraPatientType"));
    auto* types = new QHBoxLayout(fraType);
    const QString captions[] = {QStringLiteral("In Patient"), QStringLiteral("Out Patient"), QStringLiteral("Walk-In Patient")};
    for (int i = 0; i < 3; ++i) {
        optType[i] = new QRadioButton(captions[i], fraType);
        optType[i]->setObjectName(QStringLiteral("optType(%1)").arg(i));
        types->addWidget(optType[i]);
        connect(optType[i], &QRadioButton::clicked, this, [this, i] { optType_Click(i); });
    }
    // In Patient is the starting choice, so a search with no click sends type "I".
    optType[0]->setChecked(true);
    optType[2]->setVisible(false);
    layout->addWidget(fraType, 0, 0);

    auto* nameRow = new QWidget(this);
    auto* nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    // Holds the name typed for the search and, after a pick, the picked name, which PutPatient
    // makes read-only.
    txtInfo0 = kit::Box(nameRow, QStringLiteral("txtInfo(0)"));
    cmdSearch = kit::Button(nameRow, QStringLiteral("cmdSearch"), QStringLiteral("Search"));
    nameLayout->addWidget(txtInfo0, 1);
    nameLayout->addWidget(cmdSearch);
    layout->addWidget(frame(this, QStringLiteral("fraPatientName"), QStringLiteral("Patient Name"), nameRow), 0, 1);

    // Reads "NEW ASSESSMENT #" after each Form_Load and shows the saved number once a save returns
    // one.
    txtInfo2 = kit::Box(this, QStringLiteral("txtInfo(2)"));
    txtInfo2->setReadOnly(true);
    txtInfo2->setAlignment(Qt::AlignRight);
    layout->addWidget(frame(this, QStringLiteral("fraAssessmentNumber"), QStringLiteral("Assessment Number"), txtInfo2), 0, 2);
    // These hidden boxes carry the picked patient's keys, which saveButton reads; forgetPatient
    // empties them.
    txtIdnum = kit::Box(this, QStringLiteral("txtIdnum"));
    txtHospNum = kit::Box(this, QStringLiteral("txtHospNum"));
    txtIdnum->setVisible(false);
    txtHospNum->setVisible(false);

    // The panel is laid out before the side frames and the remarks, which fixes the Tab order
    // described below.
    m_panel = new charging::panel::ChargeEntryPanel(*this, this);
    m_panel->setObjectName(QStringLiteral("ChargeEntryPanel"));
    layout->addWidget(m_panel, 1, 0, 2, 2);
    // The panel's frames join the window as they are placed, and Tab takes
    // the controls in the order they joined: the remarks are made after
    // them, so that Tab goes from the therapist to the remarks and on to Save.
    auto* side = new QVBoxLayout;
    layout->addLayout(side, 1, 2);
    for (QWidget* f : m_panel->SideFrames())
        side->addWidget(f);
    txtRemarks = kit::Box(this, QStringLiteral("txtRemarks"));
    // Keeps the typed remarks within the size of the Remarks column of the assessment table.
    his::components::LimitToColumn(*txtRemarks, QStringLiteral("billing.tbcashassessment"), QStringLiteral("Remarks"));
    side->addWidget(frame(this, QStringLiteral("fraRemarks"), QStringLiteral("Remarks"), txtRemarks));
    side->addStretch(1);

    fraTotal = new QGroupBox(QStringLiteral("Batch Total"), this);
    fraTotal->setObjectName(QStringLiteral("fraTotal"));
    lblTotal = new QLabel(QStringLiteral("0"), fraTotal);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    // The batch total stays hidden; the save path only clears its label, and only after an Older
    // save.
    fraTotal->setVisible(false);

    auto* buttons = new QHBoxLayout;
    cmdSave = kit::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdSavePrint = kit::Button(this, QStringLiteral("cmdSavePrint"), QStringLiteral("Save/Print"));
    // Never added to a layout and kept hidden; its click saves with the Older handler.
    cmdPrint = kit::Button(this, QStringLiteral("cmdPrint"), QStringLiteral("Save/Print"));
    cmdPrint->setVisible(false);
    cmdIgnore = kit::Button(this, QStringLiteral("cmdIgnore"), QStringLiteral("&Ignore"));
    cmdOptions = kit::Button(this, QStringLiteral("cmdOptions"), QStringLiteral("&Exit"));
    buttons->addStretch(1);
    for (QPushButton* b : {cmdSave, cmdSavePrint, cmdIgnore, cmdOptions})
        buttons->addWidget(b);
    layout->addLayout(buttons, 2, 2);
    // Both stay disabled until a patient is picked, because PutPatient calls EnableSaveButtons.
    cmdSave->setEnabled(false);
    cmdSavePrint->setEnabled(false);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdSavePrint, &QPushButton::clicked, this, [this] { cmdSavePrint_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
    // The hook passes each key code by reference, so txtInfo_KeyPress can swallow Enter or replace
    // the key with its upper-case form.
    new charging::panel::ControlHook(this, txtInfo0, [this](int& k, int) { txtInfo_KeyPress(0, k); });
    new charging::panel::ControlHook(this, txtInfo2, [this](int& k, int) { txtInfo_KeyPress(2, k); });

    // A fixed dialog of its designed size, within the screen and centred on
    // it, so its Exit and the assessment number are always in view.
    setFixedSize(platform::ui::SizeWithinScreen(*this, DesignedSize()).expandedTo(minimumSizeHint()));
}

QSize frmAssessment::DesignedSize() { return {1280, 680}; }

frmAssessment::~frmAssessment() = default;

void frmAssessment::EnableSaveButtons()
{
    cmdSave->setEnabled(true);
    cmdSavePrint->setEnabled(true);
}

// The physiatrist box belongs to the panel, so it is found by object name. It can be null, and
// every caller here checks for that.
QLineEdit* frmAssessment::physiatristBox() const
{
    return findChild<QLineEdit*>(QStringLiteral("txtInfo(1)"));
}

void frmAssessment::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows (after a hide) skip the setup, so Form_Load and the open remark happen once per
    // window.
    if (m_loaded)
        return;
    m_loaded = true;
    platform::ui::CentreOnScreen(*this);
    // The walk-in option follows blnAllowWalkInEntry as it stands at the first show.
    optType[2]->setVisible(Values().blnAllowWalkInEntry);
    Form_Load();
}

void frmAssessment::done(int result)
{
    // Accept, reject and Escape all arrive here; m_closed keeps the exit remark to a single log
    // line.
    if (!m_closed) {
        m_closed = true;
        kit::LogRemark(shared::LogRemark::Exit(kWindowName));
    }
    QDialog::done(result);
}

// Rebuilds the context from the program values but carries over the four patient fields. A reload
// therefore keeps a picked patient, and it keeps the empty values that forgetPatient leaves when
// called first.
void frmAssessment::buildChargeContext()
{
    const QString idNum = m_charge.IdNum, hospNum = m_charge.HospNum, type = m_charge.PatientType,
                  roomClass = m_charge.RoomClass;
    m_charge = charging::panel::ChargeContext::FromProgramValues();
    m_charge.IdNum = idNum;
    m_charge.HospNum = hospNum;
    m_charge.PatientType = type;
    m_charge.RoomClass = roomClass;
}

void frmAssessment::Form_Load()
{
    auto& v = Values();
    buildChargeContext();
    // The first failing step skips the rest of these steps, but the window still gets its number
    // text, its open remark and a usable name box.
    try {
        shared::Load_StockCardRevenue();
        m_charge.StockCardRevenueCS = v.strStockCardRevenueCS;
        m_charge.StockCardRevenuePH = v.strStockCardRevenuePH;
        m_panel->grid().SetupChargeGrid();
        m_charge.InventorySwitch = shared::IsInventorySwitchOn();
        m_panel->diagnosis().ApplyDiagnosisSwitch();
        m_panel->therapist().LoadTechnicians();
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The window could not be loaded"), e);
    }
    txtInfo2->setText(QStringLiteral("NEW ASSESSMENT #"));
    kit::LogRemark(shared::LogRemark::Open(kWindowName));
    txtInfo0->setEnabled(true);
    txtInfo0->setVisible(true);
}

void frmAssessment::optType_Click(int index)
{
    // The walk-in choice keeps the typed name, and the other two clear it. Every choice then runs
    // Ignore, which forgets the patient and reloads.
    if (index != 2)
        txtInfo0->clear();
    cmdIgnore_Click();
}

void frmAssessment::txtInfo_KeyPress(int index, int& keyAscii)
{
    // 13 is Enter, and setting it to 0 swallows it. In the name box it runs the search and moves
    // focus to the physiatrist box; in the number box it does nothing.
    if (keyAscii == 13) {
        keyAscii = 0;
        if (index == 0) {
            cmdSearch_Click();
            if (QLineEdit* box = physiatristBox())
                box->setFocus();
        }
        return;
    }
    keyAscii = kit::AllUppers(keyAscii);
}

void frmAssessment::cmdSearch_Click()
{
    auto& v = Values();
    // Sets the type code: "I" for in-patient, "W" for walk-in, and "O" otherwise.
    v.strCurrentPatientType = optType[0]->isChecked() ? QStringLiteral("I")
                              : optType[2]->isChecked() ? QStringLiteral("W")
                                                        : QStringLiteral("O");
    v.strSearchPatientName = txtInfo0->text();
    frmCashWalkIn list(v.strCurrentPatientType, v.strSearchPatientName, this);
    platform::ui::showModal(list);
    // A list closed without a choice leaves the window's earlier patient as it was.
    if (list.Picked())
        PutPatient(*list.Picked());
    // With no patient id, whether from no pick or an empty pick, no diagnosis is read.
    if (txtIdnum->text().trimmed().isEmpty())
        return;
    try {
        m_panel->diagnosis().FillPTDiagnosis(txtIdnum->text());
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The PT diagnosis could not be read"), e);
    }
}

// After filling the fields, it opens the grid and the fee frame for entry and enables saving. It
// then moves to cell (1,1) and runs the enter-cell handler, as if the user had entered that cell.
void frmAssessment::PutPatient(const CashPick& pick)
{
    txtInfo0->setText(pick.PatientName);
    txtInfo0->setReadOnly(true);
    m_panel->doctors().SetPhysiatrist(pick.DoctorCode, pick.DoctorName);
    txtHospNum->setText(pick.HospNum);
    txtIdnum->setText(pick.IdNum);
    m_charge.IdNum = pick.IdNum;
    m_charge.HospNum = pick.HospNum;
    m_charge.PatientType = Values().strCurrentPatientType;
    m_charge.RoomClass = pick.RoomClass;
    m_panel->grid().setEnabled(true);
    m_panel->fee().setEnabled(true);
    EnableSaveButtons();
    m_panel->grid().setCurrentCell(1, 1);
    m_panel->grid().grdTable_EnterCell();
}

// Clears both the hidden boxes and m_charge's patient fields, plus the panel's diagnosis; the name
// box and the grid are left to the callers.
void frmAssessment::forgetPatient()
{
    // Nothing may post under a patient the user has left.
    txtIdnum->clear();
    txtHospNum->clear();
    m_charge.IdNum.clear();
    m_charge.HospNum.clear();
    m_charge.PatientType.clear();
    m_charge.RoomClass.clear();
    m_panel->diagnosis().Clear();
}

void frmAssessment::cmdIgnore_Click()
{
    kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Ignore")));
    // Must come before Form_Load, or buildChargeContext would carry the old patient into the fresh
    // context.
    forgetPatient();
    Form_Load();
    txtInfo0->clear();
    txtInfo0->setReadOnly(false);
    txtInfo0->setEnabled(true);
    txtInfo0->setFocus();
}

void frmAssessment::cmdOptions_Click()
{
    // Only OK closes the window; Cancel leaves it open and logs nothing.
    if (MsgBox(QStringLiteral("Are you sure to close this program?"), MsgBoxStyle::Question | MsgBoxStyle::OKCancel,
               QStringLiteral("OPD Registration System"))
        != MsgBoxResult::OK)
        return;
    kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Exit")));
    accept();
}

// All three buttons share one path, and the handler decides the printing, the messages and what is
// cleared afterwards.
void frmAssessment::cmdSave_Click() { saveButton(AssessmentHandler::Save); }
void frmAssessment::cmdSavePrint_Click() { saveButton(AssessmentHandler::SavePrint); }
void frmAssessment::cmdPrint_Click() { saveButton(AssessmentHandler::Older); }

// When validation is on, the id confirmed in the dialog becomes the posting user, and a cancelled
// dialog stops the save. Otherwise the context's employee code posts.
std::optional<QString> frmAssessment::checkBeforeSave(AssessmentHandler handler)
{
    auto& v = Values();
    QString postingUser = m_charge.EmployeeCode;
    if (v.blnIsAllowValidate) {
        const auto validated = shared::AskValidatedUser(this);
        if (!validated)
            return std::nullopt;
        postingUser = validated->ID;
    }
    return postingUser;
}

void frmAssessment::saveButton(AssessmentHandler handler)
{
    auto& v = Values();
    // Ends any cell edit first, so the value still being typed is part of Rows.
    m_panel->grid().EndEdit();
    const auto postingUser = checkBeforeSave(handler);
    if (!postingUser)
        return;
    AssessmentInput in;
    in.Handler = handler;
    in.IdNum = txtIdnum->text();
    in.HospNum = txtHospNum->text();
    in.PatientName = txtInfo0->text();
    in.Physiatrist = physiatristBox() ? physiatristBox()->text() : QString();
    in.DoctorID = m_panel->doctors().PhysiatristCode();
    in.Therapist = m_panel->therapist().Therapist();
    in.Remarks = txtRemarks->text();
    in.PostingUserID = *postingUser;
    // The BIR slip fields are set only for Save and Save/Print, and only when blnIsForBIR is on.
    in.ForBIR = v.blnIsForBIR && handler != AssessmentHandler::Older;
    in.Rows = m_panel->grid().Rows();
    // CheckAssessment refuses before any database work, and the window stays as it was.
    if (const auto refusal = CheckAssessment(in)) {
        MsgBox(refusal->Text, refusal->Style, refusal->Title);
        return;
    }
    const bool physiatristRequired = handler != AssessmentHandler::Older;
    if (const auto missing = m_panel->doctors().MissingDoctor(physiatristRequired)) {
        MsgBox(missing->Text, missing->Style, missing->Title);
        return;
    }
    // What the save depends on, read inside it: the physiatrist as the
    // database names it, and the patient's stored PT diagnosis.
    his::db::SaveChecks checks = m_panel->doctors().DoctorChecks(physiatristRequired);
    // Every fee row with a doctor adds its own check to the same set.
    checks.add(charging::panel::FeeDoctorChecks(in.Rows));
    // The diagnosis check needs the switch on, a handler other than Older, and a non-blank patient
    // id.
    if (v.blnIsAllowDiagnosis && handler != AssessmentHandler::Older && !in.IdNum.trimmed().isEmpty())
        checks.add(charging::panel::StoredDiagnosisCheck(in.IdNum));
    AssessmentOutcome out;
    try {
        his::db::Connection& conn = shared::ProgramConnection();
        // SaveChecked runs the checks and the save on one connection. A refusal raises SaveRefused
        // and shows its own message; any other error shows the not-written message.
        out = his::db::SaveChecked(conn, checks, [&] { return SaveAssessment(conn, in); });
    } catch (const his::db::SaveRefused& e) {
        const charging::panel::ChargeMessage refusal = charging::panel::RefusalMessage(e);
        MsgBox(refusal.Text, refusal.Style, refusal.Title);
        return;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The assessment was not saved; nothing of this save was written and the grid is as you "
                              "entered it.\n\n")
                   + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
        return;
    }
    // Kept for LastAssessmentNum.
    m_lastNumber = out.AssessmentNum;
    // The last row's department becomes the section code: with rows from departments A then B, it
    // is B. With no rows, the old code stays.
    v.strSectionCode = in.Rows.isEmpty() ? v.strSectionCode : in.Rows.last().Department;
    if (in.ForBIR) {
        v.strChargeSlipFormat = out.AssessmentNum;
        // The slip type is "I" when the id is an admission number, otherwise "O".
        v.strChargeSlipPatientType = his::db::IsAdmissionNumber(in.IdNum) ? QStringLiteral("I") : QStringLiteral("O");
    }
    // The grid is cleared before printing; the slip only needs the number and the id.
    m_panel->grid().ClearGridText();
    txtInfo2->setText(out.AssessmentNum);
    // Save prints nothing. Save/Print logs its click and prints, and Older prints without a click
    // remark.
    if (handler != AssessmentHandler::Save) {
        if (handler == AssessmentHandler::SavePrint)
            kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Save and Print")));
        printSlip(handler, out.AssessmentNum, in.IdNum);
    }
    // An Older save ends without the success message.
    if (handler != AssessmentHandler::Older)
        MsgBox(QStringLiteral("Transactions Successfully Saved!"), MsgBoxStyle::OKOnly, QStringLiteral("Message"));

    // The window is made ready for the next patient.
    m_panel->grid().setEnabled(false);
    txtInfo0->clear();
    if (QLineEdit* box = physiatristBox())
        box->clear();
    txtInfo2->clear();
    // Only a plain Save clears the remarks; after Save/Print or Older they stay for the next
    // patient.
    if (handler == AssessmentHandler::Save)
        txtRemarks->clear();
    if (handler == AssessmentHandler::Older)
        lblTotal->setText(QString());
    // Uses the same order as Ignore, so the reloaded context has no patient.
    forgetPatient();
    Form_Load();
    txtInfo0->setFocus();
    // Only Save logs its click here. The other handlers run Ignore, which logs Ignore, forgets and
    // reloads again, and unlocks the name box.
    if (handler == AssessmentHandler::Save)
        kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Save")));
    else
        cmdIgnore_Click();
}

// The report gets the number, the trimmed id, "PT", the current user's trimmed name (empty when
// there is no user), and the company name and address. Every handler but Older adds "ORIGINAL
// COPY".
void frmAssessment::printSlip(AssessmentHandler handler, const QString& number, const QString& idNum)
{
    auto& v = Values();
    shared::ReportParams params{number,
                                idNum.trimmed(),
                                QStringLiteral("PT"),
                                v.objCurrentUser ? v.objCurrentUser->employeename().trimmed() : QString(),
                                v.strCompanyName,
                                v.strCompanyAddress};
    if (handler != AssessmentHandler::Older)
        params << QStringLiteral("ORIGINAL COPY");
    try {
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("PTChargeslip_New.RPT")), params);
        shared::PreviewReport(true, QStringLiteral("Print ChargeSlip"), handler == AssessmentHandler::Older);
    } catch (const std::exception& e) {
        // The save has already been committed, so the message gives the number to reprint from.
        MsgBox(QStringLiteral("The assessment was saved as ") + number
                   + QStringLiteral(", but its slip could not be printed: ") + QString::fromUtf8(e.what())
                   + QStringLiteral("\nReprint it from Assessment Status."),
               MsgBoxStyle::Exclamation, QStringLiteral("Message"));
    }
}

} // namespace cash
