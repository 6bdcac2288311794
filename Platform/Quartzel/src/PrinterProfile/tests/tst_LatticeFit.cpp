/*
 * Tests the lattice fit, which finds node values from scattered weighted samples. One test solves
 * the same fit by both solvers over several sizes, smoothings and options and compares them node
 * by node. The other fits a function with known creases, with and without bending, and measures
 * the error of the interpolated result at new points. Random seeds are fixed, so a failure can be
 * repeated.
 */
#include "LatticeFit.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Quartzel::PrinterProfile;

// The lattice fit solved exactly (banded Cholesky) and by conjugate
// gradients must agree: both minimise the same error plus curvature.
class LatticeFitTest : public QObject {
    Q_OBJECT

private slots:
    void directSolutionIsTheIterativeOne_data()
    {
        QTest::addColumn<int>("dimensions");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("smoothing");
        QTest::addColumn<double>("twist");
        QTest::addColumn<bool>("bend");
        // Twenty samples face 7^3 = 343 nodes, so most nodes have no sample near them and get
        // their value from the smoothing alone.
        QTest::newRow("RGB, few samples") << 3 << 7 << 20 << 1e-3 << 0.0 << false;
        // With so little smoothing the system is poorly conditioned, which is hard on the
        // iterative solver above all.
        QTest::newRow("RGB, rough") << 3 << 7 << 200 << 1e-6 << 0.0 << false;
        QTest::newRow("RGB, with twist") << 3 << 5 << 60 << 1e-2 << 1.0 << false;
        QTest::newRow("CMYK, with twist") << 4 << 4 << 80 << 1e-4 << 0.5 << false;
        QTest::newRow("RGB, bending where coordinates meet") << 3 << 7 << 60 << 1e-3 << 0.0 << true;
    }

    void directSolutionIsTheIterativeOne()
    {
        QFETCH(int, dimensions);
        QFETCH(int, points);
        QFETCH(int, samples);
        QFETCH(double, smoothing);
        QFETCH(double, twist);
        QFETCH(bool, bend);
        const LatticeGeometry geometry(dimensions, points);
        FitSamples data;
        data.dimensions = dimensions;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> uniform(0, 1);
        for (int i = 0; i < samples; ++i) {
            double sum = 0;
            for (int d = 0; d < dimensions; ++d) {
                // Every ninth sample sits at the corner where all coordinates are 1, the upper
                // edge of the lattice. With 20 samples, numbers 0, 9 and 18 coincide there.
                data.points.push_back(i % 9 == 0 ? 1.0 : uniform(random));
                sum += data.points.back() * (d + 1);
            }
            // A wave, a parabola and pure noise. At the corner in three dimensions the sum is 1 +
            // 2 + 3 = 6, so the second value is 36 each time while the third differs, and the fit
            // has to settle between contradictory samples.
            data.values.push_back({std::sin(sum), sum * sum, uniform(random)});
            data.weights.push_back(i % 4 == 0 ? 4.0 : 1.0);
        }
        const LatticeFit fit(geometry, data, smoothing, twist, bend);
        std::vector<Vec3> direct, iterative;
        fit.solveDirect(direct);
        // The tolerance is far tighter than the comparison below, so a difference found there is
        // not just an iteration stopped early. The result must be true, or there is no converged
        // solution to compare with.
        QVERIFY(fit.solve(iterative, 100000, 1e-13, nullptr));
        QCOMPARE(direct.size(), geometry.nodeCount());
        double largest = 0, difference = 0;
        for (size_t node = 0; node < direct.size(); ++node)
            for (size_t c = 0; c < 3; ++c) {
                largest = std::max(largest, std::fabs(iterative[node][c]));
                difference = std::max(difference, std::fabs(direct[node][c] - iterative[node][c]));
            }
        // The bound scales with the values: if the largest is 36, the solvers may differ by
        // 0.000036.
        QVERIFY2(difference <= 1e-6 * largest, qPrintable(QStringLiteral("%1 of %2").arg(difference).arg(largest)));
    }

    // A function with creases where two coordinates are equal (the largest
    // of them, as an RGB driver's black follows the least of its colour
    // inks): bending there, the fit follows it as closely as a plane; the
    // plain fit rounds the creases off.
    void bendsWhereCoordinatesMeet()
    {
        const LatticeGeometry geometry(3, 9);
        FitSamples data;
        data.dimensions = 3;
        std::mt19937 random(5);
        std::uniform_real_distribution<double> uniform(0, 1);
        // Between the creases each component is linear, so a lattice that bends in the right
        // places can follow it exactly. At (0.5, 0.5, 0.2) the largest is 0.5 and the result is
        // (50, 30, -19).
        const auto creased = [](const double* p) {
            const double largest = std::max({p[0], p[1], p[2]});
            return Vec3{100 * largest, 40 * largest + 20 * p[1], 30 * p[2] - 50 * largest};
        };
        for (int i = 0; i < 400; ++i) {
            for (int d = 0; d < 3; ++d)
                data.points.push_back(uniform(random));
            // Points to the three coordinates just added. The pointer is used at once, before the
            // next push_back can move the array.
            data.values.push_back(creased(&data.points[data.points.size() - 3]));
            data.weights.push_back(1.0);
        }
        // Fits the same samples with or without bending and returns the largest error over 2000
        // points. The generator is shared, so the two calls are measured at different points.
        const auto largestError = [&](bool bend) {
            std::vector<Vec3> nodes;
            LatticeFit(geometry, data, 1e-4, 0.0, bend).solveDirect(nodes);
            double largest = 0;
            for (int i = 0; i < 2000; ++i) {
                double point[3];
                for (double& value : point)
                    value = uniform(random);
                // Half on the creases themselves.
                if (i % 2 == 0)
                    point[1] = point[0];
                InterpolationWeights weights;
                geometry.weightsAt(point, weights);
                Vec3 value{};
                // The fitted value is the weighted sum of the nodes around the point, just as a
                // lookup in the finished lattice would compute it.
                for (int k = 0; k < weights.count; ++k)
                    for (size_t c = 0; c < 3; ++c)
                        value[c] += weights.weight[size_t(k)] * nodes[weights.node[size_t(k)]][c];
                largest = std::max(largest, deltaE76(value, creased(point)));
            }
            return largest;
        };
        const double bending = largestError(true), plain = largestError(false);
        qInfo("largest error: bending %g, plain %g", bending, plain);
        QVERIFY2(bending < 0.01, qPrintable(QString::number(bending)));
        // The plain fit has to fail clearly. If it came close as well, the samples would not show
        // the creases and the check above would prove nothing about bending.
        QVERIFY2(plain > 0.5, qPrintable(QString::number(plain)));
    }
};

PALIMOR_TEST_GUILESS_MAIN(LatticeFitTest)
#include "tst_LatticeFit.moc"
