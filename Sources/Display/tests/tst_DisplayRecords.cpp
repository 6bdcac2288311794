/*
 * Checks the data records behind the display workflow without a GUI: profile options, the
 * measurement store, and the uniformity grid with its model. An options record takes its defaults
 * from stored settings when it is constructed or reset, so the tests store values first and build
 * the record afterwards. The measurement tests fill patch lists with colours and check when a set
 * counts as complete. There is no init here, so settings and shared instances changed by one test
 * are seen by the next unless it puts them back.
 */
#include "DisplayFixtures.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformityMeasurementModel.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"
#include "LogText.h"
#include "TestEnvironment.h"
#include "WorkflowSettings.h"

#include "Customization.h"
#include "DisplaySelector.h"

#include <QSettings>
#include <QtTest>

using namespace DisplayTest;

class tst_DisplayRecords : public QObject
{
    Q_OBJECT

private:
    // An invalid QVariant removes the key, which lets a data row test the case of nothing stored.
    // QVariant(0) is valid and is stored as a real choice.
    static void storeNative(const QString& key, const QVariant& value)
    {
        Customization* edition = Customization::getInstance();
        QSettings settings(edition->organizationName(), edition->applicationName());
        if (value.isValid())
            settings.setValue(key, value);
        else
            settings.remove(key);
    }

private slots:
    // QtTest runs slots in order of declaration, so this one reads the defaults before the tests
    // below store values of their own.
    void freshRecordDefaults()
    {
        DisplayProfileOptionsInfo record;
        QCOMPARE(record.whitePointType(), 3);
        QCOMPARE(record.luminanceType(), 0);
        QCOMPARE(record.luminanceValue(), 120.0);
        QCOMPARE(record.gammaValue(), 2.2);
        QCOMPARE(record.iccVersion(), 1);
        QCOMPARE(record.profileType(), 1);
        QCOMPARE(record.embeddedProfileVersion(), -1);
        QCOMPARE(record.contrastRatio(), -1);
        // This is 0.3 kept as a float and widened to double. QCOMPARE allows a relative difference
        // of about 1e-12 for doubles, so comparing with a plain 0.3 would fail.
        QCOMPARE(record.customBlackLuminance(), 0.30000001192092896);
        QCOMPARE(record.measuredBlackLuminance(), 0.30000001192092896);
        QVERIFY(record.hitTargetLuminance());
        QVERIFY(record.enableCxf());
        QVERIFY(record.performPreCalibration());
        QVERIFY(!record.hardwareCalibrated());
        QVERIFY(record.colorSpace());
    }

    // The white point index is a QVariant so that a row can leave the key out. Index 0 is kept,
    // while 4, 7 and -1 all fall back to illuminant 2.
    void storedChoicesAtReset_data()
    {
        QTest::addColumn<QVariant>("whitePointIndex");
        QTest::addColumn<int>("luminanceIndex");
        QTest::addColumn<int>("luminanceValue");
        QTest::addColumn<int>("illuminant");
        QTest::addColumn<double>("luminance");
        QTest::newRow("stored illuminant 0") << QVariant(0) << -1 << -1 << 0 << 120.0;
        QTest::newRow("illuminant 4 is D65") << QVariant(4) << 2 << -1 << 2 << 120.0;
        QTest::newRow("illuminant 7 is D65") << QVariant(7) << 4 << -1 << 2 << 250.0;
        QTest::newRow("illuminant -1 is D65") << QVariant(-1) << 6 << 140 << 2 << 140.0;
        // Luminance index 6 takes the separately stored value: 140 in the row above. Here that
        // value is -1, so the result falls back to 120, as it does for the unknown index 9 below.
        QTest::newRow("custom without value") << QVariant() << 6 << -1 << 2 << 120.0;
        QTest::newRow("unknown luminance index") << QVariant() << 9 << -1 << 2 << 120.0;
    }

    void storedChoicesAtReset()
    {
        QFETCH(QVariant, whitePointIndex);
        QFETCH(int, luminanceIndex);
        QFETCH(int, luminanceValue);
        QFETCH(int, illuminant);
        QFETCH(double, luminance);
        storeNative(QStringLiteral("White Point Index"), whitePointIndex);
        WorkflowSettings::instance()->setLastLuminanceTypeSelected(luminanceIndex);
        WorkflowSettings::instance()->setLastLuminanceValue(luminanceValue);
        // Built only now because the constructor reads the stored choices; a record made earlier
        // would not have these values.
        DisplayProfileOptionsInfo record;
        QCOMPARE(record.whitePointIlluminant(), illuminant);
        QCOMPARE(record.luminanceValue(), luminance);
    }

