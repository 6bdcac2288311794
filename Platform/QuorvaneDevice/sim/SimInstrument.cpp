/*
 * Carries the common behaviour of the simulated instruments: state changes, plugging, command
 * handling, fault rules and the shared ways of reading a sheet or a screen. A submitted command
 * becomes a run that stays in m_runs until a final response, a drop, a close or an unplug ends it.
 * Faults can step in at named phases and again just before a response is posted. Delayed work goes
 * through later, which discards tasks once the object is gone or the plug session has changed.
 * Commands are processed on the world's thread, and calls from other threads are moved there.
 */
#include "SimInstrument.h"

#include "ColorScience.h"
#include "OperatorPanel.h"
#include "Payload.h"
#include "ScreenProbe.h"
#include "SimWorld.h"

#include <QJsonArray>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quvsim {

using quvdev::DeviceState;
using quvdev::DriverCommand;
using quvdev::DriverResponse;

namespace {

// The receipt is written as text because a JSON number is a double and loses digits above 2^53. If
// an argument name occurs twice, the last value is the one recorded.
QJsonObject commandTrace(const DriverCommand& command)
{
    QJsonObject arguments;
    for (const auto& a : command.arguments)
        arguments.insert(a.first, a.second);
    return {{QStringLiteral("command"), command.name},
            {QStringLiteral("receipt"), QString::number(command.receipt)},
            {QStringLiteral("arguments"), arguments}};
}

}

SimInstrument::SimInstrument(SimWorld& world, const QString& model, const QString& deviceName, const QString& serialNumber,
                             const QVariantMap& options)
    : m_world(world),
      m_model(model),
      m_name(deviceName),
      m_serial(serialNumber),
      m_path(QStringLiteral("sim:%1/%2").arg(model, serialNumber)),
      m_options(options),
      m_life(std::make_shared<int>(0)),
      m_random()
{
    reseed(world.seed());
    m_state.calibrationStatus = QuvCalibrationStatusCalibrated;
    // Both coordinates are required; with just one of them the instrument stays where it was.
    if (options.contains(QStringLiteral("screenX")) && options.contains(QStringLiteral("screenY")))
        placeOnScreen(QPoint(options.value(QStringLiteral("screenX")).toInt(), options.value(QStringLiteral("screenY")).toInt()));
}

SimInstrument::~SimInstrument() = default;

// Mixing in model and serial gives instruments of one world different noise, while reseeding with
// the same number restarts the same sequence.
void SimInstrument::reseed(quint32 worldSeed)
{
    m_random.seed(worldSeed ^ quint32(qHash(m_model + m_serial)));
}

quvdev::DeviceIdentity SimInstrument::identity() const
{
    return {m_name, m_serial, m_path};
}

QVariant SimInstrument::attribute(const QString& key) const
{
    return m_state.attributes.value(key);
}

QString SimInstrument::attributeText(const QString& key) const
{
    return m_state.attributes.value(key).toString();
}

// The one path for state changes that the host should hear of. It compares the state before and
// after, so setting a value to what it already is sends nothing. While unplugged the new state is
// kept but not announced.
void SimInstrument::changeState(const std::function<void(DeviceState&)>& change)
{
    const DeviceState previous = m_state;
    change(m_state);
    const QuvDeviceChangeFlags flags = m_state.changesFrom(previous);
    if (!flags || !m_plugged)
        return;
    m_world.record(QStringLiteral("change"), m_path, {{QStringLiteral("flags"), int(flags)}});
    m_world.host()->postStateChange(this, m_state, flags);
}

void SimInstrument::setAttribute(const QString& key, const QVariant& value)
{
    changeState([&](DeviceState& s) {
        // An invalid variant removes the key; an empty string is still a valid variant and is
        // stored.
        if (value.isValid())
            s.attributes.insert(key, value);
        else
            s.attributes.remove(key);
    });
}

void SimInstrument::setAttributeText(const QString& key, const QString& value)
{
    setAttribute(key, value);
}

void SimInstrument::setMode(const QString& mode)
{
    changeState([&](DeviceState& s) { s.mode = mode; });
}

void SimInstrument::setModes(const QStringList& modes)
{
    changeState([&](DeviceState& s) { s.modes = modes; });
}

void SimInstrument::setCalibrationStatus(int status)
{
    changeState([&](DeviceState& s) { s.calibrationStatus = status; });
}

