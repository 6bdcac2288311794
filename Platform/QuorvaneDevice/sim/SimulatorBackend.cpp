#include "SimulatorBackend.h"

#include "SimWorld.h"

namespace quvsim {

namespace {

class SimulatorBackend : public quvdev::DriverBackend
{
public:
    void start(quvdev::DriverHost* host, const QJsonObject& settings) override { SimWorld::get().start(host, settings); }
    void stop() override { SimWorld::get().reset(); }
};

}

void registerSimulatorBackend()
{
    quvdev::registerDriverBackend(QStringLiteral("simulator"), [] { return std::make_unique<SimulatorBackend>(); });
}

}
