/*
 * Checks that the settings of a DisplayProfileOptionsInfo survive being turned into Quartzel
 * display parameters and back. The central path fills one record, calls createProfileDisplayParams
 * on it, loads the result into a second record with loadFromDisplayParams and compares the two.
 * Some tests replace the custom attributes between those steps, so the loader meets texts chosen
 * by the test. Others look at the parameters directly, or at what a refused record or a failed
 * load leaves behind. Tests share no record, and parameters that were created must be released by
 * the test that asked for them.
 */
#include "DisplayColorSpace.h"
#include "DisplayOptionsAttributes.h"
#include "DisplayProfileOptionsInfo.h"
#include "LogText.h"
#include "PrintingNames.h"
#include "TestEnvironment.h"

#include "Quartzel.h"
#include "QuartzelUtilities.h"

#include <QtTest>

#include <functional>

using Setup = std::function<void(DisplayProfileOptionsInfo&)>;
// Qt Test stores column values in QVariant, so the function type has to be known to the meta-type
// system. The macro must stand in the global namespace, ahead of the first addColumn or QFETCH
// that uses Setup.
Q_DECLARE_METATYPE(Setup)

namespace {

// Rises from 0.4 at i = 0 to 0.75 at i = 35. The length matters: 36 values are accepted as a
// measured white, while badMeasuredWhiteGivesNoParameters shows 12 being refused.
QList<double> spectrum36()
{
    QList<double> values;
    for (int i = 0; i < 36; ++i)
        values.append(0.4 + 0.01 * i);
    return values;
}

// The fields that the three parts of the parameters carry.
QStringList settingsOf(const DisplayProfileOptionsInfo& r)
{
    // Six significant digits decide equality, so rounding noise from the trip does not count:
    // 0.3127 and 0.31270001 both become "0.3127". An empty list becomes an empty text.
    auto list = [](const QList<double>& values) {
        QStringList texts;
        for (double value : values)
            texts.append(QString::number(value, 'g', 6));
        return texts.join(QLatin1Char(','));
    };
    // A loaded record holds the white point's computed Y, x, y; a measured
    // white's comes from its values and is checked on its own.
    const QString whiteYxy = r.whitePointType() == 5 ? QString() : list(r.whitePointValues());
    // Both sides of the comparison use this order, so the index QCOMPARE reports for a mismatch
    // leads to the entry here, counted from 0: index 3 is the white's Yxy. A field added to the
    // record is covered by the round trip only once it is listed here.
    return {QString::number(r.whitePointType()), QString::number(r.whitePointIlluminant()),
            QString::number(r.whitePointTemperature()), whiteYxy, list(r.whiteMeasurementValues()),
            r.whiteMeasurementName(), QString::number(r.whiteMeasurementSource()),
            QString::number(r.luminanceType()), QString::number(r.luminanceValue()),
            QString::number(r.ambientLux()), list(r.luminanceMeasurementValues()), r.luminanceMeasurementName(),
            QString::number(r.luminanceMeasurementSource()), QString::number(r.flareCorrection()),
            QString::number(r.ambientLightSmartControl()), QString::number(r.contrastRatioType()),
            QString::number(r.contrastRatio()), QString::number(r.customBlackLuminance()),
            QString::number(r.measuredBlackLuminance()), QString::number(r.gammaType()),
            QString::number(r.gammaValue()), QString::number(r.iccVersion()),
            QString::number(r.embeddedProfileVersion()), QString::number(r.chromaticAdaptation()),
            QString::number(r.profileType()), QString::number(r.standardChartType()), r.extractedImageFilePath(),
            QString::number(r.hardwareCalibrated())};
}

}

