/*
 * Chooses a rule by the box's kind: a QLineEdit gets a validator that rewrites each change to
 * OneLineText, and a plain or rich text box gets a MultiLineRule on its document. A MultiLineRule
 * gathers the span touched by contentsChange signals, then on contentsChanged rewrites the
 * paragraphs in that span to MultiLineText. Lines inside a spin box and boxes within a QFileDialog
 * are left alone, and a property on the widget makes later calls do nothing.
 */
#include "platform/ui/BoxRule.h"
#include "platform/text/TypableText.h"

#include <QAbstractSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

#include <algorithm>

namespace platform::ui {

namespace {

using platform::text::MultiLineText;
using platform::text::OneLineText;

// A one-line box's rule, as its validator: every change of the line passes
// it before the line tells anyone of it.
class OneLineRule : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        QString held = OneLineText(input);
        if (held != input) {
            // The cursor goes after what the rule keeps of the text before it, capped at the new
            // length.
            pos = int(std::min(OneLineText(input.left(pos)).size(), held.size()));
            input = std::move(held);
        }
        // The input is already replaced with what the rule holds, so any text is accepted.
        return Acceptable;
    }
};

// A box of several lines' rule: the paragraphs of each change of its
// document, once the change is made.
class MultiLineRule : public QObject {
public:
    MultiLineRule(QTextDocument* document, QObject* box) : QObject(box), m_document(document)
    {
        connect(document, &QTextDocument::contentsChange, this, [this](int at, int, int added) {
            if (m_mending)
                return;
            // The span grows over every change until mend() runs; -1 means nothing is pending.
            m_from = m_from < 0 ? at : std::min(m_from, at);
            m_to = std::max(m_to, at + added);
        });
        connect(document, &QTextDocument::contentsChanged, this, &MultiLineRule::mend);
        // The whole document is brought to the rule once, as the rule is set.
        m_from = 0;
        m_to = document->characterCount();
        mend();
    }

private:
    void mend()
    {
        // The mend's own insertText emits both signals again; the flag keeps it from recording or
        // mending itself.
        if (m_mending || m_from < 0)
            return;
        const QScopedValueRollback mending(m_mending, true);
        // characterCount() counts the final paragraph separator, so end is the last valid
        // position.
        const int end = m_document->characterCount() - 1;
        QTextBlock block = m_document->findBlock(std::clamp(m_from, 0, end));
        QTextBlock last = m_document->findBlock(std::clamp(m_to, 0, end));
        m_from = m_to = -1;
        if (!last.isValid())
            last = m_document->lastBlock();
        QTextCursor cursor(m_document);
        bool editing = false;
        for (; block.isValid(); block = block.next()) {
            const QString text = block.text();
            const QString held = MultiLineText(text);
            if (held != text) {
                if (!editing)
                    cursor.joinPreviousEditBlock();
                editing = true;
                // Only what differs is written again: the rest keeps its
                // place and, in a rich text, its format.
                qsizetype same = 0;
                while (same < text.size() && same < held.size() && text[same] == held[same])
                    ++same;
                qsizetype sameEnd = 0;
                // The suffix is bounded by what the prefix left so the two never overlap: "abXcd"
                // held as "abcd" gives same 2, sameEnd 2, and replaces "X" with "".
                while (sameEnd < text.size() - same && sameEnd < held.size() - same
                       && text[text.size() - 1 - sameEnd] == held[held.size() - 1 - sameEnd])
                    ++sameEnd;
                cursor.setPosition(block.position() + int(same));
                cursor.setPosition(block.position() + int(text.size() - sameEnd), QTextCursor::KeepAnchor);
                cursor.insertText(held.mid(same, held.size() - same - sameEnd));
            }
            if (block == last)
                break;
        }
        if (editing)
            cursor.endEditBlock();
    }

    QTextDocument* m_document;
    int m_from = -1;
    int m_to = -1;
    bool m_mending = false;
};

bool inFileDialog(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QFileDialog*>(w))
            return true;
    return false;
}

} // namespace

void KeepBoxRule(QWidget* widget)
{
    static const char* const kKept = "rehabmed_boxRule";
    // Without this property a second call would add another validator or rule.
    if (!widget || widget->property(kKept).toBool())
        return;
    QTextDocument* document = nullptr;
    auto* line = qobject_cast<QLineEdit*>(widget);
    if (line) {
        if (qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
            return;
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        document = plain->document();
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        document = rich->document();
    } else {
        return;
    }
    if (inFileDialog(widget))
        return;
    widget->setProperty(kKept, true);
    if (line) {
        line->setValidator(new OneLineRule(line));
        // Text the line already holds is brought to the rule here, since the validator only sees
        // later changes.
        if (const QString held = OneLineText(line->text()); held != line->text())
            line->setText(held);
    } else {
        // Parented to the widget, the rule lives as long as the box.
        new MultiLineRule(document, widget);
    }
}

} // namespace platform::ui
