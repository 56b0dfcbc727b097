// A therapist's road through the rehab notes, as a new user takes it: log
// in, Rehab Notes > Result Entry, search a patient, open a request, write a
// note, append a template, save; then Result Inquiry finds the note and
// prints it. REHABMED_SHOTS=<folder> saves each window as it is met.
#include "notes_support.h"

#include "app/frmPTMenu.h"
#include "his/components/CurrentUser.h"
#include "platform/ui/FlexGrid.h"
#include "results/notes/InterpretationPicker.h"
#include "results/notes/frmPTList.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "results/notes/frmResultEntry.h"
#include "results/notes/frmResultInquiry.h"
#include "shared/ProgramValues.h"
#include "shared/report/frmReportViewer.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace notes_test;
using platform::ui::DialogKind;

namespace {

// Fixture for the whole road: on top of NotesDb it logs the NotesDb employee in as a CurrentUser
// of its own and builds the main menu window, whose menu actions the test triggers to start each
// part.
class Walkthrough : public NotesDb {
protected:
    // Order matters: NotesDb's setup supplies conn() and script(), and the user and the entry flag
    // are put into shared::Values before frmPTMenu is built and loaded, so they are already in
    // place when Form_Load runs.
    void SetUp() override
    {
        NotesDb::SetUp();
        user = std::make_unique<his::components::CurrentUser>(conn());
        user->PasswordDeptCode = QStringLiteral("24");
        // ASSERT stops the test at once if the login is refused; the password comes from the demo
        // database's options.
        ASSERT_EQ(user->LogIn(employee(), testkit::TestDatabase::demoOptions().loginPassword),
                  his::components::CurrentUser::LoginResult::Accepted);
        shared::Values().objCurrentUser = user.get();
        shared::Values().blnIsAllowPTResultEntryNew = true;
        // The splash is answered Accepted every time it appears, so Form_Load needs no answer of
        // its own; modals() leaves it out of the list it returns.
        script().answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
        window = std::make_unique<app::frmPTMenu>();
        window->Form_Load();
    }
    // The window is destroyed first, while the connection and the user it may reach through
    // shared::Values still exist; the user is released only after NotesDb's teardown.
    void TearDown() override
    {
        window.reset();
        NotesDb::TearDown();
        user.reset();
    }
    // Returns the captions of the modal dialogs shown so far, in the order they opened, without
    // the splash; the const_cast lets this const helper call script().
    QStringList modals() const
    {
        QStringList out;
        for (const auto& r : const_cast<Walkthrough*>(this)->script().shown(DialogKind::Modal))
            if (r.text != QLatin1String("frmSplash"))
                out << r.text;
        return out;
    }

    // Owned here; shared::Values().objCurrentUser holds a raw pointer to it, so it must outlive
    // the window and NotesDb's teardown.
    std::unique_ptr<his::components::CurrentUser> user;
    std::unique_ptr<app::frmPTMenu> window;
};

// The handlers are given to the script in the order the dialogs are expected to open, and each
// casts its dialog to that window's type; the modals() check after each trigger confirms that
// order.
TEST_F(Walkthrough, ATherapistWritesANoteFindsItAndPrintsIt)
{
    using namespace results;
    // The saved note must equal this text with the template's preview text directly after it, with
    // nothing added between them.
    const QString written = QStringLiteral("Referred by Dr. O'NEIL for right shoulder pain.\nPain 6/10 on elevation. ");
    // Filled inside the second handler from the picker's preview and read only after the menu
    // action has returned.
    QString appended;

    // Rehab Notes > Result Entry: the requests waiting for a note.
    script().answerModal([&](QDialog& d) {
        auto& list = static_cast<frmResultEntry&>(d);
        EXPECT_GT(list.MSHFlexPTList->Rows(), 2);
        QTest::keyClicks(list.txtSearch, QStringLiteral("lau"));
        // Lowercase keystrokes show up uppercased in the search box.
        EXPECT_EQ(list.txtSearch->text(), QStringLiteral("LAU"));
        QTest::keyClick(list.txtSearch, Qt::Key_Return);
        // findRow looks for the request number in column 8; a row above 0 means it was found below
        // the heading row.
        const int row = findRow(*list.MSHFlexPTList, 8, kLaurelRequest);
        EXPECT_GT(row, 0);
        Shot(list, QStringLiteral("1-result-entry"));
        list.MSHFlexPTList->setRow(row);
        // The double-click opens the notes window as the next modal while this handler is still
        // running; returning Rejected afterwards closes the result entry list.
        list.MSHFlexPTList_DblClick();
        return int(QDialog::Rejected);
    });
    // The newer notes window: write, append a template, save.
    script().answerModal([&](QDialog& d) {
        auto& form = static_cast<frmRehabNotes_Qorin&>(d);
        // txtHospital[1] is expected to hold the admission number, and txtTrans the request
        // number.
        EXPECT_EQ(form.txtHospital[1]->text(), kLaurelAdm);
        EXPECT_EQ(form.txtTrans->text(), kLaurelRequest);
        form.txtInitial->setPlainText(written);
        form.cmdEvaluation_Click();
        EXPECT_TRUE(form.pctInterpretations->isVisible());
        // Row 1 is the first template below the grid's heading row.
        form.pctInterpretations->grdInterpretations->setRow(1);
        // The click fills the preview; its text is kept as exactly what the double-click should
        // append.
        form.pctInterpretations->grdInterpretations_Click();
        appended = form.pctInterpretations->txtInterpretPreview->toPlainText();
        Shot(form, QStringLiteral("2-notes-with-picker"));
        form.pctInterpretations->grdInterpretations_DblClick();
        EXPECT_FALSE(form.pctInterpretations->isVisible());
        Shot(form, QStringLiteral("3-notes-written"));
        form.cmdSave_Click();
        EXPECT_TRUE(form.saved());
        // Returns whatever result the form set for itself on saving.
        return form.result();
    });
    // trigger() returns only after both handlers have run, so the checks below see the finished
    // save.
    window->control(QStringLiteral("mnuResult"))->trigger();
    EXPECT_EQ(modals(), (QStringList{QStringLiteral("frmResultEntry"), QStringLiteral("frmRehabNotes_Qorin")}));
    // Without this guard an empty template would let the stored-text check pass although nothing
    // was appended.
    ASSERT_FALSE(appended.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT InitialEvaluation FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?"),
                     {kLaurelRequest})
                  .toString(),
              written + appended);

