// The uniformity correction on synthetic panels: a native primary matrix, a
// black level and per-cell, per-channel efficiencies, measured as the
// calibration library hands them over.

#include "TestEnvironment.h"
#include "UniformityModel.h"

#include <QtTest>

#include <cmath>
#include <functional>

using namespace Quartzel::DisplayUniformity;

namespace {

// XYZ of the native red, green and blue (columns) at full drive, cd/m².
Matrix3 panelPrimaries()
{
    Matrix3 m;
    // Stored row by row as X, Y and Z. The middle row adds up to 250, the luminance of full white
    // before black is added.
    m.m = {95.0, 52.0, 33.0, 48.0, 180.0, 22.0, 2.0, 20.0, 170.0};
    return m;
}

// Added to whatever the panel emits, so the exact checks below hold only if black is taken off the
// reference patches and the cells alike.
const Triple Black{0.3, 0.32, 0.35};

using Efficiency = std::function<Triple(int row, int column)>;

// A simulated panel of three by three equal cells unless a test changes it. Its channels answer
// linearly, so drive 128 gives 128/255 of full light, about 0.502.
struct Panel {
    int rows = 3;
    int columns = 3;
    Efficiency efficiency = [](int, int) { return Triple{1.0, 1.0, 1.0}; };
    // The matrix the channels are driven through while the patches are shown.
    Matrix3 pipeline = Matrix3::identity();

    // What the panel emits for a drive (0-255) at a cell's efficiencies.
    Triple emitted(const Triple& drive, const Triple& efficiency) const
    {
        // The order matters: the pipeline matrix mixes the drives first, then each native channel
        // is weakened by its efficiency. The factors under test act at this second place, so
        // multiplying an efficiency by a factor simulates the corrected panel.
        const Triple linear = pipeline.apply({drive[0] / 255.0, drive[1] / 255.0, drive[2] / 255.0});
        const Triple weighted{linear[0] * efficiency[0], linear[1] * efficiency[1], linear[2] * efficiency[2]};
        const Triple xyz = panelPrimaries().apply(weighted);
        return {xyz[0] + Black[0], xyz[1] + Black[1], xyz[2] + Black[2]};
    }
    // Measured at efficiency 1 whatever the cells are like, so a cell's efficiencies are also its
    // ratios to the reference white. The grey matches no kind in fromReference() and should change
    // nothing. refusals() removes and alters patches by their place in this list, so the order has
    // to stay.
    std::vector<Patch> reference() const
    {
        std::vector<Patch> patches;
        for (const Triple& drive : {Triple{0, 0, 0}, Triple{255, 0, 0}, Triple{0, 255, 0}, Triple{0, 0, 255},
                                    Triple{255, 255, 255}, Triple{128, 128, 128}})
            patches.push_back({drive, emitted(drive, {1.0, 1.0, 1.0})});
        return patches;
    }
    // Centres lie half a cell in from the edges: three rows give 1/6, 1/2 and 5/6. Positions
    // nearer the edge than that are extrapolated by the model.
    double rowCentre(int row) const { return (2.0 * row + 1.0) / (2.0 * rows); }
    double columnCentre(int column) const { return (2.0 * column + 1.0) / (2.0 * columns); }
    UniformityMeasurements measure() const
    {
        // Each cell gives a new value that replaces the last. The cells go in row by row, the
        // order cellFactors() uses.
        UniformityMeasurements measured = UniformityMeasurements::fromReference(reference());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                measured = measured.withCell({{Triple{255, 255, 255}, emitted({255, 255, 255}, efficiency(r, c))}},
                                             rowCentre(r), columnCentre(c));
        return measured;
    }
};

// With the reference measured at efficiency 1 this is the ratio every cell is brought down to, so
// the factor expected for an efficiency e is this value divided by e.
double smallestEfficiency(const Panel& panel)
{
    double smallest = 1e9;
    for (int r = 0; r < panel.rows; ++r)
        for (int c = 0; c < panel.columns; ++c)
            for (double e : panel.efficiency(r, c))
                smallest = std::min(smallest, e);
    return smallest;
}

Pair chromaticityOf(const Triple& xyz)
{
    const double sum = xyz[0] + xyz[1] + xyz[2];
    return {xyz[0] / sum, xyz[1] / sum};
}

// Gives 0 when the step ends normally, a number no Status has, so a refusal that fails to come
// shows up as a mismatch. Other exceptions pass through.
int statusOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Refusal& refusal) {
        return refusal.status;
    }
    return 0;
}

}

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name. Every test builds its own panel, so none depends on the order they run
// in.
class UniformityModelTest : public QObject
{
    Q_OBJECT

private slots:
    void uniformPanelNeedsNoCorrection();
    void darkCornerReducesTheRest();
    void centresReproduceTheMeasuredRatios();
    void edgesAreExtrapolatedAndClamped();
    void chosenWhiteMovesTheReference();
    void calibratedPipelineIsTakenBack();
    void rampsTakeTheReferenceCellsWhite();
    void headroomIsSpentOnTheCorrection_data();
    void headroomIsSpentOnTheCorrection();
    void refusals_data();
    void refusals();
    void standardWhites();
};

