// Discharge notices and clearance: the notice list with its icons, what
// Select, Close, Esc and the close box leave in Valid and IdNum, the main
// window's polling stopped and started, a clearance in one transaction
// with its audit entry, a notice cleared before shown read-only, and the
// pending requests checked again at the save.
#include "results_support.h"

#include "his/db/demo/DemoCases.h"
#include "results/ResultsSupport.h"
#include "results/frmClearPatient.h"
#include "results/frmDischargeNotice.h"
#include "results/frmViewDischargeNotice.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "testkit/ShownWhole.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace results_test;
using namespace platform::ui;
using results::frmClearPatient;
using results::frmDischargeNotice;
namespace cases = his::db::demo::cases;

namespace {

// Expected text of the information box shown when an admission still has pending requests. Select
// shows it when a pending admission is chosen, and Save shows it when a request arrives after the
// clearance window is open.
const QString kPending = QStringLiteral(
    "The patient still have pending requests. Please process the requests before clearing the patient for discharge.");
const QString kCleared = QStringLiteral("Patient has been cleared for discharge.");
// Activity-log fragments. Each test compares only the text appended after a baseline, so both the
// order of these fragments and their trailing "; " must match exactly.
const QString kOpenList = QStringLiteral("Open Discharge Notice Form; ");
const QString kExitList = QStringLiteral("Exit Discharge Notice Form; ");
const QString kOpenClear = QStringLiteral("Open Clear Patient for Discharge Form; ");
const QString kExitClear = QStringLiteral("Exit Clear Patient for Discharge Form; ");

// Runs against the demo database from ResultsDb, with a recording shell installed, so the tests
// can see which main-window calls the forms make.
class DischargeNotices : public ResultsDb {
protected:
    void SetUp() override
    {
        ResultsDb::SetUp();
        // The shell is installed before any form opens, so calls made at show time, such as
        // HideMerlin, are recorded too.
        shared::Shell::install(&shell);
    }
    void TearDown() override
    {
        // Uninstalled before the base teardown, so no later code reaches this fixture's shell
        // member after the fixture is destroyed.
        shared::Shell::install(nullptr);
        ResultsDb::TearDown();
    }
    // The tests read the list's rows straight after this returns, so the rows are expected to be
    // filled once the window is shown.
    std::unique_ptr<frmDischargeNotice> openList()
    {
        auto w = std::make_unique<frmDischargeNotice>();
        w->show();
        return w;
    }
    // IdNum is set before show because the form fills txtAdmNo and the clearance fields when it is
    // shown; the tests read those boxes right after this call.
    std::unique_ptr<frmClearPatient> openClearance(const QString& idNum)
    {
        auto w = std::make_unique<frmClearPatient>();
        w->setProperty("IdNum", idNum);  // as the main window sets it
        w->show();
        return w;
    }
    // Linear scan on the admission-number column; returns the first matching row, or -1 when the
    // admission is not listed.
    static int rowOf(const frmDischargeNotice& w, const QString& idNum)
    {
        for (int r = 0; r < w.lvwRequest->topLevelItemCount(); ++r)
            if (w.lvwRequest->topLevelItem(r)->text(frmDischargeNotice::colAdmNo) == idNum)
                return r;
        return -1;
    }
    static void choose(frmDischargeNotice& w, const QString& idNum)
    {
        const int r = rowOf(w, idNum);
        // ASSERT inside a void helper returns only from the helper, not from the calling test; the
        // test still fails, and Select then acts on whatever item is current.
        ASSERT_GE(r, 0) << idNum.toStdString();
        w.lvwRequest->setCurrentItem(w.lvwRequest->topLevelItem(r));
    }
    // Reads the clearance date of the admission's newest notice. NoticeID breaks ties between
    // notices sent at the same time.
    QVariant clearDate(const QString& idNum)
    {
        return conn().scalar(QStringLiteral("SELECT PTClearDate FROM station.tbNurseDischargeNotice WHERE IdNum = ? "
                                            "ORDER BY noticedate DESC, NoticeID DESC LIMIT 1"),
                             {idNum});
    }
    // A ward request of the admission that reached the department just now.
    void wardRequestArrives(const QString& idNum)
    {
        // Copies HospNum and AdmDate from the admission's patient row, so an unknown IdNum inserts
        // nothing. The fixed CommID 990001 is why each case of the refusal test deletes that row
        // first.
        conn().exec(QStringLiteral(
                        "INSERT INTO station.tbNurseCommunicationFile (CommID, RequestNum, IdNum, HospNum, RevenueID, "
                        "ItemID, Description, Quantity, Price, Amount, WithItems, OpenPrice, SearchInventory, "
                        "RequestDate) SELECT 990001, 'PTC990001', IdNum, HospNum, 'PT', '1001', 'HOT MOIST PACK', 1, "
                        "300, 300, 'N', 'N', 0, AdmDate FROM patient_data.tbPatient WHERE IdNum = ?"),
                    {idNum});
    }