    // The two gamma keys hold different values, so the result shows which one was read: 1.8 from
    // the display key at construction, 2.4 from the projector key after reset(4).
    void projectorResetReadsProjectorKeys()
    {
        storeNative(QStringLiteral("ProjectorGammaValue"), 2.4);
        storeNative(QStringLiteral("DisplayGammaValue"), 1.8);
        DisplayProfileOptionsInfo record;
        QCOMPARE(record.gammaValue(), 1.8);
        record.reset(4);
        QCOMPARE(record.whitePointType(), 4);
        QCOMPARE(record.whitePointIlluminant(), -1);
        QCOMPARE(record.luminanceType(), 3);
        QVERIFY(!record.hitTargetLuminance());
        QCOMPARE(record.gammaValue(), 2.4);
        // After reset(10) the type reads 1, the value set here, and not 10 or the 3 of a fresh
        // record.
        record.setWhitePointType(1);
        record.reset(10);
        QCOMPARE(record.whitePointType(), 1);
        // Both keys are removed so that records built in later tests get the built-in gamma again.
        storeNative(QStringLiteral("ProjectorGammaValue"), QVariant());
        storeNative(QStringLiteral("DisplayGammaValue"), QVariant());
    }

    void smallAccessors()
    {
        DisplayProfileOptionsInfo record;
        // The slash, colon and asterisk are dropped, not replaced, so "a/b:c*" becomes "abc".
        record.setMeasurementName(QStringLiteral("a/b:c*"));
        QCOMPARE(record.measurementName(), QStringLiteral("abc"));
        // Chart types 0, 1 and 2 give 11, 19 and 27 patches; a type outside that range, on either
        // side, gives 0.
        const QList<QPair<int, int>> patchCounts = {{0, 11}, {1, 19}, {2, 27}, {3, 0}, {-1, 0}};
        for (const auto& sizeAndCount : patchCounts) {
            record.setStandardChartType(sizeAndCount.first);
            QCOMPARE(record.numInitialPatchSet(), sizeAndCount.second);
        }
        record.setStandardChartType(1);
        QCOMPARE(record.numIterativeGridPoints(), 5);
        // Luminance type 3 has no target, which is reported as -1. It is also the type that
        // reset(4) selects for a projector.
        record.setLuminanceType(3);
        QCOMPARE(record.targetLuminance(), -1.0);
        record.setWhitePointType(4);
        QVERIFY(record.whitePointValues().isEmpty());

        const QList<double> srgb = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
        record.setCustomPrimaries(srgb);
        // Primaries are six numbers, x and y for red, green and blue. A list of two is ignored as
        // a whole, so the earlier six stay.
        record.setCustomPrimaries({0.7, 0.3});
        QCOMPARE(record.customPrimaries(), srgb);
        // Replaces the middle pair only, 0.30 and 0.60, so blue must still read 0.15 and 0.06
        // afterwards.
        record.setGreenPrimary(0.21, 0.71);
        double x = 0, y = 0;
        QVERIFY(record.greenPrimary(x, y));
        QCOMPARE(record.greenPrimary(), qMakePair(x, y));
        QCOMPARE(record.greenPrimary(), qMakePair(0.21, 0.71));
        QCOMPARE(record.bluePrimary(), qMakePair(0.15, 0.06));
        record.setWhitePointUv({0.2, 0.47});
        QCOMPARE(record.whitePointUv(), (QList<double>{0.2, 0.47}));
        QCOMPARE(record.whitePointChromaticity(), record.whitePointUv());
    }

