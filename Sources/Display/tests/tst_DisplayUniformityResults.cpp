/*
 * Checks the refined 3-D relief of a display uniformity measurement, the model that reads the
 * measured cells and the results page that loads saved measurements. The relief tests fill a
 * record in memory, read it through the model into a 3-D view and check heights, colours, scale
 * and drawn pixels. The page tests first write measurement files into the folder of their grid
 * size, then call onUpdateView(), which lists and loads them, and compare the model, the result
 * grid and the signals with the known cell values. Message boxes are closed by a polling helper,
 * so the tests run unattended.
 */
#include "ArdleStyleSliderWidget.h"
#include "Cxf3UniformityFile.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayUniformityResult3DView.h"
#include "DisplayUniformityResultsModel.h"
#include "DisplayUniformityResultsView.h"
#include "EditionFacts.h"
#include "GridWidget.h"
#include "LogText.h"
#include "MeasuredColorValue.h"
#include "TestEnvironment.h"
#include "UVPrimeColorValue.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "ModalToAnswer.h"
#include "PageChecks.h"

#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Each row is its own vector, so a test can change one node afterwards without touching the
// others.
SurfaceGrid gridOf(int rows, int columns, double value)
{
    return SurfaceGrid(rows, QVector<double>(columns, value));
}

// Every cell of an n x n grid measured in white: luminance Y, colour
// temperature K and a chromaticity that moves with the cell index.
void measureCells(DisplayUniformityInfo& record, int n, const QList<double>& luminances,
                  const QList<double>& temperatures, const QList<double>& blueShifts)
{
    // The grid size has to be in place before createUniformityPatches(), which is not given it as
    // an argument.
    record.gridSize = n;
    record.createUniformityPatches(1);
    // Lists may be shorter than the grid: cells past the end of the luminances get no measurement
    // at all, cells past the end of the temperatures get a colour without one, and a missing blue
    // shift counts as 0. Tests use this to get cells with values left out.
    for (int i = 0; i < n * n && i < luminances.size(); ++i) {
        const double y = luminances.at(i);
        const double shift = i < blueShifts.size() ? blueShifts.at(i) : 0.0;
        // Bound by reference so that the colour lands in the record and not in a copy. Only grey 0
        // is filled here; the other greys stay unmeasured.
        Quvx::Patch& white = record.uniformityPatches[i][0];
        // The shift changes Z alone, so a cell can be made bluer without changing its luminance.
        // With y = 80 and shift 0.2, Z is 1.289 x 80 = 103.12 in place of 87.12.
        white.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(0.9505 * y, y, (1.089 + shift) * y));
        Quvx::MeasuredColorValue* measured = nullptr;
        if (white.measuredColor(ILLUMINATION_EMISSIVE, measured) && i < temperatures.size())
            measured->setColorTemperature(temperatures.at(i));
    }
}

// Every grey of every cell measured; white of the middle cell is 100 x scale cd/m2.
void measureAllGreys(DisplayUniformityInfo& record, double scale)
{
    record.createUniformityPatches(1);
    for (int cell = 0; cell < record.uniformityPatches.size(); ++cell) {
        for (int grey : record.uniformityPatches[cell].keys()) {
            // Luminance falls by 2 % for each step of the index away from cell 4, so at scale 1
            // the white of cell 0 is 100 x 0.92 = 92. Cell 4 is the middle of a 3 x 3 grid; on a 5
            // x 5 grid it is the last cell of the first row, and cell 12 gets 84 x scale.
            const double y = (grey == 0 ? 100.0 : grey == 1 ? 21.0 : 5.0) * scale * (1.0 - 0.02 * std::abs(cell - 4));
            record.uniformityPatches[cell][grey].addMeasuredColor(
                ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(0.9505 * y, y, (1.089 + 0.01 * cell) * y));
        }
    }
}

// The record's cells saved under that name in the folder of its grid size.
QString saveAs(DisplayUniformityInfo& record, const QString& name)
{
    // The document is written under the file name it chose itself and then moved to the wanted
    // name, which lets a test decide the display name and date that the page will see. An empty
    // result means that creating, saving or moving failed; callers check for it.
    DisplayUniformityMeasurementModel measurement(&record);
    std::unique_ptr<Cxf3UniformityFile1_1> document(Cxf3UniformityFile1_1::create(3));
    if (!document || !document->saveAssetFile(measurement))
        return QString();
    const QString target = WorkspaceUtilities::displayUniformityMeasurementsFolder(record.gridSize) + name;
    // QFile::rename() does not overwrite, so a file left under this name would make the move fail.
    QFile::remove(target);
    return QFile::rename(document->fileName(), target) ? target : QString();
}

// The settings store of the edition's names.
std::unique_ptr<QSettings> settingsStore()
{
    // The names must be the ones the page stores under, or the tests would clear and read a
    // different store. Each call opens a new QSettings object; destroying it writes out its
    // pending changes, which is why the tests keep these objects in short scopes.
    EditionFacts* facts = EditionFacts::instance();
    return std::make_unique<QSettings>(facts ? facts->organizationName() : QCoreApplication::organizationName(),
                                       facts ? facts->applicationName() : QCoreApplication::applicationName());
}

// Counts (and closes) the message boxes that open while it lives.
class MessageBoxWatch
{
public:
    // The watch has to exist before the call that may open a box: a modal box runs its own event
    // loop inside that call, and only the timer firing in that loop gets it closed.
    MessageBoxWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer());
            // A box can still be found on a later tick after it was accepted, so the ones already
            // handled are remembered and each is counted once.
            if (box && !m_seen.contains(box)) {
                m_seen.insert(box);
                ++count;
                // Title and text are joined by a bar, so one comparison covers both, as in
                // "Error|Unable to load the measurements."
                texts << box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            }
        });
        m_timer.start(10);
    }
    int count = 0;
    QStringList texts;

