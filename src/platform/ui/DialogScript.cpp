/*
 * Answers dialogs from a script instead of showing them, and records each one asked for in m_shown
 * for shown(), texts() and lastText(). message(), input(), saveFile() and modal() each take the
 * next queued answer of their kind; a message box first gets any keys queued by pressKeys, sent to
 * a real box. Scripts nest: the constructor makes the new one current, and the destructor brings
 * back the one before and complains of answers never asked for. Complaints go to one handler
 * shared by every script; with none set they are dropped.
 */
#include "platform/ui/DialogScript.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>

#include <algorithm>
#include <utility>

// Qt's pass of a key press over the shortcuts, as the platform makes it for
// a key from the keyboard (QtGui exports it for Qt Test, which presses keys
// with it): the receiver's ShortcutOverride, then the shortcut map; true when
// a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace platform::ui {

namespace {

// The innermost script alive. Each script keeps the one it replaced in m_previous, so scripts must
// end in the reverse order of their making or this would point at one that has ended.
DialogScript* g_current = nullptr;

// A function-local static, so the handler exists on first use whatever the order of static
// initialisation, and every script shares it.
DialogScript::ComplaintHandler& complaintHandler()
{
    static DialogScript::ComplaintHandler handler;
    return handler;
}

// With no handler set, a complaint goes nowhere; problem() still keeps its text in m_problems.
void complain(const QString& text)
{
    if (complaintHandler())
        complaintHandler()(text);
}

QString kindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message:
        return QStringLiteral("message box");
    case DialogKind::Input:
        return QStringLiteral("input box");
    case DialogKind::SaveFile:
        return QStringLiteral("Save dialog");
    case DialogKind::Modal:
        return QStringLiteral("modal dialog");
    }
    // Reached only by a value outside the enum's four kinds.
    return {};
}

// The text a key types, as the keyboard reports it with the key: with Ctrl a
// letter types its control character, with Alt the letter.
QString typedText(int key, Qt::KeyboardModifiers modifiers)
{
    // Letter keys are numbered as upper-case ASCII: Ctrl+C is Key_C (0x43) minus Key_A (0x41) plus
    // 1, which gives 3, the control character of C.
    if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(char16_t(key - Qt::Key_A + 1)));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    default:
        // Other printable keys type themselves, lowered because a letter key is reported by its
        // upper-case code: Key_A types "a". Arrows, function keys and the rest type nothing.
        return key >= 0x20 && key <= 0x7e ? QString(QChar(char16_t(key))).toLower() : QString();
    }
}

} // namespace

