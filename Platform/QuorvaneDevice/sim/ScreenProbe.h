#pragma once

#include "DisplayModel.h"

#include <QPoint>
#include <QImage>
#include <QPointF>
#include <QRect>

class QScreen;

namespace quvsim {

class SimWorld;

// What lies under an instrument's aperture on screen: the pixels the program
// painted there, grabbed in-process and averaged in linear light through the
// virtual display of that screen.
struct ScreenSample {
    bool onScreen = false;
    int screenIndex = 0;
    QPointF relativePosition{0.5, 0.5};
    LinearRgb light;
    QRgb centrePixel = 0;
};

class ScreenProbe
{
public:
    static ScreenSample sample(SimWorld& world, const QPoint& globalPosition, double apertureMm);
    // Centre of the primary screen (or a fixed point without one).
    static QPoint defaultPosition();
    // What the screen shows in a rectangle (global coordinates) as the head
    // sees it: without the operator's window, which is no part of the screen.
    static QImage grab(QScreen* screen, const QRect& globalRect);
};

}
