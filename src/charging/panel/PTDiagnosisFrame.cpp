/*
 * Shows and stores a patient's PT diagnosis, either a build-file code found by the search or the
 * OTHERS tick with a free text, saved by OK into the patient's record. FillPTDiagnosis reads the
 * stored record into m_read and m_readFor and shows it. OK then stores through SaveAgainstRead,
 * passing m_read as the record the user saw, and the build-file check runs inside the same save.
 * An OK for a patient the frame has not read compares against an empty record.
 * StoredDiagnosisCheck gives a save check that refuses while the record holds no diagnosis.
 */
#include "charging/panel/PTDiagnosisFrame.h"
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeMessage.h"
#include "charging/panel/ChargeServices.h"
#include "charging/panel/NamedControls.h"
#include "his/db/Connection.h"
#include "his/db/SaveChecks.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "platform/ui/MsgBox.h"
#include "shared/codes/frmPTDiagnosis.h"
#include "shared/saves/SaveAgainstRead.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace charging::panel {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
namespace pd = his::db::patient_data;

namespace {

// The code and name the OTHERS tick writes into the boxes; FillPTDiagnosis recognises a stored
// OTHERS by this code.
const QString kOthersCode = QStringLiteral("00");
const QString kOthers = QStringLiteral("OTHERS");

// Why the OK may not store the typed `code` (`catalogued` is its row of the
// build file): a code the build file does not hold, or OTHERS' own code,
// which goes with its tick and a free text. "" when it may.
QString DiagnosisCodeRefusal(const QString& code, const std::optional<pd::PTDiagnosisCode>& catalogued)
{
    if (!catalogued)
        return QStringLiteral("PT Diagnosis code \"%1\" is unknown: it is not in the PT Diagnosis build file. "
                              "Nothing was saved.")
            .arg(code);
    // This refusal is reached only when the tick is clear, because the check is added only then,
    // so typing "00" without ticking is refused.
    if (catalogued->Code.trimmed() == kOthersCode)
        return QStringLiteral("PT Diagnosis code \"%1\" is OTHERS: tick \"If Others, please specify:\" and type the "
                              "diagnosis. Nothing was saved.")
            .arg(code);
    return {};
}

// A diagnosis in words: "05 KNEE OSTEOARTHRITIS", "00 OTHERS: free text".
QString DiagnosisWords(const QString& code, const QString& description, const QString& others)
{
    if (code.trimmed().isEmpty())
        return QStringLiteral("no PT diagnosis");
    if (code.trimmed() == kOthersCode)
        return kOthersCode + u' ' + kOthers + QStringLiteral(": ") + others;
    // An empty description leaves the bare code: "05" with "" gives "05".
    return (code.trimmed() + u' ' + description).trimmed();
}

} // namespace

his::db::SaveCheck StoredDiagnosisCheck(const QString& idNum)
{
    // The id number is captured by value, so the check can run later inside the host's save; it
    // throws a ChargeRefused carrying its message, title and style.
    return [idNum](his::db::Connection& conn) {
        if (pd::PTDiagnosisIsNullForSave(conn, idNum))
            throw ChargeRefused({QStringLiteral("Enter PT Diagnosis and click OK before saving."),
                                 MsgBoxStyle::Information, QStringLiteral("Message")});
    };
}

PTDiagnosisFrame::PTDiagnosisFrame(ChargeHost& host, ChargeServices& services)
    : QGroupBox(QStringLiteral("PT Diagnosis")), m_host(host), m_services(services)
{
    setObjectName(QStringLiteral("fraPTDiagnosis"));
    txtPTDiagnosisID = NamedBox(QStringLiteral("txtPTDiagnosisID"), this);
    cmdPTDiagnosis = NamedButton(QStringLiteral("cmdPTDiagnosis"), QStringLiteral("..."), this);
    txtPTDiagnosis = NamedBox(QStringLiteral("txtPTDiagnosis"), this);
    // The name is written only by the search, the fill and the tick, never typed.
    txtPTDiagnosis->setReadOnly(true);
    cmdDiagnosis = NamedButton(QStringLiteral("cmdDiagnosis"), QStringLiteral("OK"), this);
    chkDiagnosisOthers = new QCheckBox(QStringLiteral("If Others, please specify:"), this);
    chkDiagnosisOthers->setObjectName(QStringLiteral("chkDiagnosisOthers"));
    // The same width on the admission and the visit tables.
    txtDiagnosisOthers = ColumnBox(QStringLiteral("txtDiagnosisOthers"), this, QStringLiteral("patient_data.tbPatient"),
                                   QStringLiteral("PTDiagnosisOthers"));
    // Opened only by ticking OTHERS.
    txtDiagnosisOthers->setReadOnly(true);

    // The diagnosis' name has a row of its own under the code, its search
    // and OK, so a long one shows whole beside the grid; so have the check
    // box and the free text.
    auto* g = new QGridLayout(this);
    g->addWidget(txtPTDiagnosisID, 0, 0);
    g->addWidget(cmdPTDiagnosis, 0, 1);
    g->addWidget(cmdDiagnosis, 0, 3);
    g->addWidget(txtPTDiagnosis, 1, 0, 1, 4);
    g->addWidget(chkDiagnosisOthers, 2, 0, 1, 4);
    g->addWidget(txtDiagnosisOthers, 3, 0, 1, 4);
    // Column 2 holds no widget; its stretch takes the spare width, so the OK button sits at the
    // right edge.
    g->setColumnStretch(2, 1);
    KeepNarrow(*txtPTDiagnosisID, *cmdPTDiagnosis, 5);
    KeepRoomFor(*txtPTDiagnosis, kDiagnosisLetters);
    cmdDiagnosis->setMaximumWidth(cmdDiagnosis->fontMetrics().horizontalAdvance(cmdDiagnosis->text()) + 32);

    connect(cmdPTDiagnosis, &QPushButton::clicked, this, [this] { cmdPTDiagnosis_Click(); });
    connect(cmdDiagnosis, &QPushButton::clicked, this, [this] { cmdDiagnosis_Click(); });
    connect(chkDiagnosisOthers, &QCheckBox::toggled, this, [this] { chkDiagnosisOthers_Click(); });
}

