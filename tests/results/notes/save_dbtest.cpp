// Saving a rehab note from either window: the texts as typed, the codes, the
// progress entry and the logbook mark in one transaction; a failure stores
// nothing and keeps the window open with every text; the older window's
// refusal of a note without management codes and its call with the
// logged-in employee, no discharge note and its hidden request number.
#include "notes_support.h"

#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "his/db/procedures/patient_data/BirthDate.h"
#include "platform/ui/FlexGrid.h"
#include "results/notes/ManagementLists.h"
#include "results/notes/RehabNotesForm.h"
#include "results/notes/frmRehabNotes.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "testkit/TimeZone.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace notes_test;
using namespace results;
using platform::ui::MsgBoxResult;

namespace {

// The helpers read the tables directly, so each test can compare what a save leaves behind with
// what was there before it; the per-note ones look only at the rows of kLaurelRequest.
class NoteSave : public NotesDb {
protected:
    // The note of the demo's waiting request PT5015, as the result-entry
    // list reads it.
    RehabNoteContext laurel()
    {
        return RehabNoteContext::fromRow(
            his::db::clinical_area::sp_Search_PTPatientInfo(conn(), kLaurelHosp, kLaurelAdm, kLaurelSlip, kLaurelRequest,
                                                            kLaurelExam),
            0);
    }
    // Counts every note in the table, not only this request's, so tests compare it with a count
    // taken before the save rather than with a fixed number.
    int notes() { return scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTRehabNotes")).toInt(); }
    // Also a whole-table count; a single save is expected to raise it by exactly one.
    int progress() { return scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTProgress")).toInt(); }
    QString status()
    {
        // The logbook's ResultStatus for the request; tests expect "W" after a save and an empty
        // QString while the request is still unmarked.
        return scalar(QStringLiteral("SELECT ResultStatus FROM clinical_area.tbptlogbook WHERE requestnum = ?"),
                      {kLaurelRequest})
            .toString();
    }
    QString stored(const char* column)
    {
        // The column name is spliced in with arg because a bound parameter can only carry a value,
        // not a column; only the tests' own literals reach it.
        return scalar(QStringLiteral("SELECT %1 FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?")
                          .arg(QString::fromLatin1(column)),
                      {kLaurelRequest})
            .toString();
    }
    // Every update of the logbook fails from now on.
    void breakLogbook()
    {
        if (testkit::TestDatabase::onPostgreSQL()) {
            conn().exec(QStringLiteral("CREATE FUNCTION clinical_area.refuse_logbook() RETURNS trigger AS $$ "
                                       "BEGIN RAISE EXCEPTION 'the logbook is locked for the audit'; END $$ LANGUAGE plpgsql"));
            conn().exec(QStringLiteral("CREATE TRIGGER refuse_logbook BEFORE UPDATE ON clinical_area.tbptlogbook "
                                       "FOR EACH ROW EXECUTE FUNCTION clinical_area.refuse_logbook()"));
        } else {
            conn().exec(QStringLiteral("CREATE TRIGGER clinical_area.refuse_logbook BEFORE UPDATE ON tbptlogbook "
                                       "BEGIN SELECT RAISE(ABORT, 'the logbook is locked for the audit'); END"));
        }
    }
};

// Apostrophes, double quotes, blank lines and a trailing quoted word test that quoting and line
// breaks survive the round trip unchanged.
const QString kInitial = QStringLiteral("Referred by Dr. O'NEIL.\nCan't abduct the right shoulder past 90'.\n\n\"Guarded\"");
// A tab and a slash inside the text are also expected back exactly as typed.
const QString kProgress = QStringLiteral("Patient's pain 3/10.\n\tContinue.");
const QString kDischarge = QStringLiteral("Home program per Mrs. D'Souza's request.");

TEST_F(NoteSave, TheNewerWindowStoresTheNoteAsTypedAndClosesAfterTheCommit)
{
    const int progressBefore = progress();
    frmRehabNotes_Qorin form;
    form.setNote(laurel());
    form.show();
    // A fresh note starts with no posted management codes, which is why nothing appears in
    // tbPTRehabNoteMgmt afterwards.
    EXPECT_EQ(ManagementLists::Codes(*form.management->MSHFlexPosted), QStringList());
    form.txtInitial->setPlainText(kInitial);
    form.txtProgress->setPlainText(kProgress);
    form.txtDischargeNote->setPlainText(kDischarge);
    form.cmdSave_Click();
    // saved() is true and the window is hidden only once the commit has gone through; the failure
    // test expects the opposite of both.
    EXPECT_TRUE(form.saved());
    EXPECT_FALSE(form.isVisible());

    // Read back through the same search procedure the window's note came from, without the exam
    // argument.
    const platform::RowSet back = his::db::clinical_area::sp_Search_PTPatientInfo(conn(), kLaurelHosp, kLaurelAdm,
                                                                                  kLaurelSlip, kLaurelRequest);
    ASSERT_EQ(back.rowCount(), 1);
    EXPECT_EQ(back.text(0, QStringLiteral("Initial")), kInitial);
    EXPECT_EQ(back.text(0, QStringLiteral("Progress")), kProgress);
    EXPECT_EQ(back.text(0, QStringLiteral("DischargeNotes")), kDischarge);
    // The note is stamped with the logged-in employee, not with anything typed into the window.
    EXPECT_EQ(stored("UserID"), employee());
    // "W" is the mark the save leaves in the logbook for the request.
    EXPECT_EQ(status(), QStringLiteral("W"));
    EXPECT_EQ(progress(), progressBefore + 1);
    // Nothing was posted: no code is stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTRehabNoteMgmt WHERE RequestNum = ?"),
                     {kLaurelRequest})
                  .toInt(),
              0);
    // The three remarks in this order show the window logged its exit only after the save.
    EXPECT_TRUE(logRemarks().endsWith(
        QStringLiteral("Open Rehab Notes Entry Form; Click Save; Exit Rehab Notes Entry Form; ")));
}

TEST_F(NoteSave, AFailureAtTheLogbookStepStoresNothingAndKeepsTheWindowAsTyped)
{
    // Broken before the window opens, so the note, the codes and the progress entry are written
    // and then undone when the logbook update fails.
    breakLogbook();
    const int notesBefore = notes();
    const int progressBefore = progress();
    frmRehabNotes_Qorin form;
    form.setNote(laurel());
    form.show();
    form.txtInitial->setPlainText(kInitial);
    form.txtProgress->setPlainText(kProgress);
    // One OK is queued for the single error box the failed save is expected to show.
    script().answer(MsgBoxResult::OK);
    form.cmdSave_Click();

    ASSERT_EQ(script().shown().size(), 1u);
    // The message is built from a lead sentence, the name of the step that failed and the
    // database's own error text, checked in that order here.
    EXPECT_TRUE(script().lastText().startsWith(QStringLiteral("The rehab note was not saved.")));
    EXPECT_TRUE(script().lastText().contains(QStringLiteral("Marking the request in the PT logbook")))
        << script().lastText().toStdString();
    EXPECT_TRUE(script().lastText().contains(QStringLiteral("the logbook is locked for the audit")));
    EXPECT_EQ(script().last()->title, QStringLiteral("Message"));
    // The window stays open and unsaved with both texts as typed, so the user can retry without
    // retyping.
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.saved());
    EXPECT_EQ(form.txtInitial->toPlainText(), kInitial);
    EXPECT_EQ(form.txtProgress->toPlainText(), kProgress);
    // No note, no progress entry, no codes and no logbook mark: the whole save was one transaction
    // and it was rolled back.
    EXPECT_EQ(notes(), notesBefore);
    EXPECT_EQ(progress(), progressBefore);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTRehabNoteMgmt WHERE RequestNum = ?"),
                     {kLaurelRequest})
                  .toInt(),
              0);
    EXPECT_EQ(status(), QString());
    // "Click Save" is logged but no "Exit", since the window did not close.
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Open Rehab Notes Entry Form; Click Save; ")));
}