void SendKeyStroke(QObject* receiver, const KeyStroke& stroke)
{
    // Key_Enter is the keypad's Enter, which a keyboard reports with the keypad modifier.
    const Qt::KeyboardModifiers modifiers =
        stroke.modifiers | (stroke.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    const QString text = typedText(stroke.key, modifiers);
    // Only a press goes through the shortcut pass; a release always reaches the receiver.
    if (stroke.type == QEvent::KeyPress
        && qt_sendShortcutOverrideEvent(receiver, ulong(stroke.timestamp), stroke.key, modifiers, text,
                                        stroke.autoRepeat, 1))
        return;  // a shortcut took it
    QKeyEvent event(stroke.type, stroke.key, modifiers, text, stroke.autoRepeat);
    event.setTimestamp(stroke.timestamp);
    QApplication::sendEvent(receiver, &event);
}

DialogScript::DialogScript() : m_previous(g_current) { g_current = this; }

DialogScript::~DialogScript()
{
    g_current = m_previous;
    // Only queued answers count here; standing answers from answerModalAlways are never used up.
    if (!m_answers.empty()) {
        QStringList kinds;
        for (const Answer& a : m_answers)
            kinds << kindName(a.kind);
        complain(QStringLiteral("the script ended with %1 answer(s) never asked for: %2")
                     .arg(m_answers.size())
                     .arg(kinds.join(QStringLiteral(", "))));
    }
}

DialogScript* DialogScript::current() { return g_current; }

DialogScript::ComplaintHandler DialogScript::setComplaintHandler(ComplaintHandler handler)
{
    // Returns the handler it replaces, so the caller can put it back.
    return std::exchange(complaintHandler(), std::move(handler));
}

void DialogScript::problem(const QString& text)
{
    m_problems << text;
    complain(text);
}

DialogScript& DialogScript::answer(MsgBoxResult result)
{
    m_answers.push_back({DialogKind::Message, result, {}, {}});
    return *this;
}

DialogScript& DialogScript::answerInput(const QString& text)
{
    m_answers.push_back({DialogKind::Input, MsgBoxResult::OK, text, {}});
    return *this;
}

DialogScript& DialogScript::answerSaveFile(const QString& path)
{
    m_answers.push_back({DialogKind::SaveFile, MsgBoxResult::OK, path, {}});
    return *this;
}

DialogScript& DialogScript::answerModal(ModalAnswer fill)
{
    m_answers.push_back({DialogKind::Modal, MsgBoxResult::OK, {}, std::move(fill)});
    return *this;
}

DialogScript& DialogScript::answerModal(int result)
{
    return answerModal([result](QDialog&) { return result; });
}

DialogScript& DialogScript::answerModalAlways(const QString& objectName, int result)
{
    m_standing[objectName] = result;
    return *this;
}

DialogScript& DialogScript::pressKeys(const std::vector<KeyStroke>& strokes)
{
    // Appended after any keys still queued from earlier calls.
    m_keys.insert(m_keys.end(), strokes.begin(), strokes.end());
    return *this;
}

std::vector<KeyStroke> DialogScript::takeKeys()
{
    // The keys not yet pressed, in order; the queue is left empty.
    std::vector<KeyStroke> left(m_keys.begin(), m_keys.end());
    m_keys.clear();
    return left;
}

bool DialogScript::pressKeysOn(DialogRecord& record, MsgBoxStyles style)
{
    // A real box for the style, shown without a modal loop; the unique_ptr ends it as the method
    // returns.
    const std::unique_ptr<QMessageBox> box = MessageBoxFor(record.text, style, record.title);
    bool closed = false;
    QObject::connect(box.get(), &QDialog::finished, box.get(), [&closed] { closed = true; });
    box->show();
    // Keys go one at a time to the focused widget, or to the box when nothing has focus, until one
    // closes the box; keys left after that stay queued for the next dialog.
    while (!closed && !m_keys.empty()) {
        const KeyStroke stroke = m_keys.front();
        m_keys.pop_front();
        ++record.keysTaken;
        SendKeyStroke(box->focusWidget() ? static_cast<QObject*>(box->focusWidget()) : box.get(), stroke);
    }
    // An unclosed box leaves the record at the default button.
    if (closed)
        record.result = AnswerOf(*box, style);
    box->hide();
    return closed;
}

std::vector<DialogRecord> DialogScript::shown(DialogKind kind) const
{
    std::vector<DialogRecord> records;
    std::copy_if(m_shown.begin(), m_shown.end(), std::back_inserter(records),
                 [kind](const DialogRecord& r) { return r.kind == kind; });
    return records;
}

QStringList DialogScript::texts() const
{
    QStringList list;
    for (const DialogRecord& r : m_shown)
        if (r.kind == DialogKind::Message)
            list << r.text;
    return list;
}

QString DialogScript::lastText() const
{
    const auto it = std::find_if(m_shown.rbegin(), m_shown.rend(),
                                 [](const DialogRecord& r) { return r.kind == DialogKind::Message; });
    return it == m_shown.rend() ? QString() : it->text;
}

bool DialogScript::take(DialogKind kind, Answer& out, const QString& what)
{
    // Only the front answer is looked at: an answer of another kind ahead of it is not passed
    // over, and it stays queued for a later dialog of its own kind.
    if (!m_answers.empty() && m_answers.front().kind == kind) {
        out = std::move(m_answers.front());
        m_answers.pop_front();
        return true;
    }
    // Counted either way, but only an answer of the wrong kind is kept as a problem; with the
    // queue empty the dialog only goes to the handler.
    ++m_unanswered;
    if (!m_answers.empty())
        problem(QStringLiteral("%1 \"%2\" found a %3 answer queued first")
                    .arg(kindName(kind), what, kindName(m_answers.front().kind)));
    else
        complain(QStringLiteral("unexpected %1 \"%2\": no answer was scripted").arg(kindName(kind), what));
    return false;
}

MsgBoxResult DialogScript::message(const QString& text, const QString& title, MsgBoxStyles style)
{
    DialogRecord record;
    record.kind = DialogKind::Message;
    record.text = text;
    record.title = title;
    record.icon = iconOf(style);
    record.buttons = buttonsOf(style);
    record.defaultButton = defaultResultOf(style);
    // Until an answer comes, the default button is what the box returns.
    record.result = record.defaultButton;

    // Keys come before answers: a box the keys close leaves the answer queue untouched, while keys
    // that run out before closing it leave the box to the next answer.
    if (!m_keys.empty() && pressKeysOn(record, style)) {
        record.answered = record.answeredByKey = true;
        m_shown.push_back(record);
        return record.result;
    }
    Answer a;
    if (take(DialogKind::Message, a, text)) {
        record.answered = true;
        record.result = a.result;
        const std::vector<MsgBoxResult> results = resultsOf(record.buttons);
        // The scripted result is returned anyway, and the mismatch is kept as a problem.
        if (std::find(results.begin(), results.end(), a.result) == results.end())
            problem(QStringLiteral("message box \"%1\" was answered with a button it does not have").arg(text));
    }
    m_shown.push_back(record);
    return record.result;
}

QString DialogScript::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    DialogRecord record;
    record.kind = DialogKind::Input;
    record.text = prompt;
    record.title = title;
    record.defaultText = defaultText;
    Answer a;
    if (take(DialogKind::Input, a, prompt)) {
        record.answered = true;
        record.resultText = a.text;
    }
    m_shown.push_back(record);
    return record.resultText;
}

