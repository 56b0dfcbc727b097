#include "platform/ui/KeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QWidget>

namespace platform::ui {

int AllUppers(int keyAscii)
{
    if (keyAscii <= 0 || keyAscii > 0xFFFF)
        return keyAscii;
    return QChar(char16_t(keyAscii)).toUpper().unicode();
}

QChar AllUppers(QChar c) { return c.toUpper(); }

int IsNumber(int keyAscii)
{
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    return digit || keyAscii == '\b' ? keyAscii : 0;
}

namespace {

// An editable box of several lines, or the page it types on.
bool editsLines(const QObject* o)
{
    for (int up = 0; o && up < 2; ++up, o = o->parent()) {
        if (const auto* text = qobject_cast<const QTextEdit*>(o))
            return !text->isReadOnly();
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(o))
            return !plain->isReadOnly();
    }
    return false;
}

// Whether `key` held down in `receiver` types: it goes on repeating there.
bool typesRepeatedly(int key, const QObject* receiver)
{
    if (editsLines(receiver))
        return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (const auto* line = qobject_cast<const QLineEdit*>(receiver))
        return key == Qt::Key_Space && !line->isReadOnly();
    // An editable combo box takes the keys of its line.
    if (const auto* combo = qobject_cast<const QComboBox*>(receiver))
        return key == Qt::Key_Space && combo->isEditable() && combo->lineEdit() && !combo->lineEdit()->isReadOnly();
    return false;
}

} // namespace

bool IsHeldKeyRepeat(const QEvent& event, const QObject* receiver, quint64 lastRelease)
{
    const QEvent::Type type = event.type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    // A press at the moment of the key's release is the keyboard's repeat;
    // a release is known only by its flag (its press comes after it).
    const bool atRelease = type != QEvent::KeyRelease && key.timestamp() != 0 && key.timestamp() == lastRelease;
    if (!key.isAutoRepeat() && !atRelease)
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        return !typesRepeatedly(key.key(), receiver);
    default:
        return false;
    }
}

HeldKeyFilter::HeldKeyFilter(QObject* parent) : QObject(parent) {}

bool HeldKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto last = m_released.find(key->key());
    const bool repeat = watched->isWidgetType()
                        && IsHeldKeyRepeat(*event, watched, last != m_released.end() ? last->second : 0);
    if (type == QEvent::KeyRelease)
        m_released[key->key()] = key->timestamp();
    if (!repeat)
        return false;
    // Taken here: it goes no further, to no parent and to no shortcut.
    event->accept();
    return true;
}

bool MovesFocus(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
           && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

KeyAsciiFilter::KeyAsciiFilter(Rule rule, QObject* parent) : QObject(parent), m_rule(std::move(rule)) {}

KeyAsciiFilter* KeyAsciiFilter::install(QWidget* target, Rule rule)
{
    auto* filter = new KeyAsciiFilter(std::move(rule), target);
    target->installEventFilter(filter);
    return filter;
}

bool KeyAsciiFilter::eventFilter(QObject* watched, QEvent* event)
{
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
    if (replaced > 0 && replaced <= 0xFFFF) {
        QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(char16_t(replaced))),
                          key->isAutoRepeat(), ushort(key->count()));
        QScopedValueRollback<bool> guard(m_resending, true);
        QCoreApplication::sendEvent(watched, &changed);
    }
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
