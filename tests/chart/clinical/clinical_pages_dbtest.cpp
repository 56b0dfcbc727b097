// The clinical pages of the chart window on the test hospital: the nursing
// profile, the vital signs with their save, the confinement list and the
// clinical summary.
#include "chart/clinical/ClinicalSummaryPage.h"
#include "chart/clinical/NursingProfilePage.h"
#include "chart/clinical/VitalSignsPage.h"
#include "his/components/Confinement.h"
#include "his/components/ConfinementResults.h"
#include "his/components/CurrentUser.h"
#include "his/components/PatientSearch.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/patient_data/BirthDate.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/validation/frmTransaction_UserValidation.h"
#include "testkit/TestDatabase.h"
#include "testkit/TimeZone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

// Lets gtest print QString and QStringList values as quoted text and as " | "-joined lists in
// failure messages, instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

using namespace chart::clinical;
using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

// Each test runs on the test database: SetUp fills the shared program values the pages read
// (connections, company lines, patient search, confinement objects, the logged-in user), and every
// dialog a page opens is answered by the script.
class ClinicalDb : public testkit::DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, so conn() is ready before any value points at it.
        testkit::DbTest::SetUp();
        // Clears whatever an earlier test left in the shared values.
        shared::ResetValues();
        auto& v = Values();
        v.cnSQL = &conn();
        v.cnLog = &conn();
        // Set before the login, ahead of any access-code check in a validation dialog.
        his::db::clinical_area::SetAccessCodeCipher({QStringLiteral("ZXCVBNMASDFGH"), 0x6E, 243});
        v.strCompanyName = QStringLiteral("Demo General Hospital");
        v.strCompanyAddress = QStringLiteral("1 Demo Avenue, Demo City");
        QString server;
        // The pages look patients up through this object, so its connection must open; ASSERT
        // stops the test here if it fails. The server name it fills is not used.
        ASSERT_TRUE(patientSearch.InitConnection(conn(), server));
        v.objPatientSearch = &patientSearch;
        v.objConfinement = &confinement;
        v.objConfinementResults = &confinementResults;
        user = std::make_unique<his::components::CurrentUser>(conn());
        // The department code is set before LogIn is called.
        user->PasswordDeptCode = QStringLiteral("24");
        // Logs in as the chief therapist; the save tests then validate as the staff therapist to
        // show the record takes the validated user.
        ASSERT_EQ(user->LogIn(QString::fromLatin1(cases::ChiefTherapist), testkit::TestDatabase::demoOptions().loginPassword),
                  his::components::CurrentUser::LoginResult::Accepted);
        // The values hold a plain pointer; the unique_ptr member keeps the user alive until
        // TearDown.
        v.objCurrentUser = user.get();
        v.strCurrentEmployeeCode = QString::fromLatin1(cases::ChiefTherapist);
        // A new script per test, so no queued answer or shown message carries over.
        script = std::make_unique<DialogScript>();
    }
    void TearDown() override
    {
        // Values are reset before user is freed, so no shared value points at a deleted user; the
        // base TearDown runs last.
        script.reset();
        shared::ResetValues();
        user.reset();
        testkit::DbTest::TearDown();
    }

    // Starts from the program values, then sets the patient; the type is "O" for a visit number
    // and "I" otherwise.
    static ClinicalContext contextOf(const QString& hospNum, const QString& idNum)
    {
        ClinicalContext c = ClinicalContext::FromProgramValues();
        c.HospNum = hospNum;
        c.IdNum = idNum;
        c.PatientType = his::db::patient_data::IsVisitId(idNum) ? QStringLiteral("O") : QStringLiteral("I");
        c.PatientName = QStringLiteral("SANTIAGO, ROBERTO MANALO");
        return c;
    }

    // Runs a scalar query, such as a COUNT(*), and returns it as a number.
    long long count(const QString& sql, const QVariantList& args = {})
    {
        return conn().scalar(sql, args).toLongLong();
    }

    // The validation dialog answered by `userId` with the demo's access code.
    void validateAs(const QString& userId)
    {
        // Queues an answer for the next modal dialog: the lambda fills the user and the demo
        // access code, clicks OK and hands the dialog's result back as the exec result; it must be
        // queued before the click that opens the dialog.
        script->answerModal([userId](QDialog& d) {
            auto& dialog = dynamic_cast<shared::frmTransaction_UserValidation&>(d);
            dialog.txtUserID->setText(userId);
            dialog.txtAccessCode->setText(testkit::TestDatabase::demoOptions().accessCode);
            dialog.cmdOk->click();
            return dialog.result();
        });
    }
    // The validation dialog closed with Esc.
    void cancelValidation()
    {
        // Queues a rejection, as Esc would give, for the next modal dialog.
        script->answerModal([](QDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        });
    }

    // These members are registered by address in the shared values during SetUp, and they live as
    // long as the fixture.
    his::components::PatientSearch patientSearch;
    his::components::Confinement confinement;
    his::components::ConfinementResults confinementResults;
    std::unique_ptr<his::components::CurrentUser> user;
    std::unique_ptr<DialogScript> script;
};

