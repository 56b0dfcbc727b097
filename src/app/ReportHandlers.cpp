/*
 * Keeps a table from names to handlers that RegisterReportHandlers fills on the first call to
 * instance(), and runs a handler by its name.
 */
#include "app/ReportHandlers.h"

namespace app {

ReportHandlers& ReportHandlers::instance()
{
    // The lambda runs once, inside the static's thread-safe initialisation, so registration
    // happens only on the first call.
    static ReportHandlers handlers = [] {
        ReportHandlers h;
        RegisterReportHandlers(h);
        return h;
    }();
    return handlers;
}

bool ReportHandlers::run(const QString& name, QWidget* mainWindow) const
{
    const auto it = m_handlers.find(name);
    // An unknown name and a registered but empty handler both return false without calling
    // anything.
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

} // namespace app
