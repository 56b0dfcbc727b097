// The program-access catalogue: listing, adding and changing a setting, and
// what the window writes to the user's activity log.
#include "admin/frmProgSettings.h"
#include "admin_support.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace admin_test;
using admin::frmProgSettings;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;

namespace {

// Fixture for the access-settings window; stored() reads the catalogue table directly, so tests
// check what was written, not only what the window shows.
class ProgSettings : public AdminDb {
protected:
    // The window is built only after the base set-up, so its opening entry lands in the activity
    // log that logRemarks() reads.
    void SetUp() override
    {
        AdminDb::SetUp();
        window = std::make_unique<frmProgSettings>();
        window->show();
    }
    // The window is destroyed before the base tears down.
    void TearDown() override
    {
        window.reset();
        AdminDb::TearDown();
    }
    // The catalogue's row of a code: description and status.
    QString stored(const QString& code)
    {
        const auto rows = conn().query(
            QStringLiteral("SELECT Description, Status FROM clinical_area.tbPT_UserSettings WHERE ItemID = ?"), {code});
        // "(none)" when the code has no row; otherwise description and status joined by '/', for
        // example "Patient Census/A".
        return rows.isEmpty() ? QStringLiteral("(none)") : rows.text(0, 0) + u'/' + rows.text(0, 1);
    }
    // Selects the row whose column 1 equals the code and calls the click handler, which loads that
    // row into the boxes.
    void click(const QString& code)
    {
        window->grdAccess->setRow(rowOf(*window->grdAccess, 1, code));
        window->grdAccess_Click();
    }
    // The OK is queued before the click so that the message box which follows the save is
    // answered.
    void save()
    {
        script->answer(MsgBoxResult::OK);
        window->cmdSave->click();
    }
    std::unique_ptr<frmProgSettings> window;
};

// The catalogue opens with codes 1 to 14 in order; only Add is enabled, and the log holds only the
// opening entry.
TEST_F(ProgSettings, OpensBrowsingTheWholeCatalogue)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PT: Access Settings"));
    EXPECT_EQ(column(*window->grdAccess, 1), words("1 2 3 4 5 6 7 8 9 10 11 12 13 14"));
    EXPECT_EQ(window->grdAccess->GivenColWidth(2), 2800);
    EXPECT_EQ(window->grdAccess->GivenColWidth(3), 1000);
    EXPECT_FALSE(window->cmdSave->isEnabled());
    EXPECT_FALSE(window->fmeProperties->isEnabled());
    EXPECT_TRUE(window->cmdAdd->isEnabled());
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:Open Program Access Settings Form; "));
}

// Search text with leading blanks and in lower case; after the save, the reload must still match
// "Doctor's Orders" by its first letters.
TEST_F(ProgSettings, AddGivesTheNextCodeAndTheListComesBackWithTheSearchText)
{
    window->txtSearchText->setText(QStringLiteral("  doc"));
    window->cmdAdd_Click();
    // A new setting shows "(NEW)" until it is saved; the code it gets is one past the highest, 15
    // after 1 to 14.
    EXPECT_EQ(window->txtCode->text(), QStringLiteral("(NEW)"));
    EXPECT_TRUE(window->chkStatus->isChecked());
    EXPECT_TRUE(window->cmdSave->isEnabled());
    EXPECT_FALSE(window->cmdAdd->isEnabled());
    EXPECT_FALSE(window->cmdEdit->isEnabled());
    window->txtDescription->setText(QStringLiteral("Doctor's Orders"));
    save();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Record Successfully Added")});
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Information);
    EXPECT_EQ(stored(QStringLiteral("15")), QStringLiteral("Doctor's Orders/A"));
    // Reloaded with the box's text: only what starts with it.
    EXPECT_EQ(column(*window->grdAccess, 2), QStringList{QStringLiteral("Doctor's Orders")});
    EXPECT_FALSE(window->cmdSave->isEnabled());
    EXPECT_TRUE(window->cmdAdd->isEnabled());
    EXPECT_TRUE(window->cmdEdit->isEnabled());
    // The boxes keep their values and stay open.
    EXPECT_EQ(window->txtDescription->text(), QStringLiteral("Doctor's Orders"));
    EXPECT_TRUE(window->fmeProperties->isEnabled());
    // Each button click adds its own entry to the log, in click order.
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:Open Program Access Settings Form; Click Add; Click Save; "));
}

