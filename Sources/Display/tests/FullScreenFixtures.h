#pragma once

#include "DeviceWait.h"
#include "CalibrationResult.h"
#include "CreateProfileThread.h"
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "DeviceSettings.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileWrapper.h"
#include "DisplayQAReferenceInfo.h"
#include "DisplayUniformityInfo.h"
#include "FacadeProfileBuildEngine.h"
#include "LogText.h"
#include "Logger.h"
#include "TestEnvironment.h"
#include "VexaDeviceController.h"
#include "VexaDeviceControllerListener.h"
#include "WorkflowModel.h"

#include <QuorvaneDevice/QuorvaneDevice.h>
#include <QuorvaneDevice/Simulator.h>

#include <QColor>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <functional>
#include <memory>

// What the full-screen measuring tests share: the display records and
// model factory as main builds them, the simulated world and its
// instruments, and waiting while the device framework delivers.
namespace FullScreenTest {

inline quvsim::World& world()
{
    return quvsim::World::instance();
}

// Runs the event loop and the framework's run loop until the condition
// holds or the time is up.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000)
{
    return PalimorTest::pumpUntil(condition, milliseconds);
}

// Starts an automatic display control page (or another page that reports
// sgCalibrationDone) and waits for its result; -1 when none came in time.
template <typename Page> int runUntilDone(Page* page, int milliseconds = 60000)
{
    QSignalSpy done(page, &Page::sgCalibrationDone);
    page->start();
    if (!waitFor([&] { return !done.isEmpty(); }, milliseconds))
        return -1;
    return int(done.first().at(0).template value<eCalibrationResult>());
}

// The instrument commands of that name in the simulator's trace, with the
// time of each when asked.
inline QStringList tracedCommands(const QString& name, QList<qint64>* times = nullptr)
{
    QStringList found;
    for (const QJsonObject& entry : world().trace())
        if (entry.value(QStringLiteral("event")).toString() == QLatin1String("command")
            && entry.value(QStringLiteral("command")).toString() == name) {
            found << name;
            if (times)
                *times << qint64(entry.value(QStringLiteral("ms")).toDouble());
        }
    return found;
}

// The centre pixels the instrument saw, in order, as hexadecimal RGB.
inline QStringList sampledColours()
{
    QStringList colours;
    for (const QJsonObject& entry : world().trace())
        if (entry.value(QStringLiteral("event")).toString() == QLatin1String("screenSample"))
            colours << entry.value(QStringLiteral("rgb")).toString();
    return colours;
}

// A colour as the trace writes it.
inline QString hex(const QColor& color)
{
    return QString::number(color.rgb() & 0xffffff, 16);
}

inline bool addRule(const char* rule)
{
    return world().addRule(QJsonDocument::fromJson(rule).object()) >= 0;
}

// The four display records and the display model factory, as main makes them.
struct Records
{
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    DisplayMeasurementInfo measurements;
    DisplayQAReferenceInfo qaReference;
    DisplayUniformityInfo uniformity;
    DisplayModelFactory factory{options, &measurements, &qaReference, &uniformity};

    // A display profiling run of the workflow type with the small patch set.
    void startWorkflow(eWorkflowType type)
    {
        WorkflowModel::setWorkflowType(type, -1);
        options->reset(int(type));
        options->setStandardChartType(0);
        options->setPerformDDC(false);
        options->setPerformPreCalibration(false);
        options->setDisplayIndex(0);
        options->releaseDisplayProfileObject();
        measurements.clearAll();
    }

