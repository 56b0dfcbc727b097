/*
 * Shows the department's package charges in a grid, with a details panel for the clicked row, and
 * prints a package charge slip. The list loads once, on the first show, and Refresh reads it
 * again. Print previews the slip for the current row. Only when the preview reports delivery does
 * it stamp the row as printed and log an audit entry, both in one transaction.
 */
#include "charging/chart/requests/frmListOfPackage.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/WardReferrals.h"
#include "his/db/procedures/station/WardRequests.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/report/ReportService.h"
#include "shared/userlog/clsGlobal.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

namespace {

// Field of the package row each detail shows, and the caption beside it.
constexpr int kDetailField[7] = {1, 2, 3, 4, 13, 7, 10};
// Caption i goes beside the value of field kDetailField[i]; for example, caption 4 "Package Name:"
// shows field 13.
const char* const kDetailCaption[7] = {"Hosp. # :", "IdNum. # :", "Name :", "Exam :", "Package Name:", "Trans. Date :",
                                       "RefNum"};

// Only trailing whitespace is removed, so "  AB  " becomes "  AB". Leading blanks stay, unlike
// trimmed().
QString withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

} // namespace

frmListOfPackage::frmListOfPackage(WardRequestContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmListOfPackage"));
    setWindowTitle(QStringLiteral("Package Charges"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size is given in twips and converted to pixels; the window cannot be resized.
    setFixedSize(platform::ui::twipsToPixels(QSize(10830, 6555)));

    // Keys are compared upper-cased in Toolbar1_ButtonClick, so "Print" and "exit" match "PRINT"
    // and "EXIT".
    Toolbar1 = MakeToolbar(this, {{QStringLiteral("&Refresh"), QStringLiteral("REFRESH")},
                                  {QStringLiteral("&Print"), QStringLiteral("Print")},
                                  {QStringLiteral("&Close"), QStringLiteral("exit")}});
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Toolbar1_ButtonClick(a->data().toString()); });
    Frame1 = MakeListFrame(this, QStringLiteral("Package Charges From Other Departments"));
    grdRequest = MakeListGrid(Frame1);

    Frame2 = new QGroupBox(QStringLiteral("Details"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* details = new QGridLayout(Frame2);
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    // Details fill a grid of four rows. Detail i goes to row i % 4, with its caption in column (i
    // / 4) * 2 and its value in the next column. For example, detail 5 sits in row 1, columns 2
    // and 3.
    for (int i = 0; i < 7; ++i) {
        Label2[size_t(i)] = new QLabel(QString::fromLatin1(kDetailCaption[i]), Frame2);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        lblDetails[size_t(i)] = new QLabel(Frame2);
        lblDetails[size_t(i)]->setObjectName(QStringLiteral("lblDetails(%1)").arg(i));
        lblDetails[size_t(i)]->setFont(bold);
        details->addWidget(Label2[size_t(i)], i % 4, (i / 4) * 2);
        details->addWidget(lblDetails[size_t(i)], i % 4, (i / 4) * 2 + 1);
    }
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);
    // Placeholders are shown until a row is clicked.
    showPlaceholders();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(Toolbar1);
    layout->addWidget(Frame1, 1);
    layout->addWidget(Frame2);

    connect(grdRequest, &platform::ui::FlexGrid::Click, this, &frmListOfPackage::grdRequest_Click);
}

const std::vector<int>& frmListOfPackage::ColumnWidths()
{
    static const std::vector<int> widths{0, 1500, 1500, 2500, 3000, 0, 0, 3500, 0, 0, 1, 0, 1, 1};
    return widths;
}

const std::array<QString, 7>& frmListOfPackage::Placeholders()
{
    static const std::array<QString, 7> texts{QStringLiteral("<Hospnum>"),        QStringLiteral("<IdNum>"),
                                              QStringLiteral("<Patient Name>"),   QStringLiteral("<Requested Exam>"),
                                              QStringLiteral("<Package Name>"),   QStringLiteral("<Transaction Date>"),
                                              QStringLiteral("<ChargeSlip>")};
    return texts;
}

QVariantList frmListOfPackage::SlipParams(const WardRequestContext& context, const QStringList& fields)
{
    // Fields are numbered from 1, matching grid columns, because rowFields skips column 0. A
    // number outside the list gives empty text.
    const auto field = [&](int n) { return n >= 1 && n <= fields.size() ? fields.at(n - 1) : QString(); };
    // The order is the slip's parameter order: field 10 and field 2 without trailing blanks, the
    // department "PT", field 13 trimmed, then the employee name and the hospital's name and
    // address.
    return {withoutTrailingBlanks(field(10)), withoutTrailingBlanks(field(2)), QStringLiteral("PT"),
            field(13).trimmed(), context.EmployeeName.trimmed(), context.CompanyName, context.CompanyAddress};
}

QString frmListOfPackage::PrintAuditText(const QString& hospNum, const QString& refNum)
{
    // For example, " H1 " and "R9" give "Print Package for Patient: H1 ( R9 ) ", trailing blank
    // included.
    return QStringLiteral("Print Package for Patient: ") + hospNum.trimmed() + QStringLiteral(" ( ") + refNum.trimmed()
           + QStringLiteral(" ) ");
}

void frmListOfPackage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show; Form_Load's flag limits the load to the first one.
    Form_Load();
}