    // Rehab Notes > Result Inquiry: the patient, the admission's results, the note, its print.
    script().clearShown();
    script().answerModal([&](QDialog& d) {
        auto& list = static_cast<frmPTList&>(d);
        // An empty frmPTList already shows two rows, and after the search it shows two again: the
        // heading row and the one admission.
        EXPECT_EQ(list.MSHFlexPTList->Rows(), 2);  // empty until a search
        QTest::keyClicks(list.txtSearch, QStringLiteral("LAUREL"));
        list.cmdSearch_Click();
        EXPECT_EQ(list.MSHFlexPTList->Rows(), 2);  // one admission with a result
        // Column 4 of the patient list holds the admission number.
        EXPECT_EQ(list.MSHFlexPTList->TextMatrix(1, 4), kLaurelAdm);
        Shot(list, QStringLiteral("4-pt-list-inquiry"));
        list.MSHFlexPTList->setRow(1);
        list.cmdProcess_Click();
        return int(QDialog::Rejected);
    });
    script().answerModal([&](QDialog& d) {
        auto& inquiry = static_cast<frmResultInquiry&>(d);
        // The result inquiry grid keeps the request number in the same column 8 as the entry list.
        const int row = findRow(*inquiry.grdPatientsWithResult, 8, kLaurelRequest);
        EXPECT_GT(row, 0);
        Shot(inquiry, QStringLiteral("5-result-inquiry"));
        inquiry.grdPatientsWithResult->setRow(row);
        inquiry.cmdInquiry_Click(1);
        return int(QDialog::Rejected);
    });
    script().answerModal([&](QDialog& d) {
        auto& form = static_cast<frmRehabNotes_Qorin&>(d);
        // The reopened note shows the stored text unchanged: the typed text with the template
        // after it.
        EXPECT_EQ(form.txtInitial->toPlainText(), written + appended);
        form.cmdPrint_Click();
        // The report viewer handler, queued fourth, answers whichever of these clicks opens the
        // viewer.
        form.cmdOptions_Click();
        return form.result();
    });
    script().answerModal([&](QDialog& d) {
        auto& viewer = static_cast<shared::frmReportViewer&>(d);
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Result Printing"));
        // The document pointer is checked before use, so a missing document records a failure
        // instead of crashing the test.
        const auto* doc = viewer.document();
        EXPECT_NE(doc, nullptr);
        if (doc) {
            const QString page = doc->pageLines(0).join(u'\n');
            // Only the note's first line is looked for on the page; the failure message prints the
            // whole page.
            EXPECT_TRUE(page.contains(QStringLiteral("Referred by Dr. O'NEIL for right shoulder pain."))) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("Request No.: ") + kLaurelRequest)) << page.toStdString();
        }
        Shot(viewer, QStringLiteral("6-result-print"));
        return int(QDialog::Rejected);
    });
    window->control(QStringLiteral("mnuResultInquiry"))->trigger();
    EXPECT_EQ(modals(), (QStringList{QStringLiteral("frmPTList"), QStringLiteral("frmResultInquiry"),
                                     QStringLiteral("frmRehabNotes_Qorin"), QStringLiteral("frmReportViewer")}));
    // The log remarks since login must hold both visits to the notes form in order: the first ends
    // with a save, and the second, from the inquiry, ends with an exit.
    EXPECT_TRUE(logRemarks().contains(QStringLiteral(
        "Open Rehab Notes Entry Form; Click Save; Exit Rehab Notes Entry Form; Open Rehab Notes Entry Form; Click Exit; "
        "Exit Rehab Notes Entry Form; ")))
        << logRemarks().toStdString();
}

} // namespace
