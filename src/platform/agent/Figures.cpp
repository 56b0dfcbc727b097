/*
 * Draws one of two characters, a wizard or a monkey, with QPainter on the 100 by 120 canvas;
 * drawFigure picks which one from the Look. Each drawer turns the pose's animation name into a
 * gesture and lifts the whole figure for the bouncing gestures. It then paints the parts back to
 * front, so later shapes cover earlier ones. The gesture and the frame counter choose hand
 * positions, sparkles and the letter, while mouthOpen and blink pick the mouth and eye shapes. All
 * painter changes happen inside drawFigure's save and restore pair, so the caller's painter comes
 * back as it was.
 */
#include "platform/agent/Figures.h"

#include <QPainterPath>
#include <QtMath>

namespace platform::agent {

namespace {

// The pose a figure takes. Rest and Bounce have no case of their own in either arm switch, so they
// keep the default hands.
enum class Gesture { Rest, RaiseWand, Wave, Letter, LetterOpen, LetterAway, Attention, Bounce };

// Matches the animation name without regard to case, so "Wave" and "wave" both give Wave. An empty
// name means Rest, and any name not listed here falls to Bounce.
Gesture gestureOf(const QString& animation)
{
    const QString a = animation.toLower();
    if (a.isEmpty())
        return Gesture::Rest;
    if (a == QLatin1String("announce"))
        return Gesture::RaiseWand;
    if (a == QLatin1String("wave"))
        return Gesture::Wave;
    if (a == QLatin1String("mailcheckfull"))
        return Gesture::Letter;
    if (a == QLatin1String("mailnext"))
        return Gesture::LetterOpen;
    if (a == QLatin1String("mailreturn"))
        return Gesture::LetterAway;
    if (a == QLatin1String("getattention"))
        return Gesture::Attention;
    return Gesture::Bounce;
}

// Vertical lift of the whole figure (canvas units, negative is up).
double liftOf(Gesture g, int frame)
{
    // Bouncing gestures hop once per half-turn of the sine. Frame 0 gives 0, and frame 1 gives
    // about -5.5 (sin 0.9 ≈ 0.78, times 7). The abs keeps the value between -7 and 0, so the
    // figure never sinks below its resting line.
    if (g == Gesture::Attention || g == Gesture::Bounce)
        return -std::abs(std::sin(frame * 0.9)) * 7.0;
    return 0.0;
}

// Builds a five-pointed star from ten vertices that alternate between the outer radius r and an
// inner radius of 0.45 r. It starts straight up and steps 36 degrees each time. The star is filled
// with no outline, and pen and brush are left set that way for the caller to override.
void drawStar(QPainter& p, QPointF c, double r, const QColor& colour)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star);
}

// An envelope 22 by 14 units centred on centre. The flap's V points down into the body when closed
// and rises 7 units above the top edge when open. flag adds a red dot on the top-right corner.
void drawLetter(QPainter& p, QPointF centre, bool open, bool flag)
{
    const QRectF r(centre.x() - 11, centre.y() - 7, 22, 14);
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(r);
    QPainterPath v;
    if (open) {
        v.moveTo(r.topLeft());
        v.lineTo(r.center().x(), r.top() - 7);
        v.lineTo(r.topRight());
    } else {
        v.moveTo(r.topLeft());
        v.lineTo(r.center().x(), r.center().y() + 1);
        v.lineTo(r.topRight());
    }
    // The flap is only a stroke, so the brush is cleared first to keep the V from being filled as
    // a triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    if (flag) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QPointF(r.right(), r.top()), 3.2, 3.2);
    }
}

void drawEyes(QPainter& p, QPointF left, QPointF right, double r, bool blink, const QColor& white)
{
    if (blink) {
        p.setPen(QPen(QColor(30, 30, 30), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(left.x() - r, left.y()), QPointF(left.x() + r, left.y()));
        p.drawLine(QPointF(right.x() - r, right.y()), QPointF(right.x() + r, right.y()));
        return;
    }
    p.setPen(QPen(QColor(40, 40, 40), 0.6));
    p.setBrush(white);
    p.drawEllipse(left, r, r * 1.2);
    p.drawEllipse(right, r, r * 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 25));
    p.drawEllipse(left + QPointF(0.6, 0.6), r * 0.5, r * 0.55);
    p.drawEllipse(right + QPointF(0.6, 0.6), r * 0.5, r * 0.55);
}

// --- the wizard -----------------------------------------------------------

