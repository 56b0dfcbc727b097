// The Report menu's date-range reports: each item asks for its dates under
// its caption (or asks nothing), loads its file through its loader with its
// values in order, and opens the viewer as its row says; Cancel loads
// nothing; three items choose their file by client site; "Discharge Notice"
// passes whatever report dates stand; nothing prints without the report
// right.
#include "report_support.h"

#include "admin/ReportMenu.h"
#include "his/db/demo/DemoCases.h"
#include "shared/ProgramValues.h"

#include <gtest/gtest.h>

using namespace reports_test;
using admin::Loader;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

// An item as the department's menu has it: where, what it asks, what it loads.
struct Item {
    // The name the item is run by through run(), which also keys the handler table.
    const char* control;
    // The client name the item is run under; an empty string stands for any other site. A control
    // listed for several sites loads a different file or values at each one.
    const char* site;
    const char* prompt;  // nullptr: no prompt; "": the prompt's own caption
    const char* file;
    Loader loader;
    const char* values;  // the values in order, by name, separated by "|"
    // These are the preview options expected: whether the group tree is shown, and the viewer
    // caption, which is empty unless given.
    bool groupTree = false;
    const char* caption = "";
};

// Short aliases keep each table row on a line or two.
constexpr Loader LR = Loader::LoadReport;
constexpr Loader CA = Loader::LoadReport_ClinicalArea;

