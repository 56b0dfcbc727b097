/*
 * Sizes, places, masks and paints a word-wrapped speech balloon window. setText and both placement
 * calls go through setTail, which measures the text at a narrow width when there is a tail and a
 * wide one when alone. setTail then resizes the window to the box plus the tail's height. outline
 * builds the box and its tail from m_box, m_tail, m_tailDown and m_tailX, and both the window mask
 * and paintEvent draw that same path. A left-button release anywhere on the balloon emits clicked.
 */
#include "platform/agent/SpeechBalloon.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace platform::agent {

namespace {
constexpr int kTextWidth = 210;
// Alone, the balloon takes a few words more on a line: it fits a strip.
constexpr int kAloneTextWidth = 420;
constexpr int kPadding = 10;
constexpr int kTail = 14;
constexpr int kRadius = 10;
} // namespace

// A frameless tool window that is shown without being activated and does not accept focus. The
// translucent background lets the rounded corners show through.
SpeechBalloon::SpeechBalloon(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("SpeechBalloon"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    QFont f = font();
    f.setFamily(QStringLiteral("Sans Serif"));
    f.setPointSize(10);
    setFont(f);
}

void SpeechBalloon::setText(const QString& text)
{
    m_text = text;
    // Re-measures the new text with the current tail setting and resizes first, because the mask
    // built next takes the new size.
    setTail(m_tail);
    updateMask();
    update();
}

QSize SpeechBalloon::boxFor(int textWidth) const
{
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, m_text);
    // The text width never drops below 60, so a 30-wide word still gives a box 80 wide. The height
    // is the wrapped height plus padding, so a wrapped height of 45 gives 65.
    return QSize(std::max(r.width(), 60) + 2 * kPadding, r.height() + 2 * kPadding);
}

QSize SpeechBalloon::boxSize() const { return boxFor(kTextWidth); }

QSize SpeechBalloon::aloneSize() const { return boxFor(kAloneTextWidth); }

void SpeechBalloon::setTail(bool on)
{
    m_tail = on;
    m_box = m_tail ? boxSize() : aloneSize();
    resize(m_box.width(), m_box.height() + (m_tail ? kTail : 0));
}

QRect SpeechBalloon::textRect() const
{
    // The box moves down by the tail's height only when the tail points up, that is, when the
    // balloon sits below the speaker.
    const int top = (m_tail && !m_tailDown) ? kTail : 0;
    return QRect(kPadding, top + kPadding, m_box.width() - 2 * kPadding, m_box.height() - 2 * kPadding);
}

QPainterPath SpeechBalloon::outline() const
{
    const int top = (m_tail && !m_tailDown) ? kTail : 0;
    const QRectF box(0.5, top + 0.5, m_box.width() - 1.0, m_box.height() - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    if (!m_tail)
        return path;
    QPainterPath tail;
    // Keeps the tail's centre at least 18 from either side, so its 16-wide base stays off the
    // rounded corners.
    const double x = std::clamp(m_tailX, kRadius + 8, width() - kRadius - 8);
    if (m_tailDown) {
        tail.moveTo(x - 8, box.bottom() - 1);
        tail.lineTo(x + 2, height() - 1.0);
        tail.lineTo(x + 8, box.bottom() - 1);
    } else {
        tail.moveTo(x - 8, box.top() + 1);
        tail.lineTo(x + 2, 0.5);
        tail.lineTo(x + 8, box.top() + 1);
    }
    tail.closeSubpath();
    return path.united(tail);
}

void SpeechBalloon::updateMask()
{
    // On the offscreen and minimal platforms no mask is set.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter p(&mask);
    // The 2-wide pen lets the mask reach past the outline, so the 1.2-wide border painted later is
    // not cut off.
    p.setPen(QPen(Qt::color1, 2));
    p.setBrush(Qt::color1);
    p.drawPath(outline());
    p.end();
    setMask(mask);
}

void SpeechBalloon::placeNear(const QRect& speaker, const QList<QRect>& avoid)
{
    // Uses the speaker's screen, then the primary screen, then a fixed 1920 by 1080 area when no
    // screen is found.
    QRect screen(0, 0, 1920, 1080);
    if (const QScreen* s = QGuiApplication::screenAt(speaker.center()))
        screen = s->availableGeometry();
    else if (const QScreen* p = QGuiApplication::primaryScreen())
        screen = p->availableGeometry();

    setTail(true);
    // Starts the balloon a third of its width left of the speaker's centre, then keeps it on
    // screen. For example, centre 500 and width 240 give x = 420. The max stops the clamp range
    // from inverting when the balloon is wider than the screen.
    int x = speaker.center().x() - width() / 3;
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - width()));
    const auto at = [&](bool above) {
        // Either way the balloon overlaps the speaker by 4 pixels, so the tail's tip reaches it.
        return QRect(x, above ? speaker.top() - height() + 4 : speaker.bottom() - 4, width(), height());
    };
    const auto clear = [&](const QRect& r) {
        for (const QRect& a : avoid)
            if (r.intersects(a))
                return false;
        return true;
    };
    // Above is preferred whenever it fits below the screen's top. The side flips only when the
    // preferred one meets an avoided window and the other does not.
    m_tailDown = speaker.top() - height() >= screen.top();
    if (!clear(at(m_tailDown)) && clear(at(!m_tailDown)))
        m_tailDown = !m_tailDown;
    // The tail position is measured from the balloon's left edge; outline clamps it into the box.
    m_tailX = speaker.center().x() - x;
    move(at(m_tailDown).topLeft());
    updateMask();
    update();
}

void SpeechBalloon::placeAlone(const QPoint& topLeft)
{
    setTail(false);
    move(topLeft);
    updateMask();
    update();
}

void SpeechBalloon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(255, 255, 225));
    p.drawPath(outline());
    p.setPen(Qt::black);
    p.drawText(textRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void SpeechBalloon::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace platform::agent
