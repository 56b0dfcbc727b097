/*
 * Runs each assistant figure as a frameless, always-on-top tool window that draws itself, plus an
 * Agent that holds the figures by name. Requests wait in m_queue; startNext moves one into
 * m_current, applies it at once, and arms a single-shot timer for duration(); when that fires,
 * finishCurrent undoes its passing effects and the next request starts. A separate frame timer
 * drives mouth, blink, animation and a periodic keepClear. An application-wide event filter groups
 * window changes into one keepClear through a zero-interval timer. keepClear moves, hides or
 * brings back the figure, and updateBalloon places the balloon beside it or alone.
 */
#include "platform/agent/Character.h"
#include "platform/agent/Figures.h"
#include "platform/agent/SpeechBalloon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QBitmap>
#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace platform::agent {

namespace {
// Interval of the frame timer; pace does not scale it.
constexpr int kFrameMs = 130;

// Window shapes and stacking need a windowing system; a test's offscreen
// platform has neither.
bool windowingSystem()
{
    // Any other platform name counts as a windowing system.
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

// At 130 ms a frame, an idle figure blinks about every 3.9 s.
constexpr int kBlinkEvery = 30;  // frames
// A list's rows come and go without a window event: the figure looks around
// about once a second as well.
constexpr int kLookEvery = 8;  // frames
// Window size; paintEvent and figureMask scale the drawing canvas to it.
constexpr QSize kFigureSize(110, 132);
// The room a balloon of a few lines takes above the figure.
constexpr QSize kBalloonRoom(230, 72);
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
    // Single-shot: startNext re-arms it for each request that takes time.
    m_requestTimer->setSingleShot(true);
    connect(m_requestTimer, &QTimer::timeout, this, [this] {
        finishCurrent();
        startNext();
    });
    m_frameTimer->setInterval(kFrameMs);
    connect(m_frameTimer, &QTimer::timeout, this, &Character::tick);
    connect(m_balloon, &SpeechBalloon::clicked, this, [this] {
        // Alone, the words stand for the figure out of sight: a click on
        // them is a click on it. Beside it, a click ends the speech.
        if (m_outOfSight)
            emit Click(m_name);
        else if (m_current && m_current->kind == Request::Speak)
            advance();
    });
    // Cut the window to the figure before it is first shown.
    updateMask();
    // Windows come and go in bursts of events: one look after them.
    m_clearTimer->setSingleShot(true);
    m_clearTimer->setInterval(0);
    connect(m_clearTimer, &QTimer::timeout, this, &Character::keepClear);
    // Filtering qApp lets it see events of every object in the program, not just its own.
    qApp->installEventFilter(this);
}

// m_balloon is a QPointer, so a balloon already destroyed reads as null and the delete does
// nothing.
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

// The timer stops first so a pending timeout cannot start a dropped request; finishing the current
// one clears its animation or balloon. Show and Hide effects stay.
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

// The current request comes first, then the queue in order.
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
    // While a request runs, a new one waits for the timer to reach it.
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
    // A 20-character speech takes 900 + 70 × 20 = 2300 ms; a 10-character one would get 1600,
    // raised to the 1800 floor.
    case Request::Speak: ms = std::max(1800, 900 + 70 * int(r.text.size())); break;
    }
    // Pace 50 halves each time; pace 0 makes everything zero, so every request finishes inside
    // startNext.
    return ms * m_pace / 100;
}

