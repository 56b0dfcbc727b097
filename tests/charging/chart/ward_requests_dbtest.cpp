// The lists of the ward's requests: pending ward requests charged through a
// chart window or revoked, referrals accepted, free-typed requests processed
// or revoked, package slips printed; each change only on a request still
// waiting, on each database engine.
#include "chart_support.h"
#include "charging/chart/requests/RequestLines.h"
#include "charging/chart/requests/StatementOfAccount.h"
#include "charging/chart/requests/frmListOfPackage.h"
#include "charging/chart/requests/frmListReferral.h"
#include "charging/chart/requests/frmListRequest.h"
#include "charging/chart/requests/frmNurseManualRequest.h"
#include "charging/chart/requests/frmViewReferral.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "his/components/ICDCodeSearch.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/station/RequestPosting.h"
#include "his/db/procedures/station/WardRequests.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "testkit/ShownWhole.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

namespace ward_requests_test {
namespace {

using charging::chart::frmFinal;
using charging::chart::frmListOfPackage;
using charging::chart::frmListReferral;
using charging::chart::frmListRequest;
using charging::chart::frmNurseManualRequest;
using charging::chart::frmViewReferral;
using charging::chart::WardRequestContext;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

// The highlight colour as a '#rrggbb' name. Cell colours are compared by name against it.
const QString kGreen = QColor(192, 255, 192).name();

// Fixture for the ward request lists. Each test builds its own list windows on the shared
// connection and the employee code from the base fixture.
class WardRequests : public chart_test::ChartDb {
protected:
    void TearDown() override
    {
        // Releases the report that the print and preview tests leave loaded; this runs before the
        // base fixture's teardown.
        shared::ReleaseReport();
        chart_test::ChartDb::TearDown();
    }
    WardRequestContext context()
    {
        WardRequestContext c;
        c.Connection = &conn();
        c.EmployeeCode = employee;
        // The padding lets the slip test check that the employee name is trimmed.
        c.EmployeeName = QStringLiteral("  DELA CRUZ, JUAN  ");
        c.CompanyName = QStringLiteral("GENERAL HOSPITAL");
        c.CompanyAddress = QStringLiteral("1 MAIN ST.");
        return c;
    }
    // The pending request of an admission (its number).
    QString requestOf(const char* idNum)
    {
        // MIN picks one request number when the admission has several pending. Only lines with an
        // empty status and IsCash = 0 count. An admission with none yields null, which converts to
        // an empty string.
        return conn()
            .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbNurseCommunicationFile WHERE IdNum = ? "
                                   "AND RecordStatus = '' AND IsCash = 0"),
                    {QString::fromLatin1(idNum)})
            .toString();
    }
    // Reads the status across all lines of a request. With MIN, a request reads 'X' only when no
    // line still has an empty or lower-sorting status.
    QString statusOf(const QString& requestNum)
    {
        return conn()
            .scalar(QStringLiteral("SELECT MIN(RecordStatus) FROM station.tbNurseCommunicationFile WHERE RequestNum = ?"),
                    {requestNum})
            .toString();
    }
    // Starts at 1 to skip the header and compares trimmed text. A missing value records a failure
    // but still returns 0, so the test goes on against the header row instead of crashing.
    int rowOf(const platform::ui::FlexGrid& grid, int col, const QString& value)
    {
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, col).trimmed() == value)
                return r;
        ADD_FAILURE() << "not listed: " << value.toStdString();
        return 0;
    }
    // Counts audit rows whose remark matches the LIKE pattern. A caller may pass an exact remark
    // or one ending in %.
    long long audits(const QString& like)
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks LIKE ?"),
                             {like}).toLongLong();
    }
};

// ---------------------------------------------------------------- the list

