/*
 * Draws every menu picture in code with QPainter instead of loading image files. A static table
 * maps each key to a lambda that paints on a 32 x 32 canvas, using shared helpers for pens, paper
 * sheets, ruled lines, a person and a clipboard. MenuPicture looks up the key and runs its lambda
 * at the requested size and at twice that size, scaling the painter so the same coordinates fill
 * each pixmap. ProgramIcon paints its own cross-in-a-disc the same way, and DrawnBackground works
 * every measure out from the pixmap's size.
 */
#include "app/MenuPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>
#include <map>

namespace app {

namespace {

// Every picture is drawn on a 32 x 32 canvas and scaled.
using Drawing = std::function<void(QPainter&)>;

// Round caps and joins keep short strokes and corners from looking cut off. The width is in canvas
// units, so the default 1.2 becomes 0.6 pixels at size 16 and 2.4 at size 64.
QPen outline(const QColor& c, double w = 1.2) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Leaves its pen and brush set on the painter, so the next step must set its own.
void paper(QPainter& p, const QRectF& r)
{
    p.setPen(outline(QColor(90, 90, 90), 1.0));
    p.setBrush(QColor(252, 252, 248));
    p.drawRect(r);
}

void lines(QPainter& p, double x1, double x2, double y, int count, double gap, const QColor& c)
{
    p.setPen(outline(c, 1.2));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x1, y + i * gap), QPointF(x2, y + i * gap));
}

// at is the figure's centre. The head sits 5 * scale above it with radius 3.2 * scale, and the
// shoulders curve down to a base 6 * scale below, 12 * scale wide. At scale 1.5 around (12, 17),
// the head centre is (12, 9.5) with radius 4.8, and the body spans x 3 to 21.
void person(QPainter& p, QPointF at, double scale, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at + QPointF(0, -5 * scale), 3.2 * scale, 3.2 * scale);
    QPainterPath body;
    body.moveTo(at + QPointF(-6 * scale, 6 * scale));
    body.quadTo(at + QPointF(-6 * scale, -1 * scale), at + QPointF(0, -1 * scale));
    body.quadTo(at + QPointF(6 * scale, -1 * scale), at + QPointF(6 * scale, 6 * scale));
    body.closeSubpath();
    p.drawPath(body);
}

// The clip is drawn last so it overlaps the top of the board: the board starts at y 3 and the clip
// spans y 1.5 to 6.5.
void clipboard(QPainter& p)
{
    p.setPen(outline(QColor(110, 70, 30)));
    p.setBrush(QColor(176, 122, 62));
    p.drawRoundedRect(QRectF(5, 3, 22, 27), 2, 2);
    paper(p, QRectF(8, 7, 16, 20));
    p.setPen(outline(QColor(90, 90, 90), 1.0));
    p.setBrush(QColor(190, 190, 200));
    p.drawRoundedRect(QRectF(11, 1.5, 10, 5), 1.5, 1.5);
}

