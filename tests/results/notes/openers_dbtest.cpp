// Which notes window each list opens, and what it receives: the setting
// isAllowPTResultEntryNew chooses the window; the opener decides the key
// texts, the request number and the discharge note. Then what each list
// does when the window is left.
#include "notes_support.h"

#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/FlexGrid.h"
#include "results/notes/ManagementLists.h"
#include "results/notes/OpenRehabNote.h"
#include "results/notes/frmPTList.h"
#include "results/notes/frmRehabNotes.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "results/notes/frmResultEntry.h"
#include "results/notes/frmResultInquiry.h"
#include "shared/ProgramValues.h"
#include "testkit/ShownWhole.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace notes_test;
using namespace results;

namespace {

// The demo's note of the out-patient visit 200001B (request PT5030, exam
// 1012, slip C1011P): four codes posted and a discharge note.
const QStringList kVisitKeys{QStringLiteral("0000026"), QStringLiteral("200001B"), QStringLiteral("C1011P"),
                             QStringLiteral("PT5030"), QStringLiteral("1012")};
// Expected only where a case sets discharge; every other case expects an empty discharge note.
const QString kVisitDischarge = QStringLiteral("Discharged improved; home program given.");

class Openers : public NotesDb {};

// Filled by answerNotes from the notes window before it is left; posted and choices count the
// codes in each management grid.
struct Opened {
    QString window, requestNum, dischargeNote, idNum;
    int posted = 0;
    int choices = 0;
};

// Answers the next notes window: records what it shows, then leaves it.
void answerNotes(platform::ui::DialogScript& script, Opened& seen)
{
    // The handler runs on the next modal dialog; seen is captured by reference, so it must outlive
    // that dialog, and it does because it is declared in the caller's scope. dynamic_cast on a
    // reference throws if the dialog is not a notes form, which fails the test. The objectName
    // tells the two windows apart, and cmdOptions_Click leaves the window, so its result is
    // returned.
    script.answerModal([&seen](QDialog& d) {
        auto& form = dynamic_cast<RehabNotesForm&>(d);
        seen.window = d.objectName();
        seen.requestNum = form.txtTrans->text();
        seen.dischargeNote = form.txtDischargeNote->toPlainText();
        seen.idNum = form.txtHospital[1]->text();
        seen.posted = ManagementLists::Codes(*form.management->MSHFlexPosted).size();
        seen.choices = ManagementLists::Codes(*form.management->mshflexExam).size();
        form.cmdOptions_Click();
        return form.result();
    });
}

// The cases show that only the newer window, opened from result entry or inquiry, gets the
// discharge note, and that the list entry never passes a request number.
TEST_F(Openers, EachSettingAndOpenerGivesItsWindowItsRequestNumberAndDischargeNote)
{
    const struct {
        bool newer;
        NoteOpener opener;
        const char* window;
        const char* requestNum;
        bool discharge;
    } cases[] = {
        {true, NoteOpener::ResultEntry, "frmRehabNotes_Qorin", "PT5030", true},
        {true, NoteOpener::PTListEntry, "frmRehabNotes_Qorin", "", false},
        {true, NoteOpener::ResultInquiry, "frmRehabNotes_Qorin", "PT5030", true},
        {false, NoteOpener::ResultEntry, "frmRehabNotes", "PT5030", false},
        {false, NoteOpener::PTListEntry, "frmRehabNotes", "", false},
        {false, NoteOpener::ResultInquiry, "frmRehabNotes", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " by opener " + std::to_string(int(c.opener)));
        // The doctor code is set to "before" so that the later check for "295" proves the open
        // replaced it from the request.
        shared::Values().blnIsAllowPTResultEntryNew = c.newer;
        shared::Values().strDoctorCode = QStringLiteral("before");
        Opened seen;
        answerNotes(script(), seen);
        // Each opener takes as many keys as NoteKeyColumns names: with n columns, the first n of
        // the five visit keys.
        const QStringList keys = kVisitKeys.mid(0, NoteKeyColumns(c.opener).size());
        EXPECT_TRUE(OpenRehabNote(c.opener, keys, nullptr));
        EXPECT_EQ(seen.window, QString::fromLatin1(c.window));
        EXPECT_EQ(seen.idNum, QStringLiteral("200001B"));
        EXPECT_EQ(seen.requestNum, QString::fromLatin1(c.requestNum));
        EXPECT_EQ(seen.dischargeNote, c.discharge ? kVisitDischarge : QString());
        // The request's own management lists: four posted, the rest to choose.
        EXPECT_EQ(seen.posted, 4);
        EXPECT_EQ(seen.choices, 8);
        // The four posted codes and the eight left to choose hold for every opener, so the lists
        // come from the request, not from the window.
        EXPECT_EQ(shared::Values().strDoctorCode, QStringLiteral("295"));
    }
    // Keys of no request open nothing.
    EXPECT_FALSE(OpenRehabNote(NoteOpener::ResultEntry,
                               {QStringLiteral("0000026"), QStringLiteral("200001B"), QStringLiteral("C1011P"),
                                QStringLiteral("PT9999"), QStringLiteral("1012")},
                               nullptr));
}

TEST_F(Openers, TheResultEntryListShowsEveryRequestWhole)
{
    frmResultEntry list;
    list.show();
    QApplication::processEvents();
    ASSERT_GT(list.MSHFlexPTList->Rows(), 1);
    // CutTexts lists what the window does not show whole, so an empty join means every text fits.
    EXPECT_EQ(testkit::CutTexts(list).join(u'\n').toStdString(), "");
}

TEST_F(Openers, TheResultEntryListStaysAsItWasWhenTheNoteIsLeft)
{
    shared::Values().blnIsAllowPTResultEntryNew = false;
    frmResultEntry list;
    list.show();
    // The same procedure with "1" and no search text gives the expected count; the grid has one
    // header row above it.
    const int waiting = his::db::clinical_area::sp_Get_AllPT_Patient(conn(), QStringLiteral("1"), QString()).rowCount();
    EXPECT_EQ(list.MSHFlexPTList->Rows() - 1, waiting);  // every request awaiting a note, nothing typed

    // The lower-case search still finds LAUREL's two waiting requests, giving the header and two
    // rows.
    QTest::keyClicks(list.txtSearch, QStringLiteral("laurel"));
    list.cmdSearch_Click();
    ASSERT_EQ(list.MSHFlexPTList->Rows(), 3);
    // Column 8 holds the request number.
    const int row = findRow(*list.MSHFlexPTList, 8, kLaurelRequest);
    list.MSHFlexPTList->setRow(row);
    const QStringList before = rowTexts(*list.MSHFlexPTList, row);

    // Any key in the grid opens the row as a double-click does; the note is
    // saved; the list is not read again.
    script().answerModal([](QDialog& d) {
        // static_cast is used because the setting is off, so the older window opens; the handler
        // posts the first choice and saves.
        auto& form = static_cast<frmRehabNotes&>(d);
        EXPECT_EQ(form.txtTrans->text(), kLaurelRequest);
        form.management->mshflexExam->setRow(1);
        form.cmdOption_Click(0);
        form.cmdSave_Click();
        return form.result();
    });
    // Backspace in the grid opens the row; one shown dialog, the same row count, current row and
    // row texts show the list was not read again.
    QTest::keyClick(list.MSHFlexPTList, Qt::Key_Backspace);
    EXPECT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(list.MSHFlexPTList->Rows(), 3);
    EXPECT_EQ(list.MSHFlexPTList->Row(), row);
    EXPECT_EQ(rowTexts(*list.MSHFlexPTList, row), before);
    EXPECT_TRUE(list.isVisible());
}

TEST_F(Openers, ThePTListInEntryModeClosesAfterTheNoteAndTheInquiryStays)
{
    shared::Values().blnIsAllowPTResultEntryNew = true;
    shared::objRehabilitation().setBlnStatus(true);
    {
        // Scoped so this list is gone before the inquiry-mode list below is built; status true is
        // the entry mode.
        frmPTList list;
        list.show();
        EXPECT_EQ(list.MSHFlexPTList->Rows(), 2);
        EXPECT_EQ(list.MSHFlexPTList->Cols(), 9);
        list.txtSearch->setText(QStringLiteral("SANTIAGO"));
        list.cmdSearch_Click();
        EXPECT_EQ(list.MSHFlexPTList->Rows(), 3);  // both of the admission's notes
        list.MSHFlexPTList->setRow(findRow(*list.MSHFlexPTList, 8, kSantiagoNote));
        Opened seen;
        answerNotes(script(), seen);
        // Opened from the PT list, the note gets no request number and SANTIAGO's three posted
        // codes, and the list hides afterwards.
        list.cmdProcess_Click();
        EXPECT_EQ(seen.requestNum, QString());
        EXPECT_EQ(seen.posted, 3);
        EXPECT_FALSE(list.isVisible());
    }

    shared::objRehabilitation().setBlnStatus(false);
    frmPTList list;
    list.show();
    // The padded text still finds one admission, so the spaces around the name do not stop the
    // search.
    list.txtSearch->setText(QStringLiteral("  SANTIAGO "));
    list.cmdSearch_Click();
    ASSERT_EQ(list.MSHFlexPTList->Rows(), 2);  // one admission
    list.MSHFlexPTList->setRow(1);
    Opened seen;
    // The inquiry handler queues answerNotes for the notes window it opens itself; the inquiry
    // stays open with its three rows until cmdInquiry_Click(0) closes it.
    script().answerModal([&](QDialog& d) {
        auto& inquiry = static_cast<frmResultInquiry&>(d);
        EXPECT_EQ(inquiry.grdPatientsWithResult->Rows(), 3);
        inquiry.grdPatientsWithResult->setRow(findRow(*inquiry.grdPatientsWithResult, 8, kSantiagoTen));
        answerNotes(script(), seen);
        inquiry.OpenSelectedResult();
        EXPECT_TRUE(inquiry.isVisible());
        EXPECT_EQ(inquiry.grdPatientsWithResult->Rows(), 3);
        inquiry.cmdInquiry_Click(0);
        EXPECT_FALSE(inquiry.isVisible());
        return inquiry.result();
    });
    // A letter key in the grid opens the inquiry and sets IdNum to the admission chosen.
    QTest::keyClick(list.MSHFlexPTList, Qt::Key_A);
    EXPECT_EQ(shared::objRehabilitation().IdNum(), kSantiagoAdm);
    EXPECT_EQ(seen.requestNum, kSantiagoTen);
    EXPECT_EQ(seen.posted, 10);
    EXPECT_TRUE(list.isVisible());
}

TEST_F(Openers, TheInquiryShowsANoteReadOnlyToAUserWithoutANotesRight)
{
    // The therapist's saved rights, as the rights editor stores them; each
    // of rights 4, 6 and 7 alone lets the note be saved again.
    const struct {
        const char* rights;
        bool newer;
        bool editable;
    } cases[] = {
        {"", true, false},
        {"|1|2|3|5|8|9|10|11|12|13", false, false},
        {"|1|2|3|5|8|9|10|11|12|13", true, false},
        {"|4", false, true},
        {"|6", true, true},
        {"|7", false, true},
    };
    // Each saved note adds one row to tbPTProgress, so the count tells whether the save reached
    // the database.
    const auto progress = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTProgress")).toInt(); };
    shared::objRehabilitation().setIdNum(kSantiagoAdm);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("rights \"") + c.rights + (c.newer ? "\", newer window" : "\", older window"));
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?"), {employee()});
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                    {employee(), QString::fromLatin1(c.rights)});
        shared::Values().blnIsAllowPTResultEntryNew = c.newer;
        frmResultInquiry inquiry;
        inquiry.show();
        inquiry.grdPatientsWithResult->setRow(findRow(*inquiry.grdPatientsWithResult, 8, kSantiagoTen));
        const int before = progress();
        // Each flag starts at the opposite of what its case expects, so if the handler never runs,
        // every check below fails.
        bool saveEnabled = !c.editable, textsReadOnly = c.editable, saved = !c.editable;
        script().answerModal([&](QDialog& d) {
            auto& form = dynamic_cast<RehabNotesForm&>(d);
            saveEnabled = form.cmdSave->isEnabled();
            textsReadOnly = form.txtInitial->isReadOnly() && form.txtProgress->isReadOnly();
            if (!c.editable && c.newer)
                Shot(form, QStringLiteral("inquiry-note-read-only"));
            // Save as the button would, whether or not it can be pressed.
            form.cmdSave_Click();
            saved = form.saved();
            // A refused save leaves the window open, so it is left here; an accepted one has
            // already closed it.
            if (form.isVisible())
                form.cmdOptions_Click();
            return form.result();
        });
        inquiry.OpenSelectedResult();
        EXPECT_EQ(saveEnabled, c.editable);
        EXPECT_EQ(textsReadOnly, !c.editable);
        EXPECT_EQ(saved, c.editable);
        EXPECT_EQ(progress(), before + (c.editable ? 1 : 0));
    }
}

