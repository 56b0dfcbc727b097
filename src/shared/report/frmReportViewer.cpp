/*
 * Shows one report modally: setReport reads and lays it out, the preview and group tree show the
 * result, and Print, More and the export options act on it. setReport takes one of three paths.
 * The first reads and lays out in the background on a connection of its own. The second lays out
 * small row sets at once. The third lays out large row sets in the background. A BackgroundLayout
 * job reports progress, done or failed back to the window. The first show runs Form_Load, which
 * loads the open report when no caller did. Closing stops any running job before Form_Unload
 * releases the open report once.
 */
#include "shared/report/frmReportViewer.h"
#include "shared/report/FileSystemObject.h"
#include "shared/report/ReportService.h"

#include "platform/report/BackgroundLayout.h"
#include "platform/report/FileName.h"
#include "platform/report/PageView.h"
#include "platform/report/PrinterSource.h"
#include "platform/report/Report.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"
#include "platform/report/RtfExporter.h"
#include "platform/report/XlsxExporter.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using platform::report::Document;
using platform::report::ReportError;

namespace shared {

namespace {

// Width of the group tree when it is shown; the preview and buttons start to its right.
constexpr int kTreeWidth = 240;
// The strip at the top of the preview where Print and More stand.
constexpr int kButtonStrip = 44;

// The three pictures of the More panel, drawn rather than shipped.
QPixmap printerPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 13, 10));               // paper in
    p.setBrush(QColor(120, 130, 145));
    p.drawRoundedRect(QRectF(3.5, 12.5, 25, 11), 2, 2); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 19.5, 15, 9));               // paper out
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 200, 90));
    p.drawEllipse(QPointF(24.5, 15.5), 1.3, 1.3);
    return pm;
}

QPixmap workbookPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 110, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 4.5, 23, 23));
    p.fillRect(QRectF(5, 5, 22, 5), QColor(33, 115, 70));
    p.setPen(QPen(QColor(120, 170, 135), 1));
    // Horizontal rules at y 15, 20 and 25 and vertical rules at x 12, 19 and 26 make the sheet's
    // grid.
    for (int y = 15; y < 28; y += 5)
        p.drawLine(QPointF(5, y), QPointF(27, y));
    for (int x = 12; x < 27; x += 7)
        p.drawLine(QPointF(x, 10), QPointF(x, 27));
    return pm;
}

QPixmap documentPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 150), 1.2));
    p.setBrush(Qt::white);
    QPolygonF page;
    page << QPointF(7.5, 3.5) << QPointF(20.5, 3.5) << QPointF(25.5, 8.5) << QPointF(25.5, 28.5) << QPointF(7.5, 28.5);
    p.drawPolygon(page);
    p.setPen(QPen(QColor(70, 100, 190), 1.4));
    // Lines fall at y 11, 14, 17, 20 and 23; the first is shorter, like a heading.
    for (int y = 11; y <= 25; y += 3)
        p.drawLine(QPointF(10.5, y), QPointF(y == 11 ? 17.5 : 22.5, y));
    return pm;
}

// Says what it is doing also while busy (range 0..0), where Qt's bar shows
// no text at all.
class ProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    // Busy mode returns the raw format, so a busy format must be plain text: placeholders like %v
    // would show literally.
    QString text() const override { return minimum() == 0 && maximum() == 0 ? format() : QProgressBar::text(); }
};

QString withSuffix(const QString& path, const QString& suffix)
{
    // With suffix xlsx, "sales" becomes "sales.xlsx", "sales.XLSX" stays as it is and "sales.rtf"
    // becomes "sales.rtf.xlsx".
    return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0 ? path : path + u'.' + suffix;
}

} // namespace

