/*
 * Checks how CxfWrapper turns ambient measurements and printer profile parameters into CxF text
 * and back, and how it answers input that holds neither. Each test gets its data from the shared
 * wrapper instance as text, then feeds that text to the matching reader and compares the values.
 * Failures are judged by the return value, by what happens to the caller's output variables and by
 * the line left in the main log. The profile test also installs a global message handler, which it
 * takes out again at its end.
 */
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "IccFixtures.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QTemporaryDir>

using namespace CxfTest;

namespace {

// Returns an empty list when the measurement has no value in the given space, so a missing value
// shows up as a failed comparison and the null pointer is not followed.
QVector<double> firstValue(const Quvx::MeasuredColorValue& measured, QuvColorSpace space)
{
    Quvx::ColorValue* value = nullptr;
    return measured.color().colorValue(space, value) ? value->coordinates() : QVector<double>();
}

}

class TestCxfWrapperTexts : public QObject
{
    Q_OBJECT

private slots:
    void ambientWithSpectrumAndLuminance()
    {
        Quvx::MeasuredColorValue measured(ILLUMINATION_AMBIENT, nullptr);
        QVERIFY(measured.addColorValue(new Quvx::SpectralColorValue(spectrum(4), KOVA)));
        // The first coordinate is the luminance. It has seven decimals on purpose: the text keeps
        // six significant digits, so 0.1234567 is written as 0.123457 and that rounded number is
        // what comes back.
        QVERIFY(measured.addColorValue(new Quvx::YxyColorValue(0.1234567, 0.3127, 0.329)));
        measured.setLux(250);
        QString text;
        QVERIFY(CxfWrapper::getInstance()->serializeAmbientMeasurementToCxf(measured, text));
        QVERIFY(text.contains(QStringLiteral("0.123457")));

        Quvx::MeasuredColorValue read(ILLUMINATION_AMBIENT, nullptr);
        // -1 cannot be mistaken for the expected result, so the later comparison proves that the
        // reader wrote the variable.
        double luminance = -1;
        QVERIFY(CxfWrapper::getInstance()->deSerializeAttributesFromCxf(text, read, luminance));
        QCOMPARE(firstValue(read, kQuvColorSpace_Spectral), spectrum(4));
        QCOMPARE(luminance, 0.123457);
        double lux = 0;
        QVERIFY(read.lux(lux));
        QCOMPARE(lux, 250.0);
    }

    void ambientWithXyzOnly()
    {
        Quvx::MeasuredColorValue measured(ILLUMINATION_AMBIENT, nullptr);
        QVERIFY(measured.addColorValue(new Quvx::XYZColorValue(95.047, 100, 108.883)));
        measured.setLux(80);
        QString text = QStringLiteral("old");
        QVERIFY(CxfWrapper::getInstance()->serializeAmbientMeasurementToCxf(measured, text));
        QVERIFY(!text.contains(QStringLiteral("Orvy_Luminance")));

        Quvx::MeasuredColorValue read(ILLUMINATION_AMBIENT, nullptr);
        // With no luminance element in the text, the reader must leave the caller's number alone,
        // hence a start value of 7 that is expected unchanged.
        double luminance = 7;
        QVERIFY(CxfWrapper::getInstance()->deSerializeAttributesFromCxf(text, read, luminance));
        QCOMPARE(luminance, 7.0);
        // The XYZ value went in as 95.047, 100, 108.883 and is asked for as Yxy, whose first
        // coordinate is Y, so 100 is expected within a small tolerance.
        const QVector<double> yxy = firstValue(read, kQuvColorSpace_Yxy);
        QCOMPARE(yxy.size(), 3);
        QVERIFY(qAbs(yxy[0] - 100) < 1e-6);
        double lux = 0;
        // The 80 lux set above do not come back in this case, unlike the 250 lux stored beside a
        // spectrum and a luminance.
        QVERIFY(!read.lux(lux));
    }

    void ambientFailures()
    {
        Quvx::MeasuredColorValue empty(ILLUMINATION_AMBIENT, nullptr);
        QString text = QStringLiteral("old");
        QVERIFY(!CxfWrapper::getInstance()->serializeAmbientMeasurementToCxf(empty, text));
        // A failed write empties the output text, so the earlier "old" cannot pass for a result.
        QVERIFY(text.isEmpty());
        QVERIFY(mainLogText().contains(QStringLiteral("Unknown ambient measurement type")));
        double luminance = 3;
        QVERIFY(!CxfWrapper::getInstance()->deSerializeAttributesFromCxf(QStringLiteral("no cxf"), empty, luminance));
        QCOMPARE(luminance, 3.0);
        QVERIFY(mainLogText().contains(QStringLiteral("Error unmarshaling ambient data from cxf.\n  Error code: ")));
    }

    void profileParametersRoundTrip()
    {
        KZRStatus status = KZR_SUCCESS;
        QuvProfilePrinterParamsRef params = QuvProfilePrinterParamsCreate(&status);
        QuvProfilePrinterParamsSetSaturation(params, 0.625, &status);
        const QString text = CxfWrapper::getInstance()->profileParamsToCxf(params);
        // The text stands on its own once written, so the source parameters can be released before
        // it is read. The object returned by the reader is a separate one and needs its own
        // release.
        QuvProfilePrinterParamsRelease(params);
        QVERIFY(!text.isEmpty());
        QuvProfileParamsRef read = CxfWrapper::getInstance()->profileParamsFromCxf(text);
        QVERIFY(read);
        QCOMPARE(QuvProfilePrinterParamsGetSaturation(read, &status), 0.625);
        QuvProfilePrinterParamsRelease(read);

        QVERIFY(!CxfWrapper::getInstance()->profileParamsFromCxf(QStringLiteral("<x/>")));
        QVERIFY(mainLogText().contains(QStringLiteral("Error in QuvUnmarshalProfileParamsFromCxf3(): Error code: ")));
    }

    void profileWithoutCxfData()
    {
        QTemporaryDir dir;
        const QString profile = IccFixtures::displayProfile(dir.path());
        QStringList warnings;
        // The handler captures the local list by reference, so it must be removed before this
        // function's variables go away.
        CxfMessages::setHandler([&](CxfMessages::Kind kind, const QString& text) {
            QCOMPARE(kind, CxfMessages::Warning);
            warnings << text;
        });
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        QVERIFY(wrapper->getCxfFromProfile(profile).isEmpty());
        QVERIFY(!wrapper->profileParamsFromProfile(profile));
        QVERIFY(!wrapper->checkProfileHasCxf(profile));
        // Three calls are made on the same profile, yet exactly one warning is expected in total.
        QCOMPARE(warnings, QStringList{QStringLiteral("This profile lacks CxF data\nand cannot be modified or optimized further.")});
        CxfMessages::setHandler(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestCxfWrapperTexts)
#include "tst_CxfWrapperTexts.moc"
