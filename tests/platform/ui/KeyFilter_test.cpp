// The key filters that entry boxes put on typed characters.
#include "platform/ui/DialogScript.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "testkit/HeldKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(KeyFilter, AllUppersAndIsNumberOnKeyCodes)
{
    struct Case {
        int key;
        int upper;
        int number;
    };
    const Case cases[] = {
        {'a', 'A', 0},   {'z', 'Z', 0},  {'Q', 'Q', 0},   {'0', '0', '0'}, {'9', '9', '9'},
        {'.', '.', 0},   {'-', '-', 0},  {' ', ' ', 0},   {8, 8, 8},       {13, 13, 0},
        {0xF1, 0xD1, 0}, // n with tilde
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AllUppers(c.key), c.upper);
        EXPECT_EQ(AllUppers(QChar(c.key)), QChar(c.upper));
        EXPECT_EQ(IsNumber(c.key), c.number);
    }
}

TEST(KeyFilter, UpperCaseFilterTypesCapitals)
{
    QLineEdit edit;
    UpperCaseFilter::install(&edit);
    QTest::keyClicks(&edit, QStringLiteral("dela cruz-2"));
    EXPECT_EQ(edit.text(), QStringLiteral("DELA CRUZ-2"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("DELA CRUZ-"));
}

TEST(KeyFilter, ARuleReturningZeroDropsTheKey)
{
    QLineEdit edit;
    edit.setMaxLength(3);
    KeyAsciiFilter::install(&edit, IsNumber);
    QTest::keyClicks(&edit, QStringLiteral("a1.b2 34"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
}

// --- a key held down ---------------------------------------------------------

namespace {

// The kinds of widget a key goes to, each with a short name.
struct Receiver {
    const char* name;
    std::function<QWidget*()> make;
};

template <class W>
W* readOnly(W* w)
{
    w->setReadOnly(true);
    return w;
}

FlexGrid* gridActingOn(GridKeys keys)
{
    auto* grid = new FlexGrid;
    grid->setKeysActedOn(keys);
    return grid;
}

const std::vector<Receiver>& receivers()
{
    static const std::vector<Receiver> all = {
        {"button", [] { return new QPushButton(QStringLiteral("&Cancel")); }},
        {"list", [] { return new QListWidget; }},
        {"line", [] { return new QLineEdit; }},
        {"locked line", [] { return readOnly(new QLineEdit); }},
        {"lines", [] { return new QPlainTextEdit; }},
        {"rich lines", [] { return new QTextEdit; }},
        {"locked lines", [] { return readOnly(new QPlainTextEdit); }},
        // Its line takes the keys through the combo box, which receives them.
        {"combo box", [] {
             auto* combo = new QComboBox;
             combo->setEditable(true);
             return combo;
         }},
        {"pick list", [] { return new QComboBox; }},
        {"date box", [] { return new DateBox; }},
        {"grid", [] { return new FlexGrid; }},
        {"grid opening its row at any key", [] { return gridActingOn(AnyTypedKey); }},
        {"grid removing its row at Delete", [] { return gridActingOn(GridKey::Delete); }},
    };
    return all;
}

// A key, and the receivers in which its repeats go on (it types or moves
// there); "*" all of them, "-name" all but that one.
struct HeldKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QStringList repeatsIn;
};

const std::vector<HeldKey>& heldKeys()
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    static const std::vector<HeldKey> all = {
        // Keys that press a button or fire a shortcut: once.
        {"Esc", Qt::Key_Escape, none, {}},
        {"Return", Qt::Key_Return, none, {"lines", "rich lines"}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {"lines", "rich lines"}},
        {"Space", Qt::Key_Space, none, {"line", "lines", "rich lines", "combo box", "date box"}},
        {"F1", Qt::Key_F1, none, {}},
        {"F5", Qt::Key_F5, none, {}},
        {"F12", Qt::Key_F12, none, {}},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, {}},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, {}},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, {}},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, {}},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {}},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, {}},
        {"Meta+A", Qt::Key_A, Qt::MetaModifier, {}},
        // Keys that type, delete or move: they repeat.
        {"A", Qt::Key_A, none, {"*", "-grid opening its row at any key"}},
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, {"*", "-grid opening its row at any key"}},
        {"Backspace", Qt::Key_Backspace, none, {"*", "-grid opening its row at any key"}},
        {"Delete", Qt::Key_Delete, none, {"*", "-grid removing its row at Delete"}},
        {"Left", Qt::Key_Left, none, {"*"}},
        {"Down", Qt::Key_Down, none, {"*"}},
        {"Page Down", Qt::Key_PageDown, none, {"*"}},
        {"Tab", Qt::Key_Tab, none, {"*"}},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, {"*"}},
        {"Ctrl+Shift+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, {"*"}},
    };
    return all;
}