    // The patch-set step's two previews as the stored lists 0 and 1.
    bool storePreviews()
    {
        QuvDisplayProfileObjectRef object = options->displayProfileObject(WorkflowModel::getWorkflowType());
        Quvx::PatchList_t first;
        Quvx::PatchList_t second;
        if (!DisplayProfileWrapper::previewTargets(object, false, first)
            || !DisplayProfileWrapper::previewTargets(object, true, second))
            return false;
        measurements.setMeasurements(0, first);
        measurements.setMeasurements(1, second);
        return true;
    }
};

// The main window whose screen the full-screen pages cover.
struct MainWindow
{
    QMainWindow window;
    MainWindow()
    {
        window.menuBar()->addMenu(QStringLiteral("File"));
        window.resize(400, 300);
        window.show();
    }
};

// The profile thread builds display profiles with the real engine.
inline void useRealProfileEngine()
{
    CreateProfileThread::setEngine(FacadeProfileBuildEngine::instance());
    DisplayProfileWrapper::registerWithProfileEngine();
}

// The virtual display of screen 0 as a profiling run finds it: no warm-up
// drift, its native white away from D65, its table LUT linear.
inline quvsim::VirtualDisplay* prepareDisplay(double timeScale)
{
    world().reset();
    world().setTimeScale(timeScale);
    world().setSeed(7);
    quvsim::VirtualDisplay* display = world().display(0);
    display->setTechnology(QStringLiteral("White LED"));
    display->setWarmUpDrift(0);
    display->setWhitePoint(0.305, 0.320);
    display->resetVideoLut();
    return display;
}

inline QuorvaneDevice::DeviceController* colorimeterController()
{
    return QuorvaneDevice::DeviceController::controllerForDevice("Lumo3");
}

inline QuorvaneDevice::VexaDeviceController* handHeldController()
{
    return dynamic_cast<QuorvaneDevice::VexaDeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(DeviceSettings::vexaModel()));
}

// A colorimeter resting on the screen's centre, the default display device.
inline quvsim::Instrument* plugColorimeter()
{
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
    quvsim::Instrument* instrument = world().plug(QStringLiteral("Lumo3"));
    instrument->setAutopilot(true);
    QuorvaneDevice::DeviceController* controller = colorimeterController();
    if (!waitFor([&] { return controller->isConnected() && controller->currentStep() == QuorvaneDevice::Ready; }))
        return nullptr;
    // The instrument panel of the measurement step leaves it ready to measure.
    controller->update();
    if (!waitFor([&] { return controller->currentStep() == QuorvaneDevice::MeasureSpot; }))
        return nullptr;
    return instrument;
}

// A second-generation hand-held on the screen's centre in its emission
// mode, calibrated in the dark as its panel leaves it, the default device.
inline quvsim::Instrument* plugHandHeld()
{
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    quvsim::Instrument* instrument = world().plug(QStringLiteral("VexaGen2"));
    instrument->setAutopilot(true);
    QuorvaneDevice::VexaDeviceController* controller = handHeldController();
    if (!waitFor([&] { return controller->isConnected() && controller->currentStep() == QuorvaneDevice::Ready; }))
        return nullptr;
    controller->update();
    controller->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotEmission);
    if (!waitFor([&] { return controller->currentStep() == QuorvaneDevice::Calibrate
                              || controller->currentStep() == QuorvaneDevice::MeasureSpot; }))
        return nullptr;
    if (controller->currentStep() == QuorvaneDevice::Calibrate) {
        controller->calibrateBlack();
        if (!waitFor([&] { return controller->calibrationStatus() == 1; }))
            return nullptr;
    }
    controller->update();
    if (!waitFor([&] { return controller->currentStep() == QuorvaneDevice::MeasureSpot; }))
        return nullptr;
    return instrument;
}

// A listener that keeps what an instrument measured.
class MeasurementKeeper : public QuorvaneDevice::VexaDeviceControllerListener
{
public:
    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep) override {}
    void measurementsReceived(QuorvaneDevice::DeviceController*,
                              const std::vector<QuorvaneDevice::Measurement>& received) override
    {
        measurements.insert(measurements.end(), received.begin(), received.end());
    }
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController*, int) override {}
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}
    void measureStarted(QuorvaneDevice::DeviceController*, bool) override {}

    std::vector<QuorvaneDevice::Measurement> measurements;
};

// The lines of a log file of this run (application name + suffix).
inline QStringList logLines(const QString& suffix)
{
    return PalimorTest::logText(suffix).split(QLatin1Char('\n'));
}

}
