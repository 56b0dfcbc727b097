// Every kind of text box, given a text every way a text reaches one (typed
// key by key or in one key, committed by an input method, pasted by Ctrl+V,
// Shift+Insert, the box's menu or the middle button, dropped, set or inserted
// by the program, set or inserted over the accessibility interface), holds
// what its kind holds of the text: it ends as it ends given that, and holds
// none of the characters no box takes. The program's application object,
// which the tests run under, sets the rule.
#include "platform/text/TypableText.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/TextBox.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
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
using platform::text::IsTypable;
using platform::text::MultiLineText;
using platform::text::OneLineText;
using platform::text::TypableText;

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

    // What the box holds, as a save reads it.
    QString text() const
    {
        if (QLineEdit* l = line())
            return l->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            return HeldText(*plain);
        return HeldText(*static_cast<QTextEdit*>(box));
    }
    // What the kind of box holds of a text.
    QString held(const QString& given) const { return line() ? OneLineText(given) : MultiLineText(given); }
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

enum class Way {
    KeyByKey,
    OneKey,
    InputMethod,
    CtrlV,
    ShiftInsert,
    MenuPaste,
    MiddleButton,
    Drop,
    SetText,
    Insert,
    AccessibleContents,
    AccessibleInsert
};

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
    case Way::SetText: return "set by the program";
    case Way::Insert: return "inserted by the program";
    case Way::AccessibleContents: return "set over the accessibility interface";
    case Way::AccessibleInsert: return "inserted over the accessibility interface";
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

// The box as a screen reader or a test tool reaches it over the
// accessibility interface: its text, and the editing of it.
QAccessibleInterface* accessibleBox(BoxWindow& w)
{
    QWidget* target = w.line() ? static_cast<QWidget*>(w.line()) : w.box;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
    EXPECT_TRUE(iface && iface->editableTextInterface() && iface->textInterface()) << "no editable text";
    return iface && iface->editableTextInterface() && iface->textInterface() ? iface : nullptr;
}

// Where the accessibility interface inserts: the start of the selection, or
// the cursor.
int accessibleCaret(QAccessibleTextInterface& text)
{
    int start = 0, end = 0;
    if (text.selectionCount() > 0) {
        text.selection(0, &start, &end);
        return start;
    }
    return text.cursorPosition();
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
    case Way::SetText:
        if (auto* combo = qobject_cast<QComboBox*>(w.box))
            combo->setEditText(text);
        else if (QLineEdit* l = w.line())
            l->setText(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w.box))
            plain->setPlainText(text);
        else
            static_cast<QTextEdit*>(w.box)->setPlainText(text);
        break;
    case Way::Insert:
        if (QLineEdit* l = w.line())
            l->insert(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w.box))
            plain->insertPlainText(text);
        else
            static_cast<QTextEdit*>(w.box)->insertPlainText(text);
        break;
    case Way::AccessibleContents:
        // As AT-SPI's SetTextContents does it.
        if (QAccessibleInterface* a = accessibleBox(w))
            a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), text);
        break;
    case Way::AccessibleInsert:
        if (QAccessibleInterface* a = accessibleBox(w))
            a->editableTextInterface()->insertText(accessibleCaret(*a->textInterface()), text);
        break;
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

const Way kWays[] = {Way::KeyByKey,     Way::OneKey, Way::InputMethod, Way::CtrlV,
                     Way::ShiftInsert,  Way::MenuPaste, Way::MiddleButton, Way::Drop,
                     Way::SetText,      Way::Insert, Way::AccessibleContents, Way::AccessibleInsert};
// Whether the text comes from a program: the box's own, or another over the
// accessibility interface.
bool byProgram(Way way)
{
    return way == Way::SetText || way == Way::Insert || way == Way::AccessibleContents || way == Way::AccessibleInsert;
}

// The ways that bring a text whole, whatever keys its characters would be.
const Way kTextWays[] = {Way::InputMethod, Way::CtrlV,   Way::ShiftInsert,        Way::MenuPaste,
                         Way::MiddleButton, Way::Drop,  Way::SetText,            Way::Insert,
                         Way::AccessibleContents, Way::AccessibleInsert};

} // namespace

// Each kind of box and each way: the box ends as it ends given the text
// without the characters no box takes, which is a change, and holds none of
// those characters. (A program's text longer than a line's room is cut by Qt
// before any rule sees it: there only what the line holds is checked.)
TEST(TextInputFilter, EveryBoxTakesWhatItWouldOfTheTypableTextEveryWay)
{
    const QString given = untypedText();
    ASSERT_NE(given, TypableText(given));
    for (const Kind& kind : kKinds)
        for (const Way way : kWays) {
            if (!available(way))
                continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + nameOf(way));
            BoxWindow w(kind.make);
            w.reset();
            const QString before = w.text();
            const QString typable = TypableText(given);
            give(w, way, typable);
            const QString fromTypable = w.text();
            w.reset();
            give(w, way, given);
            if (!(w.line() && byProgram(way) && w.line()->maxLength() < given.size())) {
                EXPECT_EQ(w.text(), fromTypable);
            }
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
            if (way != Way::Drop && way != Way::MiddleButton) {
                EXPECT_EQ(w.selected(), QStringLiteral("XXX"));
            }
        }
}

