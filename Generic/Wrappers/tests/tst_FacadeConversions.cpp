/*
 * Runs the facade's colour conversions, colour temperature functions and release functions on
 * small known inputs and checks the results against tolerances or ranges. A one-time setup points
 * the application directory at the staged tree and stores the facade pointer that the other slots
 * share, so they depend on it having run first. Several slots also make calls that must be refused
 * and check that an output argument keeps the value it had before.
 */
#include "AppLayout.h"
#include "EngineString.h"
#include "LabColorValue.h"
#include "Patch.h"
#include "ProfilesDirectory.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTest>

// Colour conversions and spectral quantities of the facade, against the
// built-in profiles.
class TestFacadeConversions : public QObject
{
    Q_OBJECT

    QuartzelSDKWrapper* facade = nullptr;

private slots:
    void initTestCase()
    {
        // The profiles folder is filled from the staged built-in profiles.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        facade = QuartzelSDKWrapper::instance();
        // A skip inside initTestCase skips the remaining test functions too, so a tree without
        // staged profiles is reported as skipped and not as a row of failures.
        if (!QFile::exists(ProfilesDirectory::getInstance()->srgbProfilePath()))
            QSKIP("the built-in profiles are not staged");
    }

    void labToScreenColours()
    {
        // Lightness 100 with no a or b is the lightest neutral. The limit of 250 leaves a little
        // room for rounding in the conversion.
        const QColor white = facade->labToDisplayColor(100, 0, 0);
        QVERIFY(white.isValid());
        QCOMPARE(white.alpha(), 255);
        QVERIFY(white.red() >= 250 && white.green() >= 250 && white.blue() >= 250);
        // These coordinates are very close to the pure red of sRGB, so red must come out near 255
        // with green and blue near 0.
        const QColor red = facade->labToDisplayColor(54.3, 80.8, 69.9);
        QVERIFY(red.red() > 240 && red.green() < 30 && red.blue() < 30);
    }

    void estimatedLabOfDeviceColours()
    {
        // The values 1, 2, 3 are markers: L must still be 1 after both refused calls.
        Quvx::LabColorValue lab(1, 2, 3, 1, 0);
        // Counts without a built-in profile leave the value as it was.
        QVERIFY(!facade->convertTargetColorToEstimatedLab({50, 50}, lab));
        QVERIFY(!facade->convertTargetColorToEstimatedLab(QVector<double>(9, 10), lab));
        QCOMPARE(lab.L(), 1.0);
        // The number of components decides how they are read. Three values run up to 255, where
        // 255, 255, 255 is white, while four are ink amounts up to 100, where four zeros leave
        // bare paper.
        QVERIFY(facade->convertTargetColorToEstimatedLab({255, 255, 255}, lab));
        QVERIFY(qAbs(lab.L() - 100) < 1);
        QVERIFY(facade->convertTargetColorToEstimatedLab({0, 0, 0, 0}, lab));
        const double paper = lab.L();
        QVERIFY(facade->convertTargetColorToEstimatedLab({0, 0, 0, 100}, lab));
        // Full black alone must be at least 50 units darker than the bare paper measured just
        // before.
        QVERIFY(lab.L() < paper - 50);
        QVERIFY(facade->convertTargetColorToEstimatedLab(QVector<double>(8, 0), lab));
    }

    void transformsBetweenProfiles()
    {
        auto* profiles = ProfilesDirectory::getInstance();
        QuvTransformRef transform = facade->transformFromProfilePaths(profiles->srgbProfilePath(), profiles->labProfilePath());
        QVERIFY(transform);
        // The caller owns a returned transform and must release it. The two calls below return
        // null, which leaves nothing to release.
        QuvTransformRelease(transform);
        QVERIFY(!facade->transformFromProfilePaths("/no/such.icc", profiles->labProfilePath()));
        QVERIFY(!facade->transformFromProfilePaths(profiles->srgbProfilePath(), "/no/such.icc"));
    }

    void correlatedColourTemperature_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("D65") << 0.3127 << 0.3290 << 6480.0 << 6520.0;
        QTest::newRow("D50") << 0.3457 << 0.3585 << 4980.0 << 5020.0;
        QTest::newRow("illuminant A") << 0.4476 << 0.4074 << 2840.0 << 2870.0;
        // A range from 0 to 0 accepts only exactly zero, so a chromaticity outside the covered
        // area must give 0 and not an extrapolated temperature.
        QTest::newRow("beyond the last line") << 0.60 << 0.38 << 0.0 << 0.0;
    }
    void correlatedColourTemperature()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, low);
        QFETCH(double, high);
        const double kelvin = QuartzelSDKWrapper::cctFromChromaticity(x, y);
        QVERIFY2(kelvin >= low && kelvin <= high, qPrintable(QString::number(kelvin)));
        // Temperatures come in steps of 5 K: 6505 passes and 6504 would not. The zero of the last
        // row passes as well.
        QCOMPARE(int(kelvin) % 5, 0);
    }

    void spectralQuantities()
    {
        QString status;
        // An empty spectrum is reported twice, by the return value -1 and by a status text other
        // than success.
        QCOMPARE(facade->colorTemperatureFromEmission({}, status), -1.0);
        QVERIFY(status != QStringLiteral("KZR_SUCCESS"));
        QVERIFY(status.startsWith("KZR_") || status == "Unknown Error");
        // An equal-energy spectrum is near 5455 K.
        const QList<double> flat = QVector<double>(36, 1.0).toList();
        const double kelvin = facade->colorTemperatureFromEmission(flat, status);
        QCOMPARE(status, QStringLiteral("KZR_SUCCESS"));
        QVERIFY2(qAbs(kelvin - 5455) < 60, qPrintable(QString::number(kelvin)));
        facade->luxFromSpectrum(flat, status);
        QCOMPARE(status, QStringLiteral("KZR_SUCCESS"));
    }

    void optimisationTargets()
    {
        EngineString path(ProfilesDirectory::getInstance()->cmykProfilePath());
        QList<Quvx::Patch> patches;
        if (!facade->generateOptimizationPatchesFromProfile(path, 40, patches))
            QSKIP("the engine builds no optimisation target");
        QCOMPARE(patches.size(), 40);
        EngineString missing(QStringLiteral("/no/such.icc"));
        QVERIFY(!facade->generateOptimizationPatchesFromProfile(missing, 40, patches));
        // The refused call must leave the 40 patches of the earlier call in place.
        QCOMPARE(patches.size(), 40);
    }

    void releasesTakeNull()
    {
        // The count of 3 comes with a null array, so the pointer has to be tested before the count
        // is used for indexing.
        facade->releaseColorArray(nullptr, 3);
        facade->releasePrinterProfileResources(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3);
        KZRStatus status = KZR_SUCCESS;
        const double one = 1;
        // The array comes from new[] and holds two created colours. The test frees neither,
        // because releaseColorArray takes over both.
        QuvColorRef* colors = new QuvColorRef[2]{QuvColorCreate(&one, 1, 6, nullptr, &status),
                                                 QuvColorCreate(&one, 1, 6, nullptr, &status)};
        facade->releaseColorArray(colors, 2);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestFacadeConversions)
#include "tst_FacadeConversions.moc"
