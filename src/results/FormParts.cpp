/*
 * Builds the named line edits and buttons that result windows place, so each gets the same locked
 * look and button behaviour. TextBox creates a child QLineEdit and passes it to Lock, which can
 * also be called later to switch a box between locked and open.
 */
#include "results/FormParts.h"

#include <QLineEdit>
#include <QPushButton>

namespace results {

QLineEdit* TextBox(QWidget* parent, const char* name, bool locked)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    Lock(box, locked);
    return box;
}

void Lock(QLineEdit* box, bool locked)
{
    box->setReadOnly(locked);
    box->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, locked ? QColor(0xf0, 0xf0, 0xf0) : QColor(Qt::white));
    box->setPalette(pal);
}

QPushButton* Button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, a button with focus in a dialog would be pressed by Enter.
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    return b;
}

} // namespace results