// The hospital number of the patient whose open admission is cases::OpenWardA.
const QString kWardAHosp = QStringLiteral("0000001");

// Returns the zero-based indexes of the ticked boxes in ascending order, so a box's number in the
// form is its index + 1.
template <size_t N>
std::vector<int> ticked(const std::array<QCheckBox*, N>& boxes)
{
    std::vector<int> on;
    for (size_t i = 0; i < N; ++i)
        if (boxes[i]->isChecked())
            on.push_back(int(i));
    return on;
}

// ---- nursing profile ---------------------------------------------------------

TEST_F(ClinicalDb, TheNursingProfileShowsTheMastersAllergiesAndTheStationsProfile)
{
    // Five allergy codes are stored; the assertion below expects only three boxes ticked, so not
    // every stored code ticks a box.
    conn().exec(QStringLiteral("UPDATE patient_data.tbmaster SET Allergy1 = 'F1', Allergy2 = 'm1', Allergy3 = 'M1', "
                               "Allergy4 = 'F8', Allergy5 = 'O2' WHERE HospNum = ?"),
                {kWardAHosp});
    // NULL fields tick nothing; PSH1 '3' ticks the third box, index 2, and PElympnodes NULL leaves
    // txtLympNodes empty.
    conn().exec(QStringLiteral("UPDATE station.tbNurseProfile SET PH1 = '18', PH2 = '1', PH3 = NULL, PH4 = '19', "
                               "FH1 = '8', FH2 = '08', FH3 = NULL, FH4 = NULL, PSH1 = '3', PSH2 = NULL, PSH3 = NULL, "
                               "PElympnodes = NULL WHERE IDNum = ?"),
                {QString::fromLatin1(cases::OpenWardA)});
    NursingProfilePage page;
    page.setContext(contextOf(kWardAHosp, QString::fromLatin1(cases::OpenWardA)));
    page.show();  // the page loads when it is shown

    // Three of the five stored allergy codes tick a box.
    EXPECT_EQ(ticked(page.chkAllergy), (std::vector<int>{0, 7, 11}));
    EXPECT_EQ(page.chkAllergy[0]->text(), QStringLiteral("Fish (tuna)"));
    EXPECT_EQ(ticked(page.chkPH), (std::vector<int>{0, 17}));
    EXPECT_EQ(ticked(page.chkFH), (std::vector<int>{7}));
    EXPECT_EQ(ticked(page.chkPSH), (std::vector<int>{2}));
    EXPECT_EQ(page.chkPSH[2]->text(), QStringLiteral("Use/Abuse of Prohibited Drugs"));
    EXPECT_EQ(page.txtSkin->text(), QStringLiteral("Warm, dry"));
    EXPECT_EQ(page.txtLympNodes->text(), QString());
    EXPECT_TRUE(page.txtBriefHistory->toPlainText().startsWith(QStringLiteral("Admitted for weakness")));

    // What the user ticks is not kept: choosing the page again shows the stored profile.
    page.chkPH[4]->click();
    page.txtSkin->setText(QStringLiteral("typed"));
    // Hiding and choosing the page again reloads it from the database, so the tick and the typing
    // above are dropped.
    page.hide();
    page.Chosen();
    page.show();
    EXPECT_EQ(ticked(page.chkPH), (std::vector<int>{0, 17}));
    EXPECT_EQ(page.txtSkin->text(), QStringLiteral("Warm, dry"));
    // No message box appears during the load or the reload.
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(ClinicalDb, WithoutAProfileOnlyTheAllergiesShow)
{
    // This patient has allergies but no nursing profile for cases::OpenWardC.
    const QString hosp = QStringLiteral("0000003");
    // The same code in two allergy fields ticks a single box, index 1.
    conn().exec(QStringLiteral("UPDATE patient_data.tbmaster SET Allergy1 = 'F2', Allergy2 = 'F2' WHERE HospNum = ?"), {hosp});
    NursingProfilePage page;
    page.setContext(contextOf(hosp, QString::fromLatin1(cases::OpenWardC)));
    // Loaded directly, without showing the page.
    page.Load_NursingProfile();
    EXPECT_EQ(ticked(page.chkAllergy), (std::vector<int>{1}));
    EXPECT_TRUE(ticked(page.chkPH).empty() && ticked(page.chkFH).empty() && ticked(page.chkPSH).empty());
    EXPECT_EQ(page.txtBriefHistory->toPlainText(), QString());

    // An unknown hospital number, apostrophe and all, leaves the page clear without a message.
    page.setContext(contextOf(QStringLiteral("00'1"), QStringLiteral("1' OR '1'='1")));
    // Ids holding apostrophes must match nothing and raise nothing; the ticks of the previous load
    // are cleared.
    page.Load_NursingProfile();
    EXPECT_TRUE(ticked(page.chkAllergy).empty());
    EXPECT_TRUE(script->shown().empty());
}

// ---- vital signs -------------------------------------------------------------

void fill(VitalSignsPage& page, const char* sys, const char* dia, const char* temp, const char* resp, const char* pulse,
          const char* o2, int protocol)
{
    // Fills the six entries in the order entries() reads them, then picks the protocol by its
    // index in cmbProfile.
    page.txtBloodPressure[0]->setText(QString::fromLatin1(sys));
    page.txtBloodPressure[1]->setText(QString::fromLatin1(dia));
    page.txtTemp->setText(QString::fromLatin1(temp));
    page.txtRespiratoryrate->setText(QString::fromLatin1(resp));
    page.txtPR->setText(QString::fromLatin1(pulse));
    page.txtO2Sat->setText(QString::fromLatin1(o2));
    page.cmbProfile->setCurrentIndex(protocol);
}

// The six entries, as text, in the order systolic, diastolic, temperature, respiratory rate,
// pulse, O2 saturation.
QStringList entries(const VitalSignsPage& page)
{
    return {page.txtBloodPressure[0]->text(), page.txtBloodPressure[1]->text(), page.txtTemp->text(),
            page.txtRespiratoryrate->text(), page.txtPR->text(), page.txtO2Sat->text()};
}

TEST_F(ClinicalDb, ASavedSetIsValidatedAuditedAndListed)
{
    const QString id = QString::fromLatin1(cases::OpenWardB);
    VitalSignsPage page;
    page.setContext(contextOf(QStringLiteral("0000002"), id));
    page.show();
    // Four rows are the header and the demo's three stored sets.
    ASSERT_EQ(page.mshflexProcessed->Rows(), 4) << "the demo's three sets under the header";

    // The blanks around the systolic are trimmed (stored BP "128/84"), the empty pulse is stored
    // empty, and protocol index 1 is stored as "Every Hour" with code "2".
    fill(page, " 128 ", "84", "37'5", "18", "", "98", 1);
    // Date and time are set straight into the editors; TRANSDATE must equal them to the second.
    page.dtpVitalSignsDate->setDate(QDate(2026, 12, 14));
    page.dtpVitalSignsTime->setTime(QTime(15, 4, 5));
    // Queued before the click, since the save opens the validation dialog.
    validateAs(QString::fromLatin1(cases::StaffTherapist));
    page.cmdSaveVitalSign->click();

    // Newest first, so row 0 is the set just saved.
    const auto rs = conn().query(QStringLiteral("SELECT BP, Temperature, PulseRate, RespRate, O2Sat, Encoder, Protocol, "
                                                "ProtocolCode, Status, TRANSDATE FROM station.tbNurseVitalSigns "
                                                "WHERE IdNum = ? ORDER BY VitalID DESC"),
                                 {id});
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("128/84"));
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("37'5")) << "an apostrophe is a value like any other";
    EXPECT_EQ(rs.text(0, 2), QString());
    EXPECT_EQ(rs.text(0, 5), QString::fromLatin1(cases::StaffTherapist)) << "the validated user, not the logged-in one";
    EXPECT_EQ(rs.text(0, 6), QStringLiteral("Every Hour"));
    EXPECT_EQ(rs.text(0, 7), QStringLiteral("2"));
    EXPECT_EQ(rs.text(0, 8), QStringLiteral("DONE"));
    EXPECT_EQ(rs.dateTime(0, QStringLiteral("TRANSDATE")), QDateTime(QDate(2026, 12, 14), QTime(15, 4, 5)));
    // The save writes one monitor-marker row under the validated user with the same BP and
    // protocol code.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseMonitorMarker WHERE IdNum = ? AND BP = '128/84' "
                                   "AND UserID = ? AND ProtocolCode = '2'"),
                    {id, QString::fromLatin1(cases::StaffTherapist)}),
              1);
    // One audit row under the validated user, with the patient's name in its remarks.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE DeptCode = 'PT' AND "
                                   "EmployeeID = ? AND Remarks LIKE 'Save Vital Signs for : SANTIAGO, ROBERTO MANALO  ( %'"),
                    {QString::fromLatin1(cases::StaffTherapist)}),
              1);

    // Cleared for the next set; the protocol and the time taken stay. The history shows the new set first.
    EXPECT_EQ(entries(page), QStringList(6));
    // The protocol choice stays for the next set.
    EXPECT_EQ(page.cmbProfile->currentIndex(), 1);
    EXPECT_EQ(page.mshflexProcessed->Rows(), 5);
    // The list shows the time in 12-hour form with seconds.
    EXPECT_EQ(page.mshflexProcessed->TextMatrix(1, 1), QStringLiteral("12/14/2026 03:04:05 PM"));
    EXPECT_EQ(page.mshflexProcessed->TextMatrix(1, 2), QStringLiteral("128/84"));
    EXPECT_EQ(page.mshflexProcessed->TextMatrix(1, 6), QString::fromLatin1(cases::StaffTherapist));
    EXPECT_TRUE(script->texts().isEmpty()) << "no message confirms the save";
}

