#include "LatticeFit.h"
#include "TestEnvironment.h"

#include <QtTest>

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
        QTest::newRow("RGB, few samples") << 3 << 7 << 20 << 1e-3 << 0.0;
        QTest::newRow("RGB, rough") << 3 << 7 << 200 << 1e-6 << 0.0;
        QTest::newRow("RGB, with twist") << 3 << 5 << 60 << 1e-2 << 1.0;
        QTest::newRow("CMYK, with twist") << 4 << 4 << 80 << 1e-4 << 0.5;
    }

    void directSolutionIsTheIterativeOne()
    {
        QFETCH(int, dimensions);
        QFETCH(int, points);
        QFETCH(int, samples);
        QFETCH(double, smoothing);
        QFETCH(double, twist);
        const LatticeGeometry geometry(dimensions, points);
        FitSamples data;
        data.dimensions = dimensions;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> uniform(0, 1);
        for (int i = 0; i < samples; ++i) {
            double sum = 0;
            for (int d = 0; d < dimensions; ++d) {
                data.points.push_back(i % 9 == 0 ? 1.0 : uniform(random));
                sum += data.points.back() * (d + 1);
            }
            data.values.push_back({std::sin(sum), sum * sum, uniform(random)});
            data.weights.push_back(i % 4 == 0 ? 4.0 : 1.0);
        }
        const LatticeFit fit(geometry, data, smoothing, twist);
        std::vector<Vec3> direct, iterative;
        fit.solveDirect(direct);
        QVERIFY(fit.solve(iterative, 100000, 1e-13, nullptr));
        QCOMPARE(direct.size(), geometry.nodeCount());
        double largest = 0, difference = 0;
        for (size_t node = 0; node < direct.size(); ++node)
            for (size_t c = 0; c < 3; ++c) {
                largest = std::max(largest, std::fabs(iterative[node][c]));
                difference = std::max(difference, std::fabs(direct[node][c] - iterative[node][c]));
            }
        QVERIFY2(difference <= 1e-6 * largest, qPrintable(QStringLiteral("%1 of %2").arg(difference).arg(largest)));
    }
};

PALIMOR_TEST_GUILESS_MAIN(LatticeFitTest)
#include "tst_LatticeFit.moc"
