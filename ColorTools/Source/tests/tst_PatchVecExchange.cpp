#include "ColorValueTestSupport.h"

#include "IccFixtures.h"
#include "LabColorValue.h"
#include "PatchVec.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"

#include <QTemporaryDir>

using namespace Quvx;
using namespace ColorValueTest;

namespace {

// Engine colours made and released by the test.
class EngineColors
{
public:
    ~EngineColors()
    {
        for (QuvColorRef color : colors)
            QuvColorRelease(color);
    }
    QuvColorRef add(const QVector<double>& values, QuvColorSpace space)
    {
        colors << QuvColorCreate(values.constData(), values.size(), space, nullptr, nullptr);
        return colors.last();
    }
    QuvColorRef addWithRow(const QVector<double>& values, QuvColorSpace space, int row)
    {
        QuvColorRef color = add(values, space);
        PatchLocation location;
        location.page = 1;
        location.row = row;
        location.column = 1;
        location.write(color);
        return color;
    }
    QuvColorRef* data() { return colors.data(); }
    unsigned long count() const { return static_cast<unsigned long>(colors.size()); }

    QVector<QuvColorRef> colors;
};

QList<Patch> labPatches(int count)
{
    QList<Patch> patches;
    for (int i = 0; i < count; ++i) {
        Patch patch;
        patch.index = i;
        patch.addTargetColor(new LabColorValue(10.0 * i, 0.0, 0.0));
        patches << patch;
    }
    return patches;
}

QVector<double> coordinatesOf(QuvColorRef color)
{
    QVector<double> values(QuvColorGetNumberOfCoordinates(color, nullptr));
    QuvColorGetCoordinates(color, values.data(), nullptr);
    return values;
}

}