void PTDiagnosisFrame::cmdPTDiagnosis_Click()
{
    try {
        const QString typed = txtPTDiagnosisID->text();
        // When no diagnosis matches the typed text the list is never shown, and the boxes keep
        // what they had.
        if (shared::frmPTDiagnosis::SearchDiagnoses(typed).isEmpty()) {
            MsgBox(QStringLiteral("Item does not exists."), MsgBoxStyle::Exclamation, QString());
            return;
        }
        shared::frmPTDiagnosis list(window());
        list.setSearchCaption(QStringLiteral("PT Diagnosis Codes"));
        list.setCriteria(typed);
        platform::ui::showModal(list);
        if (!list.Valid())
            return;
        // The pick is read again from the build file by its code; a code no longer found there
        // leaves both boxes unchanged.
        if (const auto picked = pd::PTDiagnosisByCode(m_services.connection(), list.ResultCode())) {
            txtPTDiagnosisID->setText(picked->Code);
            ShowName(*txtPTDiagnosis, picked->Diagnosis);
        }
    } catch (const his::db::DbError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, QString());
    }
}

void PTDiagnosisFrame::chkDiagnosisOthers_Click()
{
    const bool others = chkDiagnosisOthers->isChecked();
    // Ticked, only the free text is open and the code and name are fixed to "00" and OTHERS;
    // clearing the tick empties all three boxes and reopens the code and its search.
    txtPTDiagnosisID->setReadOnly(others);
    cmdPTDiagnosis->setEnabled(!others);
    txtDiagnosisOthers->setReadOnly(!others);
    if (others) {
        txtPTDiagnosisID->setText(kOthersCode);
        txtPTDiagnosis->setText(kOthers);
    } else {
        txtPTDiagnosisID->clear();
        txtPTDiagnosis->clear();
        txtDiagnosisOthers->clear();
    }
}

