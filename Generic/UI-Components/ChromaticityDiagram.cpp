/*
 * Paints a chromaticity diagram into an image, either in x and y or in u' and v'. Callers give
 * points in x and y; toCoordinates turns them into the view's axes and toPixel places them in the
 * rectangle from plotArea. render paints in layers from the background up to the white point, and
 * pixelOf repeats the same geometry so that a caller can find a point in the image. The coloured
 * fill is costly to compute, so it is kept for each view until the image size changes.
 */
#include "ChromaticityDiagram.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// CIE 1931 2-degree spectral locus, x and y from the colour-matching
// functions at 380, 385 ... 700 nm (beyond 700 nm the locus stays put).
constexpr double SpectralLocus[][2] = {
    {0.1741, 0.0050}, {0.1740, 0.0050}, {0.1738, 0.0049}, {0.1736, 0.0049}, {0.1733, 0.0048}, {0.1730, 0.0048},
    {0.1726, 0.0048}, {0.1721, 0.0048}, {0.1714, 0.0051}, {0.1703, 0.0058}, {0.1689, 0.0069}, {0.1669, 0.0086},
    {0.1644, 0.0109}, {0.1611, 0.0138}, {0.1566, 0.0177}, {0.1510, 0.0227}, {0.1440, 0.0297}, {0.1355, 0.0399},
    {0.1241, 0.0578}, {0.1096, 0.0868}, {0.0913, 0.1327}, {0.0687, 0.2007}, {0.0454, 0.2950}, {0.0235, 0.4127},
    {0.0082, 0.5384}, {0.0039, 0.6548}, {0.0139, 0.7502}, {0.0389, 0.8120}, {0.0743, 0.8338}, {0.1142, 0.8262},
    {0.1547, 0.8059}, {0.1929, 0.7816}, {0.2296, 0.7543}, {0.2658, 0.7243}, {0.3016, 0.6923}, {0.3374, 0.6588},
    {0.3731, 0.6245}, {0.4087, 0.5896}, {0.4441, 0.5547}, {0.4788, 0.5202}, {0.5125, 0.4866}, {0.5448, 0.4544},
    {0.5752, 0.4242}, {0.6029, 0.3965}, {0.6270, 0.3725}, {0.6482, 0.3514}, {0.6658, 0.3340}, {0.6801, 0.3197},
    {0.6915, 0.3083}, {0.7006, 0.2993}, {0.7079, 0.2920}, {0.7140, 0.2859}, {0.7190, 0.2809}, {0.7230, 0.2769},
    {0.7260, 0.2740}, {0.7283, 0.2717}, {0.7300, 0.2700}, {0.7311, 0.2689}, {0.7320, 0.2680}, {0.7327, 0.2673},
    {0.7334, 0.2666}, {0.7340, 0.2660}, {0.7344, 0.2656}, {0.7346, 0.2654}, {0.7347, 0.2653},
};

// Pixels kept free around the plot; the left and bottom margins are wider because the axis labels
// go there.
constexpr int LeftMargin = 30;
constexpr int BottomMargin = 22;
constexpr int OuterMargin = 8;

struct Range
{
    double width;
    double height;
};

// Both axes start at 0, and these are their upper ends. They leave room for the whole locus, whose
// highest y is 0.8338 and highest x 0.7347. plotArea uses them for the proportions too, so a unit
// is equally long on both axes.
Range rangeOf(ChromaticityDiagram::View view)
{
    return view == ChromaticityDiagram::XyView ? Range{0.8, 0.9} : Range{0.7, 0.7};
}