class TestPatchVecExchange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useStagedApplication();
    }

    void handlesOut()
    {
        LogCapture log;
        QList<Patch> empty;
        QVector<QuvColorRef> out{nullptr};
        QVERIFY(PatchVec(empty).quvTargets(out));
        QCOMPARE(out.size(), 1);

        QList<Patch> patches = labPatches(3);
        patches[1].clearTargets();
        out.clear();
        QVERIFY(!PatchVec(patches).quvTargets(out));
        QCOMPARE(out.size(), 1);
        QCOMPARE(coordinatesOf(out[0]), QVector<double>({0.0, 0.0, 0.0}));
        QVERIFY(log.has("PatchVec::quvTargets(): targetColor() failed."));

        patches = labPatches(2);
        patches[1].location = PatchLocation();
        patches[1].location.page = 2;
        patches[1].location.row = 3;
        patches[1].location.column = 4;
        out.clear();
        QVERIFY(PatchVec(patches).quvTargets(kQuvColorSpace_Lab, out));
        // The handles carry the locations: a list read back from them has its patches in place.
        QList<Patch> rebuilt;
        QVERIFY(PatchVec(rebuilt).quvAddTargets(out.data(), static_cast<unsigned long>(out.size())));
        QCOMPARE(rebuilt[1].location.row, 3);
        QCOMPARE(rebuilt[1].location.column, 4);
        QCOMPARE(rebuilt[1].location.page, 2);
        QVERIFY(!PatchVec(patches).quvTargets(kQuvColorSpace_RGB, out));
    }

    void measurementHandles()
    {
        LogCapture log;
        QList<Patch> patches = labPatches(2);
        patches[0].addMeasuredColor(ILLUMINATION_M0, new LabColorValue(40.0, 1.0, 1.0));
        QVector<QuvColorRef> out;
        QVERIFY(!PatchVec(patches).quvMeasurements(ILLUMINATION_M0, kQuvColorSpace_Lab, out));
        QCOMPARE(out.size(), 1);
        QVERIFY(log.has("PatchVec::quvMeasurements(): measuredColor() failed."));
        patches[1].addMeasuredColor(ILLUMINATION_M0, new XYZColorValue(1, 1, 1));
        out.clear();
        QVERIFY(!PatchVec(patches).quvMeasurements(ILLUMINATION_M0, kQuvColorSpace_Lab, out));
        QVERIFY(log.has("PatchVec::quvMeasurements(): colorValue() failed."));
    }

    // Per patch the first value in one of the listed spaces, in the list's
    // order of preference only as far as the patch holds them; stops silently
    // at the first patch without one.
    void measurementsInListedSpaces()
    {
        LogCapture log;
        QList<Patch> patches = labPatches(3);
        patches[0].addMeasuredColor(ILLUMINATION_M2, new XYZColorValue(20, 21, 22));
        patches[1].addMeasuredColor(ILLUMINATION_M2, new LabColorValue(41.0, 2.0, 3.0));
        patches[2].addMeasuredColor(ILLUMINATION_M2, new XYZColorValue(30, 31, 32));
        patches[2].setMeasuredColor(ILLUMINATION_M2, new LabColorValue(42.0, 1.0, 1.0));
        const QVector<QuvColorSpace> spaces{kQuvColorSpace_Spectral, kQuvColorSpace_Lab};
        QVector<QuvColorRef> out;
        QVERIFY(!PatchVec(patches).quvMeasurements(ILLUMINATION_M2, spaces, out));
        QVERIFY(out.isEmpty());
        patches[0].setMeasuredColor(ILLUMINATION_M2, new LabColorValue(40.0, 0.0, 0.0));
        QVERIFY(PatchVec(patches).quvMeasurements(ILLUMINATION_M2, spaces, out));
        QCOMPARE(out.size(), 3);
        for (int i = 0; i < 3; ++i) {
            double lab[3] = {};
            QuvColorGetCoordinates(out[i], lab, nullptr);
            QCOMPARE(lab[0], 40.0 + i);
        }
        out.clear();
        QVERIFY(!PatchVec(patches).quvMeasurements(ILLUMINATION_M0, spaces, out));
        QVERIFY(log.lines().isEmpty());
        QList<Patch> none;
        QVERIFY(PatchVec(none).quvMeasurements(ILLUMINATION_M2, spaces, out));
        QVERIFY(out.isEmpty());
    }

    // Every measured colour of every grey patch, in order, whatever its
    // condition; a patch without measurements adds nothing.
    void combinedGrayMeasurements()
    {
        LogCapture log;
        QList<Patch> grays = labPatches(3);
        grays[0].addMeasuredColor(ILLUMINATION_M0, new LabColorValue(80, 0, -4));
        grays[0].addMeasuredColor(ILLUMINATION_M2, new LabColorValue(81, 0, 1));
        grays[2].addMeasuredColor(ILLUMINATION_M2, new LabColorValue(50, 0, 1));
        grays[2].addMeasuredColor(ILLUMINATION_M0, new LabColorValue(49, 0, -2));
        QVector<QuvColorRef> out;
        QVERIFY(PatchVec(grays).quvCombineMeasurements(out));
        QCOMPARE(out.size(), 4);
        const double lightness[] = {80, 81, 50, 49};
        for (int i = 0; i < 4; ++i) {
            double lab[3] = {};
            QuvColorGetCoordinates(out[i], lab, nullptr);
            QCOMPARE(lab[0], lightness[i]);
        }
        QList<Patch> none;
        QVERIFY(PatchVec(none).quvCombineMeasurements(out));
        QCOMPARE(out.size(), 4);

        grays[1].addMeasuredColor(new MeasuredColorValue(ILLUMINATION_M2, nullptr));
        out.clear();
        QVERIFY(!PatchVec(grays).quvCombineMeasurements(out));
        QCOMPARE(out.size(), 2);
        QVERIFY(log.has("PatchVec::quvCombineMeasurements(): colorValue() failed."));
    }

    void targetsIn()
    {
        LogCapture log;
        QList<Patch> patches = labPatches(4);
        EngineColors colors;
        for (int i = 0; i < 3; ++i)
            colors.addWithRow({1.0 * i, 2.0, 3.0}, kQuvColorSpace_RGB, i + 1);
        QVERIFY(!PatchVec(patches).quvSetTargets(colors.data(), colors.count()));
        QVERIFY(log.has("Size mismatch (patches=4, targets=3)."));
        QCOMPARE(patches[0].targetColors().size(), 1);

        colors.addWithRow({9.0, 9.0, 9.0}, kQuvColorSpace_RGB, 4);
        QVERIFY(PatchVec(patches).quvSetTargets(colors.data(), colors.count()));
        QCOMPARE(patches[3].targetColors().size(), 2);
        ColorValue* lab = nullptr;
        QVERIFY(patches[3].targetColor(kQuvColorSpace_Lab, lab));
        QCOMPARE(lab->coordinates(), QVector<double>({30.0, 0.0, 0.0}));
        QCOMPARE(patches[3].targetColors().at(1)->coordinates(), QVector<double>({9.0, 9.0, 9.0}));
        QCOMPARE(patches[3].location.row, 4);

        // A colour without a value class changes no patch.
        EngineColors bad;
        for (int i = 0; i < 4; ++i)
            bad.add(i == 2 ? QVector<double>{1, 1, 1} : QVector<double>{1, 2, 3}, i == 2 ? kQuvColorSpace_Luv : kQuvColorSpace_XYZ);
        QVERIFY(!PatchVec(patches).quvSetTargets(bad.data(), bad.count()));
        QCOMPARE(patches[0].targetColors().size(), 2);
        QVERIFY(log.has("setTargetColor() failed."));
    }

    void newPatchesFromTargets()
    {
        QList<Patch> patches = labPatches(5);
        EngineColors colors;
        colors.add({1, 2, 3}, kQuvColorSpace_XYZ);
        colors.add({4, 5, 6}, kQuvColorSpace_XYZ);
        QVERIFY(PatchVec(patches).quvAddTargets(colors.data(), colors.count()));
        QCOMPARE(patches.size(), 7);
        QCOMPARE(patches[5].index, 0);
        QCOMPARE(patches[6].index, 1);
        QCOMPARE(patches[6].targetColors().at(0)->coordinates(), QVector<double>({4, 5, 6}));
        QCOMPARE(patches[6].targetColors().at(0)->parentPatch(), &patches[6]);
        QVERIFY(PatchVec(patches).quvAddTargets(nullptr, 0));
        QCOMPARE(patches.size(), 7);

        EngineColors bad;
        bad.add({1, 2, 3}, kQuvColorSpace_XYZ);
        bad.add({1, 2, 3}, kQuvColorSpace_Luv);
        LogCapture log;
        QVERIFY(!PatchVec(patches).quvAddTargets(bad.data(), bad.count()));
        QCOMPARE(patches.size(), 7);
        QVERIFY(log.has("addTargetColor() failed."));
    }

    void measurementsIn()
    {
        LogCapture log;
        QList<Patch> patches = labPatches(2);
        patches[0].addMeasuredColor(ILLUMINATION_M2, new LabColorValue(1, 1, 1));
        patches[0].setMeasuredColor(ILLUMINATION_M2, new XYZColorValue(1, 1, 1));
        EngineColors colors;
        colors.add({50, 1, 1}, kQuvColorSpace_Lab);
        QVERIFY(!PatchVec(patches).quvSetMeasurements(ILLUMINATION_M2, colors.data(), colors.count()));
        QVERIFY(log.has("PatchVec::quvSetMeasurements(): Size mismatch (patches=2, targets=1)."));
        colors.addWithRow({60, 2, 2}, kQuvColorSpace_Lab, 7);
        QVERIFY(PatchVec(patches).quvSetMeasurements(ILLUMINATION_M2, colors.data(), colors.count()));
        MeasuredColorValue* measured = nullptr;
        QVERIFY(patches[0].measuredColor(ILLUMINATION_M2, measured));
        QCOMPARE(measured->color().size(), 1);
        QCOMPARE(measured->color().at(0)->coordinates(), QVector<double>({50, 1, 1}));
        QCOMPARE(patches[1].location.row, 7);

        QList<Patch> added;
        QVERIFY(PatchVec(added).quvAddMeasurements(ILLUMINATION_EMISSIVE, colors.data(), colors.count()));
        QCOMPARE(added.size(), 2);
        QCOMPARE(added[1].index, 1);
        QCOMPARE(added[1].mConditionString(), QString("Esv"));
    }

    void combinedMeasurements()
    {
        LogCapture log;
        QList<Patch> patches;
        EngineColors short36;
        short36.add(flatSpectrum(0.5), kQuvColorSpace_Spectral);
        QVERIFY(!PatchVec(patches).quvAddCombinedMeasurements(short36.data(), short36.count()));
        QVERIFY(patches.isEmpty());
        QVERIFY(log.has("PatchVec::quvAddCombinedMeasurements(): Unsupported coordinate count (36); error 0."));
        QVERIFY(!PatchVec(patches).quvAddCombinedMeasurements(nullptr, 0));
        QVERIFY(log.has("PatchVec::quvAddCombinedMeasurements(): Empty measurements."));

        EngineColors combined;
        for (int i = 0; i < 2; ++i)
            combined.add(flatSpectrum(0.2 + i * 0.1) + flatSpectrum(0.6 + i * 0.1), kQuvColorSpace_Spectral);
        QVERIFY(PatchVec(patches).quvAddCombinedMeasurements(combined.data(), combined.count()));
        QCOMPARE(patches.size(), 2);
        QCOMPARE(patches[1].mConditionString(), QString("M2/M0"));
        MeasuredColorValue* m2 = nullptr;
        MeasuredColorValue* m0 = nullptr;
        QVERIFY(patches[1].measuredColor(ILLUMINATION_M2, m2) && patches[1].measuredColor(ILLUMINATION_M0, m0));
        QCOMPARE(m2->color().size(), 1);
        QVERIFY(near(m2->color().at(0)->coordinates(), flatSpectrum(0.3), 1e-12));
        QVERIFY(near(m0->color().at(0)->coordinates(), flatSpectrum(0.7), 1e-12));
        SpectralColorValue* spectrum = nullptr;
        QVERIFY(m0->color().at(0)->toSpectral(spectrum));
        QCOMPARE(spectrum->calibrationStandard(), KOVA);
    }

    void screenColorsIn()
    {
        QList<Patch> patches = labPatches(3);
        QList<QColor> colours{QColor(255, 0, 0), QColor(0, 0, 255)};
        QVERIFY(PatchVec(patches).addTargets(colours, DEV_DEPENDENT_RGB));
        QCOMPARE(patches.size(), 2);
        QCOMPARE(patches[1].index, 1);
        QCOMPARE(patches[1].targetColors().at(0)->coordinates(), QVector<double>({0, 0, 255}));
        QVERIFY(PatchVec(patches).addTargets(colours, DEV_DEPENDENT_CMYK));
        QCOMPARE(PatchVec(patches).targetColorSpace(), kQuvColorSpace_CMYK);
        LogCapture log;
        QVERIFY(!PatchVec(patches).addTargets(colours, DevDependentColorSpace_e(7)));
        QCOMPARE(patches.size(), 2);
        QCOMPARE(PatchVec(patches).targetColorSpace(), kQuvColorSpace_CMYK);
    }

    void listOperations()
    {
        QList<Patch> patches;
        QCOMPARE(PatchVec(patches).targetColorSpace(), kQuvColorSpace_None);
        QCOMPARE(PatchVec(patches).rowCount(), 0);
        QVERIFY(PatchVec(patches).newPatches(3));
        QCOMPARE(patches.size(), 3);
        QCOMPARE(patches[2].index, 2);
        const int rows[3] = {1, 4, -1};
        for (int i = 0; i < 3; ++i) {
            patches[i].location.row = rows[i];
            patches[i].location.column = 1;
            patches[i].location.page = 1;
        }
        PatchVec list(patches);
        QCOMPARE(list.rowCount(), 4);
        QCOMPARE(list.columnCount(), 1);
        list.convertToZeroOrigin();
        QCOMPARE(QList<int>({patches[0].location.row, patches[0].location.column, patches[0].location.page}),
                 QList<int>({0, 0, 1}));
        QCOMPARE(patches[2].location.row, -2);

        list[0].addTargetColor(new RgbColorValue(1, 2, 3));
        QCOMPARE(list.targetColorSpace(), kQuvColorSpace_RGB);

        QList<Patch> copies;
        QVERIFY(PatchVec(copies).copyPatches(patches));
        QCOMPARE(copies.size(), 3);
        QCOMPARE(copies[0].targetColors().at(0)->parentPatch(), &copies[0]);
        QCOMPARE(copies[1].location.row, 3);

        QVector<MeasuredColorValue*> values{new MeasuredColorValue(ILLUMINATION_M1, nullptr), nullptr};
        QVERIFY(!PatchVec(copies).setMeasurements(values));
        values << nullptr;
        QVERIFY(PatchVec(copies).setMeasurements(values));
        QCOMPARE(copies[0].mConditionString(), QString("M1"));
        QCOMPARE(copies[0].measuredColors().at(0)->parentPatch(), &copies[0]);
        PatchVec(copies).clearTargets();
        PatchVec(copies).clearMeasurements();
        QVERIFY(copies[0].targetColors().isEmpty() && copies[0].measuredColors().isEmpty());
    }

    void targetsThroughAPrinterProfile()
    {
        QTemporaryDir folder;
        const QString profile = IccFixtures::rgbPrinterProfile(folder.path());
        QList<Patch> patches;
        for (double factor : {1.0, 0.2}) {
            Patch patch;
            patch.addTargetColor(new SpectralColorValue(flatSpectrum(factor), KOVA));
            patches << patch;
        }
        QVERIFY(PatchVec(patches).updateTargetsWithProfile(profile));
        ColorValue* rgb = nullptr;
        QVERIFY(patches[0].targetColor(kQuvColorSpace_RGB, rgb));
        QVERIFY2(near(rgb->coordinates(), {255, 255, 255}, 1.5), qPrintable(show(rgb->coordinates())));
        QCOMPARE(patches[0].targetColors().size(), 2);

        // A patch without a spectrum stops the whole list before it changes.
        Patch plain;
        plain.addTargetColor(new LabColorValue(50, 0, 0));
        QList<Patch> mixed{patches[0], plain};
        mixed[0].clearTargets();
        mixed[0].addTargetColor(new SpectralColorValue(flatSpectrum(0.5), KOVA));
        QVERIFY(!PatchVec(mixed).updateTargetsWithProfile(profile));
        QCOMPARE(mixed[0].targetColors().size(), 1);
    }

    void targetDisplayColorsAreRecomputed()
    {
        QList<Patch> patches = labPatches(2);
        LabColorValue* lab = nullptr;
        QVERIFY(patches[1].targetColors().at(0)->toLab(lab));
        const QColor before = lab->displayRGB(0);
        lab->setL(90.0);
        QCOMPARE(lab->displayRGB(0), before);
        QVERIFY(PatchVec(patches).updateTargetRgbDisplay());
        QVERIFY(lab->displayRGB(0).red() > before.red() + 50);
    }
};

PALIMOR_TEST_MAIN(TestPatchVecExchange)
#include "tst_PatchVecExchange.moc"
