/*
 * Gives the controller tests access to the simulated instruments and turns listener callbacks into
 * text they can check. A test changes the simulated world or calls the controller, then pumps the
 * run loop with waitFor until the recorder has heard the expected line. Recorder is a template so
 * that the same bookkeeping serves the listener interfaces of different controllers, and derived
 * listeners append their extra callbacks to the same event list.
 */
#pragma once

#include "DeviceWait.h"
#include "LogText.h"
#include "DeviceController.h"
#include "Lumo3DeviceControllerListener.h"
#include "VexaDeviceControllerListener.h"

#include "FileUtilities.h"

#include <QuorvaneDevice/QuorvaneDevice.h>
#include <QuorvaneDevice/Simulator.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QThread>

#include <functional>

namespace DeviceTest {

inline quvsim::World& world()
{
    return quvsim::World::instance();
}

using PalimorTest::mainLogText;

// A fault rule of the simulator, given as JSON.
inline bool addRule(const char* rule)
{
    // A negative answer counts as refusal. Malformed JSON parses to an empty object and is not
    // reported separately here.
    return world().addRule(QJsonDocument::fromJson(rule).object()) >= 0;
}

// Pumps the framework's run loop until the condition holds (10 s at most).
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    return PalimorTest::pumpUntil(condition, milliseconds);
}

// Unplugs every instrument and waits until the controller has heard it.
inline bool unplugEverything(QuorvaneDevice::DeviceController* controller)
{
    world().reset();
    // Both conditions are needed: the connection must be gone and the step machine must be back at
    // its start before another test plugs in.
    return waitFor([&] { return !controller->isConnected() && controller->currentStep() == QuorvaneDevice::NoDevice; });
}

// A listener that writes down what it hears, one line per event.
template <typename Interface> class Recorder : public Interface
{
public:
    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep step) override
    {
        // The step is written as its number, so tests wait for texts such as "step 2".
        events << QStringLiteral("step %1").arg(int(step));
    }
    void measurementsReceived(QuorvaneDevice::DeviceController*,
                              const std::vector<QuorvaneDevice::Measurement>& received) override
    {
        // Readings pile up over several callbacks, while the event line counts the current batch.
        // Three rows of four patches leave 12 readings here and three lines "measurements 4".
        measurements.insert(measurements.end(), received.begin(), received.end());
        events << QStringLiteral("measurements %1").arg(received.size());
    }
    void calibrationStarted(QuorvaneDevice::DeviceController*) override { events << QStringLiteral("calibration started"); }
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool fromHardware, int errorCode) override
    {
        // The flag prints as 1 or 0: "calibration finished 1 0" is one from the hardware without
        // error.
        events << QStringLiteral("calibration finished %1 %2").arg(fromHardware).arg(errorCode);
    }
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string& mode) override
    {
        events << QStringLiteral("mode %1").arg(QString::fromStdString(mode));
    }
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int status) override
    {
        events << QStringLiteral("calibration status %1").arg(status);
    }
    void deviceError(QuorvaneDevice::DeviceController*, int errorCode) override
    {
        events << QStringLiteral("error %1").arg(errorCode);
    }
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>& changed) override
    {
        // Attribute changes go to the map and leave no event line; a later value replaces the
        // earlier one for the same key.
        for (const auto& entry : changed)
            changedAttributes[QString::fromStdString(entry.first)] = QString::fromStdString(entry.second);
    }
    void controllerUpdated(QuorvaneDevice::DeviceController*) override { ++updates; }

    // Compares whole lines, so "error 4" is not found in "error 43".
    bool heard(const QString& event) const { return events.contains(event); }
    // Waits for the event and forgets everything heard up to it.
    bool waitAndTake(const QString& event)
    {
        if (!waitFor([&] { return heard(event); }))
            return false;
        // From "step 3", "error 6", "step 6", taking "error 6" leaves "step 6". Waits must
        // therefore follow the order in which events occur, as an earlier line is gone afterwards.
        // A wait that times out leaves the list untouched.
        events = events.mid(events.indexOf(event) + 1);
        return true;
    }

    QStringList events;
    std::vector<QuorvaneDevice::Measurement> measurements;
    QMap<QString, QString> changedAttributes;
    int updates = 0;
};

class RecordingListener : public Recorder<QuorvaneDevice::VexaDeviceControllerListener>
{
public:
    void measureStarted(QuorvaneDevice::DeviceController*, bool fromButton) override
    {
        events << QStringLiteral("measure started %1").arg(fromButton);
    }
};

class ColorimeterListener : public Recorder<QuorvaneDevice::Lumo3DeviceControllerListener>
{
public:
    void calibrationsReceived(QuorvaneDevice::DeviceController*, const std::vector<std::string>& received) override
    {
        // Unlike the measurements, the keys are replaced, so they show the latest list received.
        keys.clear();
        for (const std::string& key : received)
            keys << QString::fromStdString(key);
        events << QStringLiteral("calibrations %1").arg(keys.size());
    }
    void deviceDisconnected() override { events << QStringLiteral("disconnected"); }

    QStringList keys;
};

}
