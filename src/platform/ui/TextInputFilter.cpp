#include "platform/ui/TextInputFilter.h"
#include "platform/text/TypableText.h"
#include "platform/ui/ApplicationFilter.h"
#include "platform/ui/BoxRule.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QChildEvent>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace platform::ui {

namespace {

using platform::text::IsTypable;
using platform::text::TypableText;

// The box that takes what the user gives a widget: a one-line box, the line
// of an editable combo box (which hands its keys on to it), or a multi-line
// box, reached through itself or through its viewport (which gets its drops
// and clicks). A read-only box is one too: it types nothing, but Qt hands it
// an input method's text all the same.
struct Box {
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;
    QTextEdit* rich = nullptr;

    bool readOnly() const
    {
        if (line)
            return line->isReadOnly();
        if (plain)
            return plain->isReadOnly();
        return !rich || rich->isReadOnly();
    }

    QWidget* widget() const
    {
        if (line)
            return line;
        if (plain)
            return plain;
        return rich;
    }

    // What the box holds of a text given to it.
    QString held(const QString& text) const
    {
        return line ? platform::text::OneLineText(text) : platform::text::MultiLineText(text);
    }
};

Box boxOf(QObject* target)
{
    Box box;
    if (!target || !target->isWidgetType())
        return box;
    auto* w = static_cast<QWidget*>(target);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (!combo->isEditable() || !combo->lineEdit())
            return box;
        w = combo->lineEdit();
    }
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
            box.line = line;
        return box;
    }
    QWidget* edit = w;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
        edit = area;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        box.plain = plain;
    else if (auto* rich = qobject_cast<QTextEdit*>(edit))
        box.rich = rich;
    return box;
}

void insertInto(const Box& box, const QString& text)
{
    if (box.line) {
        box.line->insert(text);
    } else if (box.plain) {
        box.plain->insertPlainText(text);
        box.plain->ensureCursorVisible();
    } else if (box.rich) {
        box.rich->insertPlainText(text);
        box.rich->ensureCursorVisible();
    }
}

// A paste from the clipboard's `mode`: left to the box when the box holds
// the clipboard's text as it is (or the box takes no paste); otherwise what
// the box holds of the text goes in here, and nothing when that is nothing.
// Whether it was made here.
bool pasteTypable(const Box& box, QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (box.readOnly())
        return false;
    const QString held = box.held(text);
    if (held == text)
        return false;
    if (!held.isEmpty())
        insertInto(box, held);
    return true;
}

// The box's own paste, as its Paste entry and Ctrl+V make it.
void paste(const Box& box)
{
    if (pasteTypable(box, QClipboard::Clipboard))
        return;
    if (box.line)
        box.line->paste();
    else if (box.plain)
        box.plain->paste();
    else if (box.rich)
        box.rich->paste();
}

// A key's text: the characters the box takes are typed, as one key, and a
// key with none of them is left to the box (Ctrl+A's text is a control
// character, and no box types a text that begins with one; Ctrl+V's is one,
// and its paste is PasteKeys' to make).
bool onKey(QObject* target, QKeyEvent& key)
{
    const QString text = key.text();
    if (IsTypable(text))
        return false;
    const QString typable = TypableText(text);
    if (typable.isEmpty())
        return false;
    QKeyEvent kept(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                   key.nativeModifiers(), typable, key.isAutoRepeat(), quint16(key.count()));
    QCoreApplication::sendEvent(target, &kept);
    key.setAccepted(kept.isAccepted());
    return true;
}

bool onInputMethod(QObject* target, QInputMethodEvent& input)
{
    if (IsTypable(input.commitString()))
        return false;
    QInputMethodEvent kept(input.preeditString(), input.attributes());
    kept.setCommitString(TypableText(input.commitString()), input.replacementStart(), input.replacementLength());
    QCoreApplication::sendEvent(target, &kept);
    input.setAccepted(kept.isAccepted());
    return true;
}

bool onDrop(QObject* target, QDropEvent& drop, const Box& box)
{
    const QMimeData* data = drop.mimeData();
    if (box.readOnly() || !data || !data->hasText())
        return false;
    const QString held = box.held(data->text());
    if (held == data->text())
        return false;
    if (held.isEmpty()) {
        drop.ignore();
        return true;
    }
    QMimeData kept;
    kept.setText(held);
    QDropEvent again(drop.position(), drop.possibleActions(), &kept, drop.buttons(), drop.modifiers(), QEvent::Drop);
    again.setDropAction(drop.dropAction());
    QCoreApplication::sendEvent(target, &again);
    drop.setDropAction(again.dropAction());
    drop.setAccepted(again.isAccepted());
    return true;
}

