// The reports that can also be written to disk: where the workbook goes and
// under what name; Yes writes it and says where, No writes nothing, the
// desktop's documents folder is made when missing, a folder that cannot
// take it is named with the reason, and the preview follows in every case; the workbook's lines add up to the printed total; the
// soft-goods and treatment reports print only for a range that has data.
#include "report_support.h"

#include "admin/ReportExports.h"
#include "his/db/Decimal.h"
#include "his/db/demo/DemoCases.h"
#include "platform/report/Document.h"
#include "shared/ProgramValues.h"
#include "shared/report/frmReportViewer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports_test;
using platform::ui::DialogKind;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

// The fixed clock for the workbook's name: year.month.day.hour.minute.second, here
// 2026.12.13.14.05.09, as target() spells it.
const QDateTime kExportTime(QDate(2026, 12, 13), QTime(14, 5, 9));
// The demo's activity: its last three days (never after today).
QDate demoFrom() { return std::min(QDate(2026, 12, 12), QDate::currentDate()); }
// Capping both ends at today keeps the range from running past the current date when the clock is
// earlier than the demo's dates.
QDate demoTo() { return std::min(QDate(2026, 12, 14), QDate::currentDate()); }

// Fixture for the reports that can be exported: USERPROFILE points at a temporary home, and the
// export clock is fixed, so the workbook's path is known in advance.
class ReportExports : public ReportDb {
protected:
    // USERPROFILE is saved before it is replaced, so TearDown can put it back.
    void SetUp() override
    {
        ReportDb::SetUp();
        m_profile = qgetenv("USERPROFILE");
        qputenv("USERPROFILE", home.path().toLocal8Bit());
        admin::ExportClock() = [] { return kExportTime; };
    }
    // Restores the real clock and the saved USERPROFILE before the base tears down, undoing SetUp
    // in reverse.
    void TearDown() override
    {
        admin::ExportClock() = [] { return QDateTime::currentDateTime(); };
        qputenv("USERPROFILE", m_profile);
        ReportDb::TearDown();
    }
    // Only the path of "My Documents" under the temporary home; the tests that need the folder
    // create it themselves.
    QString documents() const { return QDir(home.path()).filePath(QStringLiteral("My Documents")); }
    // The path an export of By_Doctor.RPT at kExportTime must take.
    QString target() const { return QDir(documents()).filePath(QStringLiteral("By_Doctor.2026.12.13.14.05.09.xlsx")); }
    // The viewer's answer: keeps the pages it was given.
    platform::ui::DialogScript::ModalAnswer keepPages()
    {
        // Casts the dialog to the report viewer, copies its document when it has one, and returns
        // Accepted so that the run goes on.
        return [this](QDialog& d) {
            if (const auto* doc = static_cast<shared::frmReportViewer&>(d).document())
                shown = *doc;
            return int(QDialog::Accepted);
        };
    }
    // The net sum of the department's PT procedures in the demo's range
    // that the reports count (charges, reversals, paid assessments).
    his::db::Money countedSum(const QString& where)
    {
        // The condition is joined with AND after the department's revenue code; "1 = 1" takes
        // every counted line.
        return CountedSum(conn(), demoFrom(), demoTo(), QStringLiteral("RevenueID = 'PT' AND ") + where);
    }

    // Removed with the fixture, along with whatever the exports wrote into it.
    QTemporaryDir home;
    // The document of the viewer that keepPages() answered last.
    platform::report::Document shown;

private:
    // The USERPROFILE value from before SetUp.
    QByteArray m_profile;
};

} // namespace

