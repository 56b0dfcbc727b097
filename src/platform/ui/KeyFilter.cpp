/*
 * KeyAsciiFilter applies character rules (AllUppers, IsNumber) by taking a press and resending it
 * with the replaced character. ActsOnce judges a key by its code, its modifiers and the box
 * receiving it. IsKeyRepeat judges by the repeat flag or by time. HeldKeyFilter runs both checks
 * on every key event and records each key's last release. A repeat's ShortcutOverride leaves a
 * flag that the Shortcut event after it reads.
 */
#include "platform/ui/KeyFilter.h"

#include "platform/ui/FlexGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QWidget>

namespace platform::ui {

int AllUppers(int keyAscii)
{
    // Zero, negative codes and codes beyond 16 bits come back unchanged; 'a' (97) gives 'A' (65).
    if (keyAscii <= 0 || keyAscii > 0xFFFF)
        return keyAscii;
    return QChar(char16_t(keyAscii)).toUpper().unicode();
}

QChar AllUppers(QChar c) { return c.toUpper(); }

int IsNumber(int keyAscii)
{
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // Backspace passes so a digits-only box can still delete; 'x' gives 0, which KeyAsciiFilter
    // drops.
    return digit || keyAscii == '\b' ? keyAscii : 0;
}

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// An editable box of several lines, or the page it types on.
bool editsLines(const QObject* o)
{
    // Only the object and its parent are checked, so the page a text box types on counts as that
    // box. The first text box found decides by its read-only state.
    for (int up = 0; o && up < 2; ++up, o = o->parent()) {
        if (const auto* text = qobject_cast<const QTextEdit*>(o))
            return !text->isReadOnly();
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(o))
            return !plain->isReadOnly();
    }
    return false;
}

// A box that takes typed text: a line, a spin box's (a date box's), an
// editable combo box's, or a box of several lines.
bool takesText(const QObject* o)
{
    if (editsLines(o))
        return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(o))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(o))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(o))
        return combo->isEditable() && combo->lineEdit() && !combo->lineEdit()->isReadOnly();
    return false;
}

bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

} // namespace

bool ActsOnce(const QKeyEvent& key, const QObject* receiver)
{
    const int k = key.key();
    // The tests run in order and the first that holds decides: Esc and function keys act once in
    // any receiver, before the grid's own keys and the modifiers are looked at.
    if (k == Qt::Key_Escape || (k >= Qt::Key_F1 && k <= Qt::Key_F35))
        return true;
    if (const auto* grid = qobject_cast<const FlexGrid*>(receiver); grid && grid->actsOn(key))
        return true;
    const Qt::KeyboardModifiers held = key.modifiers();
    if (held & (Qt::AltModifier | Qt::MetaModifier))
        return true;
    // Ctrl+Left repeats as a move does; Ctrl+S, or Ctrl with any other key that does not move,
    // acts once.
    if (held & Qt::ControlModifier)
        return !MovesAlong(k);
    if (isEnter(k))
        return !editsLines(receiver);
    if (k == Qt::Key_Space)
        return !takesText(receiver);
    return false;
}

bool IsKeyRepeat(const QKeyEvent& key, quint64 lastRelease)
{
    // A press at the moment of the key's release is the keyboard's repeat;
    // a release is known only by its flag (its press comes after it).
    const bool atRelease =
        key.type() != QEvent::KeyRelease && key.timestamp() != 0 && key.timestamp() == lastRelease;
    return key.isAutoRepeat() || atRelease;
}

bool IsHeldKeyRepeat(const QEvent& event, const QObject* receiver, quint64 lastRelease)
{
    if (!isKeyEvent(event.type()))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return IsKeyRepeat(key, lastRelease) && ActsOnce(key, receiver);
}

HeldKeyFilter::HeldKeyFilter(QObject* parent) : QObject(parent) {}

bool HeldKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Shortcut) {
        // The shortcut the check of a repeat found (the focused box did not
        // take the key): not fired. The key then goes nowhere, as its first
        // press did.
        if (!m_repeatChecked)
            return false;
        m_repeatChecked = false;
        event->accept();
        return true;
    }
    if (!isKeyEvent(type) || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto last = m_released.find(key->key());
    const quint64 lastRelease = last != m_released.end() ? last->second : 0;
    const bool repeat = IsKeyRepeat(*key, lastRelease);
    // Set for the ShortcutOverride of any repeat, so the Shortcut that may follow it is swallowed
    // even when the key does not act once.
    m_repeatChecked = type == QEvent::ShortcutOverride && repeat;
    if (type == QEvent::KeyRelease)
        m_released[key->key()] = key->timestamp();
    if (!repeat || !ActsOnce(*key, watched))
        return false;
    // Taken here: it goes no further, to no parent and to no shortcut.
    m_repeatChecked = false;
    event->accept();
    return true;
}

bool MovesAlong(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool MovesFocus(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
           && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

KeyAsciiFilter::KeyAsciiFilter(Rule rule, QObject* parent) : QObject(parent), m_rule(std::move(rule)) {}

KeyAsciiFilter* KeyAsciiFilter::install(QWidget* target, Rule rule)
{
    // Parented to the target, so it is deleted with the widget it filters.
    auto* filter = new KeyAsciiFilter(std::move(rule), target);
    target->installEventFilter(filter);
    return filter;
}

bool KeyAsciiFilter::eventFilter(QObject* watched, QEvent* event)
{
    // m_resending lets the press this filter sends itself pass, so a rule is applied once and
    // never to its own output.
    if (m_resending || event->type() != QEvent::KeyPress || !m_rule)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 || !text.front().isPrint())
        return false;
    const int typed = text.front().unicode();
    const int replaced = m_rule(typed);
    if (replaced == typed)
        return false;
    // A code from 1 to 0xFFFF is resent as a press of the same key and modifiers carrying the new
    // character; 0 or any other code sends nothing.
    if (replaced > 0 && replaced <= 0xFFFF) {
        QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(char16_t(replaced))),
                          key->isAutoRepeat(), ushort(key->count()));
        QScopedValueRollback<bool> guard(m_resending, true);
        QCoreApplication::sendEvent(watched, &changed);
    }
    // The original press is taken in both cases, so a rule returning 0, as IsNumber does for 'x',
    // drops the key.
    return true;
}

UpperCaseFilter::UpperCaseFilter(QObject* parent)
    : KeyAsciiFilter([](int keyAscii) { return AllUppers(keyAscii); }, parent)
{
}

UpperCaseFilter* UpperCaseFilter::install(QWidget* target)
{
    auto* filter = new UpperCaseFilter(target);
    target->installEventFilter(filter);
    return filter;
}

} // namespace platform::ui