// The time typed is the time stored and listed, in every zone the
// workstation keeps, on either side of a change of the clocks; a time the
// clocks skip is refused and nothing is written.
TEST_F(ClinicalDb, TheTimeTypedIsTheTimeStoredInEveryZone)
{
    const QString id = QString::fromLatin1(cases::OpenWardB);
    const QString sets = QStringLiteral("SELECT COUNT(*) FROM station.tbNurseVitalSigns WHERE IdNum = ?");
    // One typing per row: the workstation's zone, the date, the keys typed and the TRANSDATE text
    // expected, "" when the save must refuse.
    const struct {
        const char* zone;
        QDate taken;
        const char* typed;
        const char* stored;  // "": refused
    } typings[] = {
        {"UTC", QDate(2025, 3, 8), "8:30 AM", "2025-03-08 08:30:00"},
        {"Asia/Manila", QDate(2025, 3, 8), "8:30 AM", "2025-03-08 08:30:00"},
        {"Asia/Manila", QDate(2025, 3, 8), "6:00 AM", "2025-03-08 06:00:00"},
        {"Asia/Manila", QDate(2025, 3, 8), "2:15 PM", "2025-03-08 14:15:00"},
        // New York's clocks go forward at 2:00 AM on 03/09/2025.
        {"America/New_York", QDate(2025, 3, 8), "8:30 AM", "2025-03-08 08:30:00"},
        {"America/New_York", QDate(2025, 3, 10), "8:30 AM", "2025-03-10 08:30:00"},
        {"America/New_York", QDate(2025, 3, 9), "3:15 AM", "2025-03-09 03:15:00"},
        {"America/New_York", QDate(2025, 3, 9), "2:15 AM", ""},
        {"Asia/Manila", QDate(2025, 3, 9), "2:15 AM", "2025-03-09 02:15:00"},
    };
    for (const auto& t : typings) {
        SCOPED_TRACE(std::string(t.zone) + " " + t.typed);
        // The zone is held by a local object that lives for this one iteration.
        const testkit::InTimeZone in(t.zone);
        // Counted per row, since every accepted row adds a set.
        const long long before = count(sets, {id});
        // A new page per row, built while this row's zone is in effect.
        VitalSignsPage page;
        page.setContext(contextOf(QStringLiteral("0000002"), id));
        page.show();
        fill(page, "120", "80", "37", "18", "80", "98", 0);
        page.dtpVitalSignsDate->setDate(t.taken);
        // The time is typed key by key and committed with Tab, so the editor's own parsing of the
        // text is what the test exercises.
        page.dtpVitalSignsTime->setFocus();
        QTest::keyClicks(page.dtpVitalSignsTime, QString::fromLatin1(t.typed));
        QTest::keyClick(page.dtpVitalSignsTime, Qt::Key_Tab);
        // The text the editor must show: the typed time parsed as "h:mm AP" and written as
        // "hh:mm:ss AP" in the current locale, so "8:30 AM" becomes "08:30:00 AM".
        const QString shown = QLocale().toString(QTime::fromString(QString::fromLatin1(t.typed), QStringLiteral("h:mm AP")),
                                                 QStringLiteral("hh:mm:ss AP"));
        EXPECT_EQ(page.dtpVitalSignsTime->text(), shown);
        // Clears earlier messages so lastText belongs to this row.
        script->clearShown();
        // An accepted row needs the validation dialog answered; a refused one only the OK of its
        // message.
        if (*t.stored)
            validateAs(QString::fromLatin1(cases::StaffTherapist));
        else
            script->answer(MsgBoxResult::OK);
        page.cmdSaveVitalSign->click();
        // A refused time names the hospital's zone in the message and adds no row.
        if (!*t.stored) {
            EXPECT_TRUE(script->lastText().contains(QStringLiteral("a time the hospital's clock (America/New_York) skips"))) << script->lastText().toStdString();
            EXPECT_EQ(count(sets, {id}), before);
            continue;
        }
        EXPECT_EQ(count(sets, {id}), before + 1);
        // TRANSDATE is read as text, so the stored wall-clock value is compared without the client
        // converting it.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CAST(TRANSDATE AS TEXT) FROM station.tbNurseVitalSigns WHERE IdNum = ? "
                                               "ORDER BY VitalID DESC"),
                                {id}).toString(),
                  QLatin1String(t.stored));
        QStringList listed;
        for (int row = 1; row < page.mshflexProcessed->Rows(); ++row)
            listed << page.mshflexProcessed->TextMatrix(row, 1);
        // The history lists the set by its date and the time as shown.
        EXPECT_TRUE(listed.contains(t.taken.toString(QStringLiteral("MM/dd/yyyy ")) + shown)) << listed.join(u'|').toStdString();
    }
}

