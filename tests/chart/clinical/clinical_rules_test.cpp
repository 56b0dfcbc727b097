// The rules of the clinical pages: allergy codes and history numbers to
// boxes, the tick limits, the vital-sign checks in their order, and the
// clinical summary's document.
#include "chart/clinical/ClinicalSummary.h"
#include "chart/clinical/NursingProfile.h"
#include "chart/clinical/NursingProfilePage.h"
#include "chart/clinical/VitalSigns.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TimeZone.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// Google Test looks up a PrintTo overload for a value's type, so a failed comparison of QStrings
// shows quoted text and not raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// A QStringList prints one item per line, with a bar before each break, so an unexpected blank
// line or trailing space in a long document is easy to spot.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "\n[" << l.join(QStringLiteral("|\n")).toStdString() << ']'; }

namespace {

using namespace chart::clinical;
using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;

// ---- nursing profile -------------------------------------------------------

TEST(NursingProfileRules, AllergyCodesTickTheirBoxesOnce)
{
    // Each case fills the five code slots and lists the box indexes expected back, in ascending
    // order. From the cases, F1 to F7 map to boxes 0 to 6, M1 to M3 map to boxes 7 to 9, and O1
    // and O2 map to boxes 10 and 11. Matching is case-sensitive ("m1" ticks nothing), F8 is
    // unknown, and a repeated code yields its box only once.
    const struct {
        const char* why;
        std::array<QString, 5> codes;
        std::vector<int> boxes;
    } cases[] = {
        {"fish, penicillin, house dust", {"F1", "M1", "O2", "", ""}, {0, 7, 11}},
        {"lower case and unknown codes", {"m1", "F8", "", "", ""}, {}},
        {"one code twice", {"F3", "", "F3", "", ""}, {2}},
        {"slot order does not matter", {"O1", "F7", "M2", "F1", "M3"}, {0, 6, 8, 9, 10}},
        {"nothing", {"", "", "", "", ""}, {}},
    };
    // Every case runs on its own, and its reason is printed when it fails.
    for (const auto& c : cases)
        EXPECT_EQ(AllergyBoxesOf(c.codes), c.boxes) << c.why;
}

TEST(NursingProfileRules, HistoryValuesTickTheBoxOfTheirNumber)
{
    // A value ticks box value − 1 only when it is a plain decimal from 1 up to the group's size.
    // For example, "18" of 18 gives 17 and "8" of 8 gives 7. A leading zero ("01"), a leading
    // blank, zero, a letter, an empty value or a value over the size all give no box.
    const struct {
        const char* value;
        int boxes;
        std::optional<int> box;
    } cases[] = {
        {"18", 18, 17}, {"1", 18, 0}, {"", 18, std::nullopt}, {"19", 18, std::nullopt},
        {"01", 18, std::nullopt}, {"0", 18, std::nullopt}, {" 1", 18, std::nullopt}, {"X", 18, std::nullopt},
        {"8", 8, 7}, {"9", 8, std::nullopt}, {"3", 3, 2}, {"4", 3, std::nullopt},
    };
    // The values are ASCII literals, so reading them as Latin-1 keeps them as they are.
    for (const auto& c : cases)
        EXPECT_EQ(HistoryBoxOf(QString::fromLatin1(c.value), c.boxes), c.box) << c.value << " of " << c.boxes;
}

// Clicks the boxes of a group, in order.
template <size_t N>
void tick(std::array<QCheckBox*, N>& boxes, std::initializer_list<int> which)
{
    // click() goes through the same path as a user's click, so the page's limit handling sees each
    // tick as it happens.
    for (int i : which)
        boxes[size_t(i)]->click();
}

TEST(NursingProfilePageLimits, ATickOverTheLimitIsShownAndTakenBack)
{
    // The script records each message box's text and hands back the answer queued with answer(),
    // so no real dialog blocks the test.
    DialogScript script;
    NursingProfilePage page;

    // Five allergy ticks reach the limit without any message.
    tick(page.chkAllergy, {0, 1, 2, 3, 4});
    // The answer is queued before the sixth click, because the box is raised during that click.
    script.answer(MsgBoxResult::OK);
    page.chkAllergy[5]->click();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Choose only Five")});
    // The refused sixth tick is taken back at once, and the five earlier ticks are left as they
    // were.
    EXPECT_FALSE(page.chkAllergy[5]->isChecked());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(page.chkAllergy[size_t(i)]->isChecked()) << "the earlier ticks stay";
    // Unticking box 0 leaves four ticks, so box 11 is then accepted as the fifth.
    page.chkAllergy[0]->click();  // one fewer: another is allowed
    page.chkAllergy[11]->click();
    EXPECT_TRUE(page.chkAllergy[11]->isChecked());

    // The recorded texts are cleared, so the check further down sees only the two history
    // refusals.
    script.clearShown();
    // Past history allows four ticks; boxes 0, 5, 10 and 17 fill it.
    tick(page.chkPH, {0, 5, 10, 17});
    script.answer(MsgBoxResult::OK);
    page.chkPH[3]->click();
    EXPECT_FALSE(page.chkPH[3]->isChecked());

    // Family history has the same limit of four, and its fifth tick is refused in the same way.
    tick(page.chkFH, {0, 1, 2, 3});
    script.answer(MsgBoxResult::OK);
    page.chkFH[7]->click();
    EXPECT_FALSE(page.chkFH[7]->isChecked());
    // The past-history refusal and the family-history refusal each recorded one "Choose only
    // Four".
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Choose only Four"), QStringLiteral("Choose only Four")}));

    // Personal and social history has no limit.
    tick(page.chkPSH, {0, 1, 2});
    // After ticking boxes 0 to 2, every box in the group is expected to be checked, so this passes
    // only while the group holds exactly three boxes.
    for (auto* b : page.chkPSH)
        EXPECT_TRUE(b->isChecked());
}

TEST(NursingProfilePageKeys, EnterMovesOnFromTheLymphNodeBoxOnly)
{
    DialogScript script;
    NursingProfilePage page;
    script.answer(MsgBoxResult::OK);  // shown without a connection, the page says it cannot read
    page.show();
    page.activateWindow();
    // Focus and key events only take effect once the window is really active, so the test waits
    // for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.txtLympNodes->setFocus();
    ASSERT_TRUE(page.txtLympNodes->hasFocus());
    QTest::keyClick(page.txtLympNodes, Qt::Key_Return);
    // Return in the lymph node field moves the focus on to another widget.
    EXPECT_FALSE(page.txtLympNodes->hasFocus());
    page.txtSkin->setFocus();
    QTest::keyClick(page.txtSkin, Qt::Key_Return);
    // In the skin field, Return is handled as usual and the focus stays there.
    EXPECT_TRUE(page.txtSkin->hasFocus());
}

// ---- vital signs ------------------------------------------------------------

VitalSignsEntry complete()
{
    // This entry has every field filled so that it passes every check. Each case below changes it
    // from this starting point.
    VitalSignsEntry e;
    e.Systolic = QStringLiteral("120");
    e.Diastolic = QStringLiteral("80");
    e.Temperature = QStringLiteral("36.8");
    e.RespiratoryRate = QStringLiteral("18");
    // A protocol of 0 counts as chosen; the "no protocol" case uses −1.
    e.Protocol = 0;
    return e;
}

TEST(VitalSignsChecks, RunInTheirOrderAndStopAtTheFirst)
{
    using F = VitalSignsField;
    // An empty text stands for no refusal.
    const QString none;
    const QString patient = QStringLiteral("Invalid patient information. Please notify your IT department.");
    const QString protocol = QStringLiteral("Please select Monitoring Protocol");
    const QString bp = QStringLiteral("Please enter blood pressure.");
    const QString temp = QStringLiteral("Please enter body temperature.");
    const QString resp = QStringLiteral("Please enter respiratory rate.");
    const QString sys = QStringLiteral("Please verify the Systolic. It must be equal or lesser than 300.");
    const QString dia = QStringLiteral("Please verify the Diastolic. It must be equal or greater than 50.");
    // Most cases break two fields at once, to show that the earlier check wins. "No protocol" also
    // clears the systolic but gets the protocol message. "No respiratory rate" also sets a
    // systolic of 301 but gets the presence message, so presence checks run before range checks. A
    // systolic of 300.5 with a diastolic of 10 gets the systolic message, so systolic is checked
    // before diastolic. Non-numbers count as 0: "high" passes ≤ 300 and "low" fails ≥ 50. Blank
    // pressures count as given and skip both ranges.
    const struct {
        const char* why;
        std::function<void(VitalSignsEntry&)> change;
        bool patientKnown;
        QString text;
        F focus;
    } cases[] = {
        {"complete", [](auto&) {}, true, none, F::None},
        {"unknown patient before anything else", [](auto& e) { e = VitalSignsEntry{}; }, false, patient, F::None},
        {"no protocol", [](auto& e) { e.Protocol = -1; e.Systolic.clear(); }, true, protocol, F::Protocol},
        {"no systolic", [](auto& e) { e.Systolic.clear(); e.Temperature.clear(); }, true, bp, F::None},
        {"no diastolic", [](auto& e) { e.Diastolic.clear(); }, true, bp, F::None},
        {"no temperature", [](auto& e) { e.Temperature.clear(); e.RespiratoryRate.clear(); }, true, temp, F::Temperature},
        {"no respiratory rate", [](auto& e) { e.RespiratoryRate.clear(); e.Systolic = QStringLiteral("301"); }, true, resp,
         F::RespiratoryRate},
        {"systolic 300", [](auto& e) { e.Systolic = QStringLiteral("300"); }, true, none, F::None},
        {"systolic 300.5", [](auto& e) { e.Systolic = QStringLiteral("300.5"); e.Diastolic = QStringLiteral("10"); }, true,
         sys, F::Systolic},
        {"diastolic 50", [](auto& e) { e.Diastolic = QStringLiteral("50"); }, true, none, F::None},
        {"diastolic 49.9", [](auto& e) { e.Diastolic = QStringLiteral("49.9"); }, true, dia, F::Diastolic},
        {"a systolic that is no number counts as 0", [](auto& e) { e.Systolic = QStringLiteral("high"); }, true, none,
         F::None},
        {"a diastolic that is no number counts as 0", [](auto& e) { e.Diastolic = QStringLiteral("low"); }, true, dia,
         F::Diastolic},
        {"a leading number is read", [](auto& e) { e.Systolic = QStringLiteral(" 310 mmHg"); }, true, sys, F::Systolic},
        {"pressures of blanks pass every check", [](auto& e) { e.Systolic = e.Diastolic = QStringLiteral("  "); }, true,
         none, F::None},
        {"a temperature of blanks counts as given", [](auto& e) { e.Temperature = QStringLiteral(" "); }, true, none,
         F::None},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh complete entry, so no change carries over from the
        // previous case.
        VitalSignsEntry e = complete();
        c.change(e);
        const auto refusal = CheckVitalSigns(e, c.patientKnown);
        // An accepted entry is compared as an empty text, matching the empty text used for "none".
        EXPECT_EQ(refusal ? refusal->Text : QString(), c.text) << c.why;
        if (refusal) {
            // The enum values are compared as ints so that a failure message prints them as
            // numbers.
            EXPECT_EQ(int(refusal->Focus), int(c.focus)) << c.why;
            // Only the protocol refusal uses the Information icon; every other refusal in the
            // table is Critical.
            EXPECT_EQ(refusal->Icon, c.text == protocol ? platform::ui::MsgBoxStyle::Information
                                                        : platform::ui::MsgBoxStyle::Critical)
                << c.why;
        }
    }
}

TEST(VitalSignsChecks, TheSetJoinsTrimmedPressuresAndNumbersTheProtocol)
{
    VitalSignsEntry e = complete();
    // Blanks around both pressures are trimmed before the two are joined.
    e.Systolic = QStringLiteral(" 130 ");
    e.Diastolic = QStringLiteral(" 85");
    // Protocol index 4 becomes the name "Every 15 minutes" and code "5", which is the index plus
    // one.
    e.Protocol = 4;
    const QDateTime at(QDate(2026, 12, 14), QTime(14, 5, 9));
    const VitalSignsSet s = VitalSignsSetOf(QStringLiteral("100001"), e, at);
    EXPECT_EQ(s.BloodPressure, QStringLiteral("130/85"));
    EXPECT_EQ(s.Protocol, QStringLiteral("Every 15 minutes"));
    EXPECT_EQ(s.ProtocolCode, QStringLiteral("5"));
    EXPECT_EQ(s.TakenAt, at);
    // Pressures made only of blanks trim to empty strings, which leaves just the slash.
    e.Systolic = e.Diastolic = QStringLiteral("   ");
    EXPECT_EQ(VitalSignsSetOf(QStringLiteral("100001"), e, at).BloodPressure, QStringLiteral("/"));
}

TEST(VitalSignsChecks, ASetTakenAfterThePresentMomentIsRefusedInWords)
{
    // The present moment is pinned in the facts, so the outcome never depends on the machine's
    // clock.
    const QDateTime now(QDate(2026, 12, 15), QTime(13, 49, 14));
    const struct {
        const char* name;
        QDateTime takenAt;
        bool refused;
    } cases[] = {
        {"five days ahead", QDateTime(QDate(2026, 12, 20), QTime(8, 0)), true},
        {"one second ahead", now.addSecs(1), true},
        {"this very second", now, false},
        {"earlier today", QDateTime(QDate(2026, 12, 15), QTime(8, 0)), false},
        {"last year", QDateTime(QDate(2025, 12, 20), QTime(8, 0)), false},
    };
    shared::KnownDateFacts facts;
    facts.now = now;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = CheckTakenAt(c.takenAt, facts);
        // A wrong outcome ends the whole test here, and the later cases do not run.
        ASSERT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_EQ(refusal->Focus, VitalSignsField::TakenAt);
            // The refusal quotes the taken time in the same MM/dd/yyyy hh:mm:ss AP form that is
            // built here.
            EXPECT_TRUE(refusal->Text.contains(c.takenAt.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"))));
            EXPECT_TRUE(refusal->Text.contains(QStringLiteral("after the present moment (12/15/2026 01:49:14 PM)")))
                << refusal->Text.toStdString();
        }
    }
}

TEST(VitalSignsChecks, ASetAtATimeTheClockSkipsIsRefusedInWords)
{
    // New York's clocks go from 2:00 to 3:00 AM on 03/09/2025.
    const testkit::InTimeZone newYork("America/New_York");
    shared::KnownDateFacts facts;
    // "Now" is set well after the date being tested, so the future-time check cannot be what
    // refuses it.
    facts.now = QDateTime(QDate(2026, 12, 15), QTime(13, 49, 14));
    // On that day 2:30 AM never occurs on New York clocks, so the time cannot be stored as given
    // and is refused.
    const auto refusal = CheckTakenAt(QDateTime(QDate(2025, 3, 9), QTime(2, 30)), facts);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->Focus, VitalSignsField::TakenAt);
    EXPECT_EQ(refusal->Text, QStringLiteral("These vital signs are dated 03/09/2025 02:30:00 AM, a time the hospital's "
                                            "clock (America/New_York) skips as daylight saving time begins. Enter the date "
                                            "and time they were taken."));
    // At 3:30 AM the same morning the clock is valid again, so that time is accepted.
    EXPECT_FALSE(CheckTakenAt(QDateTime(QDate(2025, 3, 9), QTime(3, 30)), facts).has_value());
}

