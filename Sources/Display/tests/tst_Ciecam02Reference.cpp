/*
 * Tests a CIECAM02 model against printed results, against its own inverse and across surrounds.
 * Each test fills a Conditions with white, luminance, background, surround and degree of
 * adaptation as far as it needs them, builds a Model from it and compares the result within a
 * tolerance. The forward test anchors the numbers; the reverse test relies on it, since a round
 * trip alone would also pass for two matching errors.
 */
#include "Ciecam02Reference.h"
#include "TestEnvironment.h"

#include <QtTest>

using Ciecam02Reference::Conditions;
using Ciecam02Reference::Model;
using Ciecam02Reference::Surround;
using Ciecam02Reference::Vec3;

// Qt Test keeps its data columns as QVariant, so both types must be declared before addColumn()
// and QFETCH can use them.
Q_DECLARE_METATYPE(Vec3)
Q_DECLARE_METATYPE(Surround)

// The CIECAM02 equations the display walk checks profiles against: the
// published worked examples forward, and the way back for every surround.
class tst_Ciecam02Reference : public QObject
{
    Q_OBJECT

private slots:
    void forwardGivesThePublishedAppearance_data()
    {
        QTest::addColumn<Vec3>("xyz");
        QTest::addColumn<Vec3>("white");
        QTest::addColumn<double>("adaptingLuminance");
        QTest::addColumn<double>("backgroundY");
        QTest::addColumn<Vec3>("jch");
        QTest::addColumn<double>("tolerance"); // half the source's last decimal
        // CIE 159:2004, the worked example and its dimmer room.
        const Vec3 sample{19.31, 23.93, 10.14};
        const Vec3 white{98.88, 90.0, 32.03};
        QTest::newRow("CIE 159, 200 cd/m2") << sample << white << 200.0 << 18.0 << Vec3{48.0314, 38.7789, 191.0452}
                                            << 0.00005;
        // Differs from the row above only in the adapting luminance, 20 instead of 200, so a
        // mistake in the luminance terms shows up between the two.
        QTest::newRow("CIE 159, 20 cd/m2") << sample << white << 20.0 << 18.0 << Vec3{47.6856, 36.0527, 185.3445}
                                           << 0.00005;
        // Fairchild, Color Appearance Models, worked examples (two decimals).
        const Vec3 d65{95.05, 100.0, 108.88};
        QTest::newRow("red under D65") << Vec3{57.06, 43.06, 31.96} << d65 << 31.83 << 20.0 << Vec3{65.96, 48.57, 19.6}
                                       << 0.005;
        QTest::newRow("green under A") << Vec3{3.53, 6.56, 2.14} << Vec3{109.85, 100.0, 35.58} << 318.31 << 20.0
                                       << Vec3{21.79, 46.94, 177.1} << 0.005;
        // With a chroma of only 0.10 the colour is almost neutral, where a tiny change in XYZ
        // turns the hue angle a long way.
        QTest::newRow("grey under D65") << Vec3{19.01, 20.0, 21.78} << d65 << 318.31 << 20.0 << Vec3{41.73, 0.10, 219.0}
                                        << 0.005;
    }
    void forwardGivesThePublishedAppearance()
    {
        QFETCH(Vec3, xyz);
        QFETCH(Vec3, white);
        QFETCH(double, adaptingLuminance);
        QFETCH(double, backgroundY);
        QFETCH(Vec3, jch);
        QFETCH(double, tolerance);
        Conditions conditions;
        conditions.white = white;
        conditions.adaptingLuminance = adaptingLuminance;
        conditions.backgroundY = backgroundY;
        conditions.surround = Surround::Average;
        // The reverse test uses the same value for its partial adaptation row, and 1.0 for
        // complete adaptation.
        conditions.degree = -1.0;
        const Ciecam02Reference::Appearance appearance = Model(conditions).forward(xyz);
        // The hue angles of the book's examples have one decimal.
        const double hueTolerance = tolerance < 0.001 ? tolerance : 0.05;
        // Rows with a tolerance of 0.00005 use it for the hue as well, while those with 0.005
        // allow 0.05. The angles are subtracted without wrapping at 360, which works because the
        // expected hues, 19.6 to 219, lie well away from that point.
        QVERIFY2(std::fabs(appearance.J - jch[0]) <= tolerance && std::fabs(appearance.C - jch[1]) <= tolerance
                     && std::fabs(appearance.h - jch[2]) <= hueTolerance,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(appearance.J).arg(appearance.C).arg(appearance.h)));
    }

    void reverseUndoesForward_data()
    {
        QTest::addColumn<Surround>("surround");
        QTest::addColumn<double>("degree");
        QTest::newRow("average, complete adaptation") << Surround::Average << 1.0;
        QTest::newRow("dim, complete adaptation") << Surround::Dim << 1.0;
        QTest::newRow("dark, partial adaptation") << Surround::Dark << -1.0;
    }
    void reverseUndoesForward()
    {
        QFETCH(Surround, surround);
        QFETCH(double, degree);
        Conditions conditions;
        conditions.white = {96.42, 100.0, 82.49};
        conditions.adaptingLuminance = 24.0;
        conditions.surround = surround;
        conditions.degree = degree;
        const Model model(conditions);
        // Three strong colours, one close to black and the white itself, so the inverse is tried
        // at both ends of the lightness range.
        for (const Vec3& xyz : {Vec3{41.24, 21.26, 1.93}, Vec3{35.76, 71.52, 11.92}, Vec3{18.05, 7.22, 95.05},
                                Vec3{0.5, 0.52, 0.43}, Vec3{96.42, 100.0, 82.49}}) {
            const Vec3 back = model.reverse(model.forward(xyz));
            // The limit is relative above 1 and absolute below: 1e-4 for a value of 100, but 1e-6
            // for 0.43, where a purely relative limit would be stricter still.
            for (int i = 0; i < 3; ++i)
                QVERIFY2(std::fabs(back[size_t(i)] - xyz[size_t(i)]) <= 1e-6 * std::max(1.0, xyz[size_t(i)]),
                         qPrintable(QStringLiteral("%1 %2 %3").arg(back[0]).arg(back[1]).arg(back[2])));
        }
    }

    // The surround's factors act in order: the same colour looks lighter the
    // darker the surround.
    void darkerSurroundsLookLighter()
    {
        // Lies below the lightness of the grey, so the first surround passes and only sets the
        // value to beat.
        double lastJ = -1.0;
        // The order of the list is the test: each J has to exceed the one before it, with all
        // other conditions left at their defaults.
        for (const Surround surround : {Surround::Average, Surround::Dim, Surround::Dark}) {
            Conditions conditions;
            conditions.surround = surround;
            const double J = Model(conditions).forward({20.0, 20.0, 20.0}).J;
            QVERIFY2(J > lastJ, qPrintable(QString::number(J)));
            lastJ = J;
        }
    }
};

PALIMOR_TEST_MAIN(tst_Ciecam02Reference)
#include "tst_Ciecam02Reference.moc"
