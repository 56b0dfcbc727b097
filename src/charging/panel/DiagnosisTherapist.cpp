// The patient's PT diagnosis, picked from the diagnosis build file (or
// "00" OTHERS with a free text) and stored on the admission's or visit's
// record, and the therapist combo of the charges.
#include "charging/panel/ChargeEntryPanel.h"
#include "his/db/PatientKeys.h"
#include "his/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/codes/frmPTDiagnosis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace charging::panel {

using platform::ui::MsgBoxStyle;

namespace {

// The OTHERS code; only with it is the free text of txtDiagnosisOthers stored.
const QString kOthersCode = QStringLiteral("00");


} // namespace

void ChargeEntryPanel::cmdPTDiagnosis_Click()
{
    try {
        const QString typed = txtPTDiagnosisID->text();
        // The list is opened only when the typed text matches some diagnosis; otherwise the
        // message is shown and the boxes stay as they are.
        if (shared::frmPTDiagnosis::SearchDiagnoses(typed).isEmpty()) {
            message(QStringLiteral("Item does not exists."), MsgBoxStyle::Exclamation, QString());
            return;
        }
        shared::frmPTDiagnosis list(window());
        list.setSearchCaption(QStringLiteral("PT Diagnosis Codes"));
        list.setCriteria(typed);
        platform::ui::showModal(list);
        // Closing the list without a pick leaves both boxes unchanged.
        if (!list.Valid())
            return;
        // The picked code is read back from the build file, so the code box and the diagnosis box
        // show the stored pair; if no row is found, nothing changes.
        const platform::RowSet rs = connection().query(
            QStringLiteral("SELECT Code, Diagnosis FROM clinical_area.tbcoPTDiagnosis WHERE Code = ?"), {list.ResultCode()});
        if (rs.isEmpty())
            return;
        txtPTDiagnosisID->setText(rs.text(0, QStringLiteral("Code")));
        txtPTDiagnosis->setText(rs.text(0, QStringLiteral("Diagnosis")));
    } catch (const his::db::DbError& e) {
        message(e.message(), MsgBoxStyle::Critical, QString());
    }
}

// Ticking overwrites the code with "00", locks the code box and its search button, and opens the
// free text. Unticking empties all three boxes, so a code picked before is lost.
void ChargeEntryPanel::chkDiagnosisOthers_Click()
{
    const bool others = chkDiagnosisOthers->isChecked();
    txtPTDiagnosisID->setReadOnly(others);
    cmdPTDiagnosis->setEnabled(!others);
    txtDiagnosisOthers->setReadOnly(!others);
    if (others) {
        txtPTDiagnosisID->setText(kOthersCode);
        txtPTDiagnosis->setText(QStringLiteral("OTHERS"));
    } else {
        txtPTDiagnosisID->clear();
        txtPTDiagnosis->clear();
        txtDiagnosisOthers->clear();
    }
}