TEST_F(ClinicalDb, ARefusedCheckOrAGivenUpValidationWritesNothingAndKeepsTheEntries)
{
    const QString id = QString::fromLatin1(cases::OpenWardB);
    const long long before = count(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseVitalSigns"));
    VitalSignsPage page;
    page.setContext(contextOf(QStringLiteral("0000002"), id));
    page.show();

    // A diastolic of 49.9 is below the floor of 50, so the save stops at the check before any
    // validation.
    fill(page, "120", "49.9", "37", "18", "80", "", 0);
    script->answer(MsgBoxResult::OK);
    page.cmdSaveVitalSign->click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Please verify the Diastolic. It must be equal or greater than 50."));
    EXPECT_EQ(script->last()->title, QStringLiteral("Notification"));

    // Cancel, Yes: asked again; cancel, No: nothing is written.
    page.txtBloodPressure[1]->setText(QStringLiteral("50"));
    // Answers are used in queue order: cancel then Yes asks again, and cancel then No gives up, so
    // the confirmation appears twice.
    cancelValidation();
    script->answer(MsgBoxResult::Yes);
    cancelValidation();
    script->answer(MsgBoxResult::No);
    page.cmdSaveVitalSign->click();
    EXPECT_EQ(script->texts().count(QStringLiteral("Unable to continue this transaction. \nAre you sure you want to SAVE VITAL SIGNS?")),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseVitalSigns")), before);
    // A given-up save leaves the entries as typed.
    EXPECT_EQ(entries(page), (QStringList{"120", "50", "37", "18", "80", ""}));

    // A visit is no admission the patient search knows.
    page.setContext(contextOf(QStringLiteral("0000026"), QString::fromLatin1(cases::CompanyVisit)));
    // The company visit is not an admission the patient search can confirm, so the save stops with
    // this message.
    script->answer(MsgBoxResult::OK);
    page.cmdSaveVitalSign->click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Invalid patient information. Please notify your IT department."));
}

TEST_F(ClinicalDb, ADateNotWholeAfterThePresentMomentOrBeforeBirthIsRefusedAndNothingIsWritten)
{
    const QString id = QString::fromLatin1(cases::OpenWardB);
    const QString sets = QStringLiteral("SELECT COUNT(*) FROM station.tbNurseVitalSigns WHERE IdNum = ?");
    const long long before = count(sets, {id});
    VitalSignsPage page;
    page.setContext(contextOf(QStringLiteral("0000002"), id));
    page.show();
    fill(page, "120", "80", "37", "18", "80", "98", 0);
    // Yesterday, a valid date the editor holds before the partial typing below.
    const QDate held = QDate::currentDate().addDays(-1);
    page.dtpVitalSignsDate->setDate(held);

    // A date typed but not whole: the save tells it before anything else and keeps the date held.
    QTest::keyClicks(page.dtpVitalSignsDate, QStringLiteral("121426"));
    // Six digits give only a two-digit year; the message comes before any other and the held date
    // is kept.
    script->answer(MsgBoxResult::OK);
    page.cmdSaveVitalSign->click();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("\"12/14/26\" is not a whole date: type the month, the day and "
                                                          "the year (MM/DD/YYYY).")});
    EXPECT_EQ(page.dtpVitalSignsDate->date(), held);

    // A set dated after the present moment is refused in words, before anyone validates it.
    const QDateTime ahead = QDateTime::currentDateTime().addDays(5);
    QTest::keyClicks(page.dtpVitalSignsDate, ahead.date().toString(QStringLiteral("MMddyyyy")));
    script->clearShown();
    script->answer(MsgBoxResult::OK);
    page.cmdSaveVitalSign->click();
    // Exactly one message: the refusal comes before the validation dialog, for which no answer is
    // queued.
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("These vital signs are dated %1, after the present moment")
                                                  .arg(page.TakenAt().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")))))
        << script->lastText().toStdString();
    EXPECT_EQ(script->last()->title, QStringLiteral("Notification"));
    EXPECT_EQ(count(sets, {id}), before);
    EXPECT_EQ(entries(page), (QStringList{"120", "80", "37", "18", "80", "98"}));

    // So is a set dated before the patient was born.
    const QDate born = his::db::patient_data::PatientBirthDate(conn(), QStringLiteral("0000002"));
    ASSERT_TRUE(born.isValid());
    QTest::keyClicks(page.dtpVitalSignsDate, QStringLiteral("01011900"));
    // Typed as eight digits, the editor takes the date as given.
    ASSERT_EQ(page.dtpVitalSignsDate->date(), QDate(1900, 1, 1));
    script->clearShown();
    script->answer(MsgBoxResult::OK);
    page.cmdSaveVitalSign->click();
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("These vital signs are dated 01/01/1900 ")))
        << script->lastText().toStdString();
    EXPECT_TRUE(script->lastText().contains(
        QStringLiteral(", before the patient was born (%1).").arg(born.toString(QStringLiteral("MM/dd/yyyy")))));
    EXPECT_EQ(count(sets, {id}), before);

    // The save itself refuses such sets, whoever calls it.
    VitalSignsSet set = VitalSignsSetOf(id, page.Entry(), QDateTime(ahead.date(), QTime(8, 0)));
    set.HospNum = QStringLiteral("0000002");
    set.ValidatedUser = QString::fromLatin1(cases::StaffTherapist);
    set.ServerDate = conn().serverNow();
    EXPECT_THROW(SaveVitalSigns(conn(), set), std::exception);
    // A refused save leaves no transaction open on the connection.
    EXPECT_FALSE(conn().inTransaction());
    // One minute before the day of birth begins.
    set.TakenAt = QDateTime(born.addDays(-1), QTime(23, 59));
    EXPECT_THROW(SaveVitalSigns(conn(), set), std::exception);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(count(sets, {id}), before);
    // A minute ago is accepted, so the other fields of the set were valid all along.
    set.TakenAt = QDateTime::currentDateTime().addSecs(-60);
    SaveVitalSigns(conn(), set);
    EXPECT_EQ(count(sets, {id}), before + 1);
}