// ---- clinical summary -------------------------------------------------------

QString textOf(const std::vector<ClinicalRun>& runs)
{
    // Each run carries its own line breaks, so joining the runs' texts rebuilds the whole
    // document.
    QString all;
    for (const ClinicalRun& r : runs)
        all += r.Text;
    return all;
}

QStringList linesOf(const std::vector<ClinicalRun>& runs)
{
    // Because the document ends with a line break, splitting it gives one last empty item. The
    // expected lists end with that empty item.
    return textOf(runs).split(u'\n');
}

platform::RowSet examRows(std::initializer_list<std::array<const char*, 3>> rows)
{
    // The three column names here are the ones the summary reads for an X-ray, ultrasound or
    // CT-scan section.
    platform::RowSet rs({QStringLiteral("Examination"), QStringLiteral("Exam. Date"), QStringLiteral("Interpretation")});
    for (const auto& r : rows)
        rs.appendRow({QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])});
    return rs;
}

SummaryInput admissionInput()
{
    SummaryInput in;
    in.CompanyName = QStringLiteral("  Demo General Hospital ");  // 21 characters once trimmed
    in.CompanyAddress = QStringLiteral("1 Demo Avenue, Demo City");  // 24
    in.AdmittedCell = QStringLiteral("03/02/2025 08:15:00 AM");
    in.DischargedCell = QStringLiteral("03/09/2025 10:00:00 AM");
    SummaryPatient p;
    p.LastName = QStringLiteral("SANTIAGO");
    p.FirstName = QStringLiteral("ROBERTO");
    p.MiddleName = QStringLiteral("MANALO");
    p.Age = QStringLiteral("57");
    p.Sex = QStringLiteral("M");
    p.CivilStatus = QStringLiteral("Married");
    // The trailing blanks are trimmed in the output, as the expected "Birthdate" line shows.
    p.Birthdate = QStringLiteral("05/01/1968  ");
    p.AdmissionNumber = QStringLiteral("100026");
    p.HospitalNumber = QStringLiteral("0000001");
    p.Room = QStringLiteral("201");
    p.AttendingPhysician = QStringLiteral("DR. ANA CRUZ");
    p.AdmittingDoctor = QStringLiteral("DR. BEN SY");
    p.AdmittingDiagnosis = QStringLiteral("CVA");
    p.ChiefComplaints = QStringLiteral("WEAKNESS");
    p.FinalDiagnosis = QStringLiteral("CVA, INFARCT");
    in.Patient = p;
    in.Medications = platform::RowSet({QStringLiteral("TRANSDATE"), QStringLiteral("Drug Name"), QStringLiteral("Dosage"),
                                       QStringLiteral("Quantity")});
    // This is a null QVariant of string type, which is not the same as an empty string.
    const QVariant null(QMetaType(QMetaType::QString));
    in.Medications.appendRow({QStringLiteral("03/02/2025"), QStringLiteral("CITICOLINE"), QStringLiteral("500 mg"),
                              QStringLiteral("2")});
    // A row whose date is null is left out of the printout.
    in.Medications.appendRow({null, QStringLiteral("SKIPPED"), QStringLiteral("1 tab"), QStringLiteral("1")});
    // A row with a null drug name is still printed, with a blank in the name column.
    in.Medications.appendRow({QStringLiteral("03/03/2025"), null, QStringLiteral("1 tab"), QStringLiteral("10")});
    in.Xray = examRows({{"CHEST PA", "03/02/2025", "No active lung lesion."}});
    in.CTScan = examRows({{"CT BRAIN PLAIN", "03/02/2025", "Left MCA infarct."}});
    return in;
}