// Qt Test runs each private slot as a test. A slot ending in _data only fills the table for the
// slot it is named after, which then runs once per row.
class tst_DisplayProfileParams : public QObject
{
    Q_OBJECT

private slots:
    void parametersRoundTrip_data()
    {
        QTest::addColumn<Setup>("setup");
        // The explicit Setup is needed because the stream operator takes the type of its argument
        // as it is. A bare lambda has a type of its own and would not match the column.
        QTest::newRow("defaults") << Setup([](DisplayProfileOptionsInfo&) {});
        QTest::newRow("daylight, custom luminance, custom gamma, custom black")
            << Setup([](DisplayProfileOptionsInfo& r) {
                   r.setWhitePointType(0);
                   r.setWhitePointTemperature(6200);
                   r.setLuminanceType(1);
                   r.setLuminanceValue(140);
                   r.setGammaType(1);
                   r.setGammaValue(2.4);
                   r.setContrastRatioType(4);
                   r.setContrastRatio(900);
                   r.setCustomBlackLuminance(0.25);
                   r.setStandardChartType(2);
                   r.setIccVersion(0);
                   r.setChromaticAdaptation(3);
                   r.setProfileType(0);
                   r.setEmbeddedProfileVersion(2);
               });
        QTest::newRow("Yxy white, native luminance, sRGB gamma, flare")
            << Setup([](DisplayProfileOptionsInfo& r) {
                   r.setWhitePointType(1);
                   r.setWhitePointYxy(1.0, 0.3127, 0.329);
                   r.setLuminanceType(3);
                   r.setGammaType(2);
                   r.setFlareCorrection(true);
                   r.setAmbientLightSmartControl(true);
                   r.setContrastRatioType(5);
                   r.setMeasuredBlackLuminance(0.5);
                   // With Ø in the path, the row fails if the text is narrowed to ASCII anywhere
                   // on the way.
                   r.setExtractedImageFilePath(QStringLiteral("/tmp/Bild Ø.png"));
               });
        QTest::newRow("measured spectral white, measured luminance")
            << Setup([](DisplayProfileOptionsInfo& r) {
                   r.setWhitePointType(5);
                   r.setWhiteMeasurementName(QStringLiteral("Weiß.cxf"));
                   r.setWhiteMeasurementValues(spectrum36());
                   r.setLuminanceType(2);
                   r.setLuminanceValue(110);
                   r.setLuminanceMeasurementName(QStringLiteral("Leuchte.cxf"));
                   r.setLuminanceMeasurementValues({110, 0.31, 0.33});
                   r.setContrastRatioType(1);
                   r.setContrastRatio(500);
               });
        QTest::newRow("white and luminance from a second display")
            << Setup([](DisplayProfileOptionsInfo& r) {
                   r.setWhitePointType(6);
                   r.setWhitePointYxy(1.0, 0.31, 0.32);
                   // A luminance source that is not named loads as 0, as luxOfAMeasuringSource
                   // shows. So 1 is a value that proves the source was carried over and not filled
                   // in.
                   r.setWhiteMeasurementSource(1);
                   r.setLuminanceType(5);
                   r.setLuminanceValue(95);
                   r.setLuminanceMeasurementSource(1);
               });
    }

    // Each row's setup touches only the record that is written. The record that is read never sees
    // it, so settings that differ from the reset state can match only by coming through the
    // parameters.
    void parametersRoundTrip()
    {
        QFETCH(Setup, setup);
        DisplayProfileOptionsInfo written;
        setup(written);
        QuvProfileDisplayParamsRef params = written.createProfileDisplayParams(1);
        // A record that cannot be expressed gives null, so the log goes into the failure message
        // to show the reason.
        QVERIFY2(params, qPrintable(PalimorTest::displayLogText()));
        DisplayProfileOptionsInfo read;
        read.reset(10);
        QVERIFY(read.loadFromDisplayParams(params, 39));
        // Released before the comparisons, since QCOMPARE leaves the function on a mismatch. The
        // loaded record is still used afterwards and must not depend on the parameters.
        QuvProfileDisplayParamsRelease(params);
        QCOMPARE(settingsOf(read), settingsOf(written));
        // Guards the at(1) calls below: a shorter list ends the test here instead of indexing past
        // its end.
        QCOMPARE(read.whitePointYxy().size(), 3);
        if (written.whitePointType() == 5) {
            // x, y of the measured spectrum, not the record's earlier white
            QVERIFY(read.whitePointYxy().at(1) > 0.0 && read.whitePointYxy().at(1) < 1.0);
            // The row with a measured white never sets a Yxy on the written record, so that record
            // still holds the x it started with. Reading the same x back would mean the spectrum
            // was ignored.
            QVERIFY(!qFuzzyCompare(read.whitePointYxy().at(1), written.whitePointYxy().at(1)));
        }
    }