TEST_F(ClinicalDb, AFailureAtTheMarkerUndoesTheWholeSaveAndTheNextSaveWorks)
{
    const QString id = QString::fromLatin1(cases::OpenWardB);
    const QString vitals = QStringLiteral("SELECT COUNT(*) FROM station.tbNurseVitalSigns WHERE IdNum = ?");
    const QString audits = QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks LIKE 'Save Vital Signs for : %'");
    const long long setsBefore = count(vitals, {id});
    const long long auditsBefore = count(audits);
    VitalSignsPage page;
    page.setContext(contextOf(QStringLiteral("0000002"), id));
    page.show();

    // The marker's table is out of reach: its statement fails after the set was written.
    conn().exec(QStringLiteral("ALTER TABLE station.tbNurseMonitorMarker RENAME TO tbNurseMonitorMarkerAway"));
    // Protocol index 2, and a different set from the earlier tests, so the retry below is known to
    // write this set.
    fill(page, "130", "90", "37.2", "20", "88", "97", 2);
    validateAs(QString::fromLatin1(cases::ChiefTherapist));
    // Answers the failure message the save shows.
    script->answer(MsgBoxResult::OK);
    page.cmdSaveVitalSign->click();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The vital signs were not saved"))) << script->lastText().toStdString();
    // The set and its audit written before the failing marker are rolled back together.
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(count(vitals, {id}), setsBefore);
    EXPECT_EQ(count(audits), auditsBefore);
    // A failed save keeps the entries for the retry.
    EXPECT_EQ(entries(page), (QStringList{"130", "90", "37.2", "20", "88", "97"}));

    // The table gets its name back before the retry, which must then write one set and one audit
    // and clear the entries.
    conn().exec(QStringLiteral("ALTER TABLE station.tbNurseMonitorMarkerAway RENAME TO tbNurseMonitorMarker"));
    validateAs(QString::fromLatin1(cases::ChiefTherapist));
    page.cmdSaveVitalSign->click();
    EXPECT_EQ(count(vitals, {id}), setsBefore + 1);
    EXPECT_EQ(count(audits), auditsBefore + 1);
    EXPECT_EQ(entries(page), QStringList(6));
}

