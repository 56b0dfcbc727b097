// The frames beside the charge grid (fee, doctors, PT diagnosis, therapist)
// and the doctor pickers: the requesting and referring doctors of the chart
// window and the receivable entry, the physiatrist of the cash assessment.
#include "charging/panel/ChargeEntryPanel.h"
#include "his/components/CodeSearch.h"
#include "his/db/DbError.h"
#include "shared/ProgramValues.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace charging::panel {

using his::components::CodeSearch;
using his::components::DoctorItem;

namespace {

// Hands key presses and focus-outs of one control to the panel's handlers.
class ControlHook : public QObject {
public:
    // onKey gets the typed character's code (0 for a key without one) and
    // the Qt key; it may change the code, or set it to 0 to drop the key.
    using KeyFn = std::function<void(int& keyAscii, int key)>;
    // onLeave answers False to keep the focus in the control.
    using LeaveFn = std::function<bool()>;

    ControlHook(QWidget* target, KeyFn onKey, LeaveFn onLeave = {})
        : QObject(target), m_onKey(std::move(onKey)), m_onLeave(std::move(onLeave))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_onKey) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            int ascii = text.size() == 1 ? int(text.front().unicode()) : 0;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                ascii = 13;
            const int before = ascii;
            m_onKey(ascii, key->key());
            if ((before != 0 && ascii == 0) || ascii < 0)
                return true;
            if (ascii != before && ascii != 0) {
                if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                    edit->insert(QString(QChar(ascii)));
                    return true;
                }
            }
            return false;
        }
        // Leaving for another control only: a pick list or another window
        // taking the focus is no leaving.
        if (event->type() == QEvent::FocusOut && m_onLeave && !m_inLeave
            && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            m_inLeave = true;
            const bool mayLeave = m_onLeave();
            m_inLeave = false;
            if (!mayLeave)
                if (auto* w = qobject_cast<QWidget*>(watched))
                    QMetaObject::invokeMethod(w, [w] { w->setFocus(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    KeyFn m_onKey;
    LeaveFn m_onLeave;
    bool m_inLeave = false;
};

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QGroupBox* frame(const QString& name, const QString& caption)
{
    auto* f = new QGroupBox(caption);
    f->setObjectName(name);
    return f;
}

// A name box that shows its text and takes no typing until code "0".
void lockName(QLineEdit* name)
{
    name->setReadOnly(true);
}

QHash<const ChargeEntryPanel*, QList<QPointer<QWidget>>>& allSideFrames()
{
    static QHash<const ChargeEntryPanel*, QList<QPointer<QWidget>>> frames;
    return frames;
}

QList<QPointer<QWidget>>& sideFrames(const ChargeEntryPanel* panel)
{
    return allSideFrames()[panel];
}

QString join(std::initializer_list<QString> parts)
{
    QString s;
    for (const QString& p : parts)
        s += p;
    return s;
}

} // namespace

// ---------------------------------------------------------------- controls

void ChargeEntryPanel::createSideControls()
{
    const ChargeHostKind kind = HostKind();
    const bool assessment = kind == ChargeHostKind::Assessment;
    QList<QPointer<QWidget>>& frames = sideFrames(this);

    // Professional fee.
    fmeProfFee = frame(QStringLiteral("fmeProfFee"), QStringLiteral("Professional Fee Entry"));
    if (assessment) {
        txtDoctorID = lineEdit(QStringLiteral("txtDoctorID"), fmeProfFee);
        txtDoctor = lineEdit(QStringLiteral("txtDoctor"), fmeProfFee);
    } else {
        txtPFID = lineEdit(QStringLiteral("txtPFID"), fmeProfFee);
        txtPF = lineEdit(QStringLiteral("txtPF"), fmeProfFee);
    }
    cmdPF = button(QStringLiteral("cmdPF"), QStringLiteral("..."), fmeProfFee);
    lblProfFee = new QLabel(QStringLiteral("Prof. Fee : "), fmeProfFee);
    lblProfFee->setObjectName(QStringLiteral("lblProfFee"));
    txtProfFee = lineEdit(QStringLiteral("txtProfFee"), fmeProfFee);
    cmdOk = button(QStringLiteral("cmdOk"), QStringLiteral("OK"), fmeProfFee);
    {
        auto* g = new QGridLayout(fmeProfFee);
        g->addWidget(feeCodeBox(), 0, 0);
        g->addWidget(cmdPF, 0, 1);
        g->addWidget(feeNameBox(), 0, 2, 1, 2);
        g->addWidget(lblProfFee, 1, 0, 1, 2, Qt::AlignRight);
        g->addWidget(txtProfFee, 1, 2);
        g->addWidget(cmdOk, 1, 3);
        g->setColumnStretch(2, 1);
    }
    // frmAssessment opens with the frame disabled (its patient pickers
    // enable it); frmReceivableEntry with OK disabled.
    fmeProfFee->setEnabled(!assessment);
    cmdOk->setEnabled(kind != ChargeHostKind::ReceivableEntry);
    frames << fmeProfFee;
    connect(cmdPF, &QPushButton::clicked, this, [this] { cmdPF_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    new ControlHook(feeCodeBox(), [this](int& k, int) { txtPFID_KeyPress(k); },
                    assessment || kind == ChargeHostKind::ReceivableEntry ? ControlHook::LeaveFn([this] { return txtPFID_Validate(); })
                                                                          : ControlHook::LeaveFn());
    if (kind != ChargeHostKind::Final)
        new ControlHook(txtProfFee, {}, [this] { return txtProfFee_Validate(); });

    if (assessment) {
        // The physiatrist.
        fraPhysiatrist = frame(QStringLiteral("fraPhysiatrist"), QStringLiteral("Physiatrist"));
        txtInfo1 = lineEdit(QStringLiteral("txtInfo(1)"), fraPhysiatrist);
        cmdDoctor = button(QStringLiteral("cmdDoctor"), QStringLiteral(".."), fraPhysiatrist);
        auto* h = new QHBoxLayout(fraPhysiatrist);
        h->addWidget(txtInfo1, 1);
        h->addWidget(cmdDoctor);
        frames << fraPhysiatrist;
        connect(cmdDoctor, &QPushButton::clicked, this, [this] { cmdDoctor_Click(); });
        // A name typed by hand belongs to no doctor's code.
        connect(txtInfo1, &QLineEdit::textEdited, this, [] { shared::Values().strDoctorCode = QStringLiteral("0"); });
        new ControlHook(txtInfo1, [this](int& k, int) {
            if (k == 13)
                cmdDoctor_Click();
            else if (k >= 32 || k == 8)
                shared::Values().strDoctorCode = QStringLiteral("0");
        });
    } else {
        // Requesting and referring doctors.
        fraRequestingDoctor = frame(QStringLiteral("fraRequestingDoctor"), QStringLiteral("Requesting Doctor"));
        txtDoctorID = lineEdit(QStringLiteral("txtDoctorID"), fraRequestingDoctor);
        cmdDoctor = button(QStringLiteral("cmdDoctor"), QStringLiteral(". . ."), fraRequestingDoctor);
        txtDoctor = lineEdit(QStringLiteral("txtDoctor"), fraRequestingDoctor);
        lockName(txtDoctor);
        auto* h = new QHBoxLayout(fraRequestingDoctor);
        h->addWidget(txtDoctorID);
        h->addWidget(cmdDoctor);
        h->addWidget(txtDoctor, 1);
        frames << fraRequestingDoctor;

        fraReferringDoctor = frame(QStringLiteral("fraReferringDoctor"), QStringLiteral("Referring Doctor"));
        txtReferringDocID = lineEdit(QStringLiteral("txtReferringDocID"), fraReferringDoctor);
        cmdReferring = button(QStringLiteral("cmdReferring"), QStringLiteral(". . ."), fraReferringDoctor);
        txtReferringDoc = lineEdit(QStringLiteral("txtReferringDoc"), fraReferringDoctor);
        lockName(txtReferringDoc);
        auto* r = new QHBoxLayout(fraReferringDoctor);
        r->addWidget(txtReferringDocID);
        r->addWidget(cmdReferring);
        r->addWidget(txtReferringDoc, 1);
        frames << fraReferringDoctor;

        connect(cmdDoctor, &QPushButton::clicked, this, [this] { cmdDoctor_Click(); });
        connect(cmdReferring, &QPushButton::clicked, this, [this] { cmdReferring_Click(); });
        new ControlHook(txtDoctorID, [this](int& k, int) { txtDoctorID_KeyPress(k); });
        new ControlHook(txtReferringDocID, [this](int& k, int) { txtReferringDocID_KeyPress(k); });
        if (kind == ChargeHostKind::Final)
            connect(txtDoctorID, &QLineEdit::textChanged, this, [this] { txtDoctorID_Change(); });
        connect(txtReferringDocID, &QLineEdit::textChanged, this, [this] { txtReferringDocID_Change(); });
    }

    // PT diagnosis.
    fraPTDiagnosis = frame(QStringLiteral("fraPTDiagnosis"), QStringLiteral("PT Diagnosis"));
    txtPTDiagnosisID = lineEdit(QStringLiteral("txtPTDiagnosisID"), fraPTDiagnosis);
    cmdPTDiagnosis = button(QStringLiteral("cmdPTDiagnosis"), QStringLiteral("..."), fraPTDiagnosis);
    txtPTDiagnosis = lineEdit(QStringLiteral("txtPTDiagnosis"), fraPTDiagnosis);
    txtPTDiagnosis->setReadOnly(true);
    cmdDiagnosis = button(QStringLiteral("cmdDiagnosis"), QStringLiteral("OK"), fraPTDiagnosis);
    chkDiagnosisOthers = new QCheckBox(QStringLiteral("If Others, please specify:"), fraPTDiagnosis);
    chkDiagnosisOthers->setObjectName(QStringLiteral("chkDiagnosisOthers"));
    txtDiagnosisOthers = lineEdit(QStringLiteral("txtDiagnosisOthers"), fraPTDiagnosis);
    txtDiagnosisOthers->setReadOnly(true);
    {
        auto* g = new QGridLayout(fraPTDiagnosis);
        g->addWidget(txtPTDiagnosisID, 0, 0);
        g->addWidget(cmdPTDiagnosis, 0, 1);
        g->addWidget(txtPTDiagnosis, 0, 2);
        g->addWidget(cmdDiagnosis, 0, 3);
        g->addWidget(chkDiagnosisOthers, 1, 0, 1, 2);
        g->addWidget(txtDiagnosisOthers, 1, 2, 1, 2);
        g->setColumnStretch(2, 1);
    }
    frames << fraPTDiagnosis;
    connect(cmdPTDiagnosis, &QPushButton::clicked, this, [this] { cmdPTDiagnosis_Click(); });
    connect(cmdDiagnosis, &QPushButton::clicked, this, [this] { cmdDiagnosis_Click(); });
    connect(chkDiagnosisOthers, &QCheckBox::toggled, this, [this] { chkDiagnosisOthers_Click(); });

    // Therapist.
    fraTechnician = frame(QStringLiteral("fraTechnician"), QStringLiteral("Physical Therapist"));
    cboTechnician = new QComboBox(fraTechnician);
    cboTechnician->setObjectName(QStringLiteral("cboTechnician"));
    cboTechnician->setEditable(true);
    cboTechnician->setInsertPolicy(QComboBox::NoInsert);
    (new QHBoxLayout(fraTechnician))->addWidget(cboTechnician);
    frames << fraTechnician;
    auto technicianKey = [this](int& k, int key) {
        cboTechnician_KeyDown(key);
        // Up and Down choose another therapist; any other key (the one that
        // locks the combo included) changes nothing.
        if (m_technicianLocked && key != Qt::Key_Up && key != Qt::Key_Down)
            k = -1;
    };
    new ControlHook(cboTechnician, technicianKey);
    if (cboTechnician->lineEdit())
        new ControlHook(cboTechnician->lineEdit(), technicianKey);
}

void ChargeEntryPanel::deleteUnplacedSideControls()
{
    QList<QPointer<QWidget>>& frames = sideFrames(this);
    for (const QPointer<QWidget>& f : frames)
        if (f && !f->parent())
            delete f.data();
    allSideFrames().remove(this);
}

void ChargeEntryPanel::sendTab()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &tab);
}

// ------------------------------------------------------------- name forms

QString ChargeEntryPanel::GivenNameForm(const DoctorItem& d)
{
    return join({QStringLiteral("DR. "), d.FirstName, QStringLiteral(" "), d.LastName});
}

QString ChargeEntryPanel::SurnameCommaForm(const DoctorItem& d)
{
    return join({QStringLiteral("DR. "), d.LastName, QStringLiteral(","), d.FirstName, QStringLiteral(" "), d.MiddleName});
}

QString ChargeEntryPanel::FeeForm(const DoctorItem& d)
{
    return join({d.LastName, QStringLiteral(" ,"), d.FirstName, QStringLiteral(" "), d.MiddleName});
}

// ----------------------------------------------------------------- pickers

bool ChargeEntryPanel::doctorSearch(const QString& text, bool setSearchMode)
{
    try {
        CodeSearch& search = codeSearch();
        if (setSearchMode)
            search.SearchMode = true;
        return search.SearchListing(text, CodeSearch::Doctor);
    } catch (const his::db::DbError& e) {
        message(e.message(), platform::ui::MsgBoxStyle::Critical, QString());
        return false;
    }
}

void ChargeEntryPanel::putDoctor(QLineEdit* code, QLineEdit* name, const QString& nameText, const QString& codeText)
{
    const bool was = m_writingDoctor;
    m_writingDoctor = true;
    name->setText(nameText);
    code->setText(codeText);
    m_writingDoctor = was;
}

void ChargeEntryPanel::cmdDoctor_Click()
{
    switch (HostKind()) {
    case ChargeHostKind::Final:
        if (doctorSearch(txtDoctorID->text(), true))
            putDoctor(txtDoctorID, txtDoctor, GivenNameForm(codeSearch().DoctorRecord), codeSearch().DoctorRecord.ResultCode);
        break;
    case ChargeHostKind::ReceivableEntry: {
        const QString name = txtDoctor->text();
        if (doctorSearch(name.isEmpty() ? QString() : name, false))
            putDoctor(txtDoctorID, txtDoctor, SurnameCommaForm(codeSearch().DoctorRecord),
                      codeSearch().DoctorRecord.ResultCode);
        break;
    }
    case ChargeHostKind::Assessment:
        // The physiatrist.
        if (doctorSearch(txtInfo1->text(), true)) {
            const DoctorItem d = codeSearch().DoctorRecord;
            txtInfo1->setText(FeeForm(d));
            shared::Values().strDoctorCode = d.ResultCode;
        }
        break;
    }
}

void ChargeEntryPanel::cmdReferring_Click()
{
    if (!txtReferringDocID)
        return;
    if (doctorSearch(txtReferringDocID->text(), true))
        putDoctor(txtReferringDocID, txtReferringDoc, GivenNameForm(codeSearch().DoctorRecord),
                  codeSearch().DoctorRecord.ResultCode);
}

namespace {
// Enter in a requesting or referring code box.
template <class Panel>
void enterInCodeBox(Panel& panel, QLineEdit* code, QLineEdit* name, int keyAscii, bool& found)
{
    found = false;
    if (keyAscii != 13)
        return;
    if (code->text() == QLatin1String("0")) {
        // A doctor typed by hand: the name box opens, the code stays "0".
        name->setEnabled(true);
        name->setReadOnly(false);
        name->setFocus();
        return;
    }
    found = true;
}
} // namespace

void ChargeEntryPanel::txtDoctorID_KeyPress(int& keyAscii)
{
    bool search = false;
    enterInCodeBox(*this, txtDoctorID, txtDoctor, keyAscii, search);
    if (search && doctorSearch(txtDoctorID->text(), true)) {
        putDoctor(txtDoctorID, txtDoctor, GivenNameForm(codeSearch().DoctorRecord), codeSearch().DoctorRecord.ResultCode);
        sendTab();
    }
}

void ChargeEntryPanel::txtReferringDocID_KeyPress(int& keyAscii)
{
    bool search = false;
    enterInCodeBox(*this, txtReferringDocID, txtReferringDoc, keyAscii, search);
    if (search && doctorSearch(txtReferringDocID->text(), true)) {
        putDoctor(txtReferringDocID, txtReferringDoc, GivenNameForm(codeSearch().DoctorRecord),
                  codeSearch().DoctorRecord.ResultCode);
        sendTab();
    }
}

void ChargeEntryPanel::txtDoctorID_Change()
{
    if (m_writingDoctor || HostKind() != ChargeHostKind::Final)
        return;
    if (txtDoctorID->text().isEmpty()) {
        txtDoctor->clear();
        return;
    }
    if (doctorSearch(txtDoctorID->text(), false))
        putDoctor(txtDoctorID, txtDoctor, GivenNameForm(codeSearch().DoctorRecord), codeSearch().DoctorRecord.ResultCode);
}

void ChargeEntryPanel::txtReferringDocID_Change()
{
    if (m_writingDoctor || !txtReferringDocID)
        return;
    if (txtReferringDocID->text().isEmpty()) {
        txtReferringDoc->clear();
        return;
    }
    if (doctorSearch(txtReferringDocID->text(), false))
        putDoctor(txtReferringDocID, txtReferringDoc, GivenNameForm(codeSearch().DoctorRecord),
                  codeSearch().DoctorRecord.ResultCode);
}

QString ChargeEntryPanel::PhysiatristCode() const
{
    return txtInfo1 ? shared::Values().strDoctorCode : QString();
}

} // namespace charging::panel
