#pragma once
// The chart window's tests: the test hospital, the program's values on it,
// a logged-in user with an open login record, and a chart window made for a
// patient as its opener hands it over.
#include "charging/chart/PatientChartContext.h"
#include "charging/chart/frmFinal.h"
#include "his/components/CodeSearch.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace chart_test {

class ChartDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes `employee` the logged-in user with an open login record.
    void logIn(const QString& employee);
    // The context the patient list hands over for this admission or visit.
    charging::chart::PatientChartContext contextFor(const QString& idNum);
    // A chart window for the patient, loaded as an opener loads it before
    // choosing its page; `deferred` runs the deferred load too.
    charging::chart::frmFinal& open(const QString& idNum, bool deferred = true);
    charging::chart::frmFinal& open(const charging::chart::PatientChartContext& context, bool deferred = true);
    // A control of the chart window (the panel's included) by object name.
    template <class T>
    T* control(const char* name)
    {
        T* found = chart ? chart->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The remarks of the user's open login record.
    QString logRemarks();

    std::unique_ptr<his::components::CodeSearch> search;
    std::unique_ptr<platform::ui::DialogScript> script;
    std::unique_ptr<charging::chart::frmFinal> chart;
    QString employee;
};

} // namespace chart_test