// An edit that saves reports "Added" just as an add does.
TEST_F(ProgSettings, AChangeSavesThatSettingAndIsAlsoAnsweredAsAdded)
{
    click(QStringLiteral("5"));
    EXPECT_EQ(window->txtCode->text(), QStringLiteral("5"));
    EXPECT_EQ(window->txtDescription->text(), QStringLiteral("Patient Census"));
    EXPECT_TRUE(window->chkStatus->isChecked());
    window->cmdEdit_Click();
    EXPECT_TRUE(window->fmeProperties->isEnabled());
    // A row clicked while entering replaces the boxes; the save changes it.
    click(QStringLiteral("6"));
    window->txtDescription->setText(QStringLiteral("Notes / Clinical Summary (O'Brien)"));
    window->chkStatus->setChecked(false);
    save();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Record Successfully Added")});
    EXPECT_EQ(stored(QStringLiteral("6")), QStringLiteral("Notes / Clinical Summary (O'Brien)/I"));
    EXPECT_EQ(stored(QStringLiteral("5")), QStringLiteral("Patient Census/A"));
    EXPECT_EQ(stored(QStringLiteral("15")), QStringLiteral("(none)"));
}

// With no row chosen, the code box stays empty and the save creates a new setting (15).
TEST_F(ProgSettings, EditWithoutARowAddsANewSetting)
{
    window->cmdEdit_Click();
    EXPECT_TRUE(window->txtCode->text().isEmpty());
    window->txtDescription->setText(QStringLiteral("Gym Schedule"));
    save();
    // Active stays as the load left it: unticked.
    EXPECT_EQ(stored(QStringLiteral("15")), QStringLiteral("Gym Schedule/I"));
}

// A status the window does not know ('X') is written, and the list is reloaded through Search so
// that the grid reads it.
TEST_F(ProgSettings, AStatusOtherThanAShowsUntickedAndSavesInactive)
{
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserSettings SET Status = 'X' WHERE ItemID = '9'"));
    window->cmdSearch_Click();
    click(QStringLiteral("9"));
    EXPECT_FALSE(window->chkStatus->isChecked());
    // Clicking another row and then row 9 again shows that every click sets the box afresh.
    click(QStringLiteral("14"));
    EXPECT_FALSE(window->chkStatus->isChecked());
    click(QStringLiteral("9"));
    window->cmdEdit_Click();
    // Saving row 9 unchanged writes 'I', so the unknown status is not kept.
    save();
    EXPECT_EQ(stored(QStringLiteral("9")), QStringLiteral("Reprint Charge Slip/I"));
}

// The row is deleted after editing has begun, so the save has no row to change.
TEST_F(ProgSettings, AFailedSaveSaysWhyAndKeepsWhatWasTyped)
{
    click(QStringLiteral("7"));
    window->cmdEdit_Click();
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_UserSettings WHERE ItemID = '7'"));
    window->txtDescription->setText(QStringLiteral("Results"));
    save();
    ASSERT_EQ(script->texts().size(), 1);
    // The message only has to start with this sentence; what follows it is not checked.
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The access setting was not saved.")));
    EXPECT_EQ(window->txtDescription->text(), QStringLiteral("Results"));
    EXPECT_TRUE(window->cmdSave->isEnabled());
    // The failed save does not create the row again.
    EXPECT_EQ(stored(QStringLiteral("7")), QStringLiteral("(none)"));
}

// Close hides the window and logs the click and then the exit, in that order.
TEST_F(ProgSettings, CloseLogsTheClickAndTheExit)
{
    window->cmdClose_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:Open Program Access Settings Form; Click Close; "
                                           "Exit Program Access Settings Form; "));
}

} // namespace
