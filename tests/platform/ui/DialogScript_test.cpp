// Message boxes, input boxes, Save dialogs and modal showings answered by a
// test's script; none of these tests may ever wait for a user.
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "testkit/HeldKeys.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform::ui;
using testkit::HeldKeyRepeats;

namespace {

// A small modal window: a name box and an OK button that accepts.
struct PickDialog : QDialog {
    // Parented to the dialog, so the dialog owns and deletes it. A modal answer finds it by its
    // object name, set in the constructor.
    QLineEdit* txtName = new QLineEdit(this);
    // Public, so a modal answer can cast the QDialog it is handed back to PickDialog and click
    // this button directly.
    QPushButton* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    PickDialog()
    {
        // A modal showing is recorded with this object name as its text and the window title as
        // its title. answerModalAlways also matches a dialog by this name.
        setObjectName(QStringLiteral("frmPick"));
        setWindowTitle(QStringLiteral("Pick a Doctor"));
        txtName->setObjectName(QStringLiteral("txtName"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(txtName);
        layout->addWidget(cmdOK);
        // Clicking OK accepts, which hides the dialog and emits accepted once.
        // AModalAnswerWorksTheShownDialog checks both.
        connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    }
};

// Collects what the scripts complain of, instead of failing the test.
struct HeardComplaints {
    // Every complaint text in the order the scripts raised it.
    QStringList heard;
    // The handler that was installed before this one, so the destructor can put it back and nested
    // collectors unwind in order.
    DialogScript::ComplaintHandler previous;
    HeardComplaints()
    {
        // The lambda captures this, so it appends to this object's list for as long as it stays
        // installed.
        previous = DialogScript::setComplaintHandler([this](const QString& c) { heard << c; });
    }
    // Restoring at scope end matters because the lambda holds this. Left installed, a later
    // complaint would write into a destroyed object.
    ~HeardComplaints() { DialogScript::setComplaintHandler(previous); }
};

} // namespace

// A style is a bit-or of a button set, an icon and a default-button flag. buttonsOf, iconOf and
// defaultResultOf each pull out one part.
TEST(MsgBoxStyle, PartsOfAStyle)
{
    struct Case {
        MsgBoxStyles style;
        MsgBoxButtons buttons;
        MsgBoxIcon icon;
        MsgBoxResult defaultButton;
    };
    // For example, Exclamation|YesNo|DefaultButton2 gives buttons YesNo, icon Exclamation and
    // default No, the second of Yes, No. RetryCancel has only two buttons, so DefaultButton3 falls
    // back to Retry.
    const Case cases[] = {
        {MsgBoxStyle::OKOnly, MsgBoxButtons::OKOnly, MsgBoxIcon::None, MsgBoxResult::OK},
        {MsgBoxStyle::Question | MsgBoxStyle::OKCancel, MsgBoxButtons::OKCancel, MsgBoxIcon::Question,
         MsgBoxResult::OK},
        {MsgBoxStyle::Exclamation | MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2, MsgBoxButtons::YesNo,
         MsgBoxIcon::Exclamation, MsgBoxResult::No},
        {MsgBoxStyle::Critical | MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::DefaultButton3,
         MsgBoxButtons::AbortRetryIgnore, MsgBoxIcon::Critical, MsgBoxResult::Ignore},
        {MsgBoxStyle::Information | MsgBoxStyle::YesNoCancel | MsgBoxStyle::DefaultButton3,
         MsgBoxButtons::YesNoCancel, MsgBoxIcon::Information, MsgBoxResult::Cancel},
        // A default button the set does not have falls back to the first.
        {MsgBoxStyle::RetryCancel | MsgBoxStyle::DefaultButton3, MsgBoxButtons::RetryCancel, MsgBoxIcon::None,
         MsgBoxResult::Retry},
    };
    for (const Case& c : cases) {
        // Tags a failure with the style's integer value, so the failing row can be found.
        SCOPED_TRACE(c.style.toInt());
        EXPECT_EQ(buttonsOf(c.style), c.buttons);
        EXPECT_EQ(iconOf(c.style), c.icon);
        EXPECT_EQ(defaultResultOf(c.style), c.defaultButton);
    }
}

TEST(DialogScript, MessageBoxesTakeTheScriptedAnswersInOrderAndAreRecorded)
{
    HeardComplaints complaints;
    DialogScript script;
    // Scripted answers are taken in the order given. The third MsgBox has none left, so it falls
    // back to its default button.
    script.answer(MsgBoxResult::Cancel).answer(MsgBoxResult::OK);

    EXPECT_EQ(MsgBox(QStringLiteral("Exit Program?"), MsgBoxStyle::Question | MsgBoxStyle::OKCancel,
                     QStringLiteral("Rehabilitation Medicine System")),
              MsgBoxResult::Cancel);
    EXPECT_EQ(MsgBox(QStringLiteral("Exit Program?"), MsgBoxStyle::Question | MsgBoxStyle::OKCancel,
                     QStringLiteral("Rehabilitation Medicine System")),
              MsgBoxResult::OK);
    EXPECT_EQ(MsgBox(QStringLiteral("Record Saved."), MsgBoxStyle::Information), MsgBoxResult::OK);

    // Every showing is recorded, whether or not it was answered.
    ASSERT_EQ(script.shown().size(), 3u);
    const DialogRecord& first = script.shown()[0];
    EXPECT_EQ(first.kind, DialogKind::Message);
    EXPECT_EQ(first.text, QStringLiteral("Exit Program?"));
    EXPECT_EQ(first.title, QStringLiteral("Rehabilitation Medicine System"));
    EXPECT_EQ(first.icon, MsgBoxIcon::Question);
    EXPECT_EQ(first.buttons, MsgBoxButtons::OKCancel);
    EXPECT_TRUE(first.answered);
    EXPECT_EQ(first.result, MsgBoxResult::Cancel);
    // Without a title the box carries the application's name.
    EXPECT_EQ(script.shown()[2].title, QCoreApplication::applicationName());
    EXPECT_EQ(script.texts(), (QStringList{"Exit Program?", "Exit Program?", "Record Saved."}));
    EXPECT_EQ(script.lastText(), QStringLiteral("Record Saved."));
    // unanswered() counts the third box. remaining() is zero because both queued answers were
    // used. The unscripted box goes to the complaint handler, yet problems() stays empty here.
    EXPECT_EQ(script.unanswered(), 1);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(script.problems().isEmpty());
    EXPECT_EQ(complaints.heard,
              QStringList{QStringLiteral("unexpected message box \"Record Saved.\": no answer was scripted")});
}

// With no answer, a box returns its default button. DefaultButton2 on YesNo gives No, and plain
// YesNo gives its first button, Yes. Each one counts as unanswered and raises a complaint.
TEST(DialogScript, AnUnansweredMessageBoxGivesItsDefaultButton)
{
    HeardComplaints complaints;
    DialogScript script;
    EXPECT_EQ(MsgBox(QStringLiteral("Delete this charge?"),
                     MsgBoxStyle::Question | MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2),
              MsgBoxResult::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Print the slip?"), MsgBoxStyle::YesNo), MsgBoxResult::Yes);
    EXPECT_EQ(script.unanswered(), 2);
    EXPECT_FALSE(script.shown()[0].answered);
    EXPECT_EQ(script.shown()[0].defaultButton, MsgBoxResult::No);
    EXPECT_EQ(script.lastText(), QStringLiteral("Print the slip?"));
    EXPECT_EQ(complaints.heard.size(), 2);
}

// An answer that is never used is reported only when its script is destroyed, not while the script
// is alive.
TEST(DialogScript, AnAnswerNeverAskedForIsHeardWhenTheScriptEnds)
{
    HeardComplaints complaints;
    {
        DialogScript script;
        // The OK answer is used by the MsgBox below; the modal answer is left over.
        script.answer(MsgBoxResult::OK).answerModal(QDialog::Accepted);
        MsgBox(QStringLiteral("Saved."), MsgBoxStyle::OKOnly);
        EXPECT_TRUE(complaints.heard.isEmpty());
    }
    EXPECT_EQ(complaints.heard,
              QStringList{QStringLiteral("the script ended with 1 answer(s) never asked for: modal dialog")});
}

// A standing answer is matched by object name and is not used up, so it serves both showings. The
// queued No answer in between is used by the one MsgBox.
TEST(DialogScript, AStandingAnswerServesEveryShowingOfItsDialog)
{
    DialogScript script;
    script.answerModalAlways(QStringLiteral("frmPick"), QDialog::Accepted).answer(MsgBoxResult::No);
    PickDialog dialog;
    EXPECT_EQ(showModal(dialog), QDialog::Accepted);
    EXPECT_EQ(MsgBox(QStringLiteral("Again?"), MsgBoxStyle::YesNo), MsgBoxResult::No);
    EXPECT_EQ(showModal(dialog), QDialog::Accepted);
    EXPECT_EQ(script.unanswered(), 0);
    // shown(kind) filters the records down to one kind of dialog.
    EXPECT_EQ(script.shown(DialogKind::Modal).size(), 2u);
}

// A queued answer of another kind is not consumed by a message box. The box takes its default OK
// and records a problem naming its text, and the input answer stays queued for InputBox.
TEST(DialogScript, AnAnswerOfAnotherKindWaitsForItsCall)
{
    HeardComplaints complaints;
    DialogScript script;
    script.answerInput(QStringLiteral("1234"));

    EXPECT_EQ(MsgBox(QStringLiteral("Continue?"), MsgBoxStyle::OKCancel), MsgBoxResult::OK);
    EXPECT_EQ(script.unanswered(), 1);
    ASSERT_EQ(script.problems().size(), 1);
    EXPECT_TRUE(script.problems().front().contains(QStringLiteral("Continue?")));

    EXPECT_EQ(InputBox(QStringLiteral("Enter Access Code")), QStringLiteral("1234"));
    EXPECT_EQ(script.remaining(), 0);
    // Each problem recorded here is also passed to the complaint handler.
    EXPECT_EQ(complaints.heard, script.problems());
}

// A result the box has no button for is still returned as scripted: Yes from an OKOnly box. It is
// also recorded as a problem and heard as a complaint.
TEST(DialogScript, AResultTheBoxHasNoButtonForIsNoted)
{
    HeardComplaints complaints;
    DialogScript script;
    script.answer(MsgBoxResult::Yes);
    EXPECT_EQ(MsgBox(QStringLiteral("Saved."), MsgBoxStyle::OKOnly), MsgBoxResult::Yes);
    EXPECT_EQ(script.problems().size(), 1);
    EXPECT_EQ(complaints.heard.size(), 1);
}

TEST(DialogScript, InputBoxesAndSaveDialogsAreAnsweredAndRecorded)
{
    HeardComplaints complaints;
    DialogScript script;
    // An empty string is still a scripted answer, so the second SaveFileDialog counts as answered
    // and returns it.
    script.answerInput(QStringLiteral("DR. REYES"))
        .answerSaveFile(QStringLiteral("/tmp/Ledger.xlsx"))
        .answerSaveFile(QString());

    EXPECT_EQ(InputBox(QStringLiteral("Enter the doctor's name"), QString(), QStringLiteral("DR.")),
              QStringLiteral("DR. REYES"));
    EXPECT_EQ(SaveFileDialog(QStringLiteral("Export Report to Disk"), QStringLiteral("Excel (*.xlsx)"),
                             QStringLiteral("Ledger.xlsx")),
              QStringLiteral("/tmp/Ledger.xlsx"));
    EXPECT_EQ(SaveFileDialog(QStringLiteral("Export Report to Disk"), QStringLiteral("Excel (*.xlsx)")), QString());
    // The Remarks box is the only one without an answer, which gives unanswered() == 1 below.
    EXPECT_EQ(InputBox(QStringLiteral("Remarks"), QStringLiteral("Message")), QString()); // unanswered

    const auto inputs = script.shown(DialogKind::Input);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].text, QStringLiteral("Enter the doctor's name"));
    // With no title passed, the input box takes the application's name, as message boxes do.
    EXPECT_EQ(inputs[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(inputs[0].defaultText, QStringLiteral("DR."));
    EXPECT_EQ(inputs[1].title, QStringLiteral("Message"));
    const auto saves = script.shown(DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].title, QStringLiteral("Export Report to Disk"));
    EXPECT_EQ(saves[0].filters, QStringLiteral("Excel (*.xlsx)"));
    EXPECT_EQ(saves[0].defaultText, QStringLiteral("Ledger.xlsx"));
    EXPECT_EQ(script.unanswered(), 1);
    EXPECT_TRUE(script.texts().isEmpty()); // texts() lists message boxes only
}

// A modal answer can be a callable. It runs while the dialog is visible, can work its widgets, and
// its return value becomes showModal's result.
TEST(DialogScript, AModalAnswerWorksTheShownDialog)
{
    DialogScript script;
    script.answerModal([](QDialog& dialog) {
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("REYES"));
        static_cast<PickDialog&>(dialog).cmdOK->click();
        return int(QDialog::Accepted);
    });
    PickDialog dialog;
    QSignalSpy accepted(&dialog, &QDialog::accepted);

