// Every kind of text box, given a text every way a user gives one (typed key
// by key or in one key, committed by an input method, pasted by Ctrl+V,
// Shift+Insert, the box's menu or the middle button, dropped), takes what it
// would take of the text without the characters no box takes, and nothing
// of those. The program's application object, which the tests run under,
// sets the rule.
#include "platform/ui/KeyFilter.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TypableText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Failures print texts as texts, their control characters by code.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"';
    for (const QChar c : s)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c.isSurrogate() || c.unicode() >= 0xFDD0)
            *os << "\\u" << std::hex << int(c.unicode()) << std::dec;
        else
            *os << QString(c).toStdString();
    *os << '"';
}

using namespace platform::ui;

namespace {

// The paste of the report: a precaution with a NUL in it, and the other
// characters no box takes beside tab, line breaks, a pair and a letter with
// a mark, which every box takes.
QString untypedText()
{
    return QStringLiteral("No heat on left arm.") + QChar(0) + QStringLiteral(" Patient is diabetic;\tcheck") + QChar(1)
           + QStringLiteral(" skin") + QChar(7) + QChar(0x1B) + QStringLiteral("[31m daily.") + QChar(0x7F) + QChar(0x85)
           + QStringLiteral("\r\nÑ") + QChar(char16_t(0xD800)) + QChar(0xFFFE) + QString::fromUtf16(u"\U0001F600e\u0301");
}

// One box of a kind in a window of its own, shown, holding "Start XXX" with
// "XXX" selected.
struct BoxWindow {
    QDialog window;
    QWidget* box = nullptr;

    explicit BoxWindow(const std::function<QWidget*(QWidget&)>& make)
    {
        box = make(window);
        (new QVBoxLayout(&window))->addWidget(box);
        window.resize(420, 160);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~BoxWindow()
    {
        QApplication::clipboard()->clear();
        if (QApplication::clipboard()->supportsSelection())
            QApplication::clipboard()->clear(QClipboard::Selection);
    }

    QLineEdit* line() const
    {
        if (auto* combo = qobject_cast<QComboBox*>(box))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(box);
    }
    // The widget keys go to, and the one drops and clicks land on.
    QWidget* keys() const { return box; }
    QWidget* surface() const
    {
        if (QLineEdit* l = line())
            return l;
        return static_cast<QAbstractScrollArea*>(box)->viewport();
    }

    QString text() const
    {
        if (QLineEdit* l = line())
            return l->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            return plain->toPlainText();
        return static_cast<QTextEdit*>(box)->toPlainText();
    }
    QString selected() const
    {
        if (QLineEdit* l = line())
            return l->selectedText();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            return plain->textCursor().selectedText();
        return static_cast<QTextEdit*>(box)->textCursor().selectedText();
    }
    void reset()
    {
        const QString start = QStringLiteral("Start XXX");
        if (QLineEdit* l = line()) {
            l->setText(start);
            l->setSelection(6, 3);
        } else {
            auto* plain = qobject_cast<QPlainTextEdit*>(box);
            plain ? plain->setPlainText(start) : static_cast<QTextEdit*>(box)->setPlainText(start);
            QTextCursor cursor = plain ? plain->textCursor() : static_cast<QTextEdit*>(box)->textCursor();
            cursor.setPosition(6);
            cursor.setPosition(9, QTextCursor::KeepAnchor);
            plain ? plain->setTextCursor(cursor) : static_cast<QTextEdit*>(box)->setTextCursor(cursor);
        }
        box->setFocus(Qt::OtherFocusReason);
    }
};

enum class Way { KeyByKey, OneKey, InputMethod, CtrlV, ShiftInsert, MenuPaste, MiddleButton, Drop };

const char* nameOf(Way way)
{
    switch (way) {
    case Way::KeyByKey: return "typed key by key";
    case Way::OneKey: return "typed in one key";
    case Way::InputMethod: return "committed by an input method";
    case Way::CtrlV: return "pasted by Ctrl+V";
    case Way::ShiftInsert: return "pasted by Shift+Insert";
    case Way::MenuPaste: return "pasted from the box's menu";
    case Way::MiddleButton: return "pasted by the middle button";
    case Way::Drop: return "dropped";
    }
    return "";
}

// Whether the platform the test runs on has the way (the offscreen one has
// no X11 selection).
bool available(Way way) { return way != Way::MiddleButton || QApplication::clipboard()->supportsSelection(); }

// A key as the X11 keyboard gives it: Ctrl+V carries its control character,
// Shift+Insert none.
void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void typeKey(QWidget* target, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The box's menu, asked for with the right button, and its Paste chosen.
void pasteFromMenu(BoxWindow& w)
{
    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLatin1String("&Paste"))) {
                action->trigger();
                chosen = true;
            }
        menu->close();
    });
    const QPoint at = w.surface()->rect().center();
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, w.surface()->mapToGlobal(at));
    QApplication::sendEvent(w.surface(), &ask);
    QApplication::processEvents();
    EXPECT_TRUE(chosen) << "no menu with Paste";
}