// The request's date and time is neither after the present moment nor
// before the patient was born; the refusal names the box as each window
// labels it ("Date"), and nothing of the note is stored.
TEST_F(NoteSave, ANoteDatedAfterThePresentMomentOrBeforeBirthIsRefusedNamingItsBoxAndNothingIsStored)
{
    // The birth date is read from the database so that the second case sits exactly one day before
    // it.
    const QDate born = his::db::patient_data::PatientBirthDate(conn(), kLaurelHosp);
    // Without a valid birth date the "before birth" case would test nothing, so the test stops
    // here.
    ASSERT_TRUE(born.isValid());
    // Each case gives the date to enter and the text expected right after the date in the refusal.
    const struct {
        const char* why;
        QDateTime date;
        QString says;
    } cases[] = {
        {"tomorrow", QDateTime::currentDateTime().addDays(1), QStringLiteral(", after the present moment (")},
        {"the day before the patient was born", QDateTime(born.addDays(-1), QTime(10, 0)),
         QStringLiteral(", before the patient was born (%1). Enter the date and time of the request.")
             .arg(born.toString(QStringLiteral("MM/dd/yyyy")))},
    };
    // Both windows are opened through the common RehabNotesForm base, so the same steps run
    // against each.
    const struct {
        const char* window;
        std::function<std::unique_ptr<RehabNotesForm>()> open;
        bool needsACode;  // the older window saves no note without a management code
    } windows[] = {
        {"newer", [] { return std::make_unique<frmRehabNotes_Qorin>(); }, false},
        {"older", [] { return std::make_unique<frmRehabNotes>(); }, true},
    };
    // Taken once before all four attempts and compared once after them, so no attempt may store
    // anything.
    const int notesBefore = notes();
    const int progressBefore = progress();
    const QString statusBefore = status();
    for (const auto& w : windows) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.window) + ", " + c.why);
            const std::unique_ptr<RehabNotesForm> form = w.open();
            form->setNote(laurel());
            form->show();
            // Posting row 1 of the exam list first means the older window's refusal comes from the
            // date and not from a missing code.
            if (w.needsACode) {
                form->management->mshflexExam->setRow(1);
                form->cmdOption_Click(0);
            }
            form->txtInitial->setPlainText(kInitial);
            // dtpDate[0] is the request's date box; dtpDate[1] is the "Posted" box used by
            // NoteDates.
            form->dtpDate[0]->setDateTime(c.date);
            // The label is found through its buddy, because the expected message quotes the
            // label's text, which must be "Date".
            const auto labels = form->findChildren<QLabel*>();
            const auto label = std::find_if(labels.begin(), labels.end(),
                                            [&](const QLabel* l) { return l->buddy() == form->dtpDate[0]; });
            ASSERT_NE(label, labels.end());
            EXPECT_EQ((*label)->text(), QStringLiteral("Date"));
            script().clearShown();
            script().answer(MsgBoxResult::OK);
            form->cmdSave_Click();
            // The refusal reads "The Date is " plus the box's own value in MM/dd/yyyy hh:mm:ss AP
            // and then the case's text; for a birth on 03/15/1980 the second case ends
            // "(03/15/1980). Enter the date and time of the request."
            ASSERT_EQ(script().texts().size(), 1);
            EXPECT_TRUE(script().lastText().startsWith(
                QStringLiteral("The ") + (*label)->text() + QStringLiteral(" is ") +
                form->dtpDate[0]->dateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) + c.says))
                << script().lastText().toStdString();
            // A refused date leaves the window open and unsaved with the typed text intact.
            EXPECT_TRUE(form->isVisible());
            EXPECT_FALSE(form->saved());
            EXPECT_EQ(form->txtInitial->toPlainText(), kInitial);
        }
    }
    EXPECT_EQ(notes(), notesBefore);
    EXPECT_EQ(progress(), progressBefore);
    EXPECT_EQ(status(), statusBefore);
}