bool PTDiagnosisFrame::cmdDiagnosis_Click()
{
    const QString code = txtPTDiagnosisID->text().trimmed();
    const QString others = txtDiagnosisOthers->text().trimmed();
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("Select a PT Diagnosis first."), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        return false;
    }
    const bool othersTicked = chkDiagnosisOthers->isChecked();
    if (othersTicked && others.isEmpty()) {
        MsgBox(QStringLiteral("Please specify the PT Diagnosis."), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        return false;
    }
    const bool chart = m_host.HostKind() == ChargeHostKind::Final;
    const QString idNum = m_host.Context().IdNum;
    // Free text is stored only with the tick, so words left in the box from before are not stored.
    const QString storedOthers = othersTicked ? others : QString();
    std::optional<pd::PTDiagnosisCode> catalogued;
    int updated = 0;
    try {
        his::db::Connection& conn = m_services.connection();
        // OTHERS by its tick, else a code of the build file, whatever the
        // description box showed before: read inside the save, which it
        // guards.
        his::db::SaveChecks checks;
        // An OTHERS save is not looked up, so catalogued stays empty and its words below use
        // OTHERS as the name.
        if (!othersTicked)
            checks.add([&](his::db::Connection& c) {
                catalogued = pd::PTDiagnosisByCodeForSave(c, code);
                const QString refusal = DiagnosisCodeRefusal(code, catalogued);
                if (!refusal.isEmpty())
                    throw his::db::SaveRefused(refusal);
            });
        // Rereads the stored record and makes it the frame's read record, so the texts compared
        // afterwards, and a later OK, start from what the database now holds.
        const auto readNow = [&] {
            const std::optional<pd::StoredPTDiagnosis> stored = pd::PTDiagnosisOf(conn, idNum);
            m_read = stored ? stored->record() : pd::PTDiagnosisRecord{};
            m_readFor = idNum.trimmed();
            return stored;
        };
        // A frame that has not read this patient's record (its fill was left
        // out or failed) shows none: a diagnosis stored meanwhile is asked
        // about, never replaced unseen.
        if (m_readFor != idNum.trimmed()) {
            m_read = pd::PTDiagnosisRecord{};
            m_readFor = idNum.trimmed();
        }
        // SaveAgainstRead gets three steps: the checked store, the stored and the new diagnosis in
        // words for the question, and a refill of the frame from the database.
        const shared::SaveOutcome outcome = shared::SaveAgainstRead(
            {[&] {
                 // The date of the diagnosis is the chart window's to set.
                 updated = his::db::SaveChecked(conn, checks, [&] {
                     // StorePTDiagnosis is given m_read, the record the frame last read, and
                     // returns the count of rows it updated; only the chart window (Final host)
                     // passes the server's time as the date.
                     return pd::StorePTDiagnosis(conn, idNum, code, storedOthers,
                                                 chart ? std::optional<QDateTime>(conn.serverNow()) : std::nullopt,
                                                 m_read);
                 });
             },
             [&] {
                 const std::optional<pd::StoredPTDiagnosis> stored = readNow();
                 return shared::RecordTexts{
                     stored ? DiagnosisWords(stored->Code, stored->Description, stored->Others) : QString(),
                     DiagnosisWords(code, catalogued ? catalogued->Diagnosis : kOthers, storedOthers)};
             },
             [&] { FillPTDiagnosis(idNum); }},
            QStringLiteral("Message"));
        // The user chose to keep the stored diagnosis, so nothing of this OK counts as saved.
        if (outcome == shared::SaveOutcome::KeptStored)
            return false;
    } catch (const his::db::SaveRefused& e) {
        MsgBox(e.message(), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        return false;
    } catch (const his::db::DbError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, QString());
        return false;
    }
    // Nothing was refused but no row was updated: no patient record has this id number.
    if (updated == 0) {
        MsgBox(QStringLiteral("PT Diagnosis not saved: the patient's record was not found."), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
        return false;
    }
    // The stored record becomes the read one, so a second OK compares against it rather than
    // against the earlier read.
    m_read = {code, storedOthers};
    m_readFor = idNum.trimmed();
    // The frame shows the diagnosis stored.
    if (catalogued) {
        txtPTDiagnosisID->setText(catalogued->Code);
        ShowName(*txtPTDiagnosis, catalogued->Diagnosis);
    }
    MsgBox(QStringLiteral("PT Diagnosis Successfully Saved!"), MsgBoxStyle::OKOnly,
           m_host.HostKind() == ChargeHostKind::Assessment ? QStringLiteral("Messag") : QStringLiteral("Message"));
    return true;
}

void PTDiagnosisFrame::FillPTDiagnosis(const QString& idNum)
{
    const std::optional<pd::StoredPTDiagnosis> stored = pd::PTDiagnosisOf(m_services.connection(), idNum);
    m_read = stored ? stored->record() : pd::PTDiagnosisRecord{};
    m_readFor = idNum.trimmed();
    const QString code = stored ? stored->Code : QString();
    // The code is compared untrimmed here; a missing record gives an empty code and an unticked
    // box.
    const bool others = code == kOthersCode;
    // The tick box's handler empties the boxes when it clears: the texts
    // are written after it.
    chkDiagnosisOthers->setChecked(others);
    // Called outright because toggled fires only on a change: an already-clear tick would
    // otherwise leave old texts in the boxes.
    chkDiagnosisOthers_Click();
    txtPTDiagnosisID->setText(code);
    ShowName(*txtPTDiagnosis, others ? kOthers : stored ? stored->Description : QString());
    // others is true only when a record was read, so stored is set here.
    txtDiagnosisOthers->setText(others ? stored->Others : QString());
}

void PTDiagnosisFrame::Clear()
{
    // With m_readFor empty, the next OK without a fill compares against an empty record.
    m_readFor.clear();
    // The tick box's handler empties the boxes and opens the code again.
    chkDiagnosisOthers->setChecked(false);
    chkDiagnosisOthers_Click();
}

void PTDiagnosisFrame::ApplyDiagnosisSwitch()
{
    const bool on = m_host.Context().IsAllowDiagnosis;
    // The tick and free text are hidden outright as well as the frame.
    setVisible(on);
    chkDiagnosisOthers->setVisible(on);
    txtDiagnosisOthers->setVisible(on);
}

QString PTDiagnosisFrame::Code() const
{
    // Both getters return the boxes' text untrimmed.
    return txtPTDiagnosisID->text();
}

QString PTDiagnosisFrame::Description() const
{
    return txtPTDiagnosis->text();
}

} // namespace charging::panel