// The sRGB transfer curve for a channel from 0 to 1: a straight piece near black, then a power
// curve that takes 1 to 1.
double encodeSrgb(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// The brightest sRGB colour of the chromaticity (clipped into the gamut).
QRgb displayColorOf(double x, double y)
{
    // The steps below divide by y, so points on or under the x axis are given black.
    if (y <= 1e-6)
        return qRgb(0, 0, 0);
    // X and Z for a luminance Y of 1, which is why the middle terms of the matrix below stand as
    // plain constants. For x 0.3127 and y 0.3290, X is about 0.950 and Z about 1.089, and all
    // three channels come out near 1, which is white.
    const double X = x / y;
    const double Z = (1.0 - x - y) / y;
    double r = std::max(0.0, 3.2406 * X - 1.5372 - 0.4986 * Z);
    double g = std::max(0.0, -0.9689 * X + 1.8758 + 0.0415 * Z);
    double b = std::max(0.0, 0.0557 * X - 0.2040 + 1.0570 * Z);
    // Dividing by the largest channel brings it to 1, the brightest form of the colour. The 1e-9
    // keeps the division defined if all channels were cut to 0.
    const double top = std::max({r, g, b, 1e-9});
    r /= top;
    g /= top;
    b /= top;
    return qRgb(int(255.0 * encodeSrgb(r) + 0.5), int(255.0 * encodeSrgb(g) + 0.5), int(255.0 * encodeSrgb(b) + 0.5));
}

// The axis labels lie on whatever the page paints behind the diagram, from
// dark grey to white: light text in a dark outline one pixel wide reads on
// all of it.
constexpr int LabelRim = 1;

// Draws the text four times in dark, shifted by one pixel each way, and then once in light on top;
// the light pass must come last or the outline would cover it.
void drawLabel(QPainter& painter, const QRectF& box, int alignment, const QString& text)
{
    painter.setPen(QColor(25, 25, 25));
    for (const QPointF& shift :
         {QPointF(-LabelRim, 0), QPointF(LabelRim, 0), QPointF(0, -LabelRim), QPointF(0, LabelRim)})
        painter.drawText(box.translated(shift), alignment, text);
    painter.setPen(QColor(240, 240, 240));
    painter.drawText(box, alignment, text);
}

// The inverse of uPrimeVPrimeOf, needed to colour pixels in the u'v' view: 0.1978 and 0.4683 lead
// back to about 0.3127 and 0.3290.
QPointF xyOfUPrimeVPrime(double u, double v)
{
    const double d = 6.0 * u - 16.0 * v + 12.0;
    return QPointF(9.0 * u / d, 4.0 * v / d);
}

}

// The corners are kept as x and y and converted when painted, so one call serves both views. Until
// it is called no triangle is drawn.
void ChromaticityDiagram::setPrimaries(const QPointF& red, const QPointF& green, const QPointF& blue)
{
    m_primaries[0] = red;
    m_primaries[1] = green;
    m_primaries[2] = blue;
    m_hasPrimaries = true;
}

// For x 0.3127 and y 0.3290 the divisor is 6.3226, giving u' 0.1978 and v' 0.4683.
QPointF ChromaticityDiagram::uPrimeVPrimeOf(double x, double y)
{
    const double d = -2.0 * x + 12.0 * y + 3.0;
    return QPointF(4.0 * x / d, 9.0 * y / d);
}

QPointF ChromaticityDiagram::toCoordinates(View view, double x, double y)
{
    return view == XyView ? QPointF(x, y) : uPrimeVPrimeOf(x, y);
}

// The largest area of the diagram's proportions that fits beside the axis labels.
QRectF ChromaticityDiagram::plotArea(const QSize& size, View view)
{
    const Range range = rangeOf(view);
    const double room = size.width() - LeftMargin - OuterMargin;
    const double high = size.height() - BottomMargin - OuterMargin;
    // Pixels per unit, limited by the tighter direction and held at 1 or more so the area keeps a
    // positive size in a tiny image. For 438 by 390 pixels in the xy view, 400 / 0.8 is 500 and
    // 360 / 0.9 is 400, so the plot is 320 by 360 and starts at 70, 8 after centring.
    const double scale = std::max(1.0, std::min(room / range.width, high / range.height));
    const QSizeF area(range.width * scale, range.height * scale);
    const double left = LeftMargin + (room - area.width()) / 2.0;
    const double top = OuterMargin + (high - area.height()) / 2.0;
    return QRectF(QPointF(left, top), area);
}