void frmListOfPackage::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    LoadPackages();
}

void frmListOfPackage::showPlaceholders()
{
    for (int i = 0; i < 7; ++i)
        lblDetails[size_t(i)]->setText(Placeholders()[size_t(i)]);
}

void frmListOfPackage::LoadPackages()
{
    if (!m_context.Connection)
        return;
    try {
        platform::RowSet rows = his::db::clinical_area::sp_Get_Package_List(*m_context.Connection, QStringLiteral("PT"));
        // An empty result leaves the grid as it is and sets no widths.
        if (rows.isEmpty())
            return;  // the grid keeps its empty designed state
        ShowRows(*grdRequest, std::move(rows));
        SetColumnWidths(*grdRequest, ColumnWidths());
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The package charges could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Package Charges"));
    }
}

void frmListOfPackage::RefreshPackages()
{
    if (!m_context.Connection)
        return;
    // The wait cursor is restored on both the success and the failure path before any message
    // appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Unlike LoadPackages, an empty result still replaces the old rows. Column widths are kept
        // by ShowRows.
        ShowRows(*grdRequest, his::db::clinical_area::sp_Get_Package_List(*m_context.Connection, QStringLiteral("PT")));
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        MsgBox(QStringLiteral("The package charges could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("Package Charges"));
        return;
    }
    QApplication::restoreOverrideCursor();
    // The old details may belong to a row that is no longer there, so the panel goes back to its
    // placeholders.
    showPlaceholders();
}

QStringList frmListOfPackage::rowFields(int row) const
{
    QStringList fields;
    // Column 0 is skipped, so list entry n - 1 holds field n.
    for (int c = 1; c < grdRequest->Cols(); ++c)
        fields << grdRequest->TextMatrix(row, c);
    return fields;
}

void frmListOfPackage::grdRequest_Click()
{
    const int row = CurrentDataRow(*grdRequest);
    if (row == 0)
        return;
    // Values are wrapped in angle brackets, the same form as the placeholders they replace.
    for (int i = 0; i < 7; ++i)
        lblDetails[size_t(i)]->setText(QStringLiteral("<") + RowField(*grdRequest, row, kDetailField[i]).trimmed()
                                       + QStringLiteral(">"));
}

void frmListOfPackage::PrintPackageSlip()
{
    const int row = CurrentDataRow(*grdRequest);
    if (row == 0 || !m_context.Connection)
        return;
    his::db::Connection& conn = *m_context.Connection;
    const QStringList fields = rowFields(row);
    bool delivered = false;
    QDateTime printedAt;
    try {
        // The server's time is read before the preview, so the stamp gives the time printing
        // began.
        printedAt = conn.serverNow();
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("Chargeslip_Package.RPT")),
                                        SlipParams(m_context, fields));
        // Always in the viewer, whatever the direct-print setting.
        delivered = shared::PreviewReport(true, QStringLiteral("Print ChargeSlip"), false);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The package charge slip could not be shown.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Exclamation, QStringLiteral("Package Charges"));
        return;
    }
    // A false result from the preview leaves the row unstamped and writes no audit entry.
    if (!delivered)
        return;  // not printed: the line still waits for its slip
    try {
        // The stamp and its audit entry land together.
        conn.transaction([&] {
            // Field 12 of the row identifies what StampPackagePrint stamps. The audit text uses
            // field 1 as the hospital number and field 10 as the reference.
            his::db::station::StampPackagePrint(conn, RowField(*grdRequest, row, 12), m_context.EmployeeCode, printedAt);
            shared::objGlobal().SaveAuditTrail_UserLogFile(shared::AuditTrailEntry{
                QStringLiteral("PT"), m_context.EmployeeCode,
                PrintAuditText(RowField(*grdRequest, row, 1), RowField(*grdRequest, row, 10))});
        });
    } catch (const std::exception& e) {
        // The slip has already gone out; only a message follows, and the list is not refreshed.
        MsgBox(QStringLiteral("The slip was printed, but it could not be marked as printed.\n\n")
                   + QString::fromUtf8(e.what()),
               MsgBoxStyle::Exclamation, QStringLiteral("Package Charges"));
    }
}

void frmListOfPackage::Toolbar1_ButtonClick(const QString& key)
{
    // Upper-casing makes the match independent of how the toolbar keys are written.
    const QString k = key.toUpper();
    if (k == QLatin1String("REFRESH"))
        RefreshPackages();
    else if (k == QLatin1String("PRINT"))
        PrintPackageSlip();
    else if (k == QLatin1String("EXIT") && ConfirmClose())
        CloseListWindow(*this);
}

} // namespace charging::chart
