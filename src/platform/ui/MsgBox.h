#pragma once
// The program's message boxes, input boxes, Save dialogs and modal showings.
// Every window asks through these so that a test can answer them (see
// DialogScript.h); in the program they show real dialogs over the active
// window.
//
//   if (MsgBox(QStringLiteral("Exit Program?"), MsgBoxStyle::Question | MsgBoxStyle::OKCancel,
//              QStringLiteral("Rehabilitation Medicine System")) == MsgBoxResult::OK) ...
#include <QFlags>
#include <QString>

#include <memory>
#include <vector>

class QDialog;
class QMessageBox;

namespace platform::ui {

// A box's style: one button set, one icon and which button is the default,
// combined with "|".
enum class MsgBoxStyle : unsigned {
    OKOnly = 0x0,
    OKCancel = 0x1,
    AbortRetryIgnore = 0x2,
    YesNoCancel = 0x3,
    YesNo = 0x4,
    RetryCancel = 0x5,

    Critical = 0x10,
    Question = 0x20,
    Exclamation = 0x30,
    Information = 0x40,

    DefaultButton1 = 0x000,
    DefaultButton2 = 0x100,
    DefaultButton3 = 0x200,
};
Q_DECLARE_FLAGS(MsgBoxStyles, MsgBoxStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgBoxStyles)

// The button the user pressed.
enum class MsgBoxResult { OK = 1, Cancel, Abort, Retry, Ignore, Yes, No };

// The parts of a style, as a record of a shown box tells them.
enum class MsgBoxButtons { OKOnly, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgBoxIcon { None, Critical, Question, Exclamation, Information };

MsgBoxButtons buttonsOf(MsgBoxStyles style);
MsgBoxIcon iconOf(MsgBoxStyles style);
// The results of a button set's buttons, left to right.
std::vector<MsgBoxResult> resultsOf(MsgBoxButtons buttons);
// The default button's result (the first button when the style names a
// button the set does not have).
MsgBoxResult defaultResultOf(MsgBoxStyles style);

// Shows `text` and returns the button pressed; closing the box counts as
// its Cancel, else its No, else its default button. Without a title the box
// carries the application's name (QCoreApplication::applicationName(), which
// the program sets to its title).
MsgBoxResult MsgBox(const QString& text, MsgBoxStyles style = MsgBoxStyle::OKOnly, const QString& title = {});

// The box MsgBox shows, built over the active window and not yet shown, and
// the answer it gives once closed (the rule above). A test script shows it to
// keys the user presses (DialogScript::pressKeys).
std::unique_ptr<QMessageBox> MessageBoxFor(const QString& text, MsgBoxStyles style, const QString& title);
MsgBoxResult AnswerOf(const QMessageBox& box, MsgBoxStyles style);

// Asks for a line of text; "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// Asks where to save; "" when cancelled. `filters` in Qt's form:
// "Excel Workbook (*.xlsx);;PDF (*.pdf)".
QString SaveFileDialog(const QString& title, const QString& filters, const QString& suggestedName = {});

// Shows `dialog` modally and returns its result (QDialog::Accepted/Rejected
// or the code the dialog ended with). A dialog set to open maximised is first
// given the screen's work area, so it fills the screen even where no window
// manager maximises it.
int showModal(QDialog& dialog);

} // namespace platform::ui
