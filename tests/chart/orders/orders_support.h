#pragma once
// Helpers of the orders' tests: the test hospital with a logged-in user,
// the program's values on it, a dialog script, and an orders page for one
// demo patient placed in a small host like the chart window's inner strip.
#include "chart/orders/CheckList.h"
#include "chart/orders/OrdersPage.h"
#include "his/components/CodeSearch.h"
#include "his/components/CurrentUser.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace orders_test {

class OrdersDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The context of an admission or visit as the chart window's header shows it.
    chart::orders::OrderContext contextOf(const QString& idNum);
    // An orders page for the patient, placed in a host and initialized.
    chart::orders::OrdersPage& open(const QString& idNum);
    // The index of the list item whose name starts with `name`.
    static int indexOf(const chart::orders::CheckList& list, const QString& name);
    // The next remarks dialog is answered: Stat or Routine as the clock
    // proposed, the remark typed, "Enter".
    void answerRemarks(const QString& remark = QString());
    // The grid's data rows, each as "DEPT|CODE|AMOUNT|STAT|REMARKS" trimmed.
    QStringList gridRows() const;
    // The logbook orders of the patient written since the test began.
    int newOrders(const QString& idNum);

    std::unique_ptr<his::components::CurrentUser> user;
    std::unique_ptr<his::components::CodeSearch> search;
    std::unique_ptr<platform::ui::DialogScript> script;
    std::unique_ptr<QDialog> host;
    chart::orders::OrdersPage* page = nullptr;
    QDateTime clock = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0));
};

} // namespace orders_test