// Travels to the host as an ordinary attribute change, not as a response code.
void SimInstrument::setLaunchError(int code)
{
    setAttribute(QStringLiteral("LastLaunchErrorCode"), code);
}

void SimInstrument::setAvailable(bool available)
{
    changeState([&](DeviceState& s) { s.available = available; });
}

void SimInstrument::setEnabled(bool enabled)
{
    changeState([&](DeviceState& s) { s.enabled = enabled; });
}

bool SimInstrument::place(Placement placement)
{
    m_placement = placement;
    return true;
}

bool SimInstrument::placeOnScreen(const QPoint& globalPosition)
{
    m_placement = Placement::Screen;
    m_screenPosition = globalPosition;
    m_hasScreenPosition = true;
    OperatorPanel::headMoved();
    return true;
}

QPoint SimInstrument::screenPosition() const
{
    return m_hasScreenPosition ? m_screenPosition : ScreenProbe::defaultPosition();
}

// Raising the session number makes the latest call win: after plugIn(500) and then plugIn(100),
// the first task finds an old session and does nothing. The device is attached to the host before
// plugged() runs, so whatever that sends comes from a known device.
void SimInstrument::plugIn(qint64 delayMs)
{
    ++m_session;
    std::weak_ptr<int> life = m_life;
    const int session = m_session;
    m_world.host()->scheduleTask(m_world.scaled(delayMs), [this, life, session] {
        if (life.expired() || session != m_session || m_plugged)
            return;
        m_plugged = true;
        m_world.record(QStringLiteral("plug"), m_path);
        m_world.host()->attachDevice(this);
        plugged();
    });
}

// The session is raised even when the instrument is not plugged, which also cancels a plugIn still
// waiting.
void SimInstrument::pullOut(const QString& pendingResponse)
{
    ++m_session;
    if (!m_plugged)
        return;
    // The loop works on a copy, so it does not depend on m_runs staying unchanged while responses
    // are posted.
    const QList<RunPtr> runs = m_runs;
    for (const RunPtr& run : runs) {
        // With "code1" each open command is answered as not connected; any other value leaves them
        // without an answer. These responses skip deliver and with it the "before_response"
        // faults.
        if (!run->closed && pendingResponse == QLatin1String("code1"))
            m_world.host()->postResponse(this, responseTo(run, QuvDeviceErrorNotConnected));
        // Tasks may still hold the run, and this mark tells them that it is over.
        run->closed = true;
    }
    m_runs.clear();
    m_afterButtonReading.clear();
    // The tasks that would lower the counter belong to the old session and will not run any more.
    m_modeChanges = 0;
    m_plugged = false;
    m_world.record(QStringLiteral("unplug"), m_path, {{QStringLiteral("pendingResponse"), pendingResponse}});
    // Comes last, so the responses above are posted while the host still knows the device.
    m_world.host()->detachDevice(this);
}

// atLeastMs is a floor in real time that the world's scaling does not shrink: a delay scaled down
// to 10 ms with a floor of 50 waits 50 ms.
void SimInstrument::later(qint64 delayMs, std::function<void()> task, qint64 atLeastMs)
{
    std::weak_ptr<int> life = m_life;
    const int session = m_session;
    m_world.host()->scheduleTask(std::max(atLeastMs, m_world.scaled(delayMs)), [this, life, session, task = std::move(task)] {
        // The life check must come first, since the other two read members of an object that may
        // already be destroyed.
        if (!life.expired() && session == m_session && m_plugged)
            task();
    });
}

// A sigma of zero or less means no noise; it returns early because std::normal_distribution
// requires a positive deviation, and it takes nothing from the random sequence.
double SimInstrument::gaussian(double sigma)
{
    if (sigma <= 0)
        return 0;
    // A new distribution for each call keeps no spare value between calls, so the result depends
    // on m_random alone and reseeding takes full effect.
    std::normal_distribution<double> distribution(0, sigma);
    return distribution(m_random);
}

double SimInstrument::uniform(double low, double high)
{
    std::uniform_real_distribution<double> distribution(low, high);
    return distribution(m_random);
}

