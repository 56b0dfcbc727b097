// The audit-trail viewer: one employee's audited actions between two dates.
#include "admin/frmTrails.h"
#include "admin_support.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace admin_test;
using admin::frmTrails;

namespace {

// Starts every test with the trail table holding only three known entries around today's midnight,
// and the viewer shown.
class Trails : public AdminDb {
protected:
    void SetUp() override
    {
        AdminDb::SetUp();
        // The demo's trail lies on the demo's own days; these tests read
        // the workstation's today, so they keep to entries of their own.
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_AuditTrail"));
        // Two entries of today and one of the last second of yesterday.
        const QDate today = QDate::currentDate();
        // The values are bound as parameters, so the apostrophe in a remark needs no quoting.
        const auto entry = [&](int id, const QDateTime& at, const char* employee, const char* remarks) {
            conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_AuditTrail (AuditID, TRANSDATE, DeptCode, "
                                       "EmployeeID, Remarks) VALUES (?, ?, 'PT', ?, ?)"),
                        {id, at, QString::fromLatin1(employee), QString::fromLatin1(remarks)});
        };
        // One second before today begins: a search starting today must leave it out, and one
        // starting yesterday must include it.
        entry(900001, QDateTime(today.addDays(-1), QTime(23, 59, 59)), "0002", "Reprint Charge Slip : C1001P");
        entry(900002, QDateTime(today, QTime(0, 0, 5)), "0002", "Save Charges for Patient: 0000022 - O'NEILL");
        entry(900003, QDateTime(today, QTime(0, 0, 10)), "0004", "Cancel Assessment : 000123");
        window = std::make_unique<frmTrails>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        AdminDb::TearDown();
    }
    // Reads column `col` of the list's top-level items in display order, so after a sort it
    // returns the sorted order.
    QStringList listed(int col)
    {
        QStringList out;
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i)
            out << window->ListView1->topLevelItem(i)->text(col);
        return out;
    }
    std::unique_ptr<frmTrails> window;
};

TEST_F(Trails, TheFirstSearchReadsTodayForEveryoneWhenTheBoxIsEmpty)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("User Audit Trails"));
    EXPECT_EQ(window->dptStart->date(), QDate::currentDate());
    EXPECT_EQ(window->dptEnd->date(), QDate::currentDate());
    window->cmdPrint->click();
    // With no employee given, both of today's entries are listed, from two different employees.
    EXPECT_EQ(listed(1), (QStringList{QStringLiteral("Save Charges for Patient: 0000022 - O'NEILL"),
                                      QStringLiteral("Cancel Assessment : 000123")}));
    EXPECT_EQ(window->ListView1->headerItem()->text(0), QStringLiteral("Trans. Date #"));
    EXPECT_EQ(window->ListView1->headerItem()->text(1), QStringLiteral("Remarks #"));
    // The date column starts with the MM/dd/yyyy text followed by a blank.
    EXPECT_TRUE(listed(0).first().startsWith(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy "))));
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(Trails, TwoSearchesInARowShowOnlyTheSecond)
{
    // The blanks around the ID still match employee 0004.
    window->txtUserID->setText(QStringLiteral(" 0004 "));
    window->cmdPrint_Click();
    EXPECT_EQ(listed(1), QStringList{QStringLiteral("Cancel Assessment : 000123")});
    window->txtUserID->setText(QStringLiteral("0002"));
    // Moving the start back one day brings in the 23:59:59 entry. The list then holds only this
    // search's rows.
    window->dptStart->setDate(QDate::currentDate().addDays(-1));
    window->cmdPrint_Click();
    EXPECT_EQ(listed(1), (QStringList{QStringLiteral("Reprint Charge Slip : C1001P"),
                                      QStringLiteral("Save Charges for Patient: 0000022 - O'NEILL")}));
    // Nothing found: an empty list with its two columns, and no message.
    window->txtUserID->setText(QStringLiteral("0099"));
    // No entry belongs to 0099.
    window->cmdPrint_Click();
    EXPECT_EQ(window->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(window->ListView1->columnCount(), 2);
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(Trails, EachHeaderClickTurnsTheOrderRoundStartingDescending)
{
    window->dptStart->setDate(QDate::currentDate().addDays(-1));
    window->cmdPrint_Click();
    const QStringList oldestFirst = listed(1);
    ASSERT_EQ(oldestFirst.size(), 3);
    // The first header click sorts descending, which reverses the three rows listed oldest first.
    window->ListView1_ColumnClick(0);
    EXPECT_TRUE(window->sortDescending());
    QStringList newestFirst = oldestFirst;
    std::reverse(newestFirst.begin(), newestFirst.end());
    EXPECT_EQ(listed(1), newestFirst);
    // The next click on any header sorts ascending: by remarks here.
    window->ListView1_ColumnClick(1);
    EXPECT_FALSE(window->sortDescending());
    // Clicking another column also moves the sort key to that column.
    EXPECT_EQ(window->sortKey(), 1);
    EXPECT_EQ(listed(1), (QStringList{QStringLiteral("Cancel Assessment : 000123"),
                                      QStringLiteral("Reprint Charge Slip : C1001P"),
                                      QStringLiteral("Save Charges for Patient: 0000022 - O'NEILL")}));
    // A header click on the list, as the user makes it.
    window->ListView1->header()->sectionClicked(0);
    EXPECT_TRUE(window->sortDescending());
    EXPECT_EQ(listed(1), newestFirst);
}

} // namespace
