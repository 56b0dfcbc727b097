/*
 * Paints the discharge-list status pictures at run time into transparent square pixmaps, one shape
 * per key. Check and Uncheck are bordered boxes, with a green tick for Check. clear and open are
 * green or red filled circles, and lt is a blue left arrow. keys lists the five accepted names,
 * and any other key yields a null pixmap.
 */
#include "results/StatusImages.h"

#include <QPainter>
#include <QPainterPath>

namespace results {

const QStringList& StatusImages::keys()
{
    // Keys match case-sensitively: "Check" is accepted, but "check" returns a null pixmap.
    static const QStringList all{QStringLiteral("clear"), QStringLiteral("open"), QStringLiteral("Check"),
                                 QStringLiteral("Uncheck"), QStringLiteral("lt")};
    return all;
}

QPixmap StatusImages::ListImages(const QString& key, int size)
{
    if (!keys().contains(key))
        return {};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The 1.5-pixel inset keeps the 1-pixel outline inside the pixmap; at size 16 the box spans
    // 1.5 to 14.5.
    const QRectF box(1.5, 1.5, s - 3, s - 3);
    if (key == QLatin1String("Check") || key == QLatin1String("Uncheck")) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        if (key == QLatin1String("Check")) {
            QPainterPath tick;
            // The points are fractions of the size, so the tick scales with it. At 16 it runs from
            // (3.5, 8.3) through (6.7, 11.8) to (12.8, 3.8), drawn with a 2-pixel pen.
            tick.moveTo(s * 0.22, s * 0.52);
            tick.lineTo(s * 0.42, s * 0.74);
            tick.lineTo(s * 0.80, s * 0.24);
            p.setPen(QPen(QColor(0, 128, 0), s / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    } else if (key == QLatin1String("clear") || key == QLatin1String("open")) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(key == QLatin1String("clear") ? QColor(0, 160, 0) : QColor(200, 0, 0));
        p.drawEllipse(box);
    } else {  // "lt": an arrow to the left
        // Only "lt" reaches this branch, because unknown keys returned at the top.
        QPainterPath arrow;
        arrow.moveTo(s * 0.15, s * 0.5);
        arrow.lineTo(s * 0.55, s * 0.15);
        arrow.lineTo(s * 0.55, s * 0.35);
        arrow.lineTo(s * 0.85, s * 0.35);
        arrow.lineTo(s * 0.85, s * 0.65);
        arrow.lineTo(s * 0.55, s * 0.65);
        arrow.lineTo(s * 0.55, s * 0.85);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        p.drawPath(arrow);
    }
    return pixmap;
}

} // namespace results
