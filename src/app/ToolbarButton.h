#pragma once
// A graphical button of the main window's toolbar whose back colour the
// polling timers change while it blinks.
#include <QColor>
#include <QToolButton>

namespace app {

class ToolbarButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
public:
    explicit ToolbarButton(const QString& name, QWidget* parent = nullptr);

    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& colour);
    // Bold caption (the package button).
    void setBold(bool bold);

private:
    void applyStyle();

    QColor m_backColor;
    bool m_bold = false;
};

} // namespace app
