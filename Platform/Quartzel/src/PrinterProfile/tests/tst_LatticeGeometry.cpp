/*
 * Checks the lattice interpolation of LatticeGeometry against two references. The first test fills
 * a lattice with random node values and lets LittleCMS interpolate the same table, so weights and
 * node numbering have to agree together. The second takes those weights as given and compares
 * slopesAt with finite differences of them. The random generators have fixed seeds, so a failing
 * trial comes back on the next run.
 */
#include "LatticeGeometry.h"
#include "TestEnvironment.h"

#include <lcms2.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Quartzel::PrinterProfile;

// The builder fits its tables with the interpolation the colour management
// module uses; if the two ever differ, profiles stop reproducing the fit.
class LatticeGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void weightsInterpolateLikeLittleCms_data()
    {
        QTest::addColumn<int>("dimensions");
        QTest::addColumn<int>("points");
        QTest::newRow("RGB") << 3 << 9;
        QTest::newRow("CMYK") << 4 << 5;
        QTest::newRow("5 inks") << 5 << 4;
        QTest::newRow("8 inks") << 8 << 3;
    }

    void weightsInterpolateLikeLittleCms()
    {
        QFETCH(int, dimensions);
        QFETCH(int, points);
        const LatticeGeometry geometry(dimensions, points);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> uniform(0, 1);
        std::vector<float> values(geometry.nodeCount());
        for (float& value : values)
            value = uniform(random);
        // LittleCMS takes the node values as a flat array in which the first input varies slowest.
        // The same array is indexed by weights.node below, so a geometry that numbered its nodes
        // in another order would fail even with correct weights.
        cmsStage* clut = cmsStageAllocCLutFloat(nullptr, cmsUInt32Number(points), cmsUInt32Number(dimensions), 1, values.data());
        cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, cmsUInt32Number(dimensions), 1);
        QVERIFY(clut && pipeline && cmsPipelineInsertStage(pipeline, cmsAT_END, clut));
        InterpolationWeights weights;
        for (int trial = 0; trial < 2000; ++trial) {
            float input[maxLatticeDimensions];
            double point[maxLatticeDimensions];
            for (int d = 0; d < dimensions; ++d) {
                // Some coordinates exactly on nodes and on the upper edge.
                input[d] = trial % 7 == 0 ? float(int(uniform(random) * points)) / float(points - 1) : uniform(random);
                // With 9 points the int lies in 0 to 8 and the quotient in 0 to 1, but a float
                // draw can round up to 1.0, which would give 9 / 8 = 1.125.
                input[d] = std::min(input[d], 1.0f);
                point[d] = input[d];
            }
            float expected = 0;
            cmsPipelineEvalFloat(input, &expected, pipeline);
            geometry.weightsAt(point, weights);
            double actual = 0, sum = 0;
            for (int k = 0; k < weights.count; ++k) {
                actual += weights.weight[size_t(k)] * values[weights.node[size_t(k)]];
                sum += weights.weight[size_t(k)];
            }
            // Weights that sum to 1 reproduce a constant table. This is plain double arithmetic,
            // hence 1e-12, while the comparison with LittleCMS allows 1e-5 because that side
            // computes in float.
            QVERIFY(std::fabs(sum - 1) < 1e-12);
            QVERIFY2(std::fabs(actual - expected) < 1e-5, qPrintable(QStringLiteral("%1 vs %2").arg(actual).arg(expected)));
        }
        cmsPipelineFree(pipeline);
    }

    // Slopes are exact inside a simplex: compare with a small central difference.
    void slopesAreTheDerivativesOfTheWeights()
    {
        const LatticeGeometry geometry(4, 5);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> uniform(0.02, 0.98);
        std::vector<double> values(geometry.nodeCount());
        for (double& value : values)
            value = uniform(random);
        auto evaluate = [&](const double* point) {
            InterpolationWeights weights;
            geometry.weightsAt(point, weights);
            double sum = 0;
            for (int k = 0; k < weights.count; ++k)
                sum += weights.weight[size_t(k)] * values[weights.node[size_t(k)]];
            return sum;
        };
        InterpolationSlopes slopes;
        for (int trial = 0; trial < 500; ++trial) {
            double point[4];
            for (double& p : point)
                p = uniform(random);
            geometry.slopesAt(point, slopes);
            for (int axis = 0; axis < 4; ++axis) {
                double derivative = 0;
                for (int k = 0; k < slopes.count; ++k)
                    derivative += slopes.slope[size_t(k)][size_t(axis)] * values[slopes.node[size_t(k)]];
                // The step is tiny beside the cells, which are 1 / 4 wide with 5 points, so few
                // differences cross a face; points drawn from 0.02 to 0.98 keep both shifted
                // copies inside the lattice.
                const double h = 1e-7;
                double up[4], down[4];
                std::copy(point, point + 4, up);
                std::copy(point, point + 4, down);
                up[axis] += h;
                down[axis] -= h;
                const double numeric = (evaluate(up) - evaluate(down)) / (2 * h);
                // A central difference across a simplex face differs; skip those.
                double oneSided[2] = {(evaluate(up) - evaluate(point)) / h, (evaluate(point) - evaluate(down)) / h};
                // Within one simplex the interpolation is linear, so both one-sided slopes agree
                // up to rounding; a larger gap means the step crossed a face, and only this axis
                // is skipped.
                if (std::fabs(oneSided[0] - oneSided[1]) > 1e-4)
                    continue;
                QVERIFY2(std::fabs(derivative - numeric) < 1e-4, qPrintable(QStringLiteral("%1 vs %2").arg(derivative).arg(numeric)));
            }
        }
    }
};

PALIMOR_TEST_GUILESS_MAIN(LatticeGeometryTest)
#include "tst_LatticeGeometry.moc"
