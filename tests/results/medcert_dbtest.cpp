// The medical certificate: its number (a preview at opening, taken by the
// save), its physiatrist (only one found by this certificate's search), its
// texts as typed, the patient picker, the log remarks of closing it, and
// the printed certificate.
#include "results_support.h"

#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/patient_data/BirthDate.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "results/frmMedCert.h"
#include "results/frmSearchPatient.h"
#include "shared/ProgramValues.h"
#include "shared/report/frmReportViewer.h"
#include "testkit/DateBoxClicks.h"
#include "testkit/WorkbookReader.h"

#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace results_test;
using namespace platform::ui;
using results::frmMedCert;
using results::frmSearchPatient;
namespace cases = his::db::demo::cases;

namespace {

// The three message texts are compared whole against what the script recorded; in the physiatrist
// test a blank physiatrist is refused with the first text by Save and with the second text by
// Print.
const QString kRequestingDoctor = QStringLiteral("Please enter requesting doctor");
const QString kAttendingPhysiatrist = QStringLiteral("Please enter attending physiatrist");
const QString kSaved = QStringLiteral("Data Successfully Saved!");

// Fixture over ResultsDb whose helpers write and read the request-number counter and count
// certificate rows, so each test checks what a save took and stored in the database itself rather
// than only what the window shows.
class MedicalCertificate : public ResultsDb {
protected:
    void setCounter(long long last)
    {
        // The UPDATE has no WHERE, so it sets every row of the counter table; after the counter
        // rows are deleted, as in the failed-save test, it has nothing to set.
        conn().exec(QStringLiteral("UPDATE clinical_area.tbPTrequestnum SET REQUESTNUM = ?"), {last});
    }
    long long counter()
    {
        // The last number taken: with the counter at 41, a save takes PT42 and leaves 42, and a
        // second save takes PT43 and leaves 43.
        return conn().scalar(QStringLiteral("SELECT REQUESTNUM FROM clinical_area.tbPTrequestnum")).toLongLong();
    }
    int certificates()
    {
        // Counts every certificate in the table, so most tests compare the count before and after
        // an action rather than an absolute number.
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTMedCert")).toInt();
    }
    // A certificate window as the menu opens it: shown, so its load has run.
    std::unique_ptr<frmMedCert> open()
    {
        // The preview number, user ID and user name are read from the boxes only after show,
        // because they are filled when the window loads.
        auto w = std::make_unique<frmMedCert>();
        w->show();
        return w;
    }
    // The physiatrist found by the search, from the code typed in the box.
    static void findPhysiatrist(frmMedCert& w, const QString& typed = QString::fromLatin1(cases::DefaultPhysiatrist))
    {
        // The code is set straight into the box and the search is called directly, so no key
        // handling runs; the default argument is the demo's default physiatrist code.
        w.txtPhysiatrist->setText(typed);
        w.SearchPhysiatrist();
    }
    // QTest::keyClicks sends real key events, so the box's own input handling applies, such as the
    // upper-casing seen in the patient-name and physiatrist boxes, which setText would skip.
    static void typeInto(QWidget* box, const QString& text) { QTest::keyClicks(box, text); }
    // The patient as the picker hands him over.
    static void pickPatient(frmMedCert& w) { w.txtHospNum->setText(QString::fromLatin1(cases::ApostrophePatient)); }
    // The number printed on the viewer's first page by the next Print / Save.
    void answerViewer(QStringList& printedNumbers)
    {
        // answerModal answers the next modal dialog: it is taken to be the report viewer, the
        // number is read from its first page, and the viewer is rejected so control returns to the
        // window.
        script->answerModal([&printedNumbers](QDialog& d) {
            auto& viewer = dynamic_cast<shared::frmReportViewer&>(d);
            if (viewer.document())
                for (const QString& line : viewer.document()->pageLines(0))
                    if (line.startsWith(QStringLiteral("No. ")))
                        printedNumbers << line.mid(4).section(u' ', 0, 0);  // the date follows on the line
            // Rejecting closes the viewer; what it printed has already been captured by then.
            return int(QDialog::Rejected);
        });
    }
};

// Two windows open before either saves, to show that the number is taken at save time and not
// reserved when a window opens.
TEST_F(MedicalCertificate, TheNumberShownIsAPreviewAndEachSaveTakesItsOwn)
{
    // Emptying the table keeps rows from earlier runs that hold PT42 or PT43 out of the final
    // COUNT.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPTMedCert"));
    // With the counter at 41 the next number is 42, so both windows preview "PT42".
    setCounter(41);
    auto first = open();
    auto second = open();
    EXPECT_EQ(first->txtRequestNum->text(), QStringLiteral("PT42"));
    EXPECT_EQ(second->txtRequestNum->text(), QStringLiteral("PT42"));
    EXPECT_EQ(first->txtUserID->text(), QStringLiteral("0001"));
    EXPECT_FALSE(first->txtUserName->text().isEmpty());
    EXPECT_EQ(counter(), 41);  // opening takes nothing

    // Both are printed and saved, the second window first.
    QStringList printed;
    // The second window is saved first, so it takes PT42; the first window, which also previewed
    // PT42, then takes PT43.
    for (frmMedCert* w : {second.get(), first.get()}) {
        pickPatient(*w);
        findPhysiatrist(*w);
        // The OK answers the saved message and answerViewer answers the viewer, both queued before
        // the click, since both are modal and appear during the print.
        script->answer(MsgBoxResult::OK);
        answerViewer(printed);
        w->cmdPrint_Click();
        // A successful print hides the window.
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(script->texts(), (QStringList{kSaved, kSaved}));
    EXPECT_EQ(second->PatRequestNum(), QStringLiteral("PT42"));
    EXPECT_EQ(first->PatRequestNum(), QStringLiteral("PT43"));
    // After its save, the first window's box shows the number it actually took, replacing the
    // stale preview.
    EXPECT_EQ(first->txtRequestNum->text(), QStringLiteral("PT43"));
    // The order printed follows the order saved: PT42 from the second window, then PT43 from the
    // first.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("PT42"), QStringLiteral("PT43")}));
    // 41 plus two saves.
    EXPECT_EQ(counter(), 43);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTMedCert WHERE requestnum IN "
                                           "('PT42', 'PT43')")).toInt(), 2);
    // The next window previews the number after them.
    EXPECT_EQ(open()->txtRequestNum->text(), QStringLiteral("PT44"));
}

