#include "DeviceSolver.h"
#include "GamutMapper.h"
#include "InkSeparator.h"
#include "PrinterCharacterisation.h"
#include "SyntheticPrinter.h"
#include "TestEnvironment.h"

#include <cmath>
#include <random>

using namespace Quartzel::PrinterProfile;

namespace {

// A gamut shaped like a spindle: black point at L* 15, white at 100, chroma
// up to 60 at mid lightness, the same for every hue.
double spindleChroma(double lightness)
{
    return 60 * std::sin(M_PI * (lightness - 15) / 85);
}

std::vector<Vec3> spindleColours()
{
    std::vector<Vec3> colours;
    for (double l = 15; l <= 100; l += 0.5)
        for (double c = 0; c <= spindleChroma(l) + 1e-9; c += 2)
            for (double h = 0; h < 360; h += 1)
                colours.push_back(labFromLch(l, std::min(c, spindleChroma(l)), h));
    return colours;
}

GamutBoundary spindle()
{
    return GamutBoundary(spindleColours());
}

BuildParameters withControls(double saturation, double contrast, double neutralize)
{
    BuildParameters parameters;
    parameters.saturation = saturation;
    parameters.contrast = contrast;
    parameters.neutralizeGray = neutralize;
    return parameters;
}

}

class GamutMapperTest : public QObject {
    Q_OBJECT

private:
    const GamutBoundary m_gamut = spindle();

    // The perceptual mapping of a colour given in the printer's own
    // media-relative terms (the black scaling undone first).
    Vec3 perceptualOf(const GamutMapper& mapper, const Vec3& relative) const
    {
        return mapper.perceptual(mapper.toPerceptualPcs(relative));
    }

private slots:
    void colorimetricKeepsInGamutColoursAndClipsTheRest()
    {
        const GamutMapper mapper(m_gamut, BuildParameters());
        const Vec3 inside = labFromLch(55, 30, 200);
        QVERIFY(deltaE76(mapper.colorimetric(inside), inside) < 1e-9);
        const Vec3 outside = labFromLch(55, 90, 200);
        const Vec3 clipped = mapper.colorimetric(outside);
        QVERIFY(std::fabs(hueAngle(clipped) - 200) < 1e-6);
        QVERIFY(std::fabs(chroma(clipped) - spindleChroma(clipped[0])) < 1.5);
        // Nothing on the boundary is meaningfully closer.
        for (double l = 20; l < 100; l += 1)
            QVERIFY(deltaE76(outside, labFromLch(l, spindleChroma(l), 200)) > deltaE76(outside, clipped) - 1.0);
    }

    // A gamut whose darkest colours lean to a hue (deep blues below its
    // darkest neutral): neutrals darker than its black point lie outside it
    // and clip to the black point, while the blues stay as they are.
    void neutralsDarkerThanTheBlackPointClipToIt()
    {
        std::vector<Vec3> colours = spindleColours();
        for (double l = 5; l < 15; l += 0.5)
            for (double h = 260; h <= 300; h += 1)
                colours.push_back(labFromLch(l, 20 - l / 2, h));
        GamutBoundary gamut(colours);
        gamut.setBlackPoint({15, 0, 0});
        const GamutMapper mapper(gamut, BuildParameters());
        for (double l : {0.0, 5.0, 8.0, 12.0, 14.9}) {
            QVERIFY2(!gamut.contains({l, 0, 0}), qPrintable(QString::number(l)));
            const Vec3 clipped = mapper.colorimetric({l, 0, 0});
            QVERIFY2(deltaE76(clipped, {15, 0, 0}) < 1e-9,
                qPrintable(QString("L* %1 -> %2 %3 %4").arg(l).arg(clipped[0]).arg(clipped[1]).arg(clipped[2])));
        }
        const Vec3 blue = labFromLch(8, 15, 280);
        QVERIFY(gamut.contains(blue));
        QVERIFY(deltaE76(mapper.colorimetric(blue), blue) < 1e-9);
        QVERIFY(deltaE76(mapper.colorimetric({40, 0, 0}), {40, 0, 0}) < 1e-9);
    }

