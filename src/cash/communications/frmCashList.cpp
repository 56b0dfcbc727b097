/*
 * Finds the patient for a chosen cash communication and opens the charge entry. Search lists
 * patients of the type the option buttons pick (1 in-patient, 2 out-patient, 3 cash patient),
 * matched against the name box. Register opens walk-in registration and then searches again. A
 * double-click builds a CashPatientFill through FillForCurrentRow, which also sets the
 * program-wide current-patient values. It then checks the user's charging right, closes this list
 * and shows frmCash with the fill. The grid starts empty, and nothing is listed until a search
 * runs.
 */
#include "cash/communications/frmCashList.h"
#include "cash/CashWindowKit.h"
#include "cash/communications/frmCash.h"
#include "cash/frmCashWalkInPatient.h"
#include "charging/panel/ControlHook.h"
#include "his/components/CodeSearch.h"
#include "his/components/PatientSearch.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/rights/RightGuard.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace cash {

using platform::ui::MsgBox;
using shared::Values;
namespace ca = his::db::clinical_area;

// The code is trimmed and read as a number: " 2" gives "MARRIED" and "5" gives "DIVORCED". "6",
// "-1" or text that is not a number give "".
QString CashCivilStatusText(const QString& code)
{
    static const char* const texts[] = {"CHILD", "SINGLE", "MARRIED", "WIDOW", "SEPARATED", "DIVORCED"};
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 5 ? QString::fromLatin1(texts[n]) : QString();
}

namespace {

// An invalid date becomes an empty text rather than a formatted one.
QString dateText(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); }

void noRecords() { MsgBox(QStringLiteral("No Records Found!"), platform::ui::MsgBoxStyle::OKOnly); }

// The default doctor of a cash-patient charge, when the code search knows it.
void setDefaultDoctor(CashPatientFill& fill)
{
    auto* codes = Values().objCodeSearch2;
    // The doctor listing is searched with a fixed text. With no search object or no result, the
    // fill's doctor stays empty. A result is also kept as the program-wide doctor code.
    if (!codes || !codes->SearchListing(QStringLiteral("295"), his::components::CodeSearch::Doctor))
        return;
    const auto& d = codes->DoctorRecord;
    fill.DoctorName = kit::DoctorText(d.LastName, d.FirstName, d.MiddleName);
    fill.DoctorCode = d.ResultCode;
    Values().strDoctorCode = d.ResultCode;
}

} // namespace

frmCashList::frmCashList(const QString& name, const QString& reference, QWidget* parent)
    : QDialog(parent), m_reference(reference)
{
    setObjectName(QStringLiteral("frmCashList"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtCash = kit::Box(this, QStringLiteral("txtCash"));
    txtCash->setText(name);
    cmdSearch = kit::Button(this, QStringLiteral("cmdSearch"), QStringLiteral("&Search"));
    cmdRegister = kit::Button(this, QStringLiteral("cmdRegister"), QStringLiteral("&Register"));
    layout->addWidget(txtCash, 0, 0);
    layout->addWidget(cmdSearch, 0, 1);
    layout->addWidget(cmdRegister, 0, 2);
    auto* types = new QGroupBox(QStringLiteral("Patient Type"), this);
    auto* typeRow = new QHBoxLayout(types);
    const char* captions[] = {"In Patient", "Out Patient", "Cash Patient"};
    for (int i = 0; i < 3; ++i) {
        optType[i] = new QRadioButton(QString::fromLatin1(captions[i]), types);
        optType[i]->setObjectName(QStringLiteral("optType(%1)").arg(i));
        typeRow->addWidget(optType[i]);
    }
    // In Patient is the type chosen at the start.
    optType[0]->setChecked(true);
    layout->addWidget(types, 1, 0, 1, 3);
    MSHFlexCash = new platform::ui::FlexGrid(this);
    MSHFlexCash->setObjectName(QStringLiteral("MSHFlexCash"));
    MSHFlexCash->setMinimumSize(540, 260);
    MSHFlexCash->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(MSHFlexCash, 2, 0, 1, 3);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdRegister, &QPushButton::clicked, this, [this] { cmdRegister_Click(); });
    connect(MSHFlexCash, &platform::ui::FlexGrid::DblClick, this, [this] { MSHFlexCash_DblClick(); });
    new charging::panel::ControlHook(this, txtCash, [this](int& k, int) { txtCash_KeyPress(k); });
}

frmCashList::~frmCashList() = default;

void frmCashList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

void frmCashList::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Only the grid headings are laid out; the name handed in is not searched until Search, Enter
    // or Register runs.
    layOutGrid();
}

