// The library on the simulated world's third-party monitor (offscreen: the
// monitor is found by the screen it drives), and on libddcutil, which finds
// no monitor here.

#include "KeldorDDC/KeldorDDC.h"
#include "LibraryCallbacks.h"
#include "TestEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using KeldorTest::screenWhite;
using KeldorTest::vcp;

namespace {

quvsim::World& world()
{
    return quvsim::World::instance();
}


}

// Each test function, and each data row, runs between init() and cleanup(). The library works with
// the fixture's own callbacks, so a test steers or breaks a measurement by changing m_calibrator
// and reads the outcome from the returned code and the simulated monitor's registers.
class tst_KeldorDDC : public QObject
{
    Q_OBJECT

private:
    KeldorTest::PatchTarget m_target;
    // Built from m_target, so it has to stay declared after it: members are initialised in
    // declaration order.
    KeldorTest::Calibrator m_calibrator{m_target};
    // Null while no monitor is plugged through plug(); cleanup() relies on that.
    quvsim::DdcMonitor* m_monitor = nullptr;

    // Stores the monitor before the caller checks it, so cleanup() removes it even when a QVERIFY
    // ends the test early.
    quvsim::DdcMonitor* plug(const QVariantMap& options)
    {
        m_monitor = KeldorTest::plugMonitor(options);
        return m_monitor;
    }

private slots:
    void init()
    {
        world().reset();
        world().setTimeScale(0);
        // Noise and drift would blur the readings; precalibration() accepts an error of only 0.002
        // in chromaticity and about 1 cd/m².
        world().display(0)->setNoise(0);
        world().display(0)->setWarmUpDrift(0);
        // The calibrator outlives the single test. A hook left behind, such as the one that
        // unplugs m_monitor at the sixth reading, would otherwise fire in the next test.
        m_calibrator.beforeMeasure = nullptr;
        m_calibrator.offScreen = false;
        m_calibrator.measurements = 0;
        // Needed for each test, because some of them install null callbacks or another DDC layer.
        QVERIFY(KeldorDDCInit(&m_target, &m_calibrator));
    }

    void cleanup()
    {
        if (m_monitor)
            world().removeMonitor(m_monitor);
        // Without this, a following row that plugs nothing would remove the same monitor a second
        // time.
        m_monitor = nullptr;
    }

    // The rows fix three codes: 1 for a monitor that answers, 2 when no monitor is found at the
    // point, 3 for one that is found but does not answer. Three transient errors still have to end
    // in 1.
    void checkMonitor_data()
    {
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("code");
        QTest::newRow("monitor") << true << QVariantMap() << QPoint(10, 10) << 1;
        QTest::newRow("no monitor") << false << QVariantMap() << QPoint(10, 10) << 2;
        QTest::newRow("no screen at the point") << true << QVariantMap() << QPoint(-500, -500) << 2;
        QTest::newRow("answers after retries") << true << QVariantMap{{"transientErrors", 3}} << QPoint(10, 10) << 1;
        QTest::newRow("does not answer") << true << QVariantMap{{"persistentError", true}} << QPoint(10, 10) << 3;
    }

    void checkMonitor()
    {
        QFETCH(bool, plugged);
        QFETCH(QVariantMap, options);
        QFETCH(QPoint, point);
        if (plugged)
            QVERIFY(plug(options));
        QTEST(KeldorDDCCheckMonitor(point.x(), point.y()), "code");
        // Both entry points must give the same code for every row.
        QTEST(KeldorDDCIsMonitorSupported(point.x(), point.y()), "code");
    }

    void monitorNameAndId()
    {
        char name[32];
        char id[64];
        // The buffer is still uninitialised here, so the empty name below shows that the failing
        // call writes a terminator as well.
        QCOMPARE(KeldorDDCGetMonitorName(10, 10, name, sizeof name), 2);
        QCOMPARE(QByteArray(name), QByteArray());
        QVERIFY(plug({}));
        QCOMPARE(KeldorDDCGetMonitorName(10, 10, name, sizeof name), 1);
        QCOMPARE(QByteArray(name), QByteArray("MKW 27Q"));
        QCOMPARE(KeldorDDCGetMonitorDirectDeviceID(10, 10, id, sizeof id), 1);
        // The id joins maker, model and serial number with colons.
        QCOMPARE(QByteArray(id), QByteArray("MKW:MKW 27Q:MKW900000001"));
        // Filled without a terminator on purpose. Four bytes hold "MKW" of "MKW 27Q" and the
        // terminator, and the shortened name still counts as success.
        char tiny[4] = {'x', 'x', 'x', 'x'};
        QCOMPARE(KeldorDDCGetMonitorName(10, 10, tiny, sizeof tiny), 1);
        QCOMPARE(QByteArray(tiny), QByteArray("MKW"));
    }

