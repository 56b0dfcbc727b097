// The access-code dialog and the two password gates.
#include "his/components/CurrentUser.h"
#include "his/components/LoginDialog.h"
#include "his/db/PasswordHash.h"
#include "his/db/Schema.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/password/Typing.h"
#include "his/db/setup/Installation.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/validation/ValidateUser.h"
#include "shared/validation/frmAccess.h"
#include "shared/validation/frmPassEntry.h"
#include "shared/validation/frmTransaction_UserValidation.h"
#include "testkit/TestDatabase.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace platform::ui;
using shared::frmTransaction_UserValidation;
using shared::Values;

namespace {

// Every test starts from reset program values, with both the SQL and the log connection set to the
// test database and one access-code cipher installed. TearDown resets the values again, so no
// outcome carries over to the next test.
class Validation : public testkit::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because conn() is read on the next lines and its address is
        // stored in cnSQL and cnLog.
        testkit::DbTest::SetUp();
        // The reset runs before the connections are assigned, so the two assignments that follow
        // are what the test starts with.
        shared::ResetValues();
        Values().cnSQL = &conn();
        Values().cnLog = &conn();
        // Every test starts under these cipher settings. The workstation test replaces the third
        // value on each pass of its loop and relies on this line to restore it for the next test.
        his::db::clinical_area::SetAccessCodeCipher({QStringLiteral("ZXCVBNMASDFGH"), 0x6E, 243});
    }
    void TearDown() override
    {
        // The values are reset before the base tear-down runs, the reverse of the order in SetUp.
        shared::ResetValues();
        testkit::DbTest::TearDown();
    }
    // What an earlier showing left behind, so a test sees that it is cleared.
    static void leaveEarlierOutcome()
    {
        // These three outcome fields are ones the dialog is expected to empty when it is shown.
        // Tests that call this then assert that each one reads empty.
        Values().strValidatedUserID = QStringLiteral("0004");
        Values().strValidatedUserName = QStringLiteral("MENDOZA, JOEL PASCUAL");
        Values().strCancelReason = QStringLiteral("old reason");
    }
};

// The dialog on screen, as its caller shows it.
struct Shown {
    // The dialog is shown as soon as it is built, so a test drives it only by keys and clicks sent
    // to its boxes. closed() reads visibility rather than the result, because Esc, acceptance and
    // a refusal all hide the window.
    Shown() { dialog.show(); }
    void type(QWidget* box, const QString& text) { QTest::keyClicks(box, text); }
    void press(QWidget* box, Qt::Key key) { QTest::keyClick(box, key); }
    bool closed() const { return !dialog.isVisible(); }
    frmTransaction_UserValidation dialog;
};

// Esc on a freshly shown dialog closes it, empties all three outcome fields left by
// leaveEarlierOutcome, and raises no message box.
TEST_F(Validation, EscRightAfterOpeningLeavesEverythingEmpty)
{
    leaveEarlierOutcome();
    // The script is created before the dialog, so every message box the dialog raises is recorded
    // in script.shown().
    DialogScript script;
    Shown s;
    s.press(s.dialog.txtUserID, Qt::Key_Escape);
    EXPECT_TRUE(s.closed());
    EXPECT_EQ(Values().strValidatedUserID, QString());
    EXPECT_EQ(Values().strValidatedUserName, QString());
    EXPECT_EQ(Values().strCancelReason, QString());
    EXPECT_TRUE(script.shown().empty());
}

// Blanks around both the ID and the code are trimmed. Return in the ID box changes nothing, and
// Return in the code box runs the check, accepts and names the user.
TEST_F(Validation, AcceptsATrimmedUserIdAndNamesTheUser)
{
    DialogScript script;
    Shown s;
    s.type(s.dialog.txtUserID, QStringLiteral("  0001 "));
    s.press(s.dialog.txtUserID, Qt::Key_Return);  // swallowed: neither checks nor closes
    EXPECT_FALSE(s.closed());
    s.type(s.dialog.txtAccessCode, QStringLiteral(" 1234 "));
    // Return in the access-code box runs the check. After trimming, the ID is 0001 and the code is
    // 1234, the pair stored for that employee.
    s.press(s.dialog.txtAccessCode, Qt::Key_Return);
    EXPECT_TRUE(s.closed());
    EXPECT_EQ(s.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Values().strValidatedUserID, QStringLiteral("0001"));
    // The name is built as last name, comma, first name and middle name.
    EXPECT_EQ(Values().strValidatedUserName, QStringLiteral("REYES, ANA MARIE LOPEZ"));
    EXPECT_TRUE(script.shown().empty());
}