void UniformityModelTest::uniformPanelNeedsNoCorrection()
{
    // Cells and reference emit the same white, so every ratio is 1 and so is every factor.
    const UniformityModel model = UniformityModel::build(Panel().measure(), WhiteTarget());
    for (const Triple& factors : model.cellFactors())
        for (double f : factors)
            QVERIFY(std::fabs(f - 1.0) < 1e-9);
    // Positions 0 and 1 lie beyond the outer centres; extrapolating equal factors has to give the
    // same value again.
    for (double position : {0.0, 0.37, 1.0})
        for (double f : model.factorsAt(position, 1.0 - position))
            QVERIFY(std::fabs(f - 1.0) < 1e-9);
    QVERIFY(std::fabs(model.luminanceScale() - 1.0) < 1e-9);
}

void UniformityModelTest::darkCornerReducesTheRest()
{
    Panel panel;
    // The smallest ratio is 0.9, in cell 0. That cell keeps its full drive while the other eight
    // are lowered to match it.
    panel.efficiency = [](int r, int c) { return r == 0 && c == 0 ? Triple{0.9, 0.9, 0.9} : Triple{1.0, 1.0, 1.0}; };
    const UniformityModel model = UniformityModel::build(panel.measure(), WhiteTarget());
    const std::vector<Triple>& factors = model.cellFactors();
    for (size_t i = 0; i < factors.size(); ++i)
        for (double f : factors[i]) {
            QVERIFY(f <= 1.0);
            QVERIFY2(std::fabs(f - (i == 0 ? 1.0 : 0.9)) < 1e-9, qPrintable(QString::number(i)));
        }
    // Eight cells fall to 0.9 of their luminance and one keeps all of it: 8.2 / 9, about 0.911.
    QVERIFY(std::fabs(model.luminanceScale() - (0.9 * 8 + 1.0) / 9) < 1e-9);
}

