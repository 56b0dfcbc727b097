// A key held down acts once. Every window of the program, and every window
// its first steps open, on every page of its tabs:
// - every grid that its window says it acts on Enter or Space in
//   (FlexGrid::keysActedOn) gets that key held down on its first row: a
//   first press, then 50 repeats and the release, as the keyboard sends
//   them. The repeats first reach the question the press asked, while it
//   shows (the user then answers it with its default button), and then, once
//   the act is done, the grid again. The grid tells its window of the key
//   once; no repeat answers a question; the press asks at most one question,
//   saves at most once and presses no button of the window;
// - every key that, by what it does there, presses a button or fires a
//   shortcut is found and held down (a first press, 10 repeats, the
//   release), sent as the keyboard sends it to the widget that has the
//   keyboard: the mnemonic of every button and of every menu of a menu bar
//   (Alt+S for "&Save"), the key of every QShortcut and every action, Space
//   on every button, Enter in every one-line box (the window's act there or
//   its default button), Esc, and every function key that, pressed once in
//   one of the window's boxes or lists, does something there (a window's
//   own F3 or F12). Each acts as one press: what it fires, fired once; every
//   button pressed once at the most; at most one question, one save, one
//   window opened or closed; no message shown twice.
#include "every_window_support.h"

#include "his/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "testkit/AnyMessage.h"
#include "testkit/HeldKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>

namespace {

using every_window::EveryWindow;
using every_window::everyPage;
using every_window::KeyOutcomeWatch;
using platform::ui::DialogKind;
using platform::ui::DialogScript;
using platform::ui::FlexGrid;
using platform::ui::GridKey;
using testkit::HeldKeyRepeats;
using platform::ui::KeyStroke;
using platform::ui::MsgBoxButtons;
using platform::ui::SendKeyStroke;

constexpr int kRepeats = 50;  // two seconds of a key repeating at 25 a second

struct HeldKey {
    GridKey declared;
    Qt::Key key;
    const char* name;
};
const HeldKey kHeldKeys[] = {{GridKey::Enter, Qt::Key_Return, "Enter"}, {GridKey::Space, Qt::Key_Space, "Space"}};

class KeyHolder {
public:
    KeyHolder(his::db::Connection& conn, QStringList& faults, QStringList& held)
        : m_conn(conn), m_faults(faults), m_held(held)
    {
    }

