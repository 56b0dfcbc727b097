#pragma once
// The report routines that the main window's Report menu (and its Patient
// Ledger button) run. Each report is one handler under the name of its menu
// item ("mnuPTDiagnosisReport") or routine ("Show_PatientLedger"); the
// subsystem that prints a report registers its handler at start-up. A report
// without a handler is not built: its menu item is disabled.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QWidget;

namespace shared {

class ReportHandlers {
public:
    // The handler is given the main window.
    using Handler = std::function<void(QWidget* mainWindow)>;

    // The handlers of the running program; empty until start-up fills it.
    static ReportHandlers& instance();

    void add(const QString& name, Handler handler) { m_handlers[name] = std::move(handler); }
    bool contains(const QString& name) const { return m_handlers.count(name) > 0; }
    // Runs the handler; false when there is none.
    bool run(const QString& name, QWidget* mainWindow) const;
    QStringList names() const;

private:
    std::map<QString, Handler> m_handlers;
};

} // namespace shared