// The "Posted" box shows the date of the stored result on the workstation's
// clock, in the evening west of Greenwich and in the morning east of it; a
// note not yet posted shows today.
class NoteDates : public NoteSave {};

TEST_F(NoteDates, ThePostedBoxShowsTheResultsDateOnTheWorkstationsClockInEveryZone)
{
    // The same posted time of day is set in three zones, one far west, one west and one east of
    // Greenwich; the box must show 12/15/2026 in each.
    const struct {
        const char* zone;
        QTime posted;
    } cases[] = {{"America/Adak", QTime(14, 30)}, {"America/New_York", QTime(19, 45)}, {"Asia/Manila", QTime(7, 15)}};
    for (const auto& c : cases) {
        // The time zone is switched only for the body of each iteration.
        const testkit::InTimeZone in(c.zone);
        SCOPED_TRACE(c.zone);
        RehabNoteContext note = laurel();
        // resultDate is the stored result's date and time that the "Posted" box displays.
        note.resultDate = QDateTime(QDate(2026, 12, 15), c.posted);
        frmRehabNotes_Qorin form;
        form.setNote(note);
        form.show();
        EXPECT_EQ(form.dtpDate[1]->date(), QDate(2026, 12, 15));
        // Beyond the date value, the shown text must use the MM/dd/yyyy format.
        EXPECT_EQ(form.dtpDate[1]->text(), QStringLiteral("12/15/2026"));
        frmRehabNotes_Qorin fresh;
        // An empty context has no result date, so both date boxes fall back to today.
        fresh.setNote(RehabNoteContext{});
        fresh.show();
        EXPECT_EQ(fresh.dtpDate[1]->date(), QDate::currentDate());
        EXPECT_EQ(fresh.dtpDate[0]->date(), QDate::currentDate());
    }
}

