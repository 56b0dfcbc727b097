/*
 * Shows one patient's precautions in a modal dialog and lets the user unlock, edit and save them.
 * The first show runs Form_Load, which reads the stored text into the box and keeps it in m_read.
 * Edit unlocks the box and becomes Save, and Save runs save(). save() asks for confirmation, runs
 * the user validation window, then writes the text through SaveAgainstRead in one transaction with
 * its audit entry, using m_read as the expected old text. A completed save closes the dialog as
 * Accepted, Close closes it as Rejected, and Esc does nothing.
 */
#include "charging/chart/frmPrecautions.h"
#include "his/db/procedures/patient_data/Precautions.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shared/ProgramValues.h"
#include "shared/saves/SaveAgainstRead.h"
#include "shared/userlog/clsGlobal.h"
#include "shared/userlog/clsPatient.h"
#include "shared/userlog/LogRemark.h"
#include "shared/validation/frmTransaction_UserValidation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {
// Appended to the database error text that Form_Load and save show.
const QString kItDepartment = QStringLiteral("\n\nPlease notify the IT department.");
}

frmPrecautions::frmPrecautions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrecautions"));
    setWindowTitle(QStringLiteral("Precautions Entry"));
    // No control box: the buttons are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QGridLayout(this);
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    lblHeading = new QLabel(QStringLiteral("Please review the precautions that should be taken for the patient."), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);
    lblDetails = new QLabel(QStringLiteral("Precaution details:"), this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    txtPrecautions = platform::ui::multiLineBox(this, QStringLiteral("txtPrecautions"));
    txtPrecautions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtPrecautions->setReadOnly(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdBtn[1] = new QPushButton(QStringLiteral("Edit"), this);
    cmdBtn[1]->setObjectName(QStringLiteral("cmdBtn(1)"));
    cmdBtn[0] = new QPushButton(QStringLiteral("Close"), this);
    cmdBtn[0]->setObjectName(QStringLiteral("cmdBtn(0)"));
    // Edit is added before Close, so it sits to the left of Close after the stretch. Each lambda
    // captures its own index by value, so both buttons share cmdBtn_Click.
    for (int i : {1, 0}) {
        // With auto-default off, a focused button does not become the dialog's default button.
        cmdBtn[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdBtn[size_t(i)]);
        connect(cmdBtn[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBtn_Click(i); });
    }

    layout->addWidget(imgPicture, 0, 0);
    layout->addWidget(lblHeading, 0, 1);
    layout->addWidget(lblDetails, 1, 0, 1, 2);
    layout->addWidget(txtPrecautions, 2, 0, 1, 2);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    resize(480, 320);
}

bool frmPrecautions::isEditing() const
{
    // The state is read from the caption: "Edit" means reading, any other caption means editing.
    // Keep showReading and cmdBtn_Click setting the same literal.
    return cmdBtn[1]->text() != QLatin1String("Edit");
}

void frmPrecautions::showEvent(QShowEvent* event)
{
    // The load runs only on the first show, so showing the dialog again keeps any edits. setIdNum
    // must therefore be called before the first show, because the read uses m_idNum at that point.
    if (!m_loaded)
        Form_Load();
    // The dialog is re-centred on its current screen each time it is shown.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// Left empty so Esc and other reject paths keep the dialog open. Close calls done(Rejected)
// directly and does not pass through here.
void frmPrecautions::reject() {}

void frmPrecautions::Form_Load()
{
    // Set before the read, so a failed read is not retried on the next show.
    m_loaded = true;
    QString text;
    try {
        text = his::db::patient_data::GetPrecaution(*Values().cnSQL, m_idNum);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()) + kItDepartment, MsgBoxStyle::Critical, QStringLiteral("Warning"));
    }
    // After a failed read the text is empty, so m_read is empty and a later save expects empty
    // stored text.
    m_read = text;
    txtPrecautions->setPlainText(text);
}

void frmPrecautions::showReading(const QString& text)
{
    txtPrecautions->setPlainText(text);
    txtPrecautions->setReadOnly(true);
    cmdBtn[1]->setText(QStringLiteral("Edit"));
}