void SimInstrument::submitCommand(const DriverCommand& command)
{
    if (QThread::currentThread() != m_world.thread()) {
        // The simulation lives on the GUI thread; a command sent elsewhere moves there.
        std::weak_ptr<int> life = m_life;
        m_world.host()->scheduleTask(0, [this, life, command] {
            if (!life.expired())
                submitCommand(command);
        });
        return;
    }
    m_received << command.name;
    m_world.record(QStringLiteral("command"), m_path, commandTrace(command));
    auto run = std::make_shared<Run>();
    run->command = command;
    // The matching faults are copied into the run, so removing a used one affects this command
    // only.
    run->faults = m_world.rules().faultsFor(m_name, m_model, m_serial, command.name);
    // The run is listed before the first phase, because a fault there may already have to take it
    // out again.
    m_runs.append(run);
    if (!passPhase(run, QStringLiteral("received")))
        return;
    later(0, [this, run] { handleIfOpen(run); });
}

// Reached from submitCommand, after a delay fault and after a button reading, so availability is
// judged when the command is handled and not when it was sent.
void SimInstrument::handleIfOpen(const RunPtr& run)
{
    if (!isOpen(run))
        return;
    if (!m_state.available) {
        respond(run, -1020);
        return;
    }
    // "Enable" has to pass, as a disabled instrument could otherwise not be enabled again by
    // command.
    if (!m_state.enabled && run->command.name != QLatin1String("Enable")) {
        respond(run, 12);
        return;
    }
    // Parked commands stay in m_runs as open runs; deliver brings them back here when the button
    // reading has ended.
    if (waitsForButtonReading(run->command.name) && buttonReadingUnderWay()) {
        m_afterButtonReading.append(run);
        return;
    }
    handleCommand(run);
}

// Recognises a button reading by the "source" argument that hardwareRun sets.
bool SimInstrument::buttonReadingUnderWay() const
{
    return std::any_of(m_runs.begin(), m_runs.end(), [](const RunPtr& run) {
        return !run->closed && run->command.name == QLatin1String("Measure")
            && run->command.argument(QStringLiteral("source")) == QLatin1String("hardware");
    });
}

// Goes through the normal setters, so the host is notified as for a real change. The mode is set
// without asking whether it is in the list of modes.
void SimInstrument::applyStateFault(const QJsonObject& then)
{
    const QJsonObject attributes = then.value(QStringLiteral("setAttribute")).toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        setAttribute(it.key(), it.value().toVariant());
    if (then.contains(QStringLiteral("calibrationStatus")))
        setCalibrationStatus(then.value(QStringLiteral("calibrationStatus")).toInt());
    if (then.contains(QStringLiteral("mode")))
        setMode(then.value(QStringLiteral("mode")).toString());
}

// Returns false when a fault has taken over the run, and the caller must then stop. Faults that
// only alter state are applied and the loop goes on, so several can act in one phase.
bool SimInstrument::passPhase(const RunPtr& run, const QString& phase)
{
    for (int i = 0; i < run->faults.size(); ++i) {
        if (run->faults[i].phase != phase)
            continue;
        const QJsonObject then = run->faults[i].then;
        m_world.record(QStringLiteral("fault"), m_path,
                       {{QStringLiteral("command"), run->command.name}, {QStringLiteral("phase"), phase}, {QStringLiteral("then"), then}});
        // A delay fault does nothing but delay; other keys in it are ignored. Delays before a
        // response are left to deliver.
        if (then.contains(QStringLiteral("delayMs")) && phase != QLatin1String("before_response")) {
            const qint64 delay = then.value(QStringLiteral("delayMs")).toVariant().toLongLong();
            // Removed before waiting, or the same delay would be found again when the phase is
            // repeated.
            run->faults.remove(i);
            later(delay, [this, run, phase] {
                // Repeats the phase for the faults still left, then handles the command from the
                // start.
                if (isOpen(run) && passPhase(run, phase))
                    handleIfOpen(run);
            });
            return false;
        }
        applyStateFault(then);
        if (then.value(QStringLiteral("drop")).toBool()) {
            // A dropped command is forgotten without telling the host, which sees no answer at
            // all.
            run->closed = true;
            m_runs.removeOne(run);
            return false;
        }
        if (then.contains(QStringLiteral("unplug"))) {
            m_world.unplug(this, then.value(QStringLiteral("unplug")).toObject().value(QStringLiteral("pendingResponse")).toString(QStringLiteral("none")));
            return false;
        }
        if (then.contains(QStringLiteral("respond")) && phase != QLatin1String("before_response")) {
            // The response goes out first, so "before_response" faults can still act on it; only
            // then is the list emptied.
            respond(run, then.value(QStringLiteral("respond")).toObject().value(QStringLiteral("code")).toInt());
            run->faults.clear();
            return false;
        }
    }
    return true;
}