private:
    QTimer m_timer;
    // The pointers serve only for comparison and are not followed after the box was accepted.
    QSet<QMessageBox*> m_seen;
};

// Colours are compared as "red,green,blue,alpha" text, so expected values can stand in the data
// tables and a failed comparison prints readable numbers.
QString rgb(const QColor& colour)
{
    return QStringLiteral("%1,%2,%3,%4").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

}

// One object runs all the tests, so the record, the view and the thresholds carry over from one
// test to the next. Each relief test therefore fills the record and builds a new view first, and a
// test that changes a threshold puts 10 back. Qt Test calls init() before every test and every
// data row.
class tst_DisplayUniformityResults : public QObject
{
    Q_OBJECT

    DisplayUniformityInfo record;
    std::unique_ptr<DisplayUniformityResultsModel> model;
    // Declared after the model it points to, so it is destroyed first.
    std::unique_ptr<DisplayUniformityResult3DView> view;
    // The view keeps the addresses of these three values, so writing to one takes effect at the
    // next colour or scale query without another call to the view. The first one belongs to
    // luminance (results type 0).
    double thresholds[3] = {10.0, 10.0, 10.0};

    void buildView(int n)
    {
        model = std::make_unique<DisplayUniformityResultsModel>(&record);
        view = std::make_unique<DisplayUniformityResult3DView>();
        view->setModel(model.get());
        view->setThresholdRefs(&thresholds[0], &thresholds[1], &thresholds[2]);
        view->setGridSize(n);
        // The surfaces are computed here and kept, so this comes last, once model and grid size
        // are set. A later change to the record shows only after another call.
        view->updateSurfaces();
    }

