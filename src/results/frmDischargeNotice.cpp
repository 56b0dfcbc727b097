/*
 * Lists discharge notices with their patient, room, admission, nurse and notice time, marking each
 * as cleared or not with an icon. While it is open it hides Merlin and stops the shell's notice
 * polling; done starts polling again once. Select checks the chosen admission for pending requests
 * in the current department and closes with IdNum and Valid set for the opener to read. Close, Esc
 * and the close box all close with Valid false. Print loads and previews the discharge notice
 * report with company and date-range values.
 */
#include "results/frmDischargeNotice.h"
#include "results/PatientClearance.h"
#include "results/ResultsSupport.h"
#include "results/StatusImages.h"
#include "his/components/CurrentUser.h"
#include "his/db/procedures/clinical_area/DischargeNotices.h"
#include "platform/report/ReportError.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/userlog/LogRemark.h"
#include "shared/windows/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace results {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using platform::ui::twipsToPixels;
using shared::Values;

namespace {

const QString kWindowName = QStringLiteral("Discharge Notice");
// The key of the icon a row shows is stored beside it in the patient column, so IconKey can answer
// which picture a row has. Qt::UserRole + 1 stays clear of Qt's own roles.
constexpr int kIconKeyRole = Qt::UserRole + 1;

// The key is kept in the "imageKey" property, and Form_Load later sets the pixmap from it.
QLabel* picture(QWidget* parent, const char* name, const QString& key)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("imageKey", key);
    label->setFixedSize(18, 18);
    return label;
}

} // namespace

frmDischargeNotice::frmDischargeNotice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDischargeNotice"));
    setWindowTitle(kWindowName);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lvwRequest = new QTreeWidget(this);
    lvwRequest->setObjectName(QStringLiteral("lvwRequest"));
    lvwRequest->setRootIsDecorated(false);
    lvwRequest->setUniformRowHeights(true);
    lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwRequest->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwRequest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwRequest->setAllColumnsShowFocus(true);
    // Every column width is set explicitly in Form_Load, so the last column is not stretched.
    lvwRequest->header()->setStretchLastSection(false);

    lblLegend = new QLabel(QStringLiteral("Legend:"), this);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    imgCheck = picture(this, "imgCheck", QStringLiteral("Check"));
    lblCleared = new QLabel(QStringLiteral("Cleared"), this);
    lblCleared->setObjectName(QStringLiteral("lblCleared"));
    imgUncheck = picture(this, "imgUncheck", QStringLiteral("Uncheck"));
    lblNotCleared = new QLabel(QStringLiteral("Not Cleared"), this);
    lblNotCleared->setObjectName(QStringLiteral("lblNotCleared"));
    imgClear = picture(this, "imgClear", QStringLiteral("clear"));
    imgOpen = picture(this, "imgOpen", QStringLiteral("open"));
    // imgClear and imgOpen stay hidden, yet Form_Load still gives them pixmaps.
    imgClear->hide();
    imgOpen->hide();

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblLegend);
    bottom->addWidget(imgCheck);
    bottom->addWidget(lblCleared);
    bottom->addSpacing(12);
    bottom->addWidget(imgUncheck);
    bottom->addWidget(lblNotCleared);
    bottom->addWidget(imgClear);
    bottom->addWidget(imgOpen);
    bottom->addStretch(1);
    for (QPushButton* b : {cmdPrint, cmdSelect, cmdClose}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        bottom->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwRequest, 1);
    layout->addLayout(bottom);
    // 10800 by 5400 twips is 7.5 by 3.75 inches at 1440 twips per inch.
    resize(twipsToPixels(QSize(10800, 5400)));

    connect(cmdPrint, &QPushButton::clicked, this, &frmDischargeNotice::cmdPrint_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);
}

