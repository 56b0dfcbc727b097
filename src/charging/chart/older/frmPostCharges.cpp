/*
 * Runs the Post PT Charges window. A patient found through frmList fills the header, and
 * examinations priced for that patient's room class move from the pick grid into a posted batch
 * after the quantity and price dialog. Save hands the batch to PostBatch, which posts it under one
 * charge slip. The posted grid's data rows and m_posted stay in step, with grid row r holding
 * m_posted[r - 1]; layoutPostedGrid clears both together, and an examination moved back returns to
 * the pick grid at its list price. Form_Load runs at the first show and again after a save or
 * Ignore Entries: it empties the batch, reloads the pick list and logs an open, while the patient
 * boxes stay filled.
 */
#include "charging/chart/older/frmPostCharges.h"
#include "charging/chart/older/frmList.h"
#include "charging/chart/older/frmValidate.h"
#include "charging/chart/lists/ChargeListContext.h"
#include "charging/chart/lists/frmListCharges.h"
#include "charging/chart/lists/frmReprint.h"

#include "his/components/CodeSearch.h"
#include "his/components/ColumnLimit.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/ExamPrices.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shared/ProgramConnection.h"
#include "shared/ProgramValues.h"
#include "shared/codes/DoctorChoice.h"
#include "shared/saves/SaveRefusal.h"
#include "shared/rights/RightGuard.h"
#include "shared/userlog/LogRemark.h"
#include "shared/userlog/clsPatient.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace charging::chart {

using his::db::Money;
using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

// Headers for the six visible columns; columns 6 and 7 (list price and charge account) get no
// header and zero width in layoutPostedGrid.
const QString kPostedFormat = QStringLiteral(" |<CODE  |<EXAMINATION               |QTY|PRICE   |AMOUNT ");
// Pick-grid columns.
enum { kCode = 1, kDescription = 2, kPrice = 3, kChargeAccount = 4, kListPrice = 5 };
// Posted-grid columns.
enum { kQty = 3, kUnitPrice = 4, kAmount = 5, kPostedListPrice = 6, kPostedChargeAccount = 7 };

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Return pressed in the window does not press one of these buttons; the
    // event filter handles Return in the boxes.
    b->setAutoDefault(false);
    return b;
}

QLabel* labelFor(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    return l;
}

void layoutExamGrid(FlexGrid& g, int rows)
{
    g.Clear();
    g.setRows(rows);
    g.setCols(6);
    // Row 0 holds the headers and column 0 is a narrow fixed column; columns 4 and 5 (charge
    // account and list price) are kept but hidden by zero width.
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, kCode, QStringLiteral("Code"));
    g.setTextMatrix(0, kDescription, QStringLiteral("Description"));
    g.setTextMatrix(0, kPrice, QStringLiteral("Amount"));
    g.setColAlignment(kCode, platform::ui::FlexAlignment::Left);
    g.setColAlignment(kDescription, platform::ui::FlexAlignment::Left);
    g.setColAlignment(kPrice, platform::ui::FlexAlignment::Right);
    const int widths[] = {1, 700, 3000, 900, 0, 0};
    for (int c = 0; c < 6; ++c)
        g.setColWidth(c, widths[c]);
}

// The grid's first data row holds nothing yet.
bool firstRowEmpty(const FlexGrid& g) { return g.Rows() == 2 && g.TextMatrix(1, kCode).trimmed().isEmpty(); }

} // namespace

PostChargesContext PostChargesContext::FromValues(bool inPatient)
{
    const auto& v = Values();
    PostChargesContext c;
    c.InPatient = inPatient;
    c.Connection = &shared::ProgramConnection();
    // Posting uses the current user object's employee code when there is one; the user log always
    // uses the program's employee code.
    c.EmployeeCode = v.objCurrentUser ? v.objCurrentUser->employeecode() : v.strCurrentEmployeeCode;
    c.LogEmployeeCode = v.strCurrentEmployeeCode;
    return c;
}

