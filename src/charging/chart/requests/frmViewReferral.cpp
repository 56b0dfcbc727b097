/*
 * Shows, read only, the referrals accepted between a start and an end date, filtered by the search
 * text. Both dates are set to today on the first show, which then loads the list once. Later
 * reloads come from the Search button, Enter through the default button, or a change of the start
 * date. The search first finishes a date still being typed. The grid takes its column widths from
 * frmListReferral.
 */
#include "charging/chart/requests/frmViewReferral.h"
#include "charging/chart/requests/frmListReferral.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/WardReferrals.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/dates/DateWords.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace charging::chart {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

frmViewReferral::frmViewReferral(WardRequestContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmViewReferral"));
    setWindowTitle(QStringLiteral("View Referrals"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::ui::twipsToPixels(QSize(10755, 7125)));

    Label3 = new QLabel(QStringLiteral("Search"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    Label5 = new QLabel(QStringLiteral("Search Date"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    txtStartDAte = new platform::ui::DateBox(this);
    txtStartDAte->setObjectName(QStringLiteral("txtStartDAte"));
    txtStartDAte->setCalendarPopup(true);
    // Month, day, then four-digit year.
    txtStartDAte->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    Label6 = new QLabel(QStringLiteral("to"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    txtEndDate = new platform::ui::DateBox(this);
    txtEndDate->setObjectName(QStringLiteral("txtEndDate"));
    txtEndDate->setCalendarPopup(true);
    txtEndDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    Frame2 = MakeListFrame(this, QStringLiteral("Accepted Referrals"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    grdReferral = MakeListGrid(Frame2);
    grdReferral->setObjectName(QStringLiteral("grdReferral"));
    Label2 = MakeNote(this, QStringLiteral("Note: Double-click on the request you want to process."));
    Label2->setObjectName(QStringLiteral("Label2"));

    auto* search = new QHBoxLayout;
    search->addWidget(Label3);
    search->addWidget(txtSearch, 1);
    search->addWidget(cmdSearch);
    search->addSpacing(20);
    search->addWidget(Label5);
    search->addWidget(txtStartDAte);
    search->addWidget(Label6);
    search->addWidget(txtEndDate);
    // The period note sits between the search row and the list; LoadAcceptedReferrals fills it.
    lblPeriod = shared::MakePeriodNote(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(lblPeriod);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Label2);

    // Enter in the search box (or a date box) presses Search, once: the
    // search takes a date still being typed first, as a click does.
    cmdSearch->setDefault(true);
    connect(cmdSearch, &QPushButton::clicked, this, &frmViewReferral::cmdSearch_Click);
    // The m_loaded guard matters because Form_Load's setDate can fire dateChanged before the first
    // load; without the guard the list would be read twice.
    connect(txtStartDAte, &QDateEdit::dateChanged, this, [this] {
        if (m_loaded)
            LoadAcceptedReferrals();
    });
}

void frmViewReferral::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

void frmViewReferral::Form_Load()
{
    if (m_loaded)
        return;
    // The dates are set while m_loaded is still false, so their change signals do not load; the
    // single load follows.
    const QDate today = QDate::currentDate();
    txtStartDAte->setDate(today);
    txtEndDate->setDate(today);
    m_loaded = true;
    LoadAcceptedReferrals();
    // The widths are taken from frmListReferral::ColumnWidths, not from a list of this window's
    // own.
    SetColumnWidths(*grdReferral, frmListReferral::ColumnWidths());
}

void frmViewReferral::cmdSearch_Click()
{
    // A date still being typed is taken first, or refused and nothing is searched.
    if (platform::ui::FinishTyping(*this))
        LoadAcceptedReferrals();
}

void frmViewReferral::LoadAcceptedReferrals()
{
    if (!m_context.Connection)
        return;
    // The note is updated before the query. For example, a start of 03/10 and an end of 03/01
    // leave the list empty, and the note says why.
    shared::ShowPeriodNote(*lblPeriod, txtStartDAte->date(), txtEndDate->date(), QStringLiteral("referrals"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The search text goes to the procedure as typed, untrimmed.
        ShowRows(*grdReferral, his::db::clinical_area::spPT_AcceptedReferralfromNurse(
                                   *m_context.Connection, txtSearch->text(), txtStartDAte->date(), txtEndDate->date()));
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        MsgBox(QStringLiteral("The accepted referrals could not be read.\n\n") + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, QStringLiteral("View Referrals"));
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace charging::chart