void UniformityModelTest::centresReproduceTheMeasuredRatios()
{
    // Five rows and four columns, so that a swap of rows and columns in the index would not go
    // unnoticed.
    Panel panel;
    panel.rows = 5;
    panel.columns = 4;
    // Darker towards the corners, each channel a little differently.
    panel.efficiency = [](int r, int c) {
        // The distance from the middle of the panel, scaled to 1 at the corners: hypot(2, 1.5) is
        // 2.5. A corner therefore has efficiencies 0.90, 0.92 and 0.88, and the third channel
        // there sets the smallest ratio. In row 2, column 1 the distance is 0.5 / 2.5 = 0.2, which
        // gives that channel 0.976 and a factor of 0.88 / 0.976, about 0.902.
        const double d = std::hypot(r - 2.0, c - 1.5) / std::hypot(2.0, 1.5);
        return Triple{1.0 - 0.10 * d * d, 1.0 - 0.08 * d * d, 1.0 - 0.12 * d};
    };
    const UniformityModel model = UniformityModel::build(panel.measure(), WhiteTarget());
    const double smallest = smallestEfficiency(panel);
    for (int r = 0; r < panel.rows; ++r)
        for (int c = 0; c < panel.columns; ++c) {
            const Triple f = model.factorsAt(panel.rowCentre(r), panel.columnCentre(c));
            const Triple e = panel.efficiency(r, c);
            for (size_t k = 0; k < 3; ++k) {
                QVERIFY2(std::fabs(f[k] - smallest / e[k]) < 1e-9, qPrintable(QStringLiteral("%1 %2 %3").arg(r).arg(c).arg(k)));
                // Corrected, every cell and channel gives the same amount.
                QVERIFY(std::fabs(f[k] * e[k] - smallest) < 1e-9);
            }
        }
    // Between centres: bilinear.
    const Triple a = model.factorsAt(panel.rowCentre(1), panel.columnCentre(2));
    const Triple b = model.factorsAt(panel.rowCentre(2), panel.columnCentre(2));
    // Row centres 0.3 and 0.5 meet at 0.4, where the weight is one half and the factor is the
    // plain mean of the two.
    const Triple middle = model.factorsAt((panel.rowCentre(1) + panel.rowCentre(2)) / 2, panel.columnCentre(2));
    for (size_t k = 0; k < 3; ++k)
        QVERIFY(std::fabs(middle[k] - (a[k] + b[k]) / 2) < 1e-12);
}

void UniformityModelTest::edgesAreExtrapolatedAndClamped()
{
    // One row of three columns: interpolation runs across only, and the row position must have no
    // influence.
    Panel panel;
    panel.rows = 1;
    panel.columns = 3;
    // Brightest at the left: the factors at the centres 1/6, 1/2, 5/6 are 0.8, 0.9, 1.
    panel.efficiency = [](int, int c) {
        // The efficiencies 1.25, 1.11 and 1 lie at or above the reference, so the smallest ratio
        // is 1 and each factor is 1 / e, a straight line across the panel.
        const double e = 1.0 / (0.8 + 0.1 * c);
        return Triple{e, e, e};
    };
    const UniformityModel model = UniformityModel::build(panel.measure(), WhiteTarget());
    // The line rises by 0.1 per column, a step of 1/3. Position 0 is half a step before the first
    // centre, hence 0.8 - 0.05 = 0.75 below.
    QVERIFY(std::fabs(model.factorsAt(0.5, 1.0 / 6)[0] - 0.8) < 1e-9);
    QVERIFY(std::fabs(model.factorsAt(0.5, 0.5)[1] - 0.9) < 1e-9);
    // Half a step beyond the first centre, on the same line ...
    QVERIFY(std::fabs(model.factorsAt(0.5, 0.0)[0] - 0.75) < 1e-9);
    // ... and beyond the last one 1.05, clamped to 1.
    QCOMPARE(model.factorsAt(0.5, 1.0)[2], 1.0);
    // A single row of cells gives every row the same factors.
    QVERIFY(std::fabs(model.factorsAt(0.0, 0.3)[0] - model.factorsAt(1.0, 0.3)[0]) < 1e-12);
}

