#include "charging/panel/NamedControls.h"

#include <QLineEdit>
#include <QPushButton>

namespace charging::panel {

QLineEdit* NamedBox(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace charging::panel