void frmPrecautions::cmdBtn_Click(int index)
{
    // Index 0 is Close and index 1 is Edit/Save.
    if (index == 0) {
        done(QDialog::Rejected);
        return;
    }
    // The first press only unlocks the box and renames the button to Save; the dialog stays open.
    if (!isEditing()) {
        txtPrecautions->setReadOnly(false);
        txtPrecautions->setFocus();
        cmdBtn[1]->setText(QStringLiteral("Save"));
        return;
    }
    // Only a completed save closes the dialog. A declined confirmation, a blank validation, a kept
    // stored text or an error leaves it open for editing.
    if (save())
        done(QDialog::Accepted);
}

bool frmPrecautions::save()
{
    // Any answer other than Yes stops here, and the box stays editable.
    if (MsgBox(QStringLiteral("You are about to save the changes made. Do you want to continue?"),
               MsgBoxStyle::YesNo | MsgBoxStyle::Information, QStringLiteral("Confirmation"))
        != MsgBoxResult::Yes)
        return false;

    auto& v = Values();
    {
        // The validation window is destroyed at the end of this scope. Its result is read
        // afterwards from the shared Values.
        shared::frmTransaction_UserValidation validation(this);
        platform::ui::showModal(validation);
    }
    const QString validatedUser = v.strValidatedUserID.trimmed();
    // A blank or whitespace-only validated ID stops the save without a message.
    if (validatedUser.isEmpty())
        return false;

    const QString text = platform::ui::HeldText(*txtPrecautions);
    try {
        his::db::Connection& conn = *v.cnSQL;
        int changed = 0;
        // SaveAgainstRead gets three steps: the write, a re-read that returns the stored and new
        // texts for comparison, and showing the stored text in the reading state.
        const shared::SaveOutcome outcome = shared::SaveAgainstRead(
            {[&] {
                 // The new text and who validated it land together, or not at all.
                 changed = conn.transaction([&] {
                     // m_read is passed as the expected old text. The audit entry is written only
                     // when a row changed, and inside the same transaction.
                     const int rows = his::db::patient_data::SavePrecautions(conn, m_idNum, text, m_read);
                     if (rows > 0)
                         shared::objGlobal().SaveAuditTrail_UserLogFile(
                             QStringLiteral("PT"), validatedUser,
                             QStringLiteral("UPDATE PRECAUTIONS OF ") + m_idNum.trimmed() + QStringLiteral(": ") + text);
                     return rows;
                 });
             },
             [&] {
                 // Precautions removed elsewhere are told as removed.
                 m_read = his::db::patient_data::GetPrecaution(conn, m_idNum);
                 // m_read is refreshed here, so a later attempt compares against the latest stored
                 // text. An empty new text is presented as "(no precautions)".
                 return shared::RecordTexts{m_read, text.isEmpty() ? QStringLiteral("(no precautions)") : text};
             },
             [&] { showReading(m_read); }},
            QStringLiteral("Notification"));
        // KeptStored means the stored text stays, and the third step has already shown it locked,
        // so the dialog stays open.
        if (outcome == shared::SaveOutcome::KeptStored)
            return false;
        // Zero rows without a conflict is reported as no history record for the patient.
        if (changed == 0) {
            MsgBox(QStringLiteral("No history record was found for this patient; the precautions were not saved."),
                   MsgBoxStyle::Exclamation, QStringLiteral("Notification"));
            return false;
        }
        // These two patient log entries, an Exit click remark and the saved text, are written
        // after the transaction has committed.
        shared::objPatientLog().Update_LogFile(v.strCurrentEmployeeCode, shared::LogRemark::Click(QStringLiteral("Exit")));
        shared::objPatientLog().Update_LogFile(v.strCurrentEmployeeCode, QStringLiteral("UPDATE PRECAUTIONS: ") + text);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()) + kItDepartment, MsgBoxStyle::Critical, QStringLiteral("Warning"));
        return false;
    }
    // The saved text becomes the new baseline for the next save.
    m_read = text;
    MsgBox(QStringLiteral("Successfully updated precautions for the patient."), MsgBoxStyle::Information,
           QStringLiteral("Notification"));
    return true;
}

} // namespace charging::chart
