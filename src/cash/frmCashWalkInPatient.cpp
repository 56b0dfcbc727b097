/*
 * Builds the cash-patient registration form, handles its keys, looks up town and civil-status
 * codes, derives the age from the birth date and saves the patient. Key presses reach
 * txtInfo_KeyPress and mskBirth_KeyPress through hooks; these make letters uppercase, move the
 * focus along m_fields, or run a code search through objCodeSearch2. A search that finds a code
 * keeps it in m_townCode or m_civilCode, and save() sends those codes. save() checks the names and
 * the birth date, calls sp_Add_PTCashPatient, keeps the new keys and last name, logs the click and
 * accepts the dialog. done() writes the closing log entry once, whichever way the window closes.
 */
#include "cash/frmCashWalkInPatient.h"
#include "cash/CashRules.h"
#include "cash/CashWindowKit.h"
#include "cash/frmCashWalkIn.h"
#include "charging/panel/ControlHook.h"
#include "his/components/CodeSearch.h"
#include "his/components/ColumnLimit.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/dates/DateWords.h"
#include "shared/userlog/LogRemark.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace cash {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using shared::Values;

frmCashWalkInPatient::frmCashWalkInPatient(Copy copy, QWidget* parent) : QDialog(parent), m_copy(copy)
{
    // The copy decides the object name here, the log texts below and, in save(), whether walk-in
    // values are written and the pick list opened.
    setObjectName(copy == Copy::WalkIn ? QStringLiteral("frmCashWalkInPatient") : QStringLiteral("frmCashPatient"));
    setWindowTitle(QStringLiteral("Register Cash Patient"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* form = new QFormLayout(this);
    // Traced from the rows below, the boxes are: 0 last name, 1 first name, 2 middle name, 3 age,
    // 4 street, 5 barangay, 6 town/province, 7 civil status.
    for (int i = 0; i < 8; ++i)
        txtInfo[i] = kit::Box(this, QStringLiteral("txtInfo(%1)").arg(i));
    mskBirth = kit::Box(this, QStringLiteral("mskBirth"));
    // The slashes are fixed; unfilled positions show as spaces.
    mskBirth->setInputMask(QStringLiteral("99/99/9999; "));
    platform::ui::TypeEmptyMaskFromStart(*mskBirth);
    // The age box takes at most two characters.
    txtInfo[3]->setMaxLength(2);
    // The names and the address stop typing at their column.
    his::components::LimitToColumn(*txtInfo[0], QStringLiteral("patient_data.tbmaster"), QStringLiteral("LastName"));
    his::components::LimitToColumn(*txtInfo[1], QStringLiteral("patient_data.tbmaster"), QStringLiteral("FirstName"));
    his::components::LimitToColumn(*txtInfo[2], QStringLiteral("patient_data.tbmaster"), QStringLiteral("MiddleName"));
    his::components::LimitToColumn(*txtInfo[4], QStringLiteral("patient_data.tbmaster"), QStringLiteral("Street"));
    his::components::LimitToColumn(*txtInfo[5], QStringLiteral("patient_data.tbmaster"), QStringLiteral("Barangay"));
    cmdTown = kit::Button(this, QStringLiteral("cmdTown"), QStringLiteral(".."));
    cmdCivil = kit::Button(this, QStringLiteral("cmdCivil"), QStringLiteral(".."));
    cboSex = new QComboBox(this);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    // Puts the text box, stretched, beside its lookup button in one form row.
    auto withButton = [this](QLineEdit* box, QPushButton* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(box, 1);
        h->addWidget(b);
        return h;
    };
    form->addRow(QStringLiteral("Lastname :"), txtInfo[0]);
    form->addRow(QStringLiteral("Firstname :"), txtInfo[1]);
    form->addRow(QStringLiteral("Middlename :"), txtInfo[2]);
    form->addRow(QStringLiteral("Date of Birth :"), mskBirth);
    form->addRow(QStringLiteral("Age :"), txtInfo[3]);
    form->addRow(QStringLiteral("St./House No. :"), txtInfo[4]);
    form->addRow(QStringLiteral("Barangay :"), txtInfo[5]);
    form->addRow(QStringLiteral("Town/Province :"), withButton(txtInfo[6], cmdTown));
    form->addRow(QStringLiteral("Civil Status :"), withButton(txtInfo[7], cmdCivil));
    form->addRow(QStringLiteral("Sex :"), cboSex);
    cmdOption[0] = kit::Button(this, QStringLiteral("cmdOption(0)"), QStringLiteral("&Save"));
    cmdOption[1] = kit::Button(this, QStringLiteral("cmdOption(1)"), QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOption[0]);
    buttons->addWidget(cmdOption[1]);
    form->addRow(buttons);

    // Enter and Tab go down the fields in the order they stand on screen, the
    // date of birth between the middle name and the age.
    m_fields = {txtInfo[0], txtInfo[1], txtInfo[2], mskBirth, txtInfo[3], txtInfo[4], txtInfo[5],
                txtInfo[6], txtInfo[7], cboSex};
    // Unlike m_fields, the Tab order includes the two lookup buttons and Save and Cancel, so Tab
    // reaches them while Enter skips them.
    const QList<QWidget*> tabs{txtInfo[0], txtInfo[1], txtInfo[2], mskBirth, txtInfo[3], txtInfo[4], txtInfo[5],
                               txtInfo[6], cmdTown, txtInfo[7], cmdCivil, cboSex, cmdOption[0], cmdOption[1]};
    // Chains each widget to the next, pair by pair.
    for (qsizetype i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);

    // Each hook captures its box's index, so txtInfo_KeyPress serves all eight boxes.
    for (int i = 0; i < 8; ++i)
        new charging::panel::ControlHook(this, txtInfo[i], [this, i](int& k, int) { txtInfo_KeyPress(i, k); });
    new charging::panel::ControlHook(this, mskBirth, [this](int& k, int) { mskBirth_KeyPress(k); });
    connect(cmdTown, &QPushButton::clicked, this, [this] { cmdTown_Click(); });
    connect(cmdCivil, &QPushButton::clicked, this, [this] { cmdCivil_Click(); });
    connect(cmdOption[0], &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption[1], &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}

frmCashWalkInPatient::~frmCashWalkInPatient() = default;

QString frmCashWalkInPatient::OpenText() const
{
    // The open and exit log texts name the copy; CancelText below logs "Cancel" for the walk-in
    // copy and "Exit" for the cash copy.
    return shared::LogRemark::Open(m_copy == Copy::WalkIn ? QStringLiteral("Register Cash Walk-In Patient")
                                                          : QStringLiteral("Register Cash Patient"));
}

QString frmCashWalkInPatient::ExitText() const
{
    return shared::LogRemark::Exit(m_copy == Copy::WalkIn ? QStringLiteral("Register Cash Walk-In Patient")
                                                          : QStringLiteral("Register Cash Patient"));
}

QString frmCashWalkInPatient::CancelText() const
{
    return shared::LogRemark::Click(m_copy == Copy::WalkIn ? QStringLiteral("Cancel") : QStringLiteral("Exit"));
}

void frmCashWalkInPatient::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The open log entry and the sex default happen at the first showing only, not when the window
    // is shown again.
    if (m_opened)
        return;
    m_opened = true;
    kit::LogRemark(OpenText());
    cboSex->setCurrentIndex(0);
}

void frmCashWalkInPatient::done(int result)
{
    // Every way out (Save, a confirmed Cancel, the close box, Esc) logs the
    // window's closing once.
    if (!m_closed) {
        m_closed = true;
        kit::LogRemark(ExitText());
    }
    // The log entry is written before the base class closes the dialog.
    QDialog::done(result);
}

void frmCashWalkInPatient::focusNext(QWidget* from)
{
    // A widget outside m_fields, or the last one (cboSex), leaves the focus where it is.
    const qsizetype at = m_fields.indexOf(from);
    if (at >= 0 && at + 1 < m_fields.size())
        m_fields[at + 1]->setFocus();
}

void frmCashWalkInPatient::txtInfo_KeyPress(int index, int& keyAscii)
{
    // Key code 0 is let through as already swallowed. Enter (13) is not in the kept set, so it too
    // moves on: typing "A" or Enter in the age box drops the key and focuses the street box.
    if (index == 3) {
        // The age box keeps Backspace, "." and "/" and the digits; any other
        // key moves on and is dropped.
        if (keyAscii == 8 || keyAscii == '.' || keyAscii == '/' || (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 0)
            return;
        keyAscii = 0;
        focusNext(txtInfo[3]);
        return;
    }
    if (keyAscii == 13) {
        keyAscii = 0;
        // Enter in the town box searches, and townSearch moves the focus only when a code is
        // found. The civil-status box moves on only after a successful search; the other boxes
        // move on at once.
        if (index == 6)
            townSearch(txtInfo[6]->text());
        else if (index == 7) {
            if (civilSearch(txtInfo[7]->text()))
                focusNext(txtInfo[7]);
        } else
            focusNext(txtInfo[index]);
        return;
    }
    // Every other key in the name, address, town and civil boxes is made uppercase before it is
    // typed.
    keyAscii = kit::AllUppers(keyAscii);
}

void frmCashWalkInPatient::mskBirth_KeyPress(int& keyAscii)
{
    // Only Enter is handled here; other keys go to the mask as typed.
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    if (computeAge())
        focusNext(mskBirth);
}

bool frmCashWalkInPatient::computeAge()
{
    const auto birth = BirthDateOf(mskBirth->text());
    // An empty birth date leaves the age as typed and lets the focus move on.
    if (!birth)
        return true;
    if (!birth->isValid()) {
        MsgBox(QStringLiteral("The date of birth is not a valid date (month/day/year)."), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
        // An impossible date is reported but still lets the focus move; save() refuses it.
        return true;
    }
    if (!birthDateAccepted(*birth))
        return false;
    // Whole years from the birth date to today's local date.
    txtInfo[3]->setText(QString::number(AgeInYears(*birth, QDate::currentDate())));
    return true;
}

bool frmCashWalkInPatient::birthDateAccepted(const QDate& birth)
{
    try {
        shared::PatientDateFacts facts(shared::ProgramConnection(), QString());
        // AcceptDate checks the date as a birth date against the facts read from the program
        // connection. It shows the given texts in the MM/dd/yyyy format and decides on the
        // mskBirth box when it refuses.
        return shared::AcceptDate({shared::DateKind::BirthDate, birth.startOfDay(),
                                   QStringLiteral("The date of birth is"), QStringLiteral("MM/dd/yyyy"),
                                   QStringLiteral("Enter the patient's date of birth, or clear it.")},
                                  facts, *mskBirth);
    } catch (const std::exception& e) {
        // A failure to read the facts counts as a refused date.
        kit::ShowError(QStringLiteral("Today's date could not be read"), e);
        return false;
    }
}

// The code search of `kind` for the typed text: true when a code was found
// or chosen; a search the database refused is told and counts as none.
static std::optional<bool> searchCodes(const QString& text, int kind)
{
    auto* codes = shared::Values().objCodeSearch2;
    try {
        // With no code search object set the result is false, which both callers report as a code
        // that does not exist.
        return codes && codes->SearchListing(text, kind);
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The codes could not be searched"), e);
        return std::nullopt;
    }
}

void frmCashWalkInPatient::townSearch(const QString& text)
{
    const std::optional<bool> found = searchCodes(text, his::components::CodeSearch::Address);
    if (!found)
        return;
    auto* codes = shared::Values().objCodeSearch2;
    if (*found) {
        // The code is kept for save(), and the box shows "Town, Province" trimmed, so the typed
        // search text is replaced.
        m_townCode = codes->AddressRecord.ResultCode;
        txtInfo[6]->setText(codes->AddressRecord.Town.trimmed() + QStringLiteral(", ")
                            + codes->AddressRecord.Province.trimmed());
        focusNext(txtInfo[6]);
        return;
    }
    MsgBox(QStringLiteral("Code not exist!"));
}

bool frmCashWalkInPatient::civilSearch(const QString& text)
{
    const std::optional<bool> found = searchCodes(text, his::components::CodeSearch::CivilStatus);
    if (!found)
        return false;
    auto* codes = shared::Values().objCodeSearch2;
    if (*found) {
        m_civilCode = codes->CivilStatusRecord.ResultCode;
        // Returns true so the caller moves the focus; townSearch moves it itself instead.
        txtInfo[7]->setText(codes->CivilStatusRecord.CivilStatus);
        return true;
    }
    MsgBox(QStringLiteral("Code not exist!"));
    return false;
}

void frmCashWalkInPatient::cmdTown_Click() { townSearch(txtInfo[6]->text()); }

void frmCashWalkInPatient::cmdCivil_Click()
{
    // The civil-status button searches with an empty text rather than the box's contents.
    if (civilSearch(QString()))
        focusNext(txtInfo[7]);
}

void frmCashWalkInPatient::cmdOption_Click(int index)
{
    if (index == 0) {
        save();
        return;
    }
    // Cancel asks first; only OK closes.
    if (MsgBox(QStringLiteral("Are you sure to close this program?"), MsgBoxStyle::Question | MsgBoxStyle::OKCancel,
               QStringLiteral("OPD Registration System"))
        != MsgBoxResult::OK)
        return;
    kit::LogRemark(CancelText());
    // close() goes through done(), so the cancel entry is logged before the exit entry.
    close();
}

void frmCashWalkInPatient::save()
{
    // Names that are only spaces count as empty.
    if (txtInfo[0]->text().trimmed().isEmpty() || txtInfo[1]->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the Patient`s lastname and firstname!"), MsgBoxStyle::OKOnly,
               QStringLiteral("Message"));
        txtInfo[0]->setFocus();
        return;
    }
    const auto birth = BirthDateOf(mskBirth->text());
    // An impossible date blocks the save; an empty one is allowed and sent as no date.
    if (birth && !birth->isValid()) {
        MsgBox(QStringLiteral("The date of birth is not a valid date (month/day/year). Correct it or clear it."),
               MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        mskBirth->setFocus();
        return;
    }
    // Checked again here because a date typed without pressing Enter never went through
    // computeAge.
    if (birth && !birthDateAccepted(*birth))
        return;
    his::db::clinical_area::CashPatient p;
    p.LastName = txtInfo[0]->text();
    p.FirstName = txtInfo[1]->text();
    p.MiddleName = txtInfo[2]->text();
    p.Street = txtInfo[4]->text();
    p.Barangay = txtInfo[5]->text();
    p.TownID = m_townCode;
    p.BirthDate = birth;
    p.Age = txtInfo[3]->text();
    // The combo's text is stored as one letter, "M" or "F".
    p.Sex = cboSex->currentText() == QLatin1String("Male") ? QStringLiteral("M") : QStringLiteral("F");
    p.CivilStatusID = m_civilCode;
    try {
        const auto made = his::db::clinical_area::sp_Add_PTCashPatient(shared::ProgramConnection(), p);
        // The new hospital number and id number come from the first row the procedure returns.
        m_hospNum = made.text(0, QStringLiteral("HospNum"));
        m_idNum = made.text(0, QStringLiteral("IdNum"));
    } catch (const std::exception& e) {
        // After a failure m_registered stays empty, so the opener sees no registration, and the
        // window stays open for a retry.
        kit::ShowError(QStringLiteral("The patient was not registered; nothing was saved"), e);
        return;
    }
    // Set only after a successful insert, to the last name exactly as typed.
    m_registered = txtInfo[0]->text();
    if (m_copy == Copy::WalkIn) {
        Values().strCurrentPatientType = QStringLiteral("W");
        Values().strSearchPatientName = *m_registered;
    }
    kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Save")));
    // accept() runs done(), so the exit log comes first. When the walk-in copy is asked to open
    // the list, it then shows the pick list modally over this window's parent on the new last
    // name, and save() returns only after that list closes.
    accept();
    if (m_copy == Copy::WalkIn && m_opensList) {
        frmCashWalkIn list(QStringLiteral("W"), *m_registered, parentWidget());
        platform::ui::showModal(list);
    }
}

} // namespace cash