void frmCashList::layOutGrid()
{
    MSHFlexCash->setEnabled(true);
    MSHFlexCash->Clear();
    MSHFlexCash->setRows(2);
    MSHFlexCash->setCols(5);
    MSHFlexCash->setFormatString(QStringLiteral(" |<HOSP. #|<ADM. # |<PATIENT NAME                  |<ADM. DATE "));
    const int widths[] = {1, 1200, 1200, 4000, 1500};
    for (int c = 0; c < 5; ++c)
        MSHFlexCash->setColWidth(c, widths[c]);
}

QString frmCashList::typeCode() const
{
    // The option buttons map to "1", "2" and "3" in order; it falls to "3" when neither of the
    // first two is checked.
    return optType[0]->isChecked() ? QStringLiteral("1") : optType[1]->isChecked() ? QStringLiteral("2") : QStringLiteral("3");
}

void frmCashList::cmdSearch_Click()
{
    // The grid is reset and re-enabled first, so a search that follows an empty one can list and
    // enable it again.
    layOutGrid();
    try {
        MSHFlexCash->bindRows(shared::clsRehabilitation().PatientList(txtCash->text().trimmed(), typeCode()));
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The patients could not be listed"), e);
    }
    MSHFlexCash->setFormatString(QStringLiteral(" |<HOSP. #|<ADM. # |<PATIENT NAME                  |<ADM. DATE "));
    // With no patients, one blank data row is kept and the grid disabled, so a double-click does
    // nothing.
    if (MSHFlexCash->Rows() < 2) {
        MSHFlexCash->setRows(2);
        MSHFlexCash->setEnabled(false);
    }
    MSHFlexCash->setRow(1);
}

void frmCashList::txtCash_KeyPress(int& keyAscii)
{
    // Enter is swallowed and searches; every other key is turned to its capital.
    if (keyAscii == 13) {
        keyAscii = 0;
        cmdSearch_Click();
        return;
    }
    keyAscii = kit::AllUppers(keyAscii);
}

void frmCashList::cmdRegister_Click()
{
    frmCashWalkInPatient registration(frmCashWalkInPatient::Copy::Cash, this);
    platform::ui::showModal(registration);
    // A registered patient's last name goes into the box and the cash-patient type is chosen, so
    // the search below looks among cash patients. With no registration, the previous name and type
    // are searched again.
    if (const auto& last = registration.RegisteredLastName()) {
        txtCash->setText(*last);
        optType[2]->setChecked(true);
    }
    cmdSearch_Click();
}

