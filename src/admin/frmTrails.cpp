/*
 * Shows one user's audit-trail entries for the "PT" department between two dates, read in pages as
 * the tree is scrolled. The constructor builds the widgets and a TreePages pager that turns each
 * row into a two-column item. On first show Form_Load puts today in both date boxes. The search
 * button resets the tree and calls Load_UserTrails, which stores the dates and user in m_searched
 * and reads through showTrail. A header click stores a sort that every later read passes to the
 * query, and reads again when a search has been made.
 */
#include "admin/frmTrails.h"
#include "admin/AdminSupport.h"
#include "his/components/ColumnLimit.h"
#include "his/db/Connection.h"
#include "his/db/ListPages.h"
#include "his/db/procedures/clinical_area/UserLogs.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/TreePages.h"
#include "platform/ui/twips.h"
#include "shared/dates/DateWords.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace admin {

namespace {

// Passed to every AuditRows query, so only this department's trail entries are ever listed.
const QString kDepartment = QStringLiteral("PT");
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
// "hh" with "AP" gives a 12-hour clock with AM or PM, matching frmUserLogs.
const QString kDateTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
} // namespace

frmTrails::frmTrails(QWidget* parent)
    : QDialog(parent),
      txtUserID(Named(new QLineEdit(this), "txtUserID")),
      dptStart(Named(new platform::ui::DateBox(this), "dptStart")),
      dptEnd(Named(new platform::ui::DateBox(this), "dptEnd")),
      cmdPrint(Named(new QPushButton(QStringLiteral("&Search Logs"), this), "cmdPrint")),
      lblPeriod(shared::MakePeriodNote(this)),
      fraDetails(Named(new QGroupBox(QStringLiteral("   User Log Details"), this), "fraDetails")),
      ListView1(Named(new QTreeWidget(fraDetails), "ListView1"))
{
    setObjectName(QStringLiteral("frmTrails"));
    setWindowTitle(QStringLiteral("User Audit Trails"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    his::components::LimitToColumn(*txtUserID, QStringLiteral("clinical_area.tbPT_AuditTrail"), QStringLiteral("EmployeeID"));
    for (QDateEdit* d : {dptStart, dptEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(kDateFormat);
    }
    cmdPrint->setAutoDefault(false);

    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAlternatingRowColors(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The widget's own sorting stays off because the query does the ordering; a sort in the tree
    // would order only the pages read so far.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(true);
    // No sort shown until a header click sorts: the rows come as read.
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Trans. Date #"), QStringLiteral("Remarks #")});
    auto* details = new QVBoxLayout(fraDetails);
    details->addWidget(ListView1);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("User ID :"), this), 0, 0);
    top->addWidget(txtUserID, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("From                                To"), this), 1, 1, 1, 2);
    top->addWidget(dptStart, 2, 1);
    top->addWidget(dptEnd, 2, 2);
    top->addWidget(cmdPrint, 2, 3);
    top->addWidget(lblPeriod, 3, 0, 1, 5);
    top->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fraDetails, 1);
    resize(platform::ui::twipsToPixels(QSize(12000, 7200)));

    // The trail grows with the hospital: read as it is shown.
    m_pages = new platform::ui::TreePages(
        *ListView1,
        [](const platform::RowSet& page, int row) {
            // One item per row; a TRANSDATE that does not convert to a valid date time shows as
            // empty text rather than some default date.
            auto* item = new QTreeWidgetItem;
            const QDateTime when = platform::RowSet::toDateTime(page.value(row, QStringLiteral("TRANSDATE")));
            item->setText(0, when.isValid() ? when.toString(kDateTimeFormat) : QString());
            item->setText(1, page.text(row, QStringLiteral("Remarks")));
            return item;
        },
        [this] { platform::ui::FitColumnsToText(*ListView1); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmTrails::cmdPrint_Click);
    // With widget sorting off, header clicks reach the query only through this slot.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &frmTrails::ListView1_ColumnClick);
}

void frmTrails::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent fires on every show, but Form_Load acts only the first time, so a window shown
    // again keeps the dates last used.
    Form_Load();
}

void frmTrails::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QDate today = QDate::currentDate();
    dptStart->setDate(today);
    dptEnd->setDate(today);
}

void frmTrails::cmdPrint_Click()
{
    // A date still being typed is taken first, or refused and nothing is searched.
    if (!platform::ui::FinishTyping(*this))
        return;
    // Clearing drops the previous search's items; the widths of 3000 and 10000 twips are only a
    // start, since showTrail fits the columns to their text after a read that succeeds.
    ListView1->clear();
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Trans. Date #"), QStringLiteral("Remarks #")});
    ListView1->setColumnWidth(0, platform::ui::twipsToPixels(3000));
    ListView1->setColumnWidth(1, platform::ui::twipsToPixels(10000));
    Load_UserTrails();
}

void frmTrails::Load_UserTrails()
{
    shared::ShowPeriodNote(*lblPeriod, dptStart->date(), dptEnd->date(), QStringLiteral("log entries"));
    // The search is kept as it stands now, so a later header click reads these dates and this user
    // again, even if the boxes have been edited since.
    m_searched = Search{dptStart->date(), dptEnd->date(), txtUserID->text().trimmed()};
    showTrail();
}

void frmTrails::showTrail()
{
    // A sort chosen by a header click holds for the next searches too.
    his::db::clinical_area::AuditSort sort;
    // With no header clicked yet, the sort stays as AuditSort constructs it.
    if (m_sorted) {
        // Column 1 sorts by Remarks; column 0, or any other, sorts by date.
        sort.by = m_sortKey == 1 ? his::db::clinical_area::AuditSort::By::Remarks
                                 : his::db::clinical_area::AuditSort::By::Date;
        sort.descending = m_descending;
    }
    try {
        his::db::Connection& conn = shared::ProgramConnection();
        m_pages->show(his::db::ReadAsShown(conn, his::db::clinical_area::AuditRows(conn, m_searched->from, m_searched->to,
                                                                                   kDepartment, m_searched->user, sort)));
    } catch (const std::exception& e) {
        // On failure the columns are not fitted and the method returns after the message.
        TellFailure(QStringLiteral("The user logs could not be read"), e, windowTitle());
        return;
    }
    platform::ui::FitColumnsToText(*ListView1);
}

void frmTrails::ListView1_ColumnClick(int column)
{
    // The choice is stored before any read, so a click before the first search only sets the
    // indicator, and that first search then uses it.
    m_sortKey = column;
    // The order turns round on each click whatever the column: starting ascending, a click on
    // column 0 gives descending, and a following click on column 1 gives ascending, not a fresh
    // descending.
    m_descending = !m_descending;
    m_sorted = true;
    const Qt::SortOrder order = m_descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    ListView1->header()->setSortIndicator(column, order);
    ListView1->header()->setSortIndicatorShown(true);
    // The list read again from the start in that order: its rows are not
    // all at hand to sort.
    if (m_searched)
        showTrail();
}

} // namespace admin
