// Every date box of every window holds the date typed into it, however it
// is typed, and refuses an impossible date in words, keeping its own; the
// boxes that take no date after today refuse one. The boxes of a date and
// its time, and of a time, do the same with the time typed. Every box of
// every window keeps the habits of a typed date: a click then typing, Tab,
// a save by its shortcut, the arrows at a limit, Esc and Cancel.
#include "app/Startup.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/AnyMessage.h"
#include "testkit/DateBoxClicks.h"
#include "testkit/TestDatabase.h"
#include "testkit/TimeZone.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;
using testkit::ClickAt;
using testkit::EditOf;
using testkit::PartsOf;

class DateBoxes : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        shared::Values().cnSQL = &conn();
        shared::Values().cnLog = &conn();
    }
    void TearDown() override
    {
        shared::ResetValues();
        testkit::DbTest::TearDown();
    }
};

QString shown(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// The kinds of box a date or a time is typed into.
enum class Kind { Date, Month, DateTime, Time, Masked };

Kind kindOf(const QDateTimeEdit& box)
{
    const QString format = box.displayFormat();
    if (!format.contains(u'M'))
        return Kind::Time;
    if (format.contains(u'h', Qt::CaseInsensitive))
        return Kind::DateTime;
    return format.contains(u'd') ? Kind::Date : Kind::Month;
}

// Makes every registered window that opens on its own (one that needs its
// caller's values has its own tests) and hands it to `use` with its name.
void forEveryWindow(const std::function<void(const QString&, QWidget&)>& use)
{
    const shared::WindowRegistry& windows = shared::WindowRegistry::instance();
    for (const QString& name : windows.names()) {
        std::unique_ptr<QWidget> window;
        try {
            window.reset(windows.create(name));
        } catch (const std::exception&) {
            continue;
        }
        if (window)
            use(name, *window);
    }
}

// Hands each `Box` of every window to `check`.
template <class Box>
void forEveryBox(const std::function<void(Box*)>& check)
{
    forEveryWindow([&](const QString& name, QWidget& window) {
        for (Box* box : window.findChildren<Box*>()) {
            SCOPED_TRACE((name + u' ' + box->objectName()).toStdString());
            check(box);
        }
    });
}

TEST_F(DateBoxes, EveryDateBoxHoldsTheDateTypedOrRefusesItPlainly)
{
    const QDate before = QDate::currentDate().addDays(-1);
    const struct {
        const char* typed;
        QDate expected;  // invalid: refused, the box keeps its date
        const char* refusal;
    } typings[] = {
        {"12162025", QDate(2025, 12, 16), ""},
        {"12/16/2025", QDate(2025, 12, 16), ""},
        {"3/9/2025", QDate(2025, 3, 9), ""},
        {"02302025", {}, "02/30/2025 is not a date."},
    };
    int boxes = 0;
    forEveryBox<QDateEdit>([&](QDateEdit* box) {
        if (box->displayFormat() != QStringLiteral("MM/dd/yyyy"))
            return;  // a month, or a date with its time
        ++boxes;
        EXPECT_NE(qobject_cast<platform::ui::DateBox*>(box), nullptr);
        for (const auto& t : typings) {
            SCOPED_TRACE(t.typed);
            DialogScript script;
            if (*t.refusal)
                script.answer(MsgBoxResult::OK);
            box->setDate(before);
            QTest::keyClicks(box, QString::fromLatin1(t.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            const QDate expected = t.expected.isValid() ? t.expected : before;
            EXPECT_EQ(shown(box->date()), shown(expected));
            EXPECT_EQ(script.lastText(), QString::fromLatin1(t.refusal));
        }
    });
    EXPECT_GE(boxes, 10) << "the report prompt, the searches, the audit trail, the order schedule, vital signs, gym, treatment";
}

// Enter in a box of any window that changed nothing tells the window of no
// change (a window that loads or writes on a change does nothing).
TEST_F(DateBoxes, EnterInAnUnchangedBoxOfEveryWindowTellsOfNoChange)
{
    int boxes = 0;
    forEveryBox<QDateTimeEdit>([&](QDateTimeEdit* box) {
        if (!box->findChild<platform::ui::DateTyping*>() || !box->isEnabled())
            return;
        ++boxes;
        testkit::AnyMessage quiet;
        DialogScript script;
        int changes = 0;
        const QMetaObject::Connection told = QObject::connect(box, &QDateTimeEdit::dateTimeChanged, [&] { ++changes; });
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QObject::disconnect(told);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
    });
    EXPECT_GE(boxes, 12) << "the assessment status, the accepted referrals, the order schedule, the certificate, the report prompt";
}

TEST_F(DateBoxes, EveryBoxWithATimeHoldsWhatIsTypedOrRefusesItPlainly)
{
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(10, 0));
    const QDate timeOnly(2000, 1, 1);  // the date of a box of a time alone
    const QDateTime eleven(timeOnly, QTime(11, 20, 30));
    const struct {
        Kind kind;
        const char* typed;
        QDateTime expected;   // invalid: refused, the box keeps what it held
        const char* refusal;  // within the message
    } typings[] = {
        {Kind::DateTime, "12/16/2025 02:45 PM", QDateTime(QDate(2025, 12, 16), QTime(14, 45)), ""},
        {Kind::DateTime, "121620250930a", QDateTime(QDate(2025, 12, 16), QTime(9, 30)), ""},
        {Kind::DateTime, "12162025", QDateTime(QDate(2025, 12, 16), QTime(10, 0)), ""},
        {Kind::DateTime, "02302025", {}, "02/30/2025 is not a date."},
        {Kind::DateTime, "13012025", {}, "13/01/2025 is not a date."},
        {Kind::DateTime, "12/16/2025 13:30 PM", {}, " is not a time of day."},
        {Kind::Time, "8:30 AM", QDateTime(timeOnly, QTime(8, 30)), ""},
        {Kind::Time, "09:30:00 AM", QDateTime(timeOnly, QTime(9, 30)), ""},
        {Kind::Time, "10:15:45 PM", QDateTime(timeOnly, QTime(22, 15, 45)), ""},
        {Kind::Time, "12:05 AM", QDateTime(timeOnly, QTime(0, 5)), ""},
        {Kind::Time, "0930p", QDateTime(timeOnly, QTime(21, 30)), ""},
        {Kind::Time, "14:30", QDateTime(timeOnly, QTime(14, 30)), ""},
        {Kind::Time, "10", {}, "\"10:\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {Kind::Time, "3", {}, "\"3\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {Kind::Time, "9:4", {}, "\"9:4\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {Kind::Time, "230", {}, "\"23:0\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {Kind::DateTime, "12/16/2025 9:5", {}, "\"12/16/2025 9:5\" is not a whole time: type the hour and the minutes (hh:mm)."},
        {Kind::Time, "13:30 PM", {}, "13:30:00 PM is not a time of day."},
        {Kind::Time, "10:75", {}, "10:75:00 is not a time of day."},
    };
    // What a box holds, as the workstation's clock shows it (a box of a time
    // alone keeps its time of day in UTC).
    const auto text = [](const QDateTime& at) { return at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")).toStdString(); };
    const auto held = [](const QDateTimeEdit& box) { return QDateTime(box.date(), box.time()); };
    std::map<Kind, int> boxes;
    forEveryBox<QDateTimeEdit>([&](QDateTimeEdit* box) {
        const Kind kind = kindOf(*box);
        if (kind != Kind::DateTime && kind != Kind::Time)
            return;
        ++boxes[kind];
        EXPECT_NE(qobject_cast<platform::ui::DateTimeBox*>(box), nullptr);
        const QDateTime before = kind == Kind::Time ? eleven : yesterday;
        for (const auto& t : typings) {
            if (t.kind != kind)
                continue;
            SCOPED_TRACE(t.typed);
            DialogScript script;
            const bool refused = !t.expected.isValid();
            if (refused)
                script.answer(MsgBoxResult::OK);
            box->setDate(before.date());
            box->setTime(before.time());
            QTest::keyClicks(box, QString::fromLatin1(t.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(text(held(*box)), text(refused ? before : t.expected));
            EXPECT_EQ(script.shown().size(), refused ? 1u : 0u);
            if (refused) {
                EXPECT_TRUE(script.lastText().contains(QString::fromLatin1(t.refusal))) << script.lastText().toStdString();
            }
        }
    });
    EXPECT_GE(boxes[Kind::DateTime], 3) << "the medical certificate's result date, the rehab notes' date";
    EXPECT_GE(boxes[Kind::Time], 2) << "the vital signs' time taken, the order schedule's time";
}

TEST_F(DateBoxes, ASaveWithADateAndTimeHalfTypedRefusesItAndStaysOpen)
{
    const struct {
        const char* window;
        const char* box;
        const char* filled;  // a box the save asks for first, "" when none
    } cases[] = {{"frmMedCert", "txtResultDate", "txtPhysiatrist"}, {"frmRehabNotes_Qorin", "dtpDate(0)", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        DialogScript script;
        std::unique_ptr<QWidget> window(shared::WindowRegistry::instance().create(QString::fromLatin1(c.window)));
        auto* dialog = qobject_cast<QDialog*>(window.get());
        ASSERT_NE(dialog, nullptr);
        if (*c.filled)
            window->findChild<QLineEdit*>(QString::fromLatin1(c.filled))->setText(QStringLiteral("Reyes, Ana"));
        auto* box = window->findChild<platform::ui::DateTimeBox*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        const QDateTime held = box->dateTime();
        QTest::keyClicks(box, QStringLiteral("12/16/2025 10"));
        script.answer(MsgBoxResult::OK);
        window->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->click();
        EXPECT_EQ(script.lastText().toStdString(), "\"12/16/2025 10:\" is not a whole time: type the hour and the minutes (hh:mm).");
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(box->dateTime(), held);
        EXPECT_NE(dialog->result(), int(QDialog::Accepted));
    }
}

// The boxes that take no date after today: the start of a report and of the
// assessment search.
struct NoDateAfterToday {
    const char* window;
    const char* box;
};
constexpr NoDateAfterToday kNoDateAfterToday[] = {{"frmReport", "dtpFrom"}, {"frmAssessStatus", "txtStartDAte"}};

// Opens the window of `c` into `window`, shown off screen; its box.
platform::ui::DateBox* openedBox(const NoDateAfterToday& c, std::unique_ptr<QWidget>& window)
{
    window.reset(shared::WindowRegistry::instance().create(QString::fromLatin1(c.window)));
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    return window->findChild<platform::ui::DateBox*>(QString::fromLatin1(c.box));
}

TEST_F(DateBoxes, TheStartOfAReportAndOfTheAssessmentSearchTakeNoDateAfterToday)
{
    const QDate today = QDate::currentDate();
    const QString nextYear = shown(today.addYears(1));
    for (const auto& c : kNoDateAfterToday) {
        SCOPED_TRACE(c.window);
        DialogScript script;
        std::unique_ptr<QWidget> window;
        auto* box = openedBox(c, window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->latestDate(), today);
        box->setDate(today.addDays(-2));
        script.answer(MsgBoxResult::OK);
        QTest::keyClicks(box, nextYear);
        EXPECT_EQ(box->date(), today.addDays(-2));
        EXPECT_EQ(script.lastText(), QStringLiteral("%1 is after today (%2): a date up to today, please.").arg(nextYear, shown(today)));
        QTest::keyClicks(box, QStringLiteral("12/16/2025"));
        EXPECT_EQ(box->date(), QDate(2025, 12, 16));
        window->close();
    }
}

// A day of one digit, left by Tab, is whole: the report's FROM and the
// assessment search's start take it.
TEST_F(DateBoxes, TheStartOfAReportAndOfTheAssessmentSearchTakeADayOfOneDigit)
{
    const QDate held(QDate::currentDate().year() - 1, 12, 16);
    for (const auto& c : kNoDateAfterToday) {
        SCOPED_TRACE(c.window);
        DialogScript script;
        std::unique_ptr<QWidget> window;
        auto* box = openedBox(c, window);
        ASSERT_NE(box, nullptr);
        box->setDate(held);
        box->setFocus(Qt::TabFocusReason);
        ClickAt(EditOf(*box), 4);  // the day
        QTest::keyClick(box, Qt::Key_1);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->date(), QDate(held.year(), 12, 1));
        EXPECT_EQ(box->text(), shown(QDate(held.year(), 12, 1)));
        EXPECT_EQ(script.shown().size(), 0u) << script.lastText().toStdString();
        window->close();
    }
}

// The latest date those boxes take is today as they check it, not as the
// window opened: a window left open past midnight takes the new day, by
// typing and by the arrows, and refuses the day after it.
TEST_F(DateBoxes, TheStartOfAReportAndOfTheAssessmentSearchTakeTheNewDayPastMidnight)
{
    for (const auto& c : kNoDateAfterToday) {
        SCOPED_TRACE(c.window);
        DialogScript script;
        // The window opens on the workstation's date furthest west; then
        // the clock moves on to the date furthest east, a day or two later.
        std::optional<testkit::InTimeZone> clock(std::in_place, "Etc/GMT+12");
        const QDate opened = QDate::currentDate();
        std::unique_ptr<QWidget> window;
        auto* box = openedBox(c, window);
        ASSERT_NE(box, nullptr);
        clock.emplace("Etc/GMT-14");
        const QDate today = QDate::currentDate();
        ASSERT_GT(today, opened);
        EXPECT_EQ(box->latestDate(), today);
        box->setDate(opened);
        QTest::keyClicks(box, shown(today));
        EXPECT_EQ(box->date(), today);
        EXPECT_EQ(script.texts(), QStringList());
        script.answer(MsgBoxResult::OK);
        QTest::keyClicks(box, shown(today.addDays(1)));
        EXPECT_EQ(script.lastText(), QStringLiteral("%1 is after today (%2): a date up to today, please.")
                                         .arg(shown(today.addDays(1)), shown(today)));
        EXPECT_EQ(box->date(), today);
        box->setDate(opened);
        box->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(box->date(), today) << "the arrow stops at the new day";
        window->close();
    }
}

// ---- the habits of every box ------------------------------------------------

// A box of a registered window, found by its window's name and its own.
struct Found {
    QString window;
    QString box;
    Kind kind;
};

// Every box of a date, a time or both, and every masked date box, of every
// registered window that opens on its own.
std::vector<Found> everyBox()
{
    std::vector<Found> found;
    forEveryWindow([&](const QString& name, QWidget& window) {
        for (QDateTimeEdit* box : window.findChildren<QDateTimeEdit*>())
            found.push_back({name, box->objectName(), kindOf(*box)});
        for (QLineEdit* box : window.findChildren<QLineEdit*>())
            if (box->inputMask().startsWith(QStringLiteral("99/99/9999")))
                found.push_back({name, box->objectName(), Kind::Masked});
    });
    return found;
}

// The button of each window that reads its boxes (a save, an OK, a search)
// and the one that closes it without them ("" where the close box alone does).
struct Buttons {
    const char* window;
    const char* reads;
    const char* closes;
};
constexpr Buttons kButtons[] = {
    {"frmReport", "cmdOption(0)", "cmdOption(1)"},
    {"frmAssessStatus", "cmdSearch", "cmdOption(1)"},
    {"frmViewReferral", "cmdSearch", ""},
    {"frmTrails", "cmdPrint", ""},
    {"frmFinal", "cmdSaveVitalSign", "cmdVitalExit"},
    {"frmRemarks", "Command1", ""},
    {"frmGym", "cmdSave", "cmdClose"},
    {"frmGym_Inquiry", "cmdSave", "cmdClose"},
    {"frmTreatmentSheet", "cmdSave", "cmdClose"},
    {"frmTreatmentByModalities", "cmdSave", "cmdClose"},
    {"frmMedCert", "cmdSave", "cmdCancel"},
    {"frmRehabNotes", "cmdSave", "cmdOptions"},
    {"frmRehabNotes_Qorin", "cmdSave", "cmdOptions"},
    {"frmCashWalkInPatient", "cmdOption(0)", "cmdOption(1)"},
    {"frmCashPatient", "cmdOption(0)", "cmdOption(1)"},
};

const Buttons* buttonsOf(const QString& window)
{
    for (const Buttons& b : kButtons)
        if (window == QLatin1String(b.window))
            return &b;
    return nullptr;
}

// Brings the page holding `w` forward, in each tab or stack above it.
void reveal(QWidget* w)
{
    for (QWidget* child = w, *parent = w->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(parent);
        if (!stack || stack->indexOf(child) < 0)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            stack->setCurrentWidget(child);
    }
}

// One window, shown and active, with the box a habit works on: enabled,
// editable, its page forward and the keyboard in it.
struct Opened {
    std::unique_ptr<QWidget> window;
    QWidget* box = nullptr;

    explicit Opened(const Found& f)
    {
        window.reset(shared::WindowRegistry::instance().create(f.window));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::qWait(20);  // a load deferred after the showing runs first
        box = window->findChild<QWidget*>(f.box);
        if (!box)
            return;
        reveal(box);
        EXPECT_TRUE(box->isVisible());
        for (QWidget* w = box; w && w != window.get(); w = w->parentWidget())
            w->setEnabled(true);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
            spin->setReadOnly(false);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setReadOnly(false);
        box->setFocus(Qt::OtherFocusReason);
    }
    ~Opened()
    {
        if (window)
            window->close();
    }
    QDateTimeEdit* edit() const { return qobject_cast<QDateTimeEdit*>(box); }
    QAbstractButton* button(const char* name) const
    {
        auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (b) {
            reveal(b);
            for (QWidget* w = b; w && w != window.get(); w = w->parentWidget())
                w->setEnabled(true);
            b->setVisible(true);
        }
        return b;
    }
};

// What is typed into a box of each kind: a whole value and what it holds
// then, and a value left half typed.
struct Typing {
    QString whole;
    QString held;  // the box's text after `whole`
    QString half;
};
Typing typingFor(Kind kind)
{
    switch (kind) {
    case Kind::Date:
        return {QStringLiteral("03152025"), QStringLiteral("03/15/2025"), QStringLiteral("0315")};
    case Kind::Month:
        return {QStringLiteral("032025"), QStringLiteral("03/2025"), QStringLiteral("03")};
    case Kind::DateTime:
        return {QStringLiteral("03/15/2025 10:15 AM"), QStringLiteral("03/15/2025 10:15"), QStringLiteral("03/15/2025 10")};
    case Kind::Time:
        return {QStringLiteral("10:15 AM"), QStringLiteral("10:15"), QStringLiteral("10")};
    case Kind::Masked:
        return {QStringLiteral("03151980"), QStringLiteral("03/15/1980"), QStringLiteral("0315")};
    }
    return {};
}

QStringList refusals(const DialogScript& script)
{
    QStringList told;
    for (const QString& t : script.texts())
        if (t.contains(QStringLiteral(" is not a ")) || t.contains(QStringLiteral(" is after ")))
            told << t;
    return told;
}

// What is typed into each part of a box after a click on it.
const char* typedInto(QDateTimeEdit::Section part)
{
    switch (part) {
    case QDateTimeEdit::MonthSection:
        return "03";
    case QDateTimeEdit::DaySection:
        return "15";
    case QDateTimeEdit::YearSection:
        return "2025";
    case QDateTimeEdit::HourSection:
        return "10";
    case QDateTimeEdit::MinuteSection:
        return "45";
    case QDateTimeEdit::SecondSection:
        return "30";
    default:
        return "P";
    }
}

// What a box holding `at` holds once `part` is typed into it: that part
// replaced, every other kept (a month box holds the first of its month).
QDateTime withPartTyped(const QDateTime& at, QDateTimeEdit::Section part, Kind kind)
{
    QDate d = at.date();
    QTime t = at.time();
    switch (part) {
    case QDateTimeEdit::MonthSection:
        d = QDate(d.year(), 3, d.day());
        break;
    case QDateTimeEdit::DaySection:
        d = QDate(d.year(), d.month(), 15);
        break;
    case QDateTimeEdit::YearSection:
        d = QDate(2025, d.month(), d.day());
        break;
    case QDateTimeEdit::HourSection:
        t = QTime(10, t.minute(), t.second());
        break;
    case QDateTimeEdit::MinuteSection:
        t = QTime(t.hour(), 45, t.second());
        break;
    case QDateTimeEdit::SecondSection:
        t = QTime(t.hour(), t.minute(), 30);
        break;
    default:
        t = QTime(t.hour() % 12 + 12, t.minute(), t.second());
        break;
    }
    if (kind == Kind::Month)
        d = QDate(d.year(), d.month(), 1);
    return QDateTime(d, t);
}

// Each habit works on one freshly opened window.
using Habit = std::function<void(Opened&, const Found&, DialogScript&)>;

TEST_F(DateBoxes, EveryBoxOfEveryWindowKeepsTheHabitsOfTypedDates)
{
    testkit::AnyMessage quiet;  // the habits read what was shown themselves
    const std::vector<Found> boxes = everyBox();
    const QDate before(2024, 6, 20);
    const QTime beforeTime(8, 5, 0);
    const auto setBefore = [&](Opened& o) {
        if (QDateTimeEdit* e = o.edit()) {
            if (kindOf(*e) != Kind::Time)
                e->setDate(before);
            e->setTime(beforeTime);
        } else
            static_cast<QLineEdit*>(o.box)->clear();
        o.box->setFocus(Qt::OtherFocusReason);
    };
    const auto shownText = [](Opened& o) {
        if (QDateTimeEdit* e = o.edit())
            return EditOf(*e).text();
        return static_cast<QLineEdit*>(o.box)->text();
    };

    const struct {
        const char* name;
        Habit run;
    } habits[] = {
        {"a click on any part, then that part typed: the part replaced, the others kept",
         [&](Opened& o, const Found& f, DialogScript& script) {
             QDateTimeEdit* e = o.edit();
             if (!e) {
                 // A masked box: digits fill the empty box wherever it was clicked.
                 auto* line = static_cast<QLineEdit*>(o.box);
                 for (int at : {0, 4, 8}) {
                     line->clear();
                     ClickAt(*line, at);
                     QTest::keyClicks(line, typingFor(f.kind).whole);
                     EXPECT_EQ(line->text(), typingFor(f.kind).held) << "clicked at " << at;
                 }
                 return;
             }
             setBefore(o);
             for (const auto& [at, part] : PartsOf(*e)) {
                 SCOPED_TRACE(e->sectionText(part).toStdString() + " clicked");
                 setBefore(o);
                 const QDateTime held(e->date(), e->time());
                 testkit::ClickOn(*e, part);
                 QTest::keyClicks(e, QString::fromLatin1(typedInto(part)));
                 QTest::keyClick(e, Qt::Key_Tab);
                 EXPECT_EQ(QDateTime(e->date(), e->time()), withPartTyped(held, part, f.kind));
             }
             EXPECT_EQ(refusals(script), QStringList());
         }},
        {"a click on any part, Backspace or Delete, then that part typed: the part replaced, the others kept; the "
         "whole text selected, what is typed replaces it",
         [&](Opened& o, const Found& f, DialogScript& script) {
             QDateTimeEdit* e = o.edit();
             if (!e)
                 return;  // a masked box is a plain text
             for (const auto& [at, part] : PartsOf(*e))
                 for (const QString erase : {QStringLiteral("\b"), QStringLiteral("\x7f")}) {
                     const QString keys = erase + QString::fromLatin1(typedInto(part));
                     SCOPED_TRACE(e->sectionText(part).toStdString() + " clicked, " + testkit::KeysShown(keys).toStdString());
                     setBefore(o);
                     const QDateTime held(e->date(), e->time());
                     testkit::ClickOn(*e, part);
                     testkit::TypeKeys(*e, keys);
                     QTest::keyClick(e, Qt::Key_Tab);
                     EXPECT_EQ(QDateTime(e->date(), e->time()), withPartTyped(held, part, f.kind));
                 }
             setBefore(o);
             testkit::ClickOn(*e, PartsOf(*e).back().second);
             testkit::TypeKeys(*e, QStringLiteral("\x01") + typingFor(f.kind).whole);
             QTest::keyClick(e, Qt::Key_Tab);
             EXPECT_TRUE(shownText(o).startsWith(typingFor(f.kind).held)) << shownText(o).toStdString();
             EXPECT_EQ(refusals(script), QStringList());
         }},
        {"after a message took the keyboard from the window, a click on any part, then that part typed: the part "
         "replaced, the others kept",
         [&](Opened& o, const Found& f, DialogScript& script) {
             QDateTimeEdit* e = o.edit();
             if (!e)
                 return;
             for (const auto& [at, part] : PartsOf(*e)) {
                 SCOPED_TRACE(e->sectionText(part).toStdString() + " clicked");
                 setBefore(o);
                 const QDateTime held(e->date(), e->time());
                 // A refusal's message closed and left no window active; the
                 // click on the box makes the window active again, after it.
                 QApplication::setActiveWindow(nullptr);
                 testkit::ClickOn(*e, part);
                 QApplication::setActiveWindow(o.window.get());
                 QTest::keyClicks(e, QString::fromLatin1(typedInto(part)));
                 QTest::keyClick(e, Qt::Key_Tab);
                 EXPECT_EQ(QDateTime(e->date(), e->time()), withPartTyped(held, part, f.kind));
             }
             EXPECT_EQ(refusals(script), QStringList());
         }},
        {"a refused typing takes back what the window preset, and the window hears of no change",
         [&](Opened& o, const Found& f, DialogScript& script) {
             QDateTimeEdit* e = o.edit();
             if (!e)
                 return;
             const QString preset = shownText(o);
             // What the box shows: a time set by the window to the thousandth shows none.
             const QTime time = e->time();
             const QDateTime held(e->date(), QTime(time.hour(), time.minute(), time.second()));
             int changes = 0;
             QObject::connect(e, &QDateTimeEdit::dateTimeChanged, [&changes] { ++changes; });
             QTest::keyClicks(e, typingFor(f.kind).half);
             QTest::keyClick(e, Qt::Key_Return);
             EXPECT_EQ(refusals(script).size(), 1) << script.texts().join(u'|').toStdString();
             EXPECT_EQ(shownText(o), preset);
             EXPECT_EQ(QDateTime(e->date(), e->time()), held);
             EXPECT_EQ(changes, 0);
         }},
        {"Tab and Shift+Tab leave the box for the next control, the value typed held",
         [&](Opened& o, const Found& f, DialogScript& script) {
             for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                 setBefore(o);
                 QTest::keyClicks(o.box, typingFor(f.kind).whole);
                 QTest::keyClick(o.box, key);
                 EXPECT_NE(o.window->focusWidget(), o.box) << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
                 EXPECT_TRUE(shownText(o).startsWith(typingFor(f.kind).held)) << shownText(o).toStdString();
             }
             EXPECT_EQ(refusals(script), QStringList());
         }},
        {"the button that reads the boxes, by its shortcut or a click, refuses a half-typed value first",
         [&](Opened& o, const Found& f, DialogScript& script) {
             if (f.kind == Kind::Masked)
                 return;  // a masked box holds what it shows; its save reads it as it stands
             // The button is shown and enabled for the test: what it needs
             // besides (a patient picked, a right) is checked after the typing.
             const Buttons* buttons = buttonsOf(f.window);
             ASSERT_NE(buttons, nullptr) << "list the button of " << f.window.toStdString() << " that reads its boxes";
             QAbstractButton* reads = o.button(buttons->reads);
             ASSERT_NE(reads, nullptr);
             setBefore(o);
             const QString held = shownText(o);
             QTest::keyClicks(o.box, typingFor(f.kind).half);
             const QString text = reads->text();
             if (const qsizetype amp = text.indexOf(u'&'); amp >= 0)
                 QTest::keyClick(o.box, Qt::Key(text.at(amp + 1).toUpper().unicode()), Qt::AltModifier);
             else
                 QTest::mouseClick(reads, Qt::LeftButton);
             QTest::qWaitFor([&] { return !script.texts().isEmpty(); }, 1000);  // a shortcut clicks a moment later
             ASSERT_GE(script.texts().size(), 1) << "nothing was told";
             EXPECT_TRUE(script.texts().front().contains(QStringLiteral(" is not a whole "))) << script.texts().front().toStdString();
             EXPECT_EQ(script.texts().size(), 1) << "the refusal stops the button: " << script.texts().join(u'|').toStdString();
             EXPECT_EQ(shownText(o), held);
             EXPECT_TRUE(o.window->isVisible());
         }},
        {"Esc, the window's closing button and closing drop a half-typed value without a word",
         [&](Opened& o, const Found& f, DialogScript& script) {
             if (f.kind == Kind::Masked)
                 return;
             setBefore(o);
             const QString held = shownText(o);
             QTest::keyClicks(o.box, typingFor(f.kind).half);
             QTest::keyClick(o.box, Qt::Key_Escape);
             EXPECT_EQ(shownText(o), held) << "Esc";
             EXPECT_TRUE(o.window->isVisible()) << "the first Esc drops the typing only";
             QTest::keyClicks(o.box, typingFor(f.kind).half);
             const Buttons* buttons = buttonsOf(f.window);
             ASSERT_NE(buttons, nullptr);
             if (*buttons->closes) {
                 script.answer(MsgBoxResult::Cancel);  // a question before closing keeps the window
                 QTest::mouseClick(o.button(buttons->closes), Qt::LeftButton);
                 if (o.window->isVisible()) {
                     o.box->setFocus(Qt::OtherFocusReason);
                     QTest::keyClicks(o.box, typingFor(f.kind).half);
                 }
             }
             o.window->close();
             EXPECT_EQ(refusals(script), QStringList());
         }},
        {"the arrows stop quietly at the latest date",
         [&](Opened& o, const Found&, DialogScript& script) {
             auto* box = qobject_cast<platform::ui::DateBox*>(o.box);
             if (!box || !box->latestDate().isValid())
                 return;
             const QDate latest = box->latestDate();
             for (const auto& [at, section] : PartsOf(*box)) {
                 SCOPED_TRACE(box->sectionText(section).toStdString());
                 for (const QDate& from : {latest, latest.addDays(-10), latest.addMonths(-1)}) {
                     box->setDate(from);
                     ClickAt(EditOf(*box), at);
                     QTest::keyClick(box, Qt::Key_Up);
                     // A day or a month at the end of its range does not step over into the next.
                     const QDate up = section == QDateTimeEdit::DaySection
                         ? (from.day() == from.daysInMonth() ? from : from.addDays(1))
                         : section == QDateTimeEdit::MonthSection ? (from.month() == 12 ? from : from.addMonths(1))
                                                                  : from.addYears(1);
                     EXPECT_EQ(box->date(), std::min(up, latest)) << shown(from).toStdString();
                 }
             }
             EXPECT_EQ(script.texts(), QStringList());
         }},
    };

    std::set<QString> windows;
    for (const Found& f : boxes) {
        windows.insert(f.window);
        for (const auto& habit : habits) {
            SCOPED_TRACE((f.window + u' ' + f.box + u' ' + QString::fromLatin1(habit.name)).toStdString());
            DialogScript script;
            Opened o(f);
            ASSERT_NE(o.box, nullptr);
            script.clearShown();
            habit.run(o, f, script);
        }
    }
    EXPECT_GE(boxes.size(), 20u);
    EXPECT_GE(windows.size(), 12u) << "the report prompt, the searches, the audit trail, vital signs, the order "
                                      "schedule, gym, treatment, the certificate, the notes, the registration";
}

} // namespace
