#pragma once
// Helpers of the result windows' tests: the test hospital, the program's
// values on it, a logged-in user with a fresh login record, the code search,
// a dialog script, and what the windows wrote to the user log and the audit
// trail.
#include "his/components/CodeSearch.h"
#include "his/components/CurrentUser.h"
#include "platform/ui/DialogScript.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/TestDatabase.h"

#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace results_test {

class ResultsDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs `employee` in with a new open login record.
    void logIn(const QString& employee);
    // The remarks the user's open login record gained since the login.
    QString logRemarks();
    // The remarks of the audit rows written since the test began, oldest first.
    QStringList auditRemarks();

    std::unique_ptr<his::components::CurrentUser> user;
    std::unique_ptr<his::components::CodeSearch> search;
    std::unique_ptr<platform::ui::DialogScript> script;
    QString employee;

private:
    long long m_lastAudit = 0;
};

// The shell side of the main window, recording what the windows ask of it.
struct RecordingShell : shared::Shell {
    QStringList calls;
    QMdiArea* MdiArea() override { return nullptr; }
    void StopBonzi() override { calls << QStringLiteral("StopBonzi"); }
    void ShowPatientList() override { calls << QStringLiteral("ShowPatientList"); }
    void ResetPatientListLinks(bool) override { calls << QStringLiteral("ResetPatientListLinks"); }
    void HideMerlin() override { calls << QStringLiteral("HideMerlin"); }
    void StopNoticePolling() override { calls << QStringLiteral("StopNoticePolling"); }
    void StartNoticePolling() override { calls << QStringLiteral("StartNoticePolling"); }
};

} // namespace results_test