void Character::startNext()
{
    // Loops until a request that takes time is current: zero-length ones, such as Hide, finish
    // here and the next is taken at once.
    while (!m_current && !m_queue.isEmpty()) {
        m_current = m_queue.takeFirst();
        const Request& r = *m_current;
        switch (r.kind) {
        case Request::Show:
            // On screen as soon as it has a place to stand.
            m_shown = true;
            // A figure not yet visible counts as out of sight, so keepClear shows it once it finds
            // room. With no room it stays hidden and its words go alone.
            m_outOfSight = !isVisible();
            keepClear();
            m_frameTimer->start();
            break;
        case Request::Hide:
            m_shown = false;
            m_outOfSight = false;
            hide();
            updateBalloon(false);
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
            updateBalloon();
            break;
        }
        update();
        const int ms = duration(r);
        // Hide, or any request at pace 0, ends now instead of through the timer.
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
    // Reset before updateBalloon so the balloon sees no speech and hides.
    m_current.reset();
    if (kind == Request::Play) {
        m_animation.clear();
        m_frame = 0;
        updateMask();
    } else if (kind == Request::Speak) {
        updateBalloon();
        m_mouthOpen = false;
    }
    m_idleTicks = 0;
    update();
}

bool Character::advance()
{
    if (!m_current)
        return false;
    // Stopping the timer keeps its timeout from finishing the request that starts next.
    m_requestTimer->stop();
    finishCurrent();
    startNext();
    return true;
}

void Character::finishAll()
{
    // Each pass ends the current request; stops when none is left.
    while (advance()) {
    }
}

// --- drawing and frames ---------------------------------------------------

void Character::tick()
{
    // Every eighth frame (about 1 s) looks for windows in the way, but not while the mouse holds
    // the figure.
    if (++m_lookTicks % kLookEvery == 0 && !m_pressed)
        keepClear();
    ++m_frame;
    const bool speaking = m_current && m_current->kind == Request::Speak;
    // While speaking, the mouth opens on even frames and closes on odd ones.
    m_mouthOpen = speaking && (m_frame % 2 == 0);
    m_blink = false;
    // Blinks only when idle is on and nothing is current or queued. Otherwise an animation's
    // outline changes each frame, so the mask is redone.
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
        // Drawn with the mouth open and eyes unblinked, whatever the current pose.
        drawFigure(p, m_look, Pose{m_animation, m_frame, true, false});
    }
    // Opaque pixels of the drawing become the window's clickable, visible region.
    return QRegion(QBitmap::fromImage(image.createAlphaMask()));
}

void Character::updateMask()
{
    // Offscreen test platforms cannot shape windows.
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
    updateBalloon(false);
}

void Character::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Back on screen in the middle of a speech: the balloon with it.
    updateBalloon(!isMinimized());
}

void Character::updateBalloon(bool figureOnScreen)
{
    if (!m_balloon)
        return;
    // Only a shown character speaking gets a balloon.
    const bool speaking = m_shown && m_current && m_current->kind == Request::Speak;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (speaking && figureOnScreen) {
        const Surroundings around = lookAround();
        // Beside the figure, clear of the windows, frame buttons and child windows around it.
        m_balloon->placeNear(frameGeometry(), around.windows + around.frameButtons + around.childrenShown);
        m_balloon->setToolTip({});
        m_balloon->unsetCursor();
    } else if (speaking && m_outOfSight && (!owner || (owner->isVisible() && !owner->isMinimized()))) {
        // Out of sight for the windows open: the words alone, where they
        // hide nothing of them, while the owner's window is on screen. They
        // take the figure's clicks.
        const QRect figure(m_place, size());
        const QSize box = m_balloon->aloneSize();
        // Above the place the figure was sent, shifted left by a third of its width: a figure at
        // (100,200), 110 wide (centre x 154), with a 200×60 box asks for (88,140).
        const QRect wanted(QPoint(figure.center().x() - box.width() / 3, figure.top() - box.height()), box);
        // Apart from the other characters, whose words may be alone too.
        Surroundings around = lookAround();
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w != m_balloon && w->isVisible()
                && (qobject_cast<const Character*>(w) || qobject_cast<const SpeechBalloon*>(w)))
                around.windows << w->frameGeometry();
        // No free place for the words: the balloon stays hidden, not shown elsewhere.
        const std::optional<QPoint> corner = StandingPlace(wanted, around);
        if (!corner) {
            m_balloon->hide();
            return;
        }
        m_balloon->placeAlone(*corner);
        m_balloon->setToolTip(toolTip());
        m_balloon->setCursor(cursor());
    } else {
        // Not speaking, or hidden any other way (its Hide request, a close,
        // minimised with the main window): the balloon goes with the figure.
        m_balloon->hide();
        return;
    }
    m_balloon->show();
    // Raised above the program's windows, where a windowing system can stack them.
    if (windowingSystem())
        m_balloon->raise();
}