// An empty profile falls back to the platform's Documents folder, and a trailing slash does not
// double the separator. The report's folder and ".RPT" are dropped from the name, and each time
// part is zero-padded: 9:03:07 gives 09.03.07.
TEST_F(ReportExports, TheWorkbookGoesToMyDocumentsUnderTheReportsNameAndTheTime)
{
    struct Case {
        const char* profile;
        const char* report;
        QDateTime at;
        QString expected;
    };
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const Case cases[] = {
        {"", "By_Doctor.RPT", kExportTime, documents + "/By_Doctor.2026.12.13.14.05.09.xlsx"},
        {"/home/pt01", "PTSoftGoodsExam.RPT", QDateTime(QDate(2027, 1, 2), QTime(9, 3, 7)),
         "/home/pt01/My Documents/PTSoftGoodsExam.2027.01.02.09.03.07.xlsx"},
        {"/home/pt01/", "PTSoftGoodsExam.RPT", QDateTime(QDate(2027, 1, 2), QTime(9, 3, 7)),
         "/home/pt01/My Documents/PTSoftGoodsExam.2027.01.02.09.03.07.xlsx"},
        {"/home/pt01", "/opt/rehabmed/reports/TreatmentIn.RPT", QDateTime(QDate(2026, 12, 31), QTime(0, 0, 1)),
         "/home/pt01/My Documents/TreatmentIn.2026.12.31.00.00.01.xlsx"},
    };
    // The profile and the report are streamed with a failure, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(admin::ExportPath(QString::fromLatin1(c.profile), QString::fromLatin1(c.report), c.at), c.expected)
            << c.profile << " " << c.report;
}

// The answers are taken in order: dates for the date dialog, Yes to the export question, OK to the
// message saying where, then keepPages() for the viewer.
TEST_F(ReportExports, YesWritesTheWorkbookSaysWhereAndThenPreviews)
{
    ASSERT_TRUE(QDir().mkpath(documents()));
    script->answerModal(PickDates(demoFrom(), demoTo()))
        .answer(MsgBoxResult::Yes)
        .answer(MsgBoxResult::OK)
        .answerModal(keepPages());
    // Runs the Report menu item named by its control.
    run(QStringLiteral("mnuBimonthly"));

    const auto boxes = script->shown(DialogKind::Message);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Do you wish to export the report?"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Export Report to Disk"));
    EXPECT_EQ(boxes[0].icon, MsgBoxIcon::None);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Report was successfully exported to ") + target());
    EXPECT_EQ(boxes[1].title, QStringLiteral("Information"));
    EXPECT_EQ(boxes[1].icon, MsgBoxIcon::Information);
    QFile book(target());
    ASSERT_TRUE(book.open(QIODevice::ReadOnly)) << target().toStdString();
    // An .xlsx file is a ZIP archive, so it starts with "PK".
    EXPECT_EQ(book.read(2), QByteArray("PK")) << "an Excel workbook";

    // The preview followed, captioned as the bimonthly report, and the
    // workbook's lines (the report's data lines) add up to its total.
    const auto modals = script->shown(DialogKind::Modal);
    // Two modal dialogs: the date picker and then the viewer.
    ASSERT_EQ(modals.size(), 2u);
    EXPECT_EQ(modals[1].title, QStringLiteral("Monthly Report"));
    ASSERT_GT(shown.pageCount(), 0);
    ASSERT_FALSE(shown.rows.empty());
    ASSERT_EQ(shown.columns.back().caption, QStringLiteral("Amount"));
    // Summed as exact decimals, so no binary rounding shifts the total.
    platform::report::Exact sum;
    for (const auto& line : shown.rows)
        sum += *line.back().number;
    const his::db::Money counted = countedSum(QStringLiteral("1 = 1"));
    // The counted sum goes through Exact::parse so that both sides are printed in one format.
    EXPECT_EQ(sum.toString(), platform::report::Exact::parse(counted.toString())->toString());
    // The grand total is on the last page, and its line ends with the grouped figure, such as
    // "1,660.00".
    const QStringList last = shown.pageLines(shown.pageCount() - 1);
    EXPECT_TRUE(std::any_of(last.begin(), last.end(), [&](const QString& l) {
        return l.startsWith(QStringLiteral("GRAND TOTAL")) && l.endsWith(counted.toGroupedString());
    }))
        << last.join(u'\n').toStdString();
}