TEST(ClinicalSummaryDocument, AnAdmissionReadsAsTheDepartmentPrintsIt)
{
    std::vector<int> progress;
    const auto runs = ClinicalSummaryRuns(admissionInput(), [&](int p) { progress.push_back(p); });
    const QStringList lines = linesOf(runs);
    // The hospital name is 21 characters long and is centred on column 40: 40 − 10.5 = 29.5, which
    // rounds half to even, giving 30. The 24-character address gives 40 − 12 = 28. The title's
    // indent does not follow this rule.
    const QStringList expected = {
        QString(),
        QString(30, u' ') + QStringLiteral("Demo General Hospital"),  // 40 - 10.5 → 30 (the half to the even)
        QString(28, u' ') + QStringLiteral("1 Demo Avenue, Demo City"),
        QString(62, u' ') + QStringLiteral("Clinical Summary"),
        QString(),
        QStringLiteral("Lastname   : SANTIAGO        Age         : 57         Admission Number : 100026"),
        QStringLiteral("Firstname  : ROBERTO         Sex         : Male       Hospital Number  : 0000001"),
        QStringLiteral("Middlename : MANALO          Civil Status: Married    Room/Ward Number : 201"),
        QStringLiteral("Birthdate  : 05/01/1968"),
        QString(57, u'_'),
        QString(),
        QStringLiteral("Date Admitted        :     03/02/2025"),
        QStringLiteral("Date Discharged      :     03/09/2025"),
        QStringLiteral("Attending Physician  :     DR. ANA CRUZ"),
        QStringLiteral("Admitting Doctor     :     DR. BEN SY"),
        QStringLiteral("Admitting Diagnosis  :     CVA"),
        QStringLiteral("Chief Complaints     :     WEAKNESS"),
        QStringLiteral("Final Diagnosis      :     CVA, INFARCT"),
        QString(),
        QStringLiteral("Medications :"),
        QStringLiteral("       Rx Date      Brand Name                         Dosage                   Qty  "),
        QStringLiteral("03/02/2025   CITICOLINE                         500 mg                   2    "),
        QStringLiteral("03/03/2025                                      1 tab                    10   "),
        QString(),
        QStringLiteral("Xray Examinations :"),
        QString(10, u' ') + QStringLiteral("CHEST PA 03/02/2025"),
        QStringLiteral("No active lung lesion."),
        QString(),
        QString(),  // no ultrasound: its spacer alone
        QString(),
        QStringLiteral("CT-Scan Examinations :"),
        QString(10, u' ') + QStringLiteral("CT BRAIN PLAIN 03/02/2025"),
        QStringLiteral("Left MCA infarct."),
        QString(),
        QString(),
    };
    // The section headings show the layout. Medications are printed in fixed-width columns under
    // their own header, and each exam prints its name and date on one indented line with its
    // interpretation on the next line.
    EXPECT_EQ(lines, expected);
    // Five progress reports were made: the three medication rows give 33, 66 and 100 (1/3 is
    // truncated to 33), and the single X-ray and CT-scan rows each give 100.
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100, 100, 100})) << "the skipped medication still moves the bar";

    // The runs' looks: a few that show each kind.
    auto runOf = [&](const QString& text) {
        for (const ClinicalRun& r : runs)
            if (r.Text.contains(text))
                return r;
        return ClinicalRun{};
    };
    // The title run keeps its own trailing line break. It is set at 14 in blue Monotype Corsiva
    // and is not italic.
    EXPECT_EQ(runOf(QStringLiteral("Clinical Summary")), (ClinicalRun{QString(62, u' ') + QStringLiteral("Clinical Summary\n"), 14,
                                                                      QStringLiteral("Monotype Corsiva"), kBlue, false}));
    // Labels are blue and the values after them are black.
    EXPECT_EQ(runOf(QStringLiteral("Lastname")).Colour, kBlue);
    EXPECT_EQ(runOf(QStringLiteral("SANTIAGO")).Colour, kBlack);
    EXPECT_EQ(runOf(QStringLiteral("Date Admitted")).Italic, true);
    EXPECT_EQ(runOf(QStringLiteral("DR. BEN SY")).Font, QStringLiteral("Arial"));
    EXPECT_EQ(runOf(QStringLiteral("CITICOLINE")).Font, QStringLiteral("Courier New"));
    EXPECT_EQ(runOf(QStringLiteral("CHEST PA")).Colour, kBlue);
    EXPECT_EQ(runOf(QStringLiteral("No active")).Colour, kBlack);
}

