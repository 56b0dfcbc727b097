/*
 * Builds the program's message boxes, input boxes and Save dialogs, and shows modal dialogs,
 * handing each to the current DialogScript instead when one is running. A message box's style is a
 * bit set: the low four bits pick the button set, the next four the icon and the next four the
 * default button's position. buttonsOf, iconOf and defaultResultOf split a style into these parts,
 * and resultsOf lists a button set's results from left to right. MessageBoxFor adds buttons in
 * that order, and AnswerOf maps the clicked button back through the same list, so a box must be
 * built and answered with the same style.
 */
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowTitles.h"

#include "platform/ui/DialogScript.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace platform::ui {

namespace {

// The three fields of a style: bits 0 to 3 give the button set, bits 4 to 7 the icon, and bits 8
// to 11 the default button's zero-based position.
constexpr unsigned kButtonsMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kDefaultMask = 0xF00;

QString shownTitle(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// A short message under a long title would leave the title cut short in a
// narrow title bar: the box is made wide enough to show the whole title
// (with room for the window manager's buttons).
void keepTitleReadable(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // The spacer spans every column of a new bottom row. It raises the grid's minimum width to the
    // title bar's width but adds no height.
    grid->addItem(new QSpacerItem(TitleBarWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::StandardButton standardButtonOf(MsgBoxResult result)
{
    switch (result) {
    case MsgBoxResult::OK:
        return QMessageBox::Ok;
    case MsgBoxResult::Cancel:
        return QMessageBox::Cancel;
    case MsgBoxResult::Abort:
        return QMessageBox::Abort;
    case MsgBoxResult::Retry:
        return QMessageBox::Retry;
    case MsgBoxResult::Ignore:
        return QMessageBox::Ignore;
    case MsgBoxResult::Yes:
        return QMessageBox::Yes;
    case MsgBoxResult::No:
        return QMessageBox::No;
    }
    // Reached only by a value outside the enum, which maps to Ok.
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIconOf(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::Critical:
        return QMessageBox::Critical;
    case MsgBoxIcon::Question:
        return QMessageBox::Question;
    case MsgBoxIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgBoxIcon::Information:
        return QMessageBox::Information;
    case MsgBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window a dialog belongs to: the active one, if any.
QWidget* dialogParent() { return QApplication::activeWindow(); }

} // namespace

MsgBoxButtons buttonsOf(MsgBoxStyles style)
{
    const unsigned bits = unsigned(style.toInt()) & kButtonsMask;
    // Set values 6 to 15 name no button set and fall back to OKOnly. For example, 0x24 keeps 4
    // (YesNo), while 0x27 keeps 7 and so gives OKOnly.
    return bits <= unsigned(MsgBoxStyle::RetryCancel) ? MsgBoxButtons(bits) : MsgBoxButtons::OKOnly;
}

MsgBoxIcon iconOf(MsgBoxStyles style)
{
    switch (unsigned(style.toInt()) & kIconMask) {
    case unsigned(MsgBoxStyle::Critical):
        return MsgBoxIcon::Critical;
    case unsigned(MsgBoxStyle::Question):
        return MsgBoxIcon::Question;
    case unsigned(MsgBoxStyle::Exclamation):
        return MsgBoxIcon::Exclamation;
    case unsigned(MsgBoxStyle::Information):
        return MsgBoxIcon::Information;
    default:
        return MsgBoxIcon::None;
    }
}

std::vector<MsgBoxResult> resultsOf(MsgBoxButtons buttons)
{
    using R = MsgBoxResult;
    switch (buttons) {
    case MsgBoxButtons::OKOnly:
        return {R::OK};
    case MsgBoxButtons::OKCancel:
        return {R::OK, R::Cancel};
    case MsgBoxButtons::AbortRetryIgnore:
        return {R::Abort, R::Retry, R::Ignore};
    case MsgBoxButtons::YesNoCancel:
        return {R::Yes, R::No, R::Cancel};
    case MsgBoxButtons::YesNo:
        return {R::Yes, R::No};
    case MsgBoxButtons::RetryCancel:
        return {R::Retry, R::Cancel};
    }
    return {R::OK};
}

MsgBoxResult defaultResultOf(MsgBoxStyles style)
{
    const std::vector<MsgBoxResult> results = resultsOf(buttonsOf(style));
    // For example, DefaultButton2 (0x100) shifts down to 1, the second button. With OKOnly,
    // DefaultButton3 gives 2, which is past the only button, so the first button is taken.
    const size_t index = (unsigned(style.toInt()) & kDefaultMask) >> 8;
    return index < results.size() ? results[index] : results.front();
}

std::unique_ptr<QMessageBox> MessageBoxFor(const QString& text, MsgBoxStyles style, const QString& title)
{
    // The box starts with no buttons, so it holds only the set's buttons, added in resultsOf
    // order.
    auto box = std::make_unique<QMessageBox>(messageIconOf(iconOf(style)), shownTitle(title), text,
                                             QMessageBox::NoButton, dialogParent());
    for (MsgBoxResult r : resultsOf(buttonsOf(style)))
        box->addButton(standardButtonOf(r));
    // This must come after the buttons are added, because the default is looked up among the box's
    // own buttons.
    box->setDefaultButton(standardButtonOf(defaultResultOf(style)));
    keepTitleReadable(*box);
    return box;
}

MsgBoxResult AnswerOf(const QMessageBox& box, MsgBoxStyles style)
{
    const std::vector<MsgBoxResult> results = resultsOf(buttonsOf(style));
    // When the box closed without a click, this matches none of the results, and the fallback
    // below decides the answer.
    const auto pressed = box.standardButton(box.clickedButton());
    for (MsgBoxResult r : results)
        if (standardButtonOf(r) == pressed)
            return r;
    // Closed without a button: the box's Cancel, else its No, else its only
    // or default button.
    for (MsgBoxResult r : {MsgBoxResult::Cancel, MsgBoxResult::No})
        if (std::find(results.begin(), results.end(), r) != results.end())
            return r;
    // For example, AbortRetryIgnore has neither Cancel nor No, so closing it answers its default
    // button.
    return defaultResultOf(style);
}

MsgBoxResult MsgBox(const QString& text, MsgBoxStyles style, const QString& title)
{
    // A running test script answers in place of the box and gets the title the box would have
    // shown.
    if (DialogScript* script = DialogScript::current())
        return script->message(text, shownTitle(title), style);
    // A key still held from before the box showed answers nothing: the
    // application drops its repeats (HeldKeyFilter).
    const std::unique_ptr<QMessageBox> box = MessageBoxFor(text, style, title);
    box->exec();
    return AnswerOf(*box, style);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (DialogScript* script = DialogScript::current())
        return script->input(prompt, shownTitle(title), defaultText);
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), shownTitle(title), prompt, QLineEdit::Normal, defaultText, &ok);
    // An accepted empty line and a cancel both give an empty string.
    return ok ? text : QString();
}

QString SaveFileDialog(const QString& title, const QString& filters, const QString& suggestedName)
{
    if (DialogScript* script = DialogScript::current())
        return script->saveFile(title, filters, suggestedName);
    return QFileDialog::getSaveFileName(dialogParent(), title, suggestedName, filters);
}

int showModal(QDialog& dialog)
{
    // A dialog that opens maximised covers the screen's work area also where
    // no window manager maximises it (or one refuses to maximise a dialog).
    if (const Qt::WindowStates state = dialog.windowState(); state & Qt::WindowMaximized) {
        if (const QScreen* screen = dialog.screen()) {
            dialog.setGeometry(screen->availableGeometry());
            dialog.setWindowState(state);  // a new geometry ends the maximised state
        }
    }
    // The script is asked after the geometry is set, so a scripted dialog has the size a shown one
    // would have.
    if (DialogScript* script = DialogScript::current())
        return script->modal(dialog);
    return dialog.exec();
}

} // namespace platform::ui
