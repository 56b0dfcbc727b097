// A key held down acts once. Every grid of every window, and of the windows
// its first steps open, that its window says it acts on Enter or Space in
// (FlexGrid::keysActedOn) gets that key held down on its first row: a first
// press, then 50 repeats and the release, as the keyboard sends them. The
// repeats first reach the question the press asked, while it shows (the user
// then answers it with its default button), and then, once the act is done,
// the grid again. The grid tells its window of the key once; no repeat
// answers a question; the press asks at most one question, saves at most once
// and presses no button of the window.
#include "every_window_support.h"

#include "his/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "testkit/AnyMessage.h"
#include "testkit/HeldKeys.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>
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

} // namespace
