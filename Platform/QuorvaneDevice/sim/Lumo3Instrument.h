#pragma once

#include "ColorimeterSensor.h"
#include "SimInstrument.h"

namespace quvsim {

// The third-generation colorimeter: measures the screen under it (diffuser at
// the rear or towards a projector) or the room light (diffuser over the lens),
// with a correction key per display technology, a screen measure mode and an LED.
class Lumo3Instrument : public SimInstrument
{
public:
    Lumo3Instrument(SimWorld& world, const QString& serialNumber, const QVariantMap& options);

    bool setDiffuser(Diffuser diffuser) override;
    bool hasDiffuser() const override { return true; }
    bool pressButton() override;

protected:
    void handleCommand(const RunPtr& run) override;
    int applyAttribute(const QString& key, const QString& value) override;

private:
    void sendCalibrations(const RunPtr& run);
    void setLed(const RunPtr& run);
    void measure(const RunPtr& run);
    void measureAmbient(const RunPtr& run);
    qint64 integrationTime(double luminance) const;

    Diffuser m_diffuser = Diffuser::Rear;
    ColorimeterSensor m_sensor;
};

}