// No gives only the question box; the viewer still opens as the second modal, and the folder stays
// empty.
TEST_F(ReportExports, NoWritesNothingAndStillPreviews)
{
    ASSERT_TRUE(QDir().mkpath(documents()));
    script->answerModal(PickDates(demoFrom(), demoTo())).answer(MsgBoxResult::No).answerModal(QDialog::Accepted);
    run(QStringLiteral("mnuBimonthly"));
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Do you wish to export the report?")});
    EXPECT_EQ(script->shown(DialogKind::Modal).size(), 2u);
    EXPECT_TRUE(QDir(documents()).entryList(QDir::Files).isEmpty());
}

// USERPROFILE names the temporary home, but "My Documents" is never created there; the export
// fails with a message saying the folder does not exist, and the folder is not made.
TEST_F(ReportExports, AFolderThatCannotTakeTheWorkbookIsNamedWithTheReasonAndThePreviewFollows)
{
    // No "My Documents" under the profile: nothing creates it.
    script->answerModal(PickDates(demoFrom(), demoTo()))
        .answer(MsgBoxResult::Yes)
        .answer(MsgBoxResult::OK)
        .answerModal(QDialog::Accepted);
    run(QStringLiteral("mnuBimonthly"));
    auto boxes = script->shown(DialogKind::Message);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("The report was not exported to ") + target())) << boxes[1].text.toStdString();
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("does not exist"))) << boxes[1].text.toStdString();
    EXPECT_EQ(boxes[1].title, QStringLiteral("Export Report to Disk"));
    EXPECT_EQ(boxes[1].icon, MsgBoxIcon::Critical);
    EXPECT_EQ(script->shown(DialogKind::Modal).size(), 2u) << "the preview follows";
    EXPECT_FALSE(QFileInfo::exists(documents()));

    // A folder that is there but cannot take the file: a folder of the workbook's name stands in its way.
    ASSERT_TRUE(QDir().mkpath(target()));
    // Forgets the first half's boxes so that boxes[1] is this run's second message.
    script->clearShown();
    script->answerModal(PickDates(demoFrom(), demoTo()))
        .answer(MsgBoxResult::Yes)
        .answer(MsgBoxResult::OK)
        .answerModal(QDialog::Accepted);
    run(QStringLiteral("mnuBimonthly"));
    boxes = script->shown(DialogKind::Message);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("The report was not exported to ") + target())) << boxes[1].text.toStdString();
    EXPECT_FALSE(boxes[1].text.contains(QStringLiteral("successfully")));
    EXPECT_TRUE(QFileInfo(target()).isDir());
}

// With USERPROFILE empty, the Documents location comes from HOME and XDG_CONFIG_HOME, both
// redirected into the temporary home; the checks before the run make sure that location starts out
// missing.
TEST_F(ReportExports, WithoutAProfileTheDesktopsDocumentsFolderIsMadeWhenMissing)
{
    // A new account: no Documents folder yet, and no USERPROFILE.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toLocal8Bit());
    qputenv("USERPROFILE", QByteArray());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QDir(folder).filePath(QStringLiteral("By_Doctor.2026.12.13.14.05.09.xlsx"));
    EXPECT_TRUE(folder.startsWith(home.path())) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));

    script->answerModal(PickDates(demoFrom(), demoTo()))
        .answer(MsgBoxResult::Yes)
        .answer(MsgBoxResult::OK)
        .answerModal(QDialog::Accepted);
    run(QStringLiteral("mnuBimonthly"));
    // HOME and XDG_CONFIG_HOME are restored right after the run; a null saved value means the
    // variable was unset, so it is removed rather than set empty. USERPROFILE is restored by
    // TearDown.
    qputenv("HOME", savedHome);
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);

    // The success message names the file in the folder the export created.
    EXPECT_EQ(script->lastText(), QStringLiteral("Report was successfully exported to ") + path);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// What the workbook's writer has to tell (a text cut short) comes with the
