#pragma once
// Helpers of the report tests: a logged-in user of the test hospital with the
// program's values as after start-up, the report handlers registered as
// start-up registers them, the report-date prompt answered, and report calls
// recorded instead of previewed.
#include "admin/ReportCalls.h"
#include "his/components/CurrentUser.h"
#include "his/db/Decimal.h"
#include "platform/ui/DialogScript.h"
#include "shared/report/ReportHandlers.h"
#include "testkit/TestDatabase.h"

#include <QDate>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace reports_test {

// One call the report items made.
struct Call {
    enum Kind { Load, SubReport, Preview, Export } kind = Load;
    admin::Loader loader = admin::Loader::LoadReport;
    QString file;      // Load: the file's name; SubReport: the subreport's name
    QString database;  // LoadReport_Database, SubReport
    QVariantList values;
    bool groupTree = false;
    QString caption;   // Preview
    bool directPrint = false;
    QString path;      // Export
};

class RecordingCalls : public admin::ReportCalls {
public:
    RecordingCalls() { m_previous = install(this); }
    ~RecordingCalls() override { install(m_previous); }
    void Load(admin::Loader loader, const QString& path, const QString& database,
              const shared::ReportParams& values) override;
    void LoadSubReport_Database(const QString& subreport, const QString& database,
                                const shared::ReportParams& values) override;
    void PreviewReport(bool showGroupTree, const QString& caption, bool directPrint) override;
    QString ExportToWorkbook(const QString& path) override;

    std::vector<Call> calls;
    // What ExportToWorkbook answers (a workbook's notice).
    QString exportNotice;
    // The values each call handed over, as texts ("" for an empty value).
    static QStringList texts(const QVariantList& values);

private:
    admin::ReportCalls* m_previous = nullptr;
};

// The net sum of the lines the department's reports count that were posted
// from..to (whole days) by the department and meet `condition`, told from
// the tables themselves: every ledger line, and every line of a cash
// assessment paid (it has its receipt) and not revoked, of PatientType "I"
// when its patient is an admission. `condition` may name PostingDept,
// RevenueID, PatientType and ReversalOf.
his::db::Money CountedSum(his::db::Connection& conn, const QDate& from, const QDate& to, const QString& condition);

// The prompt's answers: OK with these dates, or CANCEL.
platform::ui::DialogScript::ModalAnswer PickDates(const QDate& from, const QDate& to);
platform::ui::DialogScript::ModalAnswer CancelDates();
// The prompt's date text.
QString DateText(const QDate& d);

class ReportDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Logs the employee in and makes them the program's user.
    void logIn(const QString& employee);
    // Runs the handler registered under the name, as a menu item does.
    void run(const QString& name);

    std::unique_ptr<his::components::CurrentUser> user;
    shared::ReportHandlers handlers;
    std::unique_ptr<platform::ui::DialogScript> script;
};

} // namespace reports_test