QString DialogScript::saveFile(const QString& title, const QString& filters, const QString& suggestedName)
{
    DialogRecord record;
    record.kind = DialogKind::SaveFile;
    record.title = title;
    record.filters = filters;
    record.defaultText = suggestedName;
    Answer a;
    if (take(DialogKind::SaveFile, a, title)) {
        record.answered = true;
        record.resultText = a.text;
    }
    m_shown.push_back(record);
    return record.resultText;
}

// The dialog is shown without a modal loop; the answer works on it while it
// shows and its result is what showModal returns. A dialog the answer did
// not close is closed with that result, as if the user had ended it.
int DialogScript::modal(QDialog& dialog)
{
    DialogRecord record;
    record.kind = DialogKind::Modal;
    record.text = dialog.objectName();
    record.title = dialog.windowTitle();
    record.dialogResult = QDialog::Rejected;
    Answer a;
    // A standing answer, found by the dialog's object name, answers every such dialog and leaves
    // the queue alone; take is not called at all.
    const auto standing = m_standing.find(record.text);
    if (standing != m_standing.end())
        a.fill = [result = standing->second](QDialog&) { return result; };
    const bool answered = standing != m_standing.end() || take(DialogKind::Modal, a, record.text);
    record.answered = answered;
    // Recorded before the dialog runs, so that what the dialog shows in turn
    // follows it.
    const size_t at = m_shown.size();
    m_shown.push_back(record);

    dialog.show();
    int result = QDialog::Rejected;
    // A queued modal answer without a function leaves the result Rejected.
    if (answered && a.fill)
        result = a.fill(dialog);
    // A dialog still shown is ended with the result. One the answer closed itself has its result
    // set to the value the answer returned, whatever it ended with.
    if (dialog.isVisible())
        dialog.done(result);
    else
        dialog.setResult(result);
    // Looked up again by index, because dialogs shown while this one ran have added records after
    // it.
    m_shown[at].dialogResult = result;
    return result;
}

} // namespace platform::ui