    // A negative whiteX asks for the native white. The user preset 0x0B is expected only when
    // there is a white target and the monitor has gains to reach it; the other rows expect 0x05.
    void discovery_data()
    {
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<double>("whiteX");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("preset");
        QTest::newRow("gains, white target: user preset") << QVariantMap() << 0.3127 << 1 << 0x0B;
        QTest::newRow("gains, native white") << QVariantMap() << -1.0 << 1 << 0x05;
        QTest::newRow("no gains") << QVariantMap{{"gains", false}} << 0.3127 << 1 << 0x05;
    }

    void discovery()
    {
        QFETCH(QVariantMap, options);
        QFETCH(double, whiteX);
        QVERIFY(plug(options));
        QTEST(KeldorDiscoverMonitor(10, 10, float(whiteX), whiteX < 0 ? -1.0f : 0.329f), "code");
        QTEST(vcp(m_monitor, 0x14), "preset");
        // Discovery takes two readings in every row, with or without gains. The count starts at
        // zero because init() runs before each row.
        QCOMPARE(m_calibrator.measurements, 2);
    }

    void discoveryFailures()
    {
        QVERIFY(plug({}));
        m_calibrator.offScreen = true;
        QCOMPARE(KeldorDiscoverMonitor(10, 10, 0.3127f, 0.329f), 8);
        m_calibrator.offScreen = false;
        // A hook that returns false makes the measurement fail, which gives the same code as
        // having no calibrator at all.
        m_calibrator.beforeMeasure = [](int) { return false; };
        QCOMPARE(KeldorDiscoverMonitor(10, 10, 0.3127f, 0.329f), 6);
        // Without a calibrator nothing can be measured.
        QVERIFY(KeldorDDCInit(&m_target, nullptr));
        QCOMPARE(KeldorDiscoverMonitor(10, 10, 0.3127f, 0.329f), 6);
        // Without a patch target white and black look alike.
        QVERIFY(KeldorDDCInit(nullptr, &m_calibrator));
        // The refusing hook is still set from the second case. Left in place, it would fail the
        // measurement before white and black could be compared.
        m_calibrator.beforeMeasure = nullptr;
        QCOMPARE(KeldorDiscoverMonitor(10, 10, 0.3127f, 0.329f), 8);
    }

    // Code 1 means that all that was asked for was reached, 9 that the luminance was missed, 10
    // that the white was missed, 11 that only the luminance could be adjusted, and 5 that DDC
    // failed. A false whiteMet or luminanceMet skips that check; it does not demand a miss.
    void precalibration_data()
    {
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<double>("luminance");
        QTest::addColumn<double>("whiteX");
        QTest::addColumn<double>("whiteY");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("whiteMet");
        QTest::addColumn<bool>("luminanceMet");
        QTest::newRow("D65, 100 cd/m²") << QVariantMap() << 100.0 << 0.3127 << 0.3290 << 1 << true << true;
        QTest::newRow("5000 K, 80 cd/m²") << QVariantMap() << 80.0 << 0.3457 << 0.3585 << 1 << true << true;
        QTest::newRow("VCP maximum 255") << QVariantMap{{"vcpMaximum", 255}} << 100.0 << 0.3127 << 0.3290 << 1 << true
                                         << true;
        QTest::newRow("gains only in the user preset") << QVariantMap{{"gainsOnlyInUserPreset", true}} << 100.0
                                                       << 0.3127 << 0.3290 << 1 << true << true;
        QTest::newRow("transient DDC errors") << QVariantMap{{"transientErrors", 4}} << 100.0 << 0.3127 << 0.3290 << 1
                                              << true << true;
        QTest::newRow("native white") << QVariantMap() << 100.0 << -1.0 << -1.0 << 1 << false << true;
        QTest::newRow("no gains: luminance only") << QVariantMap{{"gains", false}} << 100.0 << 0.3127 << 0.3290 << 11
                                                  << false << true;
        QTest::newRow("no gains, native white") << QVariantMap{{"gains", false}} << 100.0 << -1.0 << -1.0 << 1 << false
                                                << true;
        QTest::newRow("target above the maximum") << QVariantMap() << 5000.0 << 0.3127 << 0.3290 << 9 << true << false;
        QTest::newRow("white outside the primaries") << QVariantMap() << 100.0 << 0.70 << 0.29 << 10 << false << true;
        QTest::newRow("does not answer") << QVariantMap{{"persistentError", true}} << 100.0 << 0.3127 << 0.3290 << 5
                                         << false << false;
    }

