// Every text box of every window of the program, opened on the test hospital
// as its opener opens it, on every page of its tabs, and of the windows its
// first steps open, is given the report's paste (a precaution with a NUL in
// it, with control characters, half a surrogate pair and a noncharacter)
// typed in one key, committed by an input method, pasted by Ctrl+V, dropped,
// set by the program and set over the accessibility interface: each time it
// ends as it ends given the same text without the characters no box takes,
// and holds none of them; a set and an accessible set put something in, and
// a drop into the empty box puts in what a paste puts in. And every list of
// every
// window draws its texts with the list's delegate (a long text by its start)
// or with a delegate of its own, never with Qt's, which draws a text of
// millions of characters whole in one row.
#include "every_window_support.h"

#include "platform/text/TypableText.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ShownText.h"
#include "platform/ui/TextBox.h"
#include "testkit/AnyMessage.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace {

using every_window::EveryWindow;
using every_window::everyPage;

QString reportsPaste()
{
    return QStringLiteral("No heat on left arm.") + QChar(0) + QStringLiteral(" Patient is diabetic; check skin daily.")
           + QChar(1) + QChar(7) + QChar(0x1B) + QStringLiteral("[31m") + QChar(0x7F) + QChar(0x85)
           + QChar(char16_t(0xD800)) + QChar(0xFFFE) + QStringLiteral("END");
}

// A box as the user reaches it: where keys go (an editable combo box takes
// them for its line), where drops land, and its text.
struct Box {
    QPointer<QWidget> keys;
    QPointer<QWidget> surface;

    QString text() const
    {
        if (auto* combo = qobject_cast<QComboBox*>(keys))
            return combo->currentText();
        if (auto* line = qobject_cast<QLineEdit*>(keys))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(keys))
            return platform::ui::HeldText(*plain);
        return platform::ui::HeldText(*static_cast<QTextEdit*>(keys.data()));
    }
    // The box holding `text`, the cursor at its end.
    void set(const QString& text) const
    {
        setText(text);
        keys->setFocus(Qt::OtherFocusReason);
    }
    // The program's own setting of the box's text.
    void setText(const QString& text) const
    {
        if (auto* combo = qobject_cast<QComboBox*>(keys))
            combo->setEditText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(keys))
            line->setText(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(keys)) {
            plain->setPlainText(text);
            plain->moveCursor(QTextCursor::End);
        } else {
            static_cast<QTextEdit*>(keys.data())->setPlainText(text);
            static_cast<QTextEdit*>(keys.data())->moveCursor(QTextCursor::End);
        }
    }
    // The box's line, where it is one (that of an editable combo box).
    QLineEdit* line() const
    {
        if (auto* combo = qobject_cast<QComboBox*>(keys))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(keys);
    }
    // The widget a screen reader edits: the line of an editable combo box.
    QWidget* accessible() const
    {
        if (QLineEdit* l = line())
            return l;
        return keys;
    }
    bool usable() const { return keys && surface && keys->isVisible() && keys->isEnabled(); }
};

// The text boxes of the shown page that take input now.
std::vector<Box> boxesOf(QWidget& window)
{
    std::vector<Box> boxes;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != &window)
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() && combo->lineEdit())
                boxes.push_back({combo, combo->lineEdit()});
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (!line->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(line->parentWidget())
                && !qobject_cast<QComboBox*>(line->parentWidget()))
                boxes.push_back({line, line});
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (!plain->isReadOnly())
                boxes.push_back({plain, plain->viewport()});
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            if (!rich->isReadOnly())
                boxes.push_back({rich, rich->viewport()});
        }
    }
    return boxes;
}

enum class Way { OneKey, InputMethod, CtrlV, Drop, SetText, Accessible };
const char* const kWayNames[] = {"typed",  "committed by an input method", "pasted", "dropped",
                                 "set by the program", "set over the accessibility interface"};

void give(const Box& box, Way way, const QString& text)
{
    switch (way) {
    case Way::OneKey: {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box.keys, &press);
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box.keys, &commit);
        break;
    }
    case Way::CtrlV: {
        // As the X11 keyboard gives it, with its control character.
        QApplication::clipboard()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        QApplication::sendEvent(box.keys, &press);
        break;
    }
    case Way::Drop: {
        // Dragged in from another program, moved over the box and let go.
        QMimeData data;
        data.setText(text);
        const QPoint at = box.surface->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.surface, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.surface, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.surface, &drop);
        break;
    }
    case Way::SetText:
        box.setText(text);
        break;
    case Way::Accessible: {
        // As AT-SPI's SetTextContents does it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box.accessible());
        if (iface && iface->editableTextInterface() && iface->textInterface())
            iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(), text);
        break;
    }
    }
    QApplication::processEvents();
}