    void visitWindow(QWidget& window, const QString& name)
    {
        if (!window.isVisible())
            return;
        std::set<const FlexGrid*> visited;
        everyPage(window, [&] {
            for (FlexGrid* grid : window.findChildren<FlexGrid*>()) {
                if (visited.count(grid) || !window.isVisible())
                    continue;
                visited.insert(grid);
                const QString where = name + u'.' + grid->objectName();
                // A window that hears the grid's keys says which it acts on.
                if (grid->keysHeard() && !grid->keysActedOn())
                    m_faults << where + QStringLiteral(": hears the grid's keys and says of none that it acts on it");
                for (const HeldKey& k : kHeldKeys) {
                    if (!grid->actsOn(k.declared))
                        continue;
                    if (!grid->isVisible() || !grid->isEnabled() || grid->Rows() <= grid->FixedRows()) {
                        m_faults << where + QStringLiteral(": acts on %1 but has no row to act on").arg(k.name);
                        continue;
                    }
                    m_held << where + u' ' + QLatin1String(k.name);
                    // The repeats reach the question while it shows, then the
                    // grid; then, the question answered at once, the grid.
                    for (bool whileAsked : {true, false})
                        if (window.isVisible() && grid->isVisible() && grid->Rows() > grid->FixedRows())
                            hold(window, *grid, k, where, whileAsked);
                }
            }
        });
    }

private:
    void hold(QWidget& window, FlexGrid& grid, const HeldKey& k, const QString& where, bool whileAsked)
    {
        grid.setRow(grid.FixedRows());
        grid.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();

        DialogScript script;
        testkit::AnyMessage userAnswersEveryBoxWithItsDefault;
        const std::vector<KeyStroke> repeats = HeldKeyRepeats(k.key, kRepeats);
        if (whileAsked)
            script.pressKeys(repeats);
        std::optional<KeyOutcomeWatch> watch(std::in_place, m_conn, window, script);
        QObject spies;
        int told = 0;
        QObject::connect(&grid, &FlexGrid::KeyDown, &spies, [&told, &k](int key, Qt::KeyboardModifiers) {
            told += key == k.key ? 1 : 0;
        });

        QPointer<FlexGrid> alive(&grid);
        QTest::keyPress(&grid, k.key);
        QApplication::processEvents();
        for (const KeyStroke& stroke : whileAsked ? script.takeKeys() : repeats)
            if (alive)
                SendKeyStroke(alive, stroke);
        QApplication::processEvents();
        const std::set<size_t> saves = watch->saves();
        const QStringList pressed = watch->buttonsPressed();
        watch.reset();

        QStringList shown, problems;
        int questions = 0, answeredByKey = 0;
        for (const auto& r : script.shown()) {
            const bool question = r.kind == DialogKind::Message && r.buttons != MsgBoxButtons::OKOnly;
            questions += question ? 1 : 0;
            answeredByKey += r.answeredByKey ? 1 : 0;
            shown << (r.kind == DialogKind::Modal ? QStringLiteral("window ") : QString()) + r.text;
        }
        if (told != 1)
            problems << QStringLiteral("the grid told its window of the key %1 times").arg(told);
        if (answeredByKey > 0)
            problems << QStringLiteral("%1 box(es) answered by a repeat").arg(answeredByKey);
        if (questions > 1)
            problems << QStringLiteral("%1 questions").arg(questions);
        if (saves.size() > 1)
            problems << QStringLiteral("%1 saves").arg(saves.size());
        if (!pressed.isEmpty())
            problems << QStringLiteral("pressed ") + pressed.join(QStringLiteral(", "));
        if (shown.size() > 4)
            shown = shown.mid(0, 4) << QStringLiteral("%1 more").arg(shown.size() - 4);
        if (!problems.isEmpty())
            m_faults << QStringLiteral("%1, %2 held%3: %4 (shown: %5)")
                            .arg(where, QLatin1String(k.name),
                                 whileAsked ? QStringLiteral(" while it asks") : QString(),
                                 problems.join(QStringLiteral(", ")), shown.join(QStringLiteral("; ")));
        // The window the act opened or closed is shown again for the next grid.
        if (!window.isVisible())
            window.show();
    }

