#include "platform/agent/Character.h"
#include "platform/agent/Figures.h"
#include "platform/agent/SpeechBalloon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace platform::agent {

namespace {
constexpr int kFrameMs = 130;

// Window shapes and stacking need a windowing system; a test's offscreen
// platform has neither.
bool windowingSystem()
{
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

constexpr int kBlinkEvery = 30;  // frames
constexpr QSize kFigureSize(110, 132);
// The room a balloon of a few lines takes above the figure.
constexpr QSize kBalloonRoom(230, 72);
// The distance kept from a modal window's frame.
constexpr int kGap = 8;

// The modal windows on screen, the active one first.
QList<QRect> modalWindows(const QWidget* self)
{
    QList<QRect> out;
    QWidget* active = QApplication::activeModalWidget();
    if (active && active->isVisible())
        out << active->frameGeometry();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != self && w != active && w->isVisible() && !w->isMinimized()
            && w->windowModality() != Qt::NonModal)
            out << w->frameGeometry();
    return out;
}

// The top-left corner nearest to the wanted one of a rectangle of the wanted
// size that meets none of the windows and lies on the screen. The wanted
// place itself is kept whenever it meets no window.
std::optional<QPoint> clearPlace(const QRect& wanted, const QList<QRect>& windows, const QRect& screen)
{
    const auto clear = [&](const QRect& r) {
        for (const QRect& w : windows)
            if (r.intersects(w))
                return false;
        return true;
    };
    if (clear(wanted))
        return wanted.topLeft();
    // Every corner worth trying lines up with a screen edge, a window's edge
    // or the wanted place.
    QList<int> xs{wanted.x(), screen.left(), screen.right() + 1 - wanted.width()};
    QList<int> ys{wanted.y(), screen.top(), screen.bottom() + 1 - wanted.height()};
    for (const QRect& w : windows) {
        xs << w.left() - kGap - wanted.width() << w.right() + 1 + kGap;
        ys << w.top() - kGap - wanted.height() << w.bottom() + 1 + kGap;
    }
    std::optional<QPoint> best;
    int bestDistance = 0;
    for (const int x : xs)
        for (const int y : ys) {
            const QRect r(QPoint(x, y), wanted.size());
            if (!screen.contains(r) || !clear(r))
                continue;
            const int distance = (r.topLeft() - wanted.topLeft()).manhattanLength();
            if (!best || distance < bestDistance) {
                best = r.topLeft();
                bestDistance = distance;
            }
        }
    return best;
}
} // namespace

Character::Character(const QString& name, Look look, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_name(name),
      m_look(look),
      m_requestTimer(new QTimer(this)),
      m_frameTimer(new QTimer(this)),
      m_balloon(new SpeechBalloon(this)),
      m_clearTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("Character(%1)").arg(name));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setToolTip(name);
    resize(kFigureSize);
    m_requestTimer->setSingleShot(true);
    connect(m_requestTimer, &QTimer::timeout, this, [this] {
        finishCurrent();
        startNext();
    });
    m_frameTimer->setInterval(kFrameMs);
    connect(m_frameTimer, &QTimer::timeout, this, &Character::tick);
    connect(m_balloon, &SpeechBalloon::clicked, this, [this] {
        if (m_current && m_current->kind == Request::Speak)
            advance();
    });
    updateMask();
    // Modal windows come and go in bursts of events: one look after them.
    m_clearTimer->setSingleShot(true);
    m_clearTimer->setInterval(0);
    connect(m_clearTimer, &QTimer::timeout, this, &Character::keepClear);
    qApp->installEventFilter(this);
}

Character::~Character()
{
    delete m_balloon;
}

// --- requests -------------------------------------------------------------

void Character::Show() { enqueue({Request::Show, {}, {}}); }
void Character::Hide() { enqueue({Request::Hide, {}, {}}); }
void Character::MoveTo(int x, int y) { enqueue({Request::MoveTo, {}, QPoint(x, y)}); }
void Character::Play(const QString& animation) { enqueue({Request::Play, animation, {}}); }
void Character::Speak(const QString& text) { enqueue({Request::Speak, text, {}}); }

