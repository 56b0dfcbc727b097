// The therapist and PT-diagnosis build files: one design, the differences
// each window has, and saves that are told only once they are stored.
#include "admin/frmDiagnosisSettings.h"
#include "admin/frmTechnicianSettings.h"
#include "admin_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace admin_test;
using admin::frmDiagnosisSettings;
using admin::frmTechnicianSettings;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;

namespace {

// Each window sits in its own unique_ptr, so one test can have both open at once.
class BuildFiles : public AdminDb {
protected:
    void TearDown() override
    {
        // The windows go first, while the script and connection they use still exist.
        therapists.reset();
        diagnoses.reset();
        AdminDb::TearDown();
    }
    frmTechnicianSettings& openTherapists()
    {
        therapists = std::make_unique<frmTechnicianSettings>();
        // Shown so that focus and simulated keys reach its boxes.
        therapists->show();
        return *therapists;
    }
    frmDiagnosisSettings& openDiagnoses()
    {
        diagnoses = std::make_unique<frmDiagnosisSettings>();
        diagnoses->show();
        return *diagnoses;
    }
    static void click(admin::BuildFileWindow& w, const QString& code)
    {
        // Selects the data row whose column 1 reads the code, then runs the click handler as a
        // grid click would.
        w.grdListing->setRow(rowOf(*w.grdListing, 1, code));
        w.grdListing_Click();
    }
    // Save with Yes to the question; `more` answers what follows.
    void save(admin::BuildFileWindow& w, bool more = true)
    {
        // Answers are taken in order: Yes to the save question, then OK to whatever message
        // follows it. With more false, only the question is answered.
        script->answer(MsgBoxResult::Yes);
        if (more)
            script->answer(MsgBoxResult::OK);
        w.cmdSave->click();
    }
    QString therapist(const QString& code)
    {
        // Gives one row's columns joined by '|', e.g. "O'NEIL|PATRICK|DE LA CRUZ||A", where an
        // empty title leaves two bars side by side.
        const auto rows = conn().query(QStringLiteral("SELECT LastName, FirstName, MiddleName, Title, Status FROM "
                                                      "clinical_area.tbcoPTTechnician WHERE Code = ?"),
                                       {code});
        if (rows.isEmpty())
            return QStringLiteral("(none)");
        QStringList parts;
        for (int c = 0; c < rows.columnCount(); ++c)
            parts << rows.text(0, c);
        return parts.join(u'|');
    }
    // The table name is appended as given, and only literal names from these tests are passed.
    int count(const char* table) { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(); }
    std::unique_ptr<frmTechnicianSettings> therapists;
    std::unique_ptr<frmDiagnosisSettings> diagnoses;
};

TEST_F(BuildFiles, TheTwoWindowsDifferWhereTheirTableSays)
{
    auto& t = openTherapists();
    auto& d = openDiagnoses();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Physical Therapist Build-file"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("PT Diagnosis Build-file"));
    EXPECT_EQ(t.grdListing->Cols(), 7);
    EXPECT_EQ(d.grdListing->Cols(), 4);
    EXPECT_EQ(t.grdListing->GivenColWidth(2), 2500);
    EXPECT_EQ(d.grdListing->GivenColWidth(2), 3000);
    // A width of 0 keeps that column out of sight.
    EXPECT_EQ(t.grdListing->ColWidth(5), 0);
    EXPECT_EQ(column(*t.grdListing, 1), words("001 002 003 004 005 006 007"));
    EXPECT_EQ(column(*d.grdListing, 1).first(), QStringLiteral("00"));
    EXPECT_TRUE(t.cmdSave->isEnabled());   // the therapist window's Save is always there
    EXPECT_FALSE(d.cmdSave->isEnabled());  // the diagnosis window's only while entering
    EXPECT_FALSE(t.txtLastName->isEnabled());
    EXPECT_FALSE(d.txtDiagnosis->isEnabled());
}

TEST_F(BuildFiles, TheNameRefusalsKeepWhatWasTyped)
{
    auto& t = openTherapists();
    // Each case leaves at least one name blank. The refusal names the first blank box in the order
    // last, first, middle, so all three blank still gives the last name's refusal.
    const struct {
        const char *last, *first, *middle;
        const char* refusal;
    } cases[] = {
        {"", "MARIA", "CRUZ", "Can't save blank lastname"},
        {"SANTOS", "", "CRUZ", "Can't save blank firstname"},
        {"SANTOS", "MARIA", "", "Can't save blank middlename"},
        {"", "", "", "Can't save blank lastname"},
    };
    t.cmdAdd_Click();
    for (const auto& c : cases) {
        t.txtLastName->setText(QString::fromLatin1(c.last));
        t.txtFirstName->setText(QString::fromLatin1(c.first));
        t.txtMiddleName->setText(QString::fromLatin1(c.middle));
        // Cleared each round, so texts() holds only this round's question and refusal.
        script->clearShown();
        save(t);
        // Stops the loop at the first round with the wrong number of messages, before at(0) or
        // last() are read.
        ASSERT_EQ(script->texts().size(), 2);
        EXPECT_EQ(script->texts().at(0), QStringLiteral("Are you sure you want to save this entry?"));
        EXPECT_EQ(script->lastText(), QString::fromLatin1(c.refusal));
        EXPECT_EQ(script->last()->icon, MsgBoxIcon::Exclamation);
        EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
        // Still entering, with the typed values.
        EXPECT_EQ(t.txtLastName->text(), QString::fromLatin1(c.last));
        EXPECT_EQ(t.txtMiddleName->text(), QString::fromLatin1(c.middle));
        EXPECT_TRUE(t.txtLastName->isEnabled());
        EXPECT_FALSE(t.grdListing->isEnabled());
    }
    // Still the seven seeded therapists: no refused entry was stored.
    EXPECT_EQ(count("clinical_area.tbcoPTTechnician"), 7);
    // Blanks are a name; the title may be empty.
    t.txtLastName->setText(QStringLiteral(" "));
    t.txtFirstName->setText(QStringLiteral("MARIA"));
    t.txtMiddleName->setText(QStringLiteral("CRUZ"));
    save(t);
    // Active kept the tick the load left: none.
    EXPECT_EQ(therapist(QStringLiteral("008")), QStringLiteral(" |MARIA|CRUZ||I"));

    auto& d = openDiagnoses();
    // Add followed at once by a save, with the diagnosis box left empty.
    d.cmdAdd_Click();
    save(d);
    EXPECT_EQ(script->lastText(), QStringLiteral("Cannot save blank diagnosis"));
    // Save stays on after the refusal, so the window is still entering.
    EXPECT_TRUE(d.cmdSave->isEnabled());
}

TEST_F(BuildFiles, ANewTherapistIsSavedAsNewAndListedUnderItsGivenCode)
{
    auto& t = openTherapists();
    t.cmdAdd_Click();
    // The box reads NEW until the save gives the entry 008, the code after the seven seeded ones.
    EXPECT_EQ(t.txtCode->text(), QStringLiteral("NEW"));
    EXPECT_FALSE(t.cmdAdd->isEnabled());
    EXPECT_FALSE(t.cmdEdit->isEnabled());
    EXPECT_FALSE(t.grdListing->isEnabled());
    t.txtLastName->setFocus();
    // Typed in lower case; the stored row and the grid show the name in capitals.
    QTest::keyClicks(t.txtLastName, QStringLiteral("o'neil"));  // typed in capitals
    QTest::keyClick(t.txtLastName, Qt::Key_Return);              // Enter goes on
    // Focus can only be checked while the window is active, so an inactive window passes.
    EXPECT_TRUE(t.txtFirstName->hasFocus() || !t.isActiveWindow());
    t.txtFirstName->setText(QStringLiteral("PATRICK"));
    t.txtMiddleName->setText(QStringLiteral("DE LA CRUZ"));
    t.chkActive->setChecked(true);
    save(t);
    EXPECT_EQ(script->lastText(), QStringLiteral("Data Successfully Saved."));
    EXPECT_EQ(script->last()->title, QStringLiteral("Message Alert!"));
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Information);
    EXPECT_EQ(therapist(QStringLiteral("008")), QStringLiteral("O'NEIL|PATRICK|DE LA CRUZ||A"));
    EXPECT_EQ(column(*t.grdListing, 1).last(), QStringLiteral("008"));
    EXPECT_EQ(column(*t.grdListing, 2).last(), QStringLiteral("O'NEIL"));
    // Back to browsing with empty boxes.
    EXPECT_TRUE(t.txtCode->text().isEmpty());
    EXPECT_TRUE(t.txtLastName->text().isEmpty());
    EXPECT_FALSE(t.txtLastName->isEnabled());
    EXPECT_TRUE(t.grdListing->isEnabled());
    EXPECT_TRUE(t.cmdAdd->isEnabled());

