#pragma once
// Helpers of the patient-list tests: a logged-in user of the test hospital,
// the program's values on the test database, and a loaded patient list over
// a registry whose chart window is a stand-in that records its showing.
#include "shared/windows/WindowRegistry.h"
#include "app/frmSearch.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <memory>
#include <ostream>

#include "his/components/CurrentUser.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace patientlist_test {

class PatientListDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs `employee` in and makes them the program's user.
    void logIn(const QString& employee);
    // A loaded list of in-patients (or out-patients).
    app::frmSearch& open(bool outPatients = false);
    // Column 2 (the admission or visit number) of every data row.
    QStringList listedIds() const;
    // Makes the row of this ID current and clicks it; false when it is not listed.
    bool pick(const QString& idNum);
    // Types into a search box as a change of its text.
    void search(int box, const QString& text);

    shared::WindowRegistry registry;  // the program's windows; frmFinal a stand-in dialog
    int chartShown = 0;            // how often the stand-in chart window was made
    std::unique_ptr<his::components::CurrentUser> user;
    std::unique_ptr<platform::ui::DialogScript> script;
    std::unique_ptr<app::frmSearch> list;
};

} // namespace patientlist_test