const std::map<QString, Drawing>& drawings()
{
    // A function-local static, built on the first call and kept until exit. Its initialisation is
    // thread-safe under C++11. Lookups compare QStrings exactly, so "Notice" and "notice" are
    // different keys.
    static const std::map<QString, Drawing> table = {
        {QStringLiteral("transaction"),
         [](QPainter& p) {
             clipboard(p);
             person(p, QPointF(16, 15), 0.9, QColor(40, 90, 170));
             // Two short lines under the figure, at y 22 and 24.6.
             lines(p, 10.5, 21.5, 22, 2, 2.6, QColor(150, 150, 160));
         }},
        {QStringLiteral("notes"),
         [](QPainter& p) {
             p.setPen(outline(QColor(150, 120, 20)));
             p.setBrush(QColor(255, 236, 140));
             p.drawRect(QRectF(4, 5, 20, 24));
             p.setBrush(QColor(200, 60, 60));
             p.setPen(Qt::NoPen);
             p.drawRect(QRectF(4, 5, 20, 3.5));
             lines(p, 7, 21, 12, 5, 3.2, QColor(120, 150, 200));
             // pencil
             p.save();
             // The pencil is drawn in its own frame: the origin is moved to (24, 18) and turned 35
             // degrees clockwise on screen. Along that axis the body runs from -12 to 4, the tip
             // to 8.5 and the eraser from -14.5 to -12. save() and restore() undo this frame
             // afterwards.
             p.translate(24, 18);
             p.rotate(35);
             p.setPen(outline(QColor(80, 60, 20), 0.8));
             p.setBrush(QColor(240, 180, 40));
             p.drawRect(QRectF(-2, -12, 4, 16));
             p.setBrush(QColor(245, 215, 170));
             QPainterPath tip;
             tip.moveTo(-2, 4);
             tip.lineTo(2, 4);
             tip.lineTo(0, 8.5);
             tip.closeSubpath();
             p.drawPath(tip);
             p.setBrush(QColor(230, 120, 140));
             p.drawRect(QRectF(-2, -14.5, 4, 2.5));
             p.restore();
         }},
        {QStringLiteral("ProgressReport"),
         [](QPainter& p) {
             paper(p, QRectF(3, 4, 26, 24));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(120, 170, 220));
             // All four bars end at y 25, just above the axis drawn at 25.5.
             p.drawRect(QRectF(7, 19, 3.5, 6));
             p.drawRect(QRectF(12.5, 15, 3.5, 10));
             p.drawRect(QRectF(18, 17, 3.5, 8));
             p.drawRect(QRectF(23.5, 11, 3.5, 14));
             p.setPen(outline(QColor(30, 150, 60), 2.0));
             // The brush is cleared before the open trend path, since drawPath would otherwise
             // fill the path with the bars' blue.
             p.setBrush(Qt::NoBrush);
             QPainterPath line;
             line.moveTo(6, 17);
             line.lineTo(12, 12);
             line.lineTo(17, 14);
             line.lineTo(26, 6.5);
             p.drawPath(line);
             p.setPen(outline(QColor(80, 80, 80), 1.0));
             p.drawLine(QPointF(6, 25.5), QPointF(28, 25.5));
         }},
        {QStringLiteral("Notice"),
         [](QPainter& p) {
             paper(p, QRectF(4, 3, 18, 24));
             lines(p, 7, 19, 8, 4, 3, QColor(150, 150, 160));
             // Three coins stacked upward at y 27, 23.8 and 20.6.
             for (int i = 0; i < 3; ++i) {
                 p.setPen(outline(QColor(150, 110, 10), 1.0));
                 p.setBrush(QColor(250, 200, 50));
                 p.drawEllipse(QPointF(22, 27 - i * 3.2), 7, 2.8);
             }
             p.setPen(outline(QColor(150, 110, 10), 1.0));
             p.drawLine(QPointF(22, 18.5), QPointF(22, 22));
         }},
        {QStringLiteral("Ledger"),
         [](QPainter& p) {
             // The back cover is drawn first and set to the right, so the green front cover drawn
             // next overlaps it.
             p.setPen(outline(QColor(20, 60, 30)));
             p.setBrush(QColor(240, 240, 230));
             p.drawRect(QRectF(8, 5, 20, 24));
             p.setBrush(QColor(30, 110, 60));
             p.drawRoundedRect(QRectF(4, 3, 20, 25), 2, 2);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(230, 200, 90));
             p.drawRect(QRectF(8, 8, 12, 5));
             p.setBrush(QColor(20, 80, 40));
             p.drawRect(QRectF(4, 3, 3, 25));
         }},
        {QStringLiteral("UserRights"),
         [](QPainter& p) {
             // A large figure with a key beside it: the ring at (23, 20), the shaft below it, a
             // bit to the right, and a dark hole drawn last.
             person(p, QPointF(12, 17), 1.5, QColor(60, 100, 160));
             p.setPen(outline(QColor(140, 100, 10), 1.0));
             p.setBrush(QColor(245, 200, 40));
             p.drawEllipse(QPointF(23, 20), 4.5, 4.5);
             p.drawRect(QRectF(21.5, 23.5, 3, 7));
             p.drawRect(QRectF(24.5, 27, 2.5, 1.8));
             p.setBrush(QColor(140, 100, 10));
             p.drawEllipse(QPointF(23, 19), 1.4, 1.4);
         }},
        {QStringLiteral("exit"),
         [](QPainter& p) {
             // The door frame, then the dark opening, then the open leaf as a four-sided shape
             // that overlaps the opening.
             p.setPen(outline(QColor(90, 50, 20)));
             p.setBrush(QColor(160, 100, 50));
             p.drawRect(QRectF(5, 3, 15, 26));
             p.setBrush(QColor(60, 40, 20));
             p.drawRect(QRectF(7, 5, 11, 22));
             QPainterPath door;
             door.moveTo(7, 5);
             door.lineTo(15, 8);
             door.lineTo(15, 30);
             door.lineTo(7, 27);
             door.closeSubpath();
             p.setBrush(QColor(190, 130, 70));
             p.drawPath(door);
             p.setPen(outline(QColor(20, 120, 40), 3.0));
             // The 3-unit shaft stops at x 28, under the arrowhead that runs from x 24 to its tip
             // at 30, so the shaft's round cap stays hidden.
             p.drawLine(QPointF(17, 16), QPointF(28, 16));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(20, 120, 40));
             QPainterPath head;
             head.moveTo(30, 16);
             head.lineTo(24, 10.5);
             head.lineTo(24, 21.5);
             head.closeSubpath();
             p.drawPath(head);
         }},
        {QStringLiteral("Treatment"),
         [](QPainter& p) {
             p.setPen(outline(QColor(160, 160, 170)));
             p.setBrush(QColor(252, 252, 252));
             p.drawEllipse(QPointF(16, 16), 13, 13);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(210, 40, 40));
             // The two arms, 6 wide and 18 long, are both centred on (16, 16), inside the circle
             // of radius 13.
             p.drawRect(QRectF(13, 7, 6, 18));
             p.drawRect(QRectF(7, 13, 18, 6));
         }},
        {QStringLiteral("pending"),
         [](QPainter& p) {
             clipboard(p);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(210, 40, 40));
             // An exclamation mark: a bar and a dot, both centred at x 16.25.
             p.drawRect(QRectF(14.5, 10, 3.5, 10));
             p.drawEllipse(QPointF(16.25, 23.5), 2, 2);
         }},
        {QStringLiteral("gym"),
         [](QPainter& p) {
             p.setPen(outline(QColor(60, 60, 70), 1.0));
             p.setBrush(QColor(200, 205, 215));
             // The bar first, then the weights, mirrored about x 16: outer 3..7 and 25..29, inner
             // 7..10 and 22..25.
             p.drawRect(QRectF(6, 15, 20, 2.5));
             p.setBrush(QColor(90, 95, 110));
             p.drawRoundedRect(QRectF(3, 9, 4, 14), 1, 1);
             p.drawRoundedRect(QRectF(7, 11, 3, 10), 1, 1);
             p.drawRoundedRect(QRectF(25, 9, 4, 14), 1, 1);
             p.drawRoundedRect(QRectF(22, 11, 3, 10), 1, 1);
         }},
        {QStringLiteral("package"),
         [](QPainter& p) {
             p.setPen(outline(QColor(110, 70, 30)));
             p.setBrush(QColor(205, 160, 100));
             p.drawRect(QRectF(5, 10, 22, 18));
             QPainterPath lid;
             lid.moveTo(5, 10);
             lid.lineTo(10, 4);
             lid.lineTo(32 - 5, 4);
             lid.lineTo(27, 10);
             lid.closeSubpath();
             p.setBrush(QColor(225, 185, 125));
             p.drawPath(lid);
             p.setPen(outline(QColor(200, 40, 40), 2.0));
             // The ribbon runs from the lid's top edge down to the bottom of the box.
             p.drawLine(QPointF(16, 4), QPointF(16, 28));
         }},
        {QStringLiteral("request"),
         [](QPainter& p) {
             paper(p, QRectF(5, 3, 20, 26));
             lines(p, 8, 22, 9, 5, 3.4, QColor(60, 90, 160));
             p.setPen(outline(QColor(200, 40, 40), 1.4));
             p.drawLine(QPointF(20, 24), QPointF(28, 16));
         }},
        {QStringLiteral("referral"),
         [](QPainter& p) {
             person(p, QPointF(11, 18), 1.2, QColor(40, 130, 120));
             p.setPen(outline(QColor(200, 40, 40), 2.2));
             // The shaft stops at x 28, under the arrowhead whose tip is at 31.
             p.drawLine(QPointF(18, 15), QPointF(28, 15));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(200, 40, 40));
             QPainterPath head;
             head.moveTo(31, 15);
             head.lineTo(26, 10.5);
             head.lineTo(26, 19.5);
             head.closeSubpath();
             p.drawPath(head);
         }},
        {QStringLiteral("viewreferral"),
         [](QPainter& p) {
             paper(p, QRectF(4, 3, 18, 24));
             lines(p, 7, 19, 8, 4, 3.2, QColor(150, 150, 160));
             p.setPen(outline(QColor(50, 50, 60), 2.0));
             // An alpha of 200 lets the ruled lines show through the lens.
             p.setBrush(QColor(200, 230, 250, 200));
             p.drawEllipse(QPointF(20, 19), 6, 6);
             p.setPen(outline(QColor(50, 50, 60), 3.0));
             // The handle starts about on the lens rim, which is about 4.2 units out along the
             // diagonal from (20, 19).
             p.drawLine(QPointF(24.5, 23.5), QPointF(29, 28));
         }},
    };
    return table;
}

} // namespace

