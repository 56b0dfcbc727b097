/*
 * Runs the Patient List dialog. It fills a grid with the current in-patients or out-patients from
 * the clinical-area procedures, and it searches again by last name or hospital number each time
 * the search box changes. When a row is chosen, it checks the patient and the admission or visit
 * through a PatientSearch, then closes with a ChosenPatient. The program-wide values carry state
 * in and out: Form_Load and each search clear the current hospital and admission numbers, and
 * choose() sets them along with the marked row, room, dates and doctor. The first show loads the
 * list and searches once if the opener filled the box; typing searches only after that load.
 */
#include "charging/chart/older/frmList.h"

#include "his/components/CodeSearch.h"
#include "his/components/ColumnLimit.h"
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;
namespace ca = his::db::clinical_area;
namespace pd = his::db::patient_data;

namespace {

// Column 0 is a narrow marker column where choose() writes "@" on the chosen row; columns 1 to 4
// hold hospital number, admission number, name and admission date, in the order bindPatients fills
// them.
const QString kFormat =
    QStringLiteral("  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     ");
// Admission and discharge times are written into the program-wide values in this form, with a
// 12-hour clock and AM/PM.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

} // namespace

frmList::frmList(his::db::Connection& conn, QWidget* parent) : QDialog(parent), m_conn(conn)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("Patient List"));
    setModal(true);
    // Fixed and centred.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* top = new QGroupBox(this);
    auto* typeLabel = new QLabel(QStringLiteral("Patient Type"), top);
    const char* types[] = {"In Patient", "Out Patient"};
    for (int i = 0; i < 2; ++i) {
        optPatientType[size_t(i)] = new QRadioButton(QString::fromLatin1(types[i]), top);
        optPatientType[size_t(i)]->setObjectName(QStringLiteral("optPatientType(%1)").arg(i));
        connect(optPatientType[size_t(i)], &QRadioButton::clicked, this, [this, i] { optPatientType_Click(i); });
    }
    // In-patients are selected by default; setPatientType changes this before the show.
    optPatientType[0]->setChecked(true);
    auto* byLabel = new QLabel(QStringLiteral("Search by"), top);
    cboSearchBy = new QComboBox(top);
    cboSearchBy->setObjectName(QStringLiteral("cboSearchBy(0)"));
    // Editable: cmdSearch_Click treats only the exact text "Lastname" (blanks trimmed) as a name
    // search, so anything else typed here searches by hospital number.
    cboSearchBy->setEditable(true);
    cboSearchBy->addItems({QStringLiteral("Lastname"), QStringLiteral("Hospital Number")});
    cboSearchBy->setEditText(QStringLiteral("Lastname"));
    txtName = new QLineEdit(top);
    txtName->setObjectName(QStringLiteral("txtName(0)"));
    // The widest key the searches match: a last name.
    his::components::LimitToColumn(*txtName, QStringLiteral("patient_data.tbmaster"), QStringLiteral("LastName"));
    cmdSearch = new QToolButton(top);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch(0)"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    auto* g = new QGridLayout(top);
    g->addWidget(typeLabel, 0, 0);
    g->addWidget(optPatientType[0], 0, 1);
    g->addWidget(optPatientType[1], 0, 2);
    g->addWidget(byLabel, 1, 0);
    g->addWidget(cboSearchBy, 1, 1);
    g->addWidget(txtName, 1, 2);
    g->addWidget(cmdSearch, 1, 3);

    auto* listFrame = new QGroupBox(this);
    mshflexList = new platform::ui::FlexGrid(listFrame);
    mshflexList->setObjectName(QStringLiteral("mshflexList(0)"));
    mshflexList->setSelectionByRow(true);
    (new QVBoxLayout(listFrame))->addWidget(mshflexList);
    auto* v = new QVBoxLayout(this);
    v->addWidget(top);
    v->addWidget(listFrame, 1);
    resize(640, 420);

    platform::ui::UpperCaseFilter::install(txtName);
    txtName->installEventFilter(this);
    mshflexList->installEventFilter(this);
    // Each change searches again, but only once the first show has loaded the list; text the
    // opener sets before the show is searched once by showEvent instead.
    connect(txtName, &QLineEdit::textChanged, this, [this] {
        if (m_loaded)
            cmdSearch_Click();
    });
    connect(cmdSearch, &QToolButton::clicked, this, &frmList::cmdSearch_Click);
    connect(mshflexList, &platform::ui::FlexGrid::Click, this, &frmList::mshflexList_Click);
    // Any typed key in the grid chooses the current row through mshflexList_KeyPress.
    mshflexList->setKeysActedOn(platform::ui::AnyTypedKey);
    connect(mshflexList, &platform::ui::FlexGrid::KeyPress, this,
            [this](int keyAscii, const QString&) { mshflexList_KeyPress(keyAscii); });
    // A header plus one blank data row until a list is bound.
    layoutGrid(2);
}

