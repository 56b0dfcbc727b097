#pragma once
// Where an assistant character may stand among the program's windows.
//
// A character never hides what the program's windows show. It keeps clear of
// every window of the program on screen that stands apart from the main
// window (a modal window over another, a dialog over the chart, a window of
// its own). The main window is the ground it stands on: the empty parts of
// its menu bar and tool bars, the empty background of its area, and the
// child windows of that area, which it keeps clear of where it can, else
// stands on their empty space, clear of what they show. Where no such place
// is left on the screen, the character steps out of sight.
#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace platform::agent {

// The windows on screen as a character sees them (screen coordinates).
struct Surroundings {
    QRect screen;          // the screen's free area
    QList<QRect> windows;  // what it keeps clear of: modal windows, windows of their own, the status bar
    // The child windows of the main window's area, where they show.
    QList<QRect> children;
    // What those child windows show in sight: their controls and texts, a
    // list's headings, filled rows and scroll bars, a frame's title, a
    // child's title bar (not the empty space beside and below them).
    QList<QRect> childrenShown;
    // The menus of the main window's menu bar (with a maximised child's
    // buttons there) and the buttons of its tool bars, blocked by a modal
    // window or not: no figure or words stand there.
    QList<QRect> frameButtons;
};

// The top-left corner for a rectangle wanted at `wanted`, never over the
// windows or the frame's buttons: the wanted place itself when it meets none
// of them and no child window, else the nearest place on the screen clear of
// them and the child windows, else the nearest clear of them and of what the
// child windows show. None when neither is left (with nothing open, the
// wanted place is kept).
std::optional<QPoint> StandingPlace(const QRect& wanted, const Surroundings& around);

// The program's windows as they stand now, on the screen of `place`. Every
// character's figure and balloon, menus and tooltips are left out.
Surroundings LookAround(const QPoint& place);

} // namespace platform::agent
