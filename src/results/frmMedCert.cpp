/*
 * Builds the medical certificate dialog and carries one certificate from entry to save and
 * optional print. The first show runs Form_Load, which fills in the current user plus a preview
 * number and date from the server. The patient comes from frmSearchPatient and the physiatrist
 * from the code search, whose code stays in m_physiatristCode until a hand edit clears it.
 * SaveMedCert gathers every box into a MedicalCertificate, checks the result date against the
 * patient's dates, saves under the doctor check and keeps the stored number. Both save buttons
 * close the dialog only after a successful save, and done writes the exit log remark at most once.
 */
#include "results/frmMedCert.h"
#include "results/MedicalCertificate.h"
#include "results/ResultsSupport.h"
#include "results/frmSearchPatient.h"
#include "his/components/CodeSearch.h"
#include "his/components/ColumnLimit.h"
#include "his/components/CurrentUser.h"
#include "his/components/KeyPress.h"
#include "his/db/procedures/clinical_area/MedicalCertificates.h"
#include "platform/report/ReportError.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shared/ProgramValues.h"
#include "shared/codes/DoctorChoice.h"
#include "shared/saves/SaveRefusal.h"
#include "shared/dates/DateWords.h"
#include "shared/report/ReportService.h"
#include "shared/userlog/LogRemark.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace results {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

// A maxLength of 0 or less leaves QLineEdit's own limit in place.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