TEST_F(WardRequests, TheFirstLoadHighlightsExactlyTrimmedStatAndRefreshDoesNot)
{
    // Each admission gets its own priority text. Only upper-case STAT, padded or not, is to be
    // highlighted; other casings and ROUTINE are not.
    struct Case {
        const char* idNum;
        const char* priority;
        bool highlighted;
    };
    const Case table[] = {{cases::OpenWardA, "STAT", true},
                          {cases::OpenIcu, " STAT ", true},
                          {cases::OpenWardB, "stat", false},
                          {cases::OpenNur, "Stat", false},
                          {cases::OpenHmo, "ROUTINE", false}};
    // Sets the priority on every line of the admission before the list loads, since only the first
    // load applies the highlight.
    for (const Case& c : table)
        conn().exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET Priority = ? WHERE IdNum = ?"),
                    {QString::fromLatin1(c.priority), QString::fromLatin1(c.idNum)});
    frmListRequest list(context());
    list.Form_Load();
    ASSERT_FALSE(list.closedEmpty());
    auto& grid = *list.grdRequest;
    // The designed widths give way to the texts (see the test of names shown
    // whole below); a hidden column stays hidden.
    EXPECT_EQ(grid.ColWidth(2), 0);
    for (const Case& c : table) {
        SCOPED_TRACE(c.priority);
        const int r = rowOf(grid, 2, QString::fromLatin1(c.idNum));
        // On a highlighted row, columns 0 and 5 turn green, column 3 bold and column 4 red. Other
        // rows get none of these.
        EXPECT_EQ(grid.cellBackColor(r, 0).name() == kGreen, c.highlighted);
        EXPECT_EQ(grid.cellBackColor(r, 5).name() == kGreen, c.highlighted);
        EXPECT_EQ(grid.cellFontBold(r, 3), c.highlighted);
        if (c.highlighted)
            EXPECT_EQ(grid.cellForeColor(r, 4), QColor(255, 0, 0));
    }
    // The urgent requests come first.
    EXPECT_EQ(grid.TextMatrix(1, 12).trimmed(), QStringLiteral("STAT"));
    // Column 12 holds the priority. The two STAT rows must sort to rows 1 and 2, ahead of the
    // rest.
    EXPECT_EQ(grid.TextMatrix(2, 12).trimmed(), QStringLiteral("STAT"));

    // The refresh reloads the same rows without highlighting. Column 1 is then neither green nor
    // bold on any row, STAT rows included.
    list.RefreshRequests();
    for (const Case& c : table) {
        const int r = rowOf(grid, 2, QString::fromLatin1(c.idNum));
        EXPECT_NE(grid.cellBackColor(r, 1).name(), kGreen) << c.priority;
        EXPECT_FALSE(grid.cellFontBold(r, 1)) << c.priority;
    }
}

TEST_F(WardRequests, NamesNursesAndHeadingsAreShownWhole)
{
    // Shown and events processed so layout runs and the column widths can be measured against
    // their texts.
    frmListRequest list(context());
    list.show();
    QApplication::processEvents();
    ASSERT_FALSE(list.closedEmpty());
    // Its columns together are wider than the window, which keeps its
    // designed size: the list scrolls sideways, and no text is cut.
    QStringList cut = testkit::CutTexts(list);
    // The one allowed entry is the grid scrolling sideways. Any other entry names a cut text, and
    // joining them makes the failure list every one.
    cut.removeAll(QStringLiteral("grdRequest: scrolls sideways"));
    EXPECT_EQ(cut.join(u'\n').toStdString(), "");
}

TEST_F(WardRequests, NothingPendingClosesTheListUnseenWithoutAMessage)
{
    // Marks every pending line done, so the request list has nothing to show.
    conn().exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'X' WHERE RecordStatus = ''"));
    frmListRequest list(context());
    list.Form_Load();
    // closedEmpty plus the hidden window show the list closed itself during Form_Load. The empty
    // shown list proves no message box came up.
    EXPECT_TRUE(list.closedEmpty());
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(script->shown().empty());

    // The referral list stays open, empty.
    frmListReferral referrals(context());
    // The referral list, by contrast, loads with only its header row.
    referrals.Form_Load();
    EXPECT_EQ(referrals.grdRequest->Rows(), 1);
}

// ---------------------------------------------------------------- processing