    his::db::Connection& m_conn;
    QStringList& m_faults;
    QStringList& m_held;
};

class EveryHeldKey : public EveryWindow {};

TEST_F(EveryHeldKey, AKeyHeldDownInAGridActsOnce)
{
    QStringList faults, held;
    KeyHolder holder(conn(), faults, held);
    forEachWindow([&](QWidget& window, const QString& name) { holder.visitWindow(window, name); },
                  [&](QDialog& dialog) { holder.visitWindow(dialog, dialog.objectName()); });
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    // What the windows say they act on was held down: Enter in some, Space in
    // the lists that open their row at any key.
    EXPECT_TRUE(held.filter(QStringLiteral(" Enter")).size() > 0) << held.join(u'\n').toStdString();
    EXPECT_TRUE(held.filter(QStringLiteral(" Space")).size() > 0) << held.join(u'\n').toStdString();
    std::cout << "Held down: " << held.join(QStringLiteral(", ")).toStdString() << '\n';
}

// --- every key that presses a button or fires a shortcut ---------------------

constexpr int kHeldRepeats = 10;

// Counts the shortcut events each owner (a button, a QShortcut, an action, a
// menu bar) gets, after the application's filters: the shortcuts fired.
class ShortcutsFired : public QObject {
public:
    void watch(QObject* owner)
    {
        // (An object gone, another may be made where it was.)
        QPointer<QObject>& watched = m_watched[owner];
        if (watched)
            return;
        watched = owner;
        owner->installEventFilter(this);
    }
    const std::map<const QObject*, int>& fired() const { return m_fired; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            ++m_fired[watched];
        return false;
    }

private:
    std::map<QObject*, QPointer<QObject>> m_watched;
    std::map<const QObject*, int> m_fired;
};

// A key the rule says presses a button or fires a shortcut, found in a window.
struct ActingKey {
    QString name;                  // "Alt+S (cmdSave)"
    QPointer<QWidget> focus;       // the widget that has the keyboard as it is pressed
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QPointer<QObject> fires;       // what it fires, where it fires a shortcut: fired once
};

QString nameOf(const QObject* o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// The key of a key sequence's first key, and its modifiers.
std::pair<int, Qt::KeyboardModifiers> keyOf(const QKeySequence& sequence)
{
    const QKeyCombination first = sequence[0];
    return {int(first.key()), first.keyboardModifiers()};
}

bool shownIn(const QWidget* w, const QWidget& window)
{
    return w && w->isVisible() && w->isEnabled() && w->window() == &window;
}

// The widgets of the window that take the keyboard: boxes, lists and buttons.
QList<QWidget*> keyboardWidgets(QWidget& window)
{
    QList<QWidget*> found;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (shownIn(w, window) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            found << w;
    return found;
}

bool isOneLineBox(const QWidget* w)
{
    const auto* line = qobject_cast<const QLineEdit*>(w);
    return line && !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(line->parentWidget())
           && !qobject_cast<const QComboBox*>(line->parentWidget());
}

bool takesTyping(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// What a key in a window came to while this watches.
class Outcome {
public:
    Outcome(his::db::Connection& conn, QWidget& window, DialogScript& script, ShortcutsFired& shortcuts)
        : m_window(window), m_script(script), m_shortcuts(shortcuts), m_firedBefore(shortcuts.fired()),
          m_shownBefore(script.shown().size())
    {
        m_watch.emplace(conn, window, script);
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
            QObject::connect(b, &QAbstractButton::clicked, &m_spies, [this, b] { ++m_clicks[b]; });
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                m_visibleBefore.insert(top);
    }

    // Ends the watch; "" when the key acted as one press, else what it did more.
    QString end(const ActingKey& k)
    {
        QApplication::processEvents();
        const std::set<size_t> saves = m_watch->saves();
        m_watch.reset();
        QStringList problems;
        // (A mnemonic two controls share fires one of them at each press.)
        int firedInAll = 0;
        for (const auto& [owner, count] : m_shortcuts.fired()) {
            const auto before = m_firedBefore.find(owner);
            const int fired = count - (before != m_firedBefore.end() ? before->second : 0);
            firedInAll += fired;
            if (fired > 1)
                problems << QStringLiteral("fired %1 %2 times").arg(nameOf(owner)).arg(fired);
        }
        if (k.fires && firedInAll != 1)
            problems << QStringLiteral("fired %1 shortcuts").arg(firedInAll);
        for (const auto& [button, clicks] : m_clicks)
            if (clicks > 1)
                problems << QStringLiteral("pressed %1 %2 times").arg(nameOf(button)).arg(clicks);
        int questions = 0;
        std::map<QString, int> told;
        QStringList shown;
        for (size_t i = m_shownBefore; i < m_script.shown().size(); ++i) {
            const platform::ui::DialogRecord& r = m_script.shown()[i];
            questions += r.kind == DialogKind::Message && r.buttons != MsgBoxButtons::OKOnly ? 1 : 0;
            const QString what = (r.kind == DialogKind::Modal ? QStringLiteral("window ") : QString()) + r.text;
            ++told[what];
            shown << what;
        }
        // Windows opened without a dialog's modal loop, and windows closed.
        int closed = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !m_visibleBefore.count(top) && !qobject_cast<QMenu*>(top)) {
                ++told[QStringLiteral("window ") + nameOf(top)];
                top->close();
            }
        }
        for (QWidget* top : m_visibleBefore)
            closed += QApplication::topLevelWidgets().contains(top) && !top->isVisible() ? 1 : 0;
        for (const auto& [what, times] : told)
            if (times > 1)
                problems << QStringLiteral("showed \"%1\" %2 times").arg(what).arg(times);
        if (questions > 1)
            problems << QStringLiteral("%1 questions").arg(questions);
        if (saves.size() > 1)
            problems << QStringLiteral("%1 saves").arg(saves.size());
        if (closed > 1)
            problems << QStringLiteral("closed %1 windows").arg(closed);
        if (shown.size() > 4)
            shown = shown.mid(0, 4) << QStringLiteral("%1 more").arg(shown.size() - 4);
        return problems.isEmpty() ? QString()
                                  : problems.join(QStringLiteral(", ")) + QStringLiteral(" (shown: ")
                                        + shown.join(QStringLiteral("; ")) + u')';
    }

    // Whether anything came of the key: a shortcut fired, a button pressed,
    // a dialog shown, a save, a window opened or closed.
    bool anything() const
    {
        if (m_script.shown().size() > m_shownBefore || !m_clicks.empty() || !m_watch->saves().empty())
            return true;
        if (m_shortcuts.fired() != m_firedBefore)
            return true;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() != (m_visibleBefore.count(top) > 0) && !qobject_cast<QMenu*>(top))
                return true;
        return false;
    }

private:
    QWidget& m_window;
    DialogScript& m_script;
    ShortcutsFired& m_shortcuts;
    const std::map<const QObject*, int> m_firedBefore;
    const size_t m_shownBefore;
    std::optional<KeyOutcomeWatch> m_watch;
    QObject m_spies;
    std::map<const QAbstractButton*, int> m_clicks;
    std::set<QWidget*> m_visibleBefore;
};

class ActingKeyHolder {
public:
    ActingKeyHolder(his::db::Connection& conn, QStringList& faults, QStringList& found)
        : m_conn(conn), m_faults(faults), m_found(found)
    {
    }