bool repeatsIn(const HeldKey& k, const QString& receiver)
{
    if (k.repeatsIn.contains(QStringLiteral("-") + receiver))
        return false;
    return k.repeatsIn.contains(QStringLiteral("*")) || k.repeatsIn.contains(receiver);
}

QString typedBy(const HeldKey& k)
{
    if (k.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (k.key == Qt::Key_A)
        return QStringLiteral("a");
    if (k.key == Qt::Key_Space)
        return QStringLiteral(" ");
    return {};
}

} // namespace

// Every key of the table, held down in every kind of widget, its repeats
// flagged or known by their time: a repeat goes on only where the key types,
// deletes or moves; every first press goes on everywhere.
TEST(HeldKeys, ARepeatGoesOnOnlyWhereTheKeyTypesOrMoves)
{
    // How an event stands to the key's last release, at 5000 ms.
    enum How { Flagged, AtTheRelease, Apart, Unstamped };
    const quint64 released = 5000;
    for (const Receiver& r : receivers()) {
        std::unique_ptr<QWidget> widget(r.make());
        for (const HeldKey& k : heldKeys()) {
            const bool acts = !repeatsIn(k, QLatin1String(r.name));
            EXPECT_EQ(ActsOnce(QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, typedBy(k)), widget.get()), acts)
                << k.name << " in a " << r.name;
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride})
                for (const How how : {Flagged, AtTheRelease, Apart, Unstamped}) {
                    const bool flagged = how == Flagged;
                    const quint64 at = how == AtTheRelease ? released : how == Apart ? released + 30 : 0;
                    // A repeat by its flag, or a press at the very moment of the
                    // key's release; a release is known by its flag alone.
                    const bool repeat = flagged || (how == AtTheRelease && type != QEvent::KeyRelease);
                    QKeyEvent event(type, k.key, k.modifiers, typedBy(k), flagged);
                    event.setTimestamp(at);
                    EXPECT_EQ(IsHeldKeyRepeat(event, widget.get(), how == Unstamped ? 0 : released), repeat && acts)
                        << k.name << " in a " << r.name << ", event type " << int(type) << ", how " << int(how);
                }
        }
    }
    // What is not a key passes.
    QPushButton button;
    const QEvent other(QEvent::FocusIn);
    EXPECT_FALSE(IsHeldKeyRepeat(other, &button));
}