void Character::Stop()
{
    m_requestTimer->stop();
    m_queue.clear();
    if (m_current)
        finishCurrent();
}

void Character::StopAll() { Stop(); }

void Character::setIdleOn(bool on)
{
    m_idleOn = on;
    m_idleTicks = 0;
}

QList<Request> Character::requests() const
{
    QList<Request> all;
    if (m_current)
        all << *m_current;
    all << m_queue;
    return all;
}

QString Character::balloonText() const
{
    return (m_current && m_current->kind == Request::Speak) ? m_current->text : QString();
}

bool Character::balloonShown() const { return m_balloon && m_balloon->isVisible(); }

void Character::enqueue(Request r)
{
    m_queue << std::move(r);
    if (!m_current)
        startNext();
}

int Character::duration(const Request& r) const
{
    int ms = 0;
    switch (r.kind) {
    case Request::Show: ms = 350; break;
    case Request::Hide: ms = 0; break;
    case Request::MoveTo: ms = 450; break;
    case Request::Play: ms = 1600; break;
    case Request::Speak: ms = std::max(1800, 900 + 70 * int(r.text.size())); break;
    }
    return ms * m_pace / 100;
}

void Character::startNext()
{
    while (!m_current && !m_queue.isEmpty()) {
        m_current = m_queue.takeFirst();
        const Request& r = *m_current;
        switch (r.kind) {
        case Request::Show:
            m_shown = true;
            keepClear();
            show();
            if (windowingSystem())
                raise();
            m_frameTimer->start();
            break;
        case Request::Hide:
            m_shown = false;
            m_balloon->hide();
            hide();
            m_frameTimer->stop();
            break;
        case Request::MoveTo:
            m_place = r.point;
            keepClear();
            break;
        case Request::Play:
            m_animation = r.text;
            m_frame = 0;
            updateMask();
            break;
        case Request::Speak:
            m_balloon->setText(r.text);
            showBalloon();
            break;
        }
        update();
        const int ms = duration(r);
        if (ms <= 0) {
            finishCurrent();
            continue;
        }
        m_requestTimer->start(ms);
    }
}

void Character::finishCurrent()
{
    if (!m_current)
        return;
    const Request::Kind kind = m_current->kind;
    m_current.reset();
    if (kind == Request::Play) {
        m_animation.clear();
        m_frame = 0;
        updateMask();
    } else if (kind == Request::Speak) {
        m_balloon->hide();
        m_mouthOpen = false;
    }
    m_idleTicks = 0;
    update();
}

bool Character::advance()
{
    if (!m_current)
        return false;
    m_requestTimer->stop();
    finishCurrent();
    startNext();
    return true;
}

void Character::finishAll()
{
    while (advance()) {
    }
}

// --- drawing and frames ---------------------------------------------------

void Character::tick()
{
    ++m_frame;
    const bool speaking = m_current && m_current->kind == Request::Speak;
    m_mouthOpen = speaking && (m_frame % 2 == 0);
    m_blink = false;
    if (m_idleOn && !isBusy()) {
        ++m_idleTicks;
        m_blink = (m_idleTicks % kBlinkEvery) == 0;
    } else if (!m_animation.isEmpty()) {
        updateMask();
    }
    update();
}

void Character::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.scale(width() / kCanvasWidth, height() / kCanvasHeight);
    drawFigure(p, m_look, Pose{m_animation, m_frame, m_mouthOpen, m_blink});
}

QRegion Character::figureMask() const
{
    if (size().isEmpty())
        return {};
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(width() / kCanvasWidth, height() / kCanvasHeight);
        drawFigure(p, m_look, Pose{m_animation, m_frame, true, false});
    }
    return QRegion(QBitmap::fromImage(image.createAlphaMask()));
}

void Character::updateMask()
{
    if (windowingSystem())
        setMask(figureMask());
}

void Character::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void Character::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_balloon)
        m_balloon->hide();
}

void Character::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Back on screen in the middle of a speech: the balloon with it.
    if (m_current && m_current->kind == Request::Speak)
        showBalloon();
}