frmReportViewer::frmReportViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QString());
    // No minimise button, while maximise and close are kept.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(1000, 760);

    rptViewer = new platform::report::PageView(this);
    rptViewer->setObjectName(QStringLiteral("rptViewer"));
    // Print and More stand over the top of the preview; the pages scroll
    // below them, never under them.
    rptViewer->keepTopClear(kButtonStrip);

    tvwGroups = new QTreeWidget(this);
    tvwGroups->setObjectName(QStringLiteral("tvwGroups"));
    tvwGroups->setHeaderHidden(true);
    // Stays hidden until Form_Load applies ShowGroupTree.
    tvwGroups->hide();
    connect(tvwGroups, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { groupChosen(item); });

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdMore = new QPushButton(QStringLiteral("&More"), this);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    connect(cmdPrint, &QPushButton::clicked, this, &frmReportViewer::cmdPrint_Click);
    connect(cmdMore, &QPushButton::clicked, this, &frmReportViewer::cmdMore_Click);

    picMore = new QFrame(this);
    picMore->setObjectName(QStringLiteral("picMore"));
    picMore->setFrameShape(QFrame::Box);
    picMore->setAutoFillBackground(true);
    QPalette white = picMore->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    picMore->setPalette(white);
    picMore->hide();

    // Each text serves both as the option's label and as its icon's tooltip.
    const QString labels[3] = {
        QStringLiteral("Print report without closing the report window"),
        QStringLiteral("Export Report to Microsoft Excel Document"),
        QStringLiteral("Export Report to Rich Text Format"),
    };
    const QPixmap pictures[3] = {printerPicture(), workbookPicture(), documentPicture()};
    for (int i = 0; i < 3; ++i) {
        imgOption[i] = new QToolButton(picMore);
        imgOption[i]->setObjectName(QStringLiteral("imgOption(%1)").arg(i));
        imgOption[i]->setIcon(QIcon(pictures[i]));
        imgOption[i]->setIconSize(QSize(32, 32));
        imgOption[i]->setAutoRaise(true);
        imgOption[i]->setToolTip(labels[i]);
        imgOption[i]->setCursor(Qt::PointingHandCursor);
        // Options stack 44 pixels apart, at y 8, 52 and 96.
        imgOption[i]->setGeometry(8, 8 + i * 44, 40, 40);
        connect(imgOption[i], &QToolButton::clicked, this, [this, i] { imgOption_Click(i); });

        lblOption[i] = new QLabel(labels[i], picMore);
        lblOption[i]->setObjectName(QStringLiteral("lblOption(%1)").arg(i));
        lblOption[i]->setCursor(Qt::PointingHandCursor);
        lblOption[i]->setGeometry(56, 8 + i * 44, 300, 40);
        // QLabel has no clicked signal, so label clicks arrive through eventFilter.
        lblOption[i]->installEventFilter(this);
    }
    // Height 8 + 132 + 4 = 144 fits the three rows.
    picMore->resize(368, 8 + 3 * 44 + 4);

    prgRender = new ProgressBar(this);
    prgRender->setObjectName(QStringLiteral("prgRender"));
    prgRender->setTextVisible(true);
    // The page format used while printing; setReport replaces it for preparation, and layoutDone
    // restores it.
    prgRender->setFormat(QStringLiteral("Page %v of %m"));
    prgRender->hide();
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->hide();
    connect(cmdCancel, &QPushButton::clicked, this, &frmReportViewer::cmdCancel_Click);

    // Places the children once before maximising; each later resize places them again through
    // resizeEvent.
    Form_Resize();
    setWindowState(Qt::WindowMaximized);
}

frmReportViewer::~frmReportViewer()
{
    // Reset first, so that the job has stopped before Form_Unload destroys the report it reads.
    m_layout.reset();  // a layout still running stops before the report goes
    Form_Unload();
}

void frmReportViewer::setDocument(Document doc)
{
    // m_doc must be set before fillGroupTree, which reads its outline.
    m_doc = std::move(doc);
    fillGroupTree();
    rptViewer->setDocument(&*m_doc);
}