TEST_F(Openers, EscClosesEitherPatientListFromTheGridOrTheSearchBoxOpeningNothing)
{
    shared::Values().blnIsAllowPTResultEntryNew = false;
    shared::objRehabilitation().setBlnStatus(true);
    const struct {
        const char* name;
        // A factory per case, since the two lists are different classes behind the
        // RehabPatientList base.
        std::function<std::unique_ptr<RehabPatientList>()> make;
        const char* search;
        bool fromGrid;
    } cases[] = {
        {"result entry, grid", [] { return std::make_unique<frmResultEntry>(); }, "LAUREL", true},
        {"result entry, search box", [] { return std::make_unique<frmResultEntry>(); }, "LAUREL", false},
        {"PT list, grid", [] { return std::make_unique<frmPTList>(); }, "SANTIAGO", true},
        {"PT list, search box", [] { return std::make_unique<frmPTList>(); }, "SANTIAGO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RehabPatientList> list = c.make();
        list->show();
        list->txtSearch->setText(QString::fromLatin1(c.search));
        list->cmdSearch_Click();
        ASSERT_GT(list->MSHFlexPTList->Rows(), 1);
        list->MSHFlexPTList->setRow(1);
        // The script keeps every dialog shown so far in this test, so the count taken before the
        // key must not grow.
        const size_t before = script().shown().size();
        // The cast gives both branches one pointer type for the conditional expression.
        QTest::keyClick(c.fromGrid ? static_cast<QWidget*>(list->MSHFlexPTList) : list->txtSearch, Qt::Key_Escape);
        EXPECT_EQ(script().shown().size(), before) << "no note opened";
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(list->result(), QDialog::Rejected);
    }
}

} // namespace