TEST_F(MedicalCertificate, APhysiatristFoundOrTypedByHandIsStoredWithOrWithoutAPatient)
{
    // An earlier certificate of the run found a physiatrist and was closed.
    {
        // The block destroys the earlier window; the case that types its physiatrist's name again
        // then shows that the code it found does not carry over to a new window.
        auto earlier = open();
        // A search by surname alone finds the default physiatrist's code.
        findPhysiatrist(*earlier, QStringLiteral("MAGSAYSAY"));
        ASSERT_EQ(earlier->strPhysiatristCode(), QLatin1String(cases::DefaultPhysiatrist));
        earlier->cmdCancel_Click();
    }
    const QString found = QStringLiteral("DR. LEONORA MAGSAYSAY");
    // Each case fills a fresh window; the refusal, if any, and the expected stored code and name
    // are checked once for Save and once for Print.
    const struct {
        const char* what;
        std::function<void(frmMedCert&)> fill;
        QString refusal;  // "" saved; kRequestingDoctor: the button's own physiatrist message
        QString code;     // the code stored
        QString name;     // the name stored and printed
    } cases[] = {
        {"found by the search",
         [](frmMedCert& w) {
             // Patient set directly so only the physiatrist varies between these cases.
             pickPatient(w);
             findPhysiatrist(w, QStringLiteral("MAGSAYSAY"));
         },
         {}, QLatin1String(cases::DefaultPhysiatrist), found},
        {"typed by hand",
         [](frmMedCert& w) {
             pickPatient(w);
             // Typed by hand, the name is stored upper-cased with code "0", since no search found
             // it.
             typeInto(w.txtPhysiatrist, QStringLiteral("dr. juan o'hara"));
         },
         {}, QStringLiteral("0"), QStringLiteral("DR. JUAN O'HARA")},
        {"edited after a search",
         [](frmMedCert& w) {
             pickPatient(w);
             findPhysiatrist(w);
             // One Backspace drops the found name's last letter; any edit after a search leaves
             // code "0" and the shortened name.
             QTest::keyClick(w.txtPhysiatrist, Qt::Key_Backspace);
         },
         {}, QStringLiteral("0"), QStringLiteral("DR. LEONORA MAGSAYSA")},
        {"the earlier certificate's name typed again",
         [&](frmMedCert& w) {
             pickPatient(w);
             // The full found name set by hand still stores code "0": only a search in this window
             // gives a code, and matching the name is not enough.
             w.txtPhysiatrist->setText(found);
         },
         {}, QStringLiteral("0"), found},
        {"blank after a search",
         [](frmMedCert& w) {
             pickPatient(w);
             findPhysiatrist(w);
             // Two spaces count as blank, so the save is refused even though a search had filled
             // the code.
             w.txtPhysiatrist->setText(QStringLiteral("  "));
         },
         kRequestingDoctor, {}, {}},
        {"no patient picked", [](frmMedCert& w) { findPhysiatrist(w); }, {}, QLatin1String(cases::DefaultPhysiatrist),
         found},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs once with Save and once with Print, each in its own window.
        for (const bool print : {false, true}) {
            auto w = open();
            c.fill(*w);
            // Row count and counter are read first so a refusal can be shown to store nothing and
            // take no number.
            const int before = certificates();
            const long long numbers = counter();
            // Clearing keeps the texts() check to the messages of this run alone.
            script->clearShown();
            script->answer(MsgBoxResult::OK);
            QString page;
            QString certifyLine;  // "This is to certify that" and the patient's name
            // The viewer is answered only when a save and print are expected; a refused print
            // never opens it.
            if (c.refusal.isEmpty() && print)
                script->answerModal([&](QDialog& d) {
                    if (const auto* doc = dynamic_cast<shared::frmReportViewer&>(d).document()) {
                        page = doc->pageText(0);
                        for (const QString& line : doc->pageLines(0))
                            if (line.startsWith(QStringLiteral("This is to certify that")))
                                certifyLine = line;
                    }
                    return int(QDialog::Rejected);
                });
            print ? w->cmdPrint_Click() : w->cmdSave_Click();
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(script->texts(), QStringList{kSaved});
                EXPECT_EQ(certificates(), before + 1);
                // The row is found by PatRequestNum, the number this save took, not by the
                // preview.
                const auto row = conn().query(QStringLiteral("SELECT Physiatrist, PhysiatristName, HospNum FROM "
                                                             "clinical_area.tbPTMedCert WHERE requestnum = ?"),
                                              {w->PatRequestNum()});
                EXPECT_EQ(row.text(0, QStringLiteral("Physiatrist")), c.code);
                EXPECT_EQ(row.text(0, QStringLiteral("PhysiatristName")), c.name);
                // Without a patient the hospital number is stored empty and the name line printed empty.
                const bool patient = !w->txtHospNum->text().isEmpty();
                EXPECT_EQ(row.text(0, QStringLiteral("HospNum")), w->txtHospNum->text());
                if (print) {
                    EXPECT_TRUE(page.contains(c.name)) << page.toStdString();
                    // The certify line names the picked patient's surname only when a patient was
                    // picked.
                    EXPECT_EQ(certifyLine.contains(QStringLiteral("O'NEILL")), patient) << certifyLine.toStdString();
                    if (!patient) {
                        EXPECT_EQ(certifyLine.trimmed(), QStringLiteral("This is to certify that"));
                    }
                }
                EXPECT_FALSE(w->isVisible());
            } else {
                // The table holds Save's wording; for Print the same blank physiatrist is refused
                // with the attending-physiatrist text.
                const QString expected =
                    c.refusal == kRequestingDoctor && print ? kAttendingPhysiatrist : c.refusal;
                EXPECT_EQ(script->texts(), QStringList{expected});
                EXPECT_EQ(script->last()->icon, MsgBoxIcon::Critical);
                EXPECT_EQ(certificates(), before);
                EXPECT_EQ(counter(), numbers);
                EXPECT_TRUE(w->isVisible());
                // A refused window stays open, so it is cancelled before the next run.
                w->cmdCancel_Click();
            }
        }
    }
}

