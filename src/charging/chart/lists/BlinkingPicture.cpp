/*
 * Draws two 24×24 right-pointing arrows, one strong red and one pale, and a 500 ms timer started
 * in the constructor swaps between them. It starts on index 1.
 */
#include "charging/chart/lists/BlinkingPicture.h"

#include <QPainter>
#include <QPolygon>
#include <QTimer>

namespace charging::chart {

namespace {

QPixmap pointer(const QColor& fill)
{
    QPixmap pix(24, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(fill);
    // A seven-point arrow: a shaft from x 3 to 12 between y 8 and 16, and a head whose tip is at
    // (21, 12).
    p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(12, 8), QPoint(12, 3), QPoint(21, 12), QPoint(12, 21), QPoint(12, 16),
                            QPoint(3, 16)}));
    return pix;
}

} // namespace

BlinkingPicture::BlinkingPicture(QWidget* parent)
    : QLabel(parent), m_images{pointer(QColor(0xd0, 0x20, 0x20)), pointer(QColor(0xf4, 0xd0, 0xd0))},
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(24, 24);
    setPixmap(m_images[m_current]);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &BlinkingPicture::tick);
    m_timer->start();
}

void BlinkingPicture::tick()
{
    // 1 - m_current toggles the index, so 1 becomes 0 and then 1 again.
    m_current = 1 - m_current;
    setPixmap(m_images[m_current]);
}

} // namespace charging::chart