// Measured up from the bottom edge, because pixel rows count downwards while the axis values grow
// upwards.
QPointF ChromaticityDiagram::toPixel(const QRectF& area, View view, const QPointF& coordinates)
{
    const Range range = rangeOf(view);
    return QPointF(area.left() + coordinates.x() / range.width * area.width(),
                   area.bottom() - coordinates.y() / range.height * area.height());
}

// Matches a rendered image only if the size and view are the ones given to render.
QPointF ChromaticityDiagram::pixelOf(const QSize& size, View view, double x, double y)
{
    return toPixel(plotArea(size, view), view, toCoordinates(view, x, y));
}

QImage ChromaticityDiagram::render(const QSize& size, View view) const
{
    // At least one pixel each way, so that an empty size still gives an image the painter can work
    // on.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea(image.size(), view);
    // The order decides what covers what: the locus fill hides the grid inside it, and the white
    // point lies over the second one where they meet.
    paintBackground(painter, image.size());
    paintGrid(painter, area, view);
    paintLocus(painter, image.size(), area, view);
    paintPrimaries(painter, area, view);
    paintMarker(painter, area, view, m_secondWhitePoint);
    paintMarker(painter, area, view, m_whitePoint);
    return image;
}

void ChromaticityDiagram::paintBackground(QPainter& painter, const QSize& size) const
{
    // Without the grey background the image stays transparent around the diagram.
    if (!m_greyBackground)
        return;
    QLinearGradient grey(0.0, 0.0, 0.0, size.height());
    grey.setColorAt(0.0, QColor(110, 110, 110));
    grey.setColorAt(1.0, QColor(45, 45, 45));
    painter.fillRect(QRect(QPoint(0, 0), size), grey);
}

void ChromaticityDiagram::paintGrid(QPainter& painter, const QRectF& area, View view) const
{
    const Range range = rangeOf(view);
    QFont small = painter.font();
    small.setPixelSize(9);
    painter.setFont(small);
    // Every grid line, a label on every step-th: a small diagram labels
    // fewer lines so that no two labels (with their outlines) run into each other.
    const QFontMetricsF metrics(small);
    const auto labelStep = [](double spacing, double needed) {
        for (int step : {1, 2, 5})
            if (step * spacing >= needed)
                return step;
        return 10;
    };
    const double gridPixels = area.width() / range.width * 0.1;
    const int xStep = labelStep(gridPixels, metrics.horizontalAdvance(QStringLiteral("0.0")) + 4.0 + 2 * LabelRim);
    const int yStep = labelStep(area.height() / range.height * 0.1, metrics.height() + 2.0 + 2 * LabelRim);
    painter.setPen(QPen(QColor(150, 150, 150, 90), 1.0));
    // The small allowance keeps the last line: 7 * 0.1 comes out slightly above 0.7 in floating
    // point and would otherwise be dropped.
    for (int i = 0; i * 0.1 <= range.width + 1e-9; ++i) {
        const double left = toPixel(area, view, QPointF(i * 0.1, 0.0)).x();
        painter.drawLine(QPointF(left, area.top()), QPointF(left, area.bottom()));
    }
    for (int i = 0; i * 0.1 <= range.height + 1e-9; ++i) {
        const double top = toPixel(area, view, QPointF(0.0, i * 0.1)).y();
        painter.drawLine(QPointF(area.left(), top), QPointF(area.right(), top));
    }
    // With their outlines the numbers at the origin need more room between
    // them: the y numbers sit a pixel higher, the x numbers two lower.
    for (int i = 0; i * 0.1 <= range.width + 1e-9; i += xStep) {
        const double left = toPixel(area, view, QPointF(i * 0.1, 0.0)).x();
        drawLabel(painter, QRectF(left - 15, area.bottom() + 4, 30, 12), Qt::AlignCenter,
                  QString::number(i * 0.1, 'f', 1));
    }
    for (int i = 0; i * 0.1 <= range.height + 1e-9; i += yStep) {
        const double top = toPixel(area, view, QPointF(0.0, i * 0.1)).y();
        drawLabel(painter, QRectF(area.left() - 28, top - 7, 24, 12), Qt::AlignRight | Qt::AlignVCenter,
                  QString::number(i * 0.1, 'f', 1));
    }
    const bool xy = view == XyView;
    drawLabel(painter, QRectF(area.right() - 20, area.bottom() + 11, 20, 12), Qt::AlignRight,
              xy ? QStringLiteral("x") : QStringLiteral("u'"));
    drawLabel(painter, QRectF(area.left() - 28, area.top() - 8, 12, 12), Qt::AlignLeft,
              xy ? QStringLiteral("y") : QStringLiteral("v'"));
}

