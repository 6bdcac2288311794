/*
 * Checks the conversion between a 768-entry LUT, laid out as 256 red, 256 green and 256 blue
 * values, and a GammaRamp whose channels may have another size. At equal size no value may change;
 * with longer and shorter ramps the end points must hold and the rest may differ by a tolerance.
 */
#include "TestEnvironment.h"
#include "VideoLut.h"

using namespace QuartzelDisplay;

namespace {

// Distinct curves per channel: red rises, green is a power curve, blue falls.
QVector<quint16> sampleLut()
{
    QVector<quint16> lut(VideoLut::EntryCount);
    for (int i = 0; i < 256; ++i) {
        lut[i] = quint16(i * 257);
        // This is the one curve of the three that is not a straight line, so it is the one
        // resampling can flatten.
        lut[256 + i] = quint16(std::lround(65535.0 * std::pow(i / 255.0, 2.2)));
        lut[512 + i] = quint16(65535 - i * 257);
    }
    return lut;
}

}

class TestVideoLut : public QObject
{
    Q_OBJECT
private slots:
    void linearRunsFullScalePerChannel()
    {
        const QVector<quint16> lut = VideoLut::linear();
        QCOMPARE(lut.size(), 768);
        for (int channel = 0; channel < 3; ++channel) {
            QCOMPARE(lut[channel * 256], quint16(0));
            QCOMPARE(lut[channel * 256 + 128], quint16(128 * 257));
            QCOMPARE(lut[channel * 256 + 255], quint16(65535));
        }
    }

    void sameSizeKeepsEveryValueAndChannelOrder()
    {
        const QVector<quint16> lut = sampleLut();
        const GammaRamp ramp = VideoLut::toRamp(lut, 256);
        QCOMPARE(ramp.red, lut.mid(0, 256));
        QCOMPARE(ramp.green, lut.mid(256, 256));
        QCOMPARE(ramp.blue, lut.mid(512, 256));
        QCOMPARE(VideoLut::fromRamp(ramp), lut);
    }

    void resamplesToOtherCrtcSizes_data()
    {
        QTest::addColumn<int>("rampSize");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("1024 entries") << 1024 << 1;
        QTest::newRow("4096 entries") << 4096 << 1;
        // Few entries lose the curve's bends, not its end points.
        QTest::newRow("16 entries") << 16 << 200;
    }
    void resamplesToOtherCrtcSizes()
    {
        QFETCH(int, rampSize);
        QFETCH(int, tolerance);
        const QVector<quint16> lut = sampleLut();
        const GammaRamp ramp = VideoLut::toRamp(lut, rampSize);
        QCOMPARE(ramp.size(), rampSize);
        QCOMPARE(ramp.red.first(), quint16(0));
        QCOMPARE(ramp.red.last(), quint16(65535));
        QCOMPARE(ramp.blue.first(), quint16(65535));
        QCOMPARE(ramp.blue.last(), quint16(0));
        const QVector<quint16> back = VideoLut::fromRamp(ramp);
        QCOMPARE(back.size(), 768);
        // A failure prints the index over all channels: 300 means green, entry 44.
        for (int i = 0; i < 768; ++i)
            QVERIFY2(std::abs(int(back[i]) - int(lut[i])) <= tolerance, qPrintable(QString::number(i)));
    }

    void interpolatesBetweenEntries()
    {
        GammaRamp two{{0, 65535}, {0, 65535}, {65535, 0}};
        const QVector<quint16> lut = VideoLut::fromRamp(two);
        // Two entries leave a straight line between them, exactly 257 per step. Blue falls instead
        // of rising, so its two ends are checked separately below.
        QCOMPARE(lut, VideoLut::linear().mid(0, 512) + lut.mid(512));
        QCOMPARE(lut[512], quint16(65535));
        QCOMPARE(lut[512 + 255], quint16(0));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestVideoLut)
#include "tst_VideoLut.moc"