frmPostCharges::frmPostCharges(PostChargesContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmPostCharges"));
    setWindowTitle(m_context.InPatient ? QStringLiteral("Post PT Charges ( In-Patient )")
                                       : QStringLiteral("Post PT Charges ( Out-Patient )"));
    setModal(true);

    auto* fraName = frame(this, "fraName", QStringLiteral("Patient Name"));
    auto* nameGrid = new QGridLayout(fraName);
    const char* nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        // Each name box sends Return to eventFilter, which opens the patient list with the last
        // name as its search text.
        txtName[size_t(i)] = platform::ui::textBox(fraName, QStringLiteral("txtName(%1)").arg(i), i == 0);
        nameGrid->addWidget(labelFor(fraName, QString::fromLatin1(nameLabels[i])), 0, i);
        nameGrid->addWidget(txtName[size_t(i)], 1, i);
        platform::ui::UpperCaseFilter::install(txtName[size_t(i)]);
        txtName[size_t(i)]->installEventFilter(this);
    }
    his::components::LimitToColumn(*txtName[0], QStringLiteral("patient_data.tbmaster"), QStringLiteral("LastName"));

    auto* fraSex = frame(this, "fraSex", QStringLiteral("Sex"));
    auto* sexLayout = new QVBoxLayout(fraSex);
    const char* sexes[] = {"Male", "Female"};
    for (int i = 0; i < 2; ++i) {
        optSex[size_t(i)] = new QRadioButton(QString::fromLatin1(sexes[i]), fraSex);
        optSex[size_t(i)]->setObjectName(QStringLiteral("optSex(%1)").arg(i));
        // The sex options only show the chosen patient's sex: they take no clicks and no focus.
        optSex[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        optSex[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        sexLayout->addWidget(optSex[size_t(i)]);
    }
    auto* fraInfo = frame(this, "fraInfo", QString());
    auto* infoGrid = new QGridLayout(fraInfo);
    const char* infoLabels[] = {"Status", "Age"};
    for (int i = 0; i < 2; ++i) {
        txtInfo[size_t(i)] = platform::ui::textBox(fraInfo, QStringLiteral("txtInfo(%1)").arg(i), false);
        infoGrid->addWidget(labelFor(fraInfo, QString::fromLatin1(infoLabels[i])), i, 0);
        infoGrid->addWidget(txtInfo[size_t(i)], i, 1);
    }

    auto* fraHospital = frame(this, "fraHospital", QStringLiteral("Hospital Information"));
    auto* hospGrid = new QGridLayout(fraHospital);
    const char* hospLabels[] = {"Hospital No.", "Admission No.", "Doctor", "Room"};
    // Five boxes: hospital number, admission number, doctor and room are labelled; the fifth is
    // hidden and holds the account number.
    for (int i = 0; i < 5; ++i)
        txtHospital[size_t(i)] = platform::ui::textBox(fraHospital, QStringLiteral("txtHospital(%1)").arg(i), i == 2);
    for (int i = 0; i < 4; ++i) {
        hospGrid->addWidget(labelFor(fraHospital, QString::fromLatin1(hospLabels[i])), 0, i);
        hospGrid->addWidget(txtHospital[size_t(i)], 1, i);
    }
    txtHospital[4]->hide();
    cmdDoctor = button(fraHospital, "cmdDoctor", QStringLiteral(".."));
    cmdDoctor->setFixedWidth(28);
    hospGrid->addWidget(cmdDoctor, 1, 4);
    his::components::LimitToColumn(*txtHospital[2], QStringLiteral("billing.tbBillCharges"), QStringLiteral("DoctorName"));
    platform::ui::UpperCaseFilter::install(txtHospital[2]);
    // Return here searches the doctors with the typed text.
    txtHospital[2]->installEventFilter(this);
    // Typed here, a doctor's name is a search text until a search finds it.
    m_doctorName = new shared::DoctorNameWatch(txtHospital[2], nullptr, false, this);
    txtAcctName = platform::ui::textBox(fraHospital, QStringLiteral("txtAcctName"), false);
    hospGrid->addWidget(labelFor(fraHospital, QStringLiteral("Acct. ")), 2, 0);
    hospGrid->addWidget(txtAcctName, 2, 1, 1, 4);
    // The tooltip follows the text so that a long account name can be read in full.
    connect(txtAcctName, &QLineEdit::textChanged, txtAcctName, &QLineEdit::setToolTip);

    auto* fraExam = frame(this, "fraExam", QStringLiteral("Choose Examination Here"));
    mshflexExam = new FlexGrid(fraExam);
    mshflexExam->setObjectName(QStringLiteral("mshflexExam"));
    mshflexExam->setSelectionByRow(true);
    (new QVBoxLayout(fraExam))->addWidget(mshflexExam);
    auto* fraPosted = frame(this, "fraPosted", QStringLiteral("Examination Posted"));
    MSHFlexPosted = new FlexGrid(fraPosted);
    MSHFlexPosted->setObjectName(QStringLiteral("MSHFlexPosted"));
    MSHFlexPosted->setSelectionByRow(true);
    (new QVBoxLayout(fraPosted))->addWidget(MSHFlexPosted);
    auto* arrows = new QVBoxLayout;
    const char* arrowCaptions[] = {">", "<"};
    for (int i = 0; i < 2; ++i) {
        // ">" (index 0) moves the current examination into the batch, and "<" (index 1) moves the
        // current batch line back.
        cmdOption[size_t(i)] = button(this, "", QString::fromLatin1(arrowCaptions[i]));
        cmdOption[size_t(i)]->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        arrows->addWidget(cmdOption[size_t(i)]);
        connect(cmdOption[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    auto* fraTotal = frame(this, "fraTotal", QStringLiteral("Batch Total"));
    lblTotal = new QLabel(QStringLiteral("0"), fraTotal);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (new QVBoxLayout(fraTotal))->addWidget(lblTotal);

    cmdSave = button(this, "cmdSave", QStringLiteral("Save"));
    cmdIgnore = button(this, "cmdIgnore", QStringLiteral("Ignore Entries"));
    cmdOptions = button(this, "cmdOptions", QStringLiteral("Exit"));
    cmdList = button(this, "cmdList", QStringLiteral("List of Charges Entered"));
    cmdReprint = button(this, "cmdReprint", QStringLiteral("Reprint Charge Slip"));
    connect(cmdSave, &QPushButton::clicked, this, &frmPostCharges::cmdSave_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmPostCharges::cmdIgnore_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmPostCharges::cmdOptions_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmPostCharges::cmdList_Click);
    connect(cmdReprint, &QPushButton::clicked, this, &frmPostCharges::cmdReprint_Click);
    connect(cmdDoctor, &QPushButton::clicked, this, &frmPostCharges::cmdDoctor_Click);

    auto* header = new QHBoxLayout;
    header->addWidget(fraName, 3);
    header->addWidget(fraSex);
    header->addWidget(fraInfo, 1);
    auto* grids = new QHBoxLayout;
    grids->addWidget(fraExam, 3);
    grids->addLayout(arrows);
    auto* right = new QVBoxLayout;
    right->addWidget(fraPosted, 1);
    right->addWidget(fraTotal);
    grids->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {cmdSave, cmdIgnore, cmdList, cmdReprint, cmdOptions})
        buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(header);
    v->addWidget(fraHospital);
    v->addLayout(grids, 1);
    v->addLayout(buttons);
    resize(1000, 600);

    layoutExamGrid(*mshflexExam, 2);
    layoutPostedGrid();
}

frmPostCharges::~frmPostCharges() = default;

void frmPostCharges::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    // The load runs on the first show only.
    m_loaded = true;
    Form_Load();
    // The opener's state of the Reprint button wins over the load's.
    cmdReprint->setEnabled(!m_context.InPatient);
    txtName[0]->setFocus();
}

void frmPostCharges::logRemark(const QString& remark)
{
    // A failed log write shows its error and returns, so the action that logs it still goes on.
    try {
        shared::objPatientLog().Update_LogFile(m_context.LogEmployeeCode, remark);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
}

bool frmPostCharges::hasPatient() const
{
    // Either box being filled counts as a chosen patient.
    return !txtHospital[0]->text().isEmpty() || !txtHospital[1]->text().isEmpty();
}

void frmPostCharges::setPatientButtons(bool on)
{
    cmdSave->setEnabled(on);
    cmdOption[0]->setEnabled(on);
    cmdOption[1]->setEnabled(on);
    // Reprint is switched along with the others here; showEvent sets it again after the first
    // load.
    cmdReprint->setEnabled(on);
}

void frmPostCharges::layoutPostedGrid()
{
    MSHFlexPosted->Clear();
    MSHFlexPosted->setRows(2);
    MSHFlexPosted->setFormatString(kPostedFormat);
    // Eight columns: the six of kPostedFormat plus the list price and charge account, hidden at
    // zero width.
    MSHFlexPosted->setCols(8);
    const int widths[] = {1, 800, 2800, 500, 1000, 1100, 0, 0};
    for (int c = 0; c < 8; ++c)
        MSHFlexPosted->setColWidth(c, widths[c]);
    // The batch is emptied together with the grid, so grid row r and m_posted[r - 1] remain the
    // same line.
    m_posted.clear();
    fitLists();
}

void frmPostCharges::fitLists()
{
    mshflexExam->FitColumnsToText();
    MSHFlexPosted->FitColumnsToText();
}

void frmPostCharges::Form_Load()
{
    // The pick list is priced for the chosen patient's class; class "A"
    // only while no patient is chosen.
    m_roomClass = hasPatient() && !m_patientRoomClass.isEmpty() ? m_patientRoomClass : QStringLiteral("A");
    Values().strRoomClass = m_roomClass;
    // With no patient every patient button is off; with a patient only Save is switched on, and
    // the arrows and Reprint keep their current state.
    if (!hasPatient())
        setPatientButtons(false);
    else
        cmdSave->setEnabled(true);
    lblTotal->setText(QStringLiteral("0"));
    layoutPostedGrid();
    // Logged on every load, so a save and Ignore Entries each log an open too.
    logRemark(shared::LogRemark::Open(QStringLiteral("Post Charges")));
    LoadExamList();
}

void frmPostCharges::LoadExamList()
{
    layoutExamGrid(*mshflexExam, 2);
    try {
        const auto rs = his::db::clinical_area::sp_Get_PTExam(*m_context.Connection, m_roomClass.trimmed());
        // With no examinations the pick grid keeps its one blank row.
        if (rs.isEmpty()) {
            fitLists();
            return;
        }
        std::vector<std::vector<QVariant>> rows;
        rows.reserve(size_t(rs.rowCount()));
        for (int r = 0; r < rs.rowCount(); ++r)
            rows.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 2)});
        mshflexExam->bindRows(QStringList{QStringLiteral("Code"), QStringLiteral("Description"),
                                          QStringLiteral("Amount"), QString(), QString()},
                              std::move(rows));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The examinations could not be read: ") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
    fitLists();
}

void frmPostCharges::FindPatient()
{
    frmList list(*m_context.Connection, this);
    // The list's type is locked to this window's type, and its search box starts from the last
    // name typed here.
    list.setPatientType(m_context.InPatient);
    list.txtName->setText(txtName[0]->text());
    platform::ui::showModal(list);
    // A closed or refused list leaves the header as it was.
    if (list.chosen())
        applyPatient(*list.chosen());
    // The buttons follow whether any patient, this one or an earlier one, is in the boxes.
    if (hasPatient()) {
        setPatientButtons(true);
        txtHospital[2]->setFocus();
    } else {
        setPatientButtons(false);
        txtName[0]->setFocus();
    }
    // Reloaded because a chosen patient can change the room class the prices are read for.
    LoadExamList();
}

void frmPostCharges::applyPatient(const ChosenPatient& p)
{
    // Without a patient master record, the name boxes keep what was typed.
    if (p.PatientFound) {
        txtName[0]->setText(p.LastName);
        txtName[1]->setText(p.FirstName);
        txtName[2]->setText(p.MiddleName);
    }
    txtHospital[4]->setText(p.AccountNumber);
    // Always the chosen patient's: an account that names no company leaves
    // the box empty, not showing an earlier patient's company.
    txtAcctName->setText(p.AccountName);
    // Only the patient's own sex option is enabled and checked: a female patient gives Male
    // disabled and Female enabled and checked.
    optSex[0]->setEnabled(p.Male);
    optSex[1]->setEnabled(!p.Male);
    optSex[p.Male ? 0 : 1]->setChecked(true);
    txtInfo[0]->setText(p.Status);
    txtInfo[1]->setText(p.Age);
    txtHospital[0]->setText(p.HospNum);
    txtHospital[1]->setText(p.IdNum);
    txtHospital[3]->setText(p.RoomID);
    m_roomID = p.RoomID;
    // Kept apart from m_roomClass so that Form_Load prices the pick list for this class again
    // after a save or Ignore Entries.
    m_patientRoomClass = p.RoomClass;
    m_roomClass = p.RoomClass;
    // If no default doctor was found, the earlier doctor code stays.
    if (!p.DefaultDoctorCode.isEmpty())
        m_doctorCode = p.DefaultDoctorCode;
}

his::components::CodeSearch& frmPostCharges::codeSearch()
{
    auto& v = Values();
    // The program-wide object is used when it is on the same connection; otherwise one own object
    // is made on first use, with this window as its parent.
    if (v.objCodeSearch && v.objCodeSearch->connection() == m_context.Connection)
        return *v.objCodeSearch;
    if (!m_ownCodeSearch) {
        m_ownCodeSearch = std::make_unique<his::components::CodeSearch>(m_context.Connection);
        m_ownCodeSearch->setParentWidget(this);
    }
    return *m_ownCodeSearch;
}

void frmPostCharges::searchDoctor(const QString& text)
{
    try {
        auto& search = codeSearch();
        // If nothing is found, nothing changes.
        if (!search.SearchListing(text, his::components::CodeSearch::Doctor))
            return;
        const auto& d = search.DoctorRecord;
        // Shown as last name, " ,", first name, a space and middle name.
        txtHospital[2]->setText(d.LastName + QStringLiteral(" ,") + d.FirstName + u' ' + d.MiddleName);
        m_doctorCode = d.ResultCode;
        // Tells the watch that the name now shown belongs to this code.
        m_doctorName->Written(d.ResultCode);
        Values().strDoctorCode = d.ResultCode;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The doctors could not be searched: ") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
    }
}

// The button searches with the text trimmed; Return in the box passes the text as typed.
void frmPostCharges::cmdDoctor_Click() { searchDoctor(txtHospital[2]->text().trimmed()); }

bool frmPostCharges::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtHospital[2]) {
                searchDoctor(txtHospital[2]->text());
                return true;
            }
            // Return in any of the three name boxes opens the patient list.
            for (auto* b : txtName)
                if (watched == b) {
                    FindPatient();
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPostCharges::cmdOption_Click(int index)
{
    if (index == 0)
        postExam();
    else
        returnExam();
}

void frmPostCharges::postExam()
{
    // Focus goes to the pick grid so that its current row is the one taken.
    mshflexExam->setFocus();
    const int row = mshflexExam->Row();
    // The header row, a row outside the grid or the blank placeholder row posts nothing.
    if (row < 1 || row >= mshflexExam->Rows() || mshflexExam->TextMatrix(row, kCode).isEmpty())
        return;
    frmValidate dialog(this);
    // The dialog starts at quantity 1 and the pick grid's price; txtTemp also keeps that price.
    dialog.txtQTY->setText(QStringLiteral("1"));
    dialog.txtUPrice->setText(mshflexExam->TextMatrix(row, kPrice));
    dialog.txtTemp->setText(mshflexExam->TextMatrix(row, kPrice));
    dialog.txtChargeAmount->setText(mshflexExam->TextMatrix(row, kChargeAccount));
    platform::ui::showModal(dialog);
    // If cancelled, the examination stays in the pick grid.
    if (!dialog.HasEntry())
        return;

    BatchLine line;
    line.Code = mshflexExam->TextMatrix(row, kCode);
    line.Description = mshflexExam->TextMatrix(row, kDescription);
    // The texts are read as leading numbers: "1,500.00" gives 1500, and a text with no leading
    // number gives 0.
    line.Qty = LeadingQuantity(dialog.Quantity());
    line.UnitPrice = LeadingMoney(dialog.UnitPrice());
    // The blank placeholder row is filled first; otherwise a row is appended.
    int target = 1;
    if (!firstRowEmpty(*MSHFlexPosted)) {
        MSHFlexPosted->setRows(MSHFlexPosted->Rows() + 1);
        target = MSHFlexPosted->Rows() - 1;
    }
    // Quantity and unit price are shown as the dialog returned them; the amount is computed from
    // the parsed line.
    const QString cells[] = {line.Code,
                             line.Description,
                             dialog.Quantity(),
                             dialog.UnitPrice(),
                             line.Amount().toGroupedString(),
                             mshflexExam->TextMatrix(row, kListPrice),
                             mshflexExam->TextMatrix(row, kChargeAccount)};
    for (int c = 0; c < 7; ++c)
        MSHFlexPosted->setTextMatrix(target, c + 1, cells[c]);
    m_posted.push_back(line);
    // The total is recomputed over the whole batch: 2 × 750.50 plus 1 × 300 gives 1801.00, shown
    // as "1801".
    lblTotal->setText(PlainNumber(BatchTotal(m_posted)));

    // The last examination is blanked rather than removed, so the grid keeps the placeholder row
    // that firstRowEmpty recognises.
    if (mshflexExam->Rows() == 2) {
        for (int c = 1; c <= 5; ++c)
            mshflexExam->setTextMatrix(1, c, QString());
    } else {
        mshflexExam->RemoveItem(row);
    }
    fitLists();
}

void frmPostCharges::returnExam()
{
    MSHFlexPosted->setFocus();
    const int row = MSHFlexPosted->Row();
    // A grid row with no batch line behind it moves nothing.
    if (row < 1 || row >= MSHFlexPosted->Rows() || MSHFlexPosted->TextMatrix(row, kCode).isEmpty()
        || row > m_posted.size())
        return;
    const QString code = MSHFlexPosted->TextMatrix(row, kCode);
    const QString description = MSHFlexPosted->TextMatrix(row, kDescription);
    const QString listPrice = MSHFlexPosted->TextMatrix(row, kPostedListPrice);
    const QString chargeAccount = MSHFlexPosted->TextMatrix(row, kPostedChargeAccount);
    // Grid row r is batch line r - 1; removing both keeps the later rows aligned with their lines.
    m_posted.removeAt(row - 1);
    lblTotal->setText(PlainNumber(BatchTotal(m_posted)));
    if (MSHFlexPosted->Rows() == 2) {
        for (int c = 1; c <= 7; ++c)
            MSHFlexPosted->setTextMatrix(1, c, QString());
    } else {
        MSHFlexPosted->RemoveItem(row);
    }

    int target = 1;
    if (!firstRowEmpty(*mshflexExam)) {
        mshflexExam->setRows(mshflexExam->Rows() + 1);
        target = mshflexExam->Rows() - 1;
    }
    // A returned examination is offered again at its list price.
    const QString cells[] = {code, description, listPrice, chargeAccount, listPrice};
    for (int c = 0; c < 5; ++c)
        mshflexExam->setTextMatrix(target, c + 1, cells[c]);
    fitLists();
}

void frmPostCharges::cmdSave_Click()
{
    // An empty batch is refused before anything reaches the database.
    if (m_posted.isEmpty()) {
        MsgBox(QStringLiteral("Can't Save Blank Charges!."), MsgBoxStyle::Critical, QStringLiteral("Message"));
        return;
    }
    BatchPostingInput in;
    in.HospNum = txtHospital[0]->text();
    in.IdNum = txtHospital[1]->text();
    in.PatientType = m_context.InPatient ? QStringLiteral("I") : QStringLiteral("O");
    in.RoomID = m_roomID;
    in.DoctorID = m_doctorCode;
    in.EmployeeCode = m_context.EmployeeCode;
    in.ChargeTime = QDateTime::currentDateTime();
    in.Lines = m_posted;
    try {
        // The doctor, who may be left out, as the database names it at the
        // save.
        his::db::Connection& conn = *m_context.Connection;
        m_lastSlip = his::db::SaveChecked(conn, {shared::DoctorSaveCheck({QStringLiteral("doctor"), false, false},
                                                                         m_doctorName->Shown(m_doctorCode))},
                                          [&] { return PostBatch(conn, in).ChargeSlipNo; });
    } catch (const his::db::SaveRefused& e) {
        // A refused doctor check is shown and the batch stays as it was.
        shared::TellRefused(e);
        return;
    } catch (const std::exception& e) {
        // Nothing was posted; the batch stays for another try.
        MsgBox(QStringLiteral("The charges were not posted: ") + QString::fromUtf8(e.what())
                   + QStringLiteral("\nNothing was saved; the examinations are still in the batch."),
               MsgBoxStyle::Critical, QStringLiteral("Message"));
        return;
    }
    // After a save the batch is cleared and the save is logged; Form_Load then reloads the pick
    // list, so the posted examinations are offered again while the patient stays in the header.
    layoutPostedGrid();
    logRemark(shared::LogRemark::Click(QStringLiteral("Save")));
    Form_Load();
    txtName[0]->setFocus();
}

void frmPostCharges::cmdIgnore_Click()
{
    // Form_Load drops the batch and restores the full pick list; the patient stays.
    logRemark(shared::LogRemark::Click(QStringLiteral("Ignore Entries")));
    Form_Load();
    txtName[0]->setFocus();
}

void frmPostCharges::cmdOptions_Click()
{
    logRemark(shared::LogRemark::Click(QStringLiteral("Exit")));
    // Closing goes through done(), which logs the exit.
    done(QDialog::Rejected);
}

void frmPostCharges::done(int result)
{
    // The exit is logged once however the window closes: the Exit button, the close box and Escape
    // all reach done().
    if (!m_closed) {
        m_closed = true;
        logRemark(shared::LogRemark::Exit(QStringLiteral("Post Charges")));
    }
    QDialog::done(result);
}

namespace {

// The charge list and the reprint work on this window's patient.
ChargeListContext ListContextOf(const frmPostCharges& w)
{
    ChargeListContext c = ChargeListContext::FromProgramValues();
    // The boxes' trimmed texts name the patient; everything else comes from the program values.
    c.HospNum = w.txtHospital[0]->text().trimmed();
    c.IdNum = w.txtHospital[1]->text().trimmed();
    c.PatientType = w.context().InPatient ? QStringLiteral("I") : QStringLiteral("O");
    c.RoomID = w.txtHospital[3]->text().trimmed();
    c.Connection = w.context().Connection;
    // An empty employee code here keeps the program value's code.
    if (!w.context().EmployeeCode.isEmpty())
        c.EmployeeCode = w.context().EmployeeCode;
    return c;
}

} // namespace

void frmPostCharges::cmdList_Click()
{
    logRemark(shared::LogRemark::Click(QStringLiteral("List of Charges Entered")));
    frmListCharges list(ListContextOf(*this), this);
    platform::ui::showModal(list);
}

void frmPostCharges::cmdReprint_Click()
{
    logRemark(shared::LogRemark::Click(QStringLiteral("Reprint Charge Slip")));
    frmReprint reprint(ListContextOf(*this), this);
    platform::ui::showModal(reprint);
}

namespace {

void OpenPostCharges(QWidget* parent, bool inPatient)
{
    // Only a user who may charge gets the window.
    if (!shared::RightGate(shared::Right::Charging)(parent))
        return;
    // The program-wide patient type is set before the window opens.
    Values().strCurrentPatientType = inPatient ? QStringLiteral("I") : QStringLiteral("O");
    frmPostCharges window(PostChargesContext::FromValues(inPatient), parent);
    platform::ui::showModal(window);
}

} // namespace

void PostCharges_InPatient(QWidget* parent) { OpenPostCharges(parent, true); }
void PostCharges_OutPatient(QWidget* parent) { OpenPostCharges(parent, false); }

} // namespace charging::chart