// The stored hash is of the code as typed. The test expects the composed and the decomposed
// spellings to validate under every modulus, and a spelling with one letter replaced by "?" to
// fail under every modulus.
TEST_F(Validation, ACodeOfAnyCharactersValidatesTheSameOnEveryWorkstation)
{
    // Letters at or above the modulus of some workstations, and letters that
    // have no Windows-1252 code at all.
    const QString code = QStringLiteral("\u00F1\u00FC-\u0142\u20AC") + QString::fromUcs4(U"\U0001F600");
    // The stored access-code hash of employee 0002 is replaced with the hash of this code, at the
    // minimal hash cost.
    conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET AccessCodeHash = ? WHERE employeeid = '0002'"),
                {his::db::HashSecret(code, his::db::HashCost::Minimal)});
    // The same letters typed as a letter and its combining mark.
    const QString decomposed = QStringLiteral("n\u0303u\u0308-\u0142\u20AC") + QString::fromUcs4(U"\U0001F600");
    // The modulus changes on each pass, and SetUp restores the default for the next test.
    // Streaming the modulus names the pass that failed.
    for (const int modulus : {240, 243, 250, 255}) {
        his::db::clinical_area::SetAccessCodeCipher({QStringLiteral("ZXCVBNMASDFGH"), 0x6E, modulus});
        EXPECT_TRUE(shared::ValidateUser(QStringLiteral("0002"), code)) << modulus;
        EXPECT_TRUE(shared::ValidateUser(QStringLiteral("0002"), decomposed)) << modulus;
        // A letter is never collapsed into another ("?" for what a code page lacks).
        EXPECT_FALSE(shared::ValidateUser(QStringLiteral("0002"), QStringLiteral("\u00F1\u00FC-?\u20AC")
                                                                      + QString::fromUcs4(U"\U0001F600")))
            << modulus;
    }
}

// Apostrophes are dropped as they are typed, so both boxes hold only their digits and OK validates
// user 0001.
TEST_F(Validation, ApostrophesTypedAnywhereNeverReachTheBoxes)
{
    DialogScript script;
    Shown s;
    s.type(s.dialog.txtUserID, QStringLiteral("00'0'1"));
    s.type(s.dialog.txtAccessCode, QStringLiteral("'12'34"));
    EXPECT_EQ(s.dialog.txtUserID->text(), QStringLiteral("0001"));
    EXPECT_EQ(s.dialog.txtAccessCode->text(), QStringLiteral("1234"));
    // OK is clicked here rather than Return being pressed, so the button's path is checked too.
    s.dialog.cmdOk->click();
    EXPECT_EQ(Values().strValidatedUserID, QStringLiteral("0001"));
}

