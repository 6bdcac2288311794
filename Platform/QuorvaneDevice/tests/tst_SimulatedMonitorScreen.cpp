// A simulated monitor's EDID on the test X server's screen: the engine's
// display list reports the maker, name and serial the monitor has.

#include "Quartzel.h"
#include "QuorvaneDevice/Simulator.h"
#include "TestEnvironment.h"
#include "XvfbEdid.h"

#include <QJsonObject>
#include <QtTest>

namespace {

QString engineText(QuvUniStringRef string)
{
    char* copy = QuvUniStringCopyCStringData(string);
    const QString result = copy ? QString::fromUtf8(copy) : QString();
    QuvUniCStringRelease(copy);
    return result;
}

}

class tst_SimulatedMonitorScreen : public QObject
{
    Q_OBJECT

private:
    PalimorTest::XvfbEdid* m_edid = nullptr;

    // Maker, name and serial of the first display the engine lists.
    QStringList firstDisplay()
    {
        int count = 0;
        KZRStatus status = -1;
        QuvDisplayInfoRef* list = QuvGetDisplayList(&count, &status, 1);
        if (status != KZR_SUCCESS || count < 1)
            return {};
        QuvUniStringRef serial = QuvDisplayInfoGetSerialNumberCopy(list[0]);
        const QStringList fields{engineText(QuvDisplayInfoGetManufacturerId(list[0])),
                                 engineText(QuvDisplayInfoGetDisplayName(list[0])), engineText(serial)};
        QuvUniStringRelease(serial);
        QuvDisplayInfoListRelease(list, count);
        return fields;
    }

private slots:
    void initTestCase()
    {
        m_edid = new PalimorTest::XvfbEdid;
        if (!m_edid->isUsable())
            QSKIP("the X server has no RandR output");
        quvsim::World::instance().reset();
    }
    void cleanupTestCase()
    {
        delete m_edid;
        quvsim::World::instance().reset();
    }

    void displayListReportsTheMonitor_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("edition monitor") << QJsonObject{{"model", "TG1640-4K"}, {"serial", "T4K000123456"}}
                                         << QStringList{"KQT", "TG1640-4K", "T4K000123456"};
        QTest::newRow("third-party monitor") << QJsonObject{{"model", "MKW 27Q"}, {"maker", "MKW"}, {"serial", "MKW900000001"}}
                                             << QStringList{"MKW", "MKW 27Q", "MKW900000001"};
    }

    void displayListReportsTheMonitor()
    {
        QFETCH(QJsonObject, entry);
        QString error;
        quvsim::Monitor* monitor = quvsim::World::instance().plugMonitor(entry, &error);
        QVERIFY2(monitor, qPrintable(error));
        QVERIFY(m_edid->setEdid(monitor->edid()));
        QTEST(firstDisplay(), "expected");
        QVERIFY(quvsim::World::instance().removeMonitor(monitor));
    }
};

PALIMOR_TEST_MAIN(tst_SimulatedMonitorScreen)
#include "tst_SimulatedMonitorScreen.moc"
