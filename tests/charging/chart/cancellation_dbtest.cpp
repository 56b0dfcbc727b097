// Cancelling a posted charge: one transaction with its logbook mark, its
// reversal (or stock movement) and its audit entry, on each database engine.
#include "chart_support.h"
#include "posting_support.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/lists/ChargeCancellation.h"
#include "charging/chart/lists/frmListCharges.h"
#include "cash/AssessmentSave.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "receivables/ReceivableCancellation.h"
#include "shared/report/ReportService.h"
#include "his/dberror/DbError.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/ChargeLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormTimer.h"
#include "testkit/HeldKeys.h"
#include "testkit/ShownWhole.h"
#include "testkit/WidestTexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <iostream>

namespace posting_test {
namespace {

using charging::chart::CancelCharge;
using charging::chart::CancellationActor;
using charging::chart::CancellationWay;
using charging::chart::ChargeListContext;
using charging::chart::ChargeReversal;
using charging::chart::ChargeToCancel;
using charging::chart::CheckCancellation;
using his::db::Money;
using testkit::HeldKeyRepeats;
using platform::ui::KeyStroke;
using platform::ui::SendKeyStroke;
using his::db::Quantity;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

// Fixture helpers that post charges to one open admission and snapshot every table a cancellation
// touches.
class CancellationDb : public chart_test::ChartDb {
protected:
    // An open admission the demo posted nothing to.
    QString ward()
    {
        // The lookup runs once per fixture instance and is cached. Unlike the concurrency test, it
        // also requires DcrDate to be null.
        if (m_ward.isEmpty())
            m_ward = conn().scalar("SELECT p.IdNum FROM patient_data.tbPatient p WHERE p.BillingDate IS NULL "
                                   "AND p.DcrDate IS NULL AND NOT EXISTS (SELECT 1 FROM billing.tbBillCharges c "
                                   "WHERE c.IdNum = p.IdNum) ORDER BY p.IdNum LIMIT 1")
                         .toString();
        return m_ward;
    }
    QString m_ward;
    // Posts a service line (1001 x2 at 1,250.00) and a stock line (SUP001
    // x2 at 85.75) under one slip; returns the slip.
    QString postTwo()
    {
        const auto out = charging::chart::PostCharges(
            conn(), Input(conn(), ward(),
                          {Row("PT", "1001", "HOT PACK", "2", "1250.00"),
                           Row("CS", "SUP001", "ELASTIC BANDAGE", "2", "85.75", "CSR", "SUP001")}));
        return out.ChargeSlipNo;
    }
    // Finds the charge in the PT list procedure's rows by slip (column 5) and item (column 1). It
    // builds the cancellation from the listed department, quantity and amount (columns 0, 3 and
    // 4), so the amount keeps its display format, such as "1,250.00". When the charge is not
    // listed, it records a failure and returns an empty charge.
    ChargeToCancel listed(const QString& slip, const QString& item)
    {
        const auto rows = his::db::clinical_area::List_All_PTCharges(conn(), hospNumOf(ward()), ward(), "PT");
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.text(r, 5) == slip && rows.text(r, 1) == item)
                return {hospNumOf(ward()), ward(), rows.text(r, 0), item, rows.text(r, 3), rows.text(r, 4), slip};
        ADD_FAILURE() << "not listed: " << slip.toStdString() << " " << item.toStdString();
        return {};
    }
    CancellationActor actor(const char* employee = cases::ChargeClerk)
    {
        return {QString::fromLatin1(employee), QStringLiteral("I"), QStringLiteral("401")};
    }
    // A snapshot with a defaulted ==, so a refused or failed cancellation can be checked as
    // leaving all five values exactly as they were.
    struct State {
        QString logbook;
        long long ledgerLines = 0, stockMoves = 0, audits = 0;
        Money net;
        bool operator==(const State&) const = default;
    };
    State state(const QString& slip, const QString& item)
    {
        State s;
        s.logbook = conn().scalar("SELECT ResultStatus FROM clinical_area.tbptlogbook WHERE refnum = ? AND ptexamid = ?",
                                  {slip, item}).toString();
        s.ledgerLines = conn().scalar("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND ItemID = ?",
                                      {slip, item}).toLongLong();
        s.stockMoves = conn().scalar("SELECT COUNT(*) FROM inventory.tbStockCard WHERE RefNum = ? AND ItemID = ?",
                                     {slip, item}).toLongLong();
        s.audits = conn().scalar("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks = ?",
                                 {charging::chart::CancellationAuditText(slip, item)}).toLongLong();
        const auto v = his::db::clinical_area::sp_VerifyPT_Charges(conn(), ward(), item, slip);
        // A slip with no verified row gives a default Money, which the tests compare with zero.
        s.net = v.isEmpty() ? Money() : Money::fromVariant(v.value(0, 0));
        return s;
    }
};

TEST_F(CancellationDb, TableOfCancellations)
{
    const QString slip = postTwo();
    struct Case {
        const char* name;
        const char* item;
        const char* deptCell;    // nullptr: as listed
        bool expectCharging;     // the charging procedure is called
        const char* reversedAmount;
        const char* reversedQty;
        const char* revenue;
        long long audits, stockMoves;
    };
    // The service line goes through PostReversal, leaving one audit entry and no stock move. The
    // stock line bypasses it and leaves two stock-card rows: the posting's issue and the return.
    // The listed "1,250.00" must reach the procedure as 1250.00.
    const Case cases_[] = {
        {"service charge, amount with a grouping comma", "1001", nullptr, true, "-1250.00", "-2.000", "PT", 1, 0},
        {"stock item", "SUP001", nullptr, false, "-85.75", "-2.000", "CS", 0, 2},
    };
    for (const Case& c : cases_) {
        SCOPED_TRACE(c.name);
        ChargeToCancel charge = listed(slip, QString::fromLatin1(c.item));
        if (c.deptCell)
            charge.Department = QString::fromLatin1(c.deptCell);
        int chargingCalls = 0;
        ChargeReversal sent;
        CancellationWay way = CancellationWay::ChartWindow();
        // The original PostReversal is captured by value before it is replaced, so the wrapper can
        // count and record the reversal and still post it.
        const auto post = way.PostReversal;
        way.PostReversal = [&](his::db::Connection& cn, const ChargeReversal& r) {
            ++chargingCalls;
            sent = r;
            post(cn, r);
        };
        // An empty optional means the check raises no objection.
        EXPECT_FALSE(CheckCancellation(conn(), charge, actor(), way).has_value());
        CancelCharge(conn(), charge, actor(), way);

        EXPECT_EQ(chargingCalls, c.expectCharging ? 1 : 0);
        if (c.expectCharging) {
            EXPECT_EQ(sent.TransType, QStringLiteral("C"));
            EXPECT_EQ(sent.Amount.toString(), QStringLiteral("1250.00"));
            EXPECT_EQ(sent.Quantity.toString(), QStringLiteral("2.000"));
            EXPECT_EQ(sent.ChargeSlip, slip);
            EXPECT_EQ(sent.UserID, QString::fromLatin1(cases::ChargeClerk));
            EXPECT_EQ(sent.PatientType, QStringLiteral("I"));
            EXPECT_EQ(sent.RoomID, QStringLiteral("401"));
            EXPECT_EQ(sent.Department, QStringLiteral("PT"));
        }
        const auto rev = conn().query("SELECT Amount, Quantity, RevenueID, TransType, ReversalOf FROM billing.tbBillCharges "
                                      "WHERE ChargeSlip = ? AND ItemID = ? AND TransType = 'C'",
                                      {slip, QString::fromLatin1(c.item)});
        ASSERT_EQ(rev.rowCount(), 1);
        EXPECT_EQ(Money::fromVariant(rev.value(0, "Amount")).toString(), QString::fromLatin1(c.reversedAmount));
        EXPECT_EQ(Quantity::fromVariant(rev.value(0, "Quantity")).toString(), QString::fromLatin1(c.reversedQty));
        EXPECT_EQ(rev.text(0, "RevenueID"), QString::fromLatin1(c.revenue));
        // The reversal row must point back at the line it reverses.
        EXPECT_FALSE(rev.value(0, "ReversalOf").isNull());
        const State s = state(slip, QString::fromLatin1(c.item));
        EXPECT_EQ(s.logbook, QStringLiteral("R"));
        EXPECT_EQ(s.audits, c.audits);
        EXPECT_EQ(s.stockMoves, c.stockMoves);
        EXPECT_TRUE(s.net.isZero());
        // Cancelled: the zero total is refused, and a second cancellation
        // cannot post.
        const auto again = CheckCancellation(conn(), charge, actor(), way);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->Text, QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"));
        EXPECT_THROW(CancelCharge(conn(), charge, actor(), way), his::db::DbError);
        EXPECT_EQ(state(slip, QString::fromLatin1(c.item)), s);
    }
    // After both cases, the slip's stock card holds the SUP001 issue and then its return; the
    // later row by MovementID carries -2.000.
    const auto stock = conn().query("SELECT Quantity FROM inventory.tbStockCard WHERE RefNum = ? ORDER BY MovementID", {slip});
    ASSERT_EQ(stock.rowCount(), 2);
    EXPECT_EQ(Quantity::fromVariant(stock.value(1, 0)).toString(), QStringLiteral("-2.000"));
}

TEST_F(CancellationDb, BlankDepartmentIsSentAsPT)
{
    const QString slip = postTwo();
    ChargeToCancel charge = listed(slip, "1001");
    // A department of spaces alone is treated like a blank one, and the reversal's revenue comes
    // out as PT.
    charge.Department = QStringLiteral("  ");
    CancelCharge(conn(), charge, actor(), CancellationWay::ChartWindow());
    EXPECT_EQ(conn().scalar("SELECT RevenueID FROM billing.tbBillCharges WHERE ChargeSlip = ? AND TransType = 'C'", {slip})
                  .toString(),
              QStringLiteral("PT"));
}

TEST_F(CancellationDb, NoVerifiedRowGoesOnAndAMissingRightIsRefused)
{
    // A slip the verify procedure returns no row for is not refused by the check.
    ChargeToCancel unknown{hospNumOf(ward()), ward(), "PT", "1001", "1", "100.00", "NOSUCHSLIP"};
    EXPECT_FALSE(CheckCancellation(conn(), unknown, actor(), CancellationWay::ChartWindow()).has_value());

    const QString slip = postTwo();
    const ChargeToCancel charge = listed(slip, "1001");
    const State before = state(slip, "1001");
    // StaffTherapist is refused: the check returns a message and CancelCharge throws without
    // writing anything.
    EXPECT_TRUE(CheckCancellation(conn(), charge, actor(cases::StaffTherapist), CancellationWay::ChartWindow()).has_value());
    EXPECT_THROW(CancelCharge(conn(), charge, actor(cases::StaffTherapist), CancellationWay::ChartWindow()),
                 his::db::DbError);
    EXPECT_EQ(state(slip, "1001"), before);
}

TEST_F(CancellationDb, AFailureAfterTheLogbookStepLeavesEverythingAsItWas)
{
    const QString slip = postTwo();
    const ChargeToCancel charge = listed(slip, "1001");
    const State before = state(slip, "1001");
    CancellationWay way = CancellationWay::ChartWindow();
    // The failure is injected after the logbook step. The whole transaction must roll back, and
    // the logbook, empty before, stays empty.
    way.PostReversal = [](his::db::Connection&, const ChargeReversal&) {
        throw his::db::DbError(QStringLiteral("injected"));
    };
    EXPECT_THROW(CancelCharge(conn(), charge, actor(), way), his::db::DbError);
    EXPECT_EQ(state(slip, "1001"), before);
    EXPECT_EQ(before.logbook, QString());
}

// Every road that cancels a charge leaves each total the reports group by
// (doctor, patient type, department, item, room, source …) at nothing for
// it, whatever room or type the cancelling window holds, and the BiMonthly
// report never shows a group without a doctor.
TEST_F(CancellationDb, EveryRoadThatCancelsNetsEachReportedTotalToNothing)
{
    // The requesting doctor goes on the posting. The grouped totals below expect the PF line (item
    // 295) under the default physiatrist and the service line under the requesting doctor.
    const QString requesting = QString::fromLatin1(cases::SecondPhysiatrist);
    const QString feeDoctor = QString::fromLatin1(cases::DefaultPhysiatrist);
    const auto rows = [] {
        return QVector<charging::panel::ChargeGridRow>{Row("PT", "1001", "HOT PACK", "1", "920.00"),
                                                       Row("MD", "295", "(PF) DR. MAGSAYSAY, LEONORA", "1", "800.00")};
    };
    // The patient moved to another room since the charge was posted.
    const CancellationActor moved{QString::fromLatin1(cases::ChiefTherapist), QStringLiteral("I"), QStringLiteral("402")};
    struct Road {
        const char* name;
        std::function<CancellationWay()> way;  // none: the assessment's revoke
    };
    const Road roads[] = {
        {"chart list", [] { return CancellationWay::ChartWindow(); }},
        {"receivable list", [] { return receivables::ReceivableChargesWay(QString::fromLatin1(cases::ChargeClerk)); }},
        {"receivable reprint", [] { return receivables::ReceivableReprintWay(); }},
        {"assessment revoke", nullptr},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The road without a way saves an assessment and revokes it instead of posting and
        // cancelling a charge.
        if (!road.way) {
            cash::AssessmentInput in;
            in.IdNum = ward();
            in.HospNum = hospNumOf(ward());
            in.PatientName = QStringLiteral("DELA CRUZ, JUAN");
            in.Physiatrist = QStringLiteral("DR. RAFAEL ESPIRITU");
            in.DoctorID = requesting;
            in.PostingUserID = QString::fromLatin1(cases::ChiefTherapist);
            in.Rows = rows();
            const auto saved = cash::SaveAssessment(conn(), in);
            ASSERT_EQ(his::db::clinical_area::spGlobal_RevokeAssessment_PT(conn(), saved.RowRefs.first(), moved.EmployeeCode),
                      his::db::clinical_area::RevokeResult::Revoked);
            // What the reports count of an assessment is its lines not revoked.
            EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM billing.tbcashassessment WHERE AssessmentNum = ? "
                                    "AND RevokedAt IS NULL",
                                    {saved.AssessmentNum}).toInt(),
                      0);
            continue;
        }
        charging::chart::PostingInput in = Input(conn(), ward(), rows());
        in.DoctorID = requesting;
        in.DoctorName = QStringLiteral("DR. RAFAEL ESPIRITU");
        const QString slip = charging::chart::PostCharges(conn(), in).ChargeSlipNo;
        const CancellationWay way = road.way();
        for (const char* item : {"1001", "295"})
            CancelCharge(conn(), listed(slip, QString::fromLatin1(item)), moved, way);
        // Groups by every column the reports group by. Each item must come out as one group of two
        // lines, the charge and its reversal, netting to 0. Any column that differed between the
        // two lines would split them into separate groups with non-zero nets. sumCents supplies
        // the engine's own sum expression for Amount.
        const auto totals = conn().query(
            QStringLiteral("SELECT ItemID, COALESCE(DoctorID, '-') AS Doctor, COUNT(*) AS Lines, %1 AS Net "
                           "FROM billing.tbBillCharges WHERE ChargeSlip = ? GROUP BY HospNum, IdNum, PatientType, "
                           "RevenueID, ItemID, Description, RequestNum, RoomID, DoctorID, DoctorName, PostingDept, Source "
                           "ORDER BY ItemID")
                .arg(conn().dialect().sumCents(QStringLiteral("Amount"))),
            {slip});
        QStringList groups;
        for (int r = 0; r < totals.rowCount(); ++r)
            groups << QStringLiteral("%1 %2 x%3 %4").arg(totals.text(r, 0), totals.text(r, 1), totals.text(r, 2),
                                                         totals.text(r, 3));
        EXPECT_EQ(groups, (QStringList{QStringLiteral("1001 %1 x2 0").arg(requesting),
                                       QStringLiteral("295 %1 x2 0").arg(feeDoctor)}));
    }

    // The BiMonthly report of the day: the patient's exams net to nothing
    // under their doctor, and no cancelled line is left without one.
    const QDate today = QDate::currentDate();
    // The report runs over today's date for both bounds, with its queries sent through the test
    // connection.
    auto report = platform::report::Report::open(shared::ReportPath(QStringLiteral("DoctorsCommision.RPT")));
    report->setParameterValues({today, today, QStringLiteral("BIMONTHLY"), QStringLiteral("H"), QStringLiteral("A"),
                                QStringLiteral("P")});
    report->setQueryRunner(shared::ConnectionRunner(&conn()));
    const platform::report::Document doc = report->run();
    QStringList lines;
    for (int p = 0; p < doc.pageCount(); ++p)
        lines += doc.pageLines(p);
    QStringList patientLines;
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QLatin1String("NO DOCTOR RECORDED"))) << line.toStdString();
        if (line.contains(ward()))
            patientLines << line;
    }
    // The admission must appear on exactly one report line, and that line's count and amount must
    // both be zero.
    ASSERT_EQ(patientLines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(patientLines[0].endsWith(QLatin1String(" 0 0.00"))) << patientLines[0].toStdString();
}

