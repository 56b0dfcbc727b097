// The order-entry dialog and the ultrasound search it opens.
#include "orders_support.h"
#include "chart/orders/OrdersGrid.h"
#include "chart/orders/frmRequest.h"
#include "chart/orders/frmSearcher.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "testkit/ShownWhole.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace chart::orders;
using platform::ui::FlexGrid;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace orders_test {
namespace {

// The demo patient that every test in this file opens the orders page for; the fixture's default
// clock of 10:00 makes the Stat proposed for this patient "N".
const QString kWardB = QString::fromLatin1(cases::OpenWardB);

// Types into the editor and presses a key there.
void type(frmRequest& r, const QString& text, Qt::Key key = Qt::Key_Return)
{
    // setText puts the whole text in at once, so the key that follows is the only event the dialog
    // acts on; with the default Return, the text is looked up or written into the grid's current
    // cell.
    r.txtEntry->setText(text);
    QTest::keyClick(r.txtEntry, key);
}
// Sends a key with the editor's text left as it is, to move the grid's cursor without writing
// anything.
void press(frmRequest& r, Qt::Key key) { QTest::keyClick(r.txtEntry, key); }

// Adds to the hospital fixture a way into the order-entry dialog, which the orders page runs as a
// modal.
class RequestDb : public OrdersDb {
protected:
    // Opens the order entry of `dept` from the orders page and runs `work` in it.
    void entry(OrdersPage& p, const QString& dept, std::function<void(frmRequest&)> work, bool save = false)
    {
        // The answer is queued before cmdMore_Click because the dialog is modal and gets it only
        // once it is shown. `work` runs inside the dialog, then the button closes it, and the
        // value returned is the result the script reports.
        script->answerModal([work, save](QDialog& d) {
            // A reference dynamic_cast throws if a different dialog is shown first, so the test
            // fails instead of running `work` on the wrong window.
            auto& r = dynamic_cast<frmRequest&>(d);
            work(r);
            (save ? r.cmdOption[0] : r.cmdOption[1])->click();
            return int(save ? QDialog::Accepted : QDialog::Rejected);
        });
        // The department code picks the dialog's kind: "XR" gives "Xray Request Entry" and "US"
        // gives "Ultrasound Request Entry".
        p.cmdMore_Click(dept);
    }
};

// The boundaries of the clock rule: 06:00:00 and 18:00:00 are Routine, and one second outside them
// is Stat.
TEST_F(RequestDb, TheClockProposesStatAndEnterWalksTheColumns)
{
    OrdersPage& p = open(kWardB);
    const struct {
        QTime at;
        const char* stat;
    } times[] = {{QTime(5, 59, 59), "Y"}, {QTime(6, 0, 0), "N"}, {QTime(18, 0, 0), "N"}, {QTime(18, 0, 1), "Y"}};
    for (const auto& t : times) {
        // The clock is read again for each entry, so each iteration sees its own time.
        clock = QDateTime(QDate(2026, 12, 12), t.at);  // a Saturday: the same rule
        entry(p, QStringLiteral("XR"), [&](frmRequest& r) {
            EXPECT_EQ(r.windowTitle(), QStringLiteral("Xray Request Entry"));
            // The code is typed in lower case and the row still gets its Stat.
            type(r, QStringLiteral("x001"));
            EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::ColStat), QLatin1String(t.stat)) << t.at.toString().toStdString();
        });
    }
    // A found exam fills DESCRIPTION, QTY 1 and TRANSPLANT 0, and the cursor then skips
    // DESCRIPTION and QTY.
    entry(p, QStringLiteral("XR"), [&](frmRequest& r) {
        FlexGrid& g = *r.mshflexEntry;
        type(r, QStringLiteral("X001"));
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColDescription), QStringLiteral("CHEST PA"));
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColQty), QStringLiteral("1"));
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColTransplant), QStringLiteral("0"));
        // Heading row 0, the filled row 1, and the empty row 2 added after it.
        EXPECT_EQ(g.Rows(), 3);  // a complete row gets an empty one after it
        EXPECT_EQ(g.Col(), int(frmRequest::ColStat));
        press(r, Qt::Key_Return);
        EXPECT_EQ(g.Col(), int(frmRequest::ColDialysis));
        press(r, Qt::Key_Return);
        EXPECT_EQ(g.Col(), int(frmRequest::ColTransplant));
        press(r, Qt::Key_Return);
        EXPECT_EQ(g.Col(), int(frmRequest::ColRemarks));
        // End and Home step one editable column right or left, not to the grid's ends; REMARKS has
        // nothing to its right.
        press(r, Qt::Key_End);  // no editable column to the right: it stays
        EXPECT_EQ(g.Col(), int(frmRequest::ColRemarks));
        // Enter in REMARKS writes the text and moves on to CODE of the next row.
        type(r, QStringLiteral("PT'S REQUEST"));
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColRemarks), QStringLiteral("PT'S REQUEST"));
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), int(frmRequest::ColCode));
        press(r, Qt::Key_Home);  // no editable column to the left
        EXPECT_EQ(g.Col(), int(frmRequest::ColCode));
        press(r, Qt::Key_End);
        // From CODE, the next editable column to the right is STAT.
        EXPECT_EQ(g.Col(), int(frmRequest::ColStat));
        press(r, Qt::Key_Home);
        EXPECT_EQ(g.Col(), int(frmRequest::ColCode));
        // Enter on an empty CODE shows the hint and moves nothing.
        script->answer(MsgBoxResult::OK);
        type(r, QString());
        EXPECT_EQ(script->lastText(), QStringLiteral("Type the Examination Code or First Letter(s) of the Examination name "
                                                     "then Press the <Enter> Key"));
        EXPECT_EQ(g.Col(), int(frmRequest::ColCode));
    });
    // No answer is left over, so every message box the test expected did appear.
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(RequestDb, TheEntryGridShowsItsHeadingsAndTheExamFoundWhole)
{
    OrdersPage& p = open(kWardB);
    const struct {
        const char* dept;
        const char* code;  // the department's exam with the longest name
    } cases[] = {{"LB", "L005"}, {"XR", "X001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dept);
        entry(p, QLatin1String(c.dept), [&](frmRequest& r) {
            // An empty list from CutCells is the passing case: it is checked on the bare headings
            // and again after the longest exam name is filled in.
            EXPECT_EQ(testkit::CutCells(*r.mshflexEntry).join(u'\n').toStdString(), "");
            type(r, QLatin1String(c.code));
            EXPECT_FALSE(r.mshflexEntry->TextMatrix(1, frmRequest::ColDescription).isEmpty());
            EXPECT_EQ(testkit::CutCells(*r.mshflexEntry).join(u'\n').toStdString(), "");
        });
    }
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(RequestDb, TheSameExamIsRefusedTwice)
{
    OrdersPage& p = open(kWardB);
    FlexGrid& orders = *p.mshflexOrders;
    // The orders grid is filled directly, so the "already in the Orders List" refusal can be
    // provoked without a save.
    orders.setTextMatrix(1, OrderCol::Dept, QStringLiteral("XR"));
    orders.setTextMatrix(1, OrderCol::Code, QStringLiteral("X002"));
    entry(p, QStringLiteral("XR"), [&](frmRequest& r) {
        FlexGrid& g = *r.mshflexEntry;
        type(r, QStringLiteral("X001"));
        // Looking a row's own code up again is no duplicate.
        g.setCol(frmRequest::ColCode);
        type(r, QStringLiteral("X001"));
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColCode), QStringLiteral("X001"));
        g.setRow(2);
        g.setCol(frmRequest::ColCode);
        // A remark is put on row 2 before the refused lookup, to show that the refusal clears only
        // CODE and DESCRIPTION.
        g.setTextMatrix(2, frmRequest::ColRemarks, QStringLiteral("KEEP"));
        script->answer(MsgBoxResult::OK);
        type(r, QStringLiteral("X001"));
        EXPECT_EQ(script->lastText(), QStringLiteral("Can't Request the Same Examination!"));
        EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
        EXPECT_EQ(g.TextMatrix(2, frmRequest::ColCode), QString());
        EXPECT_EQ(g.TextMatrix(2, frmRequest::ColDescription), QString());
        // TRANSPLANT keeps the "0" of the lookup, REMARKS its text.
        EXPECT_EQ(g.TextMatrix(2, frmRequest::ColTransplant), QStringLiteral("0"));
        EXPECT_EQ(g.TextMatrix(2, frmRequest::ColRemarks), QStringLiteral("KEEP"));
        script->answer(MsgBoxResult::OK);
        // X002 is absent from the entry grid but present in the orders grid, so the refusal comes
        // with the other message.
        type(r, QStringLiteral("X002"));
        EXPECT_EQ(script->lastText(), QStringLiteral("Examination is already in the Orders List!"));
        EXPECT_EQ(g.TextMatrix(2, frmRequest::ColCode), QString());
    });
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(RequestDb, DeleteAndF3)
{
    OrdersPage& p = open(kWardB);
    entry(p, QStringLiteral("LB"), [&](frmRequest& r) {
        FlexGrid& g = *r.mshflexEntry;
        script->answer(MsgBoxResult::OK);
        // Delete with no entries only tells why; its box is titled "MESSAGE", unlike the "Message"
        // of the lookups.
        r.cmdOption[2]->click();
        EXPECT_EQ(script->lastText(), QStringLiteral("Row cannot be deleted because there are no entries yet."));
        EXPECT_EQ(script->last()->title, QStringLiteral("MESSAGE"));
        type(r, QStringLiteral("L001"));
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColSection), QStringLiteral("HEM"));
        g.setRow(1);
        // Answering No to the confirmation leaves the row as it was.
        script->answer(MsgBoxResult::No);
        r.cmdOption[2]->click();
        EXPECT_EQ(script->lastText(), QStringLiteral("Are you sure to delete the request?"));
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColCode), QStringLiteral("L001"));
        // F3 on the first data row empties it, though a row follows.
        g.setRow(1);
        // F3 goes to the dialog, not the editor; it empties row 1 but keeps all three rows.
        QTest::keyClick(&r, Qt::Key_F3);
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColCode), QString());
        // Delete on a filled row with a row after it removes it.
        g.setRow(1);
        g.setCol(frmRequest::ColCode);
        // Row 1 is filled again, so that Delete has a filled row with a row after it to remove.
        type(r, QStringLiteral("L002"));
        g.setRow(1);
        script->answer(MsgBoxResult::Yes);
        r.cmdOption[2]->click();
        // Yes removes the row: the heading and the empty row remain, and the empty row is now row
        // 1.
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(g.TextMatrix(1, frmRequest::ColCode), QString());
    });
    EXPECT_EQ(script->remaining(), 0);
    // The newest still-open login of employee 0001 holds the session's activity text.
    const QString remarks = conn()
                                .scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE EmployeeID = "
                                                       "'0001' AND LogOutDate IS NULL ORDER BY logsequence DESC LIMIT 1"))
                                .toString();
    // endsWith leaves out what was logged before the dialog; the tail shows the dialog's actions
    // in the order they were made.
    EXPECT_TRUE(remarks.endsWith(QStringLiteral("Open Request Form; Click Delete; Click Delete; Click Exit; "
                                                "Exit Request Form; ")))
        << remarks.toStdString();
}

