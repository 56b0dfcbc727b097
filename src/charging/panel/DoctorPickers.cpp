/*
 * Builds the doctor frames of one charge window according to its kind: the physiatrist box and
 * button for the cash assessment, or else the requesting and referring frames, each with a code
 * box, a search button and a name box. Lookups go through the services' shared CodeSearch, whose
 * DoctorRecord found() reads right after a successful SearchListing. putDoctor writes the name,
 * then the code, then tells that name's DoctorNameWatch which code the name was written for.
 * m_writingDoctor stops the code boxes' change handlers from searching again for a code putDoctor
 * is writing. judged lists the doctors of a save, and both MissingDoctor and DoctorChecks read
 * that list.
 */
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/ChargeServices.h"
#include "charging/panel/ControlHook.h"
#include "charging/panel/NamedControls.h"
#include "his/components/CodeSearch.h"
#include "his/dberror/DbError.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>


namespace charging::panel {

using his::components::CodeSearch;
using his::components::DoctorItem;

namespace {

// A frame of a code box, its search button and its name box, the name
// locked until the code "0". The code box also takes a name to search for,
// so only the name box is held to its column (the requesting doctor's, the
// one saved with the charges).
QGroupBox* doctorFrame(const QString& name, const QString& caption, QLineEdit*& code, QPushButton*& find,
                       QLineEdit*& doctor, const QString& codeName, const QString& buttonName, const QString& nameName,
                       bool savedName)
{
    // The frame is created without a parent; the window adopts it, or else the pickers' destructor
    // deletes it.
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(name);
    code = NamedBox(codeName, frame);
    find = NamedButton(buttonName, QStringLiteral(". . ."), frame);
    doctor = savedName ? ColumnBox(nameName, frame, QStringLiteral("billing.tbBillCharges"), QStringLiteral("DoctorName"))
                       : NamedBox(nameName, frame);
    // The name box stays read-only until enterInCodeBox opens it for the code "0".
    doctor->setReadOnly(true);
    KeepRoomFor(*doctor, kDoctorNameLetters);
    auto* h = new QHBoxLayout(frame);
    h->addWidget(code);
    h->addWidget(find);
    h->addWidget(doctor, 1);
    KeepNarrow(*code, *find, 5);
    return frame;
}

// Plain concatenation with no separators: all spacing in the name forms comes from their literals.
QString join(std::initializer_list<QString> parts)
{
    QString s;
    for (const QString& p : parts)
        s += p;
    return s;
}

// A frame no window placed goes with its pickers.
void deleteUnplaced(QGroupBox* frame)
{
    // A frame with a parent is deleted by Qt together with that parent. A null frame, for a kind
    // that has none, is skipped.
    if (frame && !frame->parent())
        delete frame;
}

} // namespace

DoctorPickers::DoctorPickers(ChargeHostKind kind, ChargeServices& services, QObject* parent)
    : QObject(parent), m_kind(kind), m_services(services)
{
    // The assessment returns early, so the requesting and referring members stay null; the
    // accessors and handlers check for that.
    if (kind == ChargeHostKind::Assessment) {
        fraPhysiatrist = new QGroupBox(QStringLiteral("Physiatrist"));
        fraPhysiatrist->setObjectName(QStringLiteral("fraPhysiatrist"));
        txtInfo1 = NamedBox(QStringLiteral("txtInfo(1)"), fraPhysiatrist);
        KeepRoomFor(*txtInfo1, kDoctorNameLetters);
        cmdDoctor = NamedButton(QStringLiteral("cmdDoctor"), QStringLiteral(".."), fraPhysiatrist);
        auto* h = new QHBoxLayout(fraPhysiatrist);
        h->addWidget(txtInfo1, 1);
        h->addWidget(cmdDoctor);
        connect(cmdDoctor, &QPushButton::clicked, this, [this] { cmdDoctor_Click(); });
        // A name typed by hand belongs to no doctor's code.
        connect(txtInfo1, &QLineEdit::textEdited, this, [] { shared::Values().strDoctorCode = QStringLiteral("0"); });
        // No code box is given: the physiatrist's code is kept in the program's strDoctorCode.
        m_physiatristName = new shared::DoctorNameWatch(txtInfo1, nullptr, true, this);
        // Enter searches; a name typed by hand is upper-cased as it comes.
        new ControlHook(this, txtInfo1, [this](int& k, int) {
            // Enter is swallowed (k set to 0) and starts the search instead.
            if (k == 13) {
                k = 0;
                cmdDoctor_Click();
                return;
            }
            // Printable keys and Backspace (8) mean the name is being edited by hand, so the code
            // drops to "0" at once, as textEdited also does.
            if (k >= 32 || k == 8)
                shared::Values().strDoctorCode = QStringLiteral("0");
            k = platform::ui::AllUppers(k);
        });
        return;
    }
    fraRequestingDoctor = doctorFrame(QStringLiteral("fraRequestingDoctor"), QStringLiteral("Requesting Doctor"), txtDoctorID,
                                      cmdDoctor, txtDoctor, QStringLiteral("txtDoctorID"), QStringLiteral("cmdDoctor"),
                                      QStringLiteral("txtDoctor"), true);
    fraReferringDoctor = doctorFrame(QStringLiteral("fraReferringDoctor"), QStringLiteral("Referring Doctor"),
                                     txtReferringDocID, cmdReferring, txtReferringDoc, QStringLiteral("txtReferringDocID"),
                                     QStringLiteral("cmdReferring"), QStringLiteral("txtReferringDoc"), false);
    m_requestingName = new shared::DoctorNameWatch(txtDoctor, txtDoctorID, true, this);
    m_referringName = new shared::DoctorNameWatch(txtReferringDoc, txtReferringDocID, true, this);
    connect(cmdDoctor, &QPushButton::clicked, this, [this] { cmdDoctor_Click(); });
    connect(cmdReferring, &QPushButton::clicked, this, [this] { cmdReferring_Click(); });
    new ControlHook(this, txtDoctorID, [this](int& k, int) { txtDoctorID_KeyPress(k); });
    new ControlHook(this, txtReferringDocID, [this](int& k, int) { txtReferringDocID_KeyPress(k); });
    // Only the chart window looks up the requesting code as it changes; the referring code is
    // looked up in every kind that has it.
    if (kind == ChargeHostKind::Final)
        connect(txtDoctorID, &QLineEdit::textChanged, this, [this] { txtDoctorID_Change(); });
    connect(txtReferringDocID, &QLineEdit::textChanged, this, [this] { txtReferringDocID_Change(); });
}

DoctorPickers::~DoctorPickers()
{
    deleteUnplaced(fraRequestingDoctor);
    deleteUnplaced(fraReferringDoctor);
    deleteUnplaced(fraPhysiatrist);
}

// ------------------------------------------------------------- name forms

QString DoctorPickers::GivenNameForm(const DoctorItem& d)
{
    return join({QStringLiteral("DR. "), d.FirstName, QStringLiteral(" "), d.LastName});
}

QString DoctorPickers::SurnameCommaForm(const DoctorItem& d)
{
    return join({QStringLiteral("DR. "), d.LastName, QStringLiteral(","), d.FirstName, QStringLiteral(" "), d.MiddleName});
}

QString DoctorPickers::FeeForm(const DoctorItem& d)
{
    return join({d.LastName, QStringLiteral(" ,"), d.FirstName, QStringLiteral(" "), d.MiddleName});
}

// ----------------------------------------------------------------- pickers

bool DoctorPickers::search(const QString& text, bool setSearchMode)
{
    try {
        CodeSearch& codes = m_services.codeSearch();
        // With false, the shared CodeSearch keeps whatever mode it was last given; the receivable
        // entry's name search and the change handlers pass false.
        if (setSearchMode)
            codes.SearchMode = true;
        return codes.SearchListing(text, CodeSearch::Doctor);
    } catch (const his::db::DbError& e) {
        // A database error is shown and counted as no doctor found.
        platform::ui::MsgBox(e.message(), platform::ui::MsgBoxStyle::Critical, QString());
        return false;
    }
}

const DoctorItem& DoctorPickers::found() const
{
    // Holds the result of the last search, so it is read only right after search returned true.
    return m_services.codeSearch().DoctorRecord;
}

void DoctorPickers::putDoctor(QLineEdit* code, QLineEdit* name, const QString& nameText, const QString& codeText)
{
    // The old value is restored rather than reset, so a call made while the flag is already set
    // leaves it set.
    const bool was = m_writingDoctor;
    m_writingDoctor = true;
    ShowFound(*name, nameText);
    // setText fires textChanged, and changeOfCodeBox returns at once because the flag is set.
    code->setText(codeText);
    watchOf(name)->Written(codeText);
    m_writingDoctor = was;
}

shared::DoctorNameWatch* DoctorPickers::watchOf(const QLineEdit* name) const
{
    // Any box other than txtDoctor maps to the referring watch; callers pass only the two name
    // boxes.
    return name == txtDoctor ? m_requestingName : m_referringName;
}

void DoctorPickers::cmdDoctor_Click()
{
    // The chart window searches by the typed code and shows "DR. First Last". The receivable entry
    // searches by the typed name and shows "DR. Last,First Middle". The assessment searches by the
    // physiatrist's box.
    switch (m_kind) {
    case ChargeHostKind::Final:
        if (search(txtDoctorID->text(), true))
            putDoctor(txtDoctorID, txtDoctor, GivenNameForm(found()), found().ResultCode);
        break;
    case ChargeHostKind::ReceivableEntry:
        if (search(txtDoctor->text(), false))
            putDoctor(txtDoctorID, txtDoctor, SurnameCommaForm(found()), found().ResultCode);
        break;
    case ChargeHostKind::Assessment:
        // The physiatrist; its code is the program's strDoctorCode.
        if (search(txtInfo1->text(), true))
            SetPhysiatrist(found().ResultCode, FeeForm(found()));
        break;
    }
}

void DoctorPickers::cmdReferring_Click()
{
    // In the assessment the referring box is null, so nothing happens.
    if (txtReferringDocID && search(txtReferringDocID->text(), true))
        putDoctor(txtReferringDocID, txtReferringDoc, GivenNameForm(found()), found().ResultCode);
}

void DoctorPickers::enterInCodeBox(QLineEdit* code, QLineEdit* name, int keyAscii)
{
    if (keyAscii != 13)
        return;
    // Only the exact text "0" opens the name box; " 0" is searched like any other code.
    if (code->text() == QLatin1String("0")) {
        // A doctor typed by hand: the name box opens, the code stays "0",
        // and the name it shows is the user's to keep or type anew.
        watchOf(name)->Written(code->text());
        name->setEnabled(true);
        name->setReadOnly(false);
        name->setFocus();
        return;
    }
    // When a doctor is found, the Tab moves the focus on from the code box; when none is found,
    // the boxes and the focus stay as they are.
    if (search(code->text(), true)) {
        putDoctor(code, name, GivenNameForm(found()), found().ResultCode);
        SendTab();
    }
}

void DoctorPickers::txtDoctorID_KeyPress(int& keyAscii)
{
    enterInCodeBox(txtDoctorID, txtDoctor, keyAscii);
}

void DoctorPickers::txtReferringDocID_KeyPress(int& keyAscii)
{
    enterInCodeBox(txtReferringDocID, txtReferringDoc, keyAscii);
}

void DoctorPickers::changeOfCodeBox(QLineEdit* code, QLineEdit* name)
{
    if (m_writingDoctor)
        return;
    // Emptying the code box also empties its name box.
    if (code->text().isEmpty()) {
        name->clear();
        return;
    }
    // When nothing matches, the name box keeps what it showed.
    if (search(code->text(), false))
        putDoctor(code, name, GivenNameForm(found()), found().ResultCode);
}

void DoctorPickers::txtDoctorID_Change()
{
    if (m_kind == ChargeHostKind::Final)
        changeOfCodeBox(txtDoctorID, txtDoctor);
}

void DoctorPickers::txtReferringDocID_Change()
{
    if (txtReferringDocID)
        changeOfCodeBox(txtReferringDocID, txtReferringDoc);
}

QString DoctorPickers::RequestingDoctorID() const
{
    return txtDoctorID ? txtDoctorID->text() : QString();
}

QString DoctorPickers::RequestingDoctorName() const
{
    return txtDoctor ? txtDoctor->text() : QString();
}

QString DoctorPickers::ReferringDoctorID() const
{
    return txtReferringDocID ? txtReferringDocID->text() : QString();
}

QString DoctorPickers::PhysiatristCode() const
{
    // The code is program-wide; windows without the physiatrist frame get an empty code instead.
    return txtInfo1 ? shared::Values().strDoctorCode : QString();
}

void DoctorPickers::SetPhysiatrist(const QString& code, const QString& name)
{
    if (!txtInfo1)
        return;
    txtInfo1->setText(name);
    // setText does not emit textEdited, so the code written next is not reset to "0" by the
    // hand-typing handler.
    shared::Values().strDoctorCode = code;
    m_physiatristName->Written(code);
}

shared::DoctorShown DoctorPickers::Requesting() const
{
    // Kinds without this frame have no watch and report a default DoctorShown.
    return m_requestingName ? m_requestingName->Shown(RequestingDoctorID()) : shared::DoctorShown{};
}

shared::DoctorShown DoctorPickers::Referring() const
{
    return m_referringName ? m_referringName->Shown(ReferringDoctorID()) : shared::DoctorShown{};
}

shared::DoctorShown DoctorPickers::Physiatrist() const
{
    return m_physiatristName ? m_physiatristName->Shown(PhysiatristCode()) : shared::DoctorShown{};
}

std::vector<DoctorPickers::Judged> DoctorPickers::judged(bool physiatristRequired) const
{
    using platform::ui::MsgBoxStyle;
    // The assessment has one entry, the physiatrist. The other kinds have two: the requesting
    // doctor, which is required, and the referring one, which is optional and has an empty
    // message.
    if (txtInfo1)
        return {{{QStringLiteral("physiatrist"), physiatristRequired, true},
                 Physiatrist(),
                 {QStringLiteral("Can't Save Incomplete Data!"), MsgBoxStyle::Critical, QStringLiteral("Message")}}};
    return {{{QStringLiteral("requesting doctor"), true, true},
             Requesting(),
             {QStringLiteral("Enter requesting doctor before saving."), MsgBoxStyle::Information, QStringLiteral("MEssage")}},
            {{QStringLiteral("referring doctor"), false, true}, Referring(), {}}};
}

std::optional<ChargeMessage> DoctorPickers::MissingDoctor(bool physiatristRequired) const
{
    // The first doctor missing, in judged order, gives the message, so the requesting doctor is
    // told before the referring one.
    for (const Judged& d : judged(physiatristRequired))
        if (shared::DoctorMissing(d.part, d.shown))
            return d.missing;
    return std::nullopt;
}

his::db::SaveChecks DoctorPickers::DoctorChecks(bool physiatristRequired) const
{
    his::db::SaveChecks checks;
    // A check is added for each doctor, whether or not it is shown as missing.
    for (const Judged& d : judged(physiatristRequired))
        checks.add(shared::DoctorSaveCheck(d.part, d.shown));
    return checks;
}

void DoctorPickers::SetRequestingDoctor(const QString& code, const QString& name)
{
    if (!txtDoctorID)
        return;
    // m_writingDoctor is not set here, so in the chart window the change handler does search for
    // this code.
    txtDoctorID->setText(code);
    ShowFound(*txtDoctor, name);
    m_requestingName->Written(code);
}

void DoctorPickers::ClearRequestingDoctor()
{
    if (!txtDoctorID)
        return;
    // Clearing the code afterwards makes the change handler see an empty code and clear the name
    // again.
    txtDoctor->clear();
    txtDoctorID->clear();
}

} // namespace charging::panel