// The locus with its purple line, filled with the colours of its chromaticities.
void ChromaticityDiagram::paintLocus(QPainter& painter, const QSize& imageSize, const QRectF& area, View view) const
{
    QPolygonF outline;
    for (const auto& point : SpectralLocus)
        outline << toPixel(area, view, toCoordinates(view, point[0], point[1]));
    QPainterPath locus;
    locus.addPolygon(outline);
    // Joins the 700 nm end straight back to the 380 nm end, which gives the purple line.
    locus.closeSubpath();

    const QRect bounds = locus.boundingRect().toAlignedRect();
    LocusColours& kept = m_locusColours[view];
    // The bounds follow from the image size and the view alone, so a kept fill fits as long as the
    // size is the same. It is stored from a const method, and each view has its own entry.
    if (kept.colours.isNull() || kept.size != imageSize) {
        QImage colours(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        const Range range = rangeOf(view);
        for (int row = 0; row < colours.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(colours.scanLine(row));
            // Undoes toPixel for the middle of the pixel, hence the 0.5, to find the coordinate
            // whose colour belongs there.
            const double b = (area.bottom() - (bounds.top() + row + 0.5)) / area.height() * range.height;
            for (int column = 0; column < colours.width(); ++column) {
                const double a = (bounds.left() + column + 0.5 - area.left()) / area.width() * range.width;
                const QPointF xy = view == XyView ? QPointF(a, b) : xyOfUPrimeVPrime(a, b);
                line[column] = displayColorOf(xy.x(), xy.y());
            }
        }
        kept = {imageSize, colours};
    }
    // The fill is a full rectangle and the clip cuts it to the locus. Restoring removes the clip,
    // which would otherwise cut off the outer half of the outline and whatever is painted later
    // outside the locus.
    painter.save();
    painter.setClipPath(locus);
    painter.drawImage(bounds.topLeft(), kept.colours);
    painter.restore();
    painter.setPen(QPen(QColor(230, 230, 230), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(locus);
}

void ChromaticityDiagram::paintPrimaries(QPainter& painter, const QRectF& area, View view) const
{
    if (!m_hasPrimaries)
        return;
    // Converted corner by corner; drawPolygon closes the triangle from blue back to red.
    QPolygonF triangle;
    for (const QPointF& primary : m_primaries)
        triangle << toPixel(area, view, toCoordinates(view, primary.x(), primary.y()));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(triangle);
}

void ChromaticityDiagram::paintMarker(QPainter& painter, const QRectF& area, View view, const Marker& marker) const
{
    if (!marker.isSet)
        return;
    // The marker holds x and y, so it lands on the same chromaticity in either view. It is drawn
    // as a ring of radius 7 around a filled dot of radius 3.5, leaving a gap through which the
    // colour underneath shows.
    const QPointF centre = toPixel(area, view, toCoordinates(view, marker.x, marker.y));
    painter.setPen(QPen(marker.color, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 7.0, 7.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(marker.color);
    painter.drawEllipse(centre, 3.5, 3.5);
}