TEST_F(WardRequests, ProcessingLoadsEveryLineIntoAChartInRequestModeWithAnEmptyRowAfter)
{
    // A request of three lines: an exam, a stock line and one more exam.
    const QString request = requestOf(cases::OpenWardB);
    // Copies each PT line of the request under CommID + 900000 to keep keys distinct. Each copy
    // becomes code 1001, quantity 2 at 150, amount 300, and ends up as the last loaded line in the
    // chart.
    conn().exec(QStringLiteral(
        "INSERT INTO station.tbNurseCommunicationFile (CommID, RequestNum, IdNum, HospNum, RevenueID, ItemID, Description, "
        "Quantity, Price, Amount, WithItems, OpenPrice, SearchInventory, RequestDate, Priority, RecordStatus, IsCash, "
        "DoctorID, DoctorName) SELECT CommID + 900000, RequestNum, IdNum, HospNum, 'PT', '1001', 'HOT PACK', 2, 150, 300, "
        "'Y', 'N', 0, RequestDate, Priority, '', 0, DoctorID, DoctorName FROM station.tbNurseCommunicationFile "
        "WHERE RequestNum = ? AND RevenueID = 'PT'"),
                {request});
    frmListRequest list(context());
    list.Form_Load();
    list.grdRequest->setRow(rowOf(*list.grdRequest, 1, request));
    // Column 14 holds the doctor's name the chart is expected to copy into its doctor box.
    const QString doctorName = list.grdRequest->TextMatrix(list.grdRequest->Row(), 14);

    bool shown = false;
    // The chart opens modally inside ProcessRequest, so its checks run here while it is open.
    // Returning Rejected closes it without saving.
    script->answerModal([&](QDialog& d) {
        auto& w = dynamic_cast<frmFinal&>(d);
        shown = true;
        auto& grid = w.panel->grid();
        // Three request lines plus one trailing empty row for new entries make four data rows.
        EXPECT_EQ(grid.DataRows(), 4);
        for (int r = 1; r <= 3; ++r)
            EXPECT_FALSE(grid.GridRow(r).isEmpty()) << r;
        EXPECT_TRUE(grid.GridRow(4).isEmpty());
        EXPECT_EQ(grid.GridRow(3).Code, QStringLiteral("1001"));
        EXPECT_EQ(grid.GridRow(3).Amount, his::db::Money::fromWhole(300));
        EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtDoctor"))->text(), doctorName);
        EXPECT_EQ(w.SSTab1->currentIndex(), 2);
        EXPECT_TRUE(w.context().RequestMode);
        EXPECT_EQ(w.context().RequestNums, QStringList{request});
        EXPECT_EQ(w.context().IdNum, QString::fromLatin1(cases::OpenWardB));
        // The one chart on the request-list road: it closes after its save.
        EXPECT_TRUE(w.context().OpenedFromRequestList);
        EXPECT_TRUE(Values().blnOpenedFromRequestList);
        return int(QDialog::Rejected);
    });
    // After the modal returns, the request-list flag is cleared. Request mode and the current
    // admission stay set in the program values, and the list has hidden itself.
    list.ProcessRequest();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Values().blnOpenedFromRequestList);
    EXPECT_TRUE(Values().blnRequestMode);
    EXPECT_EQ(Values().strCurrentIdNum, QString::fromLatin1(cases::OpenWardB));
    EXPECT_FALSE(list.isVisible());
}

// Two passes on different admissions, so the first pass's save cannot touch the second's request.
TEST_F(WardRequests, ARequestHandledElsewhereMeanwhileIsNeverChargedTwice)
{
    // One workstation saves the request; the other had it loaded too.
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "charged elsewhere first" : "charged here");
        const QString request = requestOf(elsewhere ? cases::OpenNur : cases::OpenWardA);
        const QString idNum = QString::fromLatin1(elsewhere ? cases::OpenNur : cases::OpenWardA);
        frmListRequest list(context());
        list.Form_Load();
        list.grdRequest->setRow(rowOf(*list.grdRequest, 1, request));
        // Counts the admission's charges with Source 'R'. It is taken before and after the save.
        const auto charged = [&] {
            return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE IdNum = ? AND Source = 'R'"),
                                 {idNum}).toLongLong();
        };
        const long long before = charged();
        script->answerModal([&](QDialog& d) {
            auto& w = dynamic_cast<frmFinal&>(d);
            // Runs the chart's deferred load, which fills the grid from the request. It must come
            // before the save.
            w.Timer1_Timer();
            if (elsewhere)
                his::db::station::sp_PT_UpdateRecordstatus(conn(), idNum);
            script->answer(MsgBoxResult::OK);
            w.Command1_Click();
            return int(QDialog::Accepted);
        });
        list.ProcessRequest();
        // Either way the request ends 'X'. Charges rise only on the pass where nothing got there
        // first. The other pass gets the no-longer-pending message and charges nothing.
        EXPECT_EQ(statusOf(request), QStringLiteral("X"));
        if (elsewhere) {
            EXPECT_EQ(charged(), before);
            EXPECT_TRUE(script->lastText().contains(his::db::station::NoLongerPending()));
        } else {
            EXPECT_GT(charged(), before);
            EXPECT_EQ(script->lastText(), QStringLiteral("Transactions Successfully Saved!"));
        }
        // Clears recorded messages so the next pass's lastText holds only its own.
        script->clearShown();
    }
}

