/*
 * Simulates a colorimeter that reads screens and room light. The diffuser position is the master
 * state: it sets the mode, which decides whether Measure goes to measure() or measureAmbient(),
 * and for screens it also decides the aperture and whether room light is mixed in. Both paths take
 * a spectrum from the simulated world, let the sensor model turn it into XYZ, add noise and send
 * the reading after a delay. The correction key chosen by attribute affects screen readings only.
 */
#include "Lumo3Instrument.h"

#include "ColorScience.h"
#include "DisplayTechnology.h"
#include "Payload.h"
#include "ModeNames.h"
#include "SimWorld.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace quvsim {

using namespace modes;

using quvdev::DeviceState;
using quvdev::DriverResponse;

namespace {

QString sensorPosition(Diffuser diffuser)
{
    switch (diffuser) {
    case Diffuser::Rear:
        return QStringLiteral("Substrate");
    case Diffuser::Projector:
        return QStringLiteral("Projector");
    case Diffuser::Ambient:
        return QStringLiteral("Ambient");
    }
    // Reached only for a value outside the three positions.
    return QString();
}
}

Lumo3Instrument::Lumo3Instrument(SimWorld& world, const QString& serialNumber, const QVariantMap& options)
    : SimInstrument(world, QStringLiteral("Lumo3"), QStringLiteral("Lumo3"), serialNumber, options)
{
    m_state.modes = QStringList{SpotEmission, SpotAmbientLight};
    m_state.mode = SpotEmission;
    // Ready from the start, unlike the Gantrel, which needs a calibration unless its options say
    // otherwise.
    m_state.calibrationStatus = QuvCalibrationStatusCalibrated;
    QVariantMap& a = m_state.attributes;
    a.insert(QStringLiteral("ProductType"), options.value(QStringLiteral("productType"), 1).toInt());
    // Must be one of DisplayTechnology::correctionKeys(), the set that applyAttribute() accepts.
    a.insert(QStringLiteral("Calibration_InternalKey"), QStringLiteral("Generic Type 9"));
    a.insert(QStringLiteral("AIOModeSupported"), options.value(QStringLiteral("aioModeSupported"), false).toBool()
                                                      ? QStringLiteral("true") : QStringLiteral("false"));
    a.insert(QStringLiteral("ScreenMeasureMode"), QStringLiteral("LCD"));
    a.insert(QStringLiteral("SensorPosition"), sensorPosition(m_diffuser));
    a.insert(QStringLiteral("HardwareRevision"), QStringLiteral("C"));
    m_led = QStringLiteral("OFF");
}

bool Lumo3Instrument::setDiffuser(Diffuser diffuser)
{
    m_diffuser = diffuser;
    // Mode and SensorPosition change in one step, so no one is told of a new mode with the old
    // position. Rear and projector positions share the emission mode.
    changeState([&](DeviceState& s) {
        s.mode = diffuser == Diffuser::Ambient ? SpotAmbientLight : SpotEmission;
        s.attributes.insert(QStringLiteral("SensorPosition"), sensorPosition(diffuser));
    });
    return true;
}

// A press is refused in every state; readings start with the Measure command.
bool Lumo3Instrument::pressButton()
{
    return false;
}

// SetMode is refused with 54 only for a supported mode other than the current one. Asking for the
// current mode, or for an unknown one, goes to the base class like any other command not listed
// here.
void Lumo3Instrument::handleCommand(const RunPtr& run)
{
    const QString& name = run->command.name;
    if (name == QLatin1String("GetCalibrations"))
        sendCalibrations(run);
    else if (name == QLatin1String("SetLed"))
        setLed(run);
    else if (name == QLatin1String("Measure"))
        m_state.mode == SpotAmbientLight ? measureAmbient(run) : measure(run);
    else if (name == QLatin1String("SetMode") && m_state.modes.contains(run->command.argument(QStringLiteral("Mode")))
             && run->command.argument(QStringLiteral("Mode")) != m_state.mode)
        respond(run, 54, 100);  // the diffuser decides the mode
    else if (name == QLatin1String("AddCalibrationFromFile"))
        respond(run, 58, 300);
    else
        SimInstrument::handleCommand(run);
}

int Lumo3Instrument::applyAttribute(const QString& key, const QString& value)
{
    // The comparison is exact, including case. "Factory" is listed by sendCalibrations() but is
    // not in this set, so it cannot be selected.
    if (key == QLatin1String("Calibration_InternalKey") && !DisplayTechnology::correctionKeys().contains(value))
        return 9;
    if (key == QLatin1String("ScreenMeasureMode")) {
        const bool aio = value == QLatin1String("AIO");
        // AIO depends on what the device was created with: unless AIOModeSupported is "true" it is
        // refused with 9, like an unknown mode.
        if (aio && attributeText(QStringLiteral("AIOModeSupported")) != QLatin1String("true"))
            return 9;
        if (!aio && value != QLatin1String("CRT") && value != QLatin1String("LCD") && value != QLatin1String("Burst"))
            return 9;
    }
    return SimInstrument::applyAttribute(key, value);
}