    EXPECT_EQ(showModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.txtName->text(), QStringLiteral("REYES"));
    // After the answer the dialog is hidden, and the single accepted signal comes from the button
    // click.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(accepted.count(), 1);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, DialogKind::Modal);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("frmPick"));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Pick a Doctor"));
    // The record keeps the int the callable returned.
    EXPECT_EQ(script.shown()[0].dialogResult, QDialog::Accepted);
}

// A box raised from inside a modal answer is recorded after the modal record, so the modal showing
// is recorded before its answer runs.
TEST(DialogScript, WhatAModalDialogShowsIsRecordedAfterIt)
{
    DialogScript script;
    script.answerModal([](QDialog&) {
        MsgBox(QStringLiteral("Please enter a name."), MsgBoxStyle::Exclamation, QStringLiteral("Message"));
        return int(QDialog::Rejected);
    });
    script.answer(MsgBoxResult::OK);
    PickDialog dialog;
    EXPECT_EQ(showModal(dialog), QDialog::Rejected);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].kind, DialogKind::Modal);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("Please enter a name."));
    // The dialog is hidden even though the callable only returned Rejected and never closed it.
    EXPECT_FALSE(dialog.isVisible());
}

// A modal dialog with no answer is rejected: it emits rejected once, ends hidden and counts as
// unanswered.
TEST(DialogScript, AnUnansweredModalDialogIsRejected)
{
    HeardComplaints complaints;
    DialogScript script;
    PickDialog dialog;
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    EXPECT_EQ(showModal(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(script.unanswered(), 1);

    // An answer queued later serves the next showing of the same dialog, and result() reflects it.
    script.answerModal(QDialog::Accepted);
    EXPECT_EQ(showModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Scripts stack. A newly built script becomes current, and destroying it makes the one before it
// current again.
TEST(DialogScript, AnInnerScriptAnswersUntilItEnds)
{
    DialogScript* const before = DialogScript::current();
    {
        DialogScript outer;
        outer.answer(MsgBoxResult::No);
        {
            DialogScript inner;
            inner.answer(MsgBoxResult::Retry);
            EXPECT_EQ(MsgBox(QStringLiteral("Try again?"), MsgBoxStyle::RetryCancel), MsgBoxResult::Retry);
            // While the inner script is current, the outer one records nothing.
            EXPECT_TRUE(outer.shown().empty());
        }
        EXPECT_EQ(DialogScript::current(), &outer);
        EXPECT_EQ(MsgBox(QStringLiteral("Save?"), MsgBoxStyle::YesNo), MsgBoxResult::No);
        EXPECT_EQ(outer.texts(), QStringList{"Save?"});
    }
    // The current script after the test matches whatever was current before it, possibly none.
    EXPECT_EQ(DialogScript::current(), before);
}

// The box MsgBox shows, shown to keys as the keyboard sends them: a deliberate
// press answers it as a user's would; the repeats of a key held down since
// before it showed answer nothing, and its scripted answer then stands.
TEST(DialogScript, AKeyHeldDownAnswersNoBoxADeliberatePressDoes)
{
    // The third field is the auto-repeat flag; false marks a deliberate stroke.
    const KeyStroke returnPress{QEvent::KeyPress, Qt::Key_Return, false};
    const KeyStroke escapePress{QEvent::KeyPress, Qt::Key_Escape, false};
    const KeyStroke spacePress{QEvent::KeyPress, Qt::Key_Space, false};
    const KeyStroke spaceRelease{QEvent::KeyRelease, Qt::Key_Space, false};
    const MsgBoxStyles yesFirst = MsgBoxStyle::Question | MsgBoxStyle::YesNo;
    const MsgBoxStyles noFirst = yesFirst | MsgBoxStyle::DefaultButton2;
    const MsgBoxStyles okCancel = MsgBoxStyle::Question | MsgBoxStyle::OKCancel;
    // Appends one stroke to a copy of a sequence, used to follow a held key with a fresh press.
    auto then = [](std::vector<KeyStroke> strokes, const KeyStroke& last) {
        strokes.push_back(last);
        return strokes;
    };
    struct Case {
        const char* name;
        MsgBoxStyles style;
        std::vector<KeyStroke> keys;
        bool answeredByKey;
        MsgBoxResult result;  // the key's answer, else the scripted one (No or Cancel)
    };
    // Fifty repeats of a held key answer nothing, so the scripted No or Cancel stands. A fresh
    // press answers as a user would: Return picks the default button, so noFirst gives No, and Esc
    // on OKCancel gives Cancel.
    const Case cases[] = {
        {"Return held", yesFirst, HeldKeyRepeats(Qt::Key_Return, 50), false, MsgBoxResult::No},
        {"keypad Enter held", okCancel, HeldKeyRepeats(Qt::Key_Enter, 50), false, MsgBoxResult::Cancel},
        {"Space held", yesFirst, HeldKeyRepeats(Qt::Key_Space, 50), false, MsgBoxResult::No},
        {"Esc held", yesFirst, HeldKeyRepeats(Qt::Key_Escape, 50), false, MsgBoxResult::No},
        {"Return pressed", yesFirst, {returnPress}, true, MsgBoxResult::Yes},
        {"Return pressed on a box whose default is No", noFirst, {returnPress}, true, MsgBoxResult::No},
        {"Space pressed and released", okCancel, {spacePress, spaceRelease}, true, MsgBoxResult::OK},
        {"Esc pressed", okCancel, {escapePress}, true, MsgBoxResult::Cancel},
        {"Return held, let go, pressed again", yesFirst, then(HeldKeyRepeats(Qt::Key_Return, 50), returnPress), true,
         MsgBoxResult::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        script.pressKeys(c.keys);
        // Only the cases a key must not answer get a scripted answer: No for a YesNo box, Cancel
        // for OKCancel, matching the cases' result column.
        if (!c.answeredByKey)
            script.answer(buttonsOf(c.style) == MsgBoxButtons::YesNo ? MsgBoxResult::No : MsgBoxResult::Cancel);
        EXPECT_EQ(MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"), c.style), c.result);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].answeredByKey, c.answeredByKey);
        // keysTaken counts every stroke the box received, including ignored repeats.
        EXPECT_EQ(script.shown()[0].keysTaken, int(c.keys.size())) << "every stroke reached the box";
        // The box took every stroke, so nothing is left queued.
        EXPECT_TRUE(script.takeKeys().empty());
    }
}

// Strokes that no box took stay queued until takeKeys hands them back.
TEST(DialogScript, KeysNoBoxWasShownForStayForTheTest)
{
    DialogScript script;
    // Per the assertions below, two repeats of Return make five strokes. A release and a press
    // share one timestamp, strokes 2 and 3 carry the repeat flag, and the last is a non-repeat
    // release.
    script.pressKeys(HeldKeyRepeats(Qt::Key_Return, 2));
    const std::vector<KeyStroke> left = script.takeKeys();
    ASSERT_EQ(left.size(), 5u);
    EXPECT_EQ(left[0].type, QEvent::KeyRelease);
    EXPECT_EQ(left[1].type, QEvent::KeyPress);
    EXPECT_EQ(left[0].timestamp, left[1].timestamp) << "a repeat's release and press come at one moment";
    EXPECT_TRUE(left[2].autoRepeat && left[3].autoRepeat);
    EXPECT_EQ(left.back().type, QEvent::KeyRelease);
    EXPECT_FALSE(left.back().autoRepeat);
    // takeKeys drains the queue, so a second call gets nothing.
    EXPECT_TRUE(script.takeKeys().empty());
}