TEST_F(WardRequests, ARequestArrivingWhileTheChartIsOpenStaysPending)
{
    const QString request = requestOf(cases::OpenWardA);
    const QString idNum = QString::fromLatin1(cases::OpenWardA);
    // Number of a request inserted after the chart has loaded. It copies the first line of the
    // open request, so the chart never held it.
    const QString late = QStringLiteral("PTLATE1");
    frmListRequest list(context());
    list.Form_Load();
    list.grdRequest->setRow(rowOf(*list.grdRequest, 1, request));
    script->answerModal([&](QDialog& d) {
        auto& w = dynamic_cast<frmFinal&>(d);
        w.Timer1_Timer();
        // The ward sends another request for this patient before the save.
        conn().exec(QStringLiteral(
                        "INSERT INTO station.tbNurseCommunicationFile (CommID, RequestNum, IdNum, HospNum, RevenueID, "
                        "ItemID, Description, Quantity, Price, Amount, WithItems, OpenPrice, SearchInventory, "
                        "RequestDate) SELECT (SELECT MAX(CommID) + 1 FROM station.tbNurseCommunicationFile), ?, IdNum, "
                        "HospNum, RevenueID, ItemID, Description, Quantity, Price, Amount, WithItems, OpenPrice, "
                        "SearchInventory, RequestDate FROM station.tbNurseCommunicationFile WHERE RequestNum = ? "
                        "AND IdNum = ? ORDER BY CommID LIMIT 1"),
                    {late, request, idNum});
        script->answer(MsgBoxResult::OK);
        w.Command1_Click();
        return int(QDialog::Accepted);
    });
    list.ProcessRequest();
    EXPECT_EQ(script->lastText(), QStringLiteral("Transactions Successfully Saved!"));
    // The save closes only the request the chart loaded. The late one still reads empty, so it
    // stays pending.
    EXPECT_EQ(statusOf(request), QStringLiteral("X"));
    EXPECT_EQ(statusOf(late), QString());
}

TEST_F(WardRequests, NoLinesOrAnOpenChartWindowOpenNothing)
{
    const QString request = requestOf(cases::OpenWardA);
    frmListRequest list(context());
    list.Form_Load();
    list.grdRequest->setRow(rowOf(*list.grdRequest, 1, request));

    // A chart window already open keeps its own patient; the request waits.
    auto& open = this->open(QString::fromLatin1(cases::OpenWardC));
    open.show();
    script->answer(MsgBoxResult::OK);
    list.ProcessRequest();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("A Clinical Procedures window is open.")));
    EXPECT_FALSE(Values().blnRequestMode);
    open.hide();

    // The lines were revoked elsewhere: nothing opens, the list is read again.
    conn().exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'R' WHERE RequestNum = ?"),
                {request});
    script->answer(MsgBoxResult::OK);
    list.ProcessRequest();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("This request has no lines left to charge")));
    EXPECT_FALSE(Values().blnRequestMode);
    EXPECT_TRUE(script->shown(DialogKind::Modal).empty());
}

// ---------------------------------------------------------------- revoke, accept

TEST_F(WardRequests, RevokeFromEitherListAuditsOnlyFromTheRequestListAndOnlyOnce)
{
    struct Case {
        const char* idNum;
        bool referralList;
    };
    // Revoking from the request list writes one audit row; revoking from the referral list writes
    // none.
    for (const Case c : {Case{cases::OpenWardA, false}, Case{cases::OpenIcu, true}}) {
        SCOPED_TRACE(c.referralList ? "referral list" : "request list");
        const QString request = requestOf(c.idNum);
        // Either window is held through the PendingWardList base, so one code path clicks Revoke
        // on both.
        std::unique_ptr<charging::chart::PendingWardList> list;
        if (c.referralList) {
            auto* l = new frmListReferral(context());
            l->Form_Load();
            list.reset(l);
        } else {
            auto* l = new frmListRequest(context());
            l->Form_Load();
            list.reset(l);
        }
        // A second workstation shows the same row.
        frmListRequest other(context());
        other.Form_Load();
        other.grdRequest->setRow(rowOf(*other.grdRequest, 1, request));

        list->grdRequest->setRow(rowOf(*list->grdRequest, 1, request));
        script->answer(MsgBoxResult::OK);
        list->Toolbar1_ButtonClick(QStringLiteral("Revoke"));
        EXPECT_EQ(script->lastText(), QStringLiteral("Record Successfully Revoked"));
        EXPECT_EQ(statusOf(request), QStringLiteral("R"));
        // The exact remark, spaces included, that the request list writes. The count stays the
        // same after the refused revoke below, so a refusal writes no audit.
        const QString audit = QStringLiteral("Revoke Communication Request : %1( %2 ) ").arg(QString::fromLatin1(c.idNum), request);
        EXPECT_EQ(audits(audit), c.referralList ? 0 : 1);

        script->answer(MsgBoxResult::OK);
        // The stale window's revoke is refused, and the message carries the no-longer-pending
        // text.
        other.RevokeRequest();
        EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The request was not revoked.")));
        EXPECT_TRUE(script->lastText().contains(his::db::station::NoLongerPending()));
        EXPECT_EQ(audits(audit), c.referralList ? 0 : 1);
    }
}