    // Collects the names of shell calls in order. Tests clear it before opening a form, then
    // compare the calls that follow.
    RecordingShell shell;
};

TEST_F(DischargeNotices, TheListShowsEachAdmissionsNewestNoticeWithItsClearanceIcon)
{
    auto w = openList();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Discharge Notice"));
    const QTreeWidgetItem* header = w->lvwRequest->headerItem();
    QStringList headers;
    for (int c = 0; c < header->columnCount(); ++c)
        headers << header->text(c);
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                    QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")}));
    // A cleared admission shows the Check icon. Both the uncleared and the pending admission show
    // Uncheck, because pending requests do not change the icon.
    const struct {
        const char* idNum;
        const char* icon;
    } expected[] = {{cases::ClearedByPT, "Check"}, {cases::UnclearedNotice, "Uncheck"}, {cases::NoticeWithPending, "Uncheck"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.idNum);
        const int r = rowOf(*w, QString::fromLatin1(e.idNum));
        ASSERT_GE(r, 0);
        EXPECT_EQ(frmDischargeNotice::IconKey(*w->lvwRequest, r), QString::fromLatin1(e.icon));
        // One row per admission, however many notices it has.
        int rows = 0;
        for (int i = 0; i < w->lvwRequest->topLevelItemCount(); ++i)
            rows += w->lvwRequest->topLevelItem(i)->text(frmDischargeNotice::colAdmNo) == QLatin1String(e.idNum);
        EXPECT_EQ(rows, 1);
    }
    const QTreeWidgetItem* item = w->lvwRequest->topLevelItem(rowOf(*w, QString::fromLatin1(cases::UnclearedNotice)));
    // Unordered, this scalar is unambiguous only because UnclearedNotice has a single notice; the
    // clearance test asserts exactly one row for it.
    const QVariant sent = conn().scalar(QStringLiteral("SELECT noticedate FROM station.tbNurseDischargeNotice WHERE IdNum = ?"),
                                        {QString::fromLatin1(cases::UnclearedNotice)});
    EXPECT_EQ(item->text(frmDischargeNotice::colNoticeTime), results::GeneralDate(sent));
    EXPECT_FALSE(item->text(frmDischargeNotice::colPatient).isEmpty());
    EXPECT_FALSE(w->imgCheck->pixmap().isNull());
    EXPECT_FALSE(w->imgUncheck->pixmap().isNull());
    // The list shows the two icons but keeps the clear image hidden.
    EXPECT_FALSE(w->imgClear->isVisible());
    // Closes through the Close handler, so polling restarts as it would after a real click.
    w->cmdClose_Click();
}

TEST_F(DischargeNotices, NamesNursesAndHeadingsAreShownWhole)
{
    auto w = openList();
    // Lets pending layout and paint events run before the texts are measured. Without it, column
    // widths may not be final yet.
    QApplication::processEvents();
    ASSERT_GT(w->lvwRequest->topLevelItemCount(), 0);
    // CutTexts lists every visible text that does not fit its cell or label. An empty join means
    // nothing is clipped, and printing it shows any clipped text on failure.
    EXPECT_EQ(testkit::CutTexts(*w).join(u'\n').toStdString(), "");
}

TEST_F(DischargeNotices, ValidAndIdNumTellTheOpenerWhatWasChosen)
{
    const QString uncleared = QString::fromLatin1(cases::UnclearedNotice);
    const QString pending = QString::fromLatin1(cases::NoticeWithPending);
    const struct {
        const char* what;
        std::function<void(frmDischargeNotice&)> act;
        bool valid;
        QString idNum;
        QStringList messages;
        QString remarks;
    } cases[] = {
        {"Select, nothing pending",
         [&](frmDischargeNotice& w) {
             choose(w, uncleared);
             w.cmdSelect->click();
         },
         true, uncleared, {}, kOpenList + QStringLiteral("Click Select; ") + kExitList},
        {"Select, a request pending",
         [&](frmDischargeNotice& w) {
             // The OK answer is queued before the click because Select on a pending admission
             // raises the information box.
             script->answer(MsgBoxResult::OK);
             choose(w, pending);
             w.cmdSelect->click();
         },
         false, pending, {kPending}, kOpenList + kExitList},
        {"Close", [](frmDischargeNotice& w) { w.cmdClose->click(); }, false, QString(), {},
         kOpenList + QStringLiteral("Click Close; ") + kExitList},
        {"Esc", [](frmDischargeNotice& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false, QString(), {},
         kOpenList + QStringLiteral("Click Close; ") + kExitList},
        {"the close box", [](frmDischargeNotice& w) { w.close(); }, false, QString(), {},
         kOpenList + kExitList},
        {"Select with nothing chosen, then the close box",
         [](frmDischargeNotice& w) {
             // With no row selected, Select neither logs nor closes; the window stays up until the
             // close box ends it, leaving Valid false and IdNum empty.
             w.lvwRequest->clearSelection();
             w.cmdSelect->click();
             EXPECT_TRUE(w.isVisible());
             w.close();
         },
         false, QString(), {}, kOpenList + kExitList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no shown boxes, no recorded shell calls and its own remarks
        // baseline, so no case sees another's output.
        script->clearShown();
        shell.calls.clear();
        const QString before = logRemarks();
        auto w = openList();
        // Opening the list hides the assistant and stops notice polling, in that order, before any
        // action is taken.
        EXPECT_EQ(shell.calls, (QStringList{QStringLiteral("HideMerlin"), QStringLiteral("StopNoticePolling")}));
        c.act(*w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->property("Valid").toBool(), c.valid);
        EXPECT_EQ(w->property("IdNum").toString(), c.idNum);
        EXPECT_EQ(script->texts(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(script->last()->icon, MsgBoxIcon::Information);
            EXPECT_EQ(script->last()->title, QCoreApplication::applicationName());
        }
        // Remarks are only appended, so the text past the baseline is exactly what this case
        // wrote.
        EXPECT_EQ(logRemarks().mid(before.size()), c.remarks);
        // Whatever way the window closes, the last shell call restarts notice polling.
        EXPECT_EQ(shell.calls.last(), QStringLiteral("StartNoticePolling"));
    }
}

TEST_F(DischargeNotices, PrintShowsTheNoticeReportAndTheListStaysOpen)
{
    auto w = openList();
    QStringList values;
    QStringList page;
    // Runs when the report viewer is shown modally. It captures the report's parameter values and
    // the first page, then returns Rejected so the viewer closes and the click returns.
    script->answerModal([&](QDialog& d) {
        for (const auto& p : shared::OpenReport()->parameterFields())
            values << p.currentValue().toString();
        // dynamic_cast on a reference throws std::bad_cast if the modal dialog is not the report
        // viewer, which fails the test.
        if (const auto* doc = dynamic_cast<shared::frmReportViewer&>(d).document())
            page = doc->pageLines(0);
        return int(QDialog::Rejected);
    });
    w->cmdPrint->click();
    // The fourth value is the current employee's trimmed name followed by " ,PTRP"; the other
    // values are the hospital heading, the report title and two empty strings.
    EXPECT_EQ(values, (QStringList{QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City"),
                                   QStringLiteral("DISCHARGE NOTICE REPORT"), user->employeename().trimmed() + QStringLiteral(" ,PTRP"),
                                   QString(), QString()}));
    // No dates chosen: every notice, the cleared one with its clearance.
    EXPECT_TRUE(page.join(u'\n').contains(QStringLiteral("From the first notice to the last notice")));
    EXPECT_TRUE(page.join(u'\n').contains(QLatin1String(cases::ClearedByPT)));
    // Printing leaves the list open, so Close still has to end it.
    EXPECT_TRUE(w->isVisible());
    w->cmdClose_Click();
}

TEST_F(DischargeNotices, ACompleteClearanceLandsWithItsAuditEntryAndItsRemarksInOrder)
{
    const QString id = QString::fromLatin1(cases::UnclearedNotice);
    const QString before = logRemarks();
    auto list = openList();
    choose(*list, id);
    list->cmdSelect->click();
    ASSERT_TRUE(list->Valid());

    // Opens the clearance with the IdNum the list handed back, as the main window would after a
    // valid Select.
    auto w = openClearance(list->IdNum());
    EXPECT_EQ(w->txtAdmNo->text(), id);
    EXPECT_FALSE(w->txtSname->text().isEmpty());
    EXPECT_EQ(w->txtClearDate->text(), QStringLiteral("For clearing"));
    // While the notice is uncleared, the box shows the code in parentheses before the name. After
    // saving, it shows the bare stored code ("0001"), as the reopened window checks below.
    EXPECT_EQ(w->txtClearedBy->text(), QStringLiteral("(0001) ") + user->employeename());
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(w->cmdIgnore->text(), QStringLiteral("&Ignore"));
    // The last name may be edited: the audit takes the box as it stands.
    w->txtSname->setText(w->txtSname->text() + QStringLiteral("-CRUZ"));
    // With the edited box, the audit reads "Clear Patient for Discharge : <Sname>-CRUZ, <Fname>".
    const QString audit = QStringLiteral("Clear Patient for Discharge : ") + w->txtSname->text() + QStringLiteral(", ")
                          + w->txtFname->text();
    QTest::keyClicks(w->txtClearRemarks, QStringLiteral("Home program given; pt's family oriented."));
    // Answers the success box that Save raises.
    script->answer(MsgBoxResult::OK);
    w->cmdSave->click();

    EXPECT_EQ(script->texts(), QStringList{kCleared});
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Information);
    EXPECT_FALSE(w->isVisible());
    // Both forms' remarks appear in one run: list open, Select, list exit, clearance open, Save,
    // clearance exit.
    EXPECT_EQ(logRemarks().mid(before.size()),
              kOpenList + QStringLiteral("Click Select; ") + kExitList + kOpenClear + QStringLiteral("Click Save; ") + kExitClear);
    EXPECT_EQ(auditRemarks(), QStringList{audit});
    const auto notice = conn().query(QStringLiteral("SELECT PTClearDate, PTClearBy, PTClearRemarks FROM "
                                                    "station.tbNurseDischargeNotice WHERE IdNum = ?"),
                                     {id});
    // One row also confirms that saving cleared the existing notice and did not add another.
    ASSERT_EQ(notice.rowCount(), 1);
    EXPECT_FALSE(notice.isNull(0, QStringLiteral("PTClearDate")));
    EXPECT_EQ(notice.text(0, QStringLiteral("PTClearBy")), QStringLiteral("0001"));
    EXPECT_EQ(notice.text(0, QStringLiteral("PTClearRemarks")), QStringLiteral("Home program given; pt's family oriented."));

    // Opened again, the notice is shown read-only as cleared.
    auto again = openClearance(id);
    EXPECT_FALSE(again->cmdSave->isEnabled());
    EXPECT_EQ(again->txtClearedBy->text(), QStringLiteral("0001"));
    again->cmdIgnore_Click();
}

TEST_F(DischargeNotices, ANoticeClearedBeforeOpensReadOnly)
{
    const QString id = QString::fromLatin1(cases::ClearedByPT);
    // Only the already cleared notices get the remark, so the read-only window must show the
    // remark stored with that clearance.
    conn().exec(QStringLiteral("UPDATE station.tbNurseDischargeNotice SET PTClearRemarks = 'Cleared after review' "
                               "WHERE IdNum = ? AND PTClearDate IS NOT NULL"),
                {id});
    // Taken before opening, so the end of the test can show that viewing and closing left the
    // clearance date unchanged.
    const QVariant cleared = clearDate(id);
    const QString before = logRemarks();
    auto w = openClearance(id);
    EXPECT_EQ(w->txtClearDate->text(), results::GeneralDate(cleared));
    EXPECT_EQ(w->txtClearedBy->text(), QLatin1String(cases::ChiefTherapist));
    EXPECT_EQ(w->txtClearRemarks->toPlainText(), QStringLiteral("Cleared after review"));
    EXPECT_TRUE(w->txtClearRemarks->isReadOnly());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    // In read-only mode the Ignore button is captioned "&Close", yet clicking it is still logged
    // as "Click Ignore".
    EXPECT_EQ(w->cmdIgnore->text(), QStringLiteral("&Close"));
    w->cmdIgnore->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(logRemarks().mid(before.size()), kOpenClear + QStringLiteral("Click Ignore; ") + kExitClear);
    EXPECT_EQ(clearDate(id), cleared);
}

// Each case attempts a save that must fail. The window stays open with its typed remarks, and
// nothing reaches the notice, the audit or the log beyond the open remark.
TEST_F(DischargeNotices, ARefusedOrFailedClearanceWritesNothingAndKeepsTheWindow)
{
    const struct {
        const char* what;
        const char* idNum;
        std::function<void()> meanwhile;
        QString message;
        MsgBoxIcon icon;
    } cases[] = {
        {"a request arrived since Select", cases::UnclearedNotice,
         [this] { wardRequestArrives(QString::fromLatin1(cases::UnclearedNotice)); }, kPending,
         MsgBoxIcon::Information},
        {"no notice, so no admission number", cases::OpenWardA, [] {},
         QStringLiteral("There is no discharge notice of this admission to clear. The patient was not cleared."),
         MsgBoxIcon::Exclamation},
        {"the audit entry cannot be written", cases::UnclearedNotice,
         [] { shared::Values().strCurrentEmployeeCode.clear(); }, QString(), MsgBoxIcon::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QString::fromLatin1(c.idNum);
        // Removes the request inserted by an earlier case, so the next case starts with nothing
        // pending.
        conn().exec(QStringLiteral("DELETE FROM station.tbNurseCommunicationFile WHERE CommID = 990001"));
        script->clearShown();
        const QString before = logRemarks();
        auto w = openClearance(id);
        // OpenWardA has no discharge notice, so the admission-number box stays empty.
        EXPECT_EQ(w->txtAdmNo->text(), QString::fromLatin1(c.idNum) == QLatin1String(cases::OpenWardA) ? QString() : id);
        QTest::keyClicks(w->txtClearRemarks, QStringLiteral("Checked with the ward."));
        c.meanwhile();
        script->answer(MsgBoxResult::OK);
        w->cmdSave->click();
        // Exactly one box per failed save: the refusal or the error, and never a success message
        // as well.
        ASSERT_EQ(script->texts().size(), 1);
        if (!c.message.isEmpty())
            EXPECT_EQ(script->lastText(), c.message);
        else
            EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The patient was not cleared.")));
        EXPECT_EQ(script->last()->icon, c.icon);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->txtClearRemarks->toPlainText(), QStringLiteral("Checked with the ward."));
        EXPECT_TRUE(clearDate(id).isNull());
        EXPECT_TRUE(auditRemarks().isEmpty());
        // Only the open remark was added; a refused or failed Save logs no "Click Save".
        EXPECT_EQ(logRemarks().mid(before.size()), kOpenClear);
        // Restored before the next case, and before other tests, so their audit writes have an
        // employee code.
        shared::Values().strCurrentEmployeeCode = employee;
        w->cmdIgnore->click();
    }
}

} // namespace

namespace {

TEST_F(DischargeNotices, TheDaysDischargesListTodaysNoticesAndCancelCloses)
{
    // The demo's notices of today; the cleared admission's newest notice was yesterday's.
    // The list shows the server's today, whatever day the tests run on: the
    // notices move by the days between the demo's today and it.
    const int days = testkit::TestDatabase::demoOptions().today.daysTo(conn().serverNow().date());
    // Every row is read first and each one is updated by its NoticeID, so a shifted row is never
    // shifted twice.
    const platform::RowSet notices =
        conn().query(QStringLiteral("SELECT NoticeID, noticedate FROM station.tbNurseDischargeNotice"));
    for (const auto& n : notices.rows())
        conn().exec(QStringLiteral("UPDATE station.tbNurseDischargeNotice SET noticedate = ? WHERE NoticeID = ?"),
                    {n[1].toDateTime().addDays(days), n[0]});
    results::frmViewDischargeNotice w;
    w.show();
    QStringList ids;
    // Row 0 is the grid's header, so the data starts at row 1; column 3 holds the admission
    // number.
    for (int r = 1; r < w.grdList->Rows(); ++r)
        ids << w.grdList->TextMatrix(r, 3);
    // Sorted so the check does not depend on the grid's row order.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QLatin1String(cases::UnclearedNotice), QLatin1String(cases::NoticeWithPending)}));
    EXPECT_EQ(w.grdList->GivenColWidth(2), 4000);
    // REHABMED_WINDOW_PNG=/tmp/frmViewDischargeNotice.png: the window as an image, to look at.
    if (const QString png = qEnvironmentVariable("REHABMED_WINDOW_PNG"); !png.isEmpty())
        EXPECT_TRUE(w.grab().save(png));
    // Cancel hides the window, with no other action needed.
    w.cmdCancel->click();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
