#pragma once
// The older posting tests' fixture: a logged-in employee on the test
// database, a strict dialog script, and the steps a user takes in the Post
// PT Charges window (choose a patient in its list, move an exam through the
// quantity and price dialog).
#include "charging/chart/older/frmList.h"
#include "charging/chart/older/frmPostCharges.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <memory>

namespace older_test {

class OlderDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    charging::chart::PostChargesContext context(bool inPatient);
    // The window as its opener shows it.
    charging::chart::frmPostCharges& open(bool inPatient = true);
    // The grid row of the list that holds the admission or visit; -1 when none.
    static int rowOf(const charging::chart::frmList& list, const QString& idNum);
    // Answers the next patient list: searches the hospital number and
    // clicks the row of the admission or visit. Refused: the list's message
    // is answered and the list is closed without a choice.
    void scriptChoice(const QString& idNum, bool refused = false);
    // Enter in the Last Name box, the list answered as above.
    void choose(charging::chart::frmPostCharges& w, const QString& idNum, bool refused = false);
    // Selects the pick row of the exam and moves it with the dialog
    // answered: quantity typed, price typed when given, OK.
    void post(charging::chart::frmPostCharges& w, const QString& code, const QString& qty,
              const QString& price = QString());
    // The exam's rate of a room class, as the price list shows it.
    QString rateOf(const QString& code, const QString& roomClass);
    QString logRemarks();
    // A database failure when a ledger row of the exam is written.
    void failLedgerRowsOf(const QString& code);
    void stopFailing();

    std::unique_ptr<platform::ui::DialogScript> script;
    std::unique_ptr<charging::chart::frmPostCharges> window;
};

} // namespace older_test
