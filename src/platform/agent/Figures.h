#pragma once
// The pictures of the characters, drawn with QPainter on a canvas of
// 100 x 120 units that the caller scales to the widget.
#include "platform/agent/Character.h"

#include <QPainter>

namespace platform::agent {

struct Pose {
    QString animation;  // "" at rest
    int frame = 0;      // advances while an animation plays
    bool mouthOpen = false;
    bool blink = false;
};

constexpr double kCanvasWidth = 100.0;
constexpr double kCanvasHeight = 120.0;

void drawFigure(QPainter& p, Look look, const Pose& pose);

} // namespace platform::agent