    void visitWindow(QWidget& window, const QString& name)
    {
        if (!window.isVisible())
            return;
        // The keys are found again after each: a key may change what the
        // window offers (a button enabled, a page turned, a box closed).
        std::set<QString> held;
        everyPage(window, [&] {
            for (;;) {
                const std::vector<ActingKey> keys = keysOf(window);
                const auto next =
                    std::find_if(keys.begin(), keys.end(), [&](const ActingKey& k) { return !held.count(k.name); });
                if (next == keys.end())
                    break;
                held.insert(next->name);
                hold(window, name, *next);
            }
        });
    }

private:
    // The keys that press a button or fire a shortcut on the window's page
    // now shown, found by the rule.
    std::vector<ActingKey> keysOf(QWidget& window)
    {
        std::vector<ActingKey> keys;
        const QList<QWidget*> widgets = keyboardWidgets(window);
        QWidget* first = widgets.isEmpty() ? &window : widgets.front();
        for (QWidget* w : widgets)
            if (!qobject_cast<QAbstractButton*>(w)) {
                first = w;  // a box or a list, where the user types
                break;
            }
        const auto add = [&](const QString& name, QWidget* focus, const QKeySequence& sequence, QObject* fires) {
            const auto [key, modifiers] = keyOf(sequence);
            keys.push_back({name, focus, key, modifiers, fires});
        };
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
            if (!shownIn(b, window))
                continue;
            if (!b->shortcut().isEmpty())
                add(b->shortcut().toString() + QStringLiteral(" (%1)").arg(nameOf(b)), first, b->shortcut(), b);
            if (b->focusPolicy() & Qt::TabFocus)
                add(QStringLiteral("Space on %1").arg(nameOf(b)), b, QKeySequence(Qt::Key_Space), nullptr);
        }
        for (QMenuBar* bar : window.findChildren<QMenuBar*>())
            if (shownIn(bar, window))
                for (QAction* a : bar->actions())
                    if (const QKeySequence m = QKeySequence::mnemonic(a->text()); !m.isEmpty() && a->isEnabled())
                        add(m.toString() + QStringLiteral(" (menu %1)").arg(a->text()), first, m, bar);
        for (QShortcut* s : window.findChildren<QShortcut*>())
            if (s->isEnabled() && !s->key().isEmpty() && shownIn(qobject_cast<QWidget*>(s->parent()), window))
                add(s->key().toString() + QStringLiteral(" (shortcut)"), first, s->key(), s);
        for (QAction* a : window.findChildren<QAction*>()) {
            if (!a->isEnabled() || a->shortcut().isEmpty())
                continue;
            // On a control of the window, or in one of its menus.
            const QList<QObject*> on = a->associatedObjects();
            if (std::any_of(on.begin(), on.end(), [&](QObject* o) {
                    auto* w = qobject_cast<QWidget*>(o);
                    if (auto* menu = qobject_cast<QMenu*>(w))
                        return menu->parentWidget() && menu->parentWidget()->window() == &window;
                    return w && w->window() == &window && w->isVisible();
                }))
                add(a->shortcut().toString() + QStringLiteral(" (%1)").arg(nameOf(a)), first, a->shortcut(), a);
        }
        for (QWidget* w : widgets)
            if (isOneLineBox(w))
                add(QStringLiteral("Enter in %1").arg(nameOf(w)), w, QKeySequence(Qt::Key_Return), nullptr);
        add(QStringLiteral("Esc"), first, QKeySequence(Qt::Key_Escape), nullptr);
        return keys;
    }

