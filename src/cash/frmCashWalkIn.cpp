/*
 * Builds the cash and walk-in patient pick list and drives it. On the first showing it searches
 * once with the opener's kind and name, binding clsRehabilitation().PatientList into the grid; the
 * search box and Search list again with the typed text. A double-click or a typed key on an
 * enabled grid row reads that row into a CashPick and checks it against the cash-basis rule. If it
 * passes, the pick's room class is settled, the program-wide values are written and the dialog is
 * accepted, leaving the pick in m_picked. Register opens the walk-in registration modally; after a
 * save it sets m_patientType and m_searchName, which the next search reads.
 */
#include "cash/frmCashWalkIn.h"
#include "cash/CashRules.h"
#include "cash/CashWindowKit.h"
#include "cash/frmCashWalkInPatient.h"
#include "charging/panel/ControlHook.h"
#include "his/db/Connection.h"
#include "his/db/PatientKeys.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cash {

using platform::ui::MsgBox;

frmCashWalkIn::frmCashWalkIn(const QString& patientType, const QString& searchName, QWidget* parent)
    : QDialog(parent), m_patientType(patientType), m_searchName(searchName)
{
    setObjectName(QStringLiteral("frmCashWalkIn"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("PATIENT'S LIST "), this);
    heading->setObjectName(QStringLiteral("Label2"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    layout->addWidget(heading, 0, 0, 1, 3);
    txtCash = kit::Box(this, QStringLiteral("txtCash"));
    cmdSearch = kit::Button(this, QStringLiteral("cmdSearch"), QStringLiteral("Search"));
    layout->addWidget(txtCash, 1, 0, 1, 2);
    layout->addWidget(cmdSearch, 1, 2);
    MSHFlexCash = new platform::ui::FlexGrid(this);
    MSHFlexCash->setObjectName(QStringLiteral("MSHFlexCash"));
    MSHFlexCash->setMinimumSize(760, 260);
    layout->addWidget(MSHFlexCash, 2, 0, 1, 3);
    cmdRegister = kit::Button(this, QStringLiteral("cmdRegister"), QStringLiteral("&Register"));
    Command1 = kit::Button(this, QStringLiteral("Command1"), QStringLiteral("&Close"));
    layout->addWidget(cmdRegister, 3, 1);
    layout->addWidget(Command1, 3, 2);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdRegister, &QPushButton::clicked, this, [this] { cmdRegister_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(MSHFlexCash, &platform::ui::FlexGrid::DblClick, this, [this] { MSHFlexCash_DblClick(); });
    MSHFlexCash->setKeysActedOn(platform::ui::AnyTypedKey);
    // Because the grid is set to act on any typed key, a key with a positive code picks the
    // current row just as a double-click does.
    connect(MSHFlexCash, &platform::ui::FlexGrid::KeyPress, this, [this](int k, const QString&) {
        if (k > 0)
            MSHFlexCash_DblClick();
    });
    // The hook hands txtCash_KeyPress the key code by reference, so the handler can swallow the
    // key (set it to 0) or replace it.
    new charging::panel::ControlHook(this, txtCash, [this](int& k, int) { txtCash_KeyPress(k); });
}

void frmCashWalkIn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every showing; m_loaded in Form_Load keeps the opening search to the first one.
    Form_Load();
}

his::db::Connection& frmCashWalkIn::conn() const { return shared::ProgramConnection(); }

void frmCashWalkIn::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    listAsOpened();
}

void frmCashWalkIn::listAsOpened()
{
    // The search disables Register at its end, so walk-in mode must enable Register after it, not
    // before.
    cmdSearch_Click();
    if (m_patientType == QLatin1String("W"))
        cmdRegister->setEnabled(true);
}

void frmCashWalkIn::cmdSearch_Click()
{
    // A search that found nobody disabled the grid; each new search starts with it enabled.
    MSHFlexCash->setEnabled(true);
    MSHFlexCash->Clear();
    MSHFlexCash->setRows(2);
    MSHFlexCash->setCols(5);
    MSHFlexCash->setFormatString(QStringLiteral(" |<HOSP. #|<PATIENT NAME                  |<ADM. DATE "));
    // Column 0 gets a width of 1, so the blank leading column all but disappears; the other widths
    // are starting sizes that FitColumnsToText may widen.
    const int widths[] = {1, 1200, 1000, 3000, 1000};
    try {
        // The bound rows are read back by MSHFlexCash_DblClick as hospital number, id number and
        // name in columns 1 to 3, and doctor code and name in columns 5 and 6. A failed query is
        // reported and leaves the cleared two-row grid.
        MSHFlexCash->bindRows(shared::clsRehabilitation().PatientList(m_searchName, ListKindOf(m_patientType)));
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The patients could not be listed"), e);
    }
    for (int c = 0; c < 5; ++c)
        MSHFlexCash->setColWidth(c, widths[c]);
    // A list with only its header row gets one blank row and a disabled grid, so a click or a key
    // on it picks nothing.
    if (MSHFlexCash->Rows() < 2) {
        MSHFlexCash->setRows(2);
        MSHFlexCash->setEnabled(false);
    }
    // A name, a number or a date the widths would cut is shown whole.
    MSHFlexCash->FitColumnsToText();
    // The first data row is selected, so a key typed at once picks the top patient.
    MSHFlexCash->setRow(1);
    cmdRegister->setEnabled(false);
}

void frmCashWalkIn::txtCash_KeyPress(int& keyAscii)
{
    // m_searchName takes the box's text as it stands when the key arrives; Enter is swallowed and
    // searches with that text, and any other key is made uppercase.
    m_searchName = txtCash->text();
    if (keyAscii == 13) {
        keyAscii = 0;
        cmdSearch_Click();
        return;
    }
    keyAscii = kit::AllUppers(keyAscii);
}

void frmCashWalkIn::MSHFlexCash_DblClick()
{
    // A disabled grid means the list found nobody.
    if (!MSHFlexCash->isEnabled())
        return;
    const int row = MSHFlexCash->Row();
    CashPick pick;
    pick.HospNum = MSHFlexCash->TextMatrix(row, 1);
    pick.IdNum = MSHFlexCash->TextMatrix(row, 2);
    pick.PatientName = MSHFlexCash->TextMatrix(row, 3);
    pick.DoctorCode = MSHFlexCash->TextMatrix(row, 5);
    pick.DoctorName = MSHFlexCash->TextMatrix(row, 6);
    if (pick.HospNum.trimmed().isEmpty() && pick.IdNum.trimmed().isEmpty())
        return;  // the empty row of a list without patients
    auto& v = shared::Values();
    try {
        std::optional<bool> okey;
        // OkeyPT is read only for an admission number, and not when the client name is "DOV";
        // otherwise okey stays empty and CashBasisRefusal decides from the id and client name
        // alone.
        if (his::db::IsAdmissionNumber(pick.IdNum) && v.strClientName.trimmed() != QLatin1String("DOV"))
            okey = his::db::clinical_area::OkeyPTOf(conn(), pick.IdNum);
        if (const auto refusal = CashBasisRefusal(pick.IdNum, v.strClientName, okey)) {
            // A refused pick writes nothing and leaves the list open.
            MsgBox(refusal->Text, refusal->Style, refusal->Title);
            return;
        }
        std::optional<QString> admissionClass;
        if (his::db::IsAdmissionNumber(pick.IdNum)) {
            const QString cls = shared::GetRoomClass(conn(), pick.IdNum.trimmed());
            // An empty room class is left as no value, so RoomClassOfPick decides as it does for a
            // non-admission.
            if (!cls.isEmpty())
                admissionClass = cls;
        }
        pick.RoomClass = RoomClassOfPick(pick.IdNum, admissionClass);
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The patient could not be checked"), e);
        return;
    }
    v.strCurrentHospNum = pick.HospNum;
    v.strCurrentIdNum = pick.IdNum;
    v.strDoctorCode = pick.DoctorCode;
    // An empty room class leaves the previous strRoomClass as it was.
    if (!pick.RoomClass.isEmpty())
        v.strRoomClass = pick.RoomClass;
    // m_picked is set before accept, so the opener finds the pick through Picked() once the dialog
    // closes.
    m_picked = pick;
    accept();
}

void frmCashWalkIn::cmdRegister_Click()
{
    // The registration opens over the list; once the walk-in is saved the
    // list shows the walk-ins of the new patient's last name.
    frmCashWalkInPatient registration(frmCashWalkInPatient::Copy::WalkIn, this);
    platform::ui::showModal(registration);
    // No last name means the registration was cancelled or failed; the list stays as it was.
    if (!registration.RegisteredLastName())
        return;
    auto& v = shared::Values();
    // The program-wide values and this dialog's own kind and name are both moved to walk-in and
    // the new last name, so the new list and later openers agree.
    v.strCurrentPatientType = QStringLiteral("W");
    v.strSearchPatientName = *registration.RegisteredLastName();
    m_patientType = QStringLiteral("W");
    m_searchName = v.strSearchPatientName;
    // The list comes back as a walk-in list opens, Register offered again
    // for the next walk-in.
    listAsOpened();
}

// Close rejects the dialog, and m_picked stays empty.
void frmCashWalkIn::Command1_Click() { reject(); }

} // namespace cash