TEST_F(WardRequests, AcceptingAReferralRecordsItOnceAndLeavesRequestModeOff)
{
    const QString request = requestOf(cases::OpenHmo);
    frmListReferral list(context());
    list.Form_Load();
    // Columns 7 and 9 report the widths 1000 and 1250.
    EXPECT_EQ(list.grdRequest->GivenColWidth(7), 1000);
    EXPECT_EQ(list.grdRequest->GivenColWidth(9), 1250);
    frmListReferral other(context());
    other.Form_Load();
    other.grdRequest->setRow(rowOf(*other.grdRequest, 1, request));

    list.grdRequest->setRow(rowOf(*list.grdRequest, 1, request));
    script->answer(MsgBoxResult::OK);
    // Accepting sets the request to 'A' and records the employee on the referral row. Request mode
    // stays off because no chart opens.
    list.AcceptReferral();
    EXPECT_EQ(script->lastText(), QStringLiteral("Referral Successfully Saved."));
    EXPECT_EQ(statusOf(request), QStringLiteral("A"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT AcceptedBy FROM clinical_area.tbPTReferral WHERE RequestNum = ?"),
                            {request}).toString(), employee);
    EXPECT_FALSE(Values().blnRequestMode);

    script->answer(MsgBoxResult::OK);
    // The second list still shows the row; its accept is refused with the no-longer-pending text.
    other.AcceptReferral();
    EXPECT_TRUE(script->lastText().contains(his::db::station::NoLongerPending()));
}

TEST_F(WardRequests, TheViewListsAcceptedReferralsAndReloadsOnTheStartDateOnly)
{
    frmViewReferral view(context());
    view.Form_Load();
    // Both dates start at the current date.
    EXPECT_EQ(view.txtStartDAte->date(), QDate::currentDate());
    EXPECT_EQ(view.txtEndDate->date(), QDate::currentDate());
    const int today = view.grdReferral->Rows();
    // The demo's referral was accepted the day before the demo's today.
    const QDate accepted = testkit::TestDatabase::demoOptions().today.addDays(-1);
    // Moving only the end date back leaves the rows as they were, so changing it triggers no
    // reload.
    view.txtEndDate->setDate(accepted);
    EXPECT_EQ(view.grdReferral->Rows(), today);
    // Moving the start date to the acceptance day reloads: the one referral, for OpenWardE, under
    // the header.
    view.txtStartDAte->setDate(accepted);
    ASSERT_EQ(view.grdReferral->Rows(), 2);
    EXPECT_EQ(view.grdReferral->TextMatrix(1, 2), QString::fromLatin1(cases::OpenWardE));
    // A search no name matches leaves only the header row.
    view.txtSearch->setText(QStringLiteral("ZZZ"));
    view.cmdSearch_Click();
    EXPECT_EQ(view.grdReferral->Rows(), 1);
}

// ---------------------------------------------------------------- free-typed requests

