// Reading measurement sets that a device driver delivers through the device
// framework, the way the instrument layer receives them.

#include "QuvMeasurementSetWrapper.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/DeviceDriver.h"

#include <QTemporaryFile>
#include <QTest>

#include <memory>

namespace {

// Set by SetBackend::start() when the framework starts the backend, and not owned here. It is null
// until then, so deliver() must not run earlier.
quvdev::DriverHost* host = nullptr;

// Does no more than hand the framework's host to the test, which then plays the part of the
// device.
class SetBackend : public quvdev::DriverBackend
{
public:
    void start(quvdev::DriverHost* driverHost, const QJsonObject&) override { host = driverHost; }
    void stop() override {}
};

// A device that takes no commands; its address is what ties attaching, posting and detaching
// together.
class SetDriver : public quvdev::DeviceDriver
{
public:
    quvdev::DeviceIdentity identity() const override
    {
        return {QStringLiteral("Meter"), QStringLiteral("7"), QStringLiteral("test:meter/7")};
    }
    quvdev::DeviceState currentState() const override { return {}; }
    void submitCommand(const quvdev::DriverCommand&) override {}
};

quvdev::DriverColor color(const QString& space, const QVector<double>& values, const quvdev::TextPairs& attributes = {})
{
    quvdev::DriverColor c;
    c.colorSpace = space;
    c.values = values;
    c.attributes = attributes;
    return c;
}

// Measurement 0: a reflective patch with its position; 1: a room-light
// reading that has only the upper-case lux key; 2: no position at all.
QVector<quvdev::DriverMeasurement> measurements()
{
    quvdev::DriverMeasurement patch;
    // The position attributes sit on the Lab colour alone, and Lux has two values, of which lux()
    // is expected to return the first.
    patch.colors = {color("Lab", {52.5, -3.25, 11}, {{"Row", "4"}, {"Column", "12"}, {"SampleID", "31"}}),
                    color("XYZ", {20.1, 21.2, 17.9}), color("yxY", {0.35, 0.34, 21.2}),
                    color("Spectral", {0.1, 0.2, 0.3, 0.4}), color("Lux", {310.5, 2})};
    quvdev::DriverMeasurement ambient;
    ambient.colors = {color("LUX", {412.25}, {{"Row", "x"}})};
    quvdev::DriverMeasurement bare;
    bare.colors = {color("XYZ", {95, 100, 108})};
    return {patch, ambient, bare};
}

// Carries the set from the observer callback to deliver(); the copied reference passes to the
// wrapper made there.
QuvTypeRef received = nullptr;

// Responses without a measurement set leave received as it is.
void onResponse(void*, QuvTypeRef response)
{
    if (QuvDeviceCommandResponseContainsMeasurementSet(response))
        received = QuvDeviceCommandResponseCopyMeasurementSet(response);
}

}

// Plays a device from end to end: initTestCase brings up the framework with the test's backend and
// delivers one set, which the reading tests share through m_set. Only emptySetAndNullSet builds
// sets of its own.
class TestMeasurementSetWrapper : public QObject
{
    Q_OBJECT

    QTemporaryFile m_settings;
    // The host is given this member's address, so it must be detached before the test object goes
    // away.
    SetDriver m_driver;
    std::unique_ptr<QuvMeasurementSetWrapper> m_set;

