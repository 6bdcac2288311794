// The monitor under a point is the one whose EDID the screen's RandR output
// shows (test X server).

#include "KeldorDDC/KeldorDDC.h"
#include "LibraryCallbacks.h"
#include "TestEnvironment.h"
#include "XvfbEdid.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class tst_KeldorDDCX11 : public QObject
{
    Q_OBJECT

private:
    PalimorTest::XvfbEdid* m_edid = nullptr;
    KeldorTest::PatchTarget m_target;
    KeldorTest::Calibrator m_calibrator{m_target};
    QList<quvsim::Monitor*> m_monitors;

    quvsim::Monitor* plug(const QString& model, const QString& maker, const QString& serial)
    {
        quvsim::Monitor* monitor = quvsim::World::instance().plugMonitor(
            QJsonObject{{"model", model}, {"maker", maker}, {"serial", serial}, {"screen", 0}});
        if (monitor)
            m_monitors.append(monitor);
        return monitor;
    }

    QByteArray nameAt(int x, int y)
    {
        char name[32] = "?";
        KeldorDDCGetMonitorName(x, y, name, sizeof name);
        return QByteArray(name);
    }

private slots:
    void initTestCase()
    {
        m_edid = new PalimorTest::XvfbEdid;
        if (!m_edid->isUsable())
            QSKIP("the X server has no RandR output");
        quvsim::World::instance().reset();
        quvsim::World::instance().setTimeScale(0);
        // Independent of the gamma ramp other tests leave on the server.
        quvsim::World::instance().display(0)->setLutSource(quvsim::VirtualDisplay::LutSource::Table);
        QVERIFY(KeldorDDCInit(&m_target, &m_calibrator));
    }

    void cleanupTestCase()
    {
        for (quvsim::Monitor* monitor : m_monitors)
            quvsim::World::instance().removeMonitor(monitor);
        delete m_edid;
        quvsim::World::instance().reset();
    }

    // Two DDC monitors claim the screen; the output's EDID picks one.
    void edidPicksTheMonitor()
    {
        quvsim::Monitor* office = plug("Office 24", "MKW", "MKW100000001");
        quvsim::Monitor* studio = plug("Studio 32", "DLX", "DLX200000002");
        QVERIFY(office && studio);

        QVERIFY(m_edid->setEdid(studio->edid()));
        QCOMPARE(KeldorDDCCheckMonitor(10, 10), 1);
        QCOMPARE(nameAt(10, 10), QByteArray("Studio 32"));
        char id[64] = "";
        QCOMPARE(KeldorDDCGetMonitorDirectDeviceID(10, 10, id, sizeof id), 1);
        QCOMPARE(QByteArray(id), QByteArray("DLX:Studio 32:DLX200000002"));

        QVERIFY(m_edid->setEdid(office->edid()));
        QCOMPARE(nameAt(10, 10), QByteArray("Office 24"));
        QCOMPARE(KeldorDiscoverMonitor(10, 10, 0.3127f, 0.329f), 1);

        // The edition's monitor is no DDC/CI monitor of this library.
        quvsim::Monitor* edition = plug("TG1640-4K", "KQT", "T4K000123456");
        QVERIFY(edition);
        QVERIFY(m_edid->setEdid(edition->edid()));
        QCOMPARE(KeldorDDCCheckMonitor(10, 10), 2);
        // A monitor that is unplugged is not found either.
        QVERIFY(m_edid->setEdid(office->edid()));
        office->unplug();
        QCOMPARE(KeldorDDCCheckMonitor(10, 10), 2);
        office->replug();
        QCOMPARE(KeldorDDCCheckMonitor(10, 10), 1);
        // No screen holds the point.
        QCOMPARE(KeldorDDCCheckMonitor(-100, -100), 2);
    }

    // libddcutil compares the same EDID with the monitors it finds: none here.
    void ddcutilFindsNoMonitor()
    {
        quvsim::Monitor* office = m_monitors.value(0);
        QVERIFY(office);
        QVERIFY(m_edid->setEdid(office->edid()));
        auto setting = std::make_unique<KeldorTest::DdcLayerSetting>("ddcutil");
        const bool ready = KeldorDDCInit(&m_target, &m_calibrator);
        setting.reset();
        const int code = KeldorDDCCheckMonitor(10, 10);
        QVERIFY(ready);
        QCOMPARE(code, 2);
        QVERIFY(KeldorDDCInit(&m_target, &m_calibrator));
        QCOMPARE(KeldorDDCCheckMonitor(10, 10), 1);
    }
};

PALIMOR_TEST_MAIN(tst_KeldorDDCX11)
#include "tst_KeldorDDCX11.moc"
