// The patient list on a large demo hospital: a keystroke in the last-name
// box until the list is rebound and coloured, and the list opened with no
// text, each against the same statement run bare through the engine's own
// client and reading the same rows. The plan of each statement is printed.
#include "BenchSupport.h"

#include "app/frmSearch.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>

using namespace bench;

namespace {

// What the user has typed: the first letter (thousands of matches, the
// list's row limit reached), a common name, a full name, a name with an
// apostrophe.
const char* const kTyped[] = {"S", "SAN", "SANTOS", "O'NEILL"};

std::unique_ptr<app::frmSearch> g_window;

// The window as the user has it, loaded with the current in-patients.
app::frmSearch& window()
{
    if (!g_window) {
        shared::Values().cnSQL = &BenchDatabase();
        g_window = std::make_unique<app::frmSearch>();
        g_window->resize(1200, 700);
        g_window->Form_Load();
    }
    return *g_window;
}

std::string statements(const std::vector<Statement>& s, long long rows)
{
    return std::to_string(s.size()) + (s.size() == 1 ? " statement, " : " statements, ") + std::to_string(rows) + " rows";
}

void keystroke(const char* typed)
{
    app::frmSearch& w = window();
    QLineEdit* box = w.txtSearch[0];
    const QString text = QString::fromLatin1(typed);
    const auto clear = [&] {
        for (QLineEdit* b : w.txtSearch)
            b->clear();  // an empty box reloads nothing
    };
    clear();
    const auto seen = Capture([&] { box->setText(text); });
    const long long rows = RunBare(seen);
    const Figure f = Compare(std::string("keystroke search \"") + typed + "\" to the list shown",
                             [&] { box->setText(text); }, [&] { RunBare(seen); }, {}, clear);
    Print(f, {1.5, 50}, statements(seen, rows));
    if (!seen.empty())
        PrintPlan("the search", seen.front());
}

void openedWithNoText()
{
    app::frmSearch& w = window();
    for (QLineEdit* b : w.txtSearch)
        b->clear();
    const auto seen = Capture([&] { w.Load_PatientList(); });
    const long long rows = RunBare(seen);
    const Figure f = Compare("patient list opened with no text", [&] { w.Load_PatientList(); }, [&] { RunBare(seen); });
    Print(f, {0, 100}, statements(seen, rows));
    for (const Statement& s : seen)
        PrintPlan("the list", s);
}

// Binding a large result into the grid: every admission with its patient.
void bindEveryAdmission()
{
    const QString sql = QStringLiteral(
        "SELECT p.HospNum AS \"Hospital #\", p.IdNum AS \"Admission #\", "
        "m.LastName || ', ' || m.FirstName || ' ' || COALESCE(m.MiddleName, '') AS \"Patient Name\", "
        "p.AdmDate AS \"admission date\", p.BillingDate AS \"Billing Date\", "
        "CASE WHEN p.BillingDate IS NOT NULL THEN 'BILLED' ELSE 'OKAY' END AS \"Status\", "
        "p.DcrDate AS \"Discharge Date\" "
        "FROM patient_data.tbPatient p JOIN patient_data.tbmaster m ON m.HospNum = p.HospNum "
        "ORDER BY m.LastName, m.FirstName");
    platform::ui::FlexGrid grid;
    grid.resize(1000, 600);
    long long rows = 0;
    const Figure f = Compare(
        "every admission bound into a grid", [&] { grid.bindRows(BenchDatabase().query(sql)); },
        [&] { rows = Bare().run(sql); }, {1, 3, 5, 0});
    Print(f, {}, std::to_string(rows) + " rows");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    window();  // the connection, the schema upgrade and the first load come before any timing
    for (const char* typed : kTyped)
        keystroke(typed);
    openedWithNoText();
    if (!(argc > 1 && QByteArray(argv[1]) == "--quick"))
        bindEveryAdmission();
    g_window.reset();
    return 0;
}