// Value codes are resolved by expected(); a leading "=" marks a literal. For example,
// "F|T|=PT|A|N" gives the from date, the to date, "PT", the company address and the company name.
const std::vector<Item>& items()
{
    // The table is built once, on first use, and shared by every test.
    static const std::vector<Item> all = {
        {"mnuPTDiagnosisReport", "", "Enter Report Date for PT Diagnosis Report", "Report_PTDiagnosis.RPT", LR, "F|T|N|A"},
        {"mnuPTDiagnosisStatReport", "", "Enter Report Date for PT Diagnosis Statistics Report", "PTDiagnosis_Statistics.RPT",
         LR, "F|T|N|A"},
        {"mnuPTReport", "", "Enter Report Date for Physical Therapist Report", "Report_PTPhysicalTherapist.RPT", LR, "F|T|A|N"},
        {"mnuGymTherapist", "", "Enter Report Date for Gym Therapist Report", "Report_GymPhysicalTherapist.RPT", LR, "F|T|N|A"},
        {"mnuGymReport", "", "Enter Report Date for Gym Log-in Sheet Report", "Report_PTGym.RPT", LR, "F|T|A|N"},
        {"mnuPTModReport", "", "Enter Report Date for PT Modalities Report", "Report_PTModalities.RPT", LR, "F|T|N|A"},
        {"mnuBillPatienTreport", "", "Enter Report Date for Treatment Report", "PT_Trace.RPT", LR, "F|T|N|A|U"},
        {"mnuDailyPatientCensus", "", "Enter Report Date for Daily Census Report", "Report_DailyCensus.RPT", LR, "F|T|A|N|U"},
        {"mnuSpeechReport", "", "Enter Report Date for Speech Therapy Report", "SpeechTherapy.RPT", LR, "F|T|N|A"},
        {"mnuDailyCensus", "", "Enter Report Date for PT Daily Report", "PT_DailyReport.RPT", LR, "F|T|A|N"},
        {"mnuWeeklyCensus", "", "Enter Report Date for PT Daily Report", "PT_WeeklyReport.RPT", LR, "F|T|A|N"},
        {"mnuCensusIn", "", "", "PT_MonthlyReport.RPT", CA, "F|T|A|N|=I|Ph"},
        {"mnuCensusOut", "", "", "PT_MonthlyReport.RPT", CA, "F|T|A|N|=O|Ph"},
        {"mnuSummaryOfProcedures", "", "Enter Report Date for Summary of Procedure Report", "Summary_Procedures.RPT", LR,
         "F|T|N|A|=SUMMARY PROCEDURES|PrT"},
        {"mnuStatisticalReport", "", "Enter Report Date for Statistical Report", "Statistics.RPT", LR,
         "F|T|A|N|=REHABILITATION STATISTICAL REPORT|PrT"},
        {"mnuRehabAuditReport", "", "Enter Report Date for Audit Report", "Audit_report.RPT", LR,
         "F|T|N|A|=REHABILITATION MEDICINE AUDIT REPORT"},
        {"mnuArrangedAlphabetically", "", nullptr, "CensusAll.rpt", LR, ""},
        {"mnuArrangedByStation", "", nullptr, "CensusStation.rpt", LR, "", true},
        {"mnuReportDoctors", "", "Enter Report Date for BIMonthly Report", "DoctorsCommision.RPT", LR,
         "F|T|=DOCTOR'S CONTRIBUTION REPORT|N|A|PrT", false, "DOCTORS CONTRIBUTION REPORT"},
        {"mnuReportDoctorsPD", "", "Enter Report Date for Doctors Commission Report", "DoctorsCommisionPaid.RPT", LR,
         "F|T|N|A|UT", false, "DOCTORS COMMISION REPORT"},
        {"mnuDischargeNotice", "", nullptr, "ListOfWithDischargeNotice.RPT", LR, "N|A|=DISCHARGE NOTICE REPORT|PrT|F|T"},
        {"menuIncomeReport", "", "Enter Report Date for Income Report", "PTIncomeReport.RPT", LR, "F|T|A|N"},
        {"menuStatisticalReport", "ZELKAV", "Enter Report Date for Statistical Report", "PTStatReport.RPT", LR, "F|T|A|N"},
        {"menuStatisticalReport", "ZELTOW", "Enter Report Date for Statistical Report", "PTStatReport.RPT", LR, "F|T|A|N"},
        {"menuStatisticalReport", "DOV", "Enter Report Date for Statistical Report", "Statistics.RPT", LR,
         "F|T|A|N|=REHABILITATION STATISTICAL REPORT|PrU"},
        {"menuIncomeReportDetailed", "QEJ", "Enter Report Date for PT Daily Report", "IncomeReport_Detailed.RPT", CA,
         "F|T|=PT|A|N"},
        {"menuIncomeReportSummary", "QEJ", "Enter Report Date for PT Daily Report", "IncomeReport_Summary.RPT", CA,
         "F|T|=PT|A|N"},
        {"mnuIncomeOut", "QEJ", "", "DepartmentalIncomeReport.rpt", CA, "F|T|N|A|=O"},
        {"mnuIncomeOut", "", "", "IncomeReport_OPDNewer.RPT", LR, "F|T|=PT|N|A"},
        {"mnuIncomeIn", "QEJ", "", "DepartmentalIncomeReport.rpt", CA, "F|T|N|A|=I"},
        {"mnuIncomeIn", "GASTO", "", "IncomeReport_Newer.RPT", LR, "F|T|=PT|N|A"},
        {"menuAll", "QEJ", "", "DepartmentalIncomeReport.rpt", CA, "F|T|N|A|=%"},
        {"mnuFinancialPT", "", "", "PTFinancial.RPT", LR, "F|T|N|A|U|Pos"},
        {"mnuFinancialOT", "", "", "PTFinancial_OT.RPT", LR, "F|T|N|A|U|Pos"},
        {"mnuPTProof", "", "", "PT_IncomeReport.RPT", LR, "F|T|N|A"},
        {"mnuOTProof", "", "", "PT_IncomeReport_OT.RPT", LR, "F|T|N|A"},
        {"mnuMIS", "", "", "PTMISReport.RPT", LR, "F|T|A|N|PrT"},
        {"mnuReportChargeAccount", "", "Enter Report Date", "ChargeAccountReport.RPT", LR, "F|T|UT|A|N", false,
         "Charge Account Report"},
        {"mnuReportChargeAccountGrouped", "", "Enter Report Date", "ChargeAccountReport_Grouped.RPT", LR, "F|T|UT|A|N",
         false, "Charge Account Report"},
        {"mnuTherapist", "", "Enter Report Date", "TherapistLogbook.RPT", LR, "F|T|A|N|=THERAPIST LOGBOOK REPORT|PrU"},
        {"menuSummary", "", "", "DepartmentalSummaryReport.rpt", CA, "F|T|N|A|=%"},
        {"menuComparative", "", "", "ComparativeReport.rpt", CA, "F|T|N|A|=%"},
        {"mnuStockCardReport", "", nullptr, "StockCardReportSummary.rpt", LR, "N|A", true, "Stocks On Hand Report"},
        {"mnuRePrint", "", nullptr, "DataSheet.RPT", LR, "Id", false, "DATA SHEET"},
    };
    return all;
}

class ReportMenu : public ReportDb {
protected:
    // The dates are relative to today, so the picked range lies in the recent past whenever the
    // test runs.
    const QDate from = QDate::currentDate().addDays(-20);
    const QDate to = QDate::currentDate().addDays(-3);