// word that the report was exported, as a warning.
TEST_F(ReportExports, WhatTheWorkbookHadToCutIsToldWithTheExport)
{
    // The recorder takes the export's single call and gives back its notice; ExportStep is called
    // directly, so there is no date dialog and no viewer.
    RecordingCalls recorded;
    recorded.exportNotice = QStringLiteral("One text longer than a workbook cell holds was cut short.");
    script->answer(MsgBoxResult::Yes).answer(MsgBoxResult::OK);
    admin::ExportStep(QStringLiteral("By_Doctor.RPT"));
    ASSERT_EQ(recorded.calls.size(), 1u);
    const auto boxes = script->shown(DialogKind::Message);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Report was exported to %1.\n\n%2").arg(target(), recorded.exportNotice));
    EXPECT_EQ(boxes[1].icon, MsgBoxIcon::Exclamation);
}

// A November range holds no soft-goods results: no call, no export question, only the date dialog.
TEST_F(ReportExports, SoftGoodsPrintOnlyForARangeWithResults)
{
    RecordingCalls recorded;
    // Before the demo's soft-goods results: nothing at all.
    script->answerModal(PickDates(QDate(2026, 11, 1), QDate(2026, 11, 30)));
    run(QStringLiteral("mnuSoftGoodsReport"));
    EXPECT_TRUE(recorded.calls.empty());
    EXPECT_TRUE(script->shown(DialogKind::Message).empty());
    EXPECT_EQ(script->shown(DialogKind::Modal)[0].title, QStringLiteral("Enter Report Date for Soft Goods Report"));

    // Over the demo's range, No declines the export, and two calls follow: the load with both
    // dates, then a call with a group tree and no caption.
    script->answerModal(PickDates(demoFrom(), demoTo())).answer(MsgBoxResult::No);
    run(QStringLiteral("mnuSoftGoodsReport"));
    ASSERT_EQ(recorded.calls.size(), 2u);
    EXPECT_EQ(recorded.calls[0].file, QStringLiteral("PTSoftGoodsExam.RPT"));
    EXPECT_EQ(RecordingCalls::texts(recorded.calls[0].values), (QStringList{DateText(demoFrom()), DateText(demoTo())}));
    EXPECT_TRUE(recorded.calls[1].groupTree);
    EXPECT_EQ(recorded.calls[1].caption, QString());
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Do you wish to export the report?")});
}

// The preparer is the user's employee name, trimmed, with " ,PTRP" after it. Only the DOV site
// asks about exporting, and the group tree is off only for the single-type files at the blank
// site.
TEST_F(ReportExports, TreatmentReportsCarryTheExactIncomeAndExportOnlyAtDOV)
{
    const QString title = QStringLiteral("REHABILITATION MEDICINE TREATMENT REPORT");
    const QString preparer = user->employeename().trimmed() + QStringLiteral(" ,PTRP");
    const his::db::Money in = countedSum(QStringLiteral("PatientType = 'I'"));
    const his::db::Money out = countedSum(QStringLiteral("PatientType <> 'I'"));
    ASSERT_FALSE(in.isZero());
    ASSERT_FALSE(out.isZero());
    struct Case {
        const char* site;
        const char* item;
        const char* file;
        bool asks;
        bool groupTree;
    };
    const Case cases[] = {
        {"", "mnuTreatIn", "TreatmentIn.RPT", false, false},
        {"", "mnuTreatOut", "TreatmentOut.RPT", false, false},
        {"GASTO", "mnuTreatInOut", "Treatment.RPT", false, true},
        {"DOV", "mnuTreatIn", "TreatmentIn.RPT", true, true},
        {"DOV", "mnuTreatInOut", "Treatment.RPT", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " at \"" + c.site + "\"");
        // The site is read from the client name, set afresh for each case.
        Values().strClientName = QString::fromLatin1(c.site);
        RecordingCalls recorded;
        script->clearShown();
        script->answerModal(PickDates(demoFrom(), demoTo()));
        // No is queued only where the question is expected; otherwise it would be left for a later
        // dialog.
        if (c.asks)
            script->answer(MsgBoxResult::No);
        run(QString::fromLatin1(c.item));
        EXPECT_EQ(script->shown(DialogKind::Modal)[0].title, QStringLiteral("Enter Report Date for Treatment Report"));
        EXPECT_EQ(script->shown(DialogKind::Message).size(), c.asks ? 1u : 0u);
        ASSERT_EQ(recorded.calls.size(), 2u);
        EXPECT_EQ(recorded.calls[0].file, QString::fromLatin1(c.file));
        const QVariantList v = recorded.calls[0].values;
        // Eight values: dates, company name and address, title and preparer as text, then
        // in-patient and out-patient income as Money.
        ASSERT_EQ(v.size(), 8);
        EXPECT_EQ(RecordingCalls::texts(v.mid(0, 6)),
                  (QStringList{DateText(demoFrom()), DateText(demoTo()), Values().strCompanyName, Values().strCompanyAddress,
                               title, preparer}));
        // Exact money, not a binary fraction.
        EXPECT_EQ(v[6].value<his::db::Money>(), in);
        // Out-patient income: every counted line whose patient type is not 'I'.
        EXPECT_EQ(v[7].value<his::db::Money>(), out);
        EXPECT_EQ(recorded.calls[1].groupTree, c.groupTree);
        EXPECT_EQ(recorded.calls[1].caption, QString());
    }

    // A range without treatment income: nothing at all.
    RecordingCalls recorded;
    // Clears the loop's dialogs so that this print's checks see only its own.
    script->clearShown();
    script->answerModal(PickDates(QDate(2026, 10, 1), QDate(2026, 10, 2)));
    run(QStringLiteral("mnuTreatInOut"));
    EXPECT_TRUE(recorded.calls.empty());
    EXPECT_TRUE(script->shown(DialogKind::Message).empty());
}