// ---- confinement list and clinical summary ----------------------------------

TEST_F(ClinicalDb, TheConfinementListShowsEveryStayNewestFirst)
{
    ClinicalSummaryPage page;
    page.setContext(contextOf(kWardAHosp, QString::fromLatin1(cases::OpenWardA)));
    page.show();
    auto* grid = page.mshflexClin;
    // The header and this patient's three stays, newest first.
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString::fromLatin1(cases::OpenWardA));
    EXPECT_EQ(grid->TextMatrix(2, 1), QString::fromLatin1(cases::EarlierVisit));
    EXPECT_EQ(grid->TextMatrix(3, 1), QString::fromLatin1(cases::EarlierAdmission));
    EXPECT_EQ(grid->TextMatrix(1, 3), QString()) << "an open admission has no discharge";
    EXPECT_EQ(grid->TextMatrix(2, 4), QStringLiteral("OPD"));
    // The earlier admission shows its room; the visit shows "OPD".
    EXPECT_EQ(grid->TextMatrix(3, 4), QStringLiteral("203"));
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(page.cmdClinical[0]->isEnabled());
    // The first stay is selected after the load, so View at once summarises it.
    EXPECT_EQ(grid->Row(), 1) << "View right after the load summarises the first";

    // A patient without confinements: one empty, disabled row, and no View.
    page.setContext(contextOf(QStringLiteral("9999999"), QStringLiteral("1")));
    // An unknown patient and id load no stay.
    page.Load_ConfinementList();
    // The header and one empty row; the grid and View are disabled so nothing can be chosen.
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(page.cmdClinical[0]->isEnabled());
}