DriverResponse SimInstrument::responseTo(const RunPtr& run, int code) const
{
    DriverResponse response;
    response.code = code;
    response.command = run->command;
    return response;
}

// Uses the same key of model and serial as releaseOperator, which is how the request is found
// again.
void SimInstrument::askForOperator()
{
    OperatorPanel::request(m_model + QLatin1Char('#') + m_serial);
}

void SimInstrument::releaseOperator()
{
    OperatorPanel::dismiss(m_model + QLatin1Char('#') + m_serial);
}

void SimInstrument::respond(const RunPtr& run, int code, qint64 delayMs)
{
    respond(run, responseTo(run, code), delayMs);
}

// Without a delay the response is delivered within this call, so the run may already be closed
// when it returns.
void SimInstrument::respond(const RunPtr& run, DriverResponse response, qint64 delayMs)
{
    response.final = true;
    if (delayMs <= 0) {
        deliver(run, response);
        return;
    }
    later(delayMs, [this, run, response] { deliver(run, response); });
}

// Not final, so the run stays open and further responses may follow; a final one or close has to
// end it.
void SimInstrument::respondPartial(const RunPtr& run, DriverResponse response, qint64 delayMs)
{
    response.final = false;
    later(delayMs, [this, run, response] { deliver(run, response); });
}

// Ends a run without a response and tells the host by receipt. Calling it twice is harmless
// because of the closed check.
void SimInstrument::close(const RunPtr& run)
{
    if (run->closed)
        return;
    run->closed = true;
    m_runs.removeOne(run);
    if (m_plugged)
        m_world.host()->closeCommand(this, run->command.receipt);
}

// Every response to a submitted command passes here, except those sent by pullOut. Faults for
// "before_response" are applied in turn and can delay, drop, recode or spoil it before it is
// recorded and posted.
void SimInstrument::deliver(const RunPtr& run, DriverResponse response)
{
    if (!isOpen(run))
        return;
    for (int i = 0; i < run->faults.size(); ++i) {
        if (run->faults[i].phase != QLatin1String("before_response"))
            continue;
        const QJsonObject then = run->faults[i].then;
        // Each fault works once per run, so with partial responses the first one delivered uses it
        // up. Stepping i back makes the loop look at the fault that has moved into the freed
        // place.
        run->faults.remove(i--);
        m_world.record(QStringLiteral("fault"), m_path, {{QStringLiteral("command"), run->command.name},
                                                        {QStringLiteral("phase"), QStringLiteral("before_response")},
                                                        {QStringLiteral("then"), then}});
        if (then.contains(QStringLiteral("delayMs"))) {
            // Comes back with the response as altered so far and with the remaining faults still
            // to apply.
            later(then.value(QStringLiteral("delayMs")).toVariant().toLongLong(), [this, run, response] { deliver(run, response); });
            return;
        }
        applyStateFault(then);
        if (then.value(QStringLiteral("drop")).toBool()) {
            run->closed = true;
            m_runs.removeOne(run);
            return;
        }
        if (then.contains(QStringLiteral("unplug"))) {
            m_world.unplug(this, then.value(QStringLiteral("unplug")).toObject().value(QStringLiteral("pendingResponse")).toString(QStringLiteral("none")));
            return;
        }
        if (then.contains(QStringLiteral("respond")))
            response.code = then.value(QStringLiteral("respond")).toObject().value(QStringLiteral("code")).toInt();
        if (then.value(QStringLiteral("emptySet")).toBool()) {
            response.hasMeasurementSet = true;
            response.measurements.clear();
        }
        if (then.contains(QStringLiteral("payload")))
            Payload::spoil(then.value(QStringLiteral("payload")).toObject(), &response);
    }
    // The run is closed before the response is posted, so anything the host does in reaction finds
    // it finished.
    if (response.final) {
        run->closed = true;
        m_runs.removeOne(run);
    }
    m_world.record(QStringLiteral("response"), m_path,
                   {{QStringLiteral("command"), response.command.name},
                    {QStringLiteral("receipt"), QString::number(response.command.receipt)},
                    {QStringLiteral("code"), response.code},
                    {QStringLiteral("measurements"), response.measurements.size()},
                    {QStringLiteral("final"), response.final}});
    m_world.host()->postResponse(this, response);
    // A final response may have ended the button reading that other commands are waiting for.
    if (response.final && !m_afterButtonReading.isEmpty() && !buttonReadingUnderWay()) {
        later(0, [this] {
            // The list is emptied before the loop because handleIfOpen may park a command again if
            // a new button reading has begun.
            const QList<RunPtr> waiting = std::exchange(m_afterButtonReading, {});
            for (const RunPtr& next : waiting)
                handleIfOpen(next);
        });
    }
}

