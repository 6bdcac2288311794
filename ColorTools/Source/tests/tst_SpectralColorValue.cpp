/*
 * Checks how a spectrum is stored, cut or padded to another wavelength range, converted between
 * calibration standards and filled from an engine color. Much of the data is a ramp in which a
 * band's value names its position, so a shifted or padded band shows in the comparison. Refusals
 * are checked twice, by the result or the log and by the state that must survive them. The test
 * values are local to a function; the calibration library's log handler is set once for the whole
 * run.
 */
#include "ColorValueTestSupport.h"

#include "SpectralColorValue.h"

#include <QuorvaneStandard.h>

using namespace Quvx;
using namespace ColorValueTest;

namespace {

// 1, 2, 3, ... count: every band tells where it came from.
QVector<double> numbered(int count)
{
    QVector<double> values;
    for (int i = 1; i <= count; ++i)
        values << i / 100.0;
    return values;
}

// Both ends are inclusive, so numbers(3, 33) has 31 values, 0.03 to 0.33. Hundredths stay far
// below 2, where SpectralColorValue stores factors as given instead of dividing them as percent.
QVector<double> numbers(int first, int last)
{
    QVector<double> values;
    for (int i = first; i <= last; ++i)
        values << i / 100.0;
    return values;
}

}

// Qt Test calls the private slots in the order of their declaration. A slot ending in _data fills
// the table whose rows the slot of the same name fetches one by one.
class TestSpectralColorValue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The library's notes would go to standard error.
        QuvCalSetLogHandler([](const char*) {});
    }

    void ranges()
    {
        // The end follows from the other three: 380 + (36 - 1) * 10 = 730, and 400 + 30 * 10 = 700
        // below. The count is a double too, hence the later comparisons with 36.0 and 31.0.
        const SpectralRange standard;
        QCOMPARE(QVector<double>({standard.count, standard.start, standard.interval, standard.end}),
                 QVector<double>({36, 380, 10, 730}));
        const SpectralRange visible(31, 400.0, 10.0);
        QCOMPARE(visible.end, 700.0);
    }

    void percentDataAreNormalised_data()
    {
        // The largest band decides how the data are read: 85 is taken as percent and stored as
        // 0.85, while 2.0 still counts as a factor and stays 2.0.
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("stored");
        QTest::newRow("percent") << 85.0 << 0.85;
        QTest::newRow("factors up to 1.7") << 1.7 << 1.7;
        QTest::newRow("factors up to 2") << 2.0 << 2.0;
        QTest::newRow("zeros") << 0.0 << 0.0;
    }
    void percentDataAreNormalised()
    {
        QFETCH(double, largest);
        QFETCH(double, stored);
        QVector<double> values(36, 0.0);
        values[10] = largest;
        const SpectralColorValue spectrum(values, KOVA);
        QVERIFY(near(spectrum.coordinates()[10], stored, 1e-12));
        QCOMPARE(spectrum.coordinates().size(), 36);
    }

    void lengthMustMatchTheRange()
    {
        LogCapture log;
        // Without a range argument the standard 36 bands apply, so 31 values are refused and the
        // object stays empty. The same values pass below once their range is given.
        const SpectralColorValue wrong(flatSpectrum(0.5, 31), KOVA);
        QVERIFY(!wrong.hasCoordinates());
        QCOMPARE(log.count("SpectralColorValue: Expected 36 coordinates, got 31."), 1);
        QVERIFY(log.has("SpectralColorValue::setCoordinates() failed."));
        QCOMPARE(log.lines().size(), 3);
        const SpectralColorValue visible(flatSpectrum(0.5, 31), SpectralRange(31, 400, 10), KOVA);
        QCOMPARE(visible.coordinates().size(), 31);
    }

    void refusedCoordinatesKeepRangeAndStandard()
    {
        SpectralColorValue spectrum(flatSpectrum(0.5), KOVA);
        // 35 values do not fit the 31 bands announced with them. The call must change nothing: a
        // range or standard taken over before the length check would leave the 36 old values under
        // a wrong description.
        QVERIFY(!spectrum.setCoordinates(flatSpectrum(0.2, 35), SpectralRange(31, 400, 10), PELD));
        QCOMPARE(spectrum.range().count, 36.0);
        QCOMPARE(spectrum.calibrationStandard(), KOVA);
        QCOMPARE(spectrum.coordinates(), flatSpectrum(0.5));
        QVERIFY(spectrum.setCoordinates(flatSpectrum(20.0, 31), SpectralRange(31, 400, 10), PELD));
        QCOMPARE(spectrum.coordinates(), flatSpectrum(0.2, 31));
        QCOMPARE(spectrum.calibrationStandard(), PELD);
    }

    void rewindowing()
    {
        const SpectralColorValue wide(numbered(36), KOVA);
        // The marker value shows that coordinates() appends to the vector instead of clearing it,
        // so a caller who reuses one has to empty it first, as done below.
        QVector<double> out{-1.0};
        // 400 nm is index 2 of a spectrum from 380 nm (380 + 2 * 10), so the result starts at
        // 0.03, and its 31st value is the 0.33 of 700 nm.
        QVERIFY(wide.coordinates(SpectralRange(31, 400, 10), out));
        QCOMPARE(out, QVector<double>{-1.0} + numbers(3, 33));

        const SpectralColorValue narrow(numbered(31), SpectralRange(31, 400, 10), KOVA);
        out.clear();
        QVERIFY(narrow.coordinates(SpectralRange(), out));
        // Bands outside the source repeat its nearest edge: 380 and 390 nm take the 0.01 of 400
        // nm, and 710 to 730 nm take the 0.31 of 700 nm. That makes 2 + 31 + 3 = 36.
        QVector<double> expected{0.01, 0.01};
        expected += numbers(1, 31);
        expected << 0.31 << 0.31 << 0.31;
        QCOMPARE(out, expected);

        out.clear();
        QVERIFY(wide.coordinates(SpectralRange(), out));
        QCOMPARE(out, wide.coordinates());
    }

    void rewindowingRefusals_data()
    {
        // The count belongs to the requested range, which starts at 400 nm; the source columns
        // describe the spectrum it is taken from. A source of 30 bands from 400 nm ends at 400 +
        // 29 * 10 = 690 and is refused, while rewindowing() shows that one ending at 700 is
        // padded.
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("sourceStart");
        QTest::addColumn<int>("sourceCount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no bands") << 0 << 380.0 << 36 << "SpectralColorValue::coordinates(): Bad range: count=0.";
        QTest::newRow("5000 bands") << 5000 << 380.0 << 36 << "SpectralColorValue::coordinates(): Bad range: count=5000.";
        QTest::newRow("starts at 420") << 31 << 420.0 << 31
                                       << "SpectralColorValue::coordinates(): Bad spectral data: start=420, end=720";
        QTest::newRow("ends at 690") << 31 << 400.0 << 30
                                     << "SpectralColorValue::coordinates(): Bad spectral data: start=400, end=690";
        QTest::newRow("no data") << 31 << 380.0 << 0 << "SpectralColorValue::coordinates(): No spectral data.";
    }
    void rewindowingRefusals()
    {
        QFETCH(int, count);
        QFETCH(double, sourceStart);
        QFETCH(int, sourceCount);
        QFETCH(QString, message);
        SpectralColorValue source;
        if (sourceCount > 0)
            QVERIFY(source.setCoordinates(flatSpectrum(0.5, sourceCount), SpectralRange(sourceCount, sourceStart, 10), KOVA));
        LogCapture log;
        QVector<double> out;
        QVERIFY(!source.coordinates(SpectralRange(count, 400, 10), out));
        QVERIFY(out.isEmpty());
        QCOMPARE(log.texts(), QStringList{message});
    }

    void calibrationRefusals_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Asking for the standard a spectrum already has is a refusal, not a silent success, and
        // like the other rows it logs nothing. A transform that fails in the library does leave a
        // message, see calibrationThroughTheLibrary().
        QTest::newRow("own standard") << 1 << 1;
        QTest::newRow("to unknown") << 1 << 0;
        QTest::newRow("to NIST") << 1 << 4;
        QTest::newRow("to 6") << 1 << 6;
        QTest::newRow("to none") << 1 << -1;
        QTest::newRow("from unknown") << 0 << 1;
        QTest::newRow("from NIST") << 4 << 1;
    }
    void calibrationRefusals()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        LogCapture log;
        SpectralColorValue spectrum(numbered(36), eDeviceCalibrationStandard(from));
        QVERIFY(!spectrum.convertCalibration(eDeviceCalibrationStandard(to)));
        QCOMPARE(spectrum.calibrationStandard(), eDeviceCalibrationStandard(from));
        QCOMPARE(spectrum.coordinates(), numbered(36));
        QVERIFY(log.lines().isEmpty());
    }

    void calibrationThroughTheLibrary()
    {
        LogCapture log;
        SpectralColorValue spectrum(numbered(36), KOVA);
        // A successful call sets the label the next one starts from, here KOVA to PELD to VORQ. A
        // failed call must keep the label, or the data would claim a standard they were not
        // converted to.
        QVERIFY(spectrum.convertCalibration(PELD));
        QCOMPARE(spectrum.calibrationStandard(), PELD);
        // No published correction exists between the standards: the data pass unchanged.
        QCOMPARE(spectrum.coordinates(), numbered(36));
        QVERIFY(spectrum.convertCalibration(VORQ));
        QCOMPARE(spectrum.calibrationStandard(), VORQ);

        // The reference standard has no code of the library.
        QVERIFY(!spectrum.convertCalibration(CALIBRATION_STANDARD_REFERENCE));
        QVERIFY(log.has("SpectralColorValue::convertCalibration(): Transform failed."));
        QCOMPARE(spectrum.calibrationStandard(), VORQ);

        // The library takes 36 bands only.
        SpectralColorValue visible(numbered(31), SpectralRange(31, 400, 10), KOVA);
        QVERIFY(!visible.convertCalibration(PELD));
        QCOMPARE(visible.calibrationStandard(), KOVA);
    }

    void conversionToAnotherRangeAndStandard()
    {
        const SpectralColorValue source(numbered(36), KOVA);
        SpectralColorValue target;
        // Both standards are KOVA here, and convertTo() succeeds although convertCalibration()
        // refuses a spectrum's own standard.
        QVERIFY(source.convertTo(target, SpectralRange(31, 400, 10), KOVA));
        QCOMPARE(target.range().count, 31.0);
        QCOMPARE(target.range().start, 400.0);
        QCOMPARE(target.coordinates(), numbers(3, 33));
        QCOMPARE(target.calibrationStandard(), KOVA);
        SpectralColorValue converted;
        QVERIFY(source.convertTo(converted, SpectralRange(), PELD));
        QCOMPARE(converted.coordinates(), source.coordinates());
        QCOMPARE(converted.calibrationStandard(), PELD);
        // The calibration library takes 36 bands: the other value keeps its new
        // range and data, in the old standard.
        SpectralColorValue visible;
        QVERIFY(!source.convertTo(visible, SpectralRange(31, 400, 10), PELD));
        QCOMPARE(visible.calibrationStandard(), KOVA);
    }

    void engineColors()
    {
        const QVector<double> values = flatSpectrum(0.3, 31);
        // The engine color is given values but no wavelengths; 31 of them are placed from 400 nm
        // on. The assignment also replaces the PELD label with KOVA.
        QuvColorRef color = QuvColorCreate(values.constData(), 31, kQuvColorSpace_Spectral, nullptr, nullptr);
        SpectralColorValue spectrum(flatSpectrum(0.5), PELD);
        spectrum = color;
        // The color is released before the comparisons, so the spectrum has to hold values of its
        // own.
        QuvColorRelease(color);
        QCOMPARE(spectrum.coordinates(), values);
        QCOMPARE(spectrum.range().start, 400.0);
        QCOMPARE(spectrum.range().count, 31.0);
        QCOMPARE(spectrum.calibrationStandard(), KOVA);

        LogCapture log;
        const double lab[3] = {50, 0, 0};
        QuvColorRef other = QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, nullptr);
        spectrum = other;
        QuvColorRelease(other);
        QCOMPARE(spectrum.coordinates(), values);
        QCOMPARE(spectrum.colorSpace(), kQuvColorSpace_Spectral);
        QVERIFY(log.has("SpectralColorValue::checkColorSpace(): QuvColorRef must be Spectral (found colorspace=1)."));
    }

    void copiesCarryRangeAndStandard()
    {
        const SpectralColorValue source(flatSpectrum(0.5, 31), SpectralRange(31, 400, 10), VORQ);
        const SpectralColorValue copy(source);
        QCOMPARE(copy.range().start, 400.0);
        QCOMPARE(copy.calibrationStandard(), VORQ);
        SpectralColorValue assigned;
        assigned = source;
        QCOMPARE(assigned.coordinates(), source.coordinates());
        QCOMPARE(assigned.range().count, 31.0);
        SpectralColorValue labelled(flatSpectrum(0.1), KOVA);
        // Unlike construction and assignment, copy() leaves the values alone and takes over the
        // calibration standard: 0.1 stays while KOVA becomes VORQ.
        labelled.copy(source);
        QCOMPARE(labelled.coordinates(), flatSpectrum(0.1));
        QCOMPARE(labelled.calibrationStandard(), VORQ);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestSpectralColorValue)
#include "tst_SpectralColorValue.moc"