TEST_F(MedicalCertificate, TheCertificateIsStoredAsTypedForThePatientPicked)
{
    auto w = open();
    // The picker lists the name typed in the certificate and the row is picked.
    typeInto(w->txtPatientName, QStringLiteral("o'neill"));
    EXPECT_EQ(w->txtPatientName->text(), QStringLiteral("O'NEILL"));
    // The picker lists the patient in row 1 with the hospital number in column 1; selecting that
    // row and double-clicking accepts it, and the picker's result is returned to the window.
    script->answerModal([](QDialog& d) {
        auto& picker = dynamic_cast<frmSearchPatient&>(d);
        EXPECT_EQ(picker.MSHFlexCash->TextMatrix(1, 1), QLatin1String(cases::ApostrophePatient));
        picker.MSHFlexCash->setRow(1);
        picker.MSHFlexCash_DblClick();
        return picker.result();
    });
    // Return in the name box opens the picker for the name typed.
    QTest::keyClick(w->txtPatientName, Qt::Key_Return);
    EXPECT_EQ(w->txtHospNum->text(), QLatin1String(cases::ApostrophePatient));
    // The pick replaces the typed surname with the full name, surname first and a comma after it,
    // and fills the sex.
    EXPECT_TRUE(w->txtPatientName->text().startsWith(QStringLiteral("O'NEILL, ")));
    EXPECT_FALSE(w->txtSex->text().isEmpty());

    // A past time with no seconds, so it can be compared exactly with the stored value.
    const QDateTime resultDate(QDate(2025, 12, 14), QTime(10, 30));
    w->txtResultDate->setDateTime(resultDate);
    typeInto(w->txtFileNum, QStringLiteral("F-0022"));
    findPhysiatrist(*w);
    // Apostrophes, semicolons and brackets in the texts are checked to be stored exactly as set.
    w->txtCertify->setPlainText(QStringLiteral("This certifies that the patient's therapy was completed."));
    w->txtFollowup->setPlainText(QStringLiteral("Follow-up on Dec. 28 ('as needed')"));
    w->txtResult->setPlainText(QStringLiteral("Home exercises; don't lift heavy objects."));
    typeInto(w->txtPreparedBy, QStringLiteral("Ma. Theresa O'Brien, PTRP"));
    typeInto(w->txtPosition, QStringLiteral("Therapist's Aide"));
    script->answer(MsgBoxResult::OK);
    w->cmdSave_Click();

    const auto row = conn().query(QStringLiteral("SELECT * FROM clinical_area.tbPTMedCert WHERE requestnum = ?"),
                                  {w->PatRequestNum()});
    // Exactly one row holds the number this save took.
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.text(0, QStringLiteral("HospNum")), QLatin1String(cases::ApostrophePatient));
    EXPECT_EQ(row.dateTime(0, QStringLiteral("RESULTDATE")), resultDate);
    EXPECT_EQ(row.text(0, QStringLiteral("Filenum")), QStringLiteral("F-0022"));
    EXPECT_EQ(row.text(0, QStringLiteral("Certify")), w->txtCertify->toPlainText());
    EXPECT_EQ(row.text(0, QStringLiteral("Followup")), w->txtFollowup->toPlainText());
    EXPECT_EQ(row.text(0, QStringLiteral("result")), w->txtResult->toPlainText());
    EXPECT_EQ(row.text(0, QStringLiteral("Preparedby")), QStringLiteral("Ma. Theresa O'Brien, PTRP"));
    EXPECT_EQ(row.text(0, QStringLiteral("Position")), QStringLiteral("Therapist's Aide"));
    EXPECT_EQ(row.text(0, QStringLiteral("UserID")), QStringLiteral("0001"));
    // Columns with no box filled in this test are stored as empty text.
    for (const char* empty : {"Underwent", "Diagnosis", "PT", "OT", "ST"})
        EXPECT_EQ(row.text(0, QString::fromLatin1(empty)), QString()) << empty;
}