// A window with every kind of key that presses a button or fires a
// shortcut, each held down in turn (its first press, 20 repeats, its
// release) through the application, as the keyboard gives it to the focused
// widget: each acts once.
TEST(HeldKeys, EveryKeyThatPressesOrFiresActsOnceHeldDown)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new QLineEdit(&dialog);
    auto* save = new QPushButton(QStringLiteral("&Save"), &dialog);
    auto* revoke = new QCheckBox(QStringLiteral("&Revoke"), &dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* other = new QPushButton(QStringLiteral("Other"), &dialog);
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(save), static_cast<QWidget*>(revoke),
                       static_cast<QWidget*>(ok), static_cast<QWidget*>(other)})
        layout->addWidget(w);
    ok->setDefault(true);
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), &dialog);
    auto* print = new QAction(&dialog);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    dialog.addAction(print);
    // A shortcut on a key of no other kind: Insert, where the focus is on a
    // button (a box would take it as its own).
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), &dialog);
    // The window's own keys in its box, as a window's event filter acts on
    // them: F12 opens a picker, Ctrl+Delete removes a row.
    int picked = 0, removed = 0;
    struct WindowKeys : QObject {
        std::function<bool(QKeyEvent&)> act;
        bool eventFilter(QObject*, QEvent* e) override
        {
            return e->type() == QEvent::KeyPress && act(*static_cast<QKeyEvent*>(e));
        }
    } windowKeys;
    windowKeys.act = [&](QKeyEvent& key) {
        if (key.key() == Qt::Key_F12)
            return ++picked, true;
        if (key.key() == Qt::Key_Delete && key.modifiers() & Qt::ControlModifier)
            return ++removed, true;
        return false;
    };
    box->installEventFilter(&windowKeys);

    std::map<std::string, int> acts;
    const auto count = [&acts](const char* what) { return [&acts, what] { ++acts[what]; }; };
    QObject::connect(save, &QPushButton::clicked, &dialog, count("Save"));
    QObject::connect(revoke, &QCheckBox::clicked, &dialog, count("Revoke"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, count("OK"));
    QObject::connect(other, &QPushButton::clicked, &dialog, count("Other"));
    QObject::connect(reload, &QShortcut::activated, &dialog, count("F5"));
    QObject::connect(print, &QAction::triggered, &dialog, count("Ctrl+P"));
    QObject::connect(insert, &QShortcut::activated, &dialog, count("Insert"));
    QObject::connect(&dialog, &QDialog::rejected, &dialog, count("Esc"));

    struct Case {
        const char* what;   // what it presses or fires
        QWidget* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Save", box, Qt::Key_S, Qt::AltModifier},
        {"Revoke", box, Qt::Key_R, Qt::AltModifier},
        {"F5", box, Qt::Key_F5, Qt::NoModifier},
        {"Ctrl+P", box, Qt::Key_P, Qt::ControlModifier},
        {"Insert", other, Qt::Key_Insert, Qt::NoModifier},
        {"OK", box, Qt::Key_Return, Qt::NoModifier},
        {"OK", box, Qt::Key_Enter, Qt::NoModifier},
        {"Other", other, Qt::Key_Space, Qt::NoModifier},
        {"Other", other, Qt::Key_Return, Qt::NoModifier},
        {"F12", box, Qt::Key_F12, Qt::NoModifier},
        {"Ctrl+Delete", box, Qt::Key_Delete, Qt::ControlModifier},
        {"Esc", box, Qt::Key_Escape, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        c.focus->setFocus();
        acts.clear();
        picked = removed = 0;
        testkit::HoldDown(*c.focus, c.key, 20, c.modifiers);
        acts["F12"] += picked;
        acts["Ctrl+Delete"] += removed;
        std::erase_if(acts, [](const auto& a) { return a.second == 0; });
        EXPECT_EQ(acts, (std::map<std::string, int>{{c.what, 1}}));
    }
}

// The other side: every key that types, deletes or moves, held down in
// every kind of box it does so in, does it at its first press and at each
// of its 6 repeats (flagged or known by their time): 7 times.
TEST(HeldKeys, EveryKeyThatTypesOrMovesRepeatsHeldDown)
{
    constexpr int kRepeats = 6;
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const QString lines = QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt");
    // What a box of a kind shows that the key changes, as a number: its text's
    // length, its cursor, its line, its row or its value.
    struct Kind {
        const char* name;
        std::function<QWidget*(QWidget&)> make;
        std::function<int(QWidget&)> length, cursor, line;  // (empty where it has none)
        std::function<void(QWidget&)> ready = {};            // the user's steps before the key
    };
    // The one-line box of a kind: itself, or an editable list box's.
    const auto lineOf = [](QWidget& w) -> QLineEdit& {
        if (auto* combo = qobject_cast<QComboBox*>(&w))
            return *combo->lineEdit();
        return static_cast<QLineEdit&>(w);
    };
    const auto lineLength = [&](QWidget& w) { return int(lineOf(w).text().size()); };
    const auto lineCursor = [&](QWidget& w) { return lineOf(w).cursorPosition(); };
    const auto oneLine = [&](QWidget& window, bool capitals) {
        auto* box = new QLineEdit(text, &window);
        if (capitals)
            UpperCaseFilter::install(box);
        box->setCursorPosition(13);
        return box;
    };
    // A box of lines, plain or rich, its cursor in its 11th line.
    const auto cursorOf = [](QWidget& w) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(&w))
            return plain->textCursor();
        return static_cast<QTextEdit&>(w).textCursor();
    };
    const auto linesLength = [&](QWidget& w) { return int(cursorOf(w).document()->toPlainText().size()); };
    const auto linesCursor = [&](QWidget& w) { return cursorOf(w).position(); };
    const auto linesLine = [&](QWidget& w) { return cursorOf(w).blockNumber(); };
    const auto boxOfLines = [&]<class Box>(Box* box) {
        box->setPlainText(lines);
        QTextCursor at = box->textCursor();
        at.setPosition(20);
        box->setTextCursor(at);
        return box;
    };
    const Kind kinds[] = {
        {"one-line box", [&](QWidget& window) { return oneLine(window, false); }, lineLength, lineCursor, {}},
        {"box typing capitals", [&](QWidget& window) { return oneLine(window, true); }, lineLength, lineCursor, {}},
        {"editable list box",
         [&](QWidget& window) {
             auto* combo = new QComboBox(&window);
             combo->setEditable(true);
             combo->lineEdit()->setText(text);
             combo->lineEdit()->setCursorPosition(13);
             return combo;
         },
         lineLength, lineCursor, {}},
        {"box of lines", [&](QWidget& window) { return boxOfLines(new QPlainTextEdit(&window)); }, linesLength,
         linesCursor, linesLine},
        {"rich box of lines", [&](QWidget& window) { return boxOfLines(new QTextEdit(&window)); }, linesLength,
         linesCursor, linesLine},
        {"list",
         [](QWidget& window) {
             auto* list = new QListWidget(&window);
             for (int i = 0; i < 40; ++i)
                 list->addItem(QStringLiteral("row %1").arg(i));
             list->setCurrentRow(20);
             return list;
         },
         {}, {}, [](QWidget& w) { return static_cast<QListWidget&>(w).currentRow(); }},
        {"grid",
         [](QWidget& window) {
             auto* grid = new FlexGrid(&window);
             grid->setRows(41);
             grid->setCols(21);
             grid->setRow(20);
             grid->setCol(10);
             return grid;
         },
         [](QWidget& w) { return static_cast<FlexGrid&>(w).Col(); }, {},
         [](QWidget& w) { return static_cast<FlexGrid&>(w).Row(); }},
        {"date box",
         [](QWidget& window) {
             auto* box = new DateBox(&window);
             box->setDate(QDate(2026, 5, 15));
             return box;
         },
         // The user in its day (Right from the month): Up steps the day
         // on, a day fewer to 2100, as a line up is a line fewer above.
         {}, {}, [](QWidget& w) { return int(static_cast<DateBox&>(w).date().daysTo(QDate(2100, 1, 1))); },
         [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Right); }},
    };
    enum Measure { Length, Cursor, Line };
    struct Key {
        const char* name;
        int key;
        Measure measure;
        int by;  // what each press changes it by
    };
    const Key keys[] = {
        {"Backspace", Qt::Key_Backspace, Length, -1}, {"Delete", Qt::Key_Delete, Length, -1},
        {"a letter", Qt::Key_A, Length, +1},          {"Space", Qt::Key_Space, Length, +1},
        {"Return", Qt::Key_Return, Length, +1},       {"Left", Qt::Key_Left, Cursor, -1},
        {"Right", Qt::Key_Right, Cursor, +1},         {"Up", Qt::Key_Up, Line, -1},
        {"Down", Qt::Key_Down, Line, +1},
    };
    // The keys each kind takes as typing or moving; the grid's columns are
    // its "length", moved by Left and Right.
    const std::map<QString, QStringList> takes = {
        {"one-line box", {"Backspace", "Delete", "a letter", "Space", "Left", "Right"}},
        {"box typing capitals", {"Backspace", "Delete", "a letter", "Space", "Left", "Right"}},
        {"editable list box", {"Backspace", "Delete", "a letter", "Space", "Left", "Right"}},
        {"box of lines", {"Backspace", "Delete", "a letter", "Space", "Return", "Left", "Right", "Up", "Down"}},
        {"rich box of lines", {"Backspace", "Delete", "a letter", "Space", "Return", "Left", "Right", "Up", "Down"}},
        {"list", {"Up", "Down"}},
        {"grid", {"Left", "Right", "Up", "Down"}},
        {"date box", {"Up", "Down"}},
    };
    int tried = 0;
    for (const Kind& kind : kinds)
        for (const Key& key : keys) {
            if (!takes.at(QLatin1String(kind.name)).contains(QLatin1String(key.name)))
                continue;
            SCOPED_TRACE(std::string(key.name) + " held in a " + kind.name);
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            QWidget* box = kind.make(window);
            layout->addWidget(box);
            window.resize(400, 600);
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            box->setFocus();
            QCoreApplication::processEvents();
            if (kind.ready)
                kind.ready(*box);
            // A grid's Left and Right move among its columns.
            const bool columns = qobject_cast<FlexGrid*>(box) && key.measure == Cursor;
            const auto& measure = columns ? kind.length : key.measure == Length ? kind.length
                                                     : key.measure == Cursor ? kind.cursor : kind.line;
            ASSERT_TRUE(measure);
            const int before = measure(*box);
            testkit::HoldDown(*box, key.key, kRepeats);
            EXPECT_EQ(measure(*box) - before, key.by * (kRepeats + 1));
            ++tried;
        }
    EXPECT_EQ(tried, 44);
}