void UniformityModelTest::chosenWhiteMovesTheReference()
{
    Panel panel;
    // Only the centre cell matches the reference; the others are weak by a different amount in
    // each channel, with 0.93 the smallest ratio.
    panel.efficiency = [](int r, int c) { return r == 1 && c == 1 ? Triple{1.0, 1.0, 1.0} : Triple{0.95, 0.97, 0.93}; };
    const UniformityMeasurements measured = panel.measure();
    const UniformityModel kept = UniformityModel::build(measured, WhiteTarget());
    // The reference white's own chromaticity as the chosen white changes nothing.
    WhiteTarget same;
    same.keepReference = false;
    // This target has luminance 1 where the reference white has 250, so the ratios come out 250
    // times as large. The smallest one grows alike, from 0.93 to 232.5, and the factors stay the
    // same.
    same.chromaticity = chromaticityOf(panelPrimaries().apply({1.0, 1.0, 1.0}));
    const UniformityModel sameModel = UniformityModel::build(measured, same);
    for (size_t i = 0; i < kept.cellFactors().size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            QVERIFY(std::fabs(kept.cellFactors()[i][k] - sameModel.cellFactors()[i][k]) < 1e-9);
    // D65: every corrected cell shows D65, and still no factor exceeds 1.
    WhiteTarget d65;
    d65.keepReference = false;
    d65.chromaticity = {0.3127, 0.3290};
    const UniformityModel moved = UniformityModel::build(measured, d65);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taken at the cell centres, where interpolation returns the stored factors and the
            // corrected colour can be worked out exactly.
            const Triple f = moved.factorsAt(panel.rowCentre(r), panel.columnCentre(c));
            const Triple e = panel.efficiency(r, c);
            for (double factor : f)
                QVERIFY(factor <= 1.0);
            // Black is left out, since the target describes the light above black. With it the
            // chromaticity would be slightly off D65.
            const Pair xy = chromaticityOf(panelPrimaries().apply({f[0] * e[0], f[1] * e[1], f[2] * e[2]}));
            QVERIFY(std::fabs(xy[0] - 0.3127) < 1e-9 && std::fabs(xy[1] - 0.3290) < 1e-9);
        }
}

void UniformityModelTest::calibratedPipelineIsTakenBack()
{
    // The patches were shown through a calibration matrix: the factors still
    // act on the native channels.
    Panel panel;
    // The rows add up to 0.97, 0.98 and 0.97, so full white drives the native channels at those
    // amounts and not at 1. They appear in the reference and in every cell, and cancel in the
    // ratios.
    panel.pipeline.m = {0.82, 0.10, 0.05, 0.06, 0.88, 0.04, 0.01, 0.03, 0.93};
    // The weakest channel is the third in the last cell: 1 - 0.03 * 4 = 0.88.
    panel.efficiency = [](int r, int c) { return Triple{1.0 - 0.05 * r, 1.0 - 0.02 * c, 1.0 - 0.03 * (r + c)}; };
    // The matrix is handed over after all cells were measured, which is allowed because it changes
    // the native matrix only.
    const UniformityModel model = UniformityModel::build(panel.measure().withPipelineMatrix(panel.pipeline), WhiteTarget());
    const double smallest = smallestEfficiency(panel);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const Triple f = model.factorsAt(panel.rowCentre(r), panel.columnCentre(c));
            for (size_t k = 0; k < 3; ++k)
                QVERIFY(std::fabs(f[k] - smallest / panel.efficiency(r, c)[k]) < 1e-9);
        }
}