    // And the search finds it by the name with its quote.
    t.txtSearch->setText(QStringLiteral("O'NE"));
    QTest::keyClick(t.txtSearch, Qt::Key_Return);
    EXPECT_EQ(column(*t.grdListing, 1), words("008"));
}

TEST_F(BuildFiles, AddAfterARowClickKeepsItsTextAndMakesASecondEntry)
{
    auto& t = openTherapists();
    click(t, QStringLiteral("002"));
    EXPECT_EQ(t.txtLastName->text(), QStringLiteral("DELA ROSA"));
    EXPECT_EQ(t.txtTitle->text(), QStringLiteral("PTRP"));
    // Add keeps the last name of the clicked row but empties the first name and title.
    t.cmdAdd_Click();
    EXPECT_EQ(t.txtCode->text(), QStringLiteral("NEW"));
    EXPECT_EQ(t.txtLastName->text(), QStringLiteral("DELA ROSA"));
    EXPECT_TRUE(t.txtFirstName->text().isEmpty());
    EXPECT_TRUE(t.txtTitle->text().isEmpty());
    t.txtFirstName->setText(QStringLiteral("JANE"));
    t.txtMiddleName->setText(QStringLiteral("SANTOS"));
    save(t);
    EXPECT_EQ(therapist(QStringLiteral("008")), QStringLiteral("DELA ROSA|JANE|SANTOS||A"));
    // Row 002 is untouched: the save made a new row instead of overwriting the clicked one.
    EXPECT_EQ(therapist(QStringLiteral("002")), QStringLiteral("DELA ROSA|JOHN PAUL|SANTOS|PTRP|A"));

    auto& d = openDiagnoses();
    click(d, QStringLiteral("01"));
    d.cmdAdd_Click();
    EXPECT_EQ(d.txtCode->text(), QStringLiteral("NEW"));
    // Here Add keeps both the diagnosis text and the Active tick, so the save makes a second row
    // with the same text.
    EXPECT_EQ(d.txtDiagnosis->text(), QStringLiteral("LOW BACK PAIN"));
    EXPECT_TRUE(d.chkActive->isChecked());
    EXPECT_TRUE(d.cmdSave->isEnabled());
    save(d);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbcoPTDiagnosis WHERE Diagnosis = ?"),
                            {QStringLiteral("LOW BACK PAIN")})
                  .toInt(),
              2);
    // After the save: code and diagnosis emptied, Active unticked, Save off.
    EXPECT_TRUE(d.txtDiagnosis->text().isEmpty());
    EXPECT_FALSE(d.chkActive->isChecked());
    EXPECT_FALSE(d.cmdSave->isEnabled());
}