void frmReportViewer::setReport(platform::report::Report& report)
{
    using platform::report::BackgroundLayout;
    m_layout.reset();  // a job still running gives the report its own runner back
    // On this path both the read and the layout happen in the background, so the window stays
    // responsive during slow queries.
    if (BackgroundLayout::Fetch fetch = FetchOnItsOwnConnection(report)) {
        prgRender->setRange(0, 0);  // busy: how long the read takes is not known
        prgRender->setFormat(QStringLiteral("Reading the report..."));
        startPreparing(std::make_unique<BackgroundLayout>(report, std::move(fetch)));
        return;
    }
    // Reads on the program connection on this thread. A ReportError thrown here reaches the
    // caller: Form_Load catches it, but PreviewReport does not.
    platform::RowSet rows = report.fetch();
    // Small row sets are laid out right away with no progress bar or Cancel button.
    if (rows.rowCount() <= kRowsLaidOutAtOnce) {
        setDocument(report.layOut(std::move(rows)));
        return;
    }
    // The range is the row count, shown as a percentage.
    prgRender->setRange(0, rows.rowCount());
    prgRender->setValue(0);
    prgRender->setFormat(QStringLiteral("Preparing the report: %p%"));
    startPreparing(std::make_unique<BackgroundLayout>(report, std::move(rows)));
}

void frmReportViewer::startPreparing(std::unique_ptr<platform::report::BackgroundLayout> job)
{
    using platform::report::BackgroundLayout;
    // Assigning destroys any earlier job.
    m_layout = std::move(job);
    connect(m_layout.get(), &BackgroundLayout::progress, this, [this](int done, int total) {
        if (!isPreparing())
            return;  // sent before a wait() ended the job, come after
        prgRender->setFormat(QStringLiteral("Preparing the report: %p%"));  // the rows are in
        prgRender->setRange(0, total);
        prgRender->setValue(done);
    });
    connect(m_layout.get(), &BackgroundLayout::done, this, &frmReportViewer::layoutDone);
    connect(m_layout.get(), &BackgroundLayout::failed, this, &frmReportViewer::layoutFailed);
    prgRender->show();
    cmdCancel->show();
    Form_Resize();
}

bool frmReportViewer::isPreparing() const { return m_layout && m_layout->isRunning(); }

const Document* frmReportViewer::document()
{
    // Blocks the window until the job ends. The result is null when it failed, or when no report
    // was ever set.
    if (m_layout)
        m_layout->wait();  // ends in layoutDone() or layoutFailed()
    return m_doc ? &*m_doc : nullptr;
}

void frmReportViewer::layoutDone()
{
    // The document is taken before the job object is let go.
    Document doc = m_layout->takeDocument();
    // This slot runs from the job's own signal, so deleteLater defers deleting the sender;
    // m_layout is null afterwards, so isPreparing turns false.
    m_layout.release()->deleteLater();
    prgRender->hide();
    cmdCancel->hide();
    // Restores the page format that preparation replaced.
    prgRender->setFormat(QStringLiteral("Page %v of %m"));
    setDocument(std::move(doc));
    // Before the first show, Form_Load finds m_doc and prints it itself, so the document prints
    // once.
    if (m_loaded && DirectPrint)
        printDirect();
}

void frmReportViewer::layoutFailed(const QString& message, bool cancelled)
{
    m_layout.release()->deleteLater();
    prgRender->hide();
    cmdCancel->hide();
    // A cancelled job closes the window without a message.
    if (!cancelled)
        platform::ui::MsgBox(message, platform::ui::MsgBoxStyle::Critical, QStringLiteral("Report"));
    // Closing ends in done(), which releases the open report.
    close();
}

void frmReportViewer::cmdCancel_Click()
{
    // The outcome comes back as layoutFailed with cancelled set, which closes the window.
    if (m_layout)
        m_layout->cancel();
}

void frmReportViewer::printDirect()
{
    try {
        // Needs m_doc set; callers reach this only after a document exists.
        if (PrintOnDefaultPrinter(*m_doc))
            m_delivered = true;
    } catch (const ReportError& e) {
        platform::ui::MsgBox(e.message(), platform::ui::MsgBoxStyle::Critical, QStringLiteral("Print Report"));
    }
}

void frmReportViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_loaded keeps Form_Load to the first show, even if the window is shown again.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmReportViewer::Form_Load()
{
    // Skipped when PreviewReport or ShowReportViewer already called setReport before showing.
    if (!m_doc && !m_layout) {
        if (platform::report::Report* report = OpenReport()) {
            try {
                setReport(*report);
            } catch (const ReportError& e) {
                platform::ui::MsgBox(e.message(), platform::ui::MsgBoxStyle::Critical, QStringLiteral("Report"));
            }
        }
    }
    tvwGroups->setVisible(ShowGroupTree);
    tvwGroups->setEnabled(ShowGroupTree);
    Form_Resize();
    // The buttons are raised over the preview, and the More panel is raised last so it covers
    // both.
    cmdPrint->raise();
    cmdMore->raise();
    picMore->raise();
    rptViewer->fitToWidth();
    // A window that prints as it loads waits for the pages here: it is there
    // to print, not to be read (layoutDone() prints them).
    if (DirectPrint && m_layout)
        m_layout->wait();
    else if (DirectPrint && m_doc)
        printDirect();
}

void frmReportViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmReportViewer::Form_Resize()
{
    // isVisibleTo works before the window is on screen, when isVisible would report false.
    const int left = tvwGroups->isVisibleTo(this) ? kTreeWidth : 0;
    tvwGroups->setGeometry(0, 0, left, height());
    rptViewer->setGeometry(left, 0, width() - left, height());
    cmdPrint->setGeometry(left + 8, 8, 84, 28);
    cmdMore->setGeometry(left + 96, 8, 84, 28);
    picMore->move(left + 8, kButtonStrip - 4);
    // The bar is centred under the preview: at width 1000 with no tree it starts at x 340, and
    // with the tree at 240 + 380 - 160 = 460.
    prgRender->setGeometry(left + (width() - left) / 2 - 160, height() - 44, 320, 24);
    cmdCancel->setGeometry(prgRender->geometry().right() + 8, height() - 46, 84, 28);
    prgRender->raise();
    cmdCancel->raise();
}

void frmReportViewer::done(int result)
{
    // Stopped before Form_Unload lets go of the report the job lays out.
    m_layout.reset();  // stopped before the report it lays out is let go
    Form_Unload();
    QDialog::done(result);
}

void frmReportViewer::Form_Unload()
{
    // done() and the destructor both call this, and the flag makes the release happen once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // After the viewer closes, OpenReport gives nullptr until a loader runs again.
    ReleaseReport();
}

void frmReportViewer::cmdPrint_Click()
{
    // The window closes only when something was printed; cancelling the printer dialog keeps it
    // open.
    if (printWithDialog())
        close();
}

void frmReportViewer::cmdMore_Click()
{
    // Each click toggles the panel, and it is raised when it is shown.
    picMore->setVisible(!picMore->isVisible());
    if (picMore->isVisible())
        picMore->raise();
}

void frmReportViewer::imgOption_Click(int Index)
{
    switch (Index) {
    case 0:
        printWithDialog(); // the window stays open
        break;
    case 1:
        exportReport(true);
        break;
    case 2:
        exportReport(false);
        break;
    default:
        break;
    }
}