class FreeTyped : public WardRequests {
protected:
    // Shadows the base statusOf. Free-typed requests keep their status in the request-link table:
    // 'P', then 'X' or 'R' in these tests.
    QString statusOf(const QString& number)
    {
        return conn().scalar(QStringLiteral("SELECT Status FROM station.tbNursePTRequestLink WHERE RequestNum = ?"), {number})
            .toString();
    }
    // The validation dialog accepts `user`, with a reason when it asks one.
    void validates(const QString& user, const QString& reason = {})
    {
        // user and reason are copied because the lambda runs later, inside the action. An empty
        // user rejects the dialog, as a cancelled validation. The reason is set only when the
        // validation mode is 1.
        script->answerModal([user, reason](QDialog&) {
            Values().strValidatedUserID = user;
            if (Values().intValidationMode == 1)
                Values().strCancelReason = reason;
            return user.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
    }
    QString choose(frmNurseManualRequest& list, const char* idNum)
    {
        // Column 3 holds the admission or visit number; column 1 holds the request number that is
        // returned.
        const int r = rowOf(*list.grdRequest, 3, QString::fromLatin1(idNum));
        list.grdRequest->setRow(r);
        return list.grdRequest->TextMatrix(r, 1);
    }
};

TEST_F(FreeTyped, ListsPendingRequestsOfAdmissionsAndVisits)
{
    frmNurseManualRequest list(context());
    list.Form_Load();
    // Three pending requests plus the header row.
    EXPECT_EQ(list.grdRequest->Rows(), 4);  // three pending, the header
    EXPECT_EQ(list.grdRequest->TextMatrix(0, 1), QStringLiteral("No."));
    EXPECT_GT(rowOf(*list.grdRequest, 3, QString::fromLatin1(cases::CompanyVisit)), 0);
    EXPECT_EQ(list.grdRequest->GivenColWidth(4), 4000);
}

TEST_F(FreeTyped, ProcessAndRevokeChangeOnlyAPendingRequest)
{
    frmNurseManualRequest list(context());
    list.Form_Load();
    frmNurseManualRequest other(context());
    other.Form_Load();

    // P to X: the form is previewed, the list read again.
    const QString processed = choose(list, cases::OpenWardA);
    // Both windows select the same request, so the second can later try to revoke it once the
    // first has processed it.
    choose(other, cases::OpenWardA);
    validates(QStringLiteral("0002"));
    // One OK answers the saved message; the Rejected modal answers the print preview.
    script->answer(MsgBoxResult::OK).answerModal(QDialog::Rejected);
    list.Toolbar1_ButtonClick(QStringLiteral("Process"));
    EXPECT_EQ(statusOf(processed), QStringLiteral("X"));
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Record Successfully Saved")});
    EXPECT_EQ(script->shown().back().title, QStringLiteral("Print Request Form"));
    // On reload the processed request drops from the list, four rows down to three.
    EXPECT_EQ(list.grdRequest->Rows(), 3);

    // X to R from a workstation that still shows it: refused.
    validates(QStringLiteral("0001"), QStringLiteral("Duplicate"));
    script->answer(MsgBoxResult::OK);
    // Refused because the request is already 'X'. The status is unchanged, and the validation mode
    // is back to 0 even on refusal.
    other.RevokeManualRequest();
    EXPECT_EQ(statusOf(processed), QStringLiteral("X"));
    EXPECT_TRUE(script->lastText().contains(his::db::station::NoLongerPending()));
    EXPECT_EQ(Values().intValidationMode, 0);

    // P to R with the reason.
    const QString revoked = choose(list, cases::OpenPicu);
    validates(QStringLiteral("0001"), QStringLiteral("Patient transferred"));
    script->answer(MsgBoxResult::OK);
    list.RevokeManualRequest();
    EXPECT_EQ(statusOf(revoked), QStringLiteral("R"));
    EXPECT_EQ(script->lastText(), QStringLiteral("Record Successfully Revoked"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT RevokeReason FROM station.tbNursePTRequestLink WHERE RequestNum = ?"),
                            {revoked}).toString(), QStringLiteral("Patient transferred"));
    EXPECT_EQ(Values().intValidationMode, 0);

    // Validation cancelled: nothing changes, nothing is said.
    const QString waiting = choose(list, cases::CompanyVisit);
    script->clearShown();
    // An empty user makes the validation reject. The action then stops without a message and the
    // status stays 'P'.
    validates(QString());
    list.ProcessManualRequest();
    EXPECT_EQ(statusOf(waiting), QStringLiteral("P"));
    EXPECT_TRUE(script->texts().isEmpty());

    // Cancel on the double-click question closes the list.
    list.show();
    // Answering Cancel to the double-click question hides the list, and the request stays 'P'.
    script->answer(MsgBoxResult::Cancel);
    list.grdRequest_DblClick();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(statusOf(waiting), QStringLiteral("P"));
}

// ---------------------------------------------------------------- packages

TEST_F(WardRequests, PackageDetailsAndSlipValuesAreTrimmedAsEachNeeds)
{
    frmListOfPackage list(context());
    list.Form_Load();
    // Before any row is clicked, the detail labels show placeholders in angle brackets.
    EXPECT_EQ(list.lblDetails[0]->text(), QStringLiteral("<Hospnum>"));
    // Two lines of one slip plus the header row.
    ASSERT_EQ(list.grdRequest->Rows(), 3);  // two lines of one slip wait for it
    // Column 10 is width 1, yet its value still feeds detail label 6.
    EXPECT_EQ(list.grdRequest->ColWidth(10), 1);
    // Padding put into the name cell shows that the click handler trims it before adding the
    // brackets.
    list.grdRequest->setTextMatrix(1, 3, QStringLiteral("  CRUZ, ANA  "));
    list.grdRequest->setRow(1);
    list.grdRequest_Click();
    EXPECT_EQ(list.lblDetails[2]->text(), QStringLiteral("<CRUZ, ANA>"));
    EXPECT_EQ(list.lblDetails[6]->text(), QStringLiteral("<") + list.grdRequest->TextMatrix(1, 10) + QStringLiteral(">"));

    // Only fields 1, 9 and 12 of a 13-field row are set. Fields 9 and 1 lose their trailing spaces
    // but keep one leading space. Field 12 loses both. PT comes from the method, and the context's
    // name, company and address follow.
    QStringList fields(13);
    fields[1] = QStringLiteral(" 100001  ");
    fields[9] = QStringLiteral(" C12P  ");
    fields[12] = QStringLiteral("  REHAB PACKAGE ");
    const QVariantList slip = frmListOfPackage::SlipParams(context(), fields);
    EXPECT_EQ(slip, (QVariantList{QStringLiteral(" C12P"), QStringLiteral(" 100001"), QStringLiteral("PT"),
                                  QStringLiteral("REHAB PACKAGE"), QStringLiteral("DELA CRUZ, JUAN"),
                                  QStringLiteral("GENERAL HOSPITAL"), QStringLiteral("1 MAIN ST.")}));
    // The audit text keeps both values exactly as given, spaces included.
    EXPECT_EQ(frmListOfPackage::PrintAuditText(QStringLiteral(" 0000001 "), QStringLiteral(" C12P ")),
              QStringLiteral("Print Package for Patient: 0000001 ( C12P ) "));
}

TEST_F(WardRequests, APackageLineIsStampedOnlyAfterItsSlipWasExported)
{
    // Export target; the directory and the file in it are removed when it goes out of scope.
    QTemporaryDir dir;
    frmListOfPackage list(context());
    list.Form_Load();
    ASSERT_EQ(list.grdRequest->Rows(), 3);
    list.grdRequest->setRow(1);
    const QString line = list.grdRequest->TextMatrix(1, 12);
    // A line counts as stamped once its print date is no longer null.
    const auto stamped = [&] {
        return !conn().scalar(QStringLiteral("SELECT RequestPrintDate FROM station.tbNurseLogBook WHERE RequestNum = ?"), {line})
                    .isNull();
    };

    // Closing the viewer without printing stamps nothing. The title confirms the slip preview was
    // the dialog shown.
    script->answerModal(QDialog::Rejected);  // the viewer closed unprinted
    list.Toolbar1_ButtonClick(QStringLiteral("Print"));
    EXPECT_FALSE(stamped());
    EXPECT_EQ(script->shown().back().title, QStringLiteral("Print ChargeSlip"));

    script->answerModal([&](QDialog& d) {
        // The save-file answer is queued before viewer option 2 is clicked, so the export writes
        // into the temporary directory. Only that export stamps the date and employee and writes
        // one audit row.
        script->answerSaveFile(dir.filePath(QStringLiteral("slip.rtf")));
        dynamic_cast<shared::frmReportViewer&>(d).imgOption_Click(2);
        return int(QDialog::Rejected);
    });
    list.PrintPackageSlip();
    EXPECT_TRUE(stamped());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT RequestPrintedBy FROM station.tbNurseLogBook WHERE RequestNum = ?"), {line})
                  .toString(), employee);
    EXPECT_EQ(audits(QStringLiteral("Print Package for Patient: %")), 1);
    // It stays listed until the next refresh.
    EXPECT_EQ(list.grdRequest->Rows(), 3);
    // Only a refresh drops the printed line, three rows down to two, and resets the details to
    // their placeholders.
    list.RefreshPackages();
    EXPECT_EQ(list.grdRequest->Rows(), 2);
    EXPECT_EQ(list.lblDetails[4]->text(), QStringLiteral("<Package Name>"));
}


// ---------------------------------------------------------------- chart keys

TEST_F(WardRequests, F11PassesTheFourteenValuesOfThePatientInView)
{
    // Values an earlier patient left behind never reach the statement.
    Values().strAccountCompany = QStringLiteral("EARLIER COMPANY");
    // Values an earlier patient left in the program values. The statement must take its own from
    // the database and ignore these.
    Values().strPatientAddress = QStringLiteral("EARLIER ADDRESS");
    Values().strAdmissionDate = QStringLiteral("01/01/2000 08:00:00 AM");
    Values().strMTSServer = QStringLiteral("MTS");
    // Runs for an admission and for a company visit. Which table holds a patient's admission date
    // depends on that kind.
    for (const char* id : {cases::OpenWardA, cases::CompanyVisit}) {
        SCOPED_TRACE(id);
        const QString idNum = QString::fromLatin1(id);
        const auto values = charging::chart::StatementOfAccountParams(
            conn(), {idNum, hospNumOf(idNum), QStringLiteral("PATIENT"), QStringLiteral("401")}, QStringLiteral("MTS"));
        ASSERT_EQ(values.size(), 14);
        EXPECT_EQ(values[0].toString(), idNum);
        EXPECT_EQ(values[1].toString(), QStringLiteral("MTS"));
        EXPECT_EQ(values[2].toString(), QStringLiteral("PATIENT"));
        EXPECT_NE(values[3].toString(), QStringLiteral("EARLIER ADDRESS"));
        EXPECT_FALSE(values[3].toString().isEmpty());
        EXPECT_NE(values[5].toString(), QStringLiteral("EARLIER COMPANY"));
        EXPECT_EQ(values[6].toString(), hospNumOf(idNum));
        // An id ending in B is read from the out-patient table, others from the patient table.
        // Only the leading MM/dd/yyyy date is compared.
        EXPECT_TRUE(values[7].toString().startsWith(
            (idNum.endsWith(QLatin1Char('B'))
                 ? conn().scalar(QStringLiteral("SELECT AdmDate FROM patient_data.tbOutPatient WHERE IdNum = ?"), {idNum})
                 : conn().scalar(QStringLiteral("SELECT AdmDate FROM patient_data.tbPatient WHERE IdNum = ?"), {idNum}))
                .toDateTime()
                .toString(QStringLiteral("MM/dd/yyyy"))));
        EXPECT_EQ(values[9].toString(), QStringLiteral("401"));
        for (int i : {10, 11, 12})
            EXPECT_EQ(values[i], QVariant(QString())) << i;
        const auto total = conn().scalar(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM billing.tbBillCharges WHERE IdNum = ?"),
                                         {idNum});
        // The last value is the sum of all the admission's charges as Money, 0 when there are
        // none.
        EXPECT_EQ(values[13].value<his::db::Money>(), his::db::Money::fromVariant(total));
    }

    // The key itself previews the report for the window's patient.
    auto& w = open(QString::fromLatin1(cases::OpenWardA));
    script->clearShown();
    script->answerModal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("StatementOfAccountPatientsLedger"));
        return int(QDialog::Rejected);
    });
    // 122 is the key code the test name calls F11. Exactly one dialog, the report preview, is
    // shown.
    w.Form_KeyDown(122);
    EXPECT_EQ(script->shown().size(), 1u);
}

