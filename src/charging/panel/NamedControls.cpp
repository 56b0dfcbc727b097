#include "charging/panel/NamedControls.h"
#include "his/components/ColumnLimit.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace charging::panel {

QLineEdit* NamedBox(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

namespace {

// The width the box was limited to, kept for ShowFound.
const char* const kColumnWidth = "columnWidth";

} // namespace

QLineEdit* ColumnBox(const QString& name, QWidget* parent, const QString& table, const QString& column)
{
    QLineEdit* e = NamedBox(name, parent);
    his::components::LimitToColumn(*e, table, column);
    e->setProperty(kColumnWidth, e->maxLength());
    return e;
}

void ShowFound(QLineEdit& box, const QString& text)
{
    const int width = box.property(kColumnWidth).toInt();
    if (width > 0)
        box.setMaxLength(std::max(width, int(text.size())));
    ShowName(box, text);
}

void ShowName(QLineEdit& box, const QString& text)
{
    box.setText(text);
    box.setCursorPosition(0);
}

void KeepNarrow(QLineEdit& code, QPushButton& find, int chars)
{
    // Neither narrower: a layout short of room must not squeeze a code.
    const QFontMetrics codeFont(code.font());
    code.setFixedWidth(codeFont.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 16);
    const QFontMetrics captionFont(find.font());
    find.setFixedWidth(captionFont.horizontalAdvance(find.text()) + 24);
}

int LettersWidth(const QFont& font, int letters)
{
    return QFontMetrics(font).horizontalAdvance(QString(letters, QLatin1Char('X')));
}

void KeepRoomFor(QLineEdit& box, int letters)
{
    // The letters, the box's frame and the line edit's own margins.
    box.setMinimumWidth(LettersWidth(box.font(), letters) + 16);
}

QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter in a box of the host window must not press the first button
    // that follows it (the fee doctors' search, for one).
    b->setAutoDefault(false);
    return b;
}

} // namespace charging::panel
