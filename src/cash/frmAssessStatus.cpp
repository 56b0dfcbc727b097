/*
 * Lists assessments matching the search text and date range, and revokes or reprints the selected
 * one. Form_Load sets both dates to today and loads the list; it runs on the first show and again
 * after each revoke. Later date changes and Search reload the list. Revoke checks the row's
 * status, checks the user's right to this window outside and inside the transaction, and asks for
 * a Yes. It then revokes in one transaction that also writes the user log, tells the result and
 * reloads. Reprint records the reprint and its log in a transaction, then previews the charge
 * slip.
 */
#include "cash/frmAssessStatus.h"
#include "cash/CashRules.h"
#include "cash/CashWindowKit.h"
#include "charging/panel/ControlHook.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/dates/DateWords.h"
#include "shared/report/ReportService.h"
#include "shared/rights/RightGuard.h"
#include "shared/userlog/LogRemark.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cash {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using shared::Values;
namespace ca = his::db::clinical_area;

namespace {

const QString kWindowName = QStringLiteral("Assessment Status");
// Column positions read from the current row, matching the format set in LoadAssessmentStatus: 1
// transaction number, 5 assessment number, 7 status, 8 hospital number, 9 admission number.
enum Col { colTransNum = 1, colAssessNum = 5, colStatus = 7, colHospNum = 8, colIdNum = 9 };

} // namespace