    void precalibration()
    {
        QFETCH(QVariantMap, options);
        QFETCH(double, luminance);
        QFETCH(double, whiteX);
        QFETCH(double, whiteY);
        QFETCH(bool, whiteMet);
        QFETCH(bool, luminanceMet);
        QVERIFY(plug(options));
        // Read before discovery, so the comparison at the end covers both library calls.
        const int gainsBefore = vcp(m_monitor, 0x16) + vcp(m_monitor, 0x18) + vcp(m_monitor, 0x1A);
        const int discovered = KeldorDiscoverMonitor(10, 10, float(whiteX), float(whiteY));
        // With a monitor that never answers, discovery's code is left open here and only the code
        // of the precalibration counts.
        if (!options.contains("persistentError"))
            QCOMPARE(discovered, 1);
        QTEST(KeldorDoPrecalibration(10, 10, float(luminance), float(whiteX), float(whiteY)), "code");
        const std::array<double, 3> white = screenWhite();
        const QString shown = QStringLiteral("Y %1 x %2 y %3").arg(white[0]).arg(white[1]).arg(white[2]);
        // The distance is taken in the xy plane: errors of 0.001 in both x and y give about 0.0014
        // and pass.
        if (whiteMet)
            QVERIFY2(std::hypot(white[1] - whiteX, white[2] - whiteY) <= 0.002, qPrintable(shown));
        // One percent of the target, but at least 1 cd/m²: for 80 cd/m² the percentage would be
        // 0.8, so 1.0 applies.
        if (luminanceMet)
            QVERIFY2(std::abs(white[0] - luminance) <= std::max(1.0, 0.01 * luminance), qPrintable(shown));
        // With the native white the gains must not be touched.
        if (whiteX < 0 && options.value("gains", true).toBool())
            QCOMPARE(vcp(m_monitor, 0x16) + vcp(m_monitor, 0x18) + vcp(m_monitor, 0x1A), gainsBefore);
        // Only the 5000 cd/m² row gets here: a target out of reach must leave the brightness at
        // its maximum, 100 unless the options set another.
        if (luminance > 1000)
            QCOMPARE(vcp(m_monitor, 0x10), options.value("vcpMaximum", 100).toInt());
    }

    // Precalibration without a discovery before it discovers first.
    void precalibrationDiscoversFirst()
    {
        QVERIFY(plug({}));
        QCOMPARE(KeldorDoPrecalibration(10, 10, 90.0f, 0.3127f, 0.329f), 1);
        // The user preset is what discovery selects for a white target, so finding it shows that
        // discovery took place.
        QCOMPARE(vcp(m_monitor, 0x14), 0x0B);
        QVERIFY(std::abs(screenWhite()[0] - 90.0) <= 1.0);
    }

    // The monitor stops answering in the middle of the adjustment: the run
    // ends with a DDC error and writes nothing more.
    void monitorStopsAnswering()
    {
        QVERIFY(plug({}));
        QCOMPARE(KeldorDiscoverMonitor(10, 10, 0.3127f, 0.329f), 1);
        // Counting continues from the two readings of discovery, so the monitor goes away at the
        // fourth reading of the precalibration. The hook returns true, so it is not the calibrator
        // that ends the run.
        m_calibrator.beforeMeasure = [this](int count) {
            if (count == 6)
                m_monitor->unplug();
            return true;
        };
        // Drops the writes made by discovery; only those of the precalibration are counted.
        world().clearTrace();
        QCOMPARE(KeldorDoPrecalibration(10, 10, 100.0f, 0.3127f, 0.329f), 5);
        int refused = 0;
        int accepted = 0;
        for (const QJsonObject& event : world().trace()) {
            if (event.value("event").toString() != QLatin1String("vcpWrite"))
                continue;
            (event.value("result").toInt() == 0 ? accepted : refused)++;
        }
        QVERIFY(accepted > 0);
        // Leaves room for a few attempts at the failing write, but not for a run that carries on
        // with further adjustments.
        QVERIFY2(refused >= 1 && refused <= 5, qPrintable(QString::number(refused)));
        QCOMPARE(m_calibrator.measurements, 6);
    }

    // "ddc": "ddcutil" in the framework settings: libddcutil answers and
    // finds no monitor on this machine.
    void ddcutilFindsNoMonitor()
    {
        // The simulated monitor is present, so code 2 shows that the simulated layer was not the
        // one asked.
        QVERIFY(plug({}));
        auto setting = std::make_unique<KeldorTest::DdcLayerSetting>("ddcutil");
        const bool ready = KeldorDDCInit(&m_target, &m_calibrator);
        // The setting has to last only through KeldorDDCInit; the calls after it still go to
        // libddcutil.
        setting.reset();
        const int code = KeldorDDCCheckMonitor(10, 10);
        char name[32] = "x";
        const int named = KeldorDDCGetMonitorName(10, 10, name, sizeof name);
        const int discovered = KeldorDiscoverMonitor(10, 10, 0.3127f, 0.329f);
        QVERIFY(ready);
        QCOMPARE(code, 2);
        QCOMPARE(named, 2);
        QCOMPARE(QByteArray(name), QByteArray());
        QCOMPARE(discovered, 2);
        QCOMPARE(m_calibrator.measurements, 0);
    }
};

PALIMOR_TEST_MAIN(tst_KeldorDDC)
#include "tst_KeldorDDC.moc"
