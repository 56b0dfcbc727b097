#pragma once
// Where an assistant character may stand among the program's windows.
//
// A character never hides what the window in use shows, nor the windows that
// window stands over while it is open (a modal window over another, a
// dialog over the chart): it keeps clear of every window of the program on
// screen. The main window's own frame (menus, toolbar, the empty background
// of its area) is the ground the characters stand on, and its own view (the
// patient list, a child window the owner names) is kept clear of where the
// character can, else what that view shows, but never sends it out of sight. Where no place on the
// screen is clear of the windows, the character steps out of sight.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace platform::agent {

// The windows on screen as a character sees them (screen coordinates).
struct Surroundings {
    QRect screen;          // the screen's free area
    QList<QRect> windows;  // the windows it keeps clear of: modal ones, windows of their own, child windows
    QList<QRect> ownView;  // the owner's own view, where it shows
    // The parts of the own view that show something: its controls and
    // texts, a list's headings and rows (not the empty space beside and
    // below them).
    QList<QRect> ownViewShown;
    // The main window's menu bar and tool bars while it takes input (no
    // modal window open): words alone never stand over them.
    QList<QRect> frameControls;
    // The menus of its menu bar and the buttons of its tool bars, blocked
    // by a modal window or not: neither a figure nor the words beside it
    // stand there.
    QList<QRect> frameButtons;
};

// The top-left corner for a rectangle wanted at `wanted`: the wanted place
// itself when it meets none of the windows, else the nearest place on the
// screen clear of the windows and the own view, else clear of the windows
// and of what the own view shows, else clear of the windows alone. None when
// no place on the screen is clear of the windows (with no window open, the
// wanted place is kept).
std::optional<QPoint> StandingPlace(const QRect& wanted, const Surroundings& around);

// The program's windows as they stand now, on the screen of `place`, for a
// character whose owner's own view is the child window of that object name
// (none when empty). Every character's figure and balloon, menus and
// tooltips are left out.
Surroundings LookAround(const QString& ownView, const QPoint& place);

} // namespace platform::agent
