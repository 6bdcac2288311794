/*
 * Feeds chosen measurements through the device framework as if an instrument had taken them.
 * install() configures and registers a backend whose single driver answers commands, then waits
 * for the device to appear. measure() stores the measurement in that driver and sends a command;
 * the response observer puts the delivered reference into a shared variable, on which measure()
 * waits. The driver and that variable are shared by the whole process, so measurements have to run
 * one at a time.
 */
#include "MeasurementFixture.h"

#include "DeviceWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <functional>

namespace MeasurementFixture {

namespace {

const char* const deviceName = "Fixture";

class FixtureDriver : public quvdev::DeviceDriver
{
public:
    quvdev::DeviceIdentity identity() const override { return {deviceName, "0001", "fixture:0001"}; }
    quvdev::DeviceState currentState() const override { return quvdev::DeviceState(); }
    // Posts the response from within the call, whatever the command, using the measurement stored
    // beforehand.
    void submitCommand(const quvdev::DriverCommand& command) override
    {
        quvdev::DriverResponse response;
        response.command = command;
        response.hasMeasurementSet = true;
        response.measurements = {next};
        host->postResponse(this, response);
    }

    quvdev::DriverHost* host = nullptr;
    quvdev::DriverMeasurement next;
};

FixtureDriver& driver()
{
    // One static instance serves the backend and measure() alike, so its address stays valid for
    // the framework until the process ends.
    static FixtureDriver instrument;
    return instrument;
}

class FixtureBackend : public quvdev::DriverBackend
{
public:
    void start(quvdev::DriverHost* host, const QJsonObject&) override
    {
        driver().host = host;
        host->attachDevice(&driver());
    }
    void stop() override { driver().host->detachDevice(&driver()); }
};

QuvTypeRef center()
{
    return QuvDeviceCenterGetDistributedCenter();
}

QuvDeviceRef fixtureDevice()
{
    QuvTypeRef name = QuvConstStringCreateWithCString(deviceName);
    return QuvDeviceCenterGetDeviceByName(center(), name);
}

bool waitFor(const std::function<bool()>& condition)
{
    return PalimorTest::pumpUntil(condition, 10000);
}

// Holds the reference for measure(); its address also identifies the observer at registration.
QuvTypeRef answered = nullptr;

void keepFirstMeasurement(void*, QuvTypeRef response)
{
    // Responses without measurements are ignored, so the wait continues.
    if (!QuvDeviceCommandResponseContainsMeasurementSet(response))
        return;
    QuvTypeRef set = QuvDeviceCommandResponseCopyMeasurementSet(response);
    // The extra reference keeps the measurement alive once the set is released, and becomes the
    // one measure()'s caller releases. Index 0 suffices because the driver sends a single
    // measurement.
    answered = QuvRetain(QuvMeasurementSetGetMeasurementAtIndex(set, 0));
    QuvRelease(set);
}

}

bool install()
{
    const QString settings = PalimorTest::homeDir() + QStringLiteral("/device-fixture.json");
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{"backend", "measurement-fixture"}}).toJson());
    file.close();
    // The settings and the backend are in place before the first call to center() below, so the
    // framework finds them when it is first asked for.
    qputenv("QUV_DEVICE_CONFIG", QFile::encodeName(settings));
    quvdev::registerDriverBackend(QStringLiteral("measurement-fixture"),
                                  [] { return std::unique_ptr<quvdev::DriverBackend>(new FixtureBackend()); });
    QuvTypeRef name = QuvConstStringCreateWithCString(deviceName);
    QuvDeviceCenterRegisterCommandResponseObserver(center(), &answered, name, keepFirstMeasurement, 1);
    return waitFor([] { return fixtureDevice() != nullptr; });
}

QuvTypeRef measure(const quvdev::DriverMeasurement& measurement)
{
    driver().next = measurement;
    // Cleared so that an earlier answer cannot end the wait. It is not released here, since that
    // reference belongs to the earlier caller.
    answered = nullptr;
    QuvRelease(QuvDeviceSendMeasureCommand(fixtureDevice()));
    // The outcome can be ignored: after a timeout the variable is still null, which is what the
    // caller receives.
    waitFor([] { return answered != nullptr; });
    return answered;
}

quvdev::DriverColor color(const QString& colorSpace, const QVector<double>& values, const QString& illumination)
{
    quvdev::DriverColor result;
    result.colorSpace = colorSpace;
    result.values = values;
    // An empty illumination leaves the attribute unset instead of storing an empty text.
    if (!illumination.isEmpty())
        result.setAttribute(QString::fromUtf8(QuvStringGetCString(kQuvDeviceAttributeIllumination)), illumination);
    return result;
}

}