    // The values an item's row names, as the program has them now.
    QStringList expected(const char* spec) const
    {
        // The values are read when called, so the dates written by a confirmed prompt are the ones
        // expected.
        const auto& v = Values();
        const QString name = user->employeename();
        // map::at throws on an unknown code, so a mistyped code in the table fails the test
        // instead of passing silently.
        const std::map<QString, QString> known = {
            {"F", v.strReportDateFrom}, {"T", v.strReportDateTo}, {"N", v.strCompanyName}, {"A", v.strCompanyAddress},
            {"Ph", v.strPhoneNum}, {"U", name}, {"UT", name.trimmed()}, {"PrT", name.trimmed() + " ,PTRP"},
            {"PrU", name + ", PTRP"}, {"Pos", "CHIEF THERAPIST"}, {"Id", v.strCurrentIdNum}};
        QStringList out;
        // SkipEmptyParts turns an empty spec into an empty list, which matches the items that load
        // no values.
        for (const QString& part : QString::fromLatin1(spec).split(u'|', Qt::SkipEmptyParts))
            out << (part.startsWith(u'=') ? part.mid(1) : known.at(part));
        return out;
    }
};

} // namespace

TEST_F(ReportMenu, EachItemAsksLoadsItsFileWithItsValuesInOrderAndPreviews)
{
    // This sets the current ID that the data-sheet reprint passes as its only value.
    Values().strCurrentIdNum = QString::fromLatin1(cases::OpenWardA);
    for (const Item& item : items()) {
        SCOPED_TRACE(std::string(item.control) + " at site \"" + item.site + "\"");
        // The site chooses which row's file and values the control uses.
        Values().strClientName = QString::fromLatin1(item.site);
        RecordingCalls recorded;
        // Shown dialogs are cleared for each item, so the modal count below covers only this item.
        script->clearShown();
        // A date answer is queued only for items that prompt; the others must open no modal at
        // all.
        if (item.prompt)
            script->answerModal(PickDates(from, to));
        run(QString::fromLatin1(item.control));

        const auto modals = script->shown(DialogKind::Modal);
        if (item.prompt) {
            ASSERT_EQ(modals.size(), 1u);
            EXPECT_EQ(modals[0].text, QStringLiteral("frmReport"));
            // An empty prompt in the table means the prompt keeps its own caption, "Report Date".
            EXPECT_EQ(modals[0].title, *item.prompt ? QString::fromUtf8(item.prompt) : QStringLiteral("Report Date"));
            // A confirmed prompt writes the picked dates into the program values that the load
            // then reads.
            EXPECT_EQ(Values().strReportDateFrom, DateText(from));
            EXPECT_EQ(Values().strReportDateTo, DateText(to));
        } else {
            EXPECT_TRUE(modals.empty());
        }
        // Each item makes exactly two calls: a load, then a preview.
        ASSERT_EQ(recorded.calls.size(), 2u);
        const Call& load = recorded.calls[0];
        EXPECT_EQ(load.kind, Call::Load);
        EXPECT_EQ(load.file, QString::fromLatin1(item.file));
        EXPECT_EQ(load.loader, item.loader);
        EXPECT_EQ(RecordingCalls::texts(load.values), expected(item.values));
        const Call& preview = recorded.calls[1];
        EXPECT_EQ(preview.kind, Call::Preview);
        EXPECT_EQ(preview.groupTree, item.groupTree);
        EXPECT_EQ(preview.caption, QString::fromUtf8(item.caption));
        EXPECT_FALSE(preview.directPrint);
    }
}

TEST_F(ReportMenu, CancelLoadsNothingAndLeavesNoDates)
{
    for (const Item& item : items()) {
        if (!item.prompt)
            continue;
        SCOPED_TRACE(item.control);
        Values().strClientName = QString::fromLatin1(item.site);
        // A date is set first, so the check proves Cancel clears it instead of merely leaving it
        // empty.
        Values().strReportDateFrom = QStringLiteral("01/01/2026");
        RecordingCalls recorded;
        script->answerModal(CancelDates());
        run(QString::fromLatin1(item.control));
        EXPECT_TRUE(recorded.calls.empty());
        EXPECT_EQ(Values().strReportDateFrom, QString());
        EXPECT_EQ(Values().strReportDateTo, QString());
    }
}

// The set collapses table rows that share a control across sites before the count is taken.
TEST_F(ReportMenu, TheTableHoldsTheFortyItemsAndEveryOneHasAHandler)
{
    QSet<QString> controls;
    for (const admin::ReportItem& r : admin::ReportMenuItems())
        controls.insert(r.control);
    EXPECT_EQ(controls.size(), 40);
    for (const QString& c : controls)
        EXPECT_TRUE(handlers.contains(c)) << c.toStdString();
    // These actions are outside the date-range table but must still be registered handlers.
    for (const char* other : {"mnuBimonthly", "mnuSoftGoodsReport", "mnuTreatIn", "mnuTreatOut", "mnuTreatInOut",
                              "mnuPatientsLedger", "Show_PatientLedger", "mnuReceivableSo"})
        EXPECT_TRUE(handlers.contains(QString::fromLatin1(other))) << other;
}

