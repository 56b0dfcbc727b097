#pragma once
// An assistant character: a small always-on-top figure on the desktop that
// can be shown and hidden, walk to a place, play a named animation and speak
// a text in a speech balloon. Requests are queued in the order they are made
// and carried out one after another; Stop and StopAll drop what is queued.
// A click on the figure (a press and release without dragging it) raises
// Click with the character's name; dragging moves it.
//
// A character never hides what the program's windows show (Surroundings.h):
// while a window is in the way the figure (with room for its balloon) goes to
// the free place of the screen nearest the place it was sent to, or stands
// on the empty space of the main window's child windows; where none is left
// it steps out of sight, its words shown in a balloon alone where one fits,
// and a click on them is a click on the figure. It comes back to its place
// when the windows in the way close.
//
// The figures are drawn by this unit (no picture files).
#include "platform/agent/Surroundings.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <optional>

class QTimer;

namespace platform::agent {

class SpeechBalloon;

// How a character is drawn.
enum class Look {
    Wizard,  // a robed wizard with a pointed hat and a wand
    Monkey,  // a round purple monkey
};

struct Request {
    enum Kind { Show, Hide, MoveTo, Play, Speak };
    Kind kind = Show;
    QString text;  // the animation of Play, the words of Speak
    QPoint point;  // the place of MoveTo (screen pixels)

    bool operator==(const Request& o) const { return kind == o.kind && text == o.text && point == o.point; }
};

class Character : public QWidget {
    Q_OBJECT
public:
    Character(const QString& name, Look look, QWidget* parent = nullptr);
    ~Character() override;

    QString name() const { return m_name; }
    Look look() const { return m_look; }

    // --- requests, queued in order
    void Show();
    void Hide();
    void MoveTo(int x, int y);
    void Play(const QString& animation);
    void Speak(const QString& text);
    // Ends what the character is doing and drops every queued request.
    void Stop();
    void StopAll();

    // Idle: while nothing is queued the character blinks now and then.
    bool IdleOn() const { return m_idleOn; }
    void setIdleOn(bool on);

    // --- state
    // Shown on the desktop once the requests carried out so far are done
    // (the figure itself may be hidden by a hidden desktop in tests).
    bool isShown() const { return m_shown; }
    // The request being carried out and those waiting after it.
    QList<Request> requests() const;
    bool isBusy() const { return m_current.has_value() || !m_queue.isEmpty(); }
    QString balloonText() const;
    // The speech balloon is on screen.
    bool balloonShown() const;
    QString currentAnimation() const { return m_animation; }
    QPoint place() const { return m_place; }

    // Finishes the current request at once and starts the next one; false
    // when nothing was left. finishAll() carries out the whole queue now.
    bool advance();
    void finishAll();

    // The figure's outline as now drawn: the window is cut to it where the
    // windowing system can shape windows.
    QRegion figureMask() const;

    // How long requests take; 0 makes every request finish at once.
    void setPace(int percent) { m_pace = percent; }

signals:
    void Click(const QString& characterName);
    void DblClick(const QString& characterName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The balloon is a window of its own: it goes and comes back with the
    // figure, however the figure's window was hidden (its Hide request, the
    // window manager minimising it with the main window, a close), but
    // stays alone while the figure is out of sight for the windows open.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Watches the application's windows come, move and go.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enqueue(Request r);
    void startNext();
    void finishCurrent();
    void tick();
    // Shows the balloon beside the figure on screen, alone while the figure
    // is out of sight, or hides it, as the speech and the windows ask.
    void updateBalloon(bool figureOnScreen);
    void updateBalloon() { updateBalloon(isVisible() && !isMinimized()); }
    Surroundings lookAround() const;
    void updateMask();
    int duration(const Request& r) const;
    // Puts the figure at its place, or clear of the windows open, or out of
    // sight.
    void keepClear();
    // The figure and the room its balloon takes above it, for the figure at
    // the given window position.
    QRect footprintAt(const QPoint& at) const;

    QString m_name;
    Look m_look;
    QList<Request> m_queue;
    std::optional<Request> m_current;
    QTimer* m_requestTimer;
    QTimer* m_frameTimer;
    QPointer<SpeechBalloon> m_balloon;
    QString m_animation;
    int m_frame = 0;
    bool m_mouthOpen = false;
    bool m_blink = false;
    bool m_shown = false;
    bool m_idleOn = false;
    int m_idleTicks = 0;
    int m_lookTicks = 0;
    int m_pace = 100;
    QPoint m_place;  // where the figure was sent; it stands there unless a window is in the way
    bool m_outOfSight = false;  // hidden by keepClear, to come back when there is room
    QTimer* m_clearTimer;
    QPoint m_pressPos;
    QPoint m_pressWindowPos;
    bool m_pressed = false;
    bool m_dragged = false;
};

// The control that holds the characters of a window, by name, and passes on
// their clicks with the name of the character clicked.
class Agent : public QObject {
    Q_OBJECT
public:
    explicit Agent(QObject* parent = nullptr);
    ~Agent() override;

    // Makes (or gives back) the character of that name.
    Character* Load(const QString& name, Look look);
    Character* Characters(const QString& name) const;
    QStringList names() const;

signals:
    void Click(const QString& characterName);
    void DblClick(const QString& characterName);

private:
    QList<Character*> m_characters;
};

} // namespace platform::agent
