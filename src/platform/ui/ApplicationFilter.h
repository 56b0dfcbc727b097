#pragma once
// A rule that every window of the program keeps is an event filter on the
// running application, installed once.
#include <QCoreApplication>
#include <QPointer>

namespace platform::ui {

// Installs a `Filter` (a QObject made with the application as its parent) on
// the running application; later calls, and calls before there is one, do
// nothing.
template <class Filter>
void InstallOnApplication()
{
    static QPointer<Filter> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new Filter(app);
    app->installEventFilter(installed);
}

} // namespace platform::ui