void frmDischargeNotice::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmDischargeNotice::Form_Load()
{
    m_loaded = true;
    // With no current shell nothing is hidden or stopped, and done likewise restarts nothing.
    if (shared::Shell* shell = shared::Shell::current()) {
        shell->HideMerlin();
        shell->StopNoticePolling();
    }
    // Each load forgets any earlier choice, so the opener sees no admission and Valid false until
    // Select succeeds.
    m_idNum.clear();
    m_valid = false;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::RowSet rows;
    QString failure;
    // A failed read is kept until the empty list is built and the wait cursor is restored, so the
    // error box does not appear under the wait cursor.
    try {
        rows = his::db::clinical_area::spPT_LoadDischargeNotice(shared::ProgramConnection());
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    lvwRequest->clear();
    lvwRequest->setColumnCount(5);
    lvwRequest->setHeaderLabels({QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                 QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")});
    // Widths are in twips; 1440 is one inch, so the patient column starts about 2.1 inches wide.
    const int widths[] = {3000, 1440, 1440, 1440, 2100};
    for (int c = 0; c < 5; ++c)
        lvwRequest->setColumnWidth(c, twipsToPixels(widths[c]));
    // Both pixmaps are fetched once and reused for every row.
    const QPixmap check = StatusImages::ListImages(QStringLiteral("Check"));
    const QPixmap uncheck = StatusImages::ListImages(QStringLiteral("Uncheck"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto* item = new QTreeWidgetItem(lvwRequest);
        item->setText(colPatient, rows.text(r, QStringLiteral("PatientName")));
        item->setText(colRoom, rows.text(r, QStringLiteral("RoomID")));
        item->setText(colAdmNo, rows.text(r, QStringLiteral("IdNum")));
        item->setText(colNurse, rows.text(r, QStringLiteral("DischargeNurse")));
        item->setText(colNoticeTime, GeneralDate(rows.value(r, QStringLiteral("noticedate"))));
        // A non-null ClearDate marks the row as cleared and gives it the "Check" icon.
        const bool cleared = !rows.isNull(r, QStringLiteral("ClearDate"));
        item->setIcon(colPatient, cleared ? check : uncheck);
        item->setData(colPatient, kIconKeyRole, cleared ? QStringLiteral("Check") : QStringLiteral("Uncheck"));
    }
    platform::ui::FitColumnsToText(*lvwRequest);
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty())
        ShowError(failure);
    WriteLogRemark(shared::LogRemark::Open(kWindowName));

    for (QLabel* image : {imgClear, imgOpen, imgCheck, imgUncheck})
        image->setPixmap(StatusImages::ListImages(image->property("imageKey").toString()));
}

QString frmDischargeNotice::IconKey(const QTreeWidget& list, int row)
{
    const QTreeWidgetItem* item = list.topLevelItem(row);
    // A row outside the list has no item and answers an empty string.
    return item ? item->data(colPatient, kIconKeyRole).toString() : QString();
}

void frmDischargeNotice::cmdSelect_Click()
{
    const QList<QTreeWidgetItem*> chosen = lvwRequest->selectedItems();
    // With nothing selected, Select does nothing and the list stays open.
    if (chosen.isEmpty())
        return;
    const QString idNum = chosen.front()->text(colAdmNo);
    bool pending = false;
    try {
        // If the check throws, the error is shown and IdNum and Valid are left unchanged.
        pending = HasPendingRequests(idNum, Values().strDeptCode);
    } catch (const std::exception& e) {
        // Not known: the list stays open for another try.
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    // The admission is kept even when requests are pending, so the opener still gets IdNum but
    // Valid is false.
    m_idNum = idNum;
    if (pending) {
        MsgBox(PendingRequestsMessage(), MsgBoxStyle::Information);
        m_valid = false;
    } else {
        WriteLogRemark(shared::LogRemark::Click(QStringLiteral("Select")));
        m_valid = true;
    }
    // The dialog closes either way, Accepted only when the choice is valid.
    done(m_valid ? QDialog::Accepted : QDialog::Rejected);
}

void frmDischargeNotice::cmdClose_Click()
{
    m_idNum.clear();
    m_valid = false;
    WriteLogRemark(shared::LogRemark::Click(QStringLiteral("Close")));
    done(QDialog::Rejected);
}

// Esc runs Close, so it also clears the choice and logs a Close click.
void frmDischargeNotice::reject() { cmdClose_Click(); }

void frmDischargeNotice::closeEvent(QCloseEvent* event)
{
    // The close box: nothing chosen, no button clicked.
    m_valid = false;
    done(QDialog::Rejected);
    event->accept();
}

void frmDischargeNotice::done(int result)
{
    // The exit entry and the restart of notice polling happen once, whichever of Select, Close,
    // Esc or the close box comes first.
    if (!m_unloaded) {
        m_unloaded = true;
        WriteLogRemark(shared::LogRemark::Exit(kWindowName));
        if (shared::Shell* shell = shared::Shell::current())
            shell->StartNoticePolling();
    }
    QDialog::done(result);
}

void frmDischargeNotice::cmdPrint_Click()
{
    const auto& v = Values();
    // The preparer is the trimmed employee name, or empty with no current user. The report
    // receives it followed by " ,PTRP".
    const QString preparer = v.objCurrentUser ? v.objCurrentUser->employeename().trimmed() : QString();
    try {
        // The six report values go in this order: company name, address, title, preparer, date
        // from, date to.
        shared::LoadReport(shared::ReportPath(QStringLiteral("DischargeNoticeReport.RPT")),
                           {v.strCompanyName, v.strCompanyAddress, QStringLiteral("DISCHARGE NOTICE REPORT"),
                            preparer + QStringLiteral(" ,PTRP"), v.strReportDateFrom, v.strReportDateTo});
        shared::PreviewReport(false, QString(), false);
    } catch (const platform::report::ReportError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, QStringLiteral("Report"));
    }
}

} // namespace results