// --- clear of the windows open ---------------------------------------------

bool Character::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false in every case, so the program's own widgets still get every event.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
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
    // A window or a child window of the main window came, went, moved or
    // was made current; the characters' own windows do not count.
    if (watched->isWidgetType() && watched != this && watched != m_balloon) {
        const auto* w = static_cast<QWidget*>(watched);
        if ((w->isWindow() || qobject_cast<const QMdiSubWindow*>(w)) && !qobject_cast<const Character*>(w)
            && !qobject_cast<const SpeechBalloon*>(w))
            m_clearTimer->start();
    }
    return false;
}

QRect Character::footprintAt(const QPoint& at) const
{
    const QRect figure(at, size());
    // At least kBalloonRoom, or more when the current balloon's box is larger.
    const QSize room = kBalloonRoom.expandedTo(m_balloon ? m_balloon->boxSize() : QSize());
    // At (100,200): figure 100..209 with centre x 154; with a 230×72 room, the balloon area starts
    // at (78,128), and the union reaches (307,331).
    const QRect balloon(figure.center().x() - room.width() / 3, figure.top() - room.height(), room.width(),
                        room.height());
    return figure.united(balloon);
}

Surroundings Character::lookAround() const { return LookAround(m_place); }

void Character::keepClear()
{
    const QRect wanted = footprintAt(m_place);
    const std::optional<QPoint> corner = StandingPlace(wanted, lookAround());
    if (corner) {
        // The figure moves by the same offset as the footprint: wanted (78,128) placed at (78,300)
        // puts the figure at (100,372).
        const QPoint at = m_place + (*corner - wanted.topLeft());
        if (pos() != at)
            move(at);
    }
    // No room while visible: hide it, and hideEvent sends its words alone.
    if (m_shown && !corner && !m_outOfSight && isVisible()) {
        m_outOfSight = true;
        hide();  // its words go alone (hideEvent)
        return;
    }
    // Room again: it returns, and showEvent puts the balloon back beside it.
    if (m_shown && corner && m_outOfSight) {
        m_outOfSight = false;
        show();  // its words come back with it (showEvent)
        if (windowingSystem())
            raise();
        return;
    }
    updateBalloon();
}

// --- mouse ----------------------------------------------------------------

void Character::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragged = false;
    // Global positions, because the window itself moves during the drag.
    m_pressPos = event->globalPosition().toPoint();
    m_pressWindowPos = pos();
}

void Character::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint delta = event->globalPosition().toPoint() - m_pressPos;
    // Movement under the drag distance still counts as a click.
    if (!m_dragged && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragged = true;
    move(m_pressWindowPos + delta);
    // The dragged-to spot becomes the place the figure returns to.
    m_place = pos();
    updateBalloon();
}

void Character::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (!m_dragged)
        emit Click(m_name);
    else
        keepClear();  // dropped over a window: it steps aside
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
    // An existing name is returned as is; the look passed is not applied to it.
    if (Character* c = Characters(name))
        return c;
    // Its parent is the Agent's parent when that is a widget, else none.
    auto* c = new Character(name, look, qobject_cast<QWidget*>(parent()));
    connect(c, &Character::Click, this, &Agent::Click);
    connect(c, &Character::DblClick, this, &Agent::DblClick);
    // Removes a character deleted elsewhere from the list.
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