    // The function keys that, pressed once in a box or a list of the
    // window, do something there.
    void findFunctionKeys(QWidget& window, const QString& name)
    {
        // (A function key that is a shortcut of the window is held as one.)
        std::set<int> shortcuts;
        for (const QShortcut* s : window.findChildren<QShortcut*>())
            shortcuts.insert(keyOf(s->key()).first);
        for (QWidget* w : keyboardWidgets(window)) {
            if (!takesTyping(w))
                continue;
            for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) {
                if (!window.isVisible() || !shownIn(w, window))
                    break;
                if (shortcuts.count(key))
                    continue;
                const ActingKey k{QKeySequence(key).toString() + QStringLiteral(" in ") + nameOf(w), w, key, {}, {}};
                if (m_functionKeys.count(name + k.name))
                    continue;
                ready(window, k);
                DialogScript script;
                testkit::AnyMessage userAnswersEveryBoxWithItsDefault;
                std::optional<Outcome> outcome(std::in_place, m_conn, window, script, m_shortcuts);
                QTest::keyClick(w, Qt::Key(key));
                QApplication::processEvents();
                const bool acted = outcome->anything();
                outcome->end(k);
                outcome.reset();
                afterwards(window);
                if (acted)
                    m_functionKeys[name + k.name] = k;
            }
        }
    }

    void ready(QWidget& window, const ActingKey& k)
    {
        if (!window.isVisible())
            window.show();
        QApplication::setActiveWindow(&window);
        // Whatever may own a shortcut: a control (a button's, a label's, a
        // tab's mnemonic, a menu bar's), a QShortcut, an action.
        for (QObject* o : window.findChildren<QObject*>())
            m_shortcuts.watch(o);
        if (k.focus)
            k.focus->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    void afterwards(QWidget& window)
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // The window the key closed is shown again for the next key.
        if (!window.isVisible())
            window.show();
        QApplication::processEvents();
    }

    void hold(QWidget& window, const QString& name, const ActingKey& k)
    {
        if (!k.focus || !shownIn(k.focus, window))
            return;
        ready(window, k);
        DialogScript script;
        testkit::AnyMessage userAnswersEveryBoxWithItsDefault;
        std::optional<Outcome> outcome(std::in_place, m_conn, window, script, m_shortcuts);
        testkit::HoldDown(*k.focus, k.key, kHeldRepeats, k.modifiers);
        const QString problems = outcome->end(k);
        outcome.reset();
        m_found << name + QStringLiteral(": ") + k.name;
        if (!problems.isEmpty())
            m_faults << QStringLiteral("%1, %2 held: %3").arg(name, k.name, problems);
        afterwards(window);
    }

public:
    // The function keys that act in the window, found by a press in each of
    // its boxes and lists, held down in turn.
    void visitFunctionKeys(QWidget& window, const QString& name)
    {
        if (!window.isVisible())
            return;
        everyPage(window, [&] { findFunctionKeys(window, name); });
        for (const auto& [key, k] : m_functionKeys)
            if (key.startsWith(name) && k.focus && shownIn(k.focus, window))
                hold(window, name, k);
            else if (key.startsWith(name) && k.focus)
                // (on another page: shown with it)
                everyPage(window, [&] {
                    if (shownIn(k.focus, window))
                        hold(window, name, k);
                });
    }

private:
    his::db::Connection& m_conn;
    QStringList& m_faults;
    QStringList& m_found;
    ShortcutsFired m_shortcuts;
    std::map<QString, ActingKey> m_functionKeys;
};

TEST_F(EveryHeldKey, EveryKeyThatPressesOrFiresActsOnce)
{
    QStringList faults, found;
    ActingKeyHolder holder(conn(), faults, found);
    const auto visit = [&](QWidget& window, const QString& name) {
        holder.visitWindow(window, name);
        holder.visitFunctionKeys(window, name);
    };
    forEachWindow(visit, [&](QDialog& dialog) { visit(dialog, dialog.objectName()); });
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    // The kinds of key the rule finds, each found in some window.
    for (const char* kind : {"Alt+", "Ctrl+S", "F5", "F10", "F11", "F12", "Space on", "Enter in", "Esc"})
        EXPECT_TRUE(found.filter(QLatin1String(kind)).size() > 0) << kind << " in none of:\n"
                                                                    << found.join(u'\n').toStdString();
    std::cout << "Held down (" << found.size() << "): " << found.join(QStringLiteral(", ")).toStdString() << '\n';
}

} // namespace