// Gives a press of the instrument's button a run of its own, so that faults and waiting work as
// for a command. It does not start any handling; that is left to the caller.
SimInstrument::RunPtr SimInstrument::hardwareRun(const QString& name)
{
    auto run = std::make_shared<Run>();
    run->command.name = name;
    run->command.devicePath = m_path;
    run->command.setArgument(QStringLiteral("source"), QStringLiteral("hardware"));
    run->faults = m_world.rules().faultsFor(m_name, m_model, m_serial, name);
    m_runs.append(run);
    m_world.record(QStringLiteral("button"), m_path, {{QStringLiteral("command"), name}});
    return run;
}

// Posts a response that belongs to no run, marked by receipt 0. It bypasses deliver, so no faults
// apply to it.
void SimInstrument::sendUnsolicited(const QString& name, DriverResponse response, bool fromHardware)
{
    if (!m_plugged)
        return;
    response.command.receipt = 0;
    response.command.name = name;
    response.command.devicePath = m_path;
    if (fromHardware)
        response.command.setArgument(QStringLiteral("source"), QStringLiteral("hardware"));
    response.final = true;
    m_world.record(QStringLiteral("unsolicited"), m_path,
                   {{QStringLiteral("command"), name}, {QStringLiteral("code"), response.code},
                    {QStringLiteral("measurements"), response.measurements.size()}});
    m_world.host()->postResponse(this, response);
}

void SimInstrument::handleCommand(const RunPtr& run)
{
    if (!handleCommonCommand(run))
        respond(run, 15);
}

// Returns 0 on success; any other value stops writeAttributes and becomes the response code.
int SimInstrument::applyAttribute(const QString& key, const QString& value)
{
    setAttributeText(key, value);
    return 0;
}

// True means the command was taken, even if the answer is an error; false leaves it to the caller,
// and handleCommand then answers 15.
bool SimInstrument::handleCommonCommand(const RunPtr& run)
{
    const DriverCommand& c = run->command;
    if (c.name == QLatin1String("SetAttribute")) {
        if (!c.hasArgument(QStringLiteral("key"))) {
            respond(run, 22, 50);
            return true;
        }
        writeAttributes(run, {c.argument(QStringLiteral("key"))}, {c.argument(QStringLiteral("value"))});
    } else if (c.name == QLatin1String("SetAttributes")) {
        const QStringList keys = c.argument(QStringLiteral("keys")).split(QLatin1Char(','));
        const QStringList values = c.argument(QStringLiteral("values")).split(QLatin1Char(','));
        // The lists are matched by position, so they must be equally long. A value that contains a
        // comma splits in two: one key with the value "1,2" makes 1 against 2 and is answered with
        // 9.
        if (keys.size() != values.size()) {
            respond(run, 9, 50);
            return true;
        }
        writeAttributes(run, keys, values);
    } else if (c.name == QLatin1String("SetMode")) {
        requestMode(run);
    } else if (c.name == QLatin1String("Enable") || c.name == QLatin1String("Disable")) {
        const bool enable = c.name == QLatin1String("Enable");
        // The state changes before the response goes out, so the host is sent the change first.
        later(100, [this, run, enable] {
            changeState([&](DeviceState& s) { s.enabled = enable; });
            respond(run, 0);
        });
    } else if (c.name == QLatin1String("Lock") || c.name == QLatin1String("Unlock")) {
        respond(run, 0, 50);
    } else {
        return false;
    }
    return true;
}

// Expects as many values as keys. Attributes are applied in order without rollback: if the third
// of four fails, the first two keep their new values, the fourth is not tried and the failing code
// is the response.
void SimInstrument::writeAttributes(const RunPtr& run, const QStringList& keys, const QStringList& values)
{
    later(100, [this, run, keys, values] {
        for (int i = 0; i < keys.size(); ++i) {
            const int code = applyAttribute(keys[i], values[i]);
            if (code != 0) {
                respond(run, code);
                return;
            }
        }
        respond(run, 0);
    });
}