TEST_F(BuildFiles, EditChangesTheShownRowAndNoToTheQuestionChangesNothing)
{
    auto& t = openTherapists();
    click(t, QStringLiteral("004"));
    t.cmdEdit_Click();
    EXPECT_TRUE(t.txtTitle->isEnabled());
    t.txtTitle->setText(QStringLiteral("PTRP"));
    t.chkActive->setChecked(false);
    // Only one answer is queued, since a No leads to no further message.
    script->answer(MsgBoxResult::No);
    t.cmdSave_Click();
    EXPECT_EQ(therapist(QStringLiteral("004")), QStringLiteral("CASTILLO|MARK ANTHONY|LIM||A"));
    EXPECT_TRUE(t.txtTitle->isEnabled());  // still entering
    // Answered Yes this time, so the new title and the unticked Active (status I) are stored.
    save(t);
    EXPECT_EQ(therapist(QStringLiteral("004")), QStringLiteral("CASTILLO|MARK ANTHONY|LIM|PTRP|I"));

    // Save after a row click without Edit saves the row again as shown.
    click(t, QStringLiteral("005"));
    // Saving the shown row again changes no count, so no new row was made.
    save(t);
    EXPECT_EQ(therapist(QStringLiteral("005")), QStringLiteral("GONZAGA|ELAINE|TAN|PTRP|A"));
    EXPECT_EQ(count("clinical_area.tbcoPTTechnician"), 7);
}

