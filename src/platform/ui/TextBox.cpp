#include "platform/ui/TextBox.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace platform::ui {

namespace {

// A box of plain text takes plain text alone from a paste or a drop. Qt's own
// reading of the data (6.4) looks at the first of its formats before asking
// whether there is one, and a clipboard that holds nothing (an empty X11
// clipboard gives data with no format at all) ended the program there.
class PlainTextBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (isReadOnly() || !source || !source->hasText())
            return;
        const QString text = source->text();
        if (text.isEmpty())
            return;
        insertPlainText(text);
        ensureCursorVisible();
    }
};

} // namespace

QLineEdit* textBox(QWidget* parent, const QString& name, bool editable)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(!editable);
    if (!editable) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        b->setPalette(pal);
    }
    return b;
}

QPlainTextEdit* multiLineBox(QWidget* parent, const QString& name)
{
    auto* b = new PlainTextBox(parent);
    b->setObjectName(name);
    b->setTabChangesFocus(true);
    return b;
}

QString HeldText(const QTextDocument& document)
{
    QString text;
    text.reserve(document.characterCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text += u'\n';
        text += block.text();
    }
    return text;
}

QString HeldText(const QPlainTextEdit& box) { return HeldText(*box.document()); }

QString HeldText(const QTextEdit& box) { return HeldText(*box.document()); }

} // namespace platform::ui