// Read-only boxes take focus only by click, so Tab passes over them.
QLineEdit* readOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// The shared look of the three long text boxes: a fixed serif font and a vertical scroll bar that
// is always shown.
QPlainTextEdit* textBox(QWidget* parent, const char* name)
{
    auto* box = platform::ui::multiLineBox(parent, QString::fromLatin1(name));
    box->setFont(QFont(QStringLiteral("Times New Roman"), 11.25));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

// The label is parented to the buddy's own parent, so the buddy must already sit in its widget;
// the label's mnemonic moves focus to the buddy.
QLabel* caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// Both the main Return key and the keypad Enter count.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

frmMedCert::frmMedCert(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMedCert"));
    setWindowTitle(QStringLiteral("Medical Certificate"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The patient, as the picker hands it over.
    fraPatient = new QGroupBox(QStringLiteral("Patient's Information"), this);
    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    txtPatientName = lineEdit(fraPatient, "txtPatientName");
    txtPatientName->setReadOnly(true);  // unlocked by the load
    cmdSearch = new QToolButton(fraPatient);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search patient"));
    txtBdate = readOnly(lineEdit(fraPatient, "txtBdate"));
    txtAge = readOnly(lineEdit(fraPatient, "txtAge"));
    txtSex = readOnly(lineEdit(fraPatient, "txtSex"));
    auto* patient = new QGridLayout(fraPatient);
    patient->addWidget(caption(QStringLiteral("Family Name"), txtPatientName), 0, 0);
    patient->addWidget(txtPatientName, 0, 1, 1, 4);
    patient->addWidget(cmdSearch, 0, 5);
    patient->addWidget(caption(QStringLiteral("Birth Date"), txtBdate), 1, 0);
    patient->addWidget(txtBdate, 1, 1);
    patient->addWidget(caption(QStringLiteral("Age"), txtAge), 1, 2);
    patient->addWidget(txtAge, 1, 3);
    patient->addWidget(caption(QStringLiteral("Sex"), txtSex), 1, 4);
    patient->addWidget(txtSex, 1, 5);
    patient->setColumnStretch(1, 2);
    patient->setColumnStretch(3, 1);

    fraHospital = new QGroupBox(QStringLiteral("Hospital Information"), this);
    fraHospital->setObjectName(QStringLiteral("fraHospital"));
    txtHospNum = readOnly(lineEdit(fraHospital, "txtHospNum"));
    auto* hospital = new QGridLayout(fraHospital);
    hospital->addWidget(caption(QStringLiteral("Hospital No."), txtHospNum), 0, 0);
    hospital->addWidget(txtHospNum, 1, 0);

    // The certificate.
    txtRequestNum = readOnly(lineEdit(this, "txtRequestNum"));
    txtResultDate = new platform::ui::DateTimeBox(QStringLiteral("MM/dd/yyyy hh:mm AP"), this);
    txtResultDate->setObjectName(QStringLiteral("txtResultDate"));
    // This is workstation time only until Form_Load replaces it with the server's date, when the
    // counter preview returns a row.
    txtResultDate->setDateTime(QDateTime::currentDateTime());
    txtFileNum = lineEdit(this, "txtFileNum", 20);
    txtPhysiatrist = lineEdit(this, "txtPhysiatrist");
    his::components::LimitToColumn(*txtPhysiatrist, QStringLiteral("clinical_area.tbPTMedCert"),
                                   QStringLiteral("PhysiatristName"));
    cmdPhysiatrist = new QPushButton(QStringLiteral("..."), this);
    cmdPhysiatrist->setObjectName(QStringLiteral("cmdPhysiatrist"));
    // Not auto-default, so having focus does not make Enter click it.
    cmdPhysiatrist->setAutoDefault(false);
    cmdPhysiatrist->setFixedWidth(32);
    txtCertify = textBox(this, "txtCertify");
    txtFollowup = textBox(this, "txtFollowup");
    txtResult = textBox(this, "txtResult");
    txtPreparedBy = lineEdit(this, "txtPreparedBy", 80);
    txtPosition = lineEdit(this, "txtPosition", 60);

    auto* details = new QGridLayout;
    details->addWidget(caption(QStringLiteral("Trans. No."), txtRequestNum), 0, 0);
    details->addWidget(txtRequestNum, 0, 1);
    details->addWidget(caption(QStringLiteral("Result Date"), txtResultDate), 0, 2);
    details->addWidget(txtResultDate, 0, 3);
    details->addWidget(caption(QStringLiteral("File No."), txtFileNum), 1, 0);
    details->addWidget(txtFileNum, 1, 1);
    details->addWidget(caption(QStringLiteral("Physiatrist"), txtPhysiatrist), 1, 2);
    auto* physiatrist = new QHBoxLayout;
    physiatrist->setSpacing(2);
    physiatrist->addWidget(txtPhysiatrist, 1);
    physiatrist->addWidget(cmdPhysiatrist);
    details->addLayout(physiatrist, 1, 3);
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 2);

    auto* signature = new QGridLayout;
    signature->addWidget(caption(QStringLiteral("Prepared by"), txtPreparedBy), 0, 0);
    signature->addWidget(txtPreparedBy, 0, 1);
    signature->addWidget(caption(QStringLiteral("Position"), txtPosition), 0, 2);
    signature->addWidget(txtPosition, 0, 3);
    signature->setColumnStretch(1, 3);
    signature->setColumnStretch(3, 2);

    // Who is working, and the buttons.
    txtUserName = readOnly(lineEdit(this, "txtUserName"));
    txtUserID = readOnly(lineEdit(this, "txtUserID"));
    txtUserID->setMaximumWidth(90);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdPrint = new QPushButton(QStringLiteral("P&rint / Save"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(txtUserName, 2);
    bottom->addWidget(txtUserID, 1);
    bottom->addStretch(1);
    // None of these buttons is auto-default, so Enter in a box never saves or closes the dialog;
    // in the two name boxes, eventFilter turns Enter into a search.
    for (QPushButton* b : {cmdSave, cmdPrint, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        bottom->addWidget(b);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(fraPatient, 3);
    top->addWidget(fraHospital, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(details);
    layout->addWidget(caption(QStringLiteral("Certification:"), txtCertify));
    layout->addWidget(txtCertify, 3);
    layout->addWidget(txtFollowup, 2);
    layout->addWidget(caption(QStringLiteral("Advised:"), txtResult));
    layout->addWidget(txtResult, 2);
    layout->addLayout(signature);
    layout->addLayout(bottom);
    resize(680, 640);

    // Names are typed in capitals; Enter searches.
    const auto upper = [](int keyAscii) { return KeyFilter().AllUppers(keyAscii); };
    platform::ui::KeyAsciiFilter::install(txtPatientName, upper);
    platform::ui::KeyAsciiFilter::install(txtPhysiatrist, upper);
    // Lets eventFilter see these two boxes' key events before the boxes handle them.
    txtPatientName->installEventFilter(this);
    txtPhysiatrist->installEventFilter(this);

    connect(cmdSearch, &QToolButton::clicked, this, &frmMedCert::SearchPatient);
    connect(cmdPhysiatrist, &QPushButton::clicked, this, &frmMedCert::SearchPhysiatrist);
    connect(txtPhysiatrist, &QLineEdit::textEdited, this, &frmMedCert::txtPhysiatrist_Edited);
    // textChanged fires on programmatic changes too, not only on typing, so the flag follows the
    // box's content.
    connect(txtResult, &QPlainTextEdit::textChanged, this, &frmMedCert::txtResult_Change);
    connect(cmdSave, &QPushButton::clicked, this, &frmMedCert::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmMedCert::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMedCert::cmdCancel_Click);
}

void frmMedCert::showEvent(QShowEvent* event)
{
    // Runs once, before the base shows the dialog, so the user and the number are in place when
    // the dialog first appears.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmMedCert::Form_Load()
{
    // Set first so that a later show does not repeat the load, even if the preview below throws.
    m_loaded = true;
    move(0, 0);
    // With no current user, the two user boxes stay empty.
    if (const his::components::CurrentUser* user = Values().objCurrentUser) {
        txtUserName->setText(user->employeename());
        txtUserID->setText(user->employeecode());
    }
    // The name box opens for typing only once the load has run.
    txtPatientName->setReadOnly(false);
    try {
        const platform::RowSet counter = his::db::clinical_area::MedCertCounterPreview(shared::ProgramConnection());
        // Only a preview: SaveMedCert replaces it with the number the save returns.
        m_patRequestNum = PreviewRequestNum(counter);
        txtRequestNum->setText(m_patRequestNum);
        // An empty counter keeps the workstation time set in the constructor.
        if (!counter.isEmpty())
            txtResultDate->setDateTime(counter.dateTime(0, QStringLiteral("Server Date")));
    } catch (const std::exception& e) {
        // A failed preview leaves the number as it was and keeps the dialog open.
        ShowError(QString::fromUtf8(e.what()));
    }
}

bool frmMedCert::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is consumed in the two name boxes; every other event goes to the base filter.
    if (isEnter(event)) {
        if (watched == txtPatientName) {
            SearchPatient();
            return true;
        }
        if (watched == txtPhysiatrist) {
            SearchPhysiatrist();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMedCert::SearchPatient()
{
    // The typed name reaches the picker through the shared program values.
    Values().strSearchPatientName = txtPatientName->text();
    frmSearchPatient picker(this);
    platform::ui::showModal(picker);
    // A cancelled pick leaves every patient box as it was.
    if (!picker.Picked())
        return;
    const PickedPatient& p = picker.Patient();
    txtHospNum->setText(p.HospNum);
    txtPatientName->setText(p.PatientName);
    txtBdate->setText(p.BirthDate);
    txtAge->setText(p.Age);
    txtSex->setText(p.Sex);
}

void frmMedCert::SearchPhysiatrist()
{
    // own holds a search made here only when the program has no shared one, and it frees that
    // search on return; DoctorRecord is read below while it still exists.
    std::unique_ptr<his::components::CodeSearch> own;
    his::components::CodeSearch* search = Values().objCodeSearch;
    bool found = false;
    try {
        if (!search) {
            own = std::make_unique<his::components::CodeSearch>(&shared::ProgramConnection());
            search = own.get();
        }
        // This is also set on the shared search, where it stays set after this call.
        search->SearchMode = true;
        found = search->SearchListing(txtPhysiatrist->text(), his::components::CodeSearch::Doctor);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    if (!found)
        return;
    const his::components::DoctorItem& doctor = search->DoctorRecord;
    // setText does not emit textEdited, so the code stored next is not cleared by
    // txtPhysiatrist_Edited. First name A and last name B give "DR. A B".
    txtPhysiatrist->setText(QStringLiteral("DR. ") + doctor.FirstName + u' ' + doctor.LastName);
    m_physiatristCode = doctor.ResultCode;
    // Moves on from the physiatrist box once a doctor is chosen.
    focusNextChild();
}

void frmMedCert::txtPhysiatrist_Edited()
{
    // A name typed or changed by hand names no doctor of the build file.
    m_physiatristCode.clear();
}

// True only while the Advised box holds text, so clearing it by hand resets the flag and done then
// logs no exit remark.
void frmMedCert::txtResult_Change() { m_resultChanged = !platform::ui::HeldText(*txtResult).isEmpty(); }

bool frmMedCert::SaveMedCert()
{
    // Copies every box as it stands; the first test is the date check below.
    MedicalCertificate c;
    c.RequestNum = txtRequestNum->text();
    c.HospNum = txtHospNum->text();
    c.ResultDate = txtResultDate->dateTime();
    c.FileNum = txtFileNum->text();
    c.PhysiatristCode = m_physiatristCode;
    c.PhysiatristName = txtPhysiatrist->text();
    c.Followup = platform::ui::HeldText(*txtFollowup);
    c.Result = platform::ui::HeldText(*txtResult);
    c.PreparedBy = txtPreparedBy->text();
    c.Position = txtPosition->text();
    c.Certify = platform::ui::HeldText(*txtCertify);
    QString number;
    try {
        auto& conn = shared::ProgramConnection();
        // A result is dated neither after the present moment nor before the
        // patient was born.
        shared::PatientDateFacts facts(conn, c.HospNum);
        // A refused date stops the save before anything is written.
        if (!shared::AcceptDate({shared::DateKind::DoneAt, c.ResultDate, QStringLiteral("The result date is"),
                                 QStringLiteral("MM/dd/yyyy hh:mm AP"), QStringLiteral("Enter the date of the result.")},
                                facts, *txtResultDate))
            return false;
        // The physiatrist this certificate's search found, as the database
        // names it now (a name typed by hand is stored under "0"). A blank
        // box was refused before.
        const QString code = StoredPhysiatristCode(c.PhysiatristCode);
        // The doctor check runs before the save callback. A refusal arrives as SaveRefused and any
        // other failure as std::exception; in both cases the function returns false without
        // touching the number.
        number = his::db::SaveChecked(
            conn, {shared::DoctorSaveCheck({QStringLiteral("physiatrist"), false, true}, {code, c.PhysiatristName, code})},
            [&] { return results::SaveMedCert(conn, c); });
    } catch (const his::db::SaveRefused& e) {
        shared::TellRefused(e);
        return false;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The certificate was not saved.\n\n") + QString::fromUtf8(e.what()), MsgBoxStyle::Critical,
               QStringLiteral("Message"));
        return false;
    }
    // From here on, the window and any print use the stored number, not the preview.
    m_patRequestNum = number;
    txtRequestNum->setText(number);
    MsgBox(QStringLiteral("Data Successfully Saved!"), MsgBoxStyle::OKOnly, QStringLiteral("Message"));
    // Saved text no longer counts as a change, so done writes no exit remark for it.
    m_resultChanged = false;
    return true;
}

void frmMedCert::cmdSave_Click()
{
    // The result date still being typed is taken first, or refused.
    if (!platform::ui::FinishTyping(*this))
        return;
    // An empty refusal means go ahead; otherwise it is shown and nothing is saved.
    const QString refusal = CertificateRefusal(CertificateSave::Save, txtPhysiatrist->text());
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgBoxStyle::Critical);
        return;
    }
    // When the save fails, the dialog stays open with the typed certificate.
    if (SaveMedCert())
        done(QDialog::Accepted);
}

void frmMedCert::cmdPrint_Click()
{
    if (!platform::ui::FinishTyping(*this))
        return;
    const QString refusal = CertificateRefusal(CertificateSave::PrintSave, txtPhysiatrist->text());
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgBoxStyle::Critical);
        return;
    }
    // Printing needs the stored number, so a failed save stops here without printing.
    if (!SaveMedCert())
        return;
    const auto& v = Values();
    try {
        // The report gets the stored number and the company name and address from the program
        // values.
        shared::LoadReport(shared::ReportPath(QStringLiteral("MedCert.rpt")),
                           {m_patRequestNum, v.strCompanyName, v.strCompanyAddress});
        shared::PreviewReport(false, QStringLiteral("MEDICAL CERTIFICATE"), false);
    } catch (const platform::report::ReportError& e) {
        MsgBox(QStringLiteral("The certificate was saved as %1 but cannot be printed.\n\n").arg(m_patRequestNum)
                   + e.message(),
               MsgBoxStyle::Exclamation, QStringLiteral("Message"));
    }
    done(QDialog::Accepted);
}

void frmMedCert::cmdCancel_Click()
{
    // The click is logged before done, which may add an exit remark after it.
    WriteLogRemark(shared::LogRemark::Click(QStringLiteral("Cancel")));
    done(QDialog::Rejected);
}

void frmMedCert::done(int result)
{
    // m_closed limits the exit remark to one, even if done runs more than once.
    if (!m_closed) {
        m_closed = true;
        // Written only when the Advised box holds text not yet saved.
        if (m_resultChanged)
            WriteLogRemark(shared::LogRemark::Exit(QStringLiteral("Result Entry")));
    }
    QDialog::done(result);
}

} // namespace results
