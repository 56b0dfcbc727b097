/*
 * Draws and times the splash. The constructor fixes a frameless, always-on-top 520 by 300 dialog
 * and connects its one timer. showEvent centres the dialog on its screen and starts the timer, and
 * the first tick stops the timer and accepts the dialog, which closes it. paintEvent paints the
 * whole picture itself: a gradient, a border, the program icon, the title and subtitle, the
 * company name from the program values, and a bottom line with the version and a loading notice.
 */
#include "app/frmSplash.h"
#include "app/MenuPictures.h"
#include "shared/ProgramValues.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace app {

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(520, 300);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The 800 ms interval is the whole time the splash stays up, because the first tick closes it.
    Timer1->setInterval(800);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

void frmSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres on the screen the window is on, or on the primary screen when it has none yet; with
    // neither, the window stays where it is.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // The timer starts only after the window is shown, so the 0.8 s counts from the show and not
    // from construction.
    Timer1->start();
}

void frmSplash::Timer1_Timer()
{
    // Stopping first keeps the timer from firing again after the dialog has closed.
    Timer1->stop();
    accept();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(78, 122, 172));
    g.setColorAt(1, QColor(32, 56, 88));
    p.fillRect(r, g);
    p.setPen(QPen(QColor(20, 36, 60), 2));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by one pixel so the 2-pixel border pen falls inside the widget.
    p.drawRect(r.adjusted(1, 1, -1, -1));

    ProgramIcon().paint(&p, QRect(32, 40, 72, 72));

    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(124, 40, r.width() - 140, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Rehabilitation Medicine"));
    QFont sub = title;
    sub.setBold(false);
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(220, 232, 245));
    p.drawText(QRectF(126, 84, r.width() - 140, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Physical, Occupational and Speech Therapy"));

    const QString company = shared::Values().strCompanyName;
    p.setPen(QColor(240, 240, 240));
    // The company name is drawn in the 15-pixel subtitle font, which is still set on the painter.
    p.drawText(QRectF(24, 160, r.width() - 48, 24), Qt::AlignHCenter | Qt::AlignVCenter, company);

    QFont small = sub;
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(200, 215, 235));
    p.drawText(QRectF(24, r.height() - 44, r.width() - 48, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version %1.%2.%3")
                   .arg(REHABMED_VERSION_MAJOR)
                   .arg(REHABMED_VERSION_MINOR)
                   .arg(REHABMED_VERSION_PATCH));
    // This shares the version line's rectangle but is aligned right, so the two texts sit at
    // opposite ends of one line.
    p.drawText(QRectF(24, r.height() - 44, r.width() - 48, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Loading, please wait..."));
}

} // namespace app