// What a box takes from a key, the set-up's rule says before it stores a
// user ID or a secret: both must agree character for character.
TEST_F(Validation, TheLoginAndTheDialogTakeExactlyWhatTheSetUpStores)
{
    using his::db::password::Box;
    using his::db::password::BoxTakes;
    using his::db::setup::SecretKind;
    using his::db::setup::SecretRefusal;
    // The login dialog needs a CurrentUser over the same test connection.
    his::components::CurrentUser user(conn());
    his::components::LoginDialog login(user);
    // The login dialog is shown so that its boxes receive key events as they do while a user
    // types.
    login.show();  // as the user types into it
    Shown validation;
    // Each line edit is paired with the rule that governs it: the login's two boxes follow
    // Box::Login and the validation dialog's two boxes follow Box::AccessCode.
    const struct {
        QLineEdit* box;
        Box kind;
    } boxes[] = {{login.txtUserID, Box::Login},
                 {login.txtPassword, Box::Login},
                 {validation.dialog.txtUserID, Box::AccessCode},
                 {validation.dialog.txtAccessCode, Box::AccessCode}};
    // The characters cover ASCII letters and punctuation, controls, format characters, separators,
    // private-use and unassigned code points, and code points above 0xFFFF.
    const char32_t characters[] = {
        U'a', U'\u00F1', U'\'', U'"', U'\\', U'\t', U'\0', U'\u001B', U'\u007F', U'\u0085',  // controls and ASCII
        U'\u00AD', U'\u200D', U'\uFEFF',                                                // format characters
        U'\u2028', U'\u2029', U'\u00A0', U'\uE000', U'\u0378', U'\uFFFF',             // separators, private, unassigned
        U'\U0001F600', U'\U0010FFFD', U'\U0001FFFE',                                    // beyond 16 bits
    };
    for (const char32_t c : characters) {
        // fromUcs4 gives one or two UTF-16 units. The trace prints the code point as at least four
        // hexadecimal digits; for example, 'a' shows as U+0061.
        const QString text = QString::fromUcs4(&c, 1);
        SCOPED_TRACE(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toStdString());
        for (const auto& b : boxes) {
            // Each box is cleared first, so the check reads only the effect of this one key.
            b.box->clear();
            // The key event carries no key code, only the text, as when an input method delivers a
            // character.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
            QApplication::sendEvent(b.box, &key);
            // A character the box does not take leaves nothing, or the
            // blank a line break becomes.
            if (BoxTakes(c, b.kind)) {
                EXPECT_EQ(b.box->text(), text) << b.box->objectName().toStdString();
            } else {
                // The result is trimmed because a refused line break may leave a blank behind.
                EXPECT_TRUE(b.box->text().trimmed().isEmpty()) << b.box->objectName().toStdString();
            }
        }
        // SecretRefusal returns an empty text when it accepts a secret. A password with c appended
        // must be accepted exactly when Box::Login takes c, so the set-up and the login box agree.
        EXPECT_EQ(SecretRefusal(QStringLiteral("Pw-2024-") + text, QStringLiteral("password"), SecretKind::Password)
                      .isEmpty(),
                  BoxTakes(c, Box::Login));
        // The same check applies to the access-code rule, with c placed between digits.
        EXPECT_EQ(SecretRefusal(QStringLiteral("57") + text + QStringLiteral("93"), QStringLiteral("access code"),
                                SecretKind::AccessCode)
                      .isEmpty(),
                  BoxTakes(c, Box::AccessCode));
    }
}

// The stored ID is lowercase and non-ASCII, and the user types it in uppercase. The dialog accepts
// it and reports the ID in its stored form.
TEST_F(Validation, AUserIdTypedInAnotherCaseNamesTheUserAsStored)
{
    // Both tables are renamed, so the user's department row still matches the new ID.
    conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET employeeid = 'ñab' WHERE employeeid = '0003'"));
    conn().exec(QStringLiteral("UPDATE password.tbPasswordDept SET employeeid = 'ñab' WHERE employeeid = '0003'"));
    DialogScript script;
    Shown s;
    s.type(s.dialog.txtUserID, QStringLiteral("ÑAB"));
    s.type(s.dialog.txtAccessCode, QStringLiteral("1234"));
    s.press(s.dialog.txtAccessCode, Qt::Key_Return);
    EXPECT_EQ(s.dialog.result(), QDialog::Accepted);
    // The audit entries and the rights read this ID.
    EXPECT_EQ(Values().strValidatedUserID, QStringLiteral("ñab"));
}