void UniformityModelTest::rampsTakeTheReferenceCellsWhite()
{
    // Ramps without white and the cells, all shown through one pipeline that
    // is not the identity: the centre cell's white is the reference, so the
    // centre keeps its colour and every cell is corrected to it.
    Panel panel;
    panel.pipeline.m = {0.82, 0.10, 0.05, 0.06, 0.88, 0.04, 0.01, 0.03, 0.93};
    panel.efficiency = [](int r, int c) { return Triple{1.0 - 0.05 * r, 1.0 - 0.02 * c, 1.0 - 0.03 * (r + c)}; };
    std::vector<Patch> ramps;
    // Ramps measured in the centre cell, with its efficiencies 0.95, 0.98 and 0.94. The half-drive
    // red is not a full primary and must be passed over, and no patch is white, which
    // fromReference() accepts only with its second argument set.
    for (const Triple& drive : {Triple{255, 0, 0}, Triple{128, 0, 0}, Triple{0, 255, 0}, Triple{0, 0, 255}})
        ramps.push_back({drive, panel.emitted(drive, panel.efficiency(1, 1))});
    UniformityMeasurements measured = UniformityMeasurements::fromReference(ramps, true);
    QVERIFY(!measured.hasOwnWhite());
    // Before the first cell there is no middle to take the white from, so asking for it has to
    // refuse.
    QCOMPARE(statusOf([&] { measured.referenceWhite(); }), int(StatusMissingWhite));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            measured = measured.withCell({{Triple{255, 255, 255}, panel.emitted({255, 255, 255}, panel.efficiency(r, c))}},
                                         panel.rowCentre(r), panel.columnCentre(c));
    const UniformityModel model = UniformityModel::build(measured, WhiteTarget());
    // The centre is its own reference, so its three ratios are 1 and its three factors equal the
    // smallest ratio. Equal factors leave its colour alone.
    const Triple centre = model.factorsAt(0.5, 0.5);
    QVERIFY(std::fabs(centre[0] - centre[1]) < 1e-9 && std::fabs(centre[1] - centre[2]) < 1e-9);
    const Pair centreWhite = chromaticityOf(panel.emitted({255, 255, 255}, panel.efficiency(1, 1)));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const Triple f = model.factorsAt(panel.rowCentre(r), panel.columnCentre(c));
            const Triple e = panel.efficiency(r, c);
            // The monitor scales each channel behind its matrix.
            const Pair xy = chromaticityOf(panel.emitted({255, 255, 255}, {f[0] * e[0], f[1] * e[1], f[2] * e[2]}));
            // The model was not given the pipeline matrix, so it works out the factors for the
            // primaries as shown, while the panel applies them to the native channels. The colours
            // therefore agree closely but not exactly, and black is included on both sides, hence
            // 2e-3 where other tests ask for 1e-9.
            QVERIFY2(std::fabs(xy[0] - centreWhite[0]) < 2e-3 && std::fabs(xy[1] - centreWhite[1]) < 2e-3,
                     qPrintable(QStringLiteral("cell %1 %2: %3 %4").arg(r).arg(c).arg(xy[0]).arg(xy[1])));
        }
}

// The second column is the factor expected in the eight full cells, which is also the level all
// cells are brought to.
void UniformityModelTest::headroomIsSpentOnTheCorrection_data()
{
    QTest::addColumn<double>("keep");
    QTest::addColumn<double>("centre");
    // The dark corner sets 0.9; a smaller keep takes every cell further down.
    QTest::newRow("no headroom") << 1.0 << 0.9;
    // The panel already has to go down to 0.9, so a limit of 0.95 changes nothing.
    QTest::newRow("less headroom than the panel needs") << 0.95 << 0.9;
    // Here the limit is the lower of the two: full cells get 0.8 and the dark corner 0.8 / 0.9,
    // about 0.889.
    QTest::newRow("more headroom than the panel needs") << 0.8 << 0.8;
}

void UniformityModelTest::headroomIsSpentOnTheCorrection()
{
    QFETCH(double, keep);
    QFETCH(double, centre);
    Panel panel;
    panel.efficiency = [](int r, int c) { return r == 0 && c == 0 ? Triple{0.9, 0.9, 0.9} : Triple{1.0, 1.0, 1.0}; };
    const UniformityModel model = UniformityModel::build(panel.measure(), WhiteTarget(), keep);
    const std::vector<Triple>& factors = model.cellFactors();
    // The dark corner has only 0.9 to start from, so it needs a larger factor to reach the same
    // level as the rest.
    for (size_t i = 0; i < factors.size(); ++i)
        for (double f : factors[i])
            QVERIFY2(std::fabs(f - (i == 0 ? centre / 0.9 : centre)) < 1e-9, qPrintable(QString::number(i)));
}

// The second column is a key that refusals() looks up to find the step to run. A new row needs a
// step and an entry in the list of faults as well.
void UniformityModelTest::refusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("fault");
    QTest::newRow("no white among the reference patches") << int(StatusMissingWhite) << "no white";
    QTest::newRow("a primary missing") << int(StatusInvalidData) << "no blue";
    QTest::newRow("a measured colour that is not a number") << int(StatusBadValue) << "nan";
    QTest::newRow("a cell with Y = 0") << int(StatusBadValue) << "dark cell";
    QTest::newRow("a cell without a white") << int(StatusMissingWhite) << "red cell";
    QTest::newRow("a cell measured twice") << int(StatusDuplicate) << "twice";
    QTest::newRow("a cell beyond the panel") << int(StatusOutOfRange) << "outside";
    QTest::newRow("cells that do not fill a grid") << int(StatusInvalidData) << "gap";
    QTest::newRow("no cells") << int(StatusNotReady) << "no cells";
    QTest::newRow("a white outside the primaries") << int(StatusInvalidData) << "far white";
    QTest::newRow("an unknown standard illuminant") << int(StatusOutOfRange) << "illuminant 5";
}