TEST_F(ReportMenu, DischargeNoticePassesTheDatesThatStand)
{
    RecordingCalls recorded;
    // The load is the second-to-last call, since a preview follows it. Discharge Notice's values
    // are "N|A|=...|PrT|F|T", so values from index 4 on are the from and to dates.
    const auto datesOf = [&] {
        const QStringList v = RecordingCalls::texts(recorded.calls.at(recorded.calls.size() - 2).values);
        return v.mid(4);
    };
    // Right after start-up: no dates.
    run(QStringLiteral("mnuDischargeNotice"));
    EXPECT_EQ(datesOf(), (QStringList{QString(), QString()}));
    // After another report's confirmed prompt: its dates.
    script->answerModal(PickDates(from, to));
    // A confirmed prompt on another item leaves its dates in the program values, and Discharge
    // Notice then passes them.
    run(QStringLiteral("menuIncomeReport"));
    run(QStringLiteral("mnuDischargeNotice"));
    EXPECT_EQ(datesOf(), (QStringList{DateText(from), DateText(to)}));
    // After a cancelled prompt: none again.
    script->answerModal(CancelDates());
    // A cancelled prompt clears both dates, so the next Discharge Notice passes two empty strings.
    run(QStringLiteral("menuIncomeReport"));
    run(QStringLiteral("mnuDischargeNotice"));
    EXPECT_EQ(datesOf(), (QStringList{QString(), QString()}));
    // Discharge Notice never warns about missing dates.
    EXPECT_TRUE(script->shown(DialogKind::Message).empty());
}

TEST_F(ReportMenu, AUserWithoutTheReportRightIsToldAndNothingPrints)
{
    // This user's rights list lacks the report right, so every item below is refused.
    logIn(QString::fromLatin1(cases::StaffTherapist));  // |3|4|6|7|12|13
    RecordingCalls recorded;
    // An OK answer is queued before each of the four refusals.
    for (const char* name : {"menuIncomeReport", "mnuDischargeNotice", "mnuPatientsLedger", "mnuBimonthly"}) {
        script->answer(MsgBoxResult::OK);
        run(QString::fromLatin1(name));
    }
    EXPECT_TRUE(recorded.calls.empty());
    // The right is checked before any date prompt opens.
    EXPECT_TRUE(script->shown(DialogKind::Modal).empty()) << "no date prompt";
    EXPECT_EQ(script->texts(), QStringList(4, QStringLiteral("You have no right to print the department's reports.")));
}

TEST_F(ReportMenu, AFinancialReportOfAUserWithoutPositionPassesAnEmptyPosition)
{
    // The ChiefTherapist case's position is cleared, so the last value, which the table normally
    // expects to be "CHIEF THERAPIST", must come out empty.
    conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET Position = NULL WHERE employeeid = ?"),
                {QString::fromLatin1(cases::ChiefTherapist)});
    RecordingCalls recorded;
    script->answerModal(PickDates(from, to));
    run(QStringLiteral("mnuFinancialPT"));
    ASSERT_FALSE(recorded.calls.empty());
    // The six values are from, to, company name, company address, user and position.
    EXPECT_EQ(recorded.calls[0].values.size(), 6);
    EXPECT_EQ(recorded.calls[0].values.last().toString(), QString());
}

TEST_F(ReportMenu, AReportThatCannotBeLoadedIsToldAndTheMenuGoesOn)
{
    // The report service itself, with a file that is not in the Reports folder.
    admin::ReportItem missing = *admin::ReportItemFor(QStringLiteral("mnuArrangedAlphabetically"), QString());
    missing.file = QStringLiteral("NoSuchReport.RPT");
    script->answer(MsgBoxResult::OK);
    // The copied item is run directly, so the real loader looks for the file and reports that it
    // cannot load it.
    admin::RunReportItem(missing, nullptr);
    ASSERT_EQ(script->shown(DialogKind::Message).size(), 1u);
    // The message names the file that could not be loaded, under the title "Report".
    EXPECT_TRUE(script->lastText().contains(QStringLiteral("NoSuchReport.RPT"))) << script->lastText().toStdString();
    EXPECT_EQ(script->shown(DialogKind::Message)[0].title, QStringLiteral("Report"));
}