// Each character no box takes, alone in a text, given each way to each kind
// of box: the box ends as it ends given the text without it, holds no such
// character, and a line the user gave it to holds it as their edit. Qt's document reads U+FDD0 and U+FDD1, set whole into a
// box of several lines, as the end of a paragraph before anything sees them:
// there the box holds a line break, given back as a line feed.
TEST(TextInputFilter, EachCharacterNoBoxTakesIsLeftOutAloneEveryWayInEveryKindOfBox)
{
    struct Alone {
        QString name;
        QString character;
    };
    std::vector<Alone> kinds;
    const auto add = [&](const QString& name, char32_t c) {
        kinds.push_back({QStringLiteral("%1 U+%2").arg(name).arg(uint(c), 4, 16, QLatin1Char('0')),
                         c > 0xFFFF ? QString::fromUcs4(&c, 1) : QString(QChar(char16_t(c)))});
    };
    for (const char32_t c : {0x00, 0x01, 0x07, 0x0B, 0x0C, 0x1B, 0x1F})
        add(QStringLiteral("a C0 control"), c);
    add(QStringLiteral("DEL"), 0x7F);
    for (const char32_t c : {0x80, 0x85, 0x9B, 0x9F})
        add(QStringLiteral("a C1 control"), c);
    for (const char32_t c : {0xD800, 0xDBFF})
        add(QStringLiteral("a lone high half"), c);
    for (const char32_t c : {0xDC00, 0xDFFF})
        add(QStringLiteral("a lone low half"), c);
    for (char32_t plane = 0; plane <= 0x10; ++plane)
        add(QStringLiteral("a noncharacter of plane %1").arg(plane), (plane << 16) | (plane % 2 ? 0xFFFF : 0xFFFE));
    for (const char32_t c : {0xFDD0, 0xFDD1, 0xFDEF})
        add(QStringLiteral("a noncharacter"), c);

    for (const Kind& kind : kKinds) {
        BoxWindow w(kind.make);
        for (const Way way : kWays) {
            if (!available(way))
                continue;
            w.reset();
            give(w, way, QStringLiteral("AB"));
            const QString withoutIt = w.text();
            for (const Alone& alone : kinds) {
                SCOPED_TRACE(std::string(kind.name) + ", " + nameOf(way) + ", " + alone.name.toStdString());
                w.reset();
                give(w, way, u'A' + alone.character + u'B');
                const bool aParagraph = !w.line() && byProgram(way)
                                        && (alone.character == QChar(0xFDD0) || alone.character == QChar(0xFDD1));
                EXPECT_EQ(w.text(), aParagraph ? QString(withoutIt).replace(QStringLiteral("AB"), QStringLiteral("A\nB"))
                                               : withoutIt);
                EXPECT_TRUE(IsTypable(w.text()));
                // What the user gave went in as their edit, which they can
                // undo, not as a text the line's rule set anew.
                if (w.line() && !byProgram(way)) {
                    EXPECT_TRUE(w.line()->isModified() && w.line()->isUndoAvailable());
                }
            }
        }
    }
}

// The characters a box holds as they are, or as its kind makes them (a
// no-break space, the line and paragraph separators, a tab, each line break,
// a letter and its accent as two characters), given each way a text comes
// whole to each kind of box: the box ends as it ends given what its kind
// holds of the text, holds that, and gives it back as it holds it.
TEST(TextInputFilter, EveryKindOfBoxHoldsWhatItsRuleMakesOfATextEveryWay)
{
    const QString texts[] = {
        QStringLiteral("A") + QChar(0xA0) + u'B' + QChar(0x2028) + u'C' + QChar(0x2029) + QStringLiteral("D\rE"),
        QStringLiteral("A") + QChar(0xA0) + QStringLiteral("B"),
        QStringLiteral("A") + QChar(0x2028) + QStringLiteral("B"),
        QStringLiteral("A") + QChar(0x2029) + QStringLiteral("B"),
        QStringLiteral("A\tB"),
        QStringLiteral("A\nB"),
        QStringLiteral("A\rB"),
        QStringLiteral("A\r\nB"),
        QStringLiteral("Ana\t\r\n") + QChar(0x2028) + QStringLiteral("\tMar\u00EDa"),
        QString::fromUtf16(u"E\u0301cija"),
        QStringLiteral("\tA\n"),
    };
    for (const Kind& kind : kKinds) {
        BoxWindow w(kind.make);
        for (const Way way : kTextWays) {
            if (!available(way))
                continue;
            for (const QString& given : texts) {
                SCOPED_TRACE(std::string(kind.name) + ", " + nameOf(way) + ", given \"" + given.toStdString() + '"');
                const QString held = w.held(given);
                ASSERT_TRUE(!held.isEmpty());
                w.reset();
                give(w, way, held);
                const QString fromHeld = w.text();
                w.reset();
                give(w, way, given);
                EXPECT_EQ(w.text(), fromHeld);
                EXPECT_TRUE(w.text().contains(held)) << "what went in";
            }
        }
    }
}

// What the program puts into a box (the database's text) is held as the box
// holds any text, and the keys that type no character still act.
TEST(TextInputFilter, TheProgramsOwnTextIsHeldByTheRuleAndTheBoxesKeysAct)
{
    const QString stored = QStringLiteral("A") + QChar(0) + QStringLiteral("B") + QChar(1) + u'C';
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        BoxWindow w(kind.make);
        give(w, Way::SetText, stored);
        EXPECT_EQ(w.text(), QStringLiteral("ABC"));
        w.box->setFocus();
        pressKey(w.keys(), Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));  // its text is a control character
        EXPECT_EQ(w.selected().size(), 3);
        QTest::keyClick(w.keys(), Qt::Key_Backspace);
        EXPECT_EQ(w.text(), QString());
    }
}
