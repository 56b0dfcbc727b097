/*
 * Keeps one program-wide map from report names to handlers: run calls a handler by name, and names
 * lists them in key order.
 */
#include "shared/report/ReportHandlers.h"

namespace shared {

ReportHandlers& ReportHandlers::instance()
{
    static ReportHandlers handlers;
    return handlers;
}

bool ReportHandlers::run(const QString& name, QWidget* mainWindow) const
{
    const auto it = m_handlers.find(name);
    // A name registered with an empty handler counts as missing, just like an unknown name.
    if (it == m_handlers.end() || !it->second)
        return false;
    it->second(mainWindow);
    return true;
}

QStringList ReportHandlers::names() const
{
    QStringList out;
    for (const auto& [name, handler] : m_handlers)
        out << name;
    return out;
}

} // namespace shared
