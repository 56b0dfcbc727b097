/*
 * Builds and runs the modal Remarks Entry dialog and writes its answers into the shared program
 * values when Enter is clicked. On the first show, Form_Load clears the previous remark, sets the
 * date and time pickers from the workstation clock or the injected one, and selects Stat or
 * Routine by StatByClock. Changing either picker rewrites the remark text to the chosen schedule.
 * The remark is held to kRemarksLength characters, and Return in the remark box moves focus
 * instead of adding a line. reject does nothing, so Command1_Click is the only way the dialog
 * closes.
 */
#include "chart/orders/frmRemarks.h"
#include "chart/orders/OrderRules.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/TextBox.h"
#include "shared/ProgramValues.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDateTimeEdit>
#include <QVBoxLayout>

namespace chart::orders {

namespace {

// Sets the object name and hands back the same pointer, so a widget can be created and named in
// one expression.
template <class T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

frmRemarks::frmRemarks(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRemarks"));
    setWindowTitle(QStringLiteral("Remarks Entry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* type = named(new QGroupBox(QStringLiteral("Examination Type"), this), QStringLiteral("fraExamType"));
    auto* typeRow = new QHBoxLayout(type);
    // Neither button starts checked; Form_Load picks one on the first show.
    Option1[0] = named(new QRadioButton(QStringLiteral("Routine"), type), QStringLiteral("Option1(0)"));
    Option1[1] = named(new QRadioButton(QStringLiteral("Stat"), type), QStringLiteral("Option1(1)"));
    typeRow->addWidget(Option1[0]);
    typeRow->addWidget(Option1[1]);
    layout->addWidget(type);

    auto* schedule = new QGridLayout;
    DTPicker1 = named(new platform::ui::DateBox(this), QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    DTPicker2 = named(new platform::ui::DateTimeBox(QStringLiteral("hh:mm:ss AP"), this), QStringLiteral("DTPicker2"));
    schedule->addWidget(new QLabel(QStringLiteral("Schedule Date"), this), 0, 0);
    schedule->addWidget(DTPicker1, 0, 1);
    schedule->addWidget(new QLabel(QStringLiteral("ScheduleTime"), this), 1, 0);
    schedule->addWidget(DTPicker2, 1, 1);
    layout->addLayout(schedule);

    layout->addWidget(new QLabel(QStringLiteral("Remarks"), this));
    txtRemarks = platform::ui::multiLineBox(this, QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->installEventFilter(this);
    layout->addWidget(txtRemarks);

    fraDialysis = named(new QGroupBox(QStringLiteral("Dialysis"), this), QStringLiteral("fraDialysis"));
    auto* dialysisRow = new QHBoxLayout(fraDialysis);
    const char* dialysis[] = {"None", "Predialysis", "Post-Dialysis"};
    // The array index matches the value Command1_Click stores for dialysis: 0 None, 1 Predialysis,
    // 2 Post-Dialysis.
    for (int i = 0; i < 3; ++i) {
        Dialysis[size_t(i)] = named(new QRadioButton(QLatin1String(dialysis[i]), fraDialysis), QStringLiteral("Dialysis(%1)").arg(i));
        dialysisRow->addWidget(Dialysis[size_t(i)]);
    }
    Dialysis[0]->setChecked(true);
    // Hidden, with None ticked, so the saved dialysis value is 0 unless the frame is shown and
    // changed.
    fraDialysis->setVisible(false);
    layout->addWidget(fraDialysis);

    fraTransplant = named(new QGroupBox(QStringLiteral("Transplant"), this), QStringLiteral("fraTransplant"));
    auto* transplantRow = new QHBoxLayout(fraTransplant);
    const char* transplant[] = {"Non-Transplant", "Transplant"};
    for (int i = 0; i < 2; ++i) {
        Transplant[size_t(i)] =
            named(new QRadioButton(QLatin1String(transplant[i]), fraTransplant), QStringLiteral("Transplant(%1)").arg(i));
        transplantRow->addWidget(Transplant[size_t(i)]);
    }
    Transplant[0]->setChecked(true);
    fraTransplant->setVisible(false);
    layout->addWidget(fraTransplant);

    Command1 = named(new QPushButton(QStringLiteral("Enter"), this), QStringLiteral("Command1"));
    layout->addWidget(Command1, 0, Qt::AlignRight);

    connect(Option1[0], &QRadioButton::clicked, this, &frmRemarks::Option1_Click);
    connect(Option1[1], &QRadioButton::clicked, this, &frmRemarks::Option1_Click);
    connect(DTPicker1, &QDateEdit::dateChanged, this, &frmRemarks::DTPicker_Change);
    connect(DTPicker2, &QDateTimeEdit::timeChanged, this, &frmRemarks::DTPicker_Change);
    connect(Command1, &QPushButton::clicked, this, &frmRemarks::Command1_Click);
    // Enforces kRemarksLength on every change, typed or pasted: 105 characters are cut to the
    // first 100. The blocker keeps setPlainText from re-entering this handler, and the cursor is
    // moved to the end because setPlainText resets it.
    connect(txtRemarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = platform::ui::HeldText(*txtRemarks);
        if (text.size() > kRemarksLength) {
            const QSignalBlocker block(txtRemarks);
            txtRemarks->setPlainText(text.left(kRemarksLength));
            txtRemarks->moveCursor(QTextCursor::End);
        }
    });
}

void frmRemarks::showEvent(QShowEvent* event)
{
    // Form_Load runs only on the first show, so hiding and showing the same dialog again keeps its
    // answers.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmRemarks::Form_Load()
{
    // Cleared at load so the previous order's remark is not carried into this one before Enter
    // stores a new one.
    shared::Values().strOrderRemarks.clear();
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    {
        // Signals are blocked so that setting the pickers does not fire DTPicker_Change and write
        // the schedule into the remark box.
        const QSignalBlocker b1(DTPicker1), b2(DTPicker2);
        DTPicker1->setDate(now.date());
        DTPicker2->setTime(now.time());
    }
    txtRemarks->clear();
    // A stat time selects Stat and runs Option1_Click, which disables both pickers; Routine leaves
    // them enabled.
    if (StatByClock(now.time()) == QLatin1String("Y")) {
        Option1[1]->setChecked(true);
        Option1_Click();
    } else {
        Option1[0]->setChecked(true);
    }
}

// Both Routine and Stat are connected here, so clicking either one disables both pickers.
void frmRemarks::Option1_Click()
{
    DTPicker1->setEnabled(false);
    DTPicker2->setEnabled(false);
}

void frmRemarks::DTPicker_Change()
{
    // Replaces the whole remark with the schedule, so anything typed before is lost; a time of
    // 14:30 shows as 02:30:00 PM after the MM/dd/yyyy date.
    txtRemarks->setPlainText(DTPicker1->date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" ") +
                             DTPicker2->time().toString(QStringLiteral("hh:mm:ss AP")));
}

void frmRemarks::Command1_Click()
{
    // A schedule still being typed is taken first (its change writes the
    // remarks), or refused and the dialog stays.
    if (!platform::ui::FinishTyping(*this))
        return;
    auto& v = shared::Values();
    // Stat is stored as Y or N, transplant as 0 or 1 depending on whether button 0 is ticked, and
    // dialysis as 0, 1 or 2, with Post-Dialysis checked first.
    v.strOrderStat = Option1[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    v.strOrderTransplant = Transplant[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    v.strOrderDialysis = Dialysis[2]->isChecked() ? QStringLiteral("2") : Dialysis[1]->isChecked() ? QStringLiteral("1")
                                                                                                   : QStringLiteral("0");
    v.strOrderRemarks = platform::ui::HeldText(*txtRemarks);
    accept();
}

bool frmRemarks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtRemarks && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter move focus to the next control and are consumed, so a typed remark
        // stays on one line; only the key is checked, so Shift+Return is caught too.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace chart::orders