frmAssessStatus::frmAssessStatus(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssessStatus"));
    setWindowTitle(QStringLiteral("Assessment Status"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("ASSESSMENT STATUS"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    layout->addWidget(heading, 0, 0, 1, 6);
    layout->addWidget(new QLabel(QStringLiteral("Search"), this), 1, 0);
    txtSearch = kit::Box(this, QStringLiteral("txtSearch"));
    layout->addWidget(txtSearch, 1, 1);
    cmdSearch = kit::Button(this, QStringLiteral("cmdSearch"), QStringLiteral("Search"));
    layout->addWidget(cmdSearch, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Search Date"), this), 2, 0);
    txtStartDAte = new platform::ui::DateBox(this);
    txtStartDAte->setObjectName(QStringLiteral("txtStartDAte"));
    txtEndDate = new platform::ui::DateBox(this);
    txtEndDate->setObjectName(QStringLiteral("txtEndDate"));
    layout->addWidget(txtStartDAte, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("to"), this), 2, 2);
    layout->addWidget(txtEndDate, 2, 3);
    lblPeriod = shared::MakePeriodNote(this);
    layout->addWidget(lblPeriod, 3, 0, 1, 6);
    MSHFlexAssess = new platform::ui::FlexGrid(this);
    MSHFlexAssess->setObjectName(QStringLiteral("MSHFlexAssess"));
    MSHFlexAssess->setMinimumSize(900, 320);
    layout->addWidget(MSHFlexAssess, 4, 0, 1, 6);
    auto* help = new QLabel(QStringLiteral("Choose any from the list and Press REVOKE/DOUBLE Click any from the list"), this);
    layout->addWidget(help, 5, 0, 1, 3);
    cmdRePrint = kit::Button(this, QStringLiteral("cmdRePrint"), QStringLiteral("Reprint Charge Slip"));
    cmdOption[0] = kit::Button(this, QStringLiteral("cmdOption(0)"), QStringLiteral("&Revoke"));
    cmdOption[1] = kit::Button(this, QStringLiteral("cmdOption(1)"), QStringLiteral("Exit"));
    layout->addWidget(cmdRePrint, 5, 3);
    layout->addWidget(cmdOption[0], 5, 4);
    layout->addWidget(cmdOption[1], 5, 5);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { searchTyped(); });
    // Date changes reload the list only once Form_Load has set both dates, so its own setDate
    // calls do not each trigger a load.
    connect(txtStartDAte, &QDateEdit::dateChanged, this, [this] { if (m_loaded) LoadAssessmentStatus(); });
    connect(txtEndDate, &QDateEdit::dateChanged, this, [this] { if (m_loaded) LoadAssessmentStatus(); });
    // A double-click revokes the current row as the Revoke button does, without the click log.
    connect(MSHFlexAssess, &platform::ui::FlexGrid::DblClick, this, [this] { Revoke(); });
    connect(cmdRePrint, &QPushButton::clicked, this, [this] { cmdRePrint_Click(); });
    connect(cmdOption[0], &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption[1], &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
    // Enter in the search box is swallowed and searches; other keys pass through as typed.
    new charging::panel::ControlHook(this, txtSearch, [this](int& k, int) {
        if (k == 13) {
            k = 0;
            searchTyped();
        }
    });
}

void frmAssessStatus::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads; later shows keep the list as it was.
    if (m_loaded)
        return;
    Form_Load();
}

void frmAssessStatus::done(int result)
{
    // The exit is logged once, however the window closes.
    if (!m_closed) {
        m_closed = true;
        kit::LogRemark(shared::LogRemark::Exit(kWindowName));
    }
    QDialog::done(result);
}

void frmAssessStatus::Form_Load()
{
    // Each call logs an opening, the reload after a revoke included.
    kit::LogRemark(shared::LogRemark::Open(kWindowName));
    const QDate today = QDate::currentDate();
    m_loaded = false;  // the pickers' changes below do not load the list
    // Only the start date is kept from going past today.
    static_cast<platform::ui::DateBox*>(txtStartDAte)->setNoDateAfterToday();
    txtStartDAte->setDate(today);
    txtEndDate->setDate(today);
    m_loaded = true;
    LoadAssessmentStatus();
    // The validated user that a revoke sets is cleared on every load.
    Values().strValidatedUserID.clear();
    Values().strValidatedUserName.clear();
}

void frmAssessStatus::searchTyped()
{
    // A date still being typed is taken first (a change of a date loads the
    // list itself), or refused and nothing is searched.
    if (platform::ui::FinishTyping(*this))
        LoadAssessmentStatus();
}

void frmAssessStatus::LoadAssessmentStatus()
{
    shared::ShowPeriodNote(*lblPeriod, txtStartDAte->date(), txtEndDate->date(), QStringLiteral("assessments"));
    MSHFlexAssess->Clear();
    MSHFlexAssess->setFormatString(
        QStringLiteral(" |<TRANSNUM|^PATIENT NAME |<CODE|<DESCRIPTION|<ASSESS #|<AMOUNT|<STATUS|<HOSPNUM|<IDNUM|"));
    try {
        // A period's assessments grow with the hospital: read as they are shown.
        MSHFlexAssess->bindRows(ca::AssessmentStatusAsShown(shared::ProgramConnection(), txtSearch->text(),
                                                            txtStartDAte->date(), txtEndDate->date()));
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The assessments could not be listed"), e);
    }
    // Widths are given for up to 13 columns but applied only to columns the bound rows have;
    // column 1 (the transaction number) and column 12 get width 0.
    const int widths[] = {1, 0, 3500, 600, 2650, 1000, 1000, 2500, 1000, 1000, 3500, 3500, 0};
    for (int c = 0; c < 13 && c < MSHFlexAssess->Cols(); ++c)
        MSHFlexAssess->setColWidth(c, widths[c]);
    MSHFlexAssess->FitColumnsToText();
    // Two rows mean at least one assessment under the heading. With none, the grid and Revoke are
    // disabled, while the reprint button stays enabled and answers with a message.
    const bool rows = MSHFlexAssess->Rows() >= 2;
    MSHFlexAssess->setEnabled(rows);
    cmdOption[0]->setEnabled(rows);
    if (rows)
        MSHFlexAssess->setRow(1);
}

QString frmAssessStatus::cell(int col) const
{
    // The trimmed text of the current row's given column.
    return MSHFlexAssess->TextMatrix(MSHFlexAssess->Row(), col).trimmed();
}

void frmAssessStatus::setControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtSearch, cmdSearch, txtStartDAte, txtEndDate, MSHFlexAssess,
                                                      cmdRePrint, cmdOption[0], cmdOption[1]})
        w->setEnabled(enabled);
}

