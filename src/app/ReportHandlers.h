#pragma once
// The report routines that the main window's Report menu (and the Patient
// Ledger button) run. Each report is one handler under the name of its menu
// item ("mnuPTDiagnosisReport") or routine ("Show_PatientLedger"). A report
// that is not built yet has no handler: its menu item is disabled.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QWidget;

namespace app {

class ReportHandlers {
public:
    // The handler is given the main window.
    using Handler = std::function<void(QWidget* mainWindow)>;

    static ReportHandlers& instance();

    void add(const QString& name, Handler handler) { m_handlers[name] = std::move(handler); }
    bool contains(const QString& name) const { return m_handlers.count(name) > 0; }
    // Runs the handler; false when there is none.
    bool run(const QString& name, QWidget* mainWindow) const;
    QStringList names() const;

private:
    std::map<QString, Handler> m_handlers;
};

// Registers every report handler of the program (ReportList.cpp).
void RegisterReportHandlers(ReportHandlers& handlers);

} // namespace app
