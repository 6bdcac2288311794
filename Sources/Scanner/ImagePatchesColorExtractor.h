#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

class ImageProcessor;

// The mean colour of every patch of a grid spanned by four crop corners, and
// the outline of each patch's sample window. One shared instance, no state.
class ImagePatchesColorExtractor
{
public:
    static ImagePatchesColorExtractor* instance();

    // rows x columns colours, row by row from the top edge; empty on any failure.
    QList<QColor> extractPatchColors(int rows, int columns, const QPoint& topLeft, const QPoint& topRight,
                                     const QPoint& bottomLeft, const QPoint& bottomRight, ImageProcessor* image) const;
    // Four points per patch (window corners top-left, top-right, bottom-left,
    // bottom-right), truncated; empty for a crop that is not valid.
    QList<QPoint> getPatchSampleAreas(int rows, int columns, const QPoint& topLeft, const QPoint& topRight,
                                      const QPoint& bottomLeft, const QPoint& bottomRight, bool edgeAligned) const;
    static int packPoint(const QPoint& point);
};

// Appends the point unless four are held, it lies outside the rectangle
// (its right and bottom edges included) or an equal point is held.
bool addCropPoint(QList<QPoint>& points, const QPoint& point, const QRect& allowed);
// Top-left, top-right, bottom-left, bottom-right; empty for fewer than four points.
QList<QPoint> orderCropCorners(const QList<QPoint>& points);
// The crossing of the lines through a1-a2 and b1-b2; false when they are parallel.
bool lineIntersection(const QPointF& a1, const QPointF& a2, const QPointF& b1, const QPointF& b2, QPointF& crossing);
// The point divided by the scale factors, truncated.
QPoint scaledPoint(const QPoint& point, double scaleX, double scaleY);
