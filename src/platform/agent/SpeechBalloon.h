#pragma once
// The speech balloon of a character: a pale yellow rounded box with a tail
// that points at the speaker, always on top, word-wrapped. A window of its
// own that belongs to the speaker's window, so a window manager keeps the two
// together (minimised, stacked) and it goes when the speaker is destroyed.
// While the speaker is out of sight the balloon may stand alone, without a
// tail.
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
    // Puts the balloon, without a tail, with its top-left corner there.
    void placeAlone(const QPoint& topLeft);
    // The size of the box (without its tail) beside the speaker, and alone.
    QSize boxSize() const;
    QSize aloneSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

signals:
    void clicked();

private:
    QRect textRect() const;
    QPainterPath outline() const;
    void updateMask();

    void setTail(bool on);
    QSize boxFor(int textWidth) const;

    QString m_text;
    QSize m_box{0, 0};
    bool m_tail = true;
    bool m_tailDown = true;  // the balloon is above the speaker
    int m_tailX = 30;
};

} // namespace platform::agent