TEST_F(BuildFiles, EditOnAnEmptyTableAndARowGoneMeanwhile)
{
    // An empty table leaves Edit nothing to take up.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbcoPTTechnician"));
    auto& t = openTherapists();
    // The OK is queued before the click, for the message the click raises.
    script->answer(MsgBoxResult::OK);
    t.cmdEdit_Click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Sorry no code to edit."));
    EXPECT_EQ(script->last()->title, QCoreApplication::applicationName());  // no title of its own
    EXPECT_FALSE(t.txtLastName->isEnabled());

    auto& d = openDiagnoses();
    // Deleted after the window loaded its list, so the grid still shows 05 when it is clicked.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbcoPTDiagnosis WHERE Code = '05'"));
    script->answer(MsgBoxResult::OK);
    click(d, QStringLiteral("05"));
    EXPECT_EQ(script->lastText(), QStringLiteral("No data found."));
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
}

TEST_F(BuildFiles, TheDiagnosisSearchMatchesTheStartOfTheText)
{
    auto& d = openDiagnoses();
    d.txtSearch->setFocus();
    // Typed in lower case, the box shows capitals.
    QTest::keyClicks(d.txtSearch, QStringLiteral("cere"));
    EXPECT_EQ(d.txtSearch->text(), QStringLiteral("CERE"));
    d.tlbbtnSearch_Click();
    // Only texts starting with CERE match, in the order the search returns them.
    EXPECT_EQ(column(*d.grdListing, 2), (QStringList{"CEREBROVASCULAR DISEASE", "CEREBRAL PALSY"}));
    // Not found: the list stays.
    d.txtSearch->setText(QStringLiteral("PALSY"));
    // PALSY starts no diagnosis, so nothing matches and no message is shown either.
    d.tlbbtnSearch_Click();
    EXPECT_EQ(column(*d.grdListing, 2), (QStringList{"CEREBROVASCULAR DISEASE", "CEREBRAL PALSY"}));
    // A prefix that holds a quote still finds its row.
    d.txtSearch->setText(QStringLiteral("BELL'"));
    d.tlbbtnSearch_Click();
    EXPECT_EQ(column(*d.grdListing, 2), QStringList{"BELL'S PALSY"});
    // None of the three searches showed any message box.
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(BuildFiles, ARefusedSaveSaysWhyAndKeepsTheWindowEntering)
{
    auto& d = openDiagnoses();
    // The change to row 00 is refused when stored; the window keeps what was typed and the table
    // keeps OTHERS.
    click(d, QStringLiteral("00"));
    d.cmdEdit_Click();
    d.chkActive->setChecked(false);
    d.txtDiagnosis->setText(QStringLiteral("OTHERS, SPECIFY"));
    save(d);
    // Two messages only, the question and the refusal, with no success message between them.
    ASSERT_EQ(script->texts().size(), 2);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The entry was not saved.")));
    EXPECT_TRUE(d.cmdSave->isEnabled());
    EXPECT_EQ(d.txtDiagnosis->text(), QStringLiteral("OTHERS, SPECIFY"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Diagnosis FROM clinical_area.tbcoPTDiagnosis WHERE Code = '00'")),
              QVariant(QStringLiteral("OTHERS")));
}

} // namespace