TEST_F(ClinicalDb, ViewAndDoubleClickSummariseTheChosenStay)
{
    ClinicalSummaryPage page;
    page.setContext(contextOf(kWardAHosp, QString::fromLatin1(cases::OpenWardA)));
    std::vector<int> progress;
    // Collects every progress value the summary reports.
    QObject::connect(&page, &ClinicalSummaryPage::progressChanged, [&](int p) { progress.push_back(p); });
    page.show();
    page.mshflexClin->setRow(3);  // the admission a year ago
    page.cmdClinical[0]->click();
    const QString viewed = page.rtbClinical->toPlainText();
    const QStringList lines = viewed.split(u'\n');
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("Demo General Hospital"));
    EXPECT_EQ(lines[3].trimmed(), QStringLiteral("Clinical Summary"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Lastname   : SANTIAGO        Age         :"))) << lines[5].toStdString();
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("Admission Number : ") + QString::fromLatin1(cases::EarlierAdmission)));
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral("Room/Ward Number : 203")));
    for (const char* heading : {"Medications :", "Xray Examinations :", "Ultrasound Examinations :", "CT-Scan Examinations :"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(heading))) << heading;
    EXPECT_FALSE(progress.empty());
    // Every progress value lies between 0 and 100.
    for (int p : progress)
        EXPECT_TRUE(p >= 0 && p <= 100) << p;

    // The double-click writes the same document without the hospital's lines.
    page.mshflexClin_DblClick();
    QStringList clicked = page.rtbClinical->toPlainText().split(u'\n');
    QStringList expected = lines;
    expected.removeAt(1);
    expected.removeAt(1);
    EXPECT_EQ(clicked, expected);

    // The visit: ER/OPD, no admitting doctor or diagnosis.
    page.mshflexClin->setRow(2);
    page.cmdClinical[0]->click();
    const QString visit = page.rtbClinical->toPlainText();
    EXPECT_TRUE(visit.contains(QStringLiteral("Room/Ward Number : ER/OPD")));
    // A visit leaves the admitting doctor blank, with the line still written.
    EXPECT_TRUE(visit.contains(QStringLiteral("Admitting Doctor     :     \n")));
    EXPECT_TRUE(script->shown().empty());

    // Choosing the page again empties the summary and lists again.
    page.hide();
    // Choosing the page again clears the summary and reloads the list.
    page.Chosen();
    page.show();
    EXPECT_EQ(page.rtbClinical->toPlainText(), QString());
}