// The certificate's viewer exports it to a workbook as the rehab note's
// form is exported: one line under the headings the page prints (its
// number, the certification and what follows it unlabelled, the advice),
// each text whole, and a "Heading" sheet naming the hospital, the title and
// the patient.
TEST_F(MedicalCertificate, TheViewerExportsTheCertificateToAWorkbookOfOneLine)
{
    auto w = open();
    pickPatient(*w);
    findPhysiatrist(*w);
    // The embedded line feed must survive into a single cell.
    const QString certify = QStringLiteral("This certifies that the patient's therapy was completed.\nTen sessions.");
    w->txtCertify->setPlainText(certify);
    w->txtFollowup->setPlainText(QStringLiteral("Follow-up on Dec. 28 ('as needed')"));
    w->txtResult->setPlainText(QStringLiteral("Home exercises; don't lift heavy objects."));
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("certificate.xlsx"));
    script->answer(MsgBoxResult::OK);
    // Inside the viewer, the save-file prompt is answered with the temporary path before the
    // option is clicked, since that prompt is modal too.
    script->answerModal([&](QDialog& d) {
        auto& viewer = dynamic_cast<shared::frmReportViewer&>(d);
        script->answerSaveFile(book);
        viewer.imgOption_Click(1);
        return int(QDialog::Rejected);
    });
    w->cmdPrint_Click();
    // The saved message is the only message box, so the export raised none.
    EXPECT_EQ(script->texts(), QStringList{kSaved}) << "no refusal of the export";

    // When the variable names a folder, the workbook is copied there before QTemporaryDir removes
    // it at the end of the test.
    if (const QString keep = qEnvironmentVariable("REHABMED_REPORT_BOOK_DIR"); !keep.isEmpty())
        QFile::copy(book, QDir(keep).filePath(QStringLiteral("Medical Certificate.xlsx")));
    const auto lines = testkit::Workbook::read(book);
    ASSERT_EQ(lines.error(), QString());
    EXPECT_EQ(lines.sheets(), (QStringList{QStringLiteral("Medical Certificate"), QStringLiteral("Heading")}));
    // The heading row in the page's order: number, certification, its unlabelled continuation,
    // advice.
    EXPECT_EQ(lines.rowTexts(0), (QStringList{QStringLiteral("No."), QStringLiteral("Certification"),
                                              QStringLiteral("Certification (continued)"), QStringLiteral("Advised")}));
    ASSERT_EQ(lines.rowCount(), 2) << "one line";
    // The data row in the same order, with the two-line certification whole in one cell.
    EXPECT_EQ(lines.rowTexts(1), (QStringList{w->PatRequestNum(), certify, w->txtFollowup->toPlainText(),
                                              w->txtResult->toPlainText()}));
    const auto heading = testkit::Workbook::read(book, QStringLiteral("Heading"));
    ASSERT_EQ(heading.error(), QString());
    QStringList said;
    // Each Heading row's cells are joined with spaces so a line split over several cells still
    // matches as one string.
    for (int row = 0; row < heading.rowCount(); ++row)
        said << heading.rowTexts(row).join(u' ');
    EXPECT_TRUE(said.contains(QStringLiteral("MEDICAL CERTIFICATE"))) << said.join(u'|').toStdString();
    // The expected name is built in SQL: with no middle name, ' ' || NULL is NULL and COALESCE
    // gives '', so only one space separates first and last names.
    EXPECT_TRUE(said.contains(conn().scalar(QStringLiteral("SELECT FirstName || COALESCE(' ' || MiddleName, '') || ' ' || LastName "
                                                           "FROM patient_data.tbmaster WHERE HospNum = ?"),
                                            {QString::fromLatin1(cases::ApostrophePatient)})
                                  .toString()))
        << said.join(u'|').toStdString();
}

