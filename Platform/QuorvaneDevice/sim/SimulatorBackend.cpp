#include "SimulatorBackend.h"

#include "SimWorld.h"

#include <QtGlobal>

namespace quvsim {

namespace {

class SimulatorBackend : public quvdev::DriverBackend
{
public:
    // The switch the colour engine reads: while it is on, saved chart pages get
    // their layout manifests and the printer list shows the virtual printer.
    void start(quvdev::DriverHost* host, const QJsonObject& settings) override
    {
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        SimWorld::get().start(host, settings, host->settingsFileFound());
    }
    bool enumeratesAfterStart() const override { return true; }
    void stop() override
    {
        SimWorld::get().shutDown();
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
    }
};

}

void registerSimulatorBackend()
{
    quvdev::registerDriverBackend(QStringLiteral("simulator"), [] { return std::make_unique<SimulatorBackend>(); });
}

}