frmList::~frmList() = default;

void frmList::setPatientType(bool inPatient)
{
    optPatientType[0]->setChecked(inPatient);
    optPatientType[1]->setChecked(!inPatient);
    // The type not chosen is locked, so the user cannot switch to it in this dialog.
    optPatientType[inPatient ? 1 : 0]->setEnabled(false);
    optPatientType[inPatient ? 0 : 1]->setEnabled(true);
}

bool frmList::inPatient() const { return optPatientType[0]->isChecked(); }

void frmList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The load runs once per dialog; later shows keep the list as it is.
    if (m_loaded)
        return;
    Form_Load();
    m_loaded = true;
    if (!txtName->text().isEmpty())
        cmdSearch_Click();
}

void frmList::layoutGrid(int rows)
{
    mshflexList->Clear();
    mshflexList->setRows(rows);
    mshflexList->setCols(5);
    mshflexList->setFormatString(kFormat);
    const int widths[] = {300, 1100, 1000, 3900, 2300};
    for (int c = 0; c < 5; ++c)
        mshflexList->setColWidth(c, widths[c]);
}

namespace {

// The four columns of the patient-list procedures as the grid shows them.
void bindPatients(platform::ui::FlexGrid& grid, const platform::RowSet& rs)
{
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        rows.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2),
                        platform::RowSet::toDateTime(rs.value(r, 3)).toString(QStringLiteral("MM/dd/yyyy"))});
    grid.bindRows(QStringList{QStringLiteral("Hospital #"), QStringLiteral("ADM. Num."), QStringLiteral("Patient Name"),
                              QStringLiteral("Admission Date")},
                  std::move(rows));
    grid.setFormatString(kFormat);
    grid.FitColumnsToText();
}

} // namespace

void frmList::Form_Load()
{
    auto& v = Values();
    // A fresh load means no patient is current; intPrevRow 0 tells choose() that there is no
    // marked row to clear.
    v.strCurrentHospNum.clear();
    v.strCurrentIdNum.clear();
    v.intPrevRow = 0;
    mshflexList->setEnabled(true);
    layoutGrid(2);
    try {
        // The procedure takes "A" for in-patients and "O" for out-patients, not the "I" the
        // program values use for the type.
        const auto rs = ca::sp_Get_PTPatient(m_conn, inPatient() ? QStringLiteral("A") : QStringLiteral("O"));
        // An empty result leaves the one blank row.
        if (!rs.isEmpty())
            bindPatients(*mshflexList, rs);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The patient list could not be read: ") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Patient List"));
    }
}

// Reloads the full list for the newly selected type; the text in the search box is not applied
// again.
void frmList::optPatientType_Click(int)
{
    auto& v = Values();
    v.strCurrentHospNum.clear();
    v.strCurrentIdNum.clear();
    Form_Load();
}

void frmList::cmdSearch_Click()
{
    auto& v = Values();
    // After a search, row 1 counts as the marked row, so the first choice writes a blank over its
    // marker cell before marking its own row.
    v.intPrevRow = 1;
    layoutGrid(2);
    const bool byName = cboSearchBy->currentText().trimmed() == QLatin1String("Lastname");
    // Only a hospital-number search records the patient type in the program values.
    if (!byName)
        v.strCurrentPatientType = inPatient() ? QStringLiteral("I") : QStringLiteral("O");
    try {
        const auto rs = ca::sp_Get_PTPatient2(m_conn, inPatient() ? QStringLiteral("A") : QStringLiteral("O"),
                                              byName ? QStringLiteral("1") : QStringLiteral("0"), txtName->text());
        // With no match the grid shows one blank row and is disabled, so nothing there can be
        // chosen.
        if (rs.isEmpty()) {
            layoutGrid(2);
            mshflexList->setEnabled(false);
        } else {
            bindPatients(*mshflexList, rs);
            mshflexList->setEnabled(true);
        }
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The patients could not be searched: ") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Patient List"));
    }
    // Every search, with or without matches, clears the current patient until a row is chosen.
    v.strCurrentHospNum.clear();
    v.strCurrentIdNum.clear();
}