std::optional<CashPatientFill> frmCashList::FillForCurrentRow()
{
    const int row = MSHFlexCash->Row();
    const QString hospNum = MSHFlexCash->TextMatrix(row, 1);
    const QString idNum = MSHFlexCash->TextMatrix(row, 2);
    auto& v = Values();
    // These program-wide values are set before any lookup, and they stay set even when the patient
    // is then refused.
    v.strCurrentHospNum = hospNum;
    v.strCurrentIdNum = idNum;
    CashPatientFill fill;
    fill.Reference = m_reference;
    auto& conn = shared::ProgramConnection();
    // A registered cash patient is read straight from the database by hospital number, and is
    // given type "O" and room "OPD".
    if (optType[2]->isChecked()) {
        const auto info = ca::sp_GetPTCashInfo(conn, hospNum.trimmed());
        if (info.isEmpty()) {
            noRecords();
            return std::nullopt;
        }
        v.strCurrentPatientType = QStringLiteral("O");
        fill.PatientType = v.strCurrentPatientType;
        fill.LastName = info.text(0, QStringLiteral("LastName")).trimmed();
        fill.FirstName = info.text(0, QStringLiteral("FirstName")).trimmed();
        fill.MiddleName = info.text(0, QStringLiteral("MiddleName")).trimmed();
        fill.Room = QStringLiteral("OPD");
        fill.Age = info.text(0, QStringLiteral("Age"));
        fill.HospNum = v.strCurrentHospNum;
        fill.IdNum = v.strCurrentIdNum;
        fill.Sex = info.text(0, QStringLiteral("Sex"));
        // Here civilstatusid is a code turned into text; the other branch takes the CivilStatus
        // column as text as it is.
        fill.CivilStatus = CashCivilStatusText(info.text(0, QStringLiteral("civilstatusid")));
    } else {
        auto* search = v.objPatientSearch;
        // The thrown error reaches MSHFlexCash_DblClick, which shows it and leaves the list open.
        if (!search)
            throw std::runtime_error("the patient search is not connected");
        QString hosp = hospNum.trimmed();
        // If the patient is not validated, the names stay empty and the load goes on by admission
        // or visit.
        if (search->ValidatePatient(hosp)) {
            fill.LastName = search->PatientMaster.LastName.trimmed();
            fill.FirstName = search->PatientMaster.FirstName.trimmed();
            fill.MiddleName = search->PatientMaster.MiddleName.trimmed();
        }
        QString id = v.strCurrentIdNum;
        // In-patients are loaded by admission number. Out-patients are loaded by visit, with room
        // class "A" and room "OPD".
        if (optType[0]->isChecked()) {
            if (!search->ValidateAdmission(id)) {
                noRecords();
                return std::nullopt;
            }
            const auto& a = search->Admission;
            v.strCurrentPatientType = QStringLiteral("I");
            v.strRoomClass = a.Room.RoomClassID;
            v.strRoomID = a.Room.RoomID;
            v.strAdmissionDate = dateText(a.AdmissionDate);
            v.strDischargeDate = dateText(a.DischargeDate);
            // The hospital and admission numbers of the fill come from the loaded admission or
            // visit, not from the grid row.
            fill.HospNum = a.HospNum;
            fill.IdNum = a.IdNum;
        } else {
            QString visitHosp = v.strCurrentHospNum;
            auto& visit = search->PatientClass.clsOutPatient;
            if (!visit.OpenOutPatient(id, visitHosp)) {
                noRecords();
                return std::nullopt;
            }
            v.strCurrentPatientType = QStringLiteral("O");
            v.strRoomClass = QStringLiteral("A");
            v.strRoomID = QStringLiteral("OPD");
            v.strAdmissionDate = dateText(visit.AdmissionDate);
            v.strDischargeDate = dateText(visit.DischargeDate);
            fill.HospNum = visit.HospNum;
            fill.IdNum = visit.IdNum;
        }
        fill.PatientType = v.strCurrentPatientType;
        fill.Room = v.strRoomID;
        // The admission's or visit's patient: sex from the patient loaded
        // with it, age and civil status from the patient master.
        fill.Sex = search->PatientMaster.Sex;
        // Age and civil status come from the cash info for the loaded hospital number; with no
        // row, they stay empty.
        const auto info = ca::sp_GetPTCashInfo(conn, fill.HospNum);
        if (!info.isEmpty()) {
            fill.Age = info.text(0, QStringLiteral("Age"));
            fill.CivilStatus = info.text(0, QStringLiteral("CivilStatus"));
        }
    }
    // The default doctor is looked up for all three patient types.
    setDefaultDoctor(fill);
    return fill;
}

void frmCashList::MSHFlexCash_DblClick()
{
    // A disabled grid, the heading row, or a row with no hospital number does nothing.
    if (!MSHFlexCash->isEnabled() || MSHFlexCash->Row() < 1
        || MSHFlexCash->TextMatrix(MSHFlexCash->Row(), 1).trimmed().isEmpty())
        return;  // no patient on this row
    std::optional<CashPatientFill> fill;
    try {
        fill = FillForCurrentRow();
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The patient could not be loaded"), e);
        return;
    }
    if (!fill)
        return;
    // The charges post under the logged-in user, who must be allowed to charge.
    if (!shared::RightGate(shared::Right::Charging)(this))
        return;
    // A user without the charging right is stopped before this point and the list stays open,
    // while the program-wide patient values set by FillForCurrentRow remain.
    accept();
    // The charge entry is parented to this list's parent and filled before it shows, because
    // frmCash reads the examinations on its first show by the fill's reference.
    frmCash charges(parentWidget());
    charges.Fill(*fill);
    platform::ui::showModal(charges);
}

} // namespace cash