    // A copy is not a plain duplicate of all fields. The white point is worked out from the
    // temperature and arrives as Y, x, y with Y at 1, whereas the manufacturer id and the colour
    // space are left behind.
    void copyTakesComputedWhitePoint()
    {
        DisplayProfileOptionsInfo record;
        record.setWhitePointType(0);
        record.setWhitePointTemperature(6500);
        record.setDisplayManufacturerId(QStringLiteral("MRD"));
        record.setMeasurementName(QStringLiteral("Büro"));
        DisplayProfileOptionsInfo copy(record);
        QCOMPARE(copy.whitePointType(), 0);
        QCOMPARE(copy.whitePointYxy().size(), 3);
        QCOMPARE(copy.whitePointYxy().first(), 1.0);
        // The tolerance accepts an x between 0.3115 and 0.3155 for 6500 K.
        QVERIFY(qAbs(copy.whitePointYxy().at(1) - 0.3135) < 0.002);
        QVERIFY(copy.displayManufacturerId().isEmpty());
        QVERIFY(!copy.colorSpace());
        // The umlaut checks that a name with characters outside ASCII survives both the cleaning
        // in the setter and the copy.
        QCOMPARE(copy.measurementName(), QStringLiteral("Büro"));
    }

    // Patches are set first without measurements, then measured lists are handed in. The return
    // value says whether the whole set was filled, which is not the same as whether anything was
    // copied.
    void measurementStoreCopiesEmissiveValues()
    {
        DisplayMeasurementInfo store;
        for (int type = 0; type <= 3; ++type)
            QVERIFY(!store.hasCompleteMeasurements(type));
        QVERIFY(!store.hasFlareMeasurements());
        store.setMeasurements(0, rgbPatches(10));
        // Nine measured patches for ten stored ones: the counts differ, so nothing is copied, not
        // even for the first patch.
        Quvx::PatchList_t measured = rgbPatches(9);
        measureEmissive(measured);
        QVERIFY(!store.setDisplayMeasurements(0, measured));
        QVERIFY(emissiveXYZ(store.displayMeasurements(0).first()).isEmpty());

        store.setMeasurements(1, rgbPatches(5));
        Quvx::PatchList_t partly = rgbPatches(5);
        measureEmissive(partly);
        // Here the counts match but patch 3 has no measurement. The call reports false, yet the
        // values of the other patches are taken over, as patch 2 shows.
        partly[3].clearMeasurements();
        QVERIFY(!store.setDisplayMeasurements(1, partly));
        QVERIFY(!emissiveXYZ(store.displayMeasurements(1).at(2)).isEmpty());
        QVERIFY(emissiveXYZ(store.displayMeasurements(1).at(3)).isEmpty());

        Quvx::PatchList_t complete = rgbPatches(10);
        measureEmissive(complete);
        QVERIFY(store.setDisplayMeasurements(0, complete));
        QVERIFY(store.hasCompleteMeasurements(0));
        QCOMPARE(emissiveXYZ(store.displayMeasurements(0).at(4)), emissiveXYZ(complete.at(4)));
    }

