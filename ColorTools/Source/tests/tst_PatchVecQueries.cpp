#include "ColorValueTestSupport.h"

#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "PatchVec.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "ModalToAnswer.h"

#include <QMessageBox>
#include <QTimer>

#include <QuorvaneStandard.h>

using namespace Quvx;
using namespace ColorValueTest;

namespace {

// A patch with an RGB target and one measured value per condition, each
// holding a spectrum of the factor and its Lab.
Patch measuredPatch(const QVector<double>& rgb, const QList<eIlluminationMode>& conditions, double factor)
{
    Patch patch;
    patch.addTargetColor(new RgbColorValue(rgb));
    for (eIlluminationMode condition : conditions) {
        auto* measured = new MeasuredColorValue(condition, nullptr);
        measured->addColorValue(new SpectralColorValue(flatSpectrum(factor), KOVA));
        measured->addColorValue(new LabColorValue(100.0 * factor, 1.0, -1.0));
        patch.setMeasuredColor(measured);
    }
    return patch;
}

QList<Patch> chart(int count, const QList<eIlluminationMode>& conditions, double factor)
{
    QList<Patch> patches;
    for (int i = 0; i < count; ++i)
        patches << measuredPatch({double(i), 0, 0}, conditions, factor);
    return patches;
}

QVector<double> spectrumOf(const Patch& patch, eIlluminationMode condition)
{
    MeasuredColorValue* measured = nullptr;
    ColorValue* spectrum = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(kQuvColorSpace_Spectral, spectrum))
        return {};
    return spectrum->coordinates();
}

}

class TestPatchVecQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useStagedApplication();
        QuvCalSetLogHandler([](const char*) {});
    }

    void measuredColorQueries()
    {
        QList<Patch> empty;
        const ByFirstColorSpace spectralOrXyz({kQuvColorSpace_Spectral, kQuvColorSpace_XYZ});
        QVERIFY(!PatchVec(empty).hasMeasuredColor(spectralOrXyz));
        QVERIFY(!PatchVec(empty).hasIncompleteMeasuredColor(spectralOrXyz));
        QVERIFY(!PatchVec(empty).hasAtLeastOneMeasuredColor(spectralOrXyz));
        QVERIFY(!PatchVec(empty).hasTargetColor(kQuvColorSpace_RGB));
        QVERIFY(!PatchVec(empty).hasMeasurementConditions({}));

        QList<Patch> labOnly;
        for (int i = 0; i < 3; ++i) {
            Patch patch;
            patch.addMeasuredColor(ILLUMINATION_M0, new LabColorValue(50, 0, 0));
            labOnly << patch;
        }
        PatchVec list(labOnly);
        QVERIFY(!list.hasMeasuredColor(spectralOrXyz));
        QVERIFY(list.hasIncompleteMeasuredColor(spectralOrXyz));
        QVERIFY(!list.hasAtLeastOneMeasuredColor(spectralOrXyz));
        const ByFirstColorSpace print(ColorValue::printMeasurementColorSpaces());
        QVERIFY(list.hasMeasuredColor(print));
        QVERIFY(list.hasMeasuredColor(print, ILLUMINATION_M0));
        QVERIFY(!list.hasMeasuredColor(print, ILLUMINATION_M2));
        QVERIFY(list.hasMeasurementConditions({}));
        QVERIFY(list.hasMeasurementCondition(ILLUMINATION_M0));
        QVERIFY(!list.hasMeasurementConditions({ILLUMINATION_M0, ILLUMINATION_M2}));
        labOnly[1].clearMeasurements();
        QVERIFY(list.hasIncompleteMeasuredColor(print));
        QVERIFY(list.hasAtLeastOneMeasuredColor(print));

        IlluminationModeList conditions;
        conditions << ILLUMINATION_AMBIENT;
        QList<Patch> twoConditions = chart(2, {ILLUMINATION_M2, ILLUMINATION_M0}, 0.5);
        QVERIFY(PatchVec(twoConditions).getMeasurementConditions(conditions));
        QCOMPARE(conditions, (IlluminationModeList() << ILLUMINATION_M2 << ILLUMINATION_M0));
        QVERIFY(!PatchVec(empty).getMeasurementConditions(conditions));
        QCOMPARE(conditions.size(), 2);
        QVERIFY(PatchVec(twoConditions).hasTargetColor(kQuvColorSpace_RGB));
        QVERIFY(!PatchVec(twoConditions).hasTargetColor(kQuvColorSpace_CMYK));
    }

    void averagingThreeFiles()
    {
        QList<Patch> sum;
        PatchVec average(sum);
        QString errorText = "stale";
        const QList<eIlluminationMode> both{ILLUMINATION_M0, ILLUMINATION_M2};
        for (double factor : {0.2, 0.4, 0.9}) {
            QList<Patch> file = chart(10, both, factor);
            QVERIFY(average.hasEqualTargets(file, kQuvColorSpace_RGB, 0.1));
            QVERIFY(average.sumMeasurements(file, errorText));
            QVERIFY(errorText.isEmpty());
        }
        QVERIFY(average.divideMeasurements(3));
        QCOMPARE(sum.size(), 10);
        QVERIFY(near(spectrumOf(sum[9], ILLUMINATION_M2), flatSpectrum(0.5), 1e-12));
        MeasuredColorValue* m0 = nullptr;
        QVERIFY(sum[4].measuredColor(ILLUMINATION_M0, m0));
        QVERIFY(near(m0->color().at(1)->coordinates(), {50.0, 1.0, -1.0}, 1e-9));
        QCOMPARE(sum[4].targetColors().at(0)->coordinates(), QVector<double>({4, 0, 0}));
    }

    void averagingRefusals()
    {
        const QList<eIlluminationMode> both{ILLUMINATION_M0, ILLUMINATION_M2};
        QList<Patch> sum = chart(10, both, 0.5);
        QString errorText;
        QList<Patch> nine = chart(9, both, 0.1);
        QVERIFY(!PatchVec(sum).sumMeasurements(nine, errorText));
        QCOMPARE(errorText, QString("All files must have the same number of patches.\n\nExpected: 10\nFound: 9"));

        QList<Patch> onlyM0 = chart(10, {ILLUMINATION_M0}, 0.1);
        QVERIFY(!PatchVec(sum).sumMeasurements(onlyM0, errorText));
        QCOMPARE(errorText, QString("All files must contain the same set of measurement conditions.\n\n"
                                    "Expected: M0/M2\nFound: M0"));

        // The last patch differs: nothing at all is summed.
        QList<Patch> lastDiffers = chart(10, both, 0.1);
        lastDiffers[9].clearMeasurements();
        lastDiffers[9].addMeasuredColor(ILLUMINATION_M0, new LabColorValue(1, 1, 1));
        lastDiffers[9].addMeasuredColor(ILLUMINATION_M1, new LabColorValue(1, 1, 1));
        QVERIFY(!PatchVec(sum).sumMeasurements(lastDiffers, errorText));
        QCOMPARE(errorText, QString("All files must contain the same set of measurement conditions.\n\n"
                                    "Expected: M0/M2\nFound: M0/M1"));
        QCOMPARE(spectrumOf(sum[0], ILLUMINATION_M0), flatSpectrum(0.5));

        QList<Patch> otherValues = chart(10, both, 0.1);
        otherValues[3].setMeasuredColor(ILLUMINATION_M2, new XYZColorValue(1, 1, 1));
        QVERIFY(!PatchVec(sum).sumMeasurements(otherValues, errorText));
        QCOMPARE(errorText, QString("The measurements of patch 4 do not hold the same color values."));
        QCOMPARE(spectrumOf(sum[0], ILLUMINATION_M0), flatSpectrum(0.5));

        QList<Patch> empty;
        QVERIFY(PatchVec(sum).sumMeasurements(empty, errorText));
        QVERIFY(errorText.isEmpty());
    }

    void division()
    {
        LogCapture log;
        QList<Patch> patches = chart(2, {ILLUMINATION_M0}, 0.5);
        QVERIFY(!PatchVec(patches).divideMeasurements(0));
        QVERIFY(log.has("PatchVec::divideMeasurements(): Attempted to divide by zero (ignored; data not changed)."));
        QVERIFY(PatchVec(patches).divideMeasurements(1));
        QCOMPARE(spectrumOf(patches[0], ILLUMINATION_M0), flatSpectrum(0.5));
        QVERIFY(PatchVec(patches).divideMeasurements(2));
        QCOMPARE(spectrumOf(patches[0], ILLUMINATION_M0), flatSpectrum(0.25));
    }

    void averageWhite()
    {
        QList<Patch> patches;
        patches << measuredPatch({255, 255, 255}, {ILLUMINATION_M0}, 0.80)
                << measuredPatch({10, 20, 30}, {ILLUMINATION_M0}, 0.10)
                << measuredPatch({255, 255, 255}, {ILLUMINATION_M0}, 0.90);
        Patch white;
        QVERIFY(PatchVec(patches).averageWhitePoint(white, kQuvColorSpace_RGB));
        QVERIFY(near(spectrumOf(white, ILLUMINATION_M0), flatSpectrum(0.85), 1e-12));
        MeasuredColorValue* measured = nullptr;
        QVERIFY(white.measuredColor(ILLUMINATION_M0, measured));
        QVERIFY(near(measured->color().at(1)->coordinates(), {85.0, 1.0, -1.0}, 1e-9));
        QCOMPARE(measured->parentPatch(), &white);

        // Every patch needs a target of the space, white or not.
        LogCapture log;
        patches[1].clearTargets();
        patches[1].addTargetColor(new CmykColorValue(QVector<double>{0, 0, 0, 0}));
        Patch untouched = white;
        QVERIFY(!PatchVec(patches).averageWhitePoint(untouched, kQuvColorSpace_RGB));
        QVERIFY(log.has("Target from colorspace 5 not found."));
        QVERIFY(near(spectrumOf(untouched, ILLUMINATION_M0), flatSpectrum(0.85), 1e-12));
    }

    void noWhitePatches()
    {
        QList<Patch> patches = chart(2, {ILLUMINATION_M0}, 0.5);
        Patch white;
        static QString shown;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer())) {
                shown = box->text();
                box->accept();
            }
        });
        answer.start(10);
        QVERIFY(!PatchVec(patches).averageWhitePoint(white, kQuvColorSpace_RGB));
        QCOMPARE(shown, QString("No white patches found."));
        QVERIFY(!QApplication::overrideCursor());
    }

    void whiteTargetPatch()
    {
        QList<Patch> patches = chart(3, {ILLUMINATION_M0}, 0.5);
        QVERIFY(!PatchVec(patches).hasTargetWhitePatch(nullptr));
        patches[0].clearTargets();
        patches[0].addTargetColor(new RgbColorValue(255, 255, 255));
        patches[0].index = 17;
        QVERIFY(PatchVec(patches).hasTargetWhitePatch(nullptr));
        Patch copy;
        QVERIFY(PatchVec(patches).hasTargetWhitePatch(&copy));
        QCOMPARE(copy.index, 17);
        LogCapture log;
        patches[0].clearTargets();
        QVERIFY(!PatchVec(patches).hasTargetWhitePatch(&copy));
        QVERIFY(log.has("PatchVec::hasTargetWhitePatch(): targetColor() failed."));
    }

    void targetComparisons()
    {
        LogCapture log;
        QList<Patch> patches = chart(4, {}, 0.5);
        QList<Patch> shifted = chart(4, {}, 0.5);
        shifted[2].clearTargets();
        shifted[2].addTargetColor(new RgbColorValue(2.2, 0, 0));
        QVERIFY(!PatchVec(patches).hasEqualTargets(shifted, kQuvColorSpace_RGB, 0.1));
        QVERIFY(log.has("PatchVec::hasEqualTargets(): Target [2] not equal."));
        QVERIFY(!PatchVec(patches).hasEqualTargets(shifted, kQuvColorSpace_CMYK, 0.1));
        QVERIFY(log.has("PatchVec::hasEqualTargets(): ColorValue not found for colorspace 9."));
        QList<Patch> none;
        QVERIFY(PatchVec(none).hasEqualTargets(shifted, kQuvColorSpace_RGB, 0.1));

        PatchVec list(patches);
        RgbColorValue near2(2.05, 0, 0);
        RgbColorValue far2(2.2, 0, 0);
        QCOMPARE(list.indexOfTarget(&near2, 0), 2);
        QCOMPARE(list.indexOfTarget(&near2, 3), -1);
        QCOMPARE(list.indexOfTarget(&far2, 0), -1);
        QCOMPARE(list.indexOfTarget(&near2, 4), -1);
        QCOMPARE(list.indexOfTarget(&near2, -1), -1);
    }

    void calibrationStandards()
    {
        QList<Patch> patches = chart(2, {ILLUMINATION_M0, ILLUMINATION_M2}, 0.5);
        QVERIFY(PatchVec(patches).convertCalibration(NIST));
        MeasuredColorValue* measured = nullptr;
        ColorValue* value = nullptr;
        SpectralColorValue* spectrum = nullptr;
        patches[1].measuredColor(ILLUMINATION_M2, measured);
        measured->color().colorValue(kQuvColorSpace_Spectral, value);
        QVERIFY(value->toSpectral(spectrum));
        QCOMPARE(spectrum->calibrationStandard(), KOVA);

        QVERIFY(PatchVec(patches).declareCalibration(VORQ));
        QCOMPARE(spectrum->calibrationStandard(), VORQ);
        QCOMPARE(spectrum->coordinates(), flatSpectrum(0.5));

        // Both conditions are converted, and their Lab values recomputed from the spectra.
        QVERIFY(PatchVec(patches).convertCalibration(KOVA));
        for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2}) {
            patches[0].measuredColor(condition, measured);
            measured->color().colorValue(kQuvColorSpace_Spectral, value);
            value->toSpectral(spectrum);
            QCOMPARE(spectrum->calibrationStandard(), KOVA);
            ColorValue* lab = nullptr;
            QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, lab));
            QVERIFY2(near(lab->coordinates(), {76.07, 0.0, 0.0}, 0.02), qPrintable(show(lab->coordinates())));
            QCOMPARE(lab->parentPatch(), &patches[0]);
            QCOMPARE(measured->color().size(), 2);
        }
    }
};

PALIMOR_TEST_MAIN(TestPatchVecQueries)
#include "tst_PatchVecQueries.moc"