void Character::showBalloon()
{
    // Only beside a figure that is on screen: a character shown while its
    // window is minimised speaks without a balloon of its own on the desktop.
    if (!m_balloon || !m_shown || !isVisible() || isMinimized())
        return;
    m_balloon->placeNear(frameGeometry(), modalWindows(this));
    m_balloon->show();
    if (windowingSystem())
        m_balloon->raise();
}

void Character::placeBalloon()
{
    if (m_balloon->isVisible())
        m_balloon->placeNear(frameGeometry(), modalWindows(this));
}

// --- clear of the modal windows ---------------------------------------------

bool Character::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        break;
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        // A modal window came or went, however it went (closed or deleted).
        if (watched == this)
            m_clearTimer->start();
        return false;
    default:
        return false;
    }
    if (watched->isWidgetType()) {
        const auto* w = static_cast<QWidget*>(watched);
        if (w != this && w->isWindow() && w->windowModality() != Qt::NonModal)
            m_clearTimer->start();
    }
    return false;
}

QRect Character::footprintAt(const QPoint& at) const
{
    const QRect figure(at, size());
    const QSize room = kBalloonRoom.expandedTo(m_balloon ? m_balloon->size() : QSize());
    const QRect balloon(figure.center().x() - room.width() / 3, figure.top() - room.height(), room.width(),
                        room.height());
    return figure.united(balloon);
}

void Character::keepClear()
{
    QPoint at = m_place;
    bool through = false;
    const QList<QRect> modal = modalWindows(this);
    if (!modal.isEmpty()) {
        const QRect wanted = footprintAt(m_place);
        QScreen* screen = QGuiApplication::screenAt(modal.first().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect free = screen ? screen->availableGeometry() : QRect(QPoint(), QSize(1024, 768));
        // Clear of every modal window, else of the one in use.
        std::optional<QPoint> corner = clearPlace(wanted, modal, free);
        if (!corner && modal.size() > 1)
            corner = clearPlace(wanted, {modal.first()}, free);
        if (corner)
            at = m_place + (*corner - wanted.topLeft());
        else
            through = true;
    }
    if (pos() != at)
        move(at);
    setPassThrough(through);
    placeBalloon();
}

void Character::setPassThrough(bool on)
{
    if (m_passThrough == on)
        return;
    m_passThrough = on;
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_balloon.data())}) {
        if (!w)
            continue;
        w->setAttribute(Qt::WA_TransparentForMouseEvents, on);
        // A window already made takes the flag at once; one not yet made
        // takes it from the widget when it is shown.
        if (QWindow* window = w->windowHandle())
            window->setFlag(Qt::WindowTransparentForInput, on);
        else
            w->setWindowFlag(Qt::WindowTransparentForInput, on);
    }
}

// --- mouse ----------------------------------------------------------------

void Character::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragged = false;
    m_pressPos = event->globalPosition().toPoint();
    m_pressWindowPos = pos();
}

void Character::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint delta = event->globalPosition().toPoint() - m_pressPos;
    if (!m_dragged && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragged = true;
    move(m_pressWindowPos + delta);
    m_place = pos();
    placeBalloon();
}

void Character::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (!m_dragged)
        emit Click(m_name);
}

void Character::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DblClick(m_name);
}

// --- the control ----------------------------------------------------------

Agent::Agent(QObject* parent) : QObject(parent) {}

Agent::~Agent()
{
    qDeleteAll(m_characters);
}

Character* Agent::Load(const QString& name, Look look)
{
    if (Character* c = Characters(name))
        return c;
    auto* c = new Character(name, look, qobject_cast<QWidget*>(parent()));
    connect(c, &Character::Click, this, &Agent::Click);
    connect(c, &Character::DblClick, this, &Agent::DblClick);
    connect(c, &QObject::destroyed, this, [this, c] { m_characters.removeAll(c); });
    m_characters << c;
    return c;
}

Character* Agent::Characters(const QString& name) const
{
    for (Character* c : m_characters)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

QStringList Agent::names() const
{
    QStringList out;
    for (const Character* c : m_characters)
        out << c->name();
    return out;
}

} // namespace platform::agent
