#pragma once
// The speech balloon of a character: a pale yellow rounded box with a tail
// that points at the speaker, always on top, word-wrapped. A window of its
// own that belongs to the speaker's window, so a window manager keeps the two
// together (minimised, stacked) and it goes when the speaker is destroyed.
#include <QList>
#include <QPainterPath>
#include <QRect>
#include <QWidget>

namespace platform::agent {

class SpeechBalloon : public QWidget {
    Q_OBJECT
public:
    explicit SpeechBalloon(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // Puts the balloon next to the speaker's frame (screen coordinates):
    // above it when there is room, else below; the tail points at it. Below
    // too when above it would cover one of the windows to avoid and below
    // would not.
    void placeNear(const QRect& speaker, const QList<QRect>& avoid = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

signals:
    void clicked();

private:
    QRect textRect() const;
    QPainterPath outline() const;
    void updateMask();

    QString m_text;
    bool m_tailDown = true;  // the balloon is above the speaker
    int m_tailX = 30;
};

} // namespace platform::agent
