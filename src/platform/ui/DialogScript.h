#pragma once
// Answers the program's dialogs in a test. While a DialogScript lives, every
// MsgBox, InputBox, SaveFileDialog and showModal call is recorded and
// answered from the script's queue instead of opening a modal loop:
//
//   DialogScript script;
//   script.answer(MsgBoxResult::Yes).answerInput(QStringLiteral("1234"));
//   window.cmdSave_Click();
//   EXPECT_EQ(script.texts(), QStringList{"Save this request?", "Request Saved."});
//
// Each call takes the answer at the front of the queue when it is of the
// call's kind. Otherwise the call is "unanswered": a message box returns its
// default button, an input box and a Save dialog "", a modal showing
// Rejected; a front answer of another kind stays queued and the mismatch is
// noted in problems(). Nothing ever waits for a user.
//
// Scripts nest: a script installed while another lives answers until it
// ends, and the outer one then answers again.
//
// A test can also press keys while boxes show (pressKeys): each message box
// is then built and shown as the program shows it, and gets the keys first.
//
// A complaint handler, when set, hears of every call that found no answer
// of its kind, every answer that did not fit its box, and every answer a
// script still holds when it ends: the test programs turn each into a
// failure of the running test.
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <vector>

class QDialog;
class QObject;

namespace platform::ui {

enum class DialogKind { Message, Input, SaveFile, Modal };

// A key pressed or released, as the keyboard reports it.
struct KeyStroke {
    QEvent::Type type = QEvent::KeyPress;  // KeyPress or KeyRelease
    int key = 0;                           // Qt::Key
    bool autoRepeat = false;               // as the platform flags it
    quint64 timestamp = 0;                 // the keyboard's clock, in ms; 0: none
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;  // held with it (Ctrl, Alt, Shift)
};

// Sends the stroke to `receiver` through the application, as the keyboard's
// keys reach the focused widget (with the text the key types): a press is
// offered to the shortcuts of the active window first (the receiver's
// ShortcutOverride, then Qt's shortcut map, which fires a mnemonic, a
// QShortcut or an action), and reaches the receiver when none took it.
void SendKeyStroke(QObject* receiver, const KeyStroke& stroke);

// What a call showed and what it got back.
struct DialogRecord {
    DialogKind kind = DialogKind::Message;
    // The message text, the input prompt, or the shown dialog's objectName.
    QString text;
    // The title as shown (a message or input box without one shows the
    // application's name); a dialog's windowTitle.
    QString title;
    // Message boxes only.
    MsgBoxIcon icon = MsgBoxIcon::None;
    MsgBoxButtons buttons = MsgBoxButtons::OKOnly;
    MsgBoxResult defaultButton = MsgBoxResult::OK;
    // The input box's default text; the Save dialog's suggested name.
    QString defaultText;
    // The Save dialog's filters.
    QString filters;
    // Message boxes shown to pressed keys: the strokes the box got, and
    // whether one of them answered it (a button it pressed, or Esc).
    int keysTaken = 0;
    bool answeredByKey = false;
    // Whether a scripted answer was taken (or a key answered), and the
    // result returned.
    bool answered = false;
    MsgBoxResult result = MsgBoxResult::OK;  // Message
    QString resultText;                      // Input, SaveFile
    int dialogResult = 0;                    // Modal
};

class DialogScript {
public:
    // Fills a shown dialog's fields, may press its buttons, and returns
    // QDialog::Accepted, QDialog::Rejected or another result code.
    using ModalAnswer = std::function<int(QDialog&)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // --- answers, queued in the order the calls will come
    DialogScript& answer(MsgBoxResult result);
    DialogScript& answerInput(const QString& text);
    // "" answers as Cancel.
    DialogScript& answerSaveFile(const QString& path);
    DialogScript& answerModal(ModalAnswer fill);
    DialogScript& answerModal(int result);
    // A standing answer: every showing of the modal dialog of this
    // objectName (a splash that shows at each load, say) gets `result`,
    // whatever the queue holds.
    DialogScript& answerModalAlways(const QString& objectName, int result);
    // Keys the user presses while the next message boxes show, before their
    // scripted answers. Each box is built as MsgBox builds it and shown, and
    // the strokes at the front are sent to its focused button one by one,
    // through the application, until one answers it: its answer is then the
    // box's. When none is left, the box takes its scripted answer as usual.
    // Strokes sent to a box are spent on it, whether or not it took them.
    DialogScript& pressKeys(const std::vector<KeyStroke>& strokes);
    // The strokes no box was shown for; the script holds none afterwards.
    std::vector<KeyStroke> takeKeys();

    // --- what was shown
    const std::vector<DialogRecord>& shown() const { return m_shown; }
    // The records of one kind, in order.
    std::vector<DialogRecord> shown(DialogKind kind) const;
    // The texts of the message boxes, in order.
    QStringList texts() const;
    // The last message box's text; "" when none was shown.
    QString lastText() const;
    // The last record; nullptr when nothing was shown.
    const DialogRecord* last() const { return m_shown.empty() ? nullptr : &m_shown.back(); }
    void clearShown() { m_shown.clear(); }

    // Calls that found no answer of their kind at the queue's front.
    int unanswered() const { return m_unanswered; }
    // Answers not yet taken.
    int remaining() const { return int(m_answers.size()); }
    // Notes on answers that did not fit: a queued answer of another kind, or
    // a message result for a button the box does not have.
    const QStringList& problems() const { return m_problems; }

    // The script that answers now; nullptr in the running program.
    static DialogScript* current();

    using ComplaintHandler = std::function<void(const QString& complaint)>;
    // Installs the handler; returns the one it replaces.
    static ComplaintHandler setComplaintHandler(ComplaintHandler handler);

    // --- the dialog services' side
    MsgBoxResult message(const QString& text, const QString& title, MsgBoxStyles style);
    QString input(const QString& prompt, const QString& title, const QString& defaultText);
    QString saveFile(const QString& title, const QString& filters, const QString& suggestedName);
    int modal(QDialog& dialog);

private:
    struct Answer {
        DialogKind kind;
        MsgBoxResult result = MsgBoxResult::OK;
        QString text;
        ModalAnswer fill;
    };
    // Takes the front answer when it is of `kind`.
    bool take(DialogKind kind, Answer& out, const QString& what);
    // Shows the box to the pressed keys; true when one answered it.
    bool pressKeysOn(DialogRecord& record, MsgBoxStyles style);
    void problem(const QString& text);

    DialogScript* m_previous;
    std::deque<Answer> m_answers;
    std::deque<KeyStroke> m_keys;
    std::map<QString, int> m_standing;
    std::vector<DialogRecord> m_shown;
    QStringList m_problems;
    int m_unanswered = 0;
};

} // namespace platform::ui