void drawWizard(QPainter& p, const Pose& pose)
{
    const Gesture g = gestureOf(pose.animation);
    const int f = pose.frame;
    // The lift moves every later shape, the shadow included, so the shadow rises with the figure.
    p.translate(0, liftOf(g, f));

    const QColor robe(44, 58, 150);
    const QColor robeDark(30, 38, 105);
    const QColor gold(245, 200, 60);
    const QColor skin(246, 214, 180);

    // shadow
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(50, 116), 30, 3.5);

    // robe
    QPainterPath robePath;
    robePath.moveTo(36, 58);
    robePath.lineTo(64, 58);
    robePath.lineTo(82, 115);
    robePath.quadTo(50, 119, 18, 115);
    robePath.closeSubpath();
    p.setBrush(robe);
    p.setPen(QPen(robeDark, 1.2));
    p.drawPath(robePath);
    drawStar(p, QPointF(40, 96), 4, gold);
    drawStar(p, QPointF(63, 104), 3, gold);
    drawStar(p, QPointF(56, 80), 2.5, gold);

    // arms: the left one rests, the right one holds the wand
    QPointF rightHand(74, 86);
    QPointF leftHand(27, 86);
    // Only the gesture moves the hands. Arms, hand circles and the wand are all drawn from these
    // two points, so changing them moves all of those together.
    switch (g) {
    case Gesture::RaiseWand:
        // The raised hand jiggles two units between even and odd frames (y is 44, then 46).
        rightHand = QPointF(80, 44 + (f % 2) * 2);
        break;
    case Gesture::Wave:
        rightHand = (f % 2) ? QPointF(84, 46) : QPointF(76, 40);
        break;
    case Gesture::Attention:
        rightHand = QPointF(80, 42);
        leftHand = QPointF(20, 42);
        break;
    case Gesture::Letter:
    case Gesture::LetterOpen:
    case Gesture::LetterAway:
        rightHand = QPointF(62, 76);
        leftHand = QPointF(38, 76);
        break;
    default:
        break;
    }
    p.setPen(QPen(robe, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 64), leftHand);
    p.drawLine(QPointF(62, 64), rightHand);
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(leftHand, 3.5, 3.5);
    p.drawEllipse(rightHand, 3.5, 3.5);

    // wand with a twinkle at its tip
    const QPointF tip = rightHand + QPointF(8, -18);
    p.setPen(QPen(QColor(110, 70, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(rightHand, tip);
    if (g == Gesture::RaiseWand || g == Gesture::Wave || g == Gesture::Attention) {
        // Sparkle sizes and offsets cycle with the frame; for example, the main star's radius runs
        // 5, 6, 7 over three frames.
        drawStar(p, tip, 5 + (f % 3), QColor(255, 240, 120));
        drawStar(p, tip + QPointF(-8 - (f % 3) * 2, -4), 2.2, QColor(255, 255, 200));
        drawStar(p, tip + QPointF(5, 6 + (f % 2) * 2), 1.8, QColor(255, 255, 200));
    } else {
        drawStar(p, tip, 3, gold);
    }
    // Drawn after the arms so the letter sits in front of the hands. Only Letter shows the red
    // flag, and only LetterOpen opens the flap.
    if (g == Gesture::Letter || g == Gesture::LetterOpen || g == Gesture::LetterAway)
        drawLetter(p, QPointF(50, 74), g == Gesture::LetterOpen, g == Gesture::Letter);

    // head
    p.setPen(QPen(QColor(180, 140, 110), 0.6));
    p.setBrush(skin);
    p.drawEllipse(QPointF(50, 46), 11.5, 12);

    // beard
    QPainterPath beard;
    beard.moveTo(38.5, 47);
    beard.quadTo(40, 58, 44, 66);
    beard.quadTo(47, 72, 50, 80);
    beard.quadTo(53, 72, 56, 66);
    beard.quadTo(60, 58, 61.5, 47);
    beard.quadTo(50, 56, 38.5, 47);
    p.setPen(QPen(QColor(200, 200, 205), 0.8));
    p.setBrush(QColor(246, 246, 250));
    p.drawPath(beard);
    // moustache
    p.setBrush(QColor(236, 236, 242));
    p.drawEllipse(QPointF(46, 53), 5, 2.2);
    p.drawEllipse(QPointF(54, 53), 5, 2.2);
    // mouth
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 40, 40));
    // Speaking shows an open oval; otherwise the mouth is a thin bar 5 by 0.9 units.
    if (pose.mouthOpen)
        p.drawEllipse(QPointF(50, 57), 2.6, 2.2);
    else
        p.drawRect(QRectF(47.5, 56.3, 5, 0.9));

    // eyes and brows
    drawEyes(p, QPointF(45.5, 44), QPointF(54.5, 44), 1.9, pose.blink, Qt::white);
    p.setPen(QPen(QColor(230, 230, 235), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(42.5, 40.5), QPointF(47.5, 40));
    p.drawLine(QPointF(52.5, 40), QPointF(57.5, 40.5));

    // hat
    QPainterPath hat;
    hat.moveTo(35, 38);
    hat.lineTo(65, 38);
    hat.quadTo(60, 22, 58, 4);
    hat.quadTo(50, 8, 46, 14);
    hat.quadTo(40, 26, 35, 38);
    hat.closeSubpath();
    p.setPen(QPen(robeDark, 1.2));
    p.setBrush(robe);
    p.drawPath(hat);
    p.setBrush(robeDark);
    p.drawEllipse(QPointF(50, 38), 18, 3.6);
    drawStar(p, QPointF(52, 24), 4.2, gold);
    drawStar(p, QPointF(46, 33), 2.2, gold);
}

// --- the monkey -----------------------------------------------------------

void drawMonkey(QPainter& p, const Pose& pose)
{
    const Gesture g = gestureOf(pose.animation);
    const int f = pose.frame;
    p.translate(0, liftOf(g, f));

    const QColor fur(122, 62, 178);
    const QColor furDark(86, 40, 130);
    const QColor light(214, 186, 232);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(50, 116), 28, 3.5);

    // feet
    p.setBrush(furDark);
    p.drawEllipse(QPointF(38, 112), 9, 5);
    p.drawEllipse(QPointF(62, 112), 9, 5);

    // body
    p.setPen(QPen(furDark, 1.2));
    p.setBrush(fur);
    p.drawEllipse(QPointF(50, 88), 22, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(QPointF(50, 92), 13, 15);

    // arms
    QPointF leftHand(26, 100);
    QPointF rightHand(74, 100);
    // Set only by the three letter gestures. The letter is drawn after the hands so it sits in
    // front of them.
    bool letter = false;
    switch (g) {
    case Gesture::Wave:
        rightHand = (f % 2) ? QPointF(84, 48) : QPointF(76, 42);
        break;
    case Gesture::Attention:
        leftHand = QPointF(18, (f % 2) ? 46 : 52);
        rightHand = QPointF(82, (f % 2) ? 52 : 46);
        break;
    case Gesture::Letter:
    case Gesture::LetterOpen:
    case Gesture::LetterAway:
        leftHand = QPointF(38, 80);
        rightHand = QPointF(62, 80);
        letter = true;
        break;
    case Gesture::RaiseWand:
        rightHand = QPointF(80, 50);
        break;
    default:
        break;
    }
    // LetterAway overrides the switch for the right hand alone, raising it 4 units per frame over
    // a three-frame cycle: y is 70, 66, 62, then 70 again.
    if (g == Gesture::LetterAway)
        rightHand = QPointF(80, 70 - (f % 3) * 4);
    p.setPen(QPen(fur, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 76), leftHand);
    p.drawLine(QPointF(68, 76), rightHand);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(leftHand, 4.5, 4.5);
    p.drawEllipse(rightHand, 4.5, 4.5);
    if (letter) {
        // While the letter is being sent away, it rides 8 units above the moving right hand;
        // otherwise it sits at the chest between both hands.
        const QPointF at = g == Gesture::LetterAway ? rightHand + QPointF(0, -8) : QPointF(50, 76);
        drawLetter(p, at, g == Gesture::LetterOpen, g == Gesture::Letter);
    }

    // ears
    p.setPen(QPen(furDark, 1.0));
    p.setBrush(fur);
    p.drawEllipse(QPointF(25, 40), 8, 8.5);
    p.drawEllipse(QPointF(75, 40), 8, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(QPointF(25, 40), 4.5, 5);
    p.drawEllipse(QPointF(75, 40), 4.5, 5);

    // head
    p.setPen(QPen(furDark, 1.2));
    p.setBrush(fur);
    p.drawEllipse(QPointF(50, 40), 24, 23);
    // tuft
    p.drawEllipse(QPointF(50, 17), 4, 3);
    // face
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    QPainterPath face;
    face.addEllipse(QPointF(43, 38), 10, 11);
    face.addEllipse(QPointF(57, 38), 10, 11);
    face.addEllipse(QPointF(50, 51), 15, 10);
    // Three overlapping ellipses with a winding fill make one pale face. simplified() merges them
    // into a single outline with no inner edges.
    face.setFillRule(Qt::WindingFill);
    p.drawPath(face.simplified());

    drawEyes(p, QPointF(43.5, 37), QPointF(56.5, 37), 3.6, pose.blink, Qt::white);

    // nose
    p.setBrush(furDark);
    p.drawEllipse(QPointF(47.5, 47), 1.3, 1.0);
    p.drawEllipse(QPointF(52.5, 47), 1.3, 1.0);

    // mouth
    if (pose.mouthOpen) {
        p.setBrush(QColor(110, 20, 40));
        p.drawEllipse(QPointF(50, 54), 6, 4);
        p.setBrush(QColor(230, 90, 110));
        p.drawEllipse(QPointF(50, 56), 3.5, 1.6);
    } else {
        p.setPen(QPen(QColor(70, 20, 60), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree. The arc starts at 200 degrees and sweeps 140 to
        // 340, the lower part of the ellipse, which draws a smile.
        p.drawArc(QRectF(42, 46, 16, 10), 200 * 16, 140 * 16);
    }
}

} // namespace

void drawFigure(QPainter& p, Look look, const Pose& pose)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Every Look other than Wizard falls to the monkey.
    if (look == Look::Wizard)
        drawWizard(p, pose);
    else
        drawMonkey(p, pose);
    p.restore();
}

} // namespace platform::agent