    void perceptualKeepsGreysGreyAndEverythingInGamut()
    {
        const GamutMapper mapper(m_gamut, withControls(70, 70, 30));
        for (double l = 0; l <= 100; l += 5) {
            const Vec3 grey = mapper.perceptual({l, 0, 0});
            QVERIFY(chroma(grey) < 1e-6);
            for (double h = 0; h < 360; h += 45) {
                const Vec3 mapped = mapper.perceptual(labFromLch(l, 120, h));
                QVERIFY2(chroma(mapped) <= m_gamut.maxChroma(mapped[0], hueAngle(mapped)) + 0.5,
                    qPrintable(QStringLiteral("L %1 h %2").arg(l).arg(h)));
            }
        }
    }

    void perceptualCompressesSmoothly()
    {
        const GamutMapper mapper(m_gamut, BuildParameters());
        double previous = -1;
        for (double c = 0; c <= 150; c += 5) {
            const double mapped = chroma(perceptualOf(mapper, labFromLch(57.5, c, 30)));
            QVERIFY(mapped >= previous - 1e-9); // more chroma in, never less out
            previous = mapped;
        }
        // Colours well inside the gamut keep their chroma.
        QVERIFY(std::fabs(chroma(perceptualOf(mapper, labFromLch(57.5, 20, 30))) - 20) < 0.5);
    }

    void controlsActInTheirDirection()
    {
        const GamutMapper neutral(m_gamut, withControls(50, 50, 0));
        const GamutMapper saturated(m_gamut, withControls(80, 50, 0));
        const GamutMapper muted(m_gamut, withControls(20, 50, 0));
        const Vec3 colour = labFromLch(57.5, 25, 120);
        const double c = chroma(perceptualOf(neutral, colour));
        QVERIFY(chroma(perceptualOf(saturated, colour)) > c + 3);
        QVERIFY(chroma(perceptualOf(muted, colour)) < c - 3);

        const GamutMapper contrasty(m_gamut, withControls(50, 85, 0));
        const GamutMapper flat(m_gamut, withControls(50, 15, 0));
        auto midToneSpread = [&](const GamutMapper& mapper) {
            return perceptualOf(mapper, {62, 0, 0})[0] - perceptualOf(mapper, {52, 0, 0})[0];
        };
        QVERIFY(midToneSpread(contrasty) > midToneSpread(neutral) + 1);
        QVERIFY(midToneSpread(flat) < midToneSpread(neutral) - 1);

        const GamutMapper neutralizing(m_gamut, withControls(50, 50, 100));
        const Vec3 nearGrey = labFromLch(60, 2, 75);
        QVERIFY(std::fabs(chroma(perceptualOf(neutral, nearGrey)) - 2) < 0.1);
        QVERIFY(chroma(perceptualOf(neutralizing, nearGrey)) < 0.2);
        QVERIFY(std::fabs(chroma(perceptualOf(neutralizing, labFromLch(60, 30, 75))) - 30) < 0.5);
    }

    void saturationIntentKeepsMoreChromaThanColorimetric()
    {
        const GamutMapper mapper(m_gamut, BuildParameters());
        for (double h = 0; h < 360; h += 30) {
            const Vec3 vivid = labFromLch(88, 80, h);
            const Vec3 saturated = mapper.saturation(mapper.toPerceptualPcs(vivid));
            QVERIFY(chroma(saturated) > chroma(mapper.colorimetric(vivid)) + 1);
        }
    }