TEST(ClinicalSummaryDocument, AVisitAndADoubleClickDifferAsTheyShould)
{
    SummaryInput in = admissionInput();
    in.WithHospital = false;
    in.Visit = true;
    // The medications keep their column names but have no rows. With no rows and no exams, none of
    // those sections is printed.
    in.Medications = platform::RowSet(in.Medications.columns());
    in.Xray = in.CTScan = platform::RowSet();
    const QStringList lines = linesOf(ClinicalSummaryRuns(in));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{QString(), QString(62, u' ') + QStringLiteral("Clinical Summary"), QString()}))
        << "a double-click writes no hospital lines";
    // A visit shows "ER/OPD" in place of a room.
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("Room/Ward Number : ER/OPD")));
    // A visit leaves the admitting doctor and the admitting diagnosis empty, but keeps their
    // labels.
    EXPECT_EQ(lines[12], QStringLiteral("Admitting Doctor     :     "));
    EXPECT_EQ(lines[13], QStringLiteral("Admitting Diagnosis  :     "));
    // The visit's final diagnosis stands alone; then three spacers and nothing else.
    EXPECT_EQ(lines.mid(15), (QStringList{QStringLiteral("Final Diagnosis      :"), QString(), QString(), QString(), QString()}));
}

TEST(ClinicalSummaryDocument, PaddedFieldsAndCentring)
{
    SummaryInput in = admissionInput();
    in.WithHospital = false;
    in.Patient->LastName = QStringLiteral("ABCDEFGHIJKLMNO");  // 15
    in.Patient->Sex = QString();
    QStringList lines = linesOf(ClinicalSummaryRuns(in));
    // The last name is padded to 15 characters and followed by one space. SANTIAGO (8 characters)
    // therefore gets 8 blanks, while a name of 15 characters gets just one.
    EXPECT_EQ(lines[3], QStringLiteral("Lastname   : ABCDEFGHIJKLMNO Age         : 57         Admission Number : 100026"));
    // Only "M" is printed as Male; an empty sex prints as Female.
    EXPECT_TRUE(lines[4].contains(QStringLiteral("Sex         : Female "))) << "any sex but M is Female";
    in.Patient->LastName = QStringLiteral("ABCDEFGHIJKLMNOP");  // 16: the next label moves one to the right
    lines = linesOf(ClinicalSummaryRuns(in));
    EXPECT_EQ(lines[3], QStringLiteral("Lastname   : ABCDEFGHIJKLMNOP Age         : 57         Admission Number : 100026"));

    const struct {
        int length, indent;
    } centring[] = {{24, 28}, {25, 28}, {27, 26}, {16, 32}, {80, 0}, {81, 0}, {200, 0}};
    for (const auto& c : centring)
        EXPECT_EQ(CentringIndent(c.length), c.indent) << c.length;

    in.WithHospital = true;
    in.CompanyName = QString(120, u'H');
    lines = linesOf(ClinicalSummaryRuns(in));
    EXPECT_EQ(lines[1], QString(120, u'H')) << "an over-long name is not indented below zero";
}

TEST(ClinicalSummaryDocument, DatesAndProgress)
{
    const struct {
        const char* cell;
        const char* shown;
    } dates[] = {{"03/02/2025 08:15:00 AM", "03/02/2025"}, {"12/31/2024", "12/31/2024"}, {"", ""}, {"not a date", "not a date"}};
    for (const auto& d : dates)
        EXPECT_EQ(SummaryDate(QString::fromLatin1(d.cell)), QString::fromLatin1(d.shown)) << d.cell;
    const struct {
        int position, count, percent;
    } bars[] = {{1, 3, 33}, {3, 3, 100}, {1, 0, 0}, {1, -1, 0}, {5, 3, 100}};
    for (const auto& b : bars)
        EXPECT_EQ(ProgressPercent(b.position, b.count), b.percent) << b.position << "/" << b.count;
}

} // namespace
