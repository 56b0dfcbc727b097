#pragma once
// Helpers of the result pages' tests: the test hospital with a logged-in
// user, the two result components, a dialog script, and the page made for
// one admission of the demo with the header its chart window would show.
#include "chart/clinical/results/ResultsPage.h"
#include "his/components/CurrentUser.h"
#include "his/components/LabResultViewer.h"
#include "his/components/NurseResults.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace results_page_test {

class ResultsPageDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page for the admission idNum; its header reads `header`, which a
    // test may change (HospNum, name and the rest come from the demo).
    chart::clinical::results::ResultsPage& open(const QString& idNum);
    // Selects a page of the strip, as a click on its tab does.
    void select(int page);
    // Adds a radiology result of the section to the open patient.
    void addRadioResult(const QString& transNum, const QString& section);

    std::unique_ptr<his::components::CurrentUser> user;
    his::components::NurseResults nurseResults;
    his::components::LabResultViewer labViewer;
    std::unique_ptr<platform::ui::DialogScript> script;
    std::unique_ptr<chart::clinical::results::ResultsPage> page;
    chart::clinical::results::ResultsHeader header;
    int exits = 0;
};

// The values of the open report's parameter fields, in order (invalid when
// a field got none).
QVariantList OpenReportValues();

} // namespace results_page_test