    // A 3 x 3 measurement whose centre is 100 cd/m2, 6500 K; the top-left
    // cell deviates most (80 cd/m2, 6000 K, the bluest).
    void buildThreeByThree()
    {
        measureCells(record, 3, {80, 95, 96, 97, 100, 98, 99, 101, 102},
                     {6000, 6450, 6460, 6470, 6500, 6520, 6530, 6540, 6550},
                     {0.2, 0.01, 0.02, 0.03, 0.0, 0.01, 0.02, 0.03, 0.04});
        buildView(3);
    }

private slots:
    void refinedSize_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("subdivisions");
        QTest::addColumn<int>("outRows");
        QTest::addColumn<int>("outColumns");
        // Each side has one point per node plus the subdivisions between neighbours: (n - 1) x
        // (subdivisions + 1) + 1, here 2 x 41 + 1 = 83.
        QTest::newRow("3x3 by 40") << 3 << 3 << 40 << 83 << 83;
        QTest::newRow("5x5 by 40") << 5 << 5 << 40 << 165 << 165;
        QTest::newRow("3x3 by 0 keeps the size") << 3 << 3 << 0 << 3 << 3;
        // Rows and columns differ, so a mix-up of the two shows: 1 x 3 + 1 = 4 rows and 3 x 3 + 1
        // = 10 columns.
        QTest::newRow("2x4 by 2") << 2 << 4 << 2 << 4 << 10;
    }

    void refinedSize()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, subdivisions);
        const SurfaceGrid out = DisplayUniformityResult3DView::refineSurface(gridOf(rows, columns, 1.0), subdivisions);
        QFETCH(int, outRows);
        QFETCH(int, outColumns);
        QCOMPARE(out.size(), outRows);
        for (const QVector<double>& row : out)
            QCOMPARE(row.size(), outColumns);
    }

    // Equal heights refine to a flat surface at the height truncated toward zero.
    void flatGridRefinesFlat_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("expected");
        QTest::newRow("7.8") << 7.8 << 7.0;
        // Truncation toward zero gives -3 where rounding down would give -4.
        QTest::newRow("-3.6") << -3.6 << -3.0;
        QTest::newRow("whole 12") << 12.0 << 12.0;
    }

    void flatGridRefinesFlat()
    {
        QFETCH(double, height);
        QFETCH(double, expected);
        const SurfaceGrid out = DisplayUniformityResult3DView::refineSurface(gridOf(3, 3, height), 7);
        // Seven subdivisions put eight steps in each cell: 2 x 8 + 1 = 17.
        QCOMPARE(out.size(), 17);
        for (const QVector<double>& row : out) {
            for (double value : row)
                QCOMPARE(value, expected);
        }
    }

    void noSubdivisionsTruncatesNodes()
    {
        const SurfaceGrid grid{{1.5, -2.7, 3.2}, {4.9, 0.4, -6.1}, {7.3, 8.8, -9.9}};
        const SurfaceGrid out = DisplayUniformityResult3DView::refineSurface(grid, 0);
        QCOMPARE(out.size(), 3);
        // Only the nodes that open a cell are compared. The last row and column are evaluated at
        // the far end of the last cell, so they are not bound to the truncated node height.
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j)
                QCOMPARE(out[i][j], std::trunc(grid[i][j]));
        }
    }

    // The centre node opens a cell, so it takes its truncated height.
    void centreNodeIsTruncated()
    {
        SurfaceGrid grid = gridOf(3, 3, 0.0);
        grid[1][1] = 1.9;
        const SurfaceGrid out = DisplayUniformityResult3DView::refineSurface(grid, 40);
        // With 40 subdivisions a node is 41 points from the next, so node (1,1) is at refined
        // index (41,41).
        QCOMPARE(out[41][41], 1.0);
        QCOMPARE(out[0][0], 0.0);
    }

    // A plane of whole slopes is reproduced exactly, up to the last row and
    // column, which are evaluated on the last cell at fraction 1.
    void planeIsReproducedToTheLastPoint()
    {
        SurfaceGrid grid = gridOf(3, 4, 0.0);
        for (int i = 0; i < 3; ++i) {
            // The slopes divide by b + 1 = 3 without remainder: one refined step adds 4 along a
            // row and takes 2 off down a column. All refined heights are then whole, so truncation
            // cannot blur the comparison.
            for (int j = 0; j < 4; ++j)
                grid[i][j] = 12.0 * j - 6.0 * i;
        }
        const int b = 2;
        const SurfaceGrid out = DisplayUniformityResult3DView::refineSurface(grid, b);
        QCOMPARE(out.size(), 7);
        QCOMPARE(out[0].size(), 10);
        for (int I = 0; I < 7; ++I) {
            for (int J = 0; J < 10; ++J)
                QVERIFY2(std::abs(out[I][J] - (12.0 * J - 6.0 * I) / (b + 1)) < 1e-9,
                         qPrintable(QStringLiteral("%1,%2: %3").arg(I).arg(J).arg(out[I][J])));
        }
    }

    // The patch matrix gives back the coefficients of a whole-numbered
    // bicubic polynomial from its corner values and derivatives.
    void coefficientsOfAPolynomial()
    {
        // Coefficient k belongs to t^i u^j with k = i + 4 j, so the entry at index 6, which is -3,
        // multiplies t^2 u. The result array uses the same order.
        const double c[16] = {3, -2, 5, 1, 4, 0, -3, 2, -1, 6, 2, -4, 2, 1, -2, 3};
        // Evaluates the polynomial at (t, u), or its first derivative in t, in u or in both, as dt
        // and du (0 or 1) ask.
        auto derivative = [&](double t, double u, int dt, int du) {
            double sum = 0.0;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    // Terms that vanish under the derivative are skipped and not multiplied by 0:
                    // at t = 0 the power t^-1 is infinite, and 0 times infinity would turn the sum
                    // into NaN.
                    if (i < dt || j < du)
                        continue;
                    const double ti = dt ? i * std::pow(t, i - 1) : std::pow(t, i);
                    const double uj = du ? j * std::pow(u, j - 1) : std::pow(u, j);
                    sum += c[i + 4 * j] * ti * uj;
                }
            }
            return sum;
        };
        const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const int orders[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        double values[16];
        for (int s = 0; s < 4; ++s) {
            // The input is four blocks of four: value, t derivative, u derivative and mixed
            // derivative, each over the corners (0,0), (1,0), (0,1), (1,1). The u derivative at
            // corner (1,0), for instance, is values[9].
            for (int k = 0; k < 4; ++k)
                values[4 * s + k] = derivative(corners[k][0], corners[k][1], orders[s][0], orders[s][1]);
        }
        double a[16];
        DisplayUniformityResult3DView::bicubicCoefficients(values, a);
        for (int k = 0; k < 16; ++k)
            QCOMPARE(a[k], c[k]);
    }

    void differences()
    {
        const SurfaceGrid grid{{1, 4, 9}, {2, 2, 8}};
        // Inner nodes take half the difference of their neighbours, end nodes the plain difference
        // to the one neighbour they have. For 1, 4, 9 that gives 4 - 1 = 3, (9 - 1) / 2 = 4 and 9
        // - 4 = 5.
        QCOMPARE(DisplayUniformityResult3DView::columnDifferences(grid), (SurfaceGrid{{3, 4, 5}, {0, 3, 6}}));
        QCOMPARE(DisplayUniformityResult3DView::rowDifferences(grid), (SurfaceGrid{{1, -2, -1}, {1, -2, -1}}));
        // The row differences of the column differences: 0 - 3, 3 - 4 and 6 - 5, the same in both
        // rows because there are only two.
        QCOMPARE(DisplayUniformityResult3DView::crossDifferences(grid), (SurfaceGrid{{-3, -1, 1}, {-3, -1, 1}}));
        // A single column or a single row has no neighbour to take a difference with, and the
        // result is an empty grid.
        QVERIFY(DisplayUniformityResult3DView::columnDifferences({{1}, {2}}).isEmpty());
        QVERIFY(DisplayUniformityResult3DView::rowDifferences({{1, 2, 3}}).isEmpty());
    }

    void centreCellIsLevelInTheMiddleColour_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<double>("centreValue");
        QTest::newRow("luminance") << 0 << "158,154,200,255" << 100.0;
        QTest::newRow("colour temperature") << 6 << "0,255,0,255" << 6500.0;
        QTest::newRow("u'v'") << 8 << "255,255,255,255" << 0.0;
    }

    void centreCellIsLevelInTheMiddleColour()
    {
        QFETCH(int, type);
        QFETCH(QString, middle);
        QFETCH(double, centreValue);
        buildThreeByThree();
        view->resultsType = type;
        const auto* surface = view->typeSurface(type);
        QVERIFY(surface);
        // Heights are deviations from the middle cell, so that cell is at 0 whatever its measured
        // value, and height 0 is within every threshold.
        QCOMPARE(surface->heights[1][1], 0.0);
        QVERIFY(std::abs(surface->centreValue - centreValue) < 1e-9);
        QCOMPARE(surface->refined.size(), 83);
        QCOMPARE(surface->refined[41][41], 0.0);
        QCOMPARE(rgb(view->surfaceColor(surface->refined[41][41])), middle);
    }

    // The top-left cell deviates most in every type: height -50 (luminance,
    // temperature lower) or +50 (u'v' distance), the ends of the ramp.
    void mostDeviatingCellReachesTheEnd_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<double>("range");
        // The deviation is scaled so that the largest one reaches 50: (80 - 100) / 20 x 50 = -50
        // for luminance, (6000 - 6500) / 500 x 50 = -50 for temperature. A distance has no sign,
        // so u'v' only goes up.
        QTest::newRow("luminance") << 0 << -50.0 << "63,0,125,255" << 20.0;
        QTest::newRow("colour temperature") << 6 << -50.0 << "255,63,0,255" << 500.0;
        // A range of -1 tells the test to leave the range unchecked.
        QTest::newRow("u'v'") << 8 << 50.0 << "25,25,25,255" << -1.0;
    }

    void mostDeviatingCellReachesTheEnd()
    {
        QFETCH(int, type);
        QFETCH(double, height);
        QFETCH(double, range);
        QFETCH(QString, colour);
        // The thresholds must be smaller than the ranges, or the ends would be painted in the
        // middle colour. u'v' distances are far below 1, so the third goes down to 0.
        thresholds[0] = thresholds[1] = 2.0;
        thresholds[2] = 0.0;
        buildThreeByThree();
        view->resultsType = type;
        const auto* surface = view->typeSurface(type);
        if (range > 0)
            QVERIFY(std::abs(surface->range - range) < 1e-9);
        QCOMPARE(surface->heights[0][0], height);
        QCOMPARE(surface->refined[0][0], height);
        QCOMPARE(rgb(view->surfaceColor(surface->refined[0][0])), colour);
        for (const auto& row : surface->heights) {
            for (double h : row)
                QVERIFY(std::abs(h) <= 50.0);
        }
        thresholds[0] = thresholds[1] = thresholds[2] = 10.0;
    }

    // Beyond the threshold the ramp starts at the colours next to the middle.
    void colourJustBeyondTheThreshold()
    {
        buildThreeByThree();
        view->resultsType = 0;
        thresholds[0] = 4.0; // 10 height units of a 20 cd/m2 range
        // A threshold is turned into a height by the same scaling as the cells: 4 / 20 x 50 = 10.
        QCOMPARE(view->thresholdHeight(), 10.0);
        QCOMPARE(rgb(view->surfaceColor(9.99)), QStringLiteral("158,154,200,255"));
        // The threshold itself still counts as within, so exactly 10 keeps the middle colour and
        // the ramp begins above it.
        QCOMPARE(rgb(view->surfaceColor(10.0)), QStringLiteral("158,154,200,255"));
        QCOMPARE(rgb(view->surfaceColor(10.4)), QStringLiteral("188,189,220,255"));
        QCOMPARE(rgb(view->surfaceColor(-10.4)), QStringLiteral("127,123,185,255"));
        QCOMPARE(rgb(view->surfaceColor(50.0)), QStringLiteral("252,251,253,255"));
        // Below -50 (a refined overshoot) the ramp is extrapolated and clamped.
        const QColor under = view->surfaceColor(-55.0);
        QVERIFY(under.red() < 63 && under.green() == 0 && under.blue() < 125);
        thresholds[0] = 10.0;
    }

    // A threshold at least the range paints everything and the whole bar in
    // the middle colour, with both marks at the ends of the bar.
    void thresholdCoveringTheRange()
    {
        buildThreeByThree();
        view->resultsType = 0;
        // 20 of a 20 cd/m2 range is height 50, the top of the scale, so no height of the surface
        // lies beyond it.
        thresholds[0] = 20.0;
        const auto* surface = view->typeSurface(0);
        for (const auto& row : surface->refined) {
            for (double h : row)
                QCOMPARE(rgb(view->surfaceColor(h)), QStringLiteral("158,154,200,255"));
        }
        for (double h = -50.0; h <= 50.0; h += 0.5)
            QCOMPARE(rgb(view->surfaceColor(h)), QStringLiteral("158,154,200,255"));
        const auto scale = view->colorScale(300);
        // The bar leaves 20 pixels free at either end, so at a height of 300 it runs from 20 to
        // 280, and the marks sit on those ends.
        QVERIFY(std::abs(scale.upperMarkY - 20.0) < 1e-3);
        QVERIFY(std::abs(scale.lowerMarkY - 280.0) < 1e-3);
        thresholds[0] = 10.0;
    }

    // Ticks, their texts and the marks follow the results type.
    void colourScaleFollowsTheType()
    {
        buildThreeByThree();
        view->resultsType = 0;
        auto scale = view->colorScale(340);
        // At a height of 340 the middle is at 170 and each half is 150 long. Positions run from
        // the bottom up to match the rising labels: centre minus range first, centre plus range
        // last.
        QCOMPARE(scale.tickY, (QVector<double>{320, 245, 170, 95, 20}));
        QCOMPARE(scale.tickLabels, (QStringList{"80", "90", "100", "110", "120"}));
        // Ten of a range of 20 is half of the upper part: 170 - 150 x 10 / 20 = 95.
        QCOMPARE(scale.upperMarkY, 95.0); // threshold 10 of range 20
        QCOMPARE(scale.lowerMarkY, 245.0);
        view->resultsType = 6;
        scale = view->colorScale(340);
        QCOMPARE(scale.tickLabels, (QStringList{"6000", "6250", "6500", "6750", "7000"}));
        // The same threshold of 10 covers little of a 500 K range, so the mark is 3 pixels above
        // the middle, at 167.
        QCOMPARE(scale.upperMarkY, 170.0 - 150.0 * 10.0 / 500.0);
    }

    void fiveByFiveGrid()
    {
        QList<double> luminances;
        // Cell 12 is the middle with 100, and cells 0 and 24 are lowest with 88, which gives the
        // range of 12.
        for (int i = 0; i < 25; ++i)
            luminances << 100.0 - std::abs(i - 12);
        measureCells(record, 5, luminances, {}, {});
        buildView(5);
        QCOMPARE(view->centreCell(), 2);
        const auto* surface = view->typeSurface(0);
        QCOMPARE(surface->centreValue, 100.0);
        QCOMPARE(surface->range, 12.0);
        QCOMPARE(surface->heights[2][2], 0.0);
        QCOMPARE(surface->heights[0][0], -50.0);
        QCOMPARE(surface->refined.size(), 165);
        QCOMPARE(surface->refined[0].size(), 165);
        // Node (2,2) lies two cells of 41 steps in, hence index 82.
        QCOMPARE(surface->refined[82][82], 0.0);
    }

    // A cell without a measurement stops the filling of that grid: the cells
    // after it stay 0 and centre and range keep their earlier values.
    void failingCellStopsTheFilling()
    {
        buildThreeByThree();
        const double range = view->typeSurface(0)->range;
        // Cells are numbered row by row, so cell 5 is row 1, column 2. An empty patch makes
        // reading it fail, while the middle cell, read just before, is still filled in.
        record.uniformityPatches[5][0] = Quvx::Patch();
        view->updateSurfaces();
        const auto* surface = view->typeSurface(0);
        QCOMPARE(surface->measured[1][1], 100.0);
        QCOMPARE(surface->measured[1][2], 0.0);
        QCOMPARE(surface->measured[2][2], 0.0);
        QCOMPARE(surface->range, range);
        QCOMPARE(surface->centreValue, 100.0);
    }

    // All cells equal: the surface lies flat in the middle colour.
    void noSpreadLiesFlat()
    {
        measureCells(record, 3, {90, 90, 90, 90, 90, 90, 90, 90, 90}, {}, {});
        buildView(3);
        const auto* surface = view->typeSurface(0);
        // With a range of 0 there is nothing to scale by; the heights still have to come out as 0,
        // and each tick label shows the common value.
        QCOMPARE(surface->range, 0.0);
        for (const auto& row : surface->refined) {
            for (double h : row)
                QCOMPARE(h, 0.0);
        }
        QCOMPARE(rgb(view->surfaceColor(0.0)), QStringLiteral("158,154,200,255"));
        QCOMPARE(view->colorScale(300).tickLabels, (QStringList{"90", "90", "90", "90", "90"}));
    }

    // ---- the results step ----

    void init()
    {
        QDir folder(WorkspaceUtilities::displayUniformityMeasurementsFolder(3));
        for (const QString& name : folder.entryList({QStringLiteral("*.duxf")}, QDir::Files))
            folder.remove(name);
    }

    void modelValues()
    {
        // Only the first five cells get a temperature, which leaves cell 7 for the failing
        // temperature query below.
        measureCells(record, 3, {80, 95, 96, 97, 100, 98, 99, 101, 102}, {6000, 6450, 6460, 6470, 6500},
                     {0.2, 0.01, 0.02, 0.03, 0.0, 0.01, 0.02, 0.03, 0.04});
        DisplayUniformityResultsModel results(&record);
        double value = -1.0;
        QVERIFY(results.luminance(0, 0, value));
        QCOMPARE(value, 80.0);
        QVERIFY(results.colorTemperature(4, 0, value));
        QCOMPARE(value, 6500.0);
        // Cell 0 against the middle cell, u'v' from the XYZ values.
        auto uv = [](double x, double y, double z) {
            // u' = 4X / (X + 15Y + 3Z) and v' = 9Y / (X + 15Y + 3Z), worked out here independently
            // of the model. Cell 0 has shift 0.2, hence Z = 1.289 Y, while the middle cell has
            // none.
            const double d = x + 15 * y + 3 * z;
            return QPointF(4 * x / d, 9 * y / d);
        };
        const QPointF cell = uv(0.9505 * 80, 80, 1.289 * 80);
        const QPointF reference = uv(0.9505 * 100, 100, 1.089 * 100);
        QVERIFY(results.deltaUV(0, 0, value));
        QVERIFY(std::abs(value - std::hypot(cell.x() - reference.x(), cell.y() - reference.y())) < 1e-12);
        QVERIFY(results.deltaUV(4, 0, value));
        QCOMPARE(value, 0.0);
        // Outside the list, a grey without a measurement, a cell without a temperature.
        value = -1.0;
        QVERIFY(!results.luminance(9, 0, value));
        QCOMPARE(value, 0.0);
        value = -1.0;
        QVERIFY(!results.luminance(0, 1, value));
        QCOMPARE(value, 0.0);
        QVERIFY(!results.colorTemperature(7, 0, value));
        QCOMPARE(value, 0.0);
        QVERIFY(!results.deltaUV(-1, 0, value));
        // Without the reference cell's value no distance can be given.
        record.uniformityPatches[4][0] = Quvx::Patch();
        value = -1.0;
        QVERIFY(!results.deltaUV(0, 0, value));
        QCOMPARE(value, 0.0);
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Failed to get UV from base patch")));
        QVERIFY(!results.referenceUV(0, value, value));
    }

    // With no stored keys all three sliders show 10, the grid compares
    // against 10 and the values reach the store only when the page goes.
    void firstUseThresholds()
    {
        {
            std::unique_ptr<QSettings> store = settingsStore();
            // Empties the whole store of these names, not only the threshold keys. The block ends
            // at once so that the change is written before the page reads its values.
            store->clear();
        }
        DisplayUniformityInfo shown;
        shown.displayName = QStringLiteral("Studio");
        measureAllGreys(shown, 1.0);
        QVERIFY(!saveAs(shown, QStringLiteral("uni_Studio_20250101_100000.duxf")).isEmpty());
        DisplayUniformityResultsModel results(&shown);
        auto page = std::make_unique<DisplayUniformityResultsView>(&results);
        QCOMPARE(page->_deltaLThresholdSlider->data(), 10.0f);
        QCOMPARE(page->_deltaEThresholdSlider->data(), 10.0f);
        QCOMPARE(page->_deltaEabThresholdSlider->data(), 10.0f);
        QCOMPARE(page->luminanceThreshold(), 10.0);
        page->onUpdateView();
        QVERIFY(page->resultGrid());
        // The grid holds whole numbers, while the sliders deliver floats.
        QCOMPARE(page->resultGrid()->luminanceThreshold, 10);
        QCOMPARE(page->resultGrid()->deltaEThreshold, 10);
        QCOMPARE(page->resultGrid()->deltaEabThreshold, 10);
        QCOMPARE(page->kinds(), (QList<int>{0, 2}));

        // The Delta E slider at 3 with luminance chosen: the grid is rebuilt
        // with 3, nothing is stored until the page is destroyed.
        GridWidget* before = page->resultGrid();
        page->_deltaEThresholdSlider->setData(3.0f);
        // The signal is emitted by hand so that the page reacts as it does to a change of the
        // slider.
        emit page->_deltaEThresholdSlider->dataChanged(3.0f);
        QVERIFY(page->resultGrid() != before);
        QCOMPARE(page->resultGrid()->deltaEThreshold, 3);
        QCOMPARE(page->resultGrid()->kinds(), (QList<int>{0, 2}));
        {
            std::unique_ptr<QSettings> store = settingsStore();
            QVERIFY(!store->contains(QStringLiteral("UniformityThresholdDeltaE")));
        }
        // Destroying the page is what stores the thresholds, so the store is opened again only
        // after this. All three keys are written, including the two sliders that nobody moved.
        page.reset();
        std::unique_ptr<QSettings> store = settingsStore();
        QCOMPARE(store->value(QStringLiteral("UniformityThresholdDeltaE")).toDouble(), 3.0);
        QCOMPARE(store->value(QStringLiteral("UniformityThresholdDeltaL")).toDouble(), 10.0);
        QCOMPARE(store->value(QStringLiteral("UniformityThresholdDeltaEab")).toDouble(), 10.0);
    }

    // Three matching files: the last one listed is loaded; the hidden file
    // slider shows 1 to 3 at 3.
    void thirdOfThreeMatchingFilesIsLoaded()
    {
        DisplayUniformityInfo writer;
        writer.displayName = QStringLiteral("Studio");
        for (int i = 1; i <= 3; ++i) {
            // The scale marks the file: the white of the middle cell is 100, 200 or 300, so the
            // luminance read later tells which file was loaded.
            measureAllGreys(writer, i);
            QVERIFY(!saveAs(writer, QStringLiteral("uni_Studio_2025010%1_100000.duxf").arg(i)).isEmpty());
        }
        DisplayUniformityInfo shown;
        shown.displayName = QStringLiteral("Studio");
        DisplayUniformityResultsModel results(&shown);
        DisplayUniformityResultsView page(&results);
        QSignalSpy green(&page, &DisplayUniformityResultsView::sgWorkflowStepSetGreen);
        page.onUpdateView();
        QCOMPARE(page.fileList().size(), 3);
        double y = 0.0;
        QVERIFY(results.luminance(4, 0, y));
        QVERIFY(std::abs(y - 300.0) < 1e-6);
        // The slider counts from 1, while onLoadFileDataChanged() takes an index from 0.
        QCOMPARE(page._loadFileAsw->lowerLimit(), 1.0f);
        QCOMPARE(page._loadFileAsw->upperLimit(), 3.0f);
        QCOMPARE(page._loadFileAsw->data(), 3.0f);
        QCOMPARE(green.count(), 1);
        QCOMPARE(green.at(0).at(0).value<eWorkflowStep>(), eWorkflowStep::DisplayUniformityMeasurement);
        QCOMPARE(green.at(0).at(1).toBool(), true);
        QCOMPARE(page._displayNameLabel->text(), QStringLiteral("Studio"));
    }

    // Names are matched as substrings: another display whose name holds
    // this one matches; an empty name matches every file of the grid size.
    void displayNamesMatchAsSubstrings_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("Studio") << "Studio"
                                << QStringList{"uni_Studio Pro_20250101_100000.duxf", "uni_Studio_20250102_100000.duxf"};
        QTest::newRow("Studio Pro") << "Studio Pro" << QStringList{"uni_Studio Pro_20250101_100000.duxf"};
        QTest::newRow("empty") << ""
                               << QStringList{"uni_Office_20250103_100000.duxf", "uni_Studio Pro_20250101_100000.duxf",
                                              "uni_Studio_20250102_100000.duxf"};
        // Matching respects upper and lower case. With nothing found the slider's upper limit is
        // 0, and no message appears.
        QTest::newRow("case differs") << "studio" << QStringList{};
    }

    void displayNamesMatchAsSubstrings()
    {
        QFETCH(QString, display);
        DisplayUniformityInfo writer;
        // The record has no display name, so whatever is listed was matched by its file name.
        measureAllGreys(writer, 1.0);
        for (const char* name : {"uni_Studio Pro_20250101_100000.duxf", "uni_Studio_20250102_100000.duxf",
                                 "uni_Office_20250103_100000.duxf"})
            QVERIFY(!saveAs(writer, QString::fromLatin1(name)).isEmpty());
        DisplayUniformityInfo shown;
        shown.displayName = display;
        DisplayUniformityResultsModel results(&shown);
        DisplayUniformityResultsView page(&results);
        MessageBoxWatch boxes;
        page.onUpdateView();
        QFETCH(QStringList, listed);
        QStringList files = page.fileList();
        // Sorted because this test checks which files are listed, not their order.
        files.sort();
        QCOMPARE(files, listed);
        QCOMPARE(page._loadFileAsw->upperLimit(), float(listed.size()));
        QCOMPARE(boxes.count, 0);
    }

    // A file that goes between listing and loading: no message, no signal,
    // the record as it was.
    void fileDeletedBeforeLoadingGivesNoMessage()
    {
        DisplayUniformityInfo writer;
        writer.displayName = QStringLiteral("Studio");
        measureAllGreys(writer, 1.0);
        QVERIFY(!saveAs(writer, QStringLiteral("uni_Studio_20250101_100000.duxf")).isEmpty());
        measureAllGreys(writer, 2.0);
        const QString second = saveAs(writer, QStringLiteral("uni_Studio_20250102_100000.duxf"));
        QVERIFY(!second.isEmpty());

        DisplayUniformityInfo shown;
        shown.displayName = QStringLiteral("Studio");
        DisplayUniformityResultsModel results(&shown);
        DisplayUniformityResultsView page(&results);
        page.onUpdateView();
        QVERIFY(QFile::remove(second));
        // Gives the record values that neither file holds (middle white 500 against 100 and 200),
        // so an unwanted load would show. The spy is created after the first load for the same
        // reason: it must count only what follows.
        measureAllGreys(shown, 5.0);
        QSignalSpy green(&page, &DisplayUniformityResultsView::sgWorkflowStepSetGreen);
        MessageBoxWatch boxes;
        // Index 1 is the second file, which is still in the page's list though it is gone from the
        // disk.
        page.onLoadFileDataChanged(1);
        // Long enough for the watch's 10 ms timer to run and notice a box, so that a count of 0
        // means something.
        QTest::qWait(30);
        QCOMPARE(boxes.count, 0);
        QCOMPARE(green.count(), 0);
        double y = 0.0;
        QVERIFY(results.luminance(4, 0, y));
        QVERIFY(std::abs(y - 500.0) < 1e-6);
        // An index outside the list is ignored.
        page.onLoadFileDataChanged(2);
        page.onLoadFileDataChanged(-1);
        QCOMPARE(green.count(), 0);
    }

    // A file that cannot be read: the message (after the file layer's own
    // for a document that is no CxF), the step not green, the cells kept.
    void unreadableFileIsReported_data()
    {
        QTest::addColumn<bool>("cxf");
        QTest::addColumn<int>("boxCount");
        // The first box comes from the file layer, the second from the page. The 5 x 5 file is a
        // readable document, so only the page objects to it.
        QTest::newRow("truncated document") << false << 2;
        QTest::newRow("a 5x5 measurement") << true << 1;
    }

    void unreadableFileIsReported()
    {
        QFETCH(bool, cxf);
        QFETCH(int, boxCount);
        const QString path = WorkspaceUtilities::displayUniformityMeasurementsFolder(3)
                             + QStringLiteral("uni_Studio_20250101_100000.duxf");
        if (cxf) {
            DisplayUniformityInfo writer;
            writer.gridSize = 5;
            measureAllGreys(writer, 1.0);
            const QString saved = saveAs(writer, QStringLiteral("uni_Studio_20250101_100000.duxf"));
            QVERIFY(!saved.isEmpty());
            // A valid 5 x 5 measurement is moved into the 3 x 3 folder, where the page will find
            // it for a 3 x 3 record.
            QVERIFY(QFile::rename(saved, path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Ends in the middle of a tag, so it cannot be parsed as XML.
            file.write("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Res");
        }
        DisplayUniformityInfo shown;
        shown.displayName = QStringLiteral("Studio");
        measureAllGreys(shown, 4.0);
        DisplayUniformityResultsModel results(&shown);
        DisplayUniformityResultsView page(&results);
        QSignalSpy green(&page, &DisplayUniformityResultsView::sgWorkflowStepSetGreen);
        MessageBoxWatch boxes;
        page.onUpdateView();
        QTRY_COMPARE(boxes.count, boxCount);
        QCOMPARE(boxes.texts.last(), QStringLiteral("Error|Unable to load the measurements."));
        // The step is reported once even on failure, with false as its second argument.
        QCOMPARE(green.count(), 1);
        QCOMPARE(green.at(0).at(1).toBool(), false);
        double y = 0.0;
        QVERIFY(results.luminance(4, 0, y));
        QVERIFY(std::abs(y - 400.0) < 1e-6);
        QVERIFY(page.resultGrid());
        QFile::remove(WorkspaceUtilities::displayUniformityMeasurementsFolder(5)
                      + QStringLiteral("uni_Studio_20250101_100000.duxf"));
    }

    // The results type decides the grid's lines; grey choice and the 3-D
    // page follow the choices.
    void choicesDriveGridAndRelief()
    {
        DisplayUniformityInfo writer;
        writer.displayName = QStringLiteral("Studio");
        measureAllGreys(writer, 1.0);
        QVERIFY(!saveAs(writer, QStringLiteral("uni_Studio_20250101_100000.duxf")).isEmpty());
        DisplayUniformityInfo shown;
        shown.displayName = QStringLiteral("Studio");
        DisplayUniformityResultsModel results(&shown);
        DisplayUniformityResultsView page(&results);
        QCOMPARE(page._cbGreyLevels->count(), 3);
        QCOMPARE(page._cbGreyLevels->itemText(1), QStringLiteral("Gray(127, 127, 127)"));
        QCOMPARE(page._cbResultsType->count(), 3);
        QCOMPARE(page._cbResultsType->itemText(1), QString::fromUtf8("\u2206E (2000)"));
        // The entries carry the results type as item data, which differs from their position: the
        // entry at index 2 stands for type 8. The activated slots take the position, while the 3-D
        // view is given the type.
        QCOMPARE(page._cbResultsType->itemData(2).toInt(), 8);
        page.onUpdateView();

        page.on__cbResultsType_activated(1);
        QCOMPARE(page.resultGrid()->kinds(), (QList<int>{6, 7}));
        page.on__cbResultsType_activated(2);
        QCOMPARE(page.resultGrid()->kinds(), (QList<int>{8, 9}));
        page.on__cbGreyLevels_activated(2);
        QCOMPARE(page.resultGrid()->greyLevel, 2);

        page.on__dataGrid3DButton_toggled(true);
        QCOMPARE(page.displayMode(), 1);
        QCOMPARE(page._stackedWidget->currentWidget(), page._dataGrid3DPage);
        QCOMPARE(page._dataGrid3DView->resultsType, 8);
        QCOMPARE(page._dataGrid3DView->greyLevel, 2);
        double y = 0.0;
        QVERIFY(results.luminance(4, 2, y));
        // The view keeps a surface for each type whichever one is shown. The luminance surface
        // must therefore follow the chosen grey 2 even while type 8 is selected.
        QCOMPARE(page._dataGrid3DView->typeSurface(0)->centreValue, y);
        page.on__dataGridButton_toggled(true);
        QCOMPARE(page.displayMode(), 0);
        QCOMPARE(page._stackedWidget->currentWidget(), page._dataGridPage);
        QVERIFY(!page._dataGrid3DButton->isChecked());
    }

    void measuredCellsShowTheirTextsWhole_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("scale");
        // The second number is the position in the results type box (0 to 2), not the type used in
        // the relief tests. Scale 1.57 makes the brightest white 157 cd/m2, scale 10 makes it
        // 1000, which needs one more digit.
        QTest::newRow("3x3, luminance, 157 cd/m2") << 3 << 0 << 1.57;
        QTest::newRow("3x3, luminance, 1000 cd/m2") << 3 << 0 << 10.0;
        QTest::newRow("3x3, Delta E (2000)") << 3 << 1 << 1.57;
        QTest::newRow("3x3, Delta Eab") << 3 << 2 << 1.57;
        QTest::newRow("5x5, luminance, 157 cd/m2") << 5 << 0 << 1.57;
        QTest::newRow("5x5, luminance, 1000 cd/m2") << 5 << 0 << 10.0;
        QTest::newRow("5x5, Delta E (2000)") << 5 << 1 << 1.57;
        QTest::newRow("5x5, Delta Eab") << 5 << 2 << 1.57;
    }

    // The results step as the first window size gives it room: every
    // measured cell shows its lines whole.
    void measuredCellsShowTheirTextsWhole()
    {
        QFETCH(int, n);
        QFETCH(int, type);
        QFETCH(double, scale);
        DisplayUniformityInfo writer;
        writer.displayName = QStringLiteral("Studio");
        writer.setGridSizeIndex(n == 5 ? 1 : 0);
        measureAllGreys(writer, scale);
        const QString saved = saveAs(writer, QStringLiteral("uni_Studio_20250101_100000.duxf"));
        QVERIFY(!saved.isEmpty());
        // init() does not empty the 5 x 5 folder, and a failed check returns from the middle of
        // the test, so the file is removed by a guard that runs on every way out.
        const auto removeSaved = qScopeGuard([&saved] { QFile::remove(saved); });
        const PalimorTest::ProgramStyleSheet look;
        QVERIFY(look.loaded);
        DisplayUniformityInfo shown;
        shown.displayName = QStringLiteral("Studio");
        shown.setGridSizeIndex(n == 5 ? 1 : 0);
        shown.createUniformityPatches(1);
        DisplayUniformityResultsModel results(&shown);
        // The step area sets the page's geometry, whatever its layout asks for.
        QWidget stepArea;
        stepArea.resize(982, 560);
        DisplayUniformityResultsView page(&results, &stepArea);
        page.setGeometry(stepArea.rect());
        MessageBoxWatch boxes;
        stepArea.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stepArea));
        page.onUpdateView();
        page.on__cbResultsType_activated(type);
        QVERIFY(page.resultGrid());
        // Lets pending layout and resize events run, so that the cells have their final sizes
        // before the texts are measured against them.
        QCoreApplication::processEvents();
        QCOMPARE(boxes.count, 0);
        // The page must still have the size it was given; a page grown to suit its layout would
        // make the check for cut texts meaningless.
        QCOMPARE(page.size(), QSize(982, 560));
        QCOMPARE(page.resultGrid()->gridLayout()->count(), n * n);
        const QStringList cut = PalimorTest::cutWidgets(&stepArea, page.resultGrid());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // Drawn under the X server's GL: background, the relief in its middle
    // colour (threshold above the range) and the frame.
    void drawsTheRelief()
    {
        buildThreeByThree();
        // Above the range of 20, so the whole relief has one known colour that can be counted by
        // exact pixel value.
        thresholds[0] = 30.0;
        view->resize(500, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Drawn now: a window can be exposed before its first paint, and the
        // grab reads what was drawn last.
        view->updateGL();
        const QImage image = view->grabFrameBuffer();
        // Put back as soon as the image is taken, so that a failing check below does not leave 30
        // for the tests that follow.
        thresholds[0] = 10.0;
        QVERIFY(!image.isNull());
        int background = 0, relief = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel == qRgb(100, 100, 100))
                    ++background;
                else if (pixel == qRgb(158, 154, 200))
                    ++relief;
            }
        }
        // A lower bound out of 500 x 400 = 200000 pixels is enough to show that both parts were
        // drawn, without depending on the exact outline of the relief.
        QVERIFY2(background > 1000, qPrintable(QString::number(background)));
        QVERIFY2(relief > 1000, qPrintable(QString::number(relief)));
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
PALIMOR_TEST_MAIN(tst_DisplayUniformityResults)
#include "tst_DisplayUniformityResults.moc"