// The treatment income a range hands its report is what the report counts:
// a range whose only treatments are cash assessments prints nothing while
// they are open or revoked, and prints the walk-in's once it is paid, as
// out-patient income.
TEST_F(ReportExports, TheTreatmentIncomeOfARangeTakesItsPaidAssessments)
{
    // A day before the demo's activity, so these two assessments are its only treatments.
    const QDate day(2026, 10, 3);
    // Inserts one 300.00 ultrasound assessment with no receipt number, that is, still open;
    // revokedAt is either a null date-time or the time it was revoked.
    const auto add = [&](const char* row, const char* idNum, const QVariant& revokedAt) {
        conn().exec(QStringLiteral("INSERT INTO billing.tbcashassessment (assessnum, AssessmentNum, IdNum, HospNum, RevenueID, "
                                   "ItemID, Description, Quantity, Amount, DeptCode, UserID, TransDate, RevokedAt) "
                                   "VALUES (?, 'PT900', ?, '0000041', 'PT', '1001', 'ULTRASOUND THERAPY', 1, 300, 'PT', "
                                   "'0003', ?, ?)"),
                    {QString::fromLatin1(row), QString::fromLatin1(idNum), QDateTime(day, QTime(9, 0)), revokedAt});
    };
    // A null QVariant of type QDateTime is bound as NULL: not revoked.
    add("AS9001", cases::WalkIn, QVariant(QMetaType(QMetaType::QDateTime)));
    // The second walk-in's assessment is revoked half an hour later.
    add("AS9002", cases::SecondWalkIn, QDateTime(day, QTime(9, 30)));
    // Each print gets its own recorder and returns the calls it recorded.
    const auto print = [&] {
        RecordingCalls recorded;
        script->answerModal(PickDates(day, day));
        run(QStringLiteral("mnuTreatInOut"));
        return recorded.calls;
    };
    EXPECT_TRUE(print().empty()) << "open and revoked: no income";

    // Both assessments get a receipt; the second stays revoked.
    conn().exec(QStringLiteral("UPDATE billing.tbcashassessment SET ORNumber = '7000009' WHERE assessnum IN ('AS9001', 'AS9002')"));
    const std::vector<Call> calls = print();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].file, QStringLiteral("Treatment.RPT"));
    // Both patients are walk-ins, so in-patient income is zero and the paid one counts as
    // out-patient.
    EXPECT_EQ(calls[0].values[6].value<his::db::Money>(), his::db::Money());
    EXPECT_EQ(calls[0].values[7].value<his::db::Money>(), his::db::Money::fromWhole(300)) << "the revoked one stays out";
}
