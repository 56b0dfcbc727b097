/*
 * Lists the active PT procedures, narrows the list by search text, takes the procedure of a
 * clicked row and prints the sorted-by-procedure report for it over a date range. The list is
 * filled on first show, not in the constructor. A grid click stores the chosen code in m_code,
 * which only Print reads. Database failures go to a message box and the window stays as it was;
 * without a program connection, listing, search and clicks do nothing.
 */
#include "admin/frmPTExam.h"

#include "admin/ReportCalls.h"
#include "admin/ReportMenu.h"
#include "his/components/ColumnLimit.h"
#include "his/db/Connection.h"
#include "his/db/procedures/build_file/PTExamList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace admin {

using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using platform::ui::twipsRect;

namespace {

// Creates a named child label placed by the given rectangle, which callers build from twips.
QLabel* label(const QString& name, const QString& text, QWidget* parent, const QRect& where)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(where);
    return l;
}

QLineEdit* box(const QString& name, QWidget* parent, const QRect& where)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setGeometry(where);
    return b;
}

} // namespace

frmPTExam::frmPTExam(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPTExam"));
    setWindowTitle(QStringLiteral("Physical Therapy Procedures"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::ui::twipsToPixels(QSize(7200, 7080)));

    lblSearch = label(QStringLiteral("lblSearch"), QStringLiteral("Search"), this, twipsRect(180, 240, 720, 285));
    txtSearch = box(QStringLiteral("txtSearch"), this, twipsRect(960, 180, 5100, 345));
    platform::ui::UpperCaseFilter::install(txtSearch);
    // Typing in the search box is forced to upper case, and the box is limited by the PTExam
    // column of build_file.tbcoPTExam.
    his::components::LimitToColumn(*txtSearch, QStringLiteral("build_file.tbcoPTExam"), QStringLiteral("PTExam"));
    txtSearch->installEventFilter(this);
    tlbbtnSearch = new QToolButton(this);
    tlbbtnSearch->setObjectName(QStringLiteral("tlbbtnSearch"));
    tlbbtnSearch->setToolTip(QStringLiteral("Search Patient"));
    tlbbtnSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    tlbbtnSearch->setGeometry(twipsRect(6180, 150, 840, 405));

    grdListing = new FlexGrid(this);
    grdListing->setObjectName(QStringLiteral("grdListing"));
    grdListing->setSelectionByRow(true);
    grdListing->setGeometry(twipsRect(180, 720, 6840, 4380));

    lblExamID = label(QStringLiteral("lblExamID"), QStringLiteral("PTExamID"), this, twipsRect(180, 5280, 1200, 285));
    txtExamID = box(QStringLiteral("txtExamID"), this, twipsRect(1440, 5220, 1500, 345));
    // The ID and procedure boxes only show the chosen row, so the user cannot type in them.
    txtExamID->setEnabled(false);
    lblProcedure = label(QStringLiteral("lblProcedure"), QStringLiteral("Procedure"), this, twipsRect(180, 5760, 1200, 285));
    txtProcedure = box(QStringLiteral("txtProcedure"), this, twipsRect(1440, 5700, 5580, 345));
    txtProcedure->setEnabled(false);

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // A QDialog makes a focused auto-default button its default, so Enter could press Print;
    // turning this off leaves Enter to the search box's filter.
    cmdPrint->setAutoDefault(false);
    cmdPrint->setGeometry(twipsRect(4260, 6300, 1320, 495));
    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdExit->setGeometry(twipsRect(5700, 6300, 1320, 495));

    connect(tlbbtnSearch, &QToolButton::clicked, this, &frmPTExam::tlbbtnSearch_Click);
    connect(grdListing, &FlexGrid::Click, this, &frmPTExam::grdListing_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPTExam::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmPTExam::cmdExit_Click);
}

void frmPTExam::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_loaded limits the grid layout and listing to the first show, so hiding and showing again
    // does not reload.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

bool frmPTExam::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tlbbtnSearch_Click();
            // Consuming the key keeps Enter from reaching the dialog's own key handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPTExam::Form_Load()
{
    // Column 0 is a narrow 200-twip margin, and column 1 is the centred column that a grid click
    // reads as the code.
    grdListing->setCols(3);
    grdListing->setColAlignment(1, platform::ui::FlexAlignment::Centre);
    grdListing->setColWidth(0, 200);
    grdListing->setColWidth(1, 1000);
    grdListing->setColWidth(2, 5000);
    load_Normalvalues();
}

bool frmPTExam::bind(platform::RowSet rows)
{
    if (rows.isEmpty())
        return false;
    grdListing->bindRows(std::move(rows));
    grdListing->FitColumnsToText();
    return true;
}

void frmPTExam::load_Normalvalues()
{
    his::db::Connection* conn = shared::Values().cnSQL;
    // With no program connection the list stays empty and nothing is said.
    if (!conn)
        return;
    try {
        bind(his::db::build_file::ActivePTExams(*conn));
    } catch (const his::db::DbError& e) {
        MsgBox(QStringLiteral("The procedures could not be listed.\n\n") + e.message(), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
    }
}

void frmPTExam::tlbbtnSearch_Click()
{
    his::db::Connection* conn = shared::Values().cnSQL;
    if (!conn)
        return;
    try {
        // No match: the list and the chosen procedure stay as they are.
        bind(his::db::build_file::SearchActivePTExams(*conn, txtSearch->text()));
    } catch (const his::db::DbError& e) {
        MsgBox(QStringLiteral("The procedures could not be searched.\n\n") + e.message(), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
    }
}

void frmPTExam::grdListing_Click()
{
    his::db::Connection* conn = shared::Values().cnSQL;
    const int row = grdListing->Row();
    // Row 0 is treated as the header, so a click there, or a row below 1, does nothing.
    if (!conn || row < 1)
        return;
    platform::RowSet found;
    try {
        // The code in column 1 of the clicked row is looked up again, so the boxes show the stored
        // record and not the grid text.
        found = his::db::build_file::PTExamByCode(*conn, grdListing->TextMatrix(row, 1));
    } catch (const his::db::DbError& e) {
        MsgBox(QStringLiteral("The procedure could not be read.\n\n") + e.message(), MsgBoxStyle::Exclamation,
               QStringLiteral("Message"));
        return;
    }
    if (found.isEmpty()) {
        MsgBox(QStringLiteral("No data found."), MsgBoxStyle::OKOnly, QStringLiteral("Message"));
        return;
    }
    txtExamID->setText(found.text(0, QStringLiteral("PTExamID")));
    txtProcedure->setText(found.text(0, QStringLiteral("PTExam")));
    // m_code follows the ID box as filled; a failed or empty lookup leaves the previous choice in
    // place.
    m_code = txtExamID->text();
}

void frmPTExam::cmdPrint_Click()
{
    // The right is checked before any prompt, so a user without it never sees the dates.
    if (!MayPrintReports())
        return;
    if (!AskReportDates(QStringLiteral("Enter Report Date for Physical Therapist Report"), this))
        return;
    TellingFailures([&] {
        ReportCalls& calls = ReportCalls::current();
        // The values go in this order: the prompt's start and end dates, then m_code as a fixed
        // text.
        calls.Load(Loader::LoadReport, shared::ReportPath(QStringLiteral("PTSortedExam.RPT")), QString(),
                   BuildReportParams({{ValueKind::From, {}}, {ValueKind::To, {}}, {ValueKind::Text, m_code}}));
        // The report is loaded before the preview is asked for; TellingFailures shows a failure in
        // either.
        calls.PreviewReport(false, QString(), false);
    });
}

void frmPTExam::cmdExit_Click() { close(); }

} // namespace admin