// The X11 selection pasted by the middle button where it is let go, as the
// boxes paste it.
bool onMiddleRelease(QMouseEvent& mouse, const Box& box)
{
    if (mouse.button() != Qt::MiddleButton || box.readOnly() || !QGuiApplication::clipboard()->supportsSelection())
        return false;
    const QString selection = QGuiApplication::clipboard()->text(QClipboard::Selection);
    if (box.held(selection) == selection)
        return false;
    if (box.line) {
        box.line->deselect();  // the press put the cursor where it fell
    } else {
        const QPoint at = mouse.position().toPoint();
        if (box.plain)
            box.plain->setTextCursor(box.plain->cursorForPosition(at));
        else
            box.rich->setTextCursor(box.rich->cursorForPosition(at));
    }
    pasteTypable(box, QClipboard::Selection);
    return true;
}

// The Paste entry of a box's own menu (as Qt makes it for a line, and for a
// multi-line box).
bool isPasteEntry(const QAction& action)
{
    if (action.objectName() == QLatin1String("edit-paste"))
        return true;
    const QString text = action.text().section(u'\t', 0, 0);
    return text == QLineEdit::tr("&Paste") || text == QCoreApplication::translate("QWidgetTextControl", "&Paste");
}

// A box's menu as it shows (made for the box, or for a multi-line box's
// viewport): its Paste pastes what the box takes. Qt's own entry would read
// the clipboard as it is, so its connection to the box (or to the text
// control inside a multi-line box) is let go.
void takePasteEntryOf(QMenu& menu)
{
    const Box box = boxOf(menu.parentWidget());
    QWidget* owner = box.widget();
    if (!owner || box.readOnly())
        return;
    static const char* const kTaken = "rehabmed_typablePaste";
    for (QAction* action : menu.actions()) {
        if (!isPasteEntry(*action) || action->property(kTaken).toBool())
            continue;
        QObject::disconnect(action, &QAction::triggered, owner, nullptr);
        for (QObject* part : owner->children())
            QObject::disconnect(action, &QAction::triggered, part, nullptr);
        QObject::connect(action, &QAction::triggered, owner, [target = QPointer<QWidget>(owner)] {
            if (target)
                paste(boxOf(target));
        });
        action->setProperty(kTaken, true);
    }
}

// A paste key (Ctrl+V, Shift+Insert) where it reaches a box: after the
// window's own filters of the box's keys, just before the box. A window that
// drops the key (a search box that takes only what it searches by) has the
// box take no paste, whatever the clipboard holds. It watches every widget
// from the moment it is made, so that it is the first filter a box has and
// the last to run.
class PasteKeys : public QObject {
public:
    using QObject::QObject;

    void watch(QObject* widget)
    {
        static const char* const kWatched = "rehabmed_pasteKeys";
        if (widget->property(kWatched).toBool())
            return;
        widget->installEventFilter(this);
        widget->setProperty(kWatched, true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        const Box box = boxOf(watched);
        return box.widget() && pasteTypable(box, QClipboard::Clipboard);
    }
};

// The filter of the application: sees a box's events before the window's
// own filters do.
class TextInputFilter : public QObject {
public:
    explicit TextInputFilter(QObject* parent) : QObject(parent), m_pasteKeys(new PasteKeys(this)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ChildAdded) {
            // A widget as it is made (or given a parent later).
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                m_pasteKeys->watch(child);
            return false;
        }
        if (type == QEvent::Polish) {
            m_pasteKeys->watch(watched);  // one made without a parent
            if (watched->isWidgetType())
                KeepBoxRule(static_cast<QWidget*>(watched));
            return false;
        }
        if (type == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched))
                takePasteEntryOf(*menu);
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::InputMethod && type != QEvent::Drop
            && type != QEvent::MouseButtonRelease)
            return false;
        const Box box = boxOf(watched);
        if (!box.widget())
            return false;
        switch (type) {
        case QEvent::KeyPress:
            return onKey(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return onInputMethod(watched, *static_cast<QInputMethodEvent*>(event));
        case QEvent::Drop:
            return onDrop(watched, *static_cast<QDropEvent*>(event), box);
        default:
            return onMiddleRelease(*static_cast<QMouseEvent*>(event), box);
        }
    }

private:
    PasteKeys* m_pasteKeys;
};

} // namespace

void FilterTextInput() { InstallOnApplication<TextInputFilter>(); }

} // namespace platform::ui