    void measurementStoreClearingKeepsTargets()
    {
        DisplayMeasurementInfo store;
        // These patches already carry emissive values, so set 0 is complete as soon as it is
        // stored, without setDisplayMeasurements.
        Quvx::PatchList_t measured = rgbPatches(3);
        measureEmissive(measured);
        store.setMeasurements(0, measured);
        store.setMeasurements(2, rgbPatches(2));
        store.setMeasurements(3, rgbPatches(1));
        QVERIFY(store.hasCompleteMeasurements(0));
        Quvx::PatchList_t all;
        store.allMeasurements(all);
        // The three sets are joined into one list: 3 + 2 + 1 patches.
        QCOMPARE(all.size(), 6);
        // Clearing drops the measured values but keeps the patches and their RGB targets, so the
        // same set can be measured again.
        store.clearMeasurements();
        QCOMPARE(store.displayMeasurements(0).size(), 3);
        QCOMPARE(targetOf(store.displayMeasurements(0).at(1), kQuvColorSpace_RGB),
                 targetOf(measured.at(1), kQuvColorSpace_RGB));
        QVERIFY(!store.hasCompleteMeasurements(0));
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("DisplayMeasurementInfo::clearMeasurements(0) ------------------------")));
    }

    void measurementStoreNeedsColorimetricValues()
    {
        DisplayMeasurementInfo store;
        Quvx::PatchList_t patches = rgbPatches(2);
        // An emissive reading that holds only RGB does not make a patch complete; the colour has
        // to be a colorimetric value such as XYZ.
        for (Quvx::Patch& patch : patches)
            patch.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::RgbColorValue(QVector<double>{1, 2, 3}));
        store.setMeasurements(0, patches);
        QVERIFY(!store.hasCompleteMeasurements(0));
        // Profile types outside the known range, above or below, map to -1.
        QCOMPARE(DisplayMeasurementInfo::toEngineProfileType(3), -1);
        QCOMPARE(DisplayMeasurementInfo::toEngineProfileType(-2), -1);
    }

    // Cells run row by row, so a cell's position follows from its index and the grid size. Each
    // cell holds a map of patches whose keys are the grey levels, with key 0 as white.
    void uniformityGrids()
    {
        DisplayUniformityInfo record;
        QCOMPARE(record.gridSize, 3);
        QCOMPARE(record.gridSizeIndex, -1);
        QCOMPARE(record.uniformityPatches.size(), 9);
        QCOMPARE(record.uniformityPatches.at(4).size(), 3);
        // Cell 4 of the 3 by 3 grid: 4 / 3 = 1 for the row and 4 % 3 = 1 for the column.
        QCOMPARE(record.uniformityPatches.at(4).value(1).location.row, 1);
        QCOMPARE(record.uniformityPatches.at(4).value(1).location.column, 1);
        record.setGridSizeIndex(1);
        QVERIFY(record.createUniformityPatches(1));
        QCOMPARE(record.uniformityPatches.size(), 25);
        // In the 5 by 5 grid cell 7 is at row 7 / 5 = 1 and column 7 % 5 = 2.
        QCOMPARE(record.uniformityPatches.at(7).value(2).location.row, 1);
        QCOMPARE(record.uniformityPatches.at(7).value(2).location.column, 2);
        // Starts from the 5 by 5 grid, so the first pass shows a real change back to 3. Index 2
        // and -1 end up as index 0, not as the value passed in.
        for (int index : {2, 0, -1}) {
            record.setGridSizeIndex(index);
            QCOMPARE(record.gridSize, 3);
            QCOMPARE(record.gridSizeIndex, 0);
        }
        // Argument 0 gives each cell a single white patch under key 0; with 1, as above, key 2 is
        // present too.
        QVERIFY(record.createUniformityPatches(0));
        QCOMPARE(record.uniformityPatches.first().keys(), QList<int>{0});
        QCOMPARE(targetOf(record.uniformityPatches.first().value(0), kQuvColorSpace_RGB),
                 (QVector<double>{255, 255, 255}));
        // An unsupported argument leaves the list empty instead of keeping the old grid. An empty
        // list then must not count as fully measured, although no patch in it lacks a value.
        QVERIFY(!record.createUniformityPatches(3));
        QVERIFY(record.uniformityPatches.isEmpty());
        QVERIFY(!record.hasAllMeasurements());
        QCOMPARE(PalimorTest::mainLogText().count(QStringLiteral("This should never happen.")), 1);
    }

    // Every patch in every cell gets a value twice, first under M2 and then as emissive, and only
    // the second makes the record complete. The loops take references, since changes to a copied
    // cell would be lost.
    void uniformityCompleteness()
    {
        DisplayUniformityInfo record;
        QVERIFY(!record.hasAllMeasurements());
        for (auto& cell : record.uniformityPatches) {
            for (Quvx::Patch& patch : cell)
                patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::XYZColorValue(1, 2, 3));
        }
        QVERIFY(!record.hasAllMeasurements());
        for (auto& cell : record.uniformityPatches) {
            for (Quvx::Patch& patch : cell)
                patch.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(1, 2, 3));
        }
        QVERIFY(record.hasAllMeasurements());
        QCOMPARE(uniformityPatchColorNames().value(2), QStringLiteral("Dark Gray(63, 63, 63)"));
    }

    // A grey's reading of a uniformity cell: the emissive Y, with the colour
    // temperature when asked for it.
    void uniformityGreyReading_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("asXyz");
        QTest::addColumn<double>("kelvin");
        QTest::addColumn<bool>("askKelvin");
        QTest::addColumn<bool>("read");
        QTest::newRow("emissive XYZ") << int(ILLUMINATION_EMISSIVE) << true << -1.0 << false << true;
        QTest::newRow("emissive XYZ with its temperature") << int(ILLUMINATION_EMISSIVE) << true << 6480.0 << true
                                                           << true;
        QTest::newRow("temperature asked, none kept") << int(ILLUMINATION_EMISSIVE) << true << -1.0 << true << false;
        QTest::newRow("another condition") << int(ILLUMINATION_M2) << true << 6480.0 << true << false;
        QTest::newRow("no XYZ") << int(ILLUMINATION_EMISSIVE) << false << 6480.0 << false << false;
        QTest::newRow("not measured") << -1 << true << -1.0 << false << false;
    }

    void uniformityGreyReading()
    {
        QFETCH(int, condition);
        QFETCH(bool, asXyz);
        QFETCH(double, kelvin);
        QFETCH(bool, askKelvin);
        QFETCH(bool, read);
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{127, 127, 127}));
        if (condition >= 0) {
            auto* measured = new Quvx::MeasuredColorValue(static_cast<eIlluminationMode>(condition), &patch);
            // The cast gives both branches of the conditional a common type; without it, pointers
            // to two sibling classes would not compile.
            measured->addColorValue(asXyz ? static_cast<Quvx::ColorValue*>(new Quvx::XYZColorValue(40.1, 42.5, 45.3))
                                          : new Quvx::LabColorValue(70.0, 1.0, -2.0));
            if (kelvin > 0)
                measured->setColorTemperature(kelvin);
            patch.setMeasuredColor(measured);
        }
        // Both start at -1, a value no row expects as a luminance, so it shows whether the call
        // wrote to them.
        double luminance = -1;
        double temperature = -1;
        // The leading :: is needed because this slot has the same name and would hide the free
        // function. A null pointer means that the temperature is not wanted.
        QCOMPARE(::uniformityGreyReading(patch, luminance, askKelvin ? &temperature : nullptr), read);
        if (!read)
            return;
        // The luminance is the Y of the measured XYZ, the middle one of 40.1, 42.5 and 45.3.
        QCOMPARE(luminance, 42.5);
        QCOMPARE(temperature, askKelvin ? kelvin : -1.0);
    }

    // A fresh record has a 3 by 3 grid, so nine patches are accepted and 25 refused. The log is
    // checked for silence before the refused call, because that call writes the message looked for
    // afterwards.
    void uniformityModelChecksNinePatches()
    {
        DisplayUniformityInfo record;
        DisplayUniformityMeasurementModel model(&record);
        QVERIFY(model.checkMeasurementSet(rgbPatches(9)));
        QVERIFY(!PalimorTest::mainLogText().contains(QStringLiteral("Uniformity measurement set")));
        QVERIFY(!model.checkMeasurementSet(rgbPatches(25)));
        QVERIFY(PalimorTest::mainLogText().contains(
            QStringLiteral("Uniformity measurement set: expected 9 measurements, got 25.")));
        // Compares addresses, not contents: the model hands out the record's own list, so changes
        // through one are seen in the other.
        QCOMPARE(&model.uniformityPatches(), &record.uniformityPatches);
    }

    // The identifier is the options record's manufacturer id followed directly by the current
    // display's name. With no display chosen, or with index 2 in a list of two, the id stands
    // alone.
    void calibratorDisplayIdentifier_data()
    {
        QTest::addColumn<QString>("manufacturerId");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("second display") << "KQT" << 1 << "KQTMarendo TG1640";
        QTest::newRow("first display") << "KQT" << 0 << "KQTStudio 27";
        QTest::newRow("no manufacturer id") << "" << 1 << "Marendo TG1640";
        QTest::newRow("none chosen") << "KQT" << -1 << "KQT";
        QTest::newRow("index past the list") << "KQT" << 2 << "KQT";
    }

    // The shared options record's id, then the name of the display in use.
    void calibratorDisplayIdentifier()
    {
        QFETCH(QString, manufacturerId);
        QFETCH(int, current);
        QFETCH(QString, identifier);
        DisplayInfo first;
        first.name = QStringLiteral("Studio 27");
        // Deliberately differs from the id in the rows. The "first display" row expects "KQTStudio
        // 27", which shows that the display's own id is not used.
        first.manufacturerId = QStringLiteral("APL");
        DisplayInfo second;
        second.name = QStringLiteral("Marendo TG1640");
        DisplaySelector* selector = DisplaySelector::getInstance();
        selector->setDisplays({first, second});
        selector->currentIndex = current;
        DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
        // The options record is shared by the whole program, so its id is saved here and put back
        // after the comparison.
        const QString before = options->displayManufacturerId();
        options->setDisplayManufacturerId(manufacturerId);
        QCOMPARE(Customization::getInstance()->calibratorDisplayIdentifier(), identifier);
        options->setDisplayManufacturerId(before);
        selector->currentIndex = -1;
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_DisplayRecords)
#include "tst_DisplayRecords.moc"