TEST_F(MedicalCertificate, ThePickerPicksByDoubleClickOrAnyKeyAndCloseWritesNothing)
{
    // Three ways to leave the picker: a double-click, any key on the grid, or Close.
    enum class How { DoubleClick, Key, Close };
    for (const How how : {How::DoubleClick, How::Key, How::Close}) {
        auto w = open();
        w->txtPatientName->setText(QStringLiteral("O'NEILL"));
        script->answerModal([how](QDialog& d) {
            auto& picker = dynamic_cast<frmSearchPatient&>(d);
            EXPECT_TRUE(picker.MSHFlexCash->isEnabled());
            EXPECT_FALSE(picker.cmdRegister->isEnabled());  // someone was found
            picker.MSHFlexCash->setRow(1);
            if (how == How::DoubleClick)
                picker.MSHFlexCash_DblClick();
            else if (how == How::Key)
                QTest::keyClick(picker.MSHFlexCash, Qt::Key_X);
            else
                picker.Command1->click();
            return picker.result();
        });
        // The search button opens the picker for the surname set in the name box.
        w->cmdSearch->click();
        EXPECT_EQ(w->txtHospNum->text(), how == How::Close ? QString() : QString::fromLatin1(cases::ApostrophePatient));
        w->cmdCancel_Click();
    }
}

