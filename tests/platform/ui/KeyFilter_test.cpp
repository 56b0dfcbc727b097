// The key filters that entry boxes put on typed characters.
#include "platform/ui/DialogScript.h"
#include "platform/ui/KeyFilter.h"
#include "testkit/HeldKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace platform::ui;
using testkit::HeldKeyRepeats;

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

// Every key the rule names, held down in every kind of widget, its repeats
// flagged or known by their time: they reach only a box that types them;
// every first press reaches every widget.
TEST(HeldKeys, ARepeatOfEnterSpaceOrEscReachesOnlyABoxThatTypesIt)
{
    struct Receiver {
        const char* name;
        std::function<QWidget*()> make;
        QList<int> typesHeld;  // the keys whose repeats it takes
    };
    auto readOnly = [](auto* w) {
        w->setReadOnly(true);
        return w;
    };
    const Receiver receivers[] = {
        {"a button", [] { return new QPushButton(QStringLiteral("&Cancel")); }, {}},
        {"a list", [] { return new QListWidget; }, {}},
        {"a box", [] { return new QLineEdit; }, {Qt::Key_Space}},
        {"a locked box", [&] { return readOnly(new QLineEdit); }, {}},
        {"a box of lines", [] { return new QPlainTextEdit; }, {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}},
        {"a rich box of lines", [] { return new QTextEdit; }, {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}},
        {"a locked box of lines", [&] { return readOnly(new QPlainTextEdit); }, {}},
        // Its line takes the keys through the combo box, which receives them.
        {"a box with a list", [] {
             auto* combo = new QComboBox;
             combo->setEditable(true);
             return combo;
         }, {Qt::Key_Space}},
        {"a list to pick from", [] { return new QComboBox; }, {}},
    };
    const int named[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape};
    const int others[] = {Qt::Key_A, Qt::Key_Down, Qt::Key_Delete, Qt::Key_F3};
    // How an event stands to the key's last release, at 5000 ms.
    enum How { Flagged, AtTheRelease, Apart, Unstamped };
    const quint64 released = 5000;
    for (const Receiver& r : receivers) {
        std::unique_ptr<QWidget> widget(r.make());
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride})
            for (const How how : {Flagged, AtTheRelease, Apart, Unstamped}) {
                const bool flagged = how == Flagged;
                const quint64 at = how == AtTheRelease ? released : how == Apart ? released + 30 : 0;
                // A repeat by its flag, or a press at the very moment of the
                // key's release; a release is known by its flag alone.
                const bool repeat = flagged || (how == AtTheRelease && type != QEvent::KeyRelease);
                for (int key : named) {
                    SCOPED_TRACE(QStringLiteral("%1, key %2, type %3, how %4")
                                     .arg(QString::fromLatin1(r.name))
                                     .arg(key, 0, 16)
                                     .arg(int(type))
                                     .arg(int(how))
                                     .toStdString());
                    QKeyEvent event(type, key, Qt::NoModifier, QString(), flagged);
                    event.setTimestamp(at);
                    EXPECT_EQ(IsHeldKeyRepeat(event, widget.get(), how == Unstamped ? 0 : released),
                              repeat && !r.typesHeld.contains(key));
                }
                for (int key : others) {
                    QKeyEvent event(type, key, Qt::NoModifier, QString(), flagged);
                    event.setTimestamp(at);
                    EXPECT_FALSE(IsHeldKeyRepeat(event, widget.get(), released)) << key;
                }
            }
    }
    // What is not a key passes.
    QPushButton button;
    const QEvent other(QEvent::FocusIn);
    EXPECT_FALSE(IsHeldKeyRepeat(other, &button));
}

// The application drops the repeats before any widget sees them: a dialog's
// button held down with Enter or Space clicks once, Enter held in a box acts
// once, Space held in a box types every blank, Enter held in a box of lines
// types every line.
TEST(HeldKeys, TheApplicationDropsTheRepeatsForEveryWidget)
{
    for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        QDialog dialog;
        auto* button = new QPushButton(QStringLiteral("&Yes"), &dialog);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        QTest::keyPress(button, Qt::Key(key));
        for (const KeyStroke& stroke : HeldKeyRepeats(key, 10))
            SendKeyStroke(button, stroke);
        EXPECT_EQ(clicks, 1);
    }

    QLineEdit box;
    int returns = 0;
    QObject::connect(&box, &QLineEdit::returnPressed, [&returns] { ++returns; });
    QPlainTextEdit lines;
    for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&lines)})
        for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
            QTest::keyPress(w, Qt::Key(key));
            for (const KeyStroke& stroke : HeldKeyRepeats(key, 3))
                SendKeyStroke(w, stroke);
        }
    EXPECT_EQ(returns, 1) << "Enter in a box acts once";
    EXPECT_EQ(box.text(), QStringLiteral("    ")) << "Space held types a blank at each repeat";
    EXPECT_EQ(lines.toPlainText(), QStringLiteral("\n\n\n\n    "));
}