// A text as a failure shows it: each character no box takes by its code.
QString visible(const QString& text)
{
    QString out;
    for (const QChar c : text)
        out += platform::text::TakesCharacter(c.unicode()) || c.isSurrogate() ? QString(c)
                                                                            : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out;
}

class BoxTrier {
public:
    BoxTrier(QStringList& faults, std::set<QString>& tried) : m_faults(faults), m_tried(tried) {}

    void visitWindow(QWidget& window, const QString& name)
    {
        if (!window.isVisible())
            return;
        everyPage(window, [&] {
            for (const Box& box : boxesOf(window))
                tryBox(box, name + u'.' + box.keys->objectName());
        });
    }

private:
    void tryBox(const Box& box, const QString& where)
    {
        platform::ui::DialogScript script;
        testkit::AnyMessage userAnswersEveryBoxWithItsDefault;
        const QString before = box.text();
        const QString given = reportsPaste();
        for (const Way way : {Way::OneKey, Way::InputMethod, Way::CtrlV, Way::Drop, Way::SetText, Way::Accessible}) {
            if (!box.usable())
                return;
            const bool byProgram = way == Way::SetText || way == Way::Accessible;
            // A program's text reaches a line as Qt reads it: cut to the
            // line's room, and through its input mask character by
            // character, before any rule sees it.
            const QLineEdit* line = box.line();
            if (byProgram && line && !line->inputMask().isEmpty())
                continue;
            const QString typable =
                platform::text::TypableText(byProgram && line ? given.left(line->maxLength()) : given);
            box.set(before);
            give(box, way, typable);
            if (!box.usable())
                return;
            const QString fromTypable = box.text();
            box.set(before);
            give(box, way, given);
            if (!box.usable())
                return;
            const QString got = box.text();
            const QString way_ = QString::fromLatin1(kWayNames[int(way)]);
            if (got != fromTypable)
                m_faults << QStringLiteral("%1 %2: \"%3\", where the text without what no box takes gives \"%4\"")
                                .arg(where, way_, visible(got), visible(fromTypable));
            else if (!platform::text::IsTypable(got))
                m_faults << QStringLiteral("%1 %2: holds a character no box takes").arg(where, way_);
            else if (byProgram && fromTypable == before)
                m_faults << QStringLiteral("%1 %2: nothing went in").arg(where, way_);
        }
        // A drop puts in what a paste puts in: into the empty box, the same.
        // (A box whose window takes only some keys in it, digits say, takes no
        // Ctrl+V: there the drop is not compared.)
        if (!box.usable())
            return;
        box.set(QString());
        give(box, Way::CtrlV, given);
        const QString pasted = box.text();
        box.set(QString());
        give(box, Way::Drop, given);
        if (!box.usable())
            return;
        if (!pasted.isEmpty() && box.text() != pasted)
            m_faults << QStringLiteral("%1 dropped into the empty box: \"%2\", where a paste puts in \"%3\"")
                            .arg(where, visible(box.text()), visible(pasted));
        if (box.usable())
            box.set(before);
        m_tried.insert(where);
        QApplication::clipboard()->clear();
    }

    QStringList& m_faults;
    std::set<QString>& m_tried;
};

TEST_F(EveryWindow, EveryTextBoxTakesThePasteWithoutWhatNoBoxTakes)
{
    QStringList faults;
    std::set<QString> tried;
    BoxTrier trier(faults, tried);
    forEachWindow([&](QWidget& window, const QString& name) { trier.visitWindow(window, name); },
                  [&](QDialog& dialog) { trier.visitWindow(dialog, dialog.objectName()); });
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    // The boxes of the report are among those tried.
    for (const char* box : {"frmPrecautions.txtPrecautions", "frmTransaction_UserValidation.txtReasonOfCancellation"})
        EXPECT_TRUE(tried.count(QString::fromLatin1(box))) << box;
    EXPECT_GT(tried.size(), 100u);
}

// The item views of the shown window, each after the window's name, that
// would draw with Qt's own delegate.
void listsDrawnByQt(QWidget& window, const QString& name, QStringList& found)
{
    everyPage(window, [&] {
        for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
            if (!view->isVisible())
                continue;
            const QAbstractItemDelegate* d = view->itemDelegate();
            const QString entry = name + u'.' + view->objectName();
            if (d && typeid(*d) == typeid(QStyledItemDelegate) && !found.contains(entry))
                found << entry;
        }
    });
}

TEST_F(EveryWindow, EveryListDrawsALongTextByItsStart)
{
    QStringList found;
    forEachWindow([&](QWidget& window, const QString& name) { listsDrawnByQt(window, name, found); },
                  [&](QDialog& dialog) { listsDrawnByQt(dialog, dialog.objectName(), found); });
    EXPECT_EQ(found.join(u'\n').toStdString(), "");
}

} // namespace