TEST_F(MedicalCertificate, APickerSearchThatFindsNobodyLeavesOneBlankDisabledRow)
{
    // The picker reads the name to search from the shared program values, so it is set before the
    // picker is shown.
    shared::Values().strSearchPatientName = QStringLiteral("ZZZNOBODY");
    frmSearchPatient picker;
    picker.show();
    EXPECT_EQ(picker.SearchName(), QStringLiteral("ZZZNOBODY"));
    // Two rows: the heading row and one blank row, with the grid disabled so the blank row cannot
    // be picked.
    EXPECT_EQ(picker.MSHFlexCash->Rows(), 2);
    EXPECT_EQ(picker.MSHFlexCash->TextMatrix(1, 1), QString());
    EXPECT_FALSE(picker.MSHFlexCash->isEnabled());
    // A search that found nobody offers the walk-in registration.
    EXPECT_TRUE(picker.cmdRegister->isEnabled());

    // A name typed in the search box, then Enter, searches again.
    QTest::keyClicks(picker.txtCash, QStringLiteral("o'n"));
    // The search box upper-cases what is typed, as the certificate's name box does.
    EXPECT_EQ(picker.txtCash->text(), QStringLiteral("O'N"));
    // Return searches again with "O'N", which finds the apostrophe patient in row 1 and enables
    // the grid.
    QTest::keyClick(picker.txtCash, Qt::Key_Return);
    EXPECT_TRUE(picker.MSHFlexCash->isEnabled());
    EXPECT_EQ(picker.MSHFlexCash->TextMatrix(1, 1), QLatin1String(cases::ApostrophePatient));
    // A double-click on nothing picks nothing; Close leaves.
    picker.Command1->click();
    // After Close, Picked is false because nothing was chosen.
    EXPECT_FALSE(picker.Picked());
}

TEST_F(MedicalCertificate, ClosingUnsavedWithAdviceTextIsLogged)
{
    // Each case gives the log remarks it should append: Cancel adds "Click Cancel; ", closing with
    // text left in the advice box adds "Exit Result Entry Form; ", and a successful save adds
    // nothing.
    const struct {
        const char* what;
        std::function<void(frmMedCert&)> act;
        QString remarks;
    } cases[] = {
        {"Cancel with advice", [](frmMedCert& w) {
             typeInto(w.txtResult, QStringLiteral("Rest"));
             w.cmdCancel_Click();
         }, QStringLiteral("Click Cancel; Exit Result Entry Form; ")},
        {"Cancel without advice", [](frmMedCert& w) { w.cmdCancel_Click(); },
         QStringLiteral("Click Cancel; ")},
        {"Cancel with the advice typed and erased", [](frmMedCert& w) {
             typeInto(w.txtResult, QStringLiteral("R"));
             QTest::keyClick(w.txtResult, Qt::Key_Backspace);
             // Typed and erased leaves the advice box empty, so it is logged as no advice: the
             // box's text at closing decides, not whether anything was typed.
             w.cmdCancel_Click();
         }, QStringLiteral("Click Cancel; ")},
        {"the close box with advice", [](frmMedCert& w) {
             typeInto(w.txtResult, QStringLiteral("Rest"));
             // The close box logs only the exit remark, with no "Click Cancel; ".
             w.close();
         }, QStringLiteral("Exit Result Entry Form; ")},
        {"saved with advice", [this](frmMedCert& w) {
             typeInto(w.txtResult, QStringLiteral("Rest"));
             pickPatient(w);
             findPhysiatrist(w);
             script->answer(MsgBoxResult::OK);
             w.cmdSave_Click();
         }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only what this case appends is compared: if the remarks were "X; " before and "X; Click
        // Cancel; " after, mid gives "Click Cancel; ".
        const QString before = logRemarks();
        auto w = open();
        c.act(*w);
        // All five ways end with the window hidden, including the save.
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(logRemarks().mid(before.size()), c.remarks);
    }
    // The first case left advice unsaved in its own window only: a new
    // certificate cancelled with an empty box says just that.
    const QString before = logRemarks();
    open()->cmdCancel_Click();
    EXPECT_EQ(logRemarks().mid(before.size()), QStringLiteral("Click Cancel; "));
}

TEST_F(MedicalCertificate, AFailedSaveKeepsTheWindowAndItsTexts)
{
    // With no counter row the window has no number to preview and the save fails.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPTrequestnum"));
    auto w = open();
    EXPECT_EQ(w->txtRequestNum->text(), QString());  // no counter: no number to show
    pickPatient(*w);
    findPhysiatrist(*w);
    w->txtCertify->setPlainText(QStringLiteral("Fit to return to work."));
    const int before = certificates();
    script->answer(MsgBoxResult::OK);
    w->cmdPrint_Click();
    // Exactly one message: the failure text replaces the saved message and no viewer opens.
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The certificate was not saved.")));
    EXPECT_TRUE(w->isVisible());
    // The typed texts stay in the still-open window so the user can try again.
    EXPECT_EQ(w->txtCertify->toPlainText(), QStringLiteral("Fit to return to work."));
    EXPECT_EQ(certificates(), before);
    w->cmdCancel_Click();
}

TEST_F(MedicalCertificate, AResultDatedAfterThePresentMomentOrBeforeBirthIsRefusedAndNothingIsStored)
{
    // The birth date is read from the database so the second case falls exactly one day before it.
    const QDate born = his::db::patient_data::PatientBirthDate(conn(), QString::fromLatin1(cases::ApostrophePatient));
    ASSERT_TRUE(born.isValid());
    const struct {
        const char* why;
        QDateTime resultDate;
        QString says;
    } cases[] = {
        {"tomorrow", QDateTime::currentDateTime().addDays(1), QStringLiteral(", after the present moment (")},
        {"the day before the patient was born", QDateTime(born.addDays(-1), QTime(9, 0)),
         QStringLiteral(", before the patient was born (%1)").arg(born.toString(QStringLiteral("MM/dd/yyyy")))},
    };
    setCounter(41);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto w = open();
        pickPatient(*w);
        findPhysiatrist(*w);
        w->txtResultDate->setDateTime(c.resultDate);
        const int before = certificates();
        // Both buttons refuse with the same message and leave the window open, so the second click
        // runs in the same window.
        for (QPushButton* button : {w->cmdSave, w->cmdPrint}) {
            script->clearShown();
            script->answer(MsgBoxResult::OK);
            button->click();
            ASSERT_EQ(script->texts().size(), 1);
            // The message starts with the box's own date and time formatted "MM/dd/yyyy hh:mm AP",
            // followed by the case's reason.
            EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The result date is ") +
                                                      w->txtResultDate->dateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) +
                                                      c.says))
                << script->lastText().toStdString();
            EXPECT_TRUE(w->isVisible());
        }
        EXPECT_EQ(certificates(), before);
        EXPECT_EQ(counter(), 41);
        w->cmdCancel_Click();
    }
}