// Every kind of refusal gives the same single Information message titled "Message", closes the
// dialog, and empties the user ID and name.
TEST_F(Validation, ARefusalSaysSoAndClosesAtOnce)
{
    struct Case {
        const char* why;
        const char* user;
        const char* code;
    } cases[] = {
        {"wrong access code", "0001", "4321"},
        {"empty access code", "0001", ""},
        {"inactive user", "0006", "1234"},
        {"user of another department", "0007", "1234"},
        {"unknown user", "0999", "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        leaveEarlierOutcome();
        DialogScript script;
        // One OK answer is scripted for the one message each case expects.
        script.answer(MsgBoxResult::OK);
        Shown s;
        s.type(s.dialog.txtUserID, QString::fromLatin1(c.user));
        s.type(s.dialog.txtAccessCode, QString::fromLatin1(c.code));
        s.press(s.dialog.txtAccessCode, Qt::Key_Return);
        EXPECT_TRUE(s.closed());
        // ASSERT ends this pass before last() is read from an empty list.
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Unauthorized User for this department")});
        EXPECT_EQ(script.last()->title, QStringLiteral("Message"));
        EXPECT_EQ(script.last()->icon, MsgBoxIcon::Information);
        EXPECT_EQ(Values().strValidatedUserID, QString());
        EXPECT_EQ(Values().strValidatedUserName, QString());
    }
}

// With a NULL middle name, the name still ends with the blank that would come before it. A failed
// validation afterwards empties the name.
TEST_F(Validation, ANullMiddleNameLeavesTheBlankAfterTheFirstName)
{
    EXPECT_TRUE(shared::ValidateUser(QStringLiteral("0005"), QStringLiteral("1234")));
    EXPECT_EQ(Values().strValidatedUserName, QStringLiteral("TORRES, LIZA "));
    EXPECT_FALSE(shared::ValidateUser(QStringLiteral("0005"), QStringLiteral("9999")));
    EXPECT_EQ(Values().strValidatedUserName, QString());
}

// In the default mode the window is 3495 by 2310 twips, and the reason box and OK lie outside it.
TEST_F(Validation, AtTheDesignedSizeNoReasonIsAsked)
{
    Shown s;
    EXPECT_EQ(s.dialog.size(), twipsToPixels(QSize(3495, 2310)));
    // The reason box and OK lie below the window's lower edge.
    EXPECT_GE(s.dialog.txtReasonOfCancellation->geometry().top(), s.dialog.height());
    EXPECT_GE(s.dialog.cmdOk->geometry().top(), s.dialog.height());
}

// Mode 1 makes the window 4125 twips high and brings OK inside it. OK then requires a reason that
// is not blank.
TEST_F(Validation, AskedForAReasonItWaitsForOne)
{
    Values().intValidationMode = 1;
    DialogScript script;
    script.answer(MsgBoxResult::OK);
    Shown s;
    EXPECT_EQ(s.dialog.size(), twipsToPixels(QSize(3495, 4125)));
    EXPECT_EQ(s.dialog.shpLogin->height(), twipsToPixels(3100));
    EXPECT_LT(s.dialog.cmdOk->geometry().bottom(), s.dialog.height());
    s.type(s.dialog.txtUserID, QStringLiteral("0001"));
    s.type(s.dialog.txtAccessCode, QStringLiteral("1234"));
    // Only line breaks and blanks: no reason.
    s.dialog.txtReasonOfCancellation->setPlainText(QStringLiteral("\n  \n "));
    s.dialog.cmdOk->click();
    // With a blank reason the dialog stays open, shows a Critical notification and stores no user.
    EXPECT_FALSE(s.closed());
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Please enter reason for cancellation.")});
    EXPECT_EQ(script.last()->title, QStringLiteral("Notification"));
    EXPECT_EQ(script.last()->icon, MsgBoxIcon::Critical);
    EXPECT_EQ(Values().strValidatedUserID, QString());

    // Completed, OK checks again; a line break is kept as two blanks.
    s.dialog.txtReasonOfCancellation->setPlainText(QStringLiteral(" Wrong patient\ncharged twice "));
    s.dialog.cmdOk->click();
    EXPECT_TRUE(s.closed());
    EXPECT_EQ(Values().strValidatedUserID, QStringLiteral("0001"));
    EXPECT_EQ(Values().strCancelReason, QStringLiteral("Wrong patient  charged twice"));
    // The request held for that showing only.
    EXPECT_EQ(Values().intValidationMode, 0);
    Shown next;
    EXPECT_EQ(next.dialog.size(), twipsToPixels(QSize(3495, 2310)));
}

// Esc with a reason typed closes the dialog, keeps no reason and still resets the mode to 0.
TEST_F(Validation, EscWhileAReasonIsAskedEndsTheRequestToo)
{
    Values().intValidationMode = 1;
    Shown s;
    s.type(s.dialog.txtReasonOfCancellation, QStringLiteral("duplicate"));
    s.press(s.dialog.txtReasonOfCancellation, Qt::Key_Escape);
    EXPECT_TRUE(s.closed());
    EXPECT_EQ(Values().strCancelReason, QString());
    EXPECT_EQ(Values().intValidationMode, 0);
}

// Each CR and each LF becomes one blank, and the result is trimmed. For example, "first\r\nsecond"
// keeps two blanks, and a text of only breaks and blanks becomes empty.
TEST(ReasonOfCancellation, LineBreaksBecomeBlanks)
{
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {QStringLiteral("first\r\nsecond"), QStringLiteral("first  second")},
        {QStringLiteral("\r\n first \r\n"), QStringLiteral("first")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a b c")},
        {QStringLiteral("\r\n\r\n  "), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmTransaction_UserValidation::ReasonOfCancellation(c.typed), c.kept) << c.typed.toStdString();
}

// The administration gates: the hospital's password, held only as a salted
// hash of the password; frmAccess takes the client-site name in front of it,
// frmPassEntry the password alone.
class Gates : public Validation {
protected:
    void SetUp() override
    {
        Validation::SetUp();
        storeGate(QStringLiteral("Gate Pass"));
    }
    // ClientName and the hash of `hashed` are written to every tbHospitalInfo row, since the
    // UPDATE has no WHERE. A null QVariant stores NULL as the site name.
    void storeGate(const QString& hashed, const QVariant& clientName = QStringLiteral("DOV"))
    {
        conn().exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET ClientName = ?, OPDPasswordHash = ?"),
                    {clientName, his::db::HashSecret(hashed, his::db::HashCost::Minimal)});
    }
    // Each call uses a new gate: it types the text, presses Enter, requires the window to have
    // closed, and returns CanAccess.
    bool tryAccess(const QString& typed)
    {
        shared::frmAccess gate;
        gate.show();
        QTest::keyClicks(gate.txtPassword, typed);
        QTest::keyClick(gate.txtPassword, Qt::Key_Return);
        EXPECT_FALSE(gate.isVisible()) << "one attempt per showing";
        return gate.CanAccess();
    }
    // Ok in frmPassEntry with `typed`: let in (the window closes, nothing
    // said) or refused ("Invalid Password!", the window stays).
    void expectPassEntry(const QString& typed, bool allowed)
    {
        SCOPED_TRACE(typed.toStdString());
        DialogScript script;
        // A refusal raises one message, answered OK. Letting the user in opens the audit-trail
        // viewer modally, answered Rejected. Either answer must be scripted before the click.
        if (!allowed)
            script.answer(MsgBoxResult::OK);
        else
            script.answerModal(QDialog::Rejected);  // the audit-trail viewer the gate opens
        shared::frmPassEntry entry;
        entry.show();
        QTest::keyClicks(entry.txtPassword, typed);
        entry.cmdOk->click();
        // The window stays visible exactly when the password is refused.
        EXPECT_EQ(entry.isVisible(), !allowed);
        EXPECT_EQ(script.texts(), allowed ? QStringList() : QStringList{QStringLiteral("Invalid Password!")});
        if (allowed) {
            EXPECT_EQ(entry.result(), QDialog::Accepted);
            ASSERT_EQ(script.shown(platform::ui::DialogKind::Modal).size(), 1u);
            EXPECT_EQ(script.shown(platform::ui::DialogKind::Modal).front().text, QStringLiteral("frmTrails"));
        }
    }
};

// Only the site name followed by the password, exactly, opens the gate: a change of case, an extra
// blank or a missing prefix is refused.
TEST_F(Gates, AccessTakesExactlyTheSiteNameFollowedByThePassword)
{
    const struct {
        const char* typed;
        bool allowed;
    } cases[] = {
        {"DOVGate Pass", true},
        {"dovgate pass", false},   // case counts
        {"DOVGATE PASS", false},
        {"Gate Pass", false},      // the password alone
        {"DOVGate Pass ", false},  // not trimmed
        {" DOVGate Pass", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tryAccess(QString::fromLatin1(c.typed)), c.allowed) << c.typed;
}

// frmPassEntry compares the password alone; the site name prefix is refused.
TEST_F(Gates, PassEntryTakesThePasswordAloneExactly)
{
    const struct {
        const char* typed;
        bool allowed;
    } cases[] = {
        {"Gate Pass", true},
        {"DOVGate Pass", false},  // the site name belongs to frmAccess only
        {"gate pass", false},
        {"Gate Pass ", false},
        {"", false},
    };
    for (const auto& c : cases)
        expectPassEntry(QString::fromLatin1(c.typed), c.allowed);
}

// With an empty site name, frmAccess takes the password alone. With a NULL site name, frmAccess
// refuses. frmPassEntry lets the user in under both.
TEST_F(Gates, AnEmptySiteNameLeavesThePasswordAloneForBothANullOneClosesAccess)
{
    // This is an empty but non-null string, distinct from the null QVariant stored further down.
    storeGate(QStringLiteral("Gate Pass"), QString(""));
    EXPECT_TRUE(tryAccess(QStringLiteral("Gate Pass")));
    expectPassEntry(QStringLiteral("Gate Pass"), true);

    storeGate(QStringLiteral("Gate Pass"), QVariant());
    EXPECT_FALSE(tryAccess(QStringLiteral("Gate Pass")));
    expectPassEntry(QStringLiteral("Gate Pass"), true);
}

// The hash starts in the older form, of the site name plus the password. After the migration,
// frmAccess still takes the combined text and frmPassEntry takes the password alone, and rerunning
// the migration changes nothing.
TEST_F(Gates, AHashOfTheOlderFormIsMarkedByTheUpgradeAndOpensBothGatesAsBefore)
{
    // Stored by the older program: the site name followed by the password.
    storeGate(QStringLiteral("DOVGate Pass"));
    // The upgrade step, whatever its number.
    QDirIterator steps(QStringLiteral(":/schema/migrations"), {QStringLiteral("*_gate_password_hash.sql")});
    ASSERT_TRUE(steps.hasNext());
    QFile migration(steps.next());
    ASSERT_TRUE(migration.open(QIODevice::ReadOnly));
    // ddlStatements gives the file's statements for this connection's engine; the test requires at
    // least one.
    const QStringList statements = his::db::ddlStatements(QString::fromUtf8(migration.readAll()), conn().engine());
    ASSERT_FALSE(statements.isEmpty());
    for (const QString& statement : statements)
        conn().exec(statement);

    EXPECT_TRUE(tryAccess(QStringLiteral("DOVGate Pass")));
    EXPECT_FALSE(tryAccess(QStringLiteral("Gate Pass")));
    expectPassEntry(QStringLiteral("Gate Pass"), true);
    expectPassEntry(QStringLiteral("DOVGate Pass"), false);

    // Run again, the upgrade marks nothing twice; a hash under an empty site
    // name (the same in both forms) is left as it is.
    const QString marked = conn().scalar(QStringLiteral("SELECT OPDPasswordHash FROM patient_data.tbHospitalInfo")).toString();
    // On a second run, the stored hash must equal the one read after the first run.
    for (const QString& statement : statements)
        conn().exec(statement);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT OPDPasswordHash FROM patient_data.tbHospitalInfo")).toString(), marked);
    // Under an empty site name, the hash is of the password alone.
    storeGate(QStringLiteral("Gate Pass"), QString(""));
    const QString plain = conn().scalar(QStringLiteral("SELECT OPDPasswordHash FROM patient_data.tbHospitalInfo")).toString();
    for (const QString& statement : statements)
        conn().exec(statement);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT OPDPasswordHash FROM patient_data.tbHospitalInfo")).toString(), plain);
}

// Typing the right text and then closing by reject() does not grant access.
TEST_F(Gates, AccessIsOnlyGrantedByEnterInThatShowing)
{
    shared::frmAccess gate;
    gate.show();
    QTest::keyClicks(gate.txtPassword, QStringLiteral("DOVGate Pass"));
    gate.reject();  // closed another way
    EXPECT_FALSE(gate.CanAccess());
}

// A NULL hash is refused, and so is a table with no rows.
TEST_F(Gates, AccessRefusesWithoutASettingsRowOrHash)
{
    conn().exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET OPDPasswordHash = NULL"));
    EXPECT_FALSE(tryAccess(QStringLiteral("DOVGate Pass")));
    conn().exec(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
    EXPECT_FALSE(tryAccess(QStringLiteral("DOVGate Pass")));
}

// Ask shows frmAccess through the modal service and returns whether it granted access. The title
// is "ENTER PASSWORD:".
TEST_F(Gates, AskShowsTheGateThroughTheModalService)
{
    DialogScript script;
    // The lambda runs while the gate is shown modally: it types, presses Enter, and returns the
    // gate's result as the modal answer.
    script.answerModal([](QDialog& d) {
        auto& gate = static_cast<shared::frmAccess&>(d);
        QTest::keyClicks(gate.txtPassword, QStringLiteral("DOVGate Pass"));
        QTest::keyClick(gate.txtPassword, Qt::Key_Return);
        return gate.result();
    });
    EXPECT_TRUE(shared::frmAccess::Ask(nullptr));
    EXPECT_EQ(script.last()->title, QStringLiteral("ENTER PASSWORD:"));
    script.answerModal(QDialog::Rejected);  // closed without Enter
    EXPECT_FALSE(shared::frmAccess::Ask(nullptr));
}

// A wrong password raises a Critical message with only OK, empties the box and keeps the window.
// The right password then closes the window as accepted and opens the viewer once.
TEST_F(Gates, PassEntryLetsTheUserTryAgain)
{
    DialogScript script;
    script.answer(MsgBoxResult::OK);
    shared::frmPassEntry entry;
    entry.show();
    QTest::keyClicks(entry.txtPassword, QStringLiteral("wrong"));
    QTest::keyClick(entry.txtPassword, Qt::Key_Return);
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.txtPassword->text(), QString());
    ASSERT_EQ(script.texts(), QStringList{QStringLiteral("Invalid Password!")});
    EXPECT_EQ(script.last()->title, QStringLiteral("Critical Error"));
    EXPECT_EQ(script.last()->buttons, MsgBoxButtons::OKOnly);

    QTest::keyClicks(entry.txtPassword, QStringLiteral("Gate Pass"));
    script.answerModal(QDialog::Rejected);  // the audit-trail viewer the gate opens
    entry.cmdOk->click();
    EXPECT_FALSE(entry.isVisible());
    EXPECT_EQ(entry.result(), QDialog::Accepted);
    EXPECT_EQ(entry.txtPassword->text(), QString());
    // The count stays at one, the message from the earlier wrong attempt.
    EXPECT_EQ(script.texts().size(), 1);
    ASSERT_EQ(script.shown(platform::ui::DialogKind::Modal).size(), 1u);
    EXPECT_EQ(script.shown(platform::ui::DialogKind::Modal).front().text, QStringLiteral("frmTrails"));
}

// With no settings row, OK neither closes the window nor says anything, and Cancel still closes
// it.
TEST_F(Gates, PassEntryDoesNothingWithoutASettingsRow)
{
    DialogScript script;
    conn().exec(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
    shared::frmPassEntry entry;
    entry.show();
    QTest::keyClicks(entry.txtPassword, QStringLiteral("DOVGate Pass"));
    entry.cmdOk->click();
    EXPECT_TRUE(entry.isVisible());
    EXPECT_TRUE(script.shown().empty());
    entry.cmdCancel->click();
    EXPECT_FALSE(entry.isVisible());
}

} // namespace