    // A set delivered by the driver, the wrapper owning its reference.
    QuvMeasurementSetWrapper* deliver(const QVector<quvdev::DriverMeasurement>& list)
    {
        // Cleared first, so that a delivery that fails returns null instead of wrapping the
        // previous set again.
        received = nullptr;
        quvdev::DriverResponse response;
        response.command.name = QStringLiteral("Measure");
        response.hasMeasurementSet = true;
        response.measurements = list;
        host->postResponse(&m_driver, response);
        // Runs the center's loop until a pass reports nothing more handled, so the observer has
        // been called before received is read.
        while (QuvDeviceCenterRunLoopOnce(QuvDeviceCenterGetDistributedCenter()) > 0) {
        }
        // The caller owns the new wrapper; both callers put it straight into a unique_ptr.
        return received ? new QuvMeasurementSetWrapper(received) : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.open());
        m_settings.write(R"({"backend": "measurement-sets"})");
        m_settings.flush();
        // The configuration file has to be flushed and named here, and the backend registered
        // under the same name, before the center is first requested, because that request starts
        // the backend. The host check below confirms it.
        qputenv("QUV_DEVICE_CONFIG", QFile::encodeName(m_settings.fileName()));
        quvdev::registerDriverBackend(QStringLiteral("measurement-sets"), [] { return std::make_unique<SetBackend>(); });
        QuvTypeRef center = QuvDeviceCenterGetDistributedCenter();
        QVERIFY(host);
        host->attachDevice(&m_driver);
        QuvDeviceCenterRegisterCommandResponseObserver(center, this, nullptr, onResponse, 1);
        m_set.reset(deliver(measurements()));
        QVERIFY(m_set);
    }

    void cleanupTestCase()
    {
        // Undoes the set-up in reverse order: the set first, then the observer with the same
        // pointers it was registered with, then the driver.
        m_set.reset();
        QuvDeviceCenterUnregisterCommandResponseObserver(QuvDeviceCenterGetDistributedCenter(), this, nullptr);
        host->detachDevice(&m_driver);
    }

    void valuesOfEachColourSpace()
    {
        QCOMPARE(m_set->count(), 3);
        QCOMPARE(m_set->labValues(0), (QList<double>{52.5, -3.25, 11}));
        QCOMPARE(m_set->xyzValues(0), (QList<double>{20.1, 21.2, 17.9}));
        QCOMPARE(m_set->yxYValues(0), (QList<double>{0.35, 0.34, 21.2}));
        QCOMPARE(m_set->spectralValues(0), (QList<double>{0.1, 0.2, 0.3, 0.4}));
        QCOMPARE(m_set->xyzValues(2), (QList<double>{95, 100, 108}));
        // Measurement 2 has only an XYZ colour; a colour space that is absent gives an empty list.
        QVERIFY(m_set->labValues(2).isEmpty());
    }

    void luxKeysAreDistinct()
    {
        QCOMPARE(m_set->lux(0), 310.5);
        QCOMPARE(m_set->luxUpperCase(0), -1.0);
        // Key lookup respects case: "LUX" is not found as "Lux", and an absent key reads as -1,
        // not as 0.
        QCOMPARE(m_set->lux(1), -1.0);
        QCOMPARE(m_set->luxUpperCase(1), 412.25);
    }

    void positionsAndAttributes()
    {
        QCOMPARE(m_set->row(0), 4);
        QCOMPARE(m_set->column(0), 12);
        QCOMPARE(m_set->intColorAttribute(0, QStringLiteral("SampleID")), 31);
        QCOMPARE(m_set->intColorAttribute(0, QStringLiteral("Page")), -1);
        // A value that is no number reads as the framework's 0.
        QCOMPARE(m_set->row(1), 0);
        // A missing attribute gives -1, which keeps it apart from the 0 of an unreadable one.
        QCOMPARE(m_set->column(1), -1);
        QCOMPARE(m_set->row(2), -1);
        QCOMPARE(m_set->column(2), -1);
    }

    void indexOutsideTheSetReadsNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        // The set holds three measurements, so 3 is the first index past the end.
        QTest::newRow("count") << 3;
        QTest::newRow("far beyond") << 1000;
    }

    void indexOutsideTheSetReadsNothing()
    {
        QFETCH(int, index);
        QVERIFY(m_set->labValues(index).isEmpty());
        QVERIFY(m_set->xyzValues(index).isEmpty());
        QVERIFY(m_set->yxYValues(index).isEmpty());
        QVERIFY(m_set->spectralValues(index).isEmpty());
        QCOMPARE(m_set->lux(index), -1.0);
        QCOMPARE(m_set->luxUpperCase(index), -1.0);
        QCOMPARE(m_set->row(index), -1);
        QCOMPARE(m_set->column(index), -1);
        QCOMPARE(m_set->intColorAttribute(index, QStringLiteral("SampleID")), -1);
    }

    void emptySetAndNullSet()
    {
        // The response still says it has a set, so an empty list arrives as a real set with no
        // measurements, not as null.
        std::unique_ptr<QuvMeasurementSetWrapper> empty(deliver({}));
        QVERIFY(empty);
        QCOMPARE(empty->count(), 0);
        QCOMPARE(empty->row(0), -1);
        // A null reference is allowed and behaves like an empty set.
        QuvMeasurementSetWrapper none(nullptr);
        QCOMPARE(none.count(), 0);
        QVERIFY(none.labValues(0).isEmpty());
        QCOMPARE(none.lux(0), -1.0);
    }

    void readingThroughTheInterface()
    {
        // Through a const reference to the interface, as callers that do not know the concrete
        // class would read it.
        const IQuvMeasurementSetWrapper& set = *m_set;
        QCOMPARE(set.labValues(0).size(), 3);
        QCOMPARE(set.column(0), 12);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestMeasurementSetWrapper)
#include "tst_MeasurementSetWrapper.moc"
