#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

// Draws the CIE 1931 x, y or the CIE 1976 u', v' chromaticity diagram: the
// spectral locus filled with its colours, a grid, the primaries' triangle
// and the white-point markers. Points are always given as x, y.
class ChromaticityDiagram
{
public:
    enum View { XyView, UPrimeVPrimeView };

    struct Marker
    {
        bool isSet = false;
        QColor color;
        double x = 0.0;
        double y = 0.0;
    };

    void setWhitePoint(const Marker& marker) { m_whitePoint = marker; }
    const Marker& whitePoint() const { return m_whitePoint; }
    void setSecondWhitePoint(const Marker& marker) { m_secondWhitePoint = marker; }
    void setPrimaries(const QPointF& red, const QPointF& green, const QPointF& blue);
    bool hasPrimaries() const { return m_hasPrimaries; }
    // Red, green or blue (0 to 2) as last set.
    QPointF primary(int index) const { return m_primaries[index]; }
    void setGreyBackground(bool grey) { m_greyBackground = grey; }

    QImage render(const QSize& size, View view) const;
    // Where the chromaticity x, y lies in an image of that size.
    static QPointF pixelOf(const QSize& size, View view, double x, double y);
    static QPointF uPrimeVPrimeOf(double x, double y);

private:
    static QRectF plotArea(const QSize& size, View view);
    static QPointF toPixel(const QRectF& area, View view, const QPointF& coordinates);
    static QPointF toCoordinates(View view, double x, double y);
    void paintBackground(QPainter& painter, const QSize& size) const;
    void paintGrid(QPainter& painter, const QRectF& area, View view) const;
    void paintLocus(QPainter& painter, const QSize& imageSize, const QRectF& area, View view) const;
    void paintPrimaries(QPainter& painter, const QRectF& area, View view) const;
    void paintMarker(QPainter& painter, const QRectF& area, View view, const Marker& marker) const;

    // The locus colours depend only on the image size and the view; computing
    // them per pixel is the costly part of a render, so the last ones are kept.
    struct LocusColours
    {
        QSize size;
        QImage colours;
    };
    mutable LocusColours m_locusColours[2];

    Marker m_whitePoint;
    Marker m_secondWhitePoint;
    QPointF m_primaries[3];
    bool m_hasPrimaries = false;
    bool m_greyBackground = false;
};
