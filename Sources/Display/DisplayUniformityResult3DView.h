#pragma once

#include "GamutWindow.h"

#include <QColor>
#include <QString>
#include <QVector>

class DisplayUniformityResultsModel;

// A grid of doubles as rows of columns.
using SurfaceGrid = QVector<QVector<double>>;

// One display uniformity measurement as a coloured relief over the screen
// area: each cell's deviation from the centre cell becomes a height, the
// heights are smoothed into a fine surface and coloured by how far they lie
// beyond the user's threshold. The uniformity results step owns, feeds and
// repaints it. Camera, mouse, projection and size hint are the gamut view's.
class DisplayUniformityResult3DView : public GamutWindow
{
    Q_OBJECT
public:
    explicit DisplayUniformityResult3DView(QWidget* parent = nullptr);
    ~DisplayUniformityResult3DView() override;

    void setModel(DisplayUniformityResultsModel* model) { m_model = model; }
    // The owner's thresholds of luminance, colour temperature and u'v'
    // results, read at every use.
    void setThresholdRefs(const double* luminance, const double* colorTemperature, const double* deltaUV);
    // An n x n grid of zeros; the centre cell is (n / 2, n / 2).
    void setGridSize(int n);
    // Reads the cells from the model and rebuilds heights and surfaces.
    void updateSurfaces();

    // Bicubic refinement with b points inserted between neighbouring nodes:
    // (P + b(P - 1)) x (Q + b(Q - 1)) points. Every patch coefficient is
    // truncated toward zero before it is evaluated.
    static SurfaceGrid refineSurface(const SurfaceGrid& grid, int subdivisions);
    static SurfaceGrid columnDifferences(const SurfaceGrid& grid);
    static SurfaceGrid rowDifferences(const SurfaceGrid& grid);
    static SurfaceGrid crossDifferences(const SurfaceGrid& grid);
    // The truncated patch coefficients of 16 corner values (values, d/dt,
    // d/du, d2/dtdu at (0,0), (1,0), (0,1), (1,1)); coefficient i + 4j
    // belongs to t^i u^j.
    static void bicubicCoefficients(const double values[16], double coefficients[16]);

    // The colour of a surface height for the current results type.
    QColor surfaceColor(double height) const;
    // The current type's threshold in height units.
    double thresholdHeight() const;
    // The colour scale of a widget h pixels high: tick positions and texts
    // (bottom to top) and the two threshold marks.
    struct ColorScale {
        QVector<double> tickY;
        QStringList tickLabels;
        double upperMarkY = 0.0;
        double lowerMarkY = 0.0;
    };
    ColorScale colorScale(int height) const;

    // The per-type data of results type code 0, 6 or 8; null for other codes.
    struct TypeSurface {
        SurfaceGrid measured;
        double centreValue = 0.0;
        double range = -2147483648.0;
        SurfaceGrid heights;
        SurfaceGrid refined;
    };
    const TypeSurface* typeSurface(int resultsType) const;

    int gridSize() const { return gridRows; }
    int centreCell() const { return centreRow; }

    int resultsType = 0;
    int greyLevel = 0;
    int subdivisions = 40;

protected:
    void paintGL() override;

private:
    int typeIndex(int code) const;
    bool cellValue(int type, int cell, double& out) const;
    void fillGrid(int type);
    void drawSurface();
    void drawBoxAndLabels();
    void drawColorScale();

    DisplayUniformityResultsModel* m_model = nullptr;
    const double* thresholdRefs[3] = {nullptr, nullptr, nullptr};
    int gridRows = 3;
    int gridColumns = 3;
    int centreRow = 1;
    int centreColumn = 1;
    TypeSurface m_types[3];
    QVector<QColor> m_ramps[3];
};