void frmAssessStatus::Revoke()
{
    // With nothing listed, a double-click or Revoke does nothing.
    if (MSHFlexAssess->Rows() < 2)
        return;
    // The status text decides first, before any right is read or any question asked.
    if (const auto refusal = RevokeRefusal(cell(colStatus))) {
        MsgBox(refusal->Text, refusal->Style, refusal->Title);
        return;
    }
    auto& v = Values();
    // The revoke needs the right of the menu that opens this window, also
    // when the window is reached through the chart's button; the revoke
    // itself asks it again.
    try {
        if (!shared::MayOpen(shared::ProgramConnection(), v.strCurrentEmployeeCode, shared::Right::AssessmentStatus))
            return;
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The user's rights could not be read"), e);
        return;
    }
    // The controls stay disabled during the question and the revoke, so the current row cannot
    // change meanwhile; each way out below enables them again.
    setControlsEnabled(false);
    if (MsgBox(QStringLiteral("Are you sure to revoke?"), MsgBoxStyle::Question | MsgBoxStyle::YesNo) != MsgBoxResult::Yes) {
        setControlsEnabled(true);
        return;
    }
    v.strValidatedUserID = v.strCurrentEmployeeCode;
    const QString transNum = cell(colTransNum);
    // NotFound is only the starting value; a failed transaction returns before the switch reads
    // it.
    ca::RevokeResult result = ca::RevokeResult::NotFound;
    try {
        auto& conn = shared::ProgramConnection();
        // Inside the same transaction, the right is demanded again and the user log is written
        // only for an actual revoke, so a refusal or a failure throws out before any log is
        // written.
        result = conn.transaction([&] {
            shared::RequireRight(conn, v.strValidatedUserID, shared::Right::AssessmentStatus);
            const auto r = ca::spGlobal_RevokeAssessment_PT(conn, transNum, v.strValidatedUserID);
            if (r == ca::RevokeResult::Revoked)
                ca::spSaveUserLogs(conn, QStringLiteral("PT"), v.strValidatedUserID,
                                   QStringLiteral("Cancel Assessment : ") + transNum);
            return r;
        });
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The assessment was not revoked"), e);
        setControlsEnabled(true);
        return;
    }
    switch (result) {
    case ca::RevokeResult::Revoked:
        MsgBox(QStringLiteral("Data Successfully Revoked."), MsgBoxStyle::OKOnly, QStringLiteral("Message"));
        break;
    case ca::RevokeResult::AlreadyRevoked:
        MsgBox(QStringLiteral("Can't Revoke this Assessment! It is already been REVOKED.."), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
        break;
    case ca::RevokeResult::Paid:
        MsgBox(QStringLiteral("Can't Revoke this Assessment! It is already been PROCESSED BY the CASHIER.."),
               MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        break;
    case ca::RevokeResult::NotFound:
        MsgBox(QStringLiteral("The assessment was not found; nothing was revoked."), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
        break;
    }
    setControlsEnabled(true);
    // The reload sets both dates back to today and logs another opening.
    Form_Load();
}

void frmAssessStatus::cmdOption_Click(int index)
{
    if (index == 0) {
        kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Revoke")));
        Revoke();
        return;
    }
    kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Exit")));
    accept();
}

void frmAssessStatus::cmdRePrint_Click()
{
    // The button stays enabled while the list is empty: there is no row to
    // read the number from, and that is said in plain words.
    if (MSHFlexAssess->Rows() < 2 || MSHFlexAssess->Row() < 1) {
        // The list is empty or no data row is current, so there is no assessment number to read.
        MsgBox(QStringLiteral("There is no assessment in the list to reprint."), MsgBoxStyle::Information,
               QStringLiteral("Message"));
        return;
    }
    if (const auto refusal = ReprintRefusal(cell(colStatus))) {
        MsgBox(refusal->Text, refusal->Style, refusal->Title);
        return;
    }
    auto& v = Values();
    const QString number = cell(colAssessNum);
    // A row without an assessment number is passed over without a message.
    if (number.isEmpty())
        return;
    try {
        auto& conn = shared::ProgramConnection();
        // The reprint and its log are recorded before the slip is loaded. A failure shows the
        // error and skips the report and the click log.
        conn.transaction([&] {
            ca::sp_pt_ReprintAssessment(conn, cell(colHospNum), number);
            ca::spSaveUserLogs(conn, QStringLiteral("PT"), v.strCurrentEmployeeCode,
                               QStringLiteral("Re-Print Assessment Slip : ") + number);
        });
        // The report gets the assessment number, the admission number, "PT", the user's trimmed
        // name (empty when there is no current user), the company name and address, and the
        // "REPRINT COPY" text.
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("PTChargeslip_New.RPT")),
                                        {number, cell(colIdNum), QStringLiteral("PT"),
                                         v.objCurrentUser ? v.objCurrentUser->employeename().trimmed() : QString(),
                                         v.strCompanyName, v.strCompanyAddress, QStringLiteral("REPRINT COPY")});
        shared::PreviewReport(true, QStringLiteral("Print ChargeSlip"), false);
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The slip could not be reprinted"), e);
        return;
    }
    // The click is logged only after the slip was previewed.
    kit::LogRemark(shared::LogRemark::Click(QStringLiteral("Reprint")));
}

} // namespace cash