void give(BoxWindow& w, Way way, const QString& text)
{
    QClipboard* clipboard = QApplication::clipboard();
    const QPoint at = w.surface()->rect().center();
    switch (way) {
    case Way::KeyByKey:
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            typeKey(w.keys(), text.mid(i, units));
            i += units - 1;
        }
        break;
    case Way::OneKey:
        typeKey(w.keys(), text);
        break;
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(w.keys(), &commit);
        break;
    }
    case Way::CtrlV:
        clipboard->setText(text);
        pressKey(w.keys(), Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        break;
    case Way::ShiftInsert:
        clipboard->setText(text);
        pressKey(w.keys(), Qt::Key_Insert, Qt::ShiftModifier, QString());
        break;
    case Way::MenuPaste:
        clipboard->setText(text);
        pasteFromMenu(w);
        break;
    case Way::MiddleButton:
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(w.surface(), Qt::MiddleButton, {}, at);
        break;
    case Way::Drop: {
        // Dragged in from another program, moved over the box and let go.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.surface(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.surface(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.surface(), &drop);
        break;
    }
    }
    QApplication::processEvents();
}

struct Kind {
    const char* name;
    std::function<QWidget*(QWidget&)> make;
};

const Kind kKinds[] = {
    {"one-line box", [](QWidget& p) { return textBox(&p, QStringLiteral("txtName"), true); }},
    {"bare line edit of 30 characters",
     [](QWidget& p) {
         auto* b = new QLineEdit(&p);
         b->setMaxLength(30);
         return b;
     }},
    {"line edit typing capitals",
     [](QWidget& p) {
         auto* b = new QLineEdit(&p);
         UpperCaseFilter::install(b);
         return b;
     }},
    {"editable combo box",
     [](QWidget& p) {
         auto* b = new QComboBox(&p);
         b->setEditable(true);
         b->addItems({QStringLiteral("KRISTINE FLORES, PTRP")});
         return b;
     }},
    {"multi-line box", [](QWidget& p) { return multiLineBox(&p, QStringLiteral("txtRemarks")); }},
    {"bare plain text edit", [](QWidget& p) { return new QPlainTextEdit(&p); }},
    {"rich text edit", [](QWidget& p) { return new QTextEdit(&p); }},
};

const Way kWays[] = {Way::KeyByKey, Way::OneKey,       Way::InputMethod, Way::CtrlV,
                     Way::ShiftInsert, Way::MenuPaste, Way::MiddleButton, Way::Drop};

} // namespace

// Each kind of box and each way: the box ends as it ends given the text
// without the characters no box takes, which is a change, and holds none of
// those characters.
TEST(TextInputFilter, EveryBoxTakesWhatItWouldOfTheTypableTextEveryWay)
{
    const QString given = untypedText();
    const QString typable = TypableText(given);
    ASSERT_NE(given, typable);
    for (const Kind& kind : kKinds)
        for (const Way way : kWays) {
            if (!available(way))
                continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + nameOf(way));
            BoxWindow w(kind.make);
            w.reset();
            const QString before = w.text();
            give(w, way, typable);
            const QString fromTypable = w.text();
            w.reset();
            give(w, way, given);
            EXPECT_EQ(w.text(), fromTypable);
            EXPECT_NE(w.text(), before) << "nothing went in";
            EXPECT_TRUE(IsTypable(w.text()));
        }
}

// A paste or a drop of nothing a box takes changes nothing: Ctrl+V,
// Shift+Insert and the menu leave the selection they would have replaced in
// place (the middle button's press, and a drag moving over a one-line box,
// put the cursor where they fall, whatever they bring).
TEST(TextInputFilter, APasteOrDropOfNothingTypableLeavesTheBoxAsItWas)
{
    const QString nothing = QChar(0) + QStringLiteral("\x01\x1b") + QChar(0x7F) + QChar(0xFFFE);
    for (const Kind& kind : kKinds)
        for (const Way way : {Way::CtrlV, Way::ShiftInsert, Way::MenuPaste, Way::MiddleButton, Way::Drop}) {
            if (!available(way))
                continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + nameOf(way));
            BoxWindow w(kind.make);
            w.reset();
            give(w, way, nothing);
            EXPECT_EQ(w.text(), QStringLiteral("Start XXX"));
            if (way != Way::Drop && way != Way::MiddleButton)
                EXPECT_EQ(w.selected(), QStringLiteral("XXX"));
        }
}

// What the program puts into a box (the database's text) is shown as it is
// held, and the keys that type no character still act.
TEST(TextInputFilter, TheProgramsOwnTextAndTheBoxesKeysAreLeftAlone)
{
    const QString stored = QStringLiteral("A") + QChar(0) + QStringLiteral("B") + QChar(1) + u'C';
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        BoxWindow w(kind.make);
        if (QLineEdit* l = w.line())
            l->setText(stored);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w.box))
            plain->setPlainText(stored);
        else
            static_cast<QTextEdit*>(w.box)->setPlainText(stored);
        EXPECT_EQ(w.text(), stored);
        w.box->setFocus();
        pressKey(w.keys(), Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));  // its text is a control character
        EXPECT_EQ(w.selected().size(), stored.size());
        QTest::keyClick(w.keys(), Qt::Key_Backspace);
        EXPECT_EQ(w.text(), QString());
    }
}