void frmList::mshflexList_Click() { choose(); }
void frmList::mshflexList_KeyPress(int) { choose(); }

bool frmList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == txtName) {
            // Return and Enter are consumed here, so the dialog does not also handle them.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdSearch_Click();
                return true;
            }
            if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
                mshflexList->setFocus();
                return true;
            }
        } else if (watched == mshflexList && key == Qt::Key_Up && mshflexList->Row() <= 1) {
            txtName->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

his::components::PatientSearch& frmList::patientSearch()
{
    auto& v = Values();
    // The program-wide search object is shared when it works on this dialog's connection;
    // otherwise the dialog makes its own on first use and keeps it for the dialog's lifetime.
    if (v.objPatientSearch && v.objPatientSearch->connection() == &m_conn)
        return *v.objPatientSearch;
    if (!m_ownSearch) {
        m_ownSearch = std::make_unique<his::components::PatientSearch>();
        QString server;
        // A failed start throws, so choose() shows the error in its message; the server name
        // filled in here is not used.
        if (!m_ownSearch->InitConnection(m_conn, server))
            throw his::db::DbError(QStringLiteral("The patient search cannot reach the patient records."));
    }
    return *m_ownSearch;
}

his::components::CodeSearch& frmList::codeSearch()
{
    auto& v = Values();
    // Uses the same sharing rule as patientSearch; an own CodeSearch gets this dialog as its
    // parent widget.
    if (v.objCodeSearch && v.objCodeSearch->connection() == &m_conn)
        return *v.objCodeSearch;
    if (!m_ownCodeSearch) {
        m_ownCodeSearch = std::make_unique<his::components::CodeSearch>(&m_conn);
        m_ownCodeSearch->setParentWidget(this);
    }
    return *m_ownCodeSearch;
}

void frmList::choose()
{
    const int row = mshflexList->Row();
    // Row 0 is the header, and a row beyond the grid means nothing is current.
    if (row < 1 || row >= mshflexList->Rows())
        return;
    auto& v = Values();
    QString hospNum = mshflexList->TextMatrix(row, 1);
    QString idNum = mshflexList->TextMatrix(row, 2);
    // The blank row that an empty list keeps chooses nothing.
    if (hospNum.trimmed().isEmpty() && idNum.trimmed().isEmpty())
        return;
    // These are set before the checks below, so a refused admission still leaves them naming the
    // clicked row.
    v.strCurrentHospNum = hospNum;
    v.strCurrentIdNum = idNum;
    // Moves the "@" marker: the earlier marked row, if it is still in the grid, gets a blank;
    // intPrevRow 0 means there is no earlier row.
    if (v.intPrevRow != 0 && v.intPrevRow < mshflexList->Rows())
        mshflexList->setTextMatrix(v.intPrevRow, 0, QStringLiteral(" "));
    mshflexList->setTextMatrix(row, 0, QStringLiteral("@"));
    v.intPrevRow = qint16(row);

    const QString closed = QStringLiteral("The patient's account has already been closed . ")
                           + QStringLiteral("If you have charges to make, notify the Billing staff")
                           + QStringLiteral(" immediateley for further instructions.....");
    const QString cashBasis = QStringLiteral("The patient's account has been placed under cash basis ")
                              + QStringLiteral("for ( PT Charges ) by the Billing Officer. ")
                              + QStringLiteral("Please refer to Billing Department for further instructions.");
    try {
        auto& search = patientSearch();
        ChosenPatient p;
        // The account name: "PERSONAL" without an account number, else the
        // company's name; no company row keeps what was set before.
        auto accountName = [&](const QString& accountNumber) {
            if (accountNumber.trimmed().isEmpty())
                return QStringLiteral("PERSONAL");
            if (const auto company = pd::AccountCompany(m_conn, accountNumber))
                return *company;
            return p.AccountName;
        };
        QString patientNumber = hospNum.trimmed();
        // If no patient master record is found, the names and account stay empty and PatientFound
        // stays false; the admission or visit check below still decides.
        if (search.ValidatePatient(patientNumber)) {
            p.PatientFound = true;
            p.LastName = search.PatientMaster.LastName.trimmed();
            p.FirstName = search.PatientMaster.FirstName.trimmed();
            p.MiddleName = search.PatientMaster.MiddleName.trimmed();
            p.AccountNumber = search.PatientMaster.AccountNum;
            p.AccountName = accountName(p.AccountNumber);
        }
        std::optional<pd::ChartPatient> patient;
        // Age is counted to the server's date, not the workstation's.
        const QDate today = m_conn.serverNow().date();
        if (inPatient()) {
            QString id = idNum;
            // An unknown admission, a billed one (valid billing date) or one whose PT flag is not
            // true shows a message and returns without accept(): the list stays open and chosen()
            // is unchanged.
            if (!search.ValidateAdmission(id)) {
                MsgBox(QStringLiteral("No Records Found!"));
                return;
            }
            auto& a = search.Admission;
            // Refreshed so the billing date and the PT flag are read as they are now.
            a.Refresh();
            if (a.BillingDate.isValid()) {
                MsgBox(closed, MsgBoxStyle::Exclamation, QStringLiteral("Message"));
                return;
            }
            // An unset flag is refused just like false.
            if (a.OkeyPT != std::optional<bool>(true)) {
                MsgBox(cashBasis, MsgBoxStyle::Exclamation, QStringLiteral("Message"));
                return;
            }
            p.RoomClass = a.Room.RoomClassID;
            p.RoomID = a.Room.RoomID;
            p.HospNum = a.HospNum;
            p.IdNum = a.IdNum;
            p.PatientType = QStringLiteral("I");
            v.strAdmissionDate = a.AdmissionDate.toString(kDateFormat);
            // An admission with no discharge yet writes an empty string.
            v.strDischargeDate = a.DischargeDate.isValid() ? a.DischargeDate.toString(kDateFormat) : QString();
            // If there is no chart row, sex, status and age keep their defaults.
            if (const auto chart = pd::LoadChartAdmission(m_conn, a.IdNum))
                patient = chart->Patient;
        } else {
            QString id = idNum;
            QString hosp = hospNum;
            // For a visit the account comes from the visit record, replacing any account read from
            // the patient master above.
            auto& o = search.PatientClass.clsOutPatient;
            if (!o.OpenOutPatient(id, hosp)) {
                MsgBox(QStringLiteral("No Records Found!"));
                return;
            }
            p.RoomClass = QStringLiteral("A");
            p.RoomID = QStringLiteral("OPD");
            p.AccountNumber = o.Account.AccountNumber;
            p.AccountName = accountName(p.AccountNumber);
            p.HospNum = o.HospNum;
            p.IdNum = o.IdNum;
            p.PatientType = QStringLiteral("O");
            v.strAdmissionDate = o.AdmissionDate.toString(kDateFormat);
            v.strDischargeDate = o.DischargeDate.isValid() ? o.DischargeDate.toString(kDateFormat) : QString();
            if (const auto chart = pd::LoadChartVisit(m_conn, o.IdNum, o.HospNum))
                patient = chart->Patient;
        }
        if (patient) {
            // Only "M" (blanks trimmed) reads as male; any other value, or a missing chart row,
            // leaves Male false.
            p.Male = patient->Sex.trimmed() == QLatin1String("M");
            p.Status = patient->CivilStatus;
            p.Age = patient->AgeOn(today);
        }
        auto& doctors = codeSearch();
        // The default doctor is looked up with the fixed code "295"; if none is found,
        // DefaultDoctorCode stays empty and the program's doctor code is left unchanged.
        if (doctors.SearchListing(QStringLiteral("295"), his::components::CodeSearch::Doctor))
            p.DefaultDoctorCode = doctors.DoctorRecord.ResultCode;
        v.strRoomClass = p.RoomClass;
        v.strRoomID = p.RoomID;
        if (!p.DefaultDoctorCode.isEmpty())
            v.strDoctorCode = p.DefaultDoctorCode;
        // Only a choice that passed every check is kept; accept() closes the list and the opener
        // reads chosen().
        m_chosen = p;
        accept();
    } catch (const std::exception& e) {
        // A database error shows a message and keeps the list open with no new choice.
        MsgBox(QStringLiteral("The patient could not be read: ") + QString::fromUtf8(e.what()), MsgBoxStyle::Critical,
               QStringLiteral("Patient List"));
    }
}

} // namespace charging::chart
