/*
 * Zooms the view by repeated multiplication with a fixed step. The slider handler also records the
 * new level, which both methods test against the limits.
 */
#include "ScanTargetGraphicsView.h"

namespace {

constexpr double zoomStep = 1.05;
constexpr int zoomLimit = 24;

}

ScanTargetGraphicsView::ScanTargetGraphicsView(QWidget* parent)
    : QGraphicsView(parent)
{
    setAcceptDrops(true);
}

void ScanTargetGraphicsView::onSliderValueChanged(int value)
{
    if (zoomLevel == 0)
        emit sgResizeImage();
    // Only the change is applied, on top of the present scale: going from level 3 to 5 scales by
    // 1.05 twice, about 1.10 in all.
    const int difference = value - zoomLevel;
    if (difference > 0 && zoomLevel < zoomLimit) {
        for (int i = 0; i < difference; ++i)
            scale(zoomStep, zoomStep);
    } else if (difference < 0 && zoomLevel > -zoomLimit) {
        for (int i = 0; i < -difference; ++i)
            scale(1 / zoomStep, 1 / zoomStep);
    }
    zoomLevel = value;
}

bool ScanTargetGraphicsView::zoomBy(int steps)
{
    if (zoomLevel == 0)
        emit sgResizeImage();
    if (steps > 0 && zoomLevel < zoomLimit) {
        for (int i = 0; i < steps; ++i)
            scale(zoomStep, zoomStep);
        return true;
    }
    if (steps < 0 && zoomLevel > -zoomLimit) {
        for (int i = 0; i < -steps; ++i)
            scale(1 / zoomStep, 1 / zoomStep);
        return true;
    }
    return false;
}
