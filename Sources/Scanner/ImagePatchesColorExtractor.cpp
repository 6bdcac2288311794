/*
 * Turns four crop corners and a row and column count into a sampling grid, then reads patches
 * through one pixel sampler per patch. Colour extraction feeds the image's pixels to each sampler
 * and takes its mean, while the sample areas use only the samplers' corners. The free functions
 * prepare the input: they collect crop points, put them into the corner order the grid expects,
 * and do small pieces of geometry on them.
 */
#include "ImagePatchesColorExtractor.h"

#include "ImageProcessor.h"
#include "Logger.h"
#include "SamplingGrid.h"
#include "ScannerLog.h"

#include <cmath>

namespace {

// The grid of rows x columns cells over the corners: one pitch inside them,
// or, edge-aligned, cells reaching just beyond the field's outer edges.
SamplingGrid makeGrid(int rows, int columns, const QPoint corners[4], bool edgeAligned)
{
    // With 3 rows the inner region runs from 0.5 / 4 = 0.125 to 3.5 / 4 = 0.875, so each cell is
    // 0.25 high and the centres lie at 0.25, 0.5 and 0.75, one pitch in from the field's edges.
    SamplingGrid grid;
    if (edgeAligned)
        grid.AddRegion(-0.01, -0.01, 1.02, 1.01, rows, columns);
    else
        grid.AddRegion(0.5 / (rows + 1), 0.5 / (columns + 1), (rows + 0.5) / (rows + 1), (columns + 0.5) / (columns + 1),
                       rows, columns);
    // The grid takes 16-bit coordinates, so corners must lie between -32768 and 32767.
    grid.SetCorners(int16_t(corners[0].x()), int16_t(corners[0].y()), int16_t(corners[1].x()), int16_t(corners[1].y()),
                    int16_t(corners[2].x()), int16_t(corners[2].y()), int16_t(corners[3].x()), int16_t(corners[3].y()));
    return grid;
}

}

ImagePatchesColorExtractor* ImagePatchesColorExtractor::instance()
{
    // Created on first use and kept until the process ends.
    static ImagePatchesColorExtractor* shared = new ImagePatchesColorExtractor();
    return shared;
}

QList<QColor> ImagePatchesColorExtractor::extractPatchColors(int rows, int columns, const QPoint& topLeft,
                                                             const QPoint& topRight, const QPoint& bottomLeft,
                                                             const QPoint& bottomRight, ImageProcessor* image) const
{
    const QPoint corners[4] = {topLeft, topRight, bottomLeft, bottomRight};
    const SamplingGrid grid = makeGrid(rows, columns, corners, image && image->edgeAlignedGrid);
    const int count = grid.GetPatchCount();
    QList<QColor> colours;
    if (count <= 0 || !image)
        return colours;
    for (int i = 0; i < count; ++i) {
        // The result is all or nothing: one patch without a sampler or without a mean discards the
        // colours already gathered, so a list that is not empty has a colour for each patch index.
        std::unique_ptr<PixelSampler> sampler = grid.GetPixelSampler(i);
        if (!sampler) {
            scannerLog()->error(LOG_LOCATION, QStringLiteral("Error getting Pixel Sampler at pixel %1").arg(i));
            return {};
        }
        sampler->SetTrimOutliers(true);
        for (int64_t j = 0; j < sampler->pixelCount(); ++j) {
            int16_t x = 0, y = 0;
            sampler->GetPixel(j, x, y);
            // A position outside the bitmap yields an invalid colour, whose components are 0, and
            // so enters the samples as black.
            const QColor pixel = image->getPixelColor(QPoint(x, y));
            sampler->AddSample(pixel.redF(), pixel.greenF(), pixel.blueF());
        }
        double red = 0, green = 0, blue = 0;
        if (!sampler->GetPatchRGB(red, green, blue)) {
            scannerLog()->error(LOG_LOCATION, QStringLiteral("Error extracting color patches. [GetPatchRGB returns false]"));
            return {};
        }
        QColor colour;
        colour.setRgbF(qBound(0.0, red, 1.0), qBound(0.0, green, 1.0), qBound(0.0, blue, 1.0), 1.0);
        colours.append(colour);
    }
    return colours;
}