void Lumo3Instrument::sendCalibrations(const RunPtr& run)
{
    QVariantList list;
    const QStringList keys = DisplayTechnology::correctionKeys();
    // Type is the position counted from 1, sent as text: "Generic Type 9" gets "9", and the two
    // keys after the generic ones get "24" and "25".
    for (int i = 0; i < keys.size(); ++i)
        list.append(QVariantMap{{QStringLiteral("Type"), QString::number(i + 1)}, {QStringLiteral("InternalKey"), keys[i]}});
    // The factory matrix is not a display correction.
    list.append(QVariantMap{{QStringLiteral("Type"), QStringLiteral("-1")}, {QStringLiteral("InternalKey"), QStringLiteral("Factory")}});
    DriverResponse response = responseTo(run);
    response.dataKind = DriverResponse::DataKind::Encoded;
    response.encodedData = list;
    respond(run, response, 200);
}

void Lumo3Instrument::setLed(const RunPtr& run)
{
    const auto& c = run->command;
    // The four values are filled in together, so a percent sign inside one of them is not taken
    // for a placeholder.
    m_led = QStringLiteral("%1 %2/%3/%4")
                .arg(c.argument(QStringLiteral("LEDConfig")), c.argument(QStringLiteral("LEDOffTime")),
                     c.argument(QStringLiteral("LEDOnTime")), c.argument(QStringLiteral("LEDRepetition")));
    world().record(QStringLiteral("led"), path(), {{QStringLiteral("state"), m_led}});
    // A lit or flashing LED asks the operator to do something with the head.
    if (c.argument(QStringLiteral("LEDConfig")).compare(QLatin1String("OFF"), Qt::CaseInsensitive) != 0)
        askForOperator();
    respond(run, 0, 50);
}

qint64 Lumo3Instrument::integrationTime(double luminance) const
{
    // Darker screens take longer, by the square root: 100 gives 300 ms, 25 gives 600 and 1 gives
    // 3000. Values below 1 count as 1, which also keeps black from dividing by zero.
    const double base = 300 * std::sqrt(100.0 / std::max(luminance, 1.0));
    const QString screenMode = attributeText(QStringLiteral("ScreenMeasureMode"));
    const double extra = screenMode == QLatin1String("CRT") || screenMode == QLatin1String("Burst") ? 300 : 0;
    // The extra time is added after the limits, so CRT and Burst run from 600 to 3300 ms.
    return qint64(std::clamp(base, 300.0, 3000.0) + extra);
}

void Lumo3Instrument::measure(const RunPtr& run)
{
    const double aperture = m_diffuser == Diffuser::Projector ? 25.0 : 7.0;
    // The first function gives the time for the screen's luminance, the second turns the radiance
    // into the reply. Diffuser and correction key are read inside the second, so the values at
    // that moment count.
    measureScreen(run, aperture, [this](double y) { return integrationTime(y); }, [this, run](const Spectrum& radiance) {
        Spectrum seen = radiance;
        if (m_diffuser == Diffuser::Projector)
            seen = seen + world().ambientModel().irradiance() * (0.02 / M_PI);  // room light off the screen
        Tristimulus xyz = m_sensor.measure(seen, attributeText(QStringLiteral("Calibration_InternalKey")));
        const double noise = world().displayModel(0)->noise();
        // One factor for all three values changes the brightness but not the colour. The floor is
        // drawn separately for each, so it shifts the colour, and it outweighs the factor in the
        // dark: the two amounts are equal at a value of 1.5, where 0.002 * 1.5 = 0.003.
        const double scale = 1 + gaussian(0.002 * noise);
        const double floor = 0.003 * noise;
        xyz = {xyz.X * scale + gaussian(floor), xyz.Y * scale + gaussian(floor), xyz.Z * scale + gaussian(floor)};
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        response.measurements.append(Payload::emissive(xyz, nullptr, true));
        respond(run, response);
    });
}

void Lumo3Instrument::measureAmbient(const RunPtr& run)
{
    if (!passPhase(run, QStringLiteral("integrating")))
        return;
    // A fixed time, whatever the brightness of the room.
    later(1500, [this, run] {
        // The generic key is used in place of the selected one, which is meant for a display and
        // not for room light.
        Tristimulus xyz = m_sensor.measure(world().ambientModel().irradiance(), QStringLiteral("__Generic CMF__"));
        // Scaling only, without a floor: the ratios of X, Y and Z stay exact, and a zero stays
        // zero.
        const double scale = 1 + gaussian(0.003 * world().displayModel(0)->noise());
        xyz = {xyz.X * scale, xyz.Y * scale, xyz.Z * scale};
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        response.measurements.append(Payload::ambient(xyz, nullptr, true));
        respond(run, response);
    });
}

}
