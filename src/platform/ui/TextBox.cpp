#include "platform/ui/TextBox.h"

#include <QPlainTextEdit>

namespace platform::ui {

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
    auto* b = new QPlainTextEdit(parent);
    b->setObjectName(name);
    b->setTabChangesFocus(true);
    return b;
}

} // namespace platform::ui
