/*
 * Builds the "Cash Patient" charge window and runs its save. Fill copies what the cash-patient
 * list found into the boxes and keeps it in m_fill. The first show reads the communication's
 * examinations into the grid by that reference. The doctor box, or its button, searches doctors
 * and keeps the found code in m_doctorCode. Save gathers the grid's code, quantity and amount
 * columns and the boxes into a CashChargeInput, checks it with CheckCashCharges, then posts it
 * with SaveCashCharges inside SaveChecked, and closes only when that returns. The window's opening
 * and exit are each logged once.
 */
#include "cash/communications/frmCash.h"
#include "cash/CashWindowKit.h"
#include "cash/communications/CashChargeSave.h"
#include "charging/panel/ControlHook.h"
#include "his/components/CodeSearch.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/codes/DoctorChoice.h"
#include "shared/saves/SaveRefusal.h"
#include "shared/userlog/LogRemark.h"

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

namespace {

const QString kWindowName = QStringLiteral("Cash Patient");

// A kit::Box made read-only: the window shows these values without letting them be typed over.
QLineEdit* lockedBox(QWidget* parent, const QString& name)
{
    auto* b = kit::Box(parent, name);
    b->setReadOnly(true);
    return b;
}

} // namespace

frmCash::frmCash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCash"));
    setWindowTitle(QStringLiteral("Cash Patient"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* names = new QGroupBox(QStringLiteral("Patient Name"), this);
    auto* nameGrid = new QGridLayout(names);
    const char* nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        // Only the last name (index 0) gets a typing box; the first and middle names are
        // read-only.
        txtName[i] = i == 0 ? kit::Box(this, QStringLiteral("txtName(0)")) : lockedBox(this, QStringLiteral("txtName(%1)").arg(i));
        nameGrid->addWidget(new QLabel(QString::fromLatin1(nameLabels[i]), names), 0, i);
        nameGrid->addWidget(txtName[i], 1, i);
    }
    layout->addWidget(names, 0, 0, 1, 2);

    auto* sex = new QGroupBox(QStringLiteral("Sex"), this);
    auto* sexRow = new QHBoxLayout(sex);
    optSex[0] = new QRadioButton(QStringLiteral("Male"), sex);
    optSex[1] = new QRadioButton(QStringLiteral("Female"), sex);
    for (int i = 0; i < 2; ++i) {
        optSex[i]->setObjectName(QStringLiteral("optSex(%1)").arg(i));
        sexRow->addWidget(optSex[i]);
    }
    auto* info = new QWidget(this);
    auto* infoGrid = new QGridLayout(info);
    infoGrid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i)
        txtInfo[i] = lockedBox(this, QStringLiteral("txtInfo(%1)").arg(i));
    infoGrid->addWidget(sex, 0, 0, 2, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("Status"), info), 0, 1);
    infoGrid->addWidget(txtInfo[0], 0, 2);
    infoGrid->addWidget(new QLabel(QStringLiteral("Age"), info), 1, 1);
    infoGrid->addWidget(txtInfo[1], 1, 2);
    layout->addWidget(info, 1, 0, 1, 2);

    auto* hospital = new QGroupBox(QStringLiteral("Hospital Information"), this);
    auto* hospitalGrid = new QGridLayout(hospital);
    const char* hospitalLabels[] = {"Hospital No.", "Admission No.", "Doctor", "Room", "OR. No."};
    for (int i = 0; i < 5; ++i) {
        // The doctor (index 2) is the one hospital box left editable; the other four show the
        // patient and the communication as Fill set them.
        txtHospital[i] = i == 2 ? kit::Box(this, QStringLiteral("txtHospital(2)"))
                                : lockedBox(this, QStringLiteral("txtHospital(%1)").arg(i));
        hospitalGrid->addWidget(new QLabel(QString::fromLatin1(hospitalLabels[i]), hospital), i, 0);
        hospitalGrid->addWidget(txtHospital[i], i, 1);
    }
    txtHospital[2]->setMinimumWidth(260);
    cmdDoctor = kit::Button(this, QStringLiteral("cmdDoctor"), QStringLiteral(".."));
    hospitalGrid->addWidget(cmdDoctor, 2, 2);
    layout->addWidget(hospital, 0, 2, 2, 1);

    auto* posted = new QGroupBox(QStringLiteral("Examination Posted"), this);
    auto* postedBox = new QHBoxLayout(posted);
    MSHFlexPosted = new platform::ui::FlexGrid(posted);
    MSHFlexPosted->setObjectName(QStringLiteral("MSHFlexPosted"));
    MSHFlexPosted->setMinimumSize(640, 180);
    MSHFlexPosted->setEditTriggers(QAbstractItemView::NoEditTriggers);
    postedBox->addWidget(MSHFlexPosted);
    layout->addWidget(posted, 2, 0, 1, 3);

    cmdSave = kit::Button(this, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    cmdIgnore = kit::Button(this, QStringLiteral("cmdIgnore"), QStringLiteral("Ignore Entries"));
    cmdOptions = kit::Button(this, QStringLiteral("cmdOptions"), QStringLiteral("Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdIgnore);
    buttons->addWidget(cmdOptions);
    layout->addLayout(buttons, 3, 0, 1, 3);

    connect(cmdDoctor, &QPushButton::clicked, this, [this] { cmdDoctor_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
    // Key presses in the doctor box reach txtHospital_KeyPress by reference, so it can replace a
    // key with its capital or set it to 0 on Enter.
    new charging::panel::ControlHook(this, txtHospital[2], [this](int& k, int) { txtHospital_KeyPress(2, k); });
    // Typed here, a doctor's name is a search text until a search finds it.
    m_doctorName = new shared::DoctorNameWatch(txtHospital[2], nullptr, false, this);
    // The grid has its headings from the start, before Form_Load binds any rows.
    layOutGrid();
}

frmCash::~frmCash() = default;

void frmCash::layOutGrid()
{
    MSHFlexPosted->Clear();
    // Two rows: the heading row and one empty data row.
    MSHFlexPosted->setRows(2);
    MSHFlexPosted->setCols(6);
    // Six columns: 0 is a 1-wide blank, then code (1), examination (2), quantity (3), price (4)
    // and amount (5); cmdSave_Click reads columns 1, 3 and 5 by these positions.
    MSHFlexPosted->setFormatString(QStringLiteral(" |<CODE  |<EXAMINATION               |QTY|PRICE   |AMOUNT "));
    const int widths[] = {1, 700, 5000, 900, 1200, 1200};
    for (int c = 0; c < 6; ++c)
        MSHFlexPosted->setColWidth(c, widths[c]);
}

void frmCash::Fill(const CashPatientFill& fill)
{
    m_fill = fill;
    txtName[0]->setText(fill.LastName);
    txtName[1]->setText(fill.FirstName);
    txtName[2]->setText(fill.MiddleName);
    // Sex is trimmed, so "M " chooses Male; any other text, "" included, chooses Female.
    const bool male = fill.Sex.trimmed() == QLatin1String("M");
    optSex[male ? 0 : 1]->setChecked(true);
    // Only the checked button stays enabled, so the user cannot switch the sex shown.
    optSex[0]->setEnabled(male);
    optSex[1]->setEnabled(!male);
    txtInfo[0]->setText(fill.CivilStatus);
    txtInfo[1]->setText(fill.Age);
    txtHospital[0]->setText(fill.HospNum);
    txtHospital[1]->setText(fill.IdNum);
    txtHospital[2]->setText(fill.DoctorName);
    // Puts the cursor at the start, so a long doctor's name shows from its first letters.
    txtHospital[2]->home(false);
    txtHospital[3]->setText(fill.Room);
    txtHospital[4]->setText(fill.Reference);
    m_doctorCode = fill.DoctorCode;
    // Tells the name watch which doctor code the box's text was written for; the save asks the
    // watch again through Shown.
    m_doctorName->Written(fill.DoctorCode);
}

void frmCash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Form_Load runs on every show but returns after the first, so the examinations are read once,
    // after Fill has set the reference.
    Form_Load();
}

void frmCash::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // The opening is logged here; done logs the exit only when m_loaded is set, so the two always
    // pair.
    kit::LogRemark(shared::LogRemark::Open(kWindowName));
    layOutGrid();
    try {
        // The examinations are read by the trimmed reference. A failed read is shown, and the
        // window stays open with an empty grid, which Save then refuses as blank.
        MSHFlexPosted->bindRows(
            his::db::clinical_area::sp_Get_PTCashListInfo(shared::ProgramConnection(), m_fill.Reference.trimmed()));
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The examinations of the communication could not be read"), e);
    }
    // The format is applied once more after the bind, since layOutGrid's setting came before it.
    MSHFlexPosted->setFormatString(QStringLiteral(" |<CODE  |<EXAMINATION               |QTY|PRICE   |AMOUNT "));
    // At least one data row is kept under the heading. With no examinations, the save loop reads
    // one row with no code, and CheckCashCharges answers "Can't Save Blank transactions !".
    if (MSHFlexPosted->Rows() < 2)
        MSHFlexPosted->setRows(2);
    MSHFlexPosted->FitColumnsToText();
}

void frmCash::doctorSearch(const QString& text)
{
    auto* codes = Values().objCodeSearch2;
    try {
        // With no code-search object, or a search that finds no doctor, the box, m_doctorCode and
        // the watch stay as they were.
        if (!codes || !codes->SearchListing(text, his::components::CodeSearch::Doctor))
            return;
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The doctors could not be searched"), e);
        return;
    }
    const auto& d = codes->DoctorRecord;
    txtHospital[2]->setText(kit::DoctorText(d.LastName, d.FirstName, d.MiddleName));
    txtHospital[2]->home(false);
    m_doctorCode = d.ResultCode;
    m_doctorName->Written(d.ResultCode);
    // The found code is also kept in the program-wide values, besides the window's own
    // m_doctorCode.
    Values().strDoctorCode = d.ResultCode;
}

// An empty text asks the search for the doctor listing without a starting text.
void frmCash::cmdDoctor_Click() { doctorSearch(QString()); }

void frmCash::txtHospital_KeyPress(int index, int& keyAscii)
{
    if (index != 2)
        return;
    // Enter (13) is swallowed by setting the key to 0, and it starts a search on the text the box
    // holds.
    if (keyAscii == 13) {
        keyAscii = 0;
        doctorSearch(txtHospital[2]->text());
        return;
    }
    // Every other key passes through kit::AllUppers, so typed names come out in capitals.
    keyAscii = kit::AllUppers(keyAscii);
}

void frmCash::cmdSave_Click()
{
    CashChargeInput in;
    in.HospNum = txtHospital[0]->text();
    in.IdNum = txtHospital[1]->text();
    in.RoomID = txtHospital[3]->text();
    in.Reference = txtHospital[4]->text();
    // The patient type comes from what the list filled, not from a box. The doctor goes both as
    // the kept code and as the box's text.
    in.PatientType = m_fill.PatientType;
    in.DoctorID = m_doctorCode;
    in.DoctorName = txtHospital[2]->text();
    in.UserID = Values().strCurrentEmployeeCode;
    // Row 0 is the heading, so rows start at 1. Every data row is taken, blank ones too;
    // CheckCashCharges skips those without a code.
    for (int r = 1; r < MSHFlexPosted->Rows(); ++r)
        in.Rows.push_back({MSHFlexPosted->TextMatrix(r, 1), MSHFlexPosted->TextMatrix(r, 3), MSHFlexPosted->TextMatrix(r, 5)});
    // A refusal is shown with its own text, style and title, and nothing is written.
    if (const auto refusal = CheckCashCharges(in)) {
        MsgBox(refusal->Text, refusal->Style, refusal->Title);
        return;
    }
    try {
        // The doctor, who may be left out, as the database names it at the
        // save.
        his::db::Connection& conn = shared::ProgramConnection();
        // SaveChecked gets the doctor check, built from what the watch shows for m_doctorCode, and
        // a lambda that posts through SaveCashCharges on the same connection.
        his::db::SaveChecked(conn, {shared::DoctorSaveCheck({QStringLiteral("doctor"), false, false},
                                                            m_doctorName->Shown(m_doctorCode))},
                             [&] { return SaveCashCharges(conn, in); });
    } catch (const his::db::SaveRefused& e) {
        // A refusal from the save checks is told to the user, and the window stays open.
        shared::TellRefused(e);
        return;
    } catch (const std::exception& e) {
        // Any other failure, a communication already charged among them, leaves nothing of the
        // save stored (as SaveCashCharges states) and keeps the window open.
        kit::ShowError(QStringLiteral("The charges were not saved; nothing of this communication was posted"), e);
        return;
    }
    // The click is logged and the window closed only after the save returned, so an accepted
    // window means the charges were posted.
    kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Save")));
    accept();
}

void frmCash::cmdOptions_Click()
{
    kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Exit")));
    reject();
}

void frmCash::done(int result)
{
    // m_closed keeps the exit logged once, however done is reached. m_loaded skips it for a window
    // never shown, whose opening was never logged.
    if (!m_closed && m_loaded) {
        m_closed = true;
        kit::LogRemark(shared::LogRemark::Exit(kWindowName));
    }
    QDialog::done(result);
}

} // namespace cash