TEST_F(ClinicalDb, AnOutPatientWindowKeepsItsOwnRoomClassAfterASummary)
{
    const QString hosp = QStringLiteral("0000026");
    const QString visit = QString::fromLatin1(cases::CompanyVisit);
    ClinicalContext c = contextOf(hosp, visit);
    // The out-patient window's own room class.
    c.RoomClass = QStringLiteral("A");
    ClinicalSummaryPage page;
    page.setContext(c);
    std::vector<ClinicalVisitRefresh> refreshed;
    QObject::connect(&page, &ClinicalSummaryPage::patientRefreshed, [&](const ClinicalVisitRefresh& r) { refreshed.push_back(r); });
    // What the program's patient search held before: an admission of another class.
    QString other = QString::fromLatin1(cases::OpenIcu);
    // Loads another admission, of a different class, into the program's patient search before the
    // summary runs.
    ASSERT_TRUE(patientSearch.ValidateAdmission(other));
    page.show();
    page.cmdClinical[0]->click();
    page.mshflexClin_DblClick();
    // One refresh per summary, from View and from the double-click.
    ASSERT_EQ(refreshed.size(), 2u);
    for (const ClinicalVisitRefresh& r : refreshed) {
        // Each refresh carries the window's class "A" and the visit's OPD room, not the class of
        // the admission held in the patient search.
        EXPECT_EQ(r.RoomClass, QStringLiteral("A"));
        EXPECT_EQ(r.RoomID, QStringLiteral("OPD"));
        EXPECT_EQ(r.Room, QStringLiteral("ER/OPD"));
        EXPECT_TRUE(r.PatientLoaded);
    }
    EXPECT_EQ(page.context().RoomClass, QStringLiteral("A"));
    // The patient search still holds the admission loaded before the summaries.
    EXPECT_EQ(patientSearch.Admission.IdNum, other) << "the summary leaves the program's patient search alone";
}

} // namespace