bool frmReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    // A release on any option label runs that option and consumes the event.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i) {
            if (watched == lblOption[i]) {
                imgOption_Click(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmReportViewer::printWithDialog()
{
    // document() first waits for any running layout.
    if (!document())
        return false;
    // A null printer means the dialog was cancelled.
    std::unique_ptr<QPrinter> printer = platform::report::askForPrinter(*m_doc, this);
    if (!printer)
        return false;
    try {
        // The progress callback shows its bar only after a second has passed.
        platform::report::printDocument(*m_doc, *printer, progressReporter());
    } catch (const ReportError& e) {
        endProgress();
        platform::ui::MsgBox(e.message(), platform::ui::MsgBoxStyle::Critical, QStringLiteral("Print Report"));
        return false;
    }
    endProgress();
    m_delivered = true;
    return true;
}

void frmReportViewer::exportReport(bool excel)
{
    if (!document())
        return;
    const QString suffix = excel ? QStringLiteral("xlsx") : QStringLiteral("rtf");
    const QString title = excel ? QStringLiteral("Export Report to Microsoft Excel Document")
                                : QStringLiteral("Export Report to Rich Text Format");
    const QString filter = excel ? QStringLiteral("Microsoft Excel Workbook (*.xlsx)")
                                 : QStringLiteral("Rich Text Format (*.rtf)");
    // The name the PDF gets too, in the documents folder.
    const QString suggested = QDir(DocumentsFolder(true)).filePath(platform::report::suggestedFileName(*m_doc) + u'.' + suffix);
    // An empty result means the dialog was cancelled.
    const QString chosen = platform::ui::SaveFileDialog(title, filter, suggested);
    if (chosen.isEmpty())
        return;
    // The suffix is appended when the user dropped it or typed another.
    const QString path = withSuffix(chosen, suffix);
    QString notice;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Only the workbook exporter returns a notice.
        if (excel)
            notice = platform::report::XlsxExporter::write(*m_doc, path);
        else
            platform::report::RtfExporter::write(*m_doc, path);
        // The wait cursor is restored on both the success and the failure path.
        QApplication::restoreOverrideCursor();
        m_delivered = true;
    } catch (const ReportError& e) {
        QApplication::restoreOverrideCursor();
        platform::ui::MsgBox(e.message(), platform::ui::MsgBoxStyle::Critical, QStringLiteral("Export Report to Disk"));
        return;
    }
    // The notice is shown only after a successful export, as a warning.
    if (!notice.isEmpty())
        platform::ui::MsgBox(notice, platform::ui::MsgBoxStyle::Exclamation, QStringLiteral("Export Report to Disk"));
}

std::function<void(int, int)> frmReportViewer::progressReporter()
{
    // Held by shared_ptr so the timer lives on inside the returned lambda and its copies.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [this, timer](int done, int total) {
        // Jobs under one second show no bar at all.
        if (timer->elapsed() < 1000)
            return;
        if (!prgRender->isVisible()) {
            prgRender->setRange(0, total);
            prgRender->show();
            prgRender->raise();
        }
        prgRender->setValue(done);
        prgRender->repaint();  // only the bar: the preview is mid-way through its pages
    };
}

// Only hides the bar; its range and format stay for the next use.
void frmReportViewer::endProgress() { prgRender->hide(); }

void frmReportViewer::fillGroupTree()
{
    tvwGroups->clear();
    if (!m_doc)
        return;
    std::vector<QTreeWidgetItem*> parents;
    for (const platform::report::OutlineEntry& e : m_doc->outline) {
        // Levels 0, 1, 1, 0 make a root, two children of it and a second root: each entry trims
        // parents to its level first. A negative level counts as 0, and a jump from 0 to 2 nests
        // under the last item.
        if (parents.size() > size_t(std::max(0, e.level)))
            parents.resize(size_t(std::max(0, e.level)));
        QTreeWidgetItem* item = parents.empty() ? new QTreeWidgetItem(tvwGroups) : new QTreeWidgetItem(parents.back());
        item->setText(0, e.title.isEmpty() ? QStringLiteral("(none)") : e.title);
        // Each item keeps the stored page number, which groupChosen reads back.
        item->setData(0, Qt::UserRole, e.page);
        parents.push_back(item);
    }
}

void frmReportViewer::groupChosen(QTreeWidgetItem* item)
{
    // The view is sent the stored page plus one, so a stored 0 opens page 1.
    if (item)
        rptViewer->setCurrentPage(item->data(0, Qt::UserRole).toInt() + 1);
}

} // namespace shared