// The result date is stored as its box shows it, to the minute: a time typed
// over the preset holds none of the preset's seconds, and a preset left as it
// is loses the seconds it never showed.
TEST_F(MedicalCertificate, TheResultDateIsStoredAsItsBoxShowsIt)
{
    // The preset carries 24 seconds, which the box never shows.
    const QDateTime preset(QDate::currentDate().addDays(-1), QTime(17, 11, 24));
    const struct {
        const char* typed;  // after a click on the hour; "" for none
        QDateTime stored;
    } cases[] = {
        {"8:30 AM", QDateTime(preset.date(), QTime(8, 30))},
        {"", QDateTime(preset.date(), QTime(17, 11))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto w = open();
        pickPatient(*w);
        findPhysiatrist(*w);
        w->txtResultDate->setDateTime(preset);
        // A non-empty string has a non-zero first character, so only the first case types a time.
        if (*c.typed) {
            w->txtResultDate->setFocus();
            // The click lands on the hour section so the typed "8:30 AM" fills hour, minutes and
            // AM/PM in turn.
            testkit::ClickOn(*w->txtResultDate, QDateTimeEdit::HourSection);
            typeInto(w->txtResultDate, QString::fromLatin1(c.typed));
        }
        // The box shows minutes only, and the stored value must equal what it shows.
        EXPECT_EQ(w->txtResultDate->text(), c.stored.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")));
        script->answer(MsgBoxResult::OK);
        w->cmdSave_Click();
        EXPECT_EQ(script->lastText(), kSaved);
        const auto row = conn().query(QStringLiteral("SELECT RESULTDATE FROM clinical_area.tbPTMedCert WHERE requestnum = ?"),
                                      {w->PatRequestNum()});
        ASSERT_EQ(row.rowCount(), 1);
        // Compared as ISO text with milliseconds so that any leftover seconds or milliseconds
        // would show.
        EXPECT_EQ(row.dateTime(0, QStringLiteral("RESULTDATE")).toString(Qt::ISODateWithMs),
                  c.stored.toString(Qt::ISODateWithMs));
        w->close();
    }
}

} // namespace
