/*
 * Shows one admission's discharge notice and patient in read-only boxes and lets the user clear
 * the patient with remarks. The constructor lays out four frames and two buttons. The first
 * showEvent calls Form_Load, which reads a single row for m_idNum, so setIdNum must come before
 * the window is first shown. A notice that already has a ClearDate is shown closed to editing.
 * cmdSave_Click builds a Clearance from the boxes and turns each refusal into a message. done
 * writes the exit log entry once, whichever way the dialog closes.
 */
#include "results/frmClearPatient.h"
#include "results/PatientClearance.h"
#include "results/ResultsSupport.h"
#include "his/components/CurrentUser.h"
#include "his/db/SaveChecks.h"
#include "his/db/procedures/clinical_area/DischargeNotices.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/LogRemark.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace results {

using his::db::clinical_area::ClearanceRefused;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

const QString kWindowName = QStringLiteral("Clear Patient for Discharge");

// Every box made here is read-only and carries an object name, so it can be found by objectName.
QLineEdit* shownBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

// Adds labelled boxes to a frame's grid, two to a row.
void place(QGridLayout* grid, const std::initializer_list<std::pair<const char*, QWidget*>>& boxes)
{
    // Item i goes to row i / 2 and to column pair (i % 2) * 2 for its caption and the next column
    // for its box. With the five hospital boxes, i = 0 and 1 fill row 0, i = 2 and 3 fill row 1,
    // and "Attending Doctor" (i = 4) sits alone in row 2, columns 0 and 1.
    int i = 0;
    for (const auto& [label, box] : boxes) {
        // The caption shares the box's parent, the frame, so both are owned by the same group box.
        auto* caption = new QLabel(QString::fromLatin1(label), box->parentWidget());
        caption->setBuddy(box);
        grid->addWidget(caption, i / 2, (i % 2) * 2);
        grid->addWidget(box, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Only the box columns, 1 and 3, stretch, so extra width widens the boxes and leaves the
    // captions at their natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

} // namespace

frmClearPatient::frmClearPatient(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClearPatient"));
    setWindowTitle(QStringLiteral("Clear Patient"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblHeading = new QLabel(QStringLiteral("Clear Patient for Discharge"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));

    fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    fraName->setObjectName(QStringLiteral("fraName"));
    // Unlike every other box, the last name is editable (up to 30 characters). Its text and the
    // first name form the audit text on save.
    txtSname = new QLineEdit(fraName);
    txtSname->setObjectName(QStringLiteral("txtSname"));
    txtSname->setMaxLength(30);
    txtFname = shownBox(fraName, "txtFname");
    txtMname = shownBox(fraName, "txtMname");
    auto* name = new QGridLayout(fraName);
    int column = 0;
    // The name frame places all three captions in row 0 and the three boxes under them in row 1,
    // one column each.
    for (const auto& [label, box] : {std::pair{"Last Name", txtSname}, std::pair{"First Name", txtFname},
                                     std::pair{"Middle Name", txtMname}}) {
        auto* caption = new QLabel(QString::fromLatin1(label), fraName);
        caption->setBuddy(box);
        name->addWidget(caption, 0, column);
        name->addWidget(box, 1, column++);
    }

    fraHospital = new QGroupBox(QStringLiteral("Hospital Information"), this);
    fraHospital->setObjectName(QStringLiteral("fraHospital"));
    txtHospNo = shownBox(fraHospital, "txtHospNo");
    txtAdmNo = shownBox(fraHospital, "txtAdmNo");
    txtAdmDate = shownBox(fraHospital, "txtAdmDate");
    txtRoomNo = shownBox(fraHospital, "txtRoomNo");
    txtDoctor = shownBox(fraHospital, "txtDoctor");
    auto* hospital = new QGridLayout(fraHospital);
    place(hospital, {{"Hospital No.", txtHospNo}, {"Admission No.", txtAdmNo}, {"Admission Date", txtAdmDate},
                     {"Room No.", txtRoomNo}, {"Attending Doctor", txtDoctor}});

    fraNotice = new QGroupBox(QStringLiteral("Notice Information"), this);
    fraNotice->setObjectName(QStringLiteral("fraNotice"));
    txtNoticeDate = shownBox(fraNotice, "txtNoticeDate");
    txtOrderDate = shownBox(fraNotice, "txtOrderDate");
    txtDischargeNurse = shownBox(fraNotice, "txtDischargeNurse");
    txtRemarks = platform::ui::multiLineBox(fraNotice, QStringLiteral("txtRemarks"));
    // The notice remarks are read-only. The clearing remarks below stay editable unless the notice
    // was cleared before.
    txtRemarks->setReadOnly(true);
    auto* notice = new QGridLayout(fraNotice);
    place(notice, {{"Notice Date/Time", txtNoticeDate}, {"Order Date/Time", txtOrderDate},
                   {"Discharge Nurse", txtDischargeNurse}});
    auto* remarksCaption = new QLabel(QStringLiteral("Remarks"), fraNotice);
    remarksCaption->setBuddy(txtRemarks);
    // place put the three notice boxes in rows 0 and 1, so the remarks take row 2. They span
    // columns 1 to 3 so they use the full width beside the caption.
    notice->addWidget(remarksCaption, 2, 0, Qt::AlignTop);
    notice->addWidget(txtRemarks, 2, 1, 1, 3);

    fraClearing = new QGroupBox(QStringLiteral("Clearing Information"), this);
    fraClearing->setObjectName(QStringLiteral("fraClearing"));
    txtClearedBy = shownBox(fraClearing, "txtClearedBy");
    txtClearDate = shownBox(fraClearing, "txtClearDate");
    txtClearRemarks = platform::ui::multiLineBox(fraClearing, QStringLiteral("txtClearRemarks"));
    auto* clearing = new QGridLayout(fraClearing);
    place(clearing, {{"Cleared by:", txtClearedBy}, {"Cleared Date:", txtClearDate}});
    auto* clearCaption = new QLabel(QStringLiteral("Remarks"), fraClearing);
    clearCaption->setBuddy(txtClearRemarks);
    // The two clearing boxes fill row 0, so the remarks go in row 1 with the same three-column
    // span.
    clearing->addWidget(clearCaption, 1, 0, Qt::AlignTop);
    clearing->addWidget(txtClearRemarks, 1, 1, 1, 3);

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Ignore"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdSave, cmdIgnore}) {
        // Without auto-default, no button becomes the dialog's default on taking focus, so Enter
        // in a box presses neither Save nor Ignore.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(fraName);
    layout->addWidget(fraHospital);
    layout->addWidget(fraNotice);
    layout->addWidget(fraClearing);
    layout->addLayout(buttons);
    resize(620, 640);

    connect(cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmClearPatient::cmdIgnore_Click);
}

void frmClearPatient::showEvent(QShowEvent* event)
{
    // The load runs on the first show only. Showing the dialog again after hiding it keeps the
    // texts as they are.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmClearPatient::Form_Load()
{
    // The flag is set before the read, so a load that fails is not retried on a later show.
    m_loaded = true;
    platform::RowSet rows;
    try {
        // A failed read shows its error and leaves rows empty. Every box then stays blank,
        // including the admission number Save sends, yet the open is still logged.
        rows = his::db::clinical_area::spPT_LoadDischargeNoticePatient(shared::ProgramConnection(), m_idNum);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    if (!rows.isEmpty()) {
        // Only row 0 of the result is read.
        const auto text = [&](const char* column) { return rows.text(0, QString::fromLatin1(column)); };
        const auto date = [&](const char* column) { return GeneralDate(rows.value(0, QString::fromLatin1(column))); };
        txtSname->setText(text("LastName"));
        txtFname->setText(text("FirstName"));
        txtMname->setText(text("MiddleName"));
        txtHospNo->setText(text("HospNum"));
        txtAdmNo->setText(text("IdNum"));
        txtAdmDate->setText(date("AdmDate"));
        txtDoctor->setText(text("Doctor"));
        txtRoomNo->setText(text("RoomID"));
        txtNoticeDate->setText(date("noticedate"));
        txtOrderDate->setText(date("OrderedDate"));
        txtDischargeNurse->setText(text("DischargeNurse"));
        txtRemarks->setPlainText(text("Remarks"));
        const his::components::CurrentUser* user = Values().objCurrentUser;
        // When the row has no UserID, the box shows the current user as "(code) name"; for
        // example, code 123 gives "(123) " followed by the name. With no current user it shows "()
        // ".
        txtClearedBy->setText(!rows.isNull(0, QStringLiteral("UserID"))
                                  ? text("UserID")
                                  : QStringLiteral("(") + (user ? user->employeecode() : QString()) + QStringLiteral(") ")
                                        + (user ? user->employeename() : QString()));
        // A non-null ClearDate means the notice was cleared before. Its date and remarks are
        // shown, Save is disabled and Ignore becomes Close. Otherwise the date box reads "For
        // clearing".
        const bool clearedBefore = !rows.isNull(0, QStringLiteral("ClearDate"));
        txtClearDate->setText(clearedBefore ? date("ClearDate") : QStringLiteral("For clearing"));
        if (clearedBefore) {
            txtClearRemarks->setPlainText(text("ClearRemarks"));
            txtClearRemarks->setReadOnly(true);
            cmdSave->setEnabled(false);
            cmdIgnore->setText(QStringLiteral("&Close"));
        }
    }
    WriteLogRemark(shared::LogRemark::Open(kWindowName));
}

void frmClearPatient::cmdSave_Click()
{
    auto& v = Values();
    // The clearing employee is the current user's code, falling back to strCurrentEmployeeCode
    // when there is no user object. The audit employee is always strCurrentEmployeeCode.
    const QString employee = v.objCurrentUser ? v.objCurrentUser->employeecode() : v.strCurrentEmployeeCode;
    Clearance c;
    c.IdNum = txtAdmNo->text();
    c.EmployeeCode = employee;
    c.Remarks = platform::ui::HeldText(*txtClearRemarks);
    c.AuditEmployee = v.strCurrentEmployeeCode;
    c.AuditText = ClearanceAuditText(txtSname->text(), txtFname->text());

    // Every catch below only records a message and does not return, so restoreOverrideCursor
    // always runs before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString refusal;
    MsgBoxStyle icon = MsgBoxStyle::Exclamation;
    try {
        ClearPatientForDischarge(c);
    } catch (const ClearanceRefused& e) {
        // PendingRequests is told with the Information icon. NoAdmission and NoNotice share one
        // message. AlreadyCleared and a SaveRefused keep the Exclamation default, and any other
        // exception is Critical with its text added.
        switch (e.reason()) {
        case ClearanceRefused::Reason::PendingRequests:
            refusal = PendingRequestsMessage();
            icon = MsgBoxStyle::Information;
            break;
        case ClearanceRefused::Reason::NoAdmission:
        case ClearanceRefused::Reason::NoNotice:
            refusal = QStringLiteral("There is no discharge notice of this admission to clear. The patient was not cleared.");
            break;
        case ClearanceRefused::Reason::AlreadyCleared:
            refusal = QStringLiteral("The patient has already been cleared for discharge.");
            break;
        }
    } catch (const his::db::SaveRefused& e) {
        refusal = e.message();
    } catch (const std::exception& e) {
        refusal = QStringLiteral("The patient was not cleared.\n\n") + QString::fromUtf8(e.what());
        icon = MsgBoxStyle::Critical;
    }
    QApplication::restoreOverrideCursor();
    // An empty refusal is the only sign of success.
    if (!refusal.isEmpty()) {
        // Nothing was written; the window and its texts stay.
        MsgBox(refusal, icon);
        return;
    }
    // The Save click is logged only after a successful clearance, and only then does the dialog
    // close as Accepted.
    WriteLogRemark(shared::LogRemark::Click(QStringLiteral("Save")));
    MsgBox(QStringLiteral("Patient has been cleared for discharge."), MsgBoxStyle::Information);
    done(QDialog::Accepted);
}

void frmClearPatient::cmdIgnore_Click()
{
    WriteLogRemark(shared::LogRemark::Click(QStringLiteral("Ignore")));
    done(QDialog::Rejected);
}

void frmClearPatient::done(int result)
{
    // Save, Ignore and Esc (through QDialog::reject) all end here. The flag writes the exit entry
    // just once, even if done is called again.
    if (!m_unloaded) {
        m_unloaded = true;
        WriteLogRemark(shared::LogRemark::Exit(kWindowName));
    }
    QDialog::done(result);
}

} // namespace results