    void perceptualConnectionSpaceScalesTheBlackPoint_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<double>("referenceBlack");
        QTest::newRow("version 4") << 4 << 3.1373;
        QTest::newRow("version 2") << 2 << 0.0;
    }

    void perceptualConnectionSpaceScalesTheBlackPoint()
    {
        QFETCH(int, version);
        QFETCH(double, referenceBlack);
        BuildParameters parameters;
        parameters.profileVersion = version;
        const GamutMapper mapper(m_gamut, parameters);
        const Vec3 black = mapper.toPerceptualPcs({m_gamut.blackPoint()[0], 0, 0});
        QVERIFY(std::fabs(black[0] - referenceBlack) < 0.01);
        QVERIFY(deltaE76(mapper.toPerceptualPcs({100, 0, 0}), {100, 0, 0}) < 1e-9);
        const Vec3 colour = {47, 12, -20};
        QVERIFY(deltaE76(mapper.fromPerceptualPcs(mapper.toPerceptualPcs(colour)), colour) < 1e-9);
    }

    // The gamut sampled from a printer's model reaches every colour the
    // printer makes on the faces of its device space within its ink limits,
    // light tints among them, though its lightness and hue steps fall between
    // the sampled colours; only at the sharpest corners (the solids) do the
    // steps cut off a little chroma.
    void gamutReachesThePrintersSurface_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<double>("totalInk");
        QTest::addColumn<double>("black");
        QTest::newRow("CMYK") << int(DeviceSpace::Cmyk) << 400.0 << 100.0;
        QTest::newRow("CMYK within 300, black 90") << int(DeviceSpace::Cmyk) << 300.0 << 90.0;
        QTest::newRow("RGB") << int(DeviceSpace::Rgb) << 0.0 << 100.0;
    }

    void gamutReachesThePrintersSurface()
    {
        QFETCH(int, space);
        QFETCH(double, totalInk);
        QFETCH(double, black);
        BuildParameters parameters;
        parameters.space = DeviceSpace(space);
        parameters.totalInkLimit = totalInk;
        parameters.blackInkLimit = black;
        const int n = channelCount(parameters.space);
        const bool rgb = parameters.space == DeviceSpace::Rgb;
        // The printer's colours (media-relative) at every node of a lattice.
        const double range = rgb ? 255.0 : 100.0;
        const Vec3 paper = labToXyz(SyntheticPrinter::colourOf(parameters.space, std::vector<double>(size_t(n), rgb ? range : 0.0)));
        const LatticeGeometry geometry(n, rgb ? 33 : 17);
        std::vector<Vec3> nodes;
        for (size_t node = 0; node < geometry.nodeCount(); ++node) {
            std::vector<double> device(static_cast<size_t>(n), 0.0);
            for (int c = 0; c < n; ++c)
                device[size_t(c)] = range * geometry.nodeCoordinate(node, c);
            nodes.push_back(absoluteToRelativeLab(SyntheticPrinter::colourOf(parameters.space, device), paper));
        }
        const PrinterModel model(std::vector<ChannelShaping>(size_t(n)), geometry, nodes);
        const GamutBoundary gamut = sampleGamutBoundary(model, parameters);
        // Colours on the faces: two channels anywhere, the others at none or
        // their most, within the ink limits.
        const DeviceSolver limits(model, totalInkLimit(n, parameters));
        bool free[maxLatticeDimensions];
        double upper[maxLatticeDimensions];
        std::fill(free, free + maxLatticeDimensions, true);
        channelLimits(n, parameters, upper);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> amount(0, 1);
        double largest = 0;
        Vec3 worst{};
        for (int i = 0; i < 20000; ++i) {
            double device[maxLatticeDimensions];
            const int first = int(random() % unsigned(n));
            const int second = (first + 1 + int(random() % unsigned(n - 1))) % n;
            for (int c = 0; c < n; ++c) {
                // Light tints as often as the rest: little of the two inks.
                double share = amount(random);
                if (i % 2 == 0)
                    share = rgb ? 1 - 0.3 * share : 0.3 * share;
                device[c] = c == first || c == second ? share * upper[c] : (random() % 2 ? upper[c] : 0.0);
            }
            limits.project(device, free, upper);
            const Vec3 lab = model.evaluate(device);
            // The lightness step next to the black point narrows to it.
            if (lab[0] < gamut.darkest() + 1)
                continue;
            const double beyond = chroma(lab) - gamut.maxChroma(lab[0], hueAngle(lab));
            if (beyond > largest) {
                largest = beyond;
                worst = lab;
            }
        }
        const QString figures = QString("chroma beyond the sampled gamut up to %1 at L* %2 a* %3 b* %4").arg(largest)
            .arg(worst[0]).arg(worst[1]).arg(worst[2]);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(largest <= 1.6, qPrintable(figures));
    }
};

PALIMOR_TEST_GUILESS_MAIN(GamutMapperTest)
#include "tst_GamutMapper.moc"
