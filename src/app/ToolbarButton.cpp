/*
 * Builds the toolbar's coloured buttons: every change of back colour or boldness rebuilds one
 * style sheet from both. That sheet takes the caption colour and border colour from how light the
 * back colour is. The constructor starts from a light grey and applies the sheet at once, so a
 * button looks right before anyone sets a colour.
 */
#include "app/ToolbarButton.h"

namespace app {

ToolbarButton::ToolbarButton(const QString& name, QWidget* parent) : QToolButton(parent), m_backColor(238, 238, 238)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(false);
    QFont f = font();
    f.setPointSizeF(8);
    setFont(f);
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    applyStyle();
}

void ToolbarButton::setBackColor(const QColor& colour)
{
    // The polling timers set the colour on every tick, so an unchanged colour returns here without
    // rebuilding the style sheet.
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    applyStyle();
}

void ToolbarButton::setBold(bool bold)
{
    m_bold = bold;
    applyStyle();
}

void ToolbarButton::applyStyle()
{
    // Light text on a dark colour, dark text on a light one.
    const bool dark = m_backColor.lightness() < 110;
    // QColor lightness runs 0 to 255. For the resting grey (238, 238, 238) it is 238, so the
    // caption is dark. For the gym button's (64, 0, 0) it is (64 + 0) / 2 = 32, below 110, so the
    // caption is light.
    const QColor text = dark ? QColor(250, 250, 235) : QColor(20, 20, 20);
    // Qt's darker() with a factor under 100 gives a lighter colour. A dark button therefore gets a
    // light border and a light one a darker border.
    const QColor border = m_backColor.darker(dark ? 60 : 160);
    setStyleSheet(QStringLiteral("QToolButton { background-color: %1; color: %2; border: 1px solid %3; "
                                 "border-radius: 4px; padding: 1px 3px; font-weight: %4; }"
                                 "QToolButton:hover { border: 1px solid #f0c040; }"
                                 "QToolButton:pressed { background-color: %5; }"
                                 "QToolButton:disabled { color: #888888; }")
                      .arg(m_backColor.name(), text.name(), border.name(), m_bold ? QStringLiteral("bold")
                                                                                       : QStringLiteral("normal"),
                           m_backColor.darker(130).name()));
}

} // namespace app
