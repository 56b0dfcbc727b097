#include "platform/ui/KeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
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