TEST_F(RequestDb, SaveWritesFoundExamsIntoTheOrdersGrid)
{
    OrdersPage& p = open(kWardB);
    entry(p, QStringLiteral("LB"), [&](frmRequest& r) {
        type(r, QStringLiteral("L001"));
        r.mshflexEntry->setRow(2);
        r.mshflexEntry->setCol(frmRequest::ColCode);
        // A code that finds no exam stays typed, and Save refuses naming it
        // while it does: nothing is written and the dialog stays.
        type(r, QStringLiteral("ZZZZ"));
        r.mshflexEntry->setRow(1);
        r.mshflexEntry->setCol(frmRequest::ColRemarks);
        // The text is put into the editor with no key pressed; the refused Save still writes it
        // into row 1's REMARKS.
        r.txtEntry->setText(QStringLiteral("AM"));
        script->answer(MsgBoxResult::OK);
        r.cmdOption[0]->click();
        EXPECT_EQ(script->lastText(), QStringLiteral("No examination was found for the code ZZZZ. Look it up again with "
                                                     "<Enter>, or delete its row, before saving."));
        EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
        EXPECT_TRUE(r.isVisible());
        // One empty data row in the orders grid: nothing reached it.
        EXPECT_EQ(gridRows(), QStringList{QStringLiteral("||||")});
        EXPECT_EQ(r.mshflexEntry->TextMatrix(2, frmRequest::ColCode), QStringLiteral("ZZZZ"));
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::ColRemarks), QStringLiteral("AM")) << "the editor's text is kept";
        // With its row deleted the save goes through.
        r.mshflexEntry->setRow(2);
        // With the unknown code's row removed, the `true` passed to entry makes the Save that
        // follows go through.
        QTest::keyClick(&r, Qt::Key_F3);
    }, true);
    ASSERT_EQ(gridRows().size(), 1);
    // AMOUNT is empty, and STAT is "N" because the fixture's clock is 10:00.
    EXPECT_EQ(gridRows()[0], QStringLiteral("LB|L001||N|AM"));
    EXPECT_EQ(p.mshflexOrders->TextMatrix(1, OrderCol::Section), QStringLiteral("HEM"));
    EXPECT_EQ(p.mshflexOrders->TextMatrix(1, OrderCol::List), QString());
    // Into a filled grid the next one is appended.
    entry(p, QStringLiteral("XR"), [&](frmRequest& r) { type(r, QStringLiteral("X002")); }, true);
    ASSERT_EQ(gridRows().size(), 2);
    EXPECT_TRUE(gridRows()[1].startsWith(QStringLiteral("XR|X002|")));
    // Removing a row of the order entry unticks nothing.
    p.mshflexOrders->setRow(1);
    // Removes the grid row the cursor is on, here the LB order.
    p.RemoveCurrentOrder();
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(RequestDb, AnUltrasoundExamIsFoundByName)
{
    OrdersPage& p = open(kWardB);
    // Answers are taken in the order the modals appear: first the entry dialog, then the search
    // that its Enter on a name opens inside it.
    script->answerModal([](QDialog& d) {
        auto& r = dynamic_cast<frmRequest&>(d);
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Ultrasound Request Entry"));
        type(r, QStringLiteral("THY"));
        r.cmdOption[0]->click();
        return int(QDialog::Accepted);
    });
    script->answerModal([](QDialog& d) {
        auto& s = dynamic_cast<frmSearcher&>(d);
        EXPECT_EQ(s.txtSearchStr->text(), QStringLiteral("THY"));
        // The heading row plus a single match.
        EXPECT_EQ(s.grdDispWindow->Rows(), 2);  // only THYROID begins so
        s.cmdSelect->click();
        return int(QDialog::Accepted);
    });
    p.cmdMore_Click(QStringLiteral("US"));
    ASSERT_EQ(gridRows().size(), 1);
    // Department US, the code 105 the search chose, and an empty amount.
    EXPECT_EQ(gridRows()[0].left(8), QStringLiteral("US|105||"));
    EXPECT_EQ(p.mshflexOrders->TextMatrix(1, OrderCol::Description), QStringLiteral("THYROID"));

    // Cancel, and the close box, leave the typed code and order nothing:
    // Save refuses while it stands.
    script->answerModal([this](QDialog& d) {
        auto& r = dynamic_cast<frmRequest&>(d);
        type(r, QStringLiteral("QQQQ"));
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::ColCode), QStringLiteral("QQQQ"));
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::ColDescription), QString());
        script->answer(MsgBoxResult::OK);
        r.cmdOption[0]->click();
        EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("No examination was found for the code QQQQ.")));
        EXPECT_TRUE(r.isVisible());
        r.cmdOption[1]->click();
        return int(QDialog::Rejected);
    });
    // This answer goes to the next modal to appear, the one opened by the Enter on QQQQ, and its
    // close box is used.
    script->answerModal([](QDialog& d) {
        d.close();
        return int(QDialog::Rejected);
    });
    p.cmdMore_Click(QStringLiteral("US"));
    EXPECT_EQ(gridRows().size(), 1);

    // Esc on the list cancels as Cancel does: the row it is on is not taken.
    script->answerModal([](QDialog& d) {
        auto& r = dynamic_cast<frmRequest&>(d);
        type(r, QStringLiteral("THY"));
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::ColCode), QStringLiteral("THY"));
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::ColDescription), QString());
        r.cmdOption[1]->click();
        return int(QDialog::Rejected);
    });
    // Esc on the list; returning result() reports whatever the key left the dialog with.
    script->answerModal([](QDialog& d) {
        auto& s = dynamic_cast<frmSearcher&>(d);
        EXPECT_EQ(s.grdDispWindow->Rows(), 2);
        QTest::keyClick(s.grdDispWindow, Qt::Key_Escape);
        return s.result();
    });
    p.cmdMore_Click(QStringLiteral("US"));
    // The count is still one: neither cancel added an order.
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(RequestDb, AFailedReadIsToldAndKeepsWhatWasTyped)
{
    OrdersPage& p = open(kWardB);
    // Renaming a table makes the reads that use it fail; each use is undone by a second rename to
    // the old name.
    const auto rename = [&](const char* table, const char* from, const char* to) {
        conn().exec(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3")
                        .arg(QLatin1String(table), QLatin1String(from), QLatin1String(to)));
    };
    const struct {
        const char* dept;
        const char* found;  // a code the catalogue finds
        const char* schema;
        const char* table;  // the catalogue its look-up reads
    } lookUps[] = {
        {"LB", "L001", "station", "LaboratoryExams"},
        {"XR", "X001", "station", "XrayExams"},
        {"US", "105", "build_file", "tbcoultraexam"},
    };
    for (const auto& c : lookUps) {
        SCOPED_TRACE(c.dept);
        entry(p, QLatin1String(c.dept), [&](frmRequest& r) {
            FlexGrid& g = *r.mshflexEntry;
            type(r, QLatin1String(c.found));
            g.setRow(2);
            g.setCol(frmRequest::ColCode);
            // The rename comes after one code was found, so the failure shows on a grid that
            // already holds a good row.
            rename(c.schema, c.table, "gone");
            script->answer(MsgBoxResult::OK);
            // The failed lookup is shown with a Critical icon; the dialog stays open, row 1 keeps
            // its code, and row 2 keeps the typed Q12 and the cursor.
            type(r, QStringLiteral("Q12"));
            EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The exam could not be looked up: Could not read ")))
                << script->lastText().toStdString();
            EXPECT_EQ(script->last()->icon, platform::ui::MsgBoxIcon::Critical);
            EXPECT_TRUE(r.isVisible());
            EXPECT_EQ(g.TextMatrix(1, frmRequest::ColCode), QLatin1String(c.found));
            EXPECT_EQ(g.TextMatrix(2, frmRequest::ColCode), QStringLiteral("Q12"));
            EXPECT_EQ(g.Row(), 2);
            // Restored inside `work`, so the next department's catalogue reads again; an EXPECT
            // that fails does not skip this line.
            rename(c.schema, "gone", c.table);
        });
    }

    // The ultrasound search: a failed search keeps the list, a failed Select
    // keeps the dialog; the code typed in the order entry stays.
    script->answerModal([&](QDialog& d) {
        auto& r = dynamic_cast<frmRequest&>(d);
        type(r, QStringLiteral("THY"));
        EXPECT_EQ(r.mshflexEntry->TextMatrix(1, frmRequest::ColCode), QStringLiteral("THY"));
        r.cmdOption[1]->click();
        return int(QDialog::Rejected);
    });
    script->answerModal([&](QDialog& d) {
        auto& s = dynamic_cast<frmSearcher&>(d);
        EXPECT_EQ(s.grdDispWindow->Rows(), 2);
        // The table is renamed after the list has been filled, so only the next search and the
        // Select can fail.
        rename("build_file", "tbcoultraexam", "gone");
        script->answer(MsgBoxResult::OK);
        // A key in the search box makes the list search again.
        QTest::keyClick(s.txtSearchStr, Qt::Key_R);
        EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The ultrasound exams could not be read: ")));
        EXPECT_EQ(s.grdDispWindow->Rows(), 2) << "the list keeps what it showed";
        script->answer(MsgBoxResult::OK);
        s.cmdSelect->click();
        EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The ultrasound exam could not be chosen: ")));
        EXPECT_TRUE(s.isVisible());
        // Restored before Cancel, so the later tests of the activity log read the ultrasound exams
        // as usual.
        rename("build_file", "gone", "tbcoultraexam");
        s.cmdCancel->click();
        return int(QDialog::Rejected);
    });
    p.cmdMore_Click(QStringLiteral("US"));

    // The activity log: each failed write is told, and the dialog works on.
    rename("clinical_area", "tbPT_UserLogin", "gone");
    script->answerModal([&](QDialog& d) {
        auto& r = dynamic_cast<frmRequest&>(d);
        // The exam lookup still works with the log's table gone.
        type(r, QStringLiteral("L001"));
        EXPECT_FALSE(r.mshflexEntry->TextMatrix(1, frmRequest::ColDescription).isEmpty());
        script->answer(MsgBoxResult::OK);  // "Click Save; "
        script->answer(MsgBoxResult::OK);  // "Exit Request Form; "
        r.cmdOption[0]->click();
        // Save decides the result; the script passes it on.
        return r.result();
    });
    // The failure to log the opening shows before the entry dialog appears, so its answer is
    // queued out here.
    script->answer(MsgBoxResult::OK);  // "Open Request Form; "
    p.cmdMore_Click(QStringLiteral("LB"));
    rename("clinical_area", "gone", "tbPT_UserLogin");
    // Three failed writes, one each for opening, Save and leaving, and each one was told.
    EXPECT_EQ(script->texts().filter(QStringLiteral("Your activity log could not be written: ")).size(), 3);
    // The order was saved even though the log could not be written.
    ASSERT_EQ(gridRows().size(), 1);
    EXPECT_TRUE(gridRows()[0].startsWith(QStringLiteral("LB|L001|")));
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(RequestDb, TheOpenersCheckTheAccount)
{
    OrdersPage& p = open(kWardB);
    // A zero lab flag on the admission refuses LB; the message text is pinned as it reads.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient2 SET OkeyLab = 0 WHERE Idnum = ?"), {kWardB});
    script->answer(MsgBoxResult::OK);
    p.cmdMore_Click(QStringLiteral("LB"));
    EXPECT_EQ(script->lastText(),
              QStringLiteral("The patient's account has been placed under cash basis for ( Ultrasound Charges ) by the "
                             "Billing Officer. Please refer to Billing Department for further instructions."));
    // A billing date marks the account closed, and XR is refused for that reason, even though XR's
    // own flag was not touched.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IdNum = ?"), {clock, kWardB});
    script->answer(MsgBoxResult::OK);
    p.cmdMore_Click(QStringLiteral("XR"));
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The patient's account has already been closed")));
    // Both refusals come before any entry dialog opens.
    EXPECT_EQ(script->shown(platform::ui::DialogKind::Modal).size(), 0u);
}

} // namespace
} // namespace orders_test