QList<QPoint> ImagePatchesColorExtractor::getPatchSampleAreas(int rows, int columns, const QPoint& topLeft,
                                                              const QPoint& topRight, const QPoint& bottomLeft,
                                                              const QPoint& bottomRight, bool edgeAligned) const
{
    const QPoint corners[4] = {topLeft, topRight, bottomLeft, bottomRight};
    const SamplingGrid grid = makeGrid(rows, columns, corners, edgeAligned);
    QList<QPoint> points;
    for (int i = 0; i < grid.GetPatchCount(); ++i) {
        std::unique_ptr<PixelSampler> sampler = grid.GetPixelSampler(i);
        // A patch without a sampler is skipped here, not treated as a failure of the whole call,
        // so the groups of four need not match patch numbers.
        if (!sampler)
            continue;
        for (int k = 0; k < 4; ++k)
            points.append(QPoint(int(sampler->imageCorners()[k].x()), int(sampler->imageCorners()[k].y())));
    }
    return points;
}

int ImagePatchesColorExtractor::packPoint(const QPoint& point)
{
    // x goes into the upper 16 bits and y into the lower: (2, 3) gives 0x00020003. The mask keeps
    // the sign bits of a negative y out of the x half.
    return int((uint32_t(point.x()) << 16) | (uint32_t(point.y()) & 0xFFFFu));
}

bool addCropPoint(QList<QPoint>& points, const QPoint& point, const QRect& allowed)
{
    // The limits are x + width and y + height, one past QRect's own right and bottom: a 100 x 50
    // rectangle at the origin still accepts (100, 50).
    if (points.size() >= 4 || point.x() < allowed.x() || point.y() < allowed.y()
        || point.x() > allowed.x() + allowed.width() || point.y() > allowed.y() + allowed.height()
        || points.contains(point))
        return false;
    points.append(point);
    return true;
}

QList<QPoint> orderCropCorners(const QList<QPoint>& points)
{
    if (points.size() < 4)
        return {};
    // The two leftmost points form the left side and the rest the right side; y then decides top
    // and bottom. (90, 12), (10, 80), (12, 10), (95, 85) has (10, 80) and (12, 10) on the left and
    // comes out as (12, 10), (90, 12), (10, 80), (95, 85).
    int first = 0;
    for (int i = 1; i < points.size(); ++i)
        if (points[i].x() < points[first].x())
            first = i;
    // Points are compared by value, so a duplicate of the first one cannot become the second;
    // duplicates leave too few distinct points and the result is empty.
    int second = -1;
    for (int i = 0; i < points.size(); ++i)
        if (points[i] != points[first] && (second < 0 || points[i].x() < points[second].x()))
            second = i;
    if (second < 0)
        return {};
    const bool firstOnTop = points[first].y() <= points[second].y();
    const QPoint topLeft = firstOnTop ? points[first] : points[second];
    const QPoint bottomLeft = firstOnTop ? points[second] : points[first];
    QList<QPoint> right;
    for (const QPoint& p : points)
        if (p != topLeft && p != bottomLeft)
            right.append(p);
    if (right.size() < 2)
        return {};
    int top = 0;
    for (int i = 1; i < right.size(); ++i)
        if (right[i].y() < right[top].y())
            top = i;
    int bottom = -1;
    for (int i = 0; i < right.size(); ++i)
        if (i != top && (bottom < 0 || right[i].y() < right[bottom].y()))
            bottom = i;
    return {topLeft, right[top], bottomLeft, right[bottom]};
}

bool lineIntersection(const QPointF& a1, const QPointF& a2, const QPointF& b1, const QPointF& b2, QPointF& crossing)
{
    // The cross product of the two directions, which is zero for parallel lines and also when
    // either pair of points coincides. In that case crossing is left untouched.
    const double d = (a2.x() - a1.x()) * (b2.y() - b1.y()) - (a2.y() - a1.y()) * (b2.x() - b1.x());
    if (std::fabs(d) < 1e-10)
        return false;
    // u is the position along a1-a2 and may fall outside 0 to 1, since whole lines are meant. For
    // (0, 0)-(4, 0) and (1, -1)-(1, 1), d is 8 and u is 2 / 8 = 0.25, which gives (1, 0).
    const double u = ((b1.x() - a1.x()) * (b2.y() - b1.y()) - (b1.y() - a1.y()) * (b2.x() - b1.x())) / d;
    crossing = a1 + u * (a2 - a1);
    return true;
}

QPoint scaledPoint(const QPoint& point, double scaleX, double scaleY)
{
    // Neither factor may be zero. The cast drops the fraction, so 7 / 2 becomes 3.
    return QPoint(int(point.x() / scaleX), int(point.y() / scaleY));
}