TEST_F(NoteSave, AltSSavesTheNoteBeingTypedInEitherWindow)
{
    // The newer window stores the note and closes; the older one first asks
    // for a management code, as its Save does.
    const struct {
        const char* window;
        std::function<std::unique_ptr<RehabNotesForm>()> open;
        QStringList told;
        bool saved;
    } cases[] = {
        {"newer", [] { return std::make_unique<frmRehabNotes_Qorin>(); }, {}, true},
        {"older", [] { return std::make_unique<frmRehabNotes>(); }, {QStringLiteral("Can't Save Blank Management!.")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Read per case, because the newer window's save in the first case changes the stored
        // text.
        const QString storedBefore = stored("InitialEvaluation");
        const std::unique_ptr<RehabNotesForm> form = c.open();
        form->setNote(laurel());
        form->show();
        // The window must be active for the Alt+S shortcut to reach it; the test stops if it never
        // becomes active.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->txtInitial->setFocus();
        QTest::keyClicks(form->txtInitial, QStringLiteral("Gait training."));
        script().clearShown();
        // An OK is queued only when a message is expected, so an unexpected box would not be
        // answered silently.
        if (!c.told.isEmpty())
            script().answer(MsgBoxResult::OK);
        QTest::keyClick(form->txtInitial, Qt::Key_S, Qt::AltModifier);
        // The shortcut clicks the button a moment later.
        QTest::qWaitFor([&] { return form->saved() || !script().texts().isEmpty(); }, 1000);
        EXPECT_EQ(script().texts(), c.told);
        EXPECT_EQ(form->saved(), c.saved);
        // Only a successful save changes the stored text; the refused case must leave it as it
        // was.
        EXPECT_EQ(stored("InitialEvaluation"), c.saved ? QStringLiteral("Gait training.") : storedBefore);
    }
}

TEST_F(NoteSave, TheOlderWindowRefusesANoteWithoutManagement)
{
    // Three ways to reach Save with an empty posted list: nothing posted, a code posted and then
    // taken off, and a code posted and then dropped by Ignore Entries.
    const struct {
        const char* what;
        std::function<void(frmRehabNotes&)> before;
    } cases[] = {
        {"nothing posted", [](frmRehabNotes&) {}},
        {"the last code taken off",
         [](frmRehabNotes& f) {
             f.management->mshflexExam->setRow(1);
             f.cmdOption_Click(0);
             // Row 1 of the posted list is the code just posted; option 1 takes it off again,
             // leaving the list empty.
             f.management->MSHFlexPosted->setRow(1);
             f.cmdOption_Click(1);
         }},
        {"Ignore Entries after posting",
         [](frmRehabNotes& f) {
             f.management->mshflexExam->setRow(1);
             f.cmdOption_Click(0);
             f.cmdIgnore_Click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmRehabNotes form;
        form.setNote(laurel());
        form.show();
        // Each case's setup runs before the text is typed, so the refusal cannot depend on an
        // empty note.
        c.before(form);
        form.txtInitial->setPlainText(kInitial);
        script().clearShown();
        script().answer(MsgBoxResult::OK);
        form.cmdSave_Click();
        // Exactly one message with this text, shown with the Critical icon under the title
        // "Message".
        ASSERT_EQ(script().texts(), QStringList{QStringLiteral("Can't Save Blank Management!.")});
        EXPECT_EQ(script().last()->icon, platform::ui::MsgBoxIcon::Critical);
        EXPECT_EQ(script().last()->title, QStringLiteral("Message"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.txtInitial->toPlainText(), kInitial);
        // The refusal stores neither the note text nor a logbook mark.
        EXPECT_EQ(stored("InitialEvaluation"), QString());
        EXPECT_EQ(status(), QString());
    }
}

TEST_F(NoteSave, TheOlderWindowSavesWithTheEmployeeNoDischargeNoteAndItsHiddenRequestNumber)
{
    RehabNoteContext note = laurel();
    note.dischargeNote = QStringLiteral("left in the hidden box");
    frmRehabNotes form;
    form.setNote(note);
    form.show();
    // The request number sits in a hidden box, and this window saves the note under that number.
    EXPECT_FALSE(form.txtTrans->isVisible());
    EXPECT_EQ(form.txtTrans->text(), kLaurelRequest);
    for (int i = 0; i < 2; ++i) {
        form.management->mshflexExam->setRow(1);
        form.cmdOption_Click(0);
    }
    const QStringList posted = ManagementLists::Codes(*form.management->MSHFlexPosted);
    ASSERT_EQ(posted.size(), 2);
    form.txtInitial->setPlainText(kInitial);
    Shot(form, QStringLiteral("older-notes"));
    form.cmdSave_Click();
    EXPECT_TRUE(form.saved());

    EXPECT_EQ(stored("InitialEvaluation"), kInitial);
    EXPECT_EQ(stored("UserID"), employee());
    EXPECT_EQ(stored("DischargeNote"), QString());
    EXPECT_EQ(status(), QStringLiteral("W"));
    // The codes are read back for the admission, slip and exam with flag "Y"; they must come back
    // in the order in which they were posted.
    const platform::RowSet codes = his::db::clinical_area::sp_Get_PTPatientManagement(conn(), kLaurelAdm, kLaurelSlip,
                                                                                       kLaurelExam, QStringLiteral("Y"));
    ASSERT_EQ(codes.rowCount(), 2);
    EXPECT_EQ(codes.text(0, 0), posted[0]);
    EXPECT_EQ(codes.text(1, 0), posted[1]);
}

} // namespace