bool ChargeEntryPanel::cmdDiagnosis_Click()
{
    const QString code = txtPTDiagnosisID->text().trimmed();
    const QString others = txtDiagnosisOthers->text().trimmed();
    const QString idNum = m_host.HostIdNum().trimmed();
    if (code.isEmpty()) {
        message(QStringLiteral("Select a PT Diagnosis first."), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        return false;
    }
    // Any code other than "00" writes an empty QString as the free text, in place of what the box
    // holds.
    if (code == kOthersCode && others.isEmpty()) {
        message(QStringLiteral("Please specify the PT Diagnosis."), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        return false;
    }
    int updated = 0;
    try {
        his::db::Connection& c = connection();
        // The date of the diagnosis is the chart window's to set.
        if (HostKind() == ChargeHostKind::Final)
            updated = c.exec(QStringLiteral("UPDATE ") + his::db::PatientTableOf(idNum)
                                 + QStringLiteral(" SET PTDiagnosisID = ?, PTDiagnosisOthers = ?, PTDiagnosisDate = ? "
                                                  "WHERE IdNum = ?"),
                             {code, code == kOthersCode ? others : QString(), c.serverNow(), idNum});
        else
            updated = c.exec(QStringLiteral("UPDATE ") + his::db::PatientTableOf(idNum)
                                 + QStringLiteral(" SET PTDiagnosisID = ?, PTDiagnosisOthers = ? WHERE IdNum = ?"),
                             {code, code == kOthersCode ? others : QString(), idNum});
    } catch (const his::db::DbError& e) {
        message(e.message(), MsgBoxStyle::Critical, QString());
        return false;
    }
    // No row updated means that no record has this IdNum in the table PatientTableOf picked. This
    // is told in place of the success message.
    if (updated == 0) {
        message(QStringLiteral("PT Diagnosis not saved: the patient's record was not found."), MsgBoxStyle::Exclamation,
                QStringLiteral("Message"));
        return false;
    }
    message(QStringLiteral("PT Diagnosis Successfully Saved!"), MsgBoxStyle::OKOnly,
            HostKind() == ChargeHostKind::Assessment ? QStringLiteral("Messag") : QStringLiteral("Message"));
    return true;
}

void ChargeEntryPanel::FillPTDiagnosis(const QString& idNum)
{
    const QString id = idNum.trimmed();
    // The LEFT JOIN still returns the patient's row when the stored code is missing from the build
    // file, with a null Diagnosis. With no patient row, all boxes end up empty and the box
    // unticked.
    const platform::RowSet rs = connection().query(
        QStringLiteral("SELECT b.Diagnosis AS PTDiagnosis, a.PTDiagnosisID, a.PTDiagnosisOthers FROM ") + his::db::PatientTableOf(id)
            + QStringLiteral(" a LEFT JOIN clinical_area.tbcoPTDiagnosis b ON a.PTDiagnosisID = b.Code WHERE a.IdNum = ?"),
        {id});
    const QString code = rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("PTDiagnosisID"));
    const bool others = code == kOthersCode;
    // The tick box's handler empties the boxes when it clears: the texts
    // are written after it.
    chkDiagnosisOthers->setChecked(others);
    // The handler is called directly so that the locks on the boxes match the loaded state.
    chkDiagnosisOthers_Click();
    txtPTDiagnosisID->setText(code);
    txtPTDiagnosis->setText(others ? QStringLiteral("OTHERS") : rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("PTDiagnosis")));
    // The stored free text is shown only for "00".
    txtDiagnosisOthers->setText(others ? rs.text(0, QStringLiteral("PTDiagnosisOthers")) : QString());
}

void ChargeEntryPanel::ApplyDiagnosisSwitch()
{
    // One program switch shows or hides the diagnosis frame, the tick box and the free text box
    // together.
    const bool on = shared::Values().blnIsAllowDiagnosis;
    fraPTDiagnosis->setVisible(on);
    chkDiagnosisOthers->setVisible(on);
    txtDiagnosisOthers->setVisible(on);
}

bool ChargeEntryPanel::HasStoredPTDiagnosis(const QString& idNum)
{
    const QString id = idNum.trimmed();
    const platform::RowSet rs = connection().query(
        QStringLiteral("SELECT PTDiagnosisID FROM ") + his::db::PatientTableOf(id) + QStringLiteral(" WHERE IdNum = ?"), {id});
    // True only when a row exists and PTDiagnosisID is neither NULL nor blank after trimming; a
    // stored "  " gives false.
    return !rs.isEmpty() && !rs.value(0, 0).isNull() && !rs.text(0, 0).trimmed().isEmpty();
}

void ChargeEntryPanel::LoadTechnicians()
{
    // The list is rebuilt from scratch on each call, ordered by FirstName, then Code.
    cboTechnician->clear();
    const platform::RowSet rs = connection().query(QStringLiteral(
        "SELECT FirstName, MiddleName, LastName, Title FROM clinical_area.tbcoPTTechnician ORDER BY FirstName, Code"));
    for (int r = 0; r < rs.rowCount(); ++r)
        cboTechnician->addItem(TherapistEntry(rs.text(r, QStringLiteral("FirstName")), rs.text(r, QStringLiteral("MiddleName")),
                                              rs.text(r, QStringLiteral("LastName")), rs.text(r, QStringLiteral("Title"))));
}

// Blank parts are skipped, so no double spaces appear, and a blank title adds no comma. For
// example, ("JUAN", "", "DELA CRUZ", "PTRP") gives "JUAN DELA CRUZ, PTRP".
QString ChargeEntryPanel::TherapistEntry(const QString& firstName, const QString& middleName, const QString& lastName,
                                         const QString& title)
{
    QStringList names;
    for (const QString& part : {firstName, middleName, lastName})
        if (!part.trimmed().isEmpty())
            names << part.trimmed();
    QString entry = names.join(u' ');
    if (!title.trimmed().isEmpty())
        entry += QStringLiteral(", ") + title.trimmed();
    return entry;
}

void ChargeEntryPanel::cboTechnician_KeyDown(int keyCode)
{
    // Up and Down browse the list without locking it.
    if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down)
        return;
    // Any other key locks the pick; when the combo is editable, its line edit also turns
    // read-only.
    m_technicianLocked = true;
    if (QLineEdit* edit = cboTechnician->lineEdit())
        edit->setReadOnly(true);
}

} // namespace charging::panel