    // Type 4 may arrive as its name or as its number. Texts that give no usable type load as 1 and
    // do not make the load fail.
    void contrastTypeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("name") << QStringLiteral("CustomBlackPoint") << 4;
        QTest::newRow("number of a named type") << QStringLiteral("4") << 4;
        QTest::newRow("measured black as number") << QStringLiteral("5") << 5;
        QTest::newRow("numeric table") << QStringLiteral("2") << 2;
        QTest::newRow("unknown name") << QStringLiteral("Unknown") << 1;
        QTest::newRow("number without a type") << QStringLiteral("7") << 1;
        QTest::newRow("empty") << QString() << 1;
        // The test body names a printer profile at a path that does not exist, so 3 falls back to
        // 1 like an unknown text. The other rows get the same path and their results do not suffer
        // from it.
        QTest::newRow("printer profile that does not exist") << QStringLiteral("3") << 1;
    }

    void contrastTypeTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        DisplayProfileOptionsInfo written;
        QuvProfileDisplayParamsRef params = written.createProfileDisplayParams(1);
        QVERIFY(params);
        KZRStatus status = KZR_SUCCESS;
        // This map is fetched from the parameters and is not released here, unlike the one
        // luxOfAMeasuringSource creates for itself.
        QuvNameValueMapRef map = QuvProfileDisplayParamsGetCustomAttributes(params, &status);
        QVERIFY(map);
        QuartzelUtilities::addNameValue(map, DisplayOptionsAttributes::ContrastRatioTypeKey, text);
        QuartzelUtilities::addNameValue(map, DisplayOptionsAttributes::ProfileForContrastRatioKey,
                                        QStringLiteral("/nowhere/printer.icc"));
        QuvProfileDisplayParamsSetCustomAttributes(params, map, &status);
        DisplayProfileOptionsInfo read;
        QVERIFY(read.loadFromDisplayParams(params, 16));
        QCOMPARE(read.contrastRatioType(), type);
        QuvProfileDisplayParamsRelease(params);
    }

    void luxOfAMeasuringSource_data()
    {
        QTest::addColumn<int>("namedSource");
        QTest::addColumn<int>("source");
        QTest::addColumn<double>("lux");
        QTest::newRow("ambient light named") << 0 << 0 << 55.0;
        // -1 is the test's own mark for leaving the source out of the map. The loader then takes
        // source 0 and still accepts the lux.
        QTest::newRow("no source named") << -1 << 0 << 55.0;
        // The map holds 55 in this row too, but source 1 does not bring the lux, so the record
        // reports -1.0.
        QTest::newRow("second display named") << 1 << 1 << -1.0;
    }

    // Luminance from a measuring source: an ambient-light source brings the lux.
    void luxOfAMeasuringSource()
    {
        QFETCH(int, namedSource);
        QFETCH(int, source);
        QFETCH(double, lux);
        DisplayProfileOptionsInfo written;
        written.setLuminanceType(5);
        written.setLuminanceValue(95);
        QuvProfileDisplayParamsRef params = written.createProfileDisplayParams(1);
        QVERIFY(params);
        KZRStatus status = KZR_SUCCESS;
        // Starting from an empty map keeps it to the lux and, where the row names one, the source,
        // with nothing taken from the written record.
        QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
        QVERIFY(map);
        QuartzelUtilities::addNameValue(map, DisplayOptionsAttributes::LuxKey, QStringLiteral("55"));
        if (namedSource >= 0) {
            QuartzelUtilities::addNameValue(map, DisplayOptionsAttributes::LuminanceModeKey,
                                            measurementSourceNames(false).value(namedSource));
        }
        QuvProfileDisplayParamsSetCustomAttributes(params, map, &status);
        QuvNameValueMapRelease(map);
        DisplayProfileOptionsInfo read;
        QVERIFY(read.loadFromDisplayParams(params, 16));
        QuvProfileDisplayParamsRelease(params);
        QCOMPARE(read.luminanceType(), 5);
        QCOMPARE(read.luminanceMeasurementSource(), source);
        QCOMPARE(read.ambientLux(), lux);
    }

    void defaultAttributesAndMetadata()
    {
        DisplayProfileOptionsInfo record;
        QuvProfileDisplayParamsRef params = record.createProfileDisplayParams(1);
        QVERIFY(params);
        KZRStatus status = KZR_SUCCESS;
        QuvNameValueMapRef map = QuvProfileDisplayParamsGetCustomAttributes(params, &status);
        using namespace DisplayOptionsAttributes;
        // The three parts are joined with bars into one attribute, and a record without a measured
        // white still writes it, with zeros.
        QCOMPARE(stringAttribute(map, MeasuredWhiteResultKey, QString()),
                 QStringLiteral("0|0|0"));
        QCOMPARE(stringAttribute(map, StandardChartTypeKey, QString()), QStringLiteral("0"));
        QCOMPARE(stringAttribute(map, RGBPrimariesKey, QString()), QStringLiteral("0"));
        QCOMPARE(stringAttribute(map, FlareCorrectKey, QString()), QStringLiteral("False"));
        QuvProfileDisplayParamsRelease(params);
    }

    void customPrimariesText()
    {
        DisplayProfileOptionsInfo record;
        record.setColorSpace(7);
        record.setRedPrimary(0.64, 0.33);
        record.setGreenPrimary(0.30, 0.60);
        record.setBluePrimary(0.15, 0.06);
        // The number of the colour space comes first, then x and y of red, green and blue. Numbers
        // are written in their short form, so 0.30 appears as 0.3.
        QCOMPARE(DisplayOptionsAttributes::colorSpaceText(record.colorSpace(), record.customPrimaries()),
                 QStringLiteral("7|0.64|0.33|0.3|0.6|0.15|0.06"));
        // Without a colour space the text is "6" alone, and the primaries are left out although
        // they are passed in.
        QCOMPARE(DisplayOptionsAttributes::colorSpaceText(nullptr, record.customPrimaries()), QStringLiteral("6"));
    }

    // Writing accepts white point type 2, but loading the result fails. A failed load must leave
    // the target record as it was.
    void uvWhiteIsWrittenButNotRead()
    {
        DisplayProfileOptionsInfo written;
        written.setWhitePointType(2);
        written.setWhitePointChromaticity(0.2, 0.47);
        QuvProfileDisplayParamsRef params = written.createProfileDisplayParams(1);
        QVERIFY(params);
        DisplayProfileOptionsInfo read;
        // A value set by hand before the load, so that a partial load would show up in the check
        // below.
        read.setGammaValue(1.9);
        QVERIFY(!read.loadFromDisplayParams(params, 16));
        QCOMPARE(read.whitePointType(), 3);
        QCOMPARE(read.gammaValue(), 1.9);
        // The two spaces after "Unknown" are part of the logged text and must match exactly.
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Unknown  QuvWhitepoint type")));
        QuvProfileDisplayParamsRelease(params);
        QVERIFY(!read.loadFromDisplayParams(nullptr, 39));
    }

    // With hardware calibration the parameters ask for linear video LUTs and the loader leaves the
    // white point alone: type 0, set beforehand, is still there afterwards. The written gamma of
    // 2.6 does not arrive either, and the record reports 2.2.
    void hardwareCalibrationKeepsTheTargets()
    {
        DisplayProfileOptionsInfo written;
        written.setHardwareCalibrated(true);
        written.setGammaValue(2.6);
        QuvProfileDisplayParamsRef params = written.createProfileDisplayParams(1);
        QVERIFY(params);
        KZRStatus status = KZR_SUCCESS;
        QVERIFY(QuvProfileDisplayParamsGetApplyLinearVideoLuts(params, &status));
        DisplayProfileOptionsInfo read;
        read.setWhitePointType(0);
        QVERIFY(read.loadFromDisplayParams(params, 16));
        QVERIFY(read.hardwareCalibrated());
        QCOMPARE(read.whitePointType(), 0);
        QCOMPARE(read.gammaValue(), 2.2);
        QuvProfileDisplayParamsRelease(params);
    }

    // The room's light reaches the build only for a display the profile
    // calibrates; one calibrated in its own tables takes the native response.
    void ambientAdaptationFollowsTheCalibration_data()
    {
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<bool>("adapted");
        QTest::addColumn<double>("ambient");
        QTest::newRow("calibrated by the profile") << false << true << 250.643;
        // The record holds 250.643 lux in this row as well. Only the hardware flag differs, and it
        // alone turns the ambient value into -1.0.
        QTest::newRow("calibrated in the display") << true << false << -1.0;
    }

    void ambientAdaptationFollowsTheCalibration()
    {
        QFETCH(bool, hardware);
        QFETCH(bool, adapted);
        QFETCH(double, ambient);
        DisplayProfileOptionsInfo record;
        record.setAmbientLightSmartControl(true);
        record.setAmbientLux(250.643);
        record.setHardwareCalibrated(hardware);
        QuvProfileDisplayParamsRef params = record.createProfileDisplayParams(1);
        QVERIFY(params);
        KZRStatus status = KZR_SUCCESS;
        QCOMPARE(QuvProfileDisplayParamsGetUseCIECAM02(params, &status), adapted);
        QCOMPARE(QuvProfileDisplayParamsGetAmbient(params, &status), ambient);
        QCOMPARE(status, KZR_SUCCESS);
        QuvProfileDisplayParamsRelease(params);
    }

    // A measurement with an unsupported number of values makes createProfileDisplayParams return
    // null, so there is nothing to release. The log names the count, here 12.
    void badMeasuredWhiteGivesNoParameters()
    {
        DisplayProfileOptionsInfo record;
        record.setWhitePointType(5);
        record.setWhiteMeasurementValues(QList<double>() << 1 << 2 << 3 << 4 << 5 << 6 << 7 << 8 << 9 << 10 << 11 << 12);
        QVERIFY(!record.createProfileDisplayParams(1));
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("Unhandled number of cordinates for ambient measurements : 12")));
    }

    // createProfileDisplayParams also changes the record it is called on. With luminance type 3 it
    // turns hitTargetLuminance from true to false, so code that reads the flag has to mind whether
    // it does so before or after the call.
    void nativeLuminanceClearsTheHitFlag()
    {
        DisplayProfileOptionsInfo record;
        record.setLuminanceType(3);
        QVERIFY(record.hitTargetLuminance());
        QuvProfileDisplayParamsRef params = record.createProfileDisplayParams(1);
        QVERIFY(params);
        QVERIFY(!record.hitTargetLuminance());
        QuvProfileDisplayParamsRelease(params);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output is included below, after the class
// definition it needs.
PALIMOR_TEST_GUILESS_MAIN(tst_DisplayProfileParams)
#include "tst_DisplayProfileParams.moc"
