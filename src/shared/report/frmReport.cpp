#include "shared/report/frmReport.h"

#include "platform/ui/DateBox.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WindowTitles.h"
#include "shared/ProgramValues.h"

#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace shared {

namespace {
const QString kDateText = QStringLiteral("MM/dd/yyyy");

platform::ui::DateBox* makePicker(const QString& name, QWidget* parent)
{
    auto* picker = new platform::ui::DateBox(parent);
    picker->setObjectName(name);
    picker->setMinimumDate(QDate(1900, 1, 1));
    picker->setMinimumWidth(150);
    return picker;
}

// The end date the prompt reports: one after today is today, one before the
// start is the start.
QDate ReportEndDate(const QDate& from, const QDate& to, const QDate& today)
{
    return std::max(std::min(to, today), from);
}
} // namespace

frmReport::frmReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Report Date"));
    // Fixed, with no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("FROM"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2 = new QGroupBox(QStringLiteral("TO"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    dtpFrom = makePicker(QStringLiteral("dtpFrom"), Frame1);
    dtpTo = makePicker(QStringLiteral("dtpTo"), Frame2);
    (new QVBoxLayout(Frame1))->addWidget(dtpFrom);
    (new QVBoxLayout(Frame2))->addWidget(dtpTo);

    cmdOption[0] = new QPushButton(QStringLiteral("&OK"), this);
    cmdOption[0]->setObjectName(QStringLiteral("cmdOption(0)"));
    cmdOption[0]->setDefault(true);
    cmdOption[1] = new QPushButton(QStringLiteral("&CANCEL"), this);
    cmdOption[1]->setObjectName(QStringLiteral("cmdOption(1)"));
    connect(cmdOption[0], &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption[1], &QPushButton::clicked, this, [this] { cmdOption_Click(1); });

    auto* dates = new QHBoxLayout;
    dates->addWidget(Frame1);
    dates->addWidget(Frame2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOption[0]);
    buttons->addWidget(cmdOption[1]);
    m_captionRoom = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(buttons);
    layout->addSpacerItem(m_captionRoom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
    fitCaption();
}

void frmReport::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && m_captionRoom)
        fitCaption();
}

void frmReport::fitCaption()
{
    m_captionRoom->changeSize(platform::ui::TitleBarWidth(*this), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout()->invalidate();
    adjustSize();
    platform::ui::CentreOnScreen(*this);
}

void frmReport::Form_Load()
{
    Values().strReportDateFrom.clear();
    Values().strReportDateTo.clear();
    // The start takes no date after today (today as it is typed); the end
    // is brought into range at OK.
    const QDate today = QDate::currentDate();
    dtpFrom->setNoDateAfterToday();
    dtpFrom->setDate(today);
    dtpTo->setDate(today);
}

void frmReport::cmdOption_Click(int Index)
{
    Values().strReportDateFrom.clear();
    Values().strReportDateTo.clear();
    if (Index == 0) {
        // A date still being typed is taken, or refused and the prompt stays.
        if (!platform::ui::FinishTyping(*this))
            return;
        // An end after today becomes today, one before the start the start;
        // the box shows the date reported.
        dtpTo->setDate(ReportEndDate(dtpFrom->date(), dtpTo->date(), QDate::currentDate()));
        Values().strReportDateFrom = dtpFrom->date().toString(kDateText);
        Values().strReportDateTo = dtpTo->date().toString(kDateText);
        repaint();
        ShowReport = true;
        accept();
    } else {
        ShowReport = false;
        reject();
    }
}

} // namespace shared