// An unknown key returns a null QIcon. Each known key gets two pixmaps, at size and twice size, so
// the icon can pick the sharper one. For example, size 24 draws at 24 and 48, with scales 0.75 and
// 1.5.
QIcon MenuPicture(const QString& key, int size)
{
    const auto& table = drawings();
    const auto it = table.find(key);
    if (it == table.end())
        return {};
    QIcon icon;
    for (const int s : {size, size * 2}) {
        QPixmap pm(s, s);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(s / 32.0, s / 32.0);
        it->second(p);
        // Painting is ended before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int s : {16, 32, 64}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(s / 32.0, s / 32.0);
        // The gradient's centre sits up and to the left of the disc's centre to give a highlight.
        // Its radius of 22 reaches past the disc's edge at 14.5.
        QRadialGradient g(QPointF(12, 10), 22);
        g.setColorAt(0, QColor(92, 140, 200));
        g.setColorAt(1, QColor(54, 89, 131));
        p.setPen(QPen(QColor(30, 50, 80), 1.2));
        p.setBrush(g);
        p.drawEllipse(QPointF(16, 16), 14.5, 14.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(13.5, 7, 5, 18));
        p.drawRect(QRectF(7, 13.5, 18, 5));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap DrawnBackground(const QSize& size, bool siteStyle, const QString& hospitalName)
{
    // An empty size is replaced by 1 x 1 so the painter has a real device. The gradient fill below
    // then covers the whole pixmap.
    QPixmap pm(size.isEmpty() ? QSize(1, 1) : size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(pm.size()));

    QLinearGradient g(r.topLeft(), r.bottomRight());
    if (siteStyle) {
        g.setColorAt(0, QColor(40, 96, 110));
        g.setColorAt(1, QColor(20, 52, 64));
    } else {
        g.setColorAt(0, QColor(70, 110, 158));
        g.setColorAt(0.55, QColor(54, 89, 131));
        g.setColorAt(1, QColor(32, 56, 88));
    }
    p.fillRect(r, g);

    // A large, faint emblem: a walking figure with a cane inside a ring.
    const double d = std::min(r.width(), r.height()) * 0.55;
    const QPointF c(r.width() * 0.70, r.height() * 0.45);
    // Alphas of 26 and 34 out of 255 keep the emblem faint against the gradient.
    p.setPen(QPen(QColor(255, 255, 255, 26), d * 0.035));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, d / 2, d / 2);
    p.setPen(QPen(QColor(255, 255, 255, 34), d * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double u = d / 10;
    p.drawEllipse(c + QPointF(0, -3.0 * u), u * 0.55, u * 0.55);
    QPainterPath body;
    // Each moveTo starts a new stroke from a joint: the torso and back leg, the front leg from the
    // hip, the arm to the cane, and the other arm. The cane ends at 3.0 u, level with the feet.
    body.moveTo(c + QPointF(0, -2.1 * u));
    body.lineTo(c + QPointF(-0.3 * u, 0.8 * u));
    body.lineTo(c + QPointF(-1.3 * u, 3.0 * u));
    body.moveTo(c + QPointF(-0.3 * u, 0.8 * u));
    body.lineTo(c + QPointF(0.9 * u, 1.8 * u));
    body.lineTo(c + QPointF(0.8 * u, 3.0 * u));
    body.moveTo(c + QPointF(-0.1 * u, -1.3 * u));
    body.lineTo(c + QPointF(1.2 * u, -0.2 * u));
    body.lineTo(c + QPointF(1.6 * u, 3.0 * u));
    body.moveTo(c + QPointF(-0.1 * u, -1.3 * u));
    body.lineTo(c + QPointF(-1.3 * u, 0.1 * u));
    p.drawPath(body);

    // The department's name at the bottom right.
    QFont title(QStringLiteral("Sans Serif"));
    // The title is one sixteenth of the height, but never below 14 pixels: 37 for a height of 600,
    // and 14 for a height of 160.
    title.setPixelSize(std::max(14, int(r.height() / 16)));
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255, 70));
    // The title's box gives up 4% on the right and 10% at the bottom, while the subtitle's gives
    // up only 5%. This puts the subtitle below the title.
    const QRectF textArea = r.adjusted(0, 0, -r.width() * 0.04, -r.height() * 0.10);
    p.drawText(textArea, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Rehabilitation Medicine"));
    QFont sub = title;
    sub.setBold(false);
    // Like the title: height / 34, but never below 11 pixels, so 17 for a height of 600.
    sub.setPixelSize(std::max(11, int(r.height() / 34)));
    p.setFont(sub);
    p.setPen(QColor(255, 255, 255, 60));
    // The site style always shows the generic line. The other style shows the hospital's name, or
    // the generic line when the name is empty.
    const QString line = siteStyle ? QStringLiteral("Physical, Occupational and Speech Therapy")
                                   : (hospitalName.isEmpty() ? QStringLiteral("Physical, Occupational and Speech Therapy")
                                                             : hospitalName);
    p.drawText(r.adjusted(0, 0, -r.width() * 0.04, -r.height() * 0.05), Qt::AlignRight | Qt::AlignBottom, line);
    p.end();
    return pm;
}

} // namespace app