void UniformityModelTest::refusals()
{
    QFETCH(int, status);
    QFETCH(QString, fault);
    const Panel panel;
    // Built anew for each row of the table, so a step may damage it without affecting the next
    // one.
    std::vector<Patch> reference = panel.reference();
    // A valid white, used by the steps whose fault lies elsewhere, so that the refusal can have
    // one cause only.
    const Patch white{{255, 255, 255}, panel.emitted({255, 255, 255}, {1, 1, 1})};
    const std::function<void()> steps[] = {
        [&] {
            // Place 4 is the white. The grey of drive 128 remains and must not be taken for it.
            reference.erase(reference.begin() + 4);
            UniformityMeasurements::fromReference(reference);
        },
        [&] {
            // Place 3 is the blue; black, red, green and white remain.
            reference.erase(reference.begin() + 3);
            UniformityMeasurements::fromReference(reference);
        },
        [&] {
            // Only the luminance of the green is spoilt: one bad component has to be enough.
            reference[2].xyz[1] = std::nan("");
            UniformityMeasurements::fromReference(reference);
        },
        [&] { UniformityMeasurements::fromReference(reference).withCell({{white.rgb, {0.0, 0.0, 0.0}}}, 0.5, 0.5); },
        [&] { UniformityMeasurements::fromReference(reference).withCell({{{255, 0, 0}, white.xyz}}, 0.5, 0.5); },
        [&] { UniformityMeasurements::fromReference(reference).withCell({white}, 0.25, 0.5).withCell({white}, 0.25, 0.5); },
        [&] { UniformityMeasurements::fromReference(reference).withCell({white}, 1.1, 0.5); },
        [&] {
            // Two rows and two columns ask for four cells, and the one at 0.75, 0.75 is left out.
            const UniformityMeasurements three = UniformityMeasurements::fromReference(reference)
                                                     .withCell({white}, 0.25, 0.25)
                                                     .withCell({white}, 0.25, 0.75)
                                                     .withCell({white}, 0.75, 0.25);
            UniformityModel::build(three, WhiteTarget());
        },
        [&] { UniformityModel::build(UniformityMeasurements::fromReference(reference), WhiteTarget()); },
        [&] {
            WhiteTarget far;
            far.keepReference = false;
            // The x of 0.70 lies beyond that of the panel's red, 95 / 145 or about 0.655, the
            // largest of the three primaries. Mixing this white would take a negative amount of
            // some channel.
            far.chromaticity = {0.70, 0.29};
            UniformityModel::build(panel.measure(), far);
        },
        [&] { standardWhite(5); },
    };
    // In the same order as the steps above, since the place of a name here is the index of its
    // step.
    const QStringList faults{"no white", "no blue", "nan", "dark cell", "red cell", "twice", "outside",
                             "gap", "no cells", "far white", "illuminant 5"};
    QCOMPARE(statusOf(steps[faults.indexOf(fault)]), status);
}

void UniformityModelTest::standardWhites()
{
    // Codes 3 and 1 are checked against the published chromaticities of D65 and D50, so a shift in
    // the numbering would show. The code just past the range is covered by refusals().
    const Pair d65 = standardWhite(3);
    QVERIFY(std::fabs(d65[0] - 0.3127) < 5e-4 && std::fabs(d65[1] - 0.3290) < 5e-4);
    const Pair d50 = standardWhite(1);
    QVERIFY(std::fabs(d50[0] - 0.3457) < 5e-4 && std::fabs(d50[1] - 0.3585) < 5e-4);
}

// A class with Q_OBJECT defined in a source file needs its moc output included after the class.
PALIMOR_TEST_GUILESS_MAIN(UniformityModelTest)
#include "tst_UniformityModel.moc"