TEST_F(WardRequests, F5RunsTheDeferredLoadAgainAndARequestChartCanSaveOnceMore)
{
    // A request-mode chart with both save buttons disabled, as after an earlier save.
    auto context = contextFor(QString::fromLatin1(cases::OpenWardA));
    context.RequestMode = true;
    auto& w = open(context);
    w.cmdSave->setEnabled(false);
    w.Command1->setEnabled(false);
    // 116, named F5 in the test name, restarts the timer. Running its handler re-enables both save
    // buttons.
    w.Form_KeyDown(116);
    EXPECT_TRUE(w.Timer1->isActive());
    w.Timer1_Timer();
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.Command1->isEnabled());
    w.Form_KeyDown(120);  // any other key: nothing
    // The timer is inactive after its handler ran, and the other key does not start it again.
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(WardRequests, F10AsksTheDiagnosisCodeSearchToValidate)
{
    // A search object that counts its validation calls and always accepts.
    struct CountingSearch : his::components::ICDCodeSearch {
        int calls = 0;
        bool ValidateICDCode() override { return ++calls, true; }
    } search;
    // Put where the chart reads it, and reset to null at the end so later tests cannot reach this
    // local after it is destroyed.
    Values().objICDCodeSearch = &search;
    auto& w = open(QString::fromLatin1(cases::OpenWardA));
    script->clearShown();
    // 121, named F10 in the test name, calls the validation once, starts no timer and shows no
    // dialog.
    w.Form_KeyDown(121);
    EXPECT_EQ(search.calls, 1);
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(script->shown().empty());
    Values().objICDCodeSearch = nullptr;
}

} // namespace
} // namespace ward_requests_test
