#pragma once

#include "BaseDeviceView.h"
#include "DisplayProfileUtil.h"

#include <QuorvaneDevice/Simulator.h>

#include <QApplication>
#include <QVector>
#include <QWidget>

#include <cmath>

// What the tests of whole full-screen runs share: the display's identity
// table, the page on screen and the white's distance to a target.
namespace FullScreenTest {

inline QVector<quint16> identityLut()
{
    QVector<quint16> lut(DisplayProfileUtil::LutSize);
    for (int i = 0; i < DisplayProfileUtil::LutSize; ++i)
        lut[i] = quint16((i % 256) * 257);
    return lut;
}

// The visible page of that class, or null.
template <typename Page> Page* shownPage()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* page = qobject_cast<Page*>(widget); page && page->isVisible())
            return page;
    return nullptr;
}

inline bool fullScreenWindowLeft()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<BaseDeviceView*>(widget) && widget->isVisible())
            return true;
    return false;
}

// u'v' distance of an XYZ to the chromaticity x, y.
inline double deltaUv(double X, double Y, double Z, double x, double y)
{
    const double d = X + 15 * Y + 3 * Z;
    const double dt = -2 * x + 12 * y + 3;
    return std::hypot(4 * X / d - 4 * x / dt, 9 * Y / d - 9 * y / dt);
}

inline double deltaUv(const quvsim::Tristimulus& xyz, double x, double y)
{
    return deltaUv(xyz.X, xyz.Y, xyz.Z, x, y);
}

}