class ListWindowDb : public CancellationDb {
protected:
    // Opens the list as the charge clerk for an inpatient in room 401. Form_Load runs before
    // returning, so the grid is filled when the caller gets the window.
    std::unique_ptr<charging::chart::frmListCharges> openList()
    {
        ChargeListContext c;
        c.HospNum = hospNumOf(ward());
        c.IdNum = ward();
        c.PatientType = QStringLiteral("I");
        c.RoomID = QStringLiteral("401");
        c.EmployeeCode = QString::fromLatin1(cases::ChargeClerk);
        c.Connection = &conn();
        auto w = std::make_unique<charging::chart::frmListCharges>(c);
        w->Form_Load();
        return w;
    }
    // Row 0 is the header, so the scan starts at 1. It matches the slip in column 6 and the item
    // in column 2, and returns -1 when no row matches.
    int rowOf(platform::ui::FlexGrid& g, const QString& slip, const QString& item)
    {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 6) == slip && g.TextMatrix(r, 2) == item)
                return r;
        return -1;
    }
};

TEST_F(ListWindowDb, ListsThePatientsChargesAndReloadsAfterACancellation)
{
    const QString slip = postTwo();
    auto w = openList();
    auto& g = *w->mshflexList;
    // The header row plus the two lines postTwo posted.
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(0, 6), QStringLiteral("ChargeSlip #"));
    const int r = rowOf(g, slip, "1001");
    ASSERT_GT(r, 0);
    EXPECT_EQ(g.TextMatrix(r, 5), QStringLiteral("1,250.00"));
    EXPECT_TRUE(w->cmdCancel[0]->isEnabled());
    EXPECT_TRUE(w->txtMessage->isHidden());

    g.setRow(r);
    // The scripted answers are taken in order: Yes to the question, then OK to the success
    // message.
    script->answer(MsgBoxResult::Yes);
    script->answer(MsgBoxResult::OK);
    w->cmdCancel_Click(0);
    const auto texts = script->texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Are you sure you want to Cancel this Charge?"));
    EXPECT_EQ(texts[1], QStringLiteral("Data Successfully Revoked."));
    // After the reload the cancelled line is gone and the selection falls back to the first data
    // row.
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(rowOf(g, slip, "1001"), -1);
    EXPECT_EQ(g.Row(), 1);

    // No: nothing is written.
    const State before = state(slip, "SUP001");
    // Answering No on the double-click path must write nothing and keep both rows.
    script->answer(MsgBoxResult::No);
    w->mshflexList_DblClick();
    EXPECT_EQ(state(slip, "SUP001"), before);
    EXPECT_EQ(g.Rows(), 2);

    // The reload timer is switched on again after the question, but it has
    // no interval: nothing ticks, so nothing keeps a processor busy.
    for (QTimer* t : w->findChildren<QTimer*>())
        EXPECT_FALSE(t->isActive() && t->interval() == 0) << t->objectName().toStdString();
    EXPECT_TRUE(w->tmrTimer->isEnabled());
    EXPECT_FALSE(w->tmrTimer->isActive());
}

