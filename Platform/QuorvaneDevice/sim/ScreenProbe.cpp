/*
 * Works out the light an instrument's aperture would receive at a point of the desktop. `sample`
 * finds the screen under the point, has `grab` fetch the square of pixels around it and averages
 * those inside the aperture's circle. Each pixel goes through the `DisplayModel` of that screen
 * before it is added, so the mean is one of light and not of pixel values. A sample that cannot be
 * taken comes back with `onScreen` false.
 */
#include "ScreenProbe.h"

#include "OperatorPanel.h"
#include "SimWorld.h"

#include <QApplication>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace quvsim {

QPoint ScreenProbe::defaultPosition()
{
    // The cast gives null both without an application object and with a plain QCoreApplication,
    // neither of which has screens to ask.
    auto app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->geometry().center() : QPoint(400, 300);
}

// On a full-screen page (the measuring pages) the page itself is drawn, unless
// a smaller window of the program (a dialog) lies over the rectangle: the
// operator's window, wherever it is or just was, is no part of the screen.
// Elsewhere, where the operator's window covers the rectangle, the widest
// window beneath it is drawn instead.
QImage ScreenProbe::grab(QScreen* screen, const QRect& globalRect)
{
    const QRect geometry = screen->geometry();
    // `grabWindow` counts from the screen's own corner: on a screen that starts at x = 1920,
    // global x 2000 becomes 80.
    const QRect local = globalRect.translated(-geometry.topLeft());
    OperatorPanel* panel = OperatorPanel::current();
    const int screenArea = geometry.width() * geometry.height();
    QWidget* page = nullptr;
    QWidget* widest = nullptr;
    bool dialogOver = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == panel || !window->isVisible() || !window->frameGeometry().intersects(globalRect))
            continue;
        const QRect frame = window->frameGeometry();
        if (window->isFullScreen() && window->geometry().contains(globalRect))
            page = window;
        else if (frame.width() * frame.height() * 3 < screenArea)
            dialogOver = true;
        if (window->geometry().contains(globalRect.center())
            && (!widest || window->width() * window->height() > widest->width() * widest->height()))
            widest = window;
    }
    const bool panelOver = panel && panel->isVisible() && panel->frameGeometry().intersects(globalRect);
    // Null here means that the real screen is grabbed, which is right only while the operator's
    // window is clear of the rectangle or nothing lies beneath it.
    QWidget* drawn = page && !dialogOver ? page : panelOver ? widest : nullptr;
    if (!drawn)
        return screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
    return drawn->grab(QRect(drawn->mapFromGlobal(globalRect.topLeft()), globalRect.size())).toImage();
}

ScreenSample ScreenProbe::sample(SimWorld& world, const QPoint& globalPosition, double apertureMm)
{
    ScreenSample result;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return result;
    QScreen* screen = QGuiApplication::screenAt(globalPosition);
    if (!screen)
        return result;
    const QList<QScreen*> screens = QGuiApplication::screens();
    result.screenIndex = std::max(0, int(screens.indexOf(screen)));
    const QRect geometry = screen->geometry();
    result.relativePosition = QPointF(double(globalPosition.x() - geometry.x()) / std::max(1, geometry.width()),
                                      double(globalPosition.y() - geometry.y()) / std::max(1, geometry.height()));
    const double dotsPerMm = screen->physicalDotsPerInch() / 25.4;
    // An 8 mm aperture at 96 dpi has 3.78 dots per mm, so the radius is 15 pixels and the square
    // 31 pixels wide. The lower limit of 1 keeps a tiny aperture from losing its neighbours.
    const int radius = std::max(1, int(std::lround(apertureMm * dotsPerMm / 2)));
    const QPoint local = globalPosition - geometry.topLeft();
    const QImage image = grab(screen, QRect(globalPosition - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)))
                             .convertToFormat(QImage::Format_RGB32);
    DisplayModel* display = world.displayModel(result.screenIndex);
    if (image.isNull() || !display)
        return result;
    result.onScreen = true;
    const VideoLut lut = display->currentLut();
    result.centrePixel = image.pixel(std::min(radius, image.width() - 1), std::min(radius, image.height() - 1));
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int dx = x - radius;
            const int dy = y - radius;
            // Drops the corners of the square, as the aperture is round.
            if (dx * dx + dy * dy > radius * radius)
                continue;
            const LinearRgb light = display->linearLight(image.pixel(x, y), result.relativePosition, lut);
            result.light.red += light.red;
            result.light.green += light.green;
            result.light.blue += light.blue;
            ++count;
        }
    if (count > 0) {
        result.light.red /= count;
        result.light.green /= count;
        result.light.blue /= count;
    }
    return result;
}

}