void SimInstrument::requestMode(const RunPtr& run)
{
    const QString mode = run->command.argument(QStringLiteral("Mode"));
    if (!m_state.modes.contains(mode)) {
        respond(run, 7, 100);
        return;
    }
    // Counts mode changes under way; the task below takes it back, and pullOut sets it to zero
    // because such tasks die with the session.
    ++m_modeChanges;
    later(modeChangeTime(), [this, run, mode] {
        m_modeChanges = std::max(0, m_modeChanges - 1);
        setMode(mode);
        respond(run, 0);
    });
}

// A single reading is M2 when the "IlluminationMode" attribute is "0" and M0 for any other value,
// including a missing attribute.
QVector<Condition> SimInstrument::readingConditions(bool allThree) const
{
    if (allThree)
        return {Condition::M0, Condition::M1, Condition::M2};
    return {attributeText(QStringLiteral("IlluminationMode")) == QLatin1String("0") ? Condition::M2 : Condition::M0};
}

QVector<ConditionReading> SimInstrument::readSheet(int page, const QPointF& pointMm, double apertureMm,
                                                   const QVector<Condition>& conditions)
{
    PrinterModel& printer = m_world.printerModel();
    QVector<ConditionReading> readings;
    const double noise = printer.noise();
    // Drawn once and shared by all conditions, so their readings drift together, while the second
    // noise term differs for each band. With noise 1, a reflectance of 0.5, a scale of 1.003 and a
    // band error of -0.001 give 0.5005.
    const double scale = 1 + gaussian(0.003 * noise);
    for (Condition condition : conditions) {
        Spectrum reflectance = printer.sample(page, pointMm, apertureMm, condition);
        // Noise could push dark bands below zero, which a reflectance cannot be.
        for (double& v : reflectance)
            v = std::max(0.0, v * scale + gaussian(0.002 * noise));
        readings.append({condition, reflectance});
    }
    return readings;
}

// Samples the screen at the start, halfway and at the end of the integration time and passes the
// mean spectrum to finish. The position is read once, so moving the head meanwhile does not affect
// a running measurement.
void SimInstrument::measureScreen(const RunPtr& run, double apertureMm, const std::function<qint64(double)>& integrationTime,
                                  const std::function<void(const Spectrum&)>& finish)
{
    // After a delay fault here the command is handled anew, and this function runs again from the
    // top if it gets this far.
    if (!passPhase(run, QStringLiteral("integrating")))
        return;
    // Shared, because the tasks below still need the samples after this function has returned.
    auto samples = std::make_shared<QVector<ScreenSample>>();
    const QPoint position = screenPosition();
    samples->append(ScreenProbe::sample(m_world, position, apertureMm));
    auto radianceOf = [this](const ScreenSample& s) {
        DisplayModel* display = m_world.displayModel(s.screenIndex);
        // A position off any screen, or a screen without a display model, gives no light.
        return s.onScreen && display ? display->radiance(s.light, s.relativePosition) : constantSpectrum(0);
    };
    // The first sample sets the integration time, so later changes on the screen do not lengthen
    // or shorten it.
    const double luminance = ColorScience::emissiveXyz(radianceOf(samples->first())).Y;
    const qint64 duration = integrationTime(luminance);
    m_world.record(QStringLiteral("screenSample"), m_path,
                   {{QStringLiteral("x"), position.x()}, {QStringLiteral("y"), position.y()},
                    {QStringLiteral("rgb"), QString::number(samples->first().centrePixel & 0xffffff, 16)},
                    {QStringLiteral("onScreen"), samples->first().onScreen}, {QStringLiteral("luminance"), luminance},
                    {QStringLiteral("integrationMs"), duration}});
    later(duration / 2, [this, samples, position, apertureMm] { samples->append(ScreenProbe::sample(m_world, position, apertureMm)); });
    later(duration, [this, run, samples, position, apertureMm, radianceOf, finish] {
        if (!isOpen(run))
            return;
        samples->append(ScreenProbe::sample(m_world, position, apertureMm));
        Spectrum sum = constantSpectrum(0);
        bool changed = false;
        for (const ScreenSample& s : *samples) {
            // If the patch changes right after the first sample, the mean holds one third of the
            // old light and two thirds of the new.
            sum = sum + radianceOf(s);
            // Compares the centre pixel alone; a change elsewhere in the aperture enters the mean
            // but is not recorded as a patch change.
            changed = changed || s.centrePixel != samples->first().centrePixel;
        }
        if (changed)
            m_world.record(QStringLiteral("patch_changed_during_integration"), m_path);
        finish(sum * (1.0 / samples->size()));
    });
}

}