TEST_F(ListWindowDb, OneEnterOnTheTopChargeAsksOnceAndCancelsThatChargeAlone)
{
    const QString slip = postTwo();
    auto w = openList();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto& g = *w->mshflexList;
    ASSERT_EQ(g.Rows(), 3);
    g.setRow(1);
    g.setFocus();
    // Both item codes are captured before cancelling, so the test can check that the other line
    // moves up into row 1 untouched.
    const QString chosen = g.TextMatrix(1, 2), other = g.TextMatrix(2, 2);
    const State otherBefore = state(slip, other);

    // Enter, then Enter on the question's Yes and on the message's OK.
    script->answer(MsgBoxResult::Yes);
    script->answer(MsgBoxResult::OK);
    // A real key press on the focused grid, so the Enter handling of the shown window is exercised
    // rather than a direct call to the click handler.
    QTest::keyClick(&g, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(script->texts(), (QStringList{"Are you sure you want to Cancel this Charge?", "Data Successfully Revoked."}));
    EXPECT_EQ(state(slip, chosen).net, Money()) << "the charge chosen is cancelled";
    EXPECT_EQ(state(slip, other), otherBefore);
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 2), other);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_TRUE(w->isVisible());
    w->hide();
}

// Return held for two seconds on the first of three charges: a first press,
// then 50 repeats and the release. Whether the repeats come while the
// question shows or after the user answered it, one charge at most is
// cancelled, and only by the user's own answer.
TEST_F(ListWindowDb, ReturnHeldDownAsksOnceAndCancelsOneChargeAtMost)
{
    struct Case {
        const char* name;
        bool whileAsked;  // the repeats reach the question while it shows
        MsgBoxResult answer;
        int reversals;
    };
    const Case cases[] = {
        {"held through the question, then No", true, MsgBoxResult::No, 0},
        {"held through the question, then Yes", true, MsgBoxResult::Yes, 1},
        {"held after Yes", false, MsgBoxResult::Yes, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same item, 1001, is posted twice with different amounts, so a second, unwanted
        // cancellation could hit the other 1001 line.
        const QString slip = charging::chart::PostCharges(conn(), Input(conn(), ward(),
                                                                         {Row("PT", "1001", "HOT PACK", "1", "960.00"),
                                                                          Row("PT", "1002", "ULTRASOUND", "1", "980.00"),
                                                                          Row("PT", "1001", "HOT PACK", "1", "700.00")}))
                                 .ChargeSlipNo;
        // A reversal is counted as any line of the slip with a negative amount.
        auto reversals = [&] {
            return conn().scalar("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND Amount < 0",
                                 {slip}).toInt();
        };
        auto w = openList();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        auto& g = *w->mshflexList;
        const int listed = g.Rows();
        g.setRow(rowOf(g, slip, QStringLiteral("1001")));
        g.setFocus();

        // Fifty auto-repeat strokes of Return, as held for about two seconds.
        const std::vector<KeyStroke> repeats = HeldKeyRepeats(Qt::Key_Return, 50);
        script->clearShown();
        // When whileAsked is set, the repeats are queued on the script so they arrive while the
        // question shows. Otherwise they are sent to the grid after the answer.
        if (c.whileAsked)
            script->pressKeys(repeats);
        script->answer(c.answer);
        if (c.answer == MsgBoxResult::Yes)
            script->answer(MsgBoxResult::OK);  // "Data Successfully Revoked."
        QTest::keyPress(&g, Qt::Key_Return);
        // When whileAsked is set, what the script hands back from its queue is sent on to the
        // grid. Otherwise the repeats go straight to the grid.
        for (const KeyStroke& stroke : c.whileAsked ? script->takeKeys() : repeats)
            SendKeyStroke(&g, stroke);
        QApplication::processEvents();

        const int questions = int(script->texts().count(QStringLiteral("Are you sure you want to Cancel this Charge?")));
        std::cout << c.name << ": " << questions << " question(s), " << reversals() << " reversal(s)\n";
        EXPECT_EQ(questions, 1);
        ASSERT_FALSE(script->shown().empty());
        // The question box must have taken all 50 repeats when they came while it showed, and none
        // otherwise.
        EXPECT_EQ(script->shown()[0].keysTaken, c.whileAsked ? int(repeats.size()) : 0);
        // The answer must come from the scripted reply, never from a repeated Return.
        EXPECT_FALSE(script->shown()[0].answeredByKey);
        EXPECT_EQ(reversals(), c.reversals);
        // The grid loses one row for each reversal: 0 after No, 1 after Yes.
        EXPECT_EQ(g.Rows(), listed - c.reversals);
        w->hide();
    }
}

TEST_F(ListWindowDb, AnEmptyListShowsTheMessageAndDisablesCancel)
{
    auto w = openList();
    // An admission with no charges leaves only the header row.
    EXPECT_EQ(w->mshflexList->Rows(), 1);
    EXPECT_FALSE(w->txtMessage->isHidden());
    EXPECT_FALSE(w->mshflexList->isEnabled());
    EXPECT_FALSE(w->cmdCancel[0]->isEnabled());
    EXPECT_TRUE(w->cmdCancel[1]->isEnabled());
}

TEST_F(ListWindowDb, TheListShowsEveryDescriptionQuantityAndAmountWhole)
{
    // The widest particular in the demo data, posted with 12 x 106665.00, to test the column
    // widths.
    const QByteArray particular = testkit::WidestDemoTexts(conn()).Particular.toUtf8();
    postTwo();
    charging::chart::PostCharges(conn(), Input(conn(), ward(), {Row("PT", "1024", particular.constData(), "12", "106665.00")}));
    ChargeListContext c;
    c.HospNum = hospNumOf(ward());
    c.IdNum = ward();
    c.EmployeeCode = QString::fromLatin1(cases::ChargeClerk);
    c.Connection = &conn();
    charging::chart::frmListCharges w(c);
    // The widths are checked after show, since the list is laid out for the window's own width.
    w.show();  // the list is laid out for the window's own width
    QApplication::processEvents();
    ASSERT_EQ(w.mshflexList->Rows(), 4);
    // An empty join means no cell text in the window is cut off.
    EXPECT_EQ(testkit::CutTexts(w).join(u'\n').toStdString(), "");
    w.hide();
}

} // namespace
} // namespace posting_test
