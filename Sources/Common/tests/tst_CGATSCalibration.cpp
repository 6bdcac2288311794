#include "CgatsTestSupport.h"
#include "ModalToAnswer.h"

#include <CGATSFile.h>
#include <CGATSOptionsInfo.h>
#include <MeasuredColorValue.h>
#include <Patch.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>

#include <QtTest>

#include <memory>

using namespace CgatsTest;

namespace {

QVector<double> fileSpectrum(int sample)
{
    QVector<double> values;
    for (int band = 0; band < 36; ++band)
        values.append(0.2 + 0.02 * band + 0.01 * sample);
    return values;
}

// Two CMYK patches measured spectrally under M0, declared in the given standard.
QByteArray spectralFile(const char* standard)
{
    QByteArray text = "CGATS.17\n"
                      "MEASUREMENT_SOURCE\t\"MeasurementCondition=M0\tFilter=no\"\n"
                      "KEYWORD\t\"DEVCALSTD\"\n"
                      "DEVCALSTD\t\"";
    text += standard;
    text += "\"\nNUMBER_OF_FIELDS\t41\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K";
    for (int nm = 380; nm <= 730; nm += 10)
        text += "\tSPECTRAL_NM" + QByteArray::number(nm);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t2\nBEGIN_DATA\n";
    for (int sample = 1; sample <= 2; ++sample) {
        text += QByteArray::number(sample) + "\t" + QByteArray::number(sample * 10) + "\t0\t0\t0";
        for (double value : fileSpectrum(sample))
            text += "\t" + QByteArray::number(value, 'f', 4);
        text += "\n";
    }
    return text + "END_DATA\n";
}

Quvx::SpectralColorValue* loadedSpectrum(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    if (!patch.measuredColorByIndex(0, measured) || !measured->color().colorValue(kQuvColorSpace_Spectral, value)
        || !value->toSpectral(spectrum))
        return nullptr;
    return spectrum;
}

QVector<double> convertedDirectly(const QVector<double>& values, eDeviceCalibrationStandard from,
                                  eDeviceCalibrationStandard to)
{
    Quvx::SpectralColorValue spectrum(values, from);
    if (!spectrum.convertCalibration(to))
        return {};
    return spectrum.coordinates();
}

bool nearlyEqual(const QVector<double>& a, const QVector<double>& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (qAbs(a.at(i) - b.at(i)) > 1e-9)
            return false;
    }
    return true;
}

}

// The calibration-standard question of a CGATS import and the conversion of
// the spectra it decides on.
class tst_CGATSCalibration : public QObject
{
    Q_OBJECT
private slots:
    void declaresAndConvertsStandard_data();
    void declaresAndConvertsStandard();

private:
    int m_dialogsSeen = 0;
    bool m_accept = true;
};

void tst_CGATSCalibration::declaresAndConvertsStandard_data()
{
    QTest::addColumn<QByteArray>("standard");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("chartStandard");
    QTest::addColumn<bool>("converted");
    QTest::newRow("VORQ file, conversion to KOVA accepted") << QByteArray("VORQ") << true << 0 << 1 << 1 << true;
    QTest::newRow("VORQ file, question cancelled") << QByteArray("VORQ") << false << 1 << 1 << -1 << false;
    QTest::newRow("KOVA file needs no question") << QByteArray("KOVA") << false << 0 << 0 << 1 << false;
}

void tst_CGATSCalibration::declaresAndConvertsStandard()
{
    QFETCH(QByteArray, standard);
    QFETCH(bool, accept);
    QFETCH(int, status);
    QFETCH(int, dialogs);
    QFETCH(int, chartStandard);
    QFETCH(bool, converted);

    m_dialogsSeen = 0;
    m_accept = accept;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [this] {
        auto* dialog = qobject_cast<QDialog*>(PalimorTest::modalToAnswer());
        if (!dialog)
            return;
        ++m_dialogsSeen;
        m_accept ? dialog->accept() : dialog->reject();
    });
    answer.start(10);

    QTemporaryDir dir;
    const QString path = writeFile(dir, "measured.txt", spectralFile(standard.constData()));
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    QVERIFY(file);
    TestChartInfo chart;
    QCOMPARE(int(file->load(path, chart)), status);
    QCOMPARE(m_dialogsSeen, dialogs);
    QCOMPARE(int(chart.measurementCalibration), chartStandard);
    if (status != 0) {
        QCOMPARE(chart.patchCount(), 0);
        return;
    }
    QCOMPARE(int(chart.targetCalibration), chartStandard);
    QCOMPARE(chart.patchesRef().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QVector<double> original = fileSpectrum(i + 1);
        Quvx::SpectralColorValue* loaded = loadedSpectrum(chart.patchesRef().at(i));
        QVERIFY(loaded);
        // Every spectrum carries the standard the chart now names.
        QCOMPARE(int(loaded->calibrationStandard()), chartStandard);
        const QVector<double> expected = converted ? convertedDirectly(original, VORQ, KOVA) : original;
        QVERIFY(nearlyEqual(loaded->coordinates(), expected));
    }
}

PALIMOR_TEST_MAIN(tst_CGATSCalibration)
#include "tst_CGATSCalibration.moc"
