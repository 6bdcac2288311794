/*
 * Keeps one process-wide simulated world of instruments, monitors, displays, room light and a
 * printer. start() ties it to a driver host and sends the settings through applySettings(), which
 * sets the time scale, seed and time-out before it plugs anything in, since plugging depends on
 * them. Rules with a time become tasks on that host, guarded by a life token; the others go to the
 * rule engine. plug() and plugMonitor() hand out bare pointers to objects the world owns, and
 * shutDown() destroys those objects. An edition monitor also writes its EDID to an output, and
 * this must be taken back when the monitor goes or the program ends.
 */
#include "SimWorld.h"

#include "CrtcGammaReader.h"
#include "GantrelInstrument.h"
#include "Lumo3Instrument.h"
#include "NuboInstrument.h"
#include "OperatorPanel.h"
#include "OstrelInstrument.h"
#include "SettingsCheck.h"
#include "SimDdcMonitor.h"
#include "SimEditionMonitor.h"
#include "VexaInstrument.h"

#include "core/DeviceCenter_p.h"
#include "core/FrameworkLog_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include <cmath>
#include <optional>

namespace quvsim {

namespace {

// When the trace holds this many events, record() drops the oldest tenth, so 18000 remain before
// the new one is added.
constexpr int TraceLimit = 20000;
// The shortest command time-out, whatever the time scale.
constexpr qint64 MinimumCommandTimeoutMs = 1000;
// How long a plugged instrument takes to reach the bus.
constexpr int PlugLatencyMinMs = 300;
// start() derives the end of the first enumeration from this maximum, so a longer latency
// elsewhere would let an instrument arrive after the enumeration was declared over.
constexpr int PlugLatencyMaxMs = 800;

// First serial number of each model.
const QHash<QString, int>& serialBases()
{
    // nextSerial() counts up from these numbers, so the gaps keep the models' ranges apart:
    // Gantrel has 100000 serials before it would run into Gantrel2.
    static const QHash<QString, int> bases{
        {QStringLiteral("Vexa"), 1000001},    {QStringLiteral("VexaGen2"), 2000001}, {QStringLiteral("Lumo3"), 3000001},
        {QStringLiteral("Gantrel"), 4000001}, {QStringLiteral("Gantrel2"), 4100001}, {QStringLiteral("Ostrel"), 5000001},
        {QStringLiteral("OstrelXL"), 5100001}, {QStringLiteral("Ostrel2"), 5200001}, {QStringLiteral("Ostrel2XL"), 5300001},
        {QStringLiteral("Nubo"), 6000001},    {QStringLiteral("Lumo"), 7000001}};
    return bases;
}

// The match ignores case. Any other text, the empty one of a missing "position" included, means
// the rear position.
Diffuser diffuserNamed(const QString& name)
{
    if (name.compare(QLatin1String("Ambient"), Qt::CaseInsensitive) == 0)
        return Diffuser::Ambient;
    if (name.compare(QLatin1String("Projector"), Qt::CaseInsensitive) == 0)
        return Diffuser::Projector;
    return Diffuser::Rear;
}

// A timed rule fires at most a day after it is set, as the longest command time-out.
constexpr double LatestRuleMs = 86400000;

// Milliseconds from now of a timed rule: "afterMs", or "time" as "+<n>ms|s|m";
// empty, with the reason, when the rule has neither or a time outside 0 to a day.
std::optional<qint64> timeOffset(const QJsonObject& when, QString* why)
{
    bool ok = false;
    double milliseconds = 0;
    QString given;
    if (when.contains(QStringLiteral("afterMs"))) {
        // Going through QVariant lets both the number 500 and the string "500" pass. The text is
        // kept for the error message.
        const QVariant value = when.value(QStringLiteral("afterMs")).toVariant();
        given = value.toString();
        milliseconds = value.toDouble(&ok);
    } else {
        given = when.value(QStringLiteral("time")).toString().trimmed();
        // The first character is cut off unseen here; that it was a plus sign is checked after the
        // conversion. "+5s" becomes "5s", then "5" with the unit 1000, which gives 5000 ms.
        QString number = given.mid(1);
        double unit = 1;
        // This test has to come before the one for "s": "20ms" also ends in "s", and cutting only
        // that would leave "20m", which is no number. Without a unit the number counts as
        // milliseconds.
        if (number.endsWith(QLatin1String("ms"))) {
            number.chop(2);
        } else if (number.endsWith(QLatin1Char('s'))) {
            unit = 1000;
            number.chop(1);
        } else if (number.endsWith(QLatin1Char('m'))) {
            unit = 60000;
            number.chop(1);
        }
        milliseconds = number.toDouble(&ok) * unit;
        // Without this check "-5s" would pass as 5 seconds, because its sign was cut off together
        // with the first character.
        ok = ok && given.startsWith(QLatin1Char('+'));
    }
    if (!ok) {
        *why = QStringLiteral("A timed rule needs \"time\": \"+<n>ms|s|m\" or \"afterMs\"");
        return std::nullopt;
    }
    // Also false for a number beyond any double (infinite) or not one.
    if (!(milliseconds >= 0 && milliseconds <= LatestRuleMs)) {
        *why = QStringLiteral("A timed rule fires within a day (0 to %1 ms), not at \"%2\"")
                   .arg(qint64(LatestRuleMs)).arg(given);
        return std::nullopt;
    }
    // Fractions of a millisecond are cut off, so 1.9 becomes 1.
    return qint64(milliseconds);
}

}

World::~World() = default;
Instrument::~Instrument() = default;
VirtualDisplay::~VirtualDisplay() = default;
Ambient::~Ambient() = default;
VirtualPrinter::~VirtualPrinter() = default;

// The world is made before the device center. The center's pointer is not used; the call makes
// sure that the center exists once a caller holds the world.
World& World::instance()
{
    SimWorld& world = SimWorld::get();
    quvdev::DeviceCenter::instance();
    return world;
}

SimWorld& SimWorld::get()
{
    // Created at the first call and never deleted, so its destructor does not run at exit. What
    // must be undone then hangs on a Qt post routine instead, which can still reach the world
    // through this function.
    static SimWorld* world = new SimWorld;
    return *world;
}

// The number in m_life is never read; only the lifetime of the shared pointer counts. Scheduled
// rules hold a weak pointer to it and do nothing once it has been replaced.
SimWorld::SimWorld() : m_usb(*this), m_life(std::make_shared<int>(0))
{
    m_clock.start();
}

// The host is stored before anything else, because the settings applied below schedule timed rules
// on it and plug() refuses to work without it.
void SimWorld::start(quvdev::DriverHost* host, const QJsonObject& settings, bool settingsFileFound)
{
    m_host = host;
    m_thread = QThread::currentThread();
    // setCommandTimeout() only stores its value while there is no host, so the value held so far
    // is sent now, even if the settings don't mention a time-out.
    setCommandTimeout(m_commandTimeoutMs);
    QString error;
    QJsonObject effective = settings;
    if (!effective.contains(QStringLiteral("devices"))) {
        // Without a choice in the settings a user gets a colorimeter and a hand-held.
        effective.insert(QStringLiteral("devices"),
                         QJsonArray{QJsonObject{{QStringLiteral("model"), QStringLiteral("Lumo3")}},
                                    QJsonObject{{QStringLiteral("model"), QStringLiteral("VexaGen2")},
                                                {QStringLiteral("autopilot"), true}}});
    }
    if (!settingsFileFound) {
        // Without a settings file at all the first screen is one of the edition's
        // monitors, so that a new user's display finds a calibratable monitor;
        // its wide panel holds the default Adobe RGB target.
        effective.insert(QStringLiteral("monitors"), QJsonArray{QJsonObject{{QStringLiteral("model"), QStringLiteral("TG1640-4K")},
                                                                             {QStringLiteral("screen"), 0}}});
    }
    // An error is logged and the start goes on, so the enumeration still comes to its end. The
    // settings must be applied before that end is scheduled, as they may change the time scale: at
    // 0.5 it comes after 401 ms, not 801.
    if (!applySettings(effective, &error))
        quvdev::FrameworkLog::write(QuvLogLevelError, QStringLiteral("Simulator settings: %1").arg(error));
    // The instruments of the settings are on the bus after the longest plug
    // latency; then the first enumeration is over.
    host->scheduleTask(scaled(PlugLatencyMaxMs) + 1, [host] { host->finishEnumeration(); });
    // The printer's output tray is there to save charts into.
    if (!QDir().mkpath(m_printer.trayFolder()))
        quvdev::FrameworkLog::write(QuvLogLevelError,
                                    QStringLiteral("Cannot make the printer's tray %1").arg(m_printer.trayFolder()));
}

qint64 SimWorld::scaled(qint64 milliseconds) const
{
    return qint64(std::llround(double(milliseconds) * m_timeScale));
}

// The inverse of scaled(): real time divided by the scale. At a scale of 0.1, six real seconds are
// one simulated minute. The present scale is applied to all the time since construction, so
// changing it also shifts the minutes already passed.
double SimWorld::simulatedMinutes() const
{
    // A scale of 0 would divide by zero; time then counts as practically endless.
    if (m_timeScale <= 0)
        return 1e9;
    return m_clock.elapsed() / 60000.0 / m_timeScale;
}

// Restarts the noise of the instruments already there. Later ones also depend on the seed, since
// plug() draws their latency from it.
void SimWorld::setSeed(quint32 seed)
{
    m_seed = seed;
    for (const auto& instrument : m_instruments)
        instrument->reseed(seed);
}

// Negative scales become 0. The time-out is sent again because the host holds it in scaled form.
void SimWorld::setTimeScale(double scale)
{
    m_timeScale = std::max(0.0, scale);
    setCommandTimeout(m_commandTimeoutMs);
}

// The unscaled value is kept, so that a later change of scale starts from it and not from a result
// already scaled. With 30000 ms and a scale of 0.01 the host would get 300 ms, which is raised to
// 1000.
void SimWorld::setCommandTimeout(int milliseconds)
{
    m_commandTimeoutMs = std::max(1, milliseconds);
    // Scaled like every latency, but never shorter than what a loaded machine
    // may take to turn the program's event loop a few times.
    if (m_host)
        m_host->setCommandTimeout(std::max<qint64>(MinimumCommandTimeoutMs, scaled(m_commandTimeoutMs)));
}

QStringList SimWorld::models() const
{
    return {QStringLiteral("Lumo3"),    QStringLiteral("Lumo"),    QStringLiteral("Vexa"),   QStringLiteral("VexaGen2"),
            QStringLiteral("Gantrel"),  QStringLiteral("Gantrel2"), QStringLiteral("Ostrel"), QStringLiteral("OstrelXL"),
            QStringLiteral("Ostrel2"),  QStringLiteral("Ostrel2XL"), QStringLiteral("Nubo")};
}

// The first Vexa gets 1000001 and the second 1000002; a model without a base counts from 9000001.
// The counter moves even if no instrument can be made afterwards, and stays put when the caller
// gives a serial.
QString SimWorld::nextSerial(const QString& model)
{
    const int n = m_serialCounters.value(model, 0);
    m_serialCounters.insert(model, n + 1);
    return QString::number(serialBases().value(model, 9000001) + n);
}

// Returns a new object that the caller must take over, or null for an unknown model. A model added
// to models() needs a branch here and a base serial as well.
SimInstrument* SimWorld::create(const QString& model, const QString& serial, const QVariantMap& options)
{
    if (model == QLatin1String("Lumo3"))
        return new Lumo3Instrument(*this, serial, options);
    if (model == QLatin1String("Vexa") || model == QLatin1String("VexaGen2"))
        return new VexaInstrument(*this, model, serial, options);
    if (model == QLatin1String("Gantrel") || model == QLatin1String("Gantrel2"))
        return new GantrelInstrument(*this, model, serial, options);
    // The prefix alone would accept any name that starts with it, so the full name must also be in
    // the list.
    if (model.startsWith(QLatin1String("Ostrel")) && models().contains(model))
        return new OstrelInstrument(*this, model, serial, options);
    if (model == QLatin1String("Nubo"))
        return new NuboInstrument(*this, serial, options);
    // This model has no class of its own: the common base is used directly, with a single mode
    // that is also made the current one.
    if (model == QLatin1String("Lumo")) {
        auto lumo = new SimInstrument(*this, model, model, serial, options);
        lumo->setModes({QStringLiteral("SpotEmission")});
        lumo->setMode(QStringLiteral("SpotEmission"));
        return lumo;
    }
    return nullptr;
}

// Returns null before start() has set the host and for an unknown model. The instrument is
// returned at once but reaches the bus only after its latency. The pointer stays valid through
// unplugging and replugging, until shutDown().
Instrument* SimWorld::plug(const QString& model, const QString& serialNumber, const QVariantMap& options)
{
    if (!m_host)
        return nullptr;
    SimInstrument* instrument = create(model, serialNumber.isEmpty() ? nextSerial(model) : serialNumber, options);
    if (!instrument)
        return nullptr;
    m_instruments.emplace_back(instrument);
    std::uniform_int_distribution<int> latency(PlugLatencyMinMs, PlugLatencyMaxMs);
    // A generator of its own, seeded from the world's seed and the number of instruments: the
    // first one plugged uses seed + 1, the second seed + 2. The same seed and plugging order thus
    // give the same latencies, whatever noise was drawn in between.
    std::mt19937 random(m_seed + quint32(m_instruments.size()));
    instrument->plugIn(latency(random));
    return instrument;
}

// Only pointers are compared, so a foreign or null one just gives false, as does an instrument
// that is still plugged. The delay is fixed here, not drawn.
bool SimWorld::replug(Instrument* instrument)
{
    for (const auto& owned : m_instruments) {
        if (owned.get() == instrument && !owned->isPlugged()) {
            owned->plugIn(300);
            return true;
        }
    }
    return false;
}

// The instrument stays in the list after it is pulled out, so that replug() can bring it back.
// True means that it was found, even if it was already out.
bool SimWorld::unplug(Instrument* instrument, const QString& pendingResponse)
{
    for (const auto& owned : m_instruments) {
        if (owned.get() == instrument) {
            owned->pullOut(pendingResponse);
            return true;
        }
    }
    return false;
}

QList<Instrument*> SimWorld::instruments() const
{
    QList<Instrument*> list;
    for (const auto& owned : m_instruments)
        list.append(owned.get());
    return list;
}

// The first match in plugging order wins. Unplugged instruments match too, unlike in
// askOperator().
Instrument* SimWorld::instrument(const QString& selector) const
{
    for (const auto& owned : m_instruments) {
        if (RuleEngine::selects(selector, owned->deviceName(), owned->model(), owned->serialNumber()))
            return owned.get();
    }
    return nullptr;
}

// Only the first plugged instrument that matches is asked. The event is recorded before the
// instrument reacts, so the question comes ahead of its consequences in the trace.
bool SimWorld::askOperator(const QString& selector, int page, int row, int column)
{
    for (const auto& owned : m_instruments) {
        if (!owned->isPlugged()
            || !RuleEngine::selects(selector, owned->deviceName(), owned->model(), owned->serialNumber()))
            continue;
        record(QStringLiteral("operatorAsked"), owned->path(),
               {{QStringLiteral("page"), page}, {QStringLiteral("row"), row}, {QStringLiteral("column"), column}});
        owned->operatorAsked(page, row, column);
        return true;
    }
    return false;
}

DisplayModel* SimWorld::displayModel(int screenIndex)
{
    if (screenIndex < 0)
        return nullptr;
    // The index operator adds an empty entry for a new screen, which is filled right below.
    // Displays thus come into being when first asked for, and the index is not compared with the
    // screens present.
    std::shared_ptr<DisplayModel>& display = m_displays[screenIndex];
    if (!display) {
        display = std::make_shared<DisplayModel>([this] { return simulatedMinutes(); });
        display->setCrtcReader(screenIndex, &CrtcGammaReader::read);
    }
    return display.get();
}

VirtualDisplay* SimWorld::display(int screenIndex)
{
    return displayModel(screenIndex);
}

// The fields are taken by value and completed here, so "event", "device" and "ms" replace entries
// of the same name from the caller. "ms" is real time since construction, not simulated time.
void SimWorld::record(const QString& event, const QString& device, QJsonObject fields)
{
    fields.insert(QStringLiteral("event"), event);
    if (!device.isEmpty())
        fields.insert(QStringLiteral("device"), device);
    fields.insert(QStringLiteral("ms"), double(m_clock.elapsed()));
    QMutexLocker locker(&m_traceMutex);
    // Dropping 2000 events in one go spares moving the whole vector at every append once the limit
    // is reached.
    if (m_trace.size() >= TraceLimit)
        m_trace.remove(0, TraceLimit / 10);
    m_trace.append(fields);
}

// Returns a copy made under the lock, so the caller can read it while further events are recorded.
QVector<QJsonObject> SimWorld::trace() const
{
    QMutexLocker locker(&m_traceMutex);
    return m_trace;
}

void SimWorld::clearTrace()
{
    QMutexLocker locker(&m_traceMutex);
    m_trace.clear();
}

// A negative result means that the rule was refused. Rules with "time" or "afterMs" are handled
// here and the rest by the rule engine. The error text is optional for the caller.
int SimWorld::addRule(const QJsonObject& rule, QString* error)
{
    const QJsonObject when = rule.value(QStringLiteral("when")).toObject();
    if (!when.contains(QStringLiteral("time")) && !when.contains(QStringLiteral("afterMs")))
        return m_rules.add(rule, error);
    QString why;
    const std::optional<qint64> offset = timeOffset(when, &why);
    if (!offset) {
        if (error)
            *error = why;
        return -1;
    }
    const QJsonObject then = rule.value(QStringLiteral("then")).toObject();
    // The task holds only a weak pointer, as a shared one would keep the token alive and
    // clearRules() could no longer cancel the rule.
    std::weak_ptr<int> life = m_life;
    m_host->scheduleTask(scaled(*offset), [this, life, then] {
        if (!life.expired())
            applyTimedAction(then);
    });
    // For a timed rule this only says that it was accepted. It is not stored in m_rules, so the
    // number does not identify it.
    return 0;
}

void SimWorld::clearRules()
{
    m_rules.clear();
    // Timed rules cannot be taken back from the host. Replacing the token lets the last strong
    // reference go, so their tasks still run but find it expired and do nothing.
    m_life = std::make_shared<int>(0);
}

// One "then" may hold several actions. QJsonObject goes through them by key, not in the order
// written, so "plug" comes before "press" however the rule lists them.
void SimWorld::applyTimedAction(const QJsonObject& then)
{
    for (auto it = then.begin(); it != then.end(); ++it) {
        const QJsonObject action = it.value().toObject();
        // Handled before the search for a target, since the instrument does not exist yet.
        if (it.key() == QLatin1String("plug")) {
            plug(action.value(QStringLiteral("model")).toString(), action.value(QStringLiteral("serial")).toString(),
                 action.value(QStringLiteral("options")).toObject().toVariantMap());
            continue;
        }
        // If no instrument matches when the rule fires, the action is skipped without an error and
        // the next one is tried. Unknown actions are passed over as well.
        Instrument* target = instrument(action.value(QStringLiteral("device")).toString());
        if (!target)
            continue;
        if (it.key() == QLatin1String("setDiffuser"))
            target->setDiffuser(diffuserNamed(action.value(QStringLiteral("position")).toString()));
        else if (it.key() == QLatin1String("calibrationStatus"))
            target->setCalibrationStatus(action.value(QStringLiteral("value")).toInt());
        else if (it.key() == QLatin1String("unplug"))
            unplug(target, action.value(QStringLiteral("pendingResponse")).toString(QStringLiteral("none")));
        else if (it.key() == QLatin1String("setAttribute"))
            target->setAttribute(action.value(QStringLiteral("key")).toString(), action.value(QStringLiteral("value")).toVariant());
        else if (it.key() == QLatin1String("mode"))
            target->setMode(action.value(QStringLiteral("mode")).toString());
        else if (it.key() == QLatin1String("press"))
            target->pressButton();
    }
}

// Stops at the first model that cannot be plugged; the devices before it stay plugged in.
bool SimWorld::applyDevices(const QJsonArray& devices, QString* error)
{
    for (const QJsonValue& value : devices) {
        const QJsonObject device = value.toObject();
        QVariantMap options = device.value(QStringLiteral("options")).toObject().toVariantMap();
        // An "autopilot" next to the model wins over one inside "options", because it is inserted
        // later.
        if (device.contains(QStringLiteral("autopilot")))
            options.insert(QStringLiteral("autopilot"), device.value(QStringLiteral("autopilot")).toBool());
        const QString model = device.value(QStringLiteral("model")).toString();
        if (!plug(model, device.value(QStringLiteral("serial")).toString(), options)) {
            *error = QStringLiteral("Unknown instrument model \"%1\"").arg(model);
            return false;
        }
    }
    return true;
}

// Changes only what the object names, so the rest of the display stays as it was. What was set
// before an error is not undone.
static bool applyDisplay(VirtualDisplay* display, const QJsonObject& s, QString* error)
{
    if (s.contains(QStringLiteral("technology")))
        display->setTechnology(s.value(QStringLiteral("technology")).toString());
    if (s.contains(QStringLiteral("whiteLuminance")))
        display->setWhiteLuminance(s.value(QStringLiteral("whiteLuminance")).toDouble());
    if (s.contains(QStringLiteral("blackLuminance")))
        display->setBlackLuminance(s.value(QStringLiteral("blackLuminance")).toDouble());
    // A missing entry reads as an empty array. White points without exactly two numbers, and gains
    // without exactly three, are therefore left out without an error.
    const QJsonArray white = s.value(QStringLiteral("whitePoint")).toArray();
    if (white.size() == 2)
        display->setWhitePoint(white.at(0).toDouble(), white.at(1).toDouble());
    if (s.contains(QStringLiteral("gamma")))
        display->setGamma(s.value(QStringLiteral("gamma")).toDouble());
    if (s.contains(QStringLiteral("brightness")))
        display->setBrightness(s.value(QStringLiteral("brightness")).toDouble());
    if (s.contains(QStringLiteral("contrast")))
        display->setContrast(s.value(QStringLiteral("contrast")).toDouble());
    const QJsonArray gains = s.value(QStringLiteral("gains")).toArray();
    if (gains.size() == 3)
        display->setGains(gains.at(0).toDouble(), gains.at(1).toDouble(), gains.at(2).toDouble());
    if (s.contains(QStringLiteral("uniformityLoss")))
        display->setUniformityLoss(s.value(QStringLiteral("uniformityLoss")).toDouble());
    if (s.contains(QStringLiteral("videoLut"))) {
        const QString source = s.value(QStringLiteral("videoLut")).toString();
        if (source != QLatin1String("crtc") && source != QLatin1String("table")) {
            *error = QStringLiteral("Unknown video LUT source \"%1\"").arg(source);
            return false;
        }
        display->setLutSource(source == QLatin1String("crtc") ? VirtualDisplay::LutSource::CrtcGamma
                                                              : VirtualDisplay::LutSource::Table);
    }
    if (s.contains(QStringLiteral("noise")))
        display->setNoise(s.value(QStringLiteral("noise")).toDouble());
    if (s.contains(QStringLiteral("warmUpDrift")))
        display->setWarmUpDrift(s.value(QStringLiteral("warmUpDrift")).toDouble());
    if (s.contains(QStringLiteral("crosstalk")))
        display->setCrosstalk(s.value(QStringLiteral("crosstalk")).toDouble());
    // The curve and its toe are set together. "toe" alone keeps the present curve, whereas
    // "response" alone sets the toe to 0.15 and not to its former value.
    if (s.contains(QStringLiteral("response")) || s.contains(QStringLiteral("toe"))) {
        const QString curve = s.value(QStringLiteral("response")).toString(display->response());
        if (!display->setResponse(curve, s.value(QStringLiteral("toe")).toDouble(0.15))) {
            *error = QStringLiteral("Unknown display response \"%1\"").arg(curve);
            return false;
        }
    }
    return true;
}

// Stops at the first error with the earlier changes kept. Missing sections read as empty objects,
// so nothing in them is touched.
bool SimWorld::applyEnvironment(const QJsonObject& settings, QString* error)
{
    if (settings.contains(QStringLiteral("operatorPanel")))
        OperatorPanel::setOpening(settings.value(QStringLiteral("operatorPanel")).toBool(true));
    // "display" is short for screen 0. It is applied before "displays", so the first entry there
    // overrides it where both set the same value.
    if (settings.contains(QStringLiteral("display"))
        && !applyDisplay(display(0), settings.value(QStringLiteral("display")).toObject(), error))
        return false;
    const QJsonArray displays = settings.value(QStringLiteral("displays")).toArray();
    // The position in the array is the screen index. An empty object can stand in for a screen
    // that should keep its values.
    for (int i = 0; i < displays.size(); ++i)
        if (!applyDisplay(display(i), displays.at(i).toObject(), error))
            return false;
    const QJsonObject room = settings.value(QStringLiteral("ambient")).toObject();
    if (room.contains(QStringLiteral("illuminance")))
        m_ambient.setIlluminance(room.value(QStringLiteral("illuminance")).toDouble());
    if (room.contains(QStringLiteral("illuminant")) && !m_ambient.setIlluminant(room.value(QStringLiteral("illuminant")).toString())) {
        *error = QStringLiteral("Unknown illuminant \"%1\"").arg(room.value(QStringLiteral("illuminant")).toString());
        return false;
    }
    const QJsonObject printer = settings.value(QStringLiteral("printer")).toObject();
    if (printer.contains(QStringLiteral("opticalBrighteners")))
        m_printer.setOpticalBrighteners(printer.value(QStringLiteral("opticalBrighteners")).toBool());
    if (printer.contains(QStringLiteral("noise")))
        m_printer.setNoise(printer.value(QStringLiteral("noise")).toDouble());
    if (printer.contains(QStringLiteral("dryingDrift")))
        m_printer.setDryingDrift(printer.value(QStringLiteral("dryingDrift")).toDouble());
    if (printer.contains(QStringLiteral("id")) && !m_printer.setPrinterId(printer.value(QStringLiteral("id")).toString())) {
        *error = QStringLiteral("Unknown printer \"%1\" (A or B)").arg(printer.value(QStringLiteral("id")).toString());
        return false;
    }
    if (printer.contains(QStringLiteral("dotGainChange")))
        m_printer.setDotGainChange(printer.value(QStringLiteral("dotGainChange")).toDouble());
    if (printer.contains(QStringLiteral("grid")))
        m_printer.setGrid(printer.value(QStringLiteral("grid")).toObject());
    if (printer.contains(QStringLiteral("chart"))) {
        const QString chart = printer.value(QStringLiteral("chart")).toString();
        // The name is stored even if loading fails afterwards. An empty name is stored too, but
        // nothing is loaded for it.
        m_printer.setConfiguredChart(chart);
        if (!chart.isEmpty() && !m_printer.loadChart(chart, error))
            return false;
    }
    return true;
}

// The order matters: scale and seed come first because plugging and timed rules use them as soon
// as they are applied. Refused entries are only logged, and the checked remainder is applied. On
// failure the error holds the last message, and steps already taken remain.
bool SimWorld::applySettings(const QJsonObject& given, QString* error)
{
    QStringList refused;
    const QJsonObject settings = checkedSettings(given, &refused);
    for (const QString& line : qAsConst(refused))
        quvdev::FrameworkLog::write(QuvLogLevelError, QStringLiteral("Simulator settings: %1").arg(line));
    QString message;
    if (settings.contains(QStringLiteral("timeScale")))
        setTimeScale(settings.value(QStringLiteral("timeScale")).toDouble(1));
    if (settings.contains(QStringLiteral("seed")))
        setSeed(quint32(settings.value(QStringLiteral("seed")).toInt(1)));
    if (settings.contains(QStringLiteral("commandTimeoutMs")))
        setCommandTimeout(settings.value(QStringLiteral("commandTimeoutMs")).toInt(30000));
    bool ok = applyEnvironment(settings, &message);
    // A bad rule does not stop the ones after it, but it clears ok, so neither monitors nor
    // devices are plugged. With two bad rules the caller sees the message of the second.
    for (const QJsonValue& rule : settings.value(QStringLiteral("rules")).toArray()) {
        QString ruleError;
        if (addRule(rule.toObject(), &ruleError) < 0) {
            message = ruleError;
            ok = false;
        }
    }
    if (ok && settings.contains(QStringLiteral("monitors")))
        ok = applyMonitors(settings.value(QStringLiteral("monitors")).toArray(), &message);
    if (ok && settings.contains(QStringLiteral("devices")))
        ok = applyDevices(settings.value(QStringLiteral("devices")).toArray(), &message);
    if (!ok && error)
        *error = message;
    return ok;
}

// The time scale, seed, command time-out and monitor counter are not touched, so they carry over
// into the next use of the world.
void SimWorld::restoreDefaults()
{
    m_displays.clear();
    m_ambient = AmbientModel();
    m_printer = PrinterModel();
    m_serialCounters.clear();
}

// Unlike shutDown() alone, this also deletes the monitor memories on disk. It does so once the
// monitors are gone, so none is left to store its settings again.
void SimWorld::reset()
{
    shutDown();
    // A fresh world: no monitor remembers an earlier one's settings.
    QDir(monitorMemoryFolder()).removeRecursively();
}

// Instruments are pulled out while they still exist and only then destroyed. Pointers obtained
// from plug(), plugMonitor() or display() must not be used afterwards. The trace is cleared after
// the teardown, so that events recorded during it go too.
void SimWorld::shutDown()
{
    for (const auto& instrument : m_instruments)
        instrument->pullOut(QStringLiteral("none"));
    m_instruments.clear();
    withdrawEdids(nullptr);
    m_monitors.clear();
    m_usb.clear();
    clearRules();
    clearTrace();
    restoreDefaults();
}

namespace {

int screenCount()
{
    // Without a GUI application there are no screens to ask for, and 1 is returned. Screen 0 is
    // thus accepted on a machine without a desktop too.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? std::max(1, int(QGuiApplication::screens().size())) : 1;
}

}

// Returns a new monitor that the caller must take over, or null with the first problem found.
// Nothing is created or counted until all checks have passed.
Monitor* SimWorld::createMonitor(const QJsonObject& entry, QString* error)
{
    // Upper case is applied before the checks, so "kqt" also selects the edition's monitors.
    const QString maker = entry.value(QStringLiteral("maker")).toString(QStringLiteral("KQT")).toUpper();
    const QString model = entry.value(QStringLiteral("model")).toString();
    const int screen = entry.value(QStringLiteral("screen")).toInt(0);
    const QString firmware = entry.value(QStringLiteral("firmware")).toString(QStringLiteral("2.7"));
    QString serial = entry.value(QStringLiteral("serial")).toString();
    const QVariantMap options = entry.value(QStringLiteral("options")).toObject().toVariantMap();
    MonitorModelInfo info;
    int major = 0;
    int minor = 0;
    QString problem;
    // The chain does more than check: find() also fills info, which the edition monitor is built
    // from, so that call must stay on the path of this maker. The limits fit an EDID, which holds
    // a maker of three letters and text of up to 13 characters.
    if (maker.size() != 3 || maker.contains(QRegularExpression(QStringLiteral("[^A-Z]"))))
        problem = QStringLiteral("Monitor maker \"%1\" is not three letters").arg(maker);
    else if (maker == QLatin1String("KQT") && !MonitorModelInfo::find(model, &info))
        problem = QStringLiteral("Unknown monitor model \"%1\" (models: %2)").arg(model, MonitorModelInfo::names().join(QStringLiteral(", ")));
    else if (maker != QLatin1String("KQT") && (model.isEmpty() || model.size() > 13))
        problem = QStringLiteral("Monitor model \"%1\" needs 1 to 13 characters").arg(model);
    else if (!serial.isEmpty() && serial.size() != 12)
        problem = QStringLiteral("Monitor serial \"%1\" is not 12 characters").arg(serial);
    else if (!SimEditionMonitor::parseFirmware(firmware, &major, &minor))
        problem = QStringLiteral("Monitor firmware \"%1\" is not a version from 0.0 to 255.255").arg(firmware);
    else if (screen < 0 || screen >= screenCount())
        problem = QStringLiteral("Screen %1 does not exist").arg(screen);
    else if (!serial.isEmpty() && monitor(serial))
        problem = QStringLiteral("A monitor with serial \"%1\" is already plugged").arg(serial);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return nullptr;
    }
    // Two letters of the maker and ten digits give the 12 characters demanded of a given serial,
    // for example KQ0000000001. The loop goes on counting while a number is taken, which happens
    // when the settings gave that serial to another monitor.
    while (serial.isEmpty() || monitor(serial))
        serial = QStringLiteral("%1%2").arg(maker.left(2)).arg(++m_monitorCounter, 10, 10, QLatin1Char('0'));
    // Other makers get a plain DDC monitor with "options". "firmware" and "topology" reach only
    // the edition's monitors, though the firmware is checked for both.
    if (maker != QLatin1String("KQT"))
        return new SimDdcMonitor(*this, maker, model, serial, screen, options);
    return new SimEditionMonitor(*this, info, serial, screen, firmware, entry.value(QStringLiteral("topology")).toObject().toVariantMap());
}

// The monitor counts as plugged even if its EDID cannot be published, for example where the screen
// has no valid output.
Monitor* SimWorld::plugMonitor(const QJsonObject& entry, QString* error)
{
    Monitor* created = createMonitor(entry, error);
    if (created) {
        m_monitors.emplace_back(created);
        publishEdid(created);
    }
    return created;
}

namespace {

// qAddPostRoutine takes a plain function without arguments, so the world is fetched here. With
// nothing published the call has no effect.
void withdrawEdidsAtExit()
{
    SimWorld::get().withdrawEdids(nullptr);
}

}

// An edition monitor shows its EDID on the output of its screen, as the
// connector of a real one does; the output's former EDID is kept for when it goes.
void SimWorld::publishEdid(const Monitor* monitor)
{
    // Monitors of other makers never touch the output.
    if (monitor->maker() != QLatin1String("KQT"))
        return;
    const ScreenOutput output = ScreenOutput::of(monitor->screen());
    QByteArray former;
    if (!output.isValid() || !OutputEdid::read(output, &former))
        return;
    // If another monitor is already published on this output, the EDID just read is that
    // monitor's. The one kept with it is taken instead, so that the output's own EDID is not lost.
    // Name and occurrence together identify the output.
    for (const PublishedEdid& published : qAsConst(m_publishedEdids)) {
        if (published.output.name == output.name && published.output.occurrence == output.occurrence)
            former = published.former;
    }
    // Nothing is noted when writing fails, so withdrawEdids() later writes only to outputs that
    // were changed here.
    if (!OutputEdid::write(output, monitor->edid()))
        return;
    // The flag lasts for the whole process, so the routine is added once however often monitors
    // come and go.
    static bool routineAdded = false;
    if (!routineAdded) {
        qAddPostRoutine(withdrawEdidsAtExit);
        routineAdded = true;
    }
    m_publishedEdids.append({output, former, monitor});
    record(QStringLiteral("edidPublished"), monitor->serialNumber(),
           {{QStringLiteral("output"), QString::fromUtf8(output.name)}});
}

// Null withdraws the EDIDs of all monitors. Pointers are only compared, never followed.
void SimWorld::withdrawEdids(const Monitor* monitor)
{
    // Newest first, so that the output gets back what it showed before the first.
    for (int i = m_publishedEdids.size() - 1; i >= 0; --i) {
        // A copy, because removing the entry on the way would leave a reference dangling before
        // its output is written.
        const PublishedEdid published = m_publishedEdids.at(i);
        if (monitor && published.monitor != monitor)
            continue;
        m_publishedEdids.removeAt(i);
        OutputEdid::write(published.output, published.former);
    }
}

// Stops at the first monitor that is refused and keeps those before it.
bool SimWorld::applyMonitors(const QJsonArray& monitors, QString* error)
{
    // The monitors on the desk: each keeps what it was left with.
    m_recallMemories = true;
    bool ok = true;
    for (const QJsonValue& value : monitors) {
        if (!plugMonitor(value.toObject(), error)) {
            ok = false;
            break;
        }
    }
    // The loop is left by break rather than return so that this line is reached after a failure
    // too. Otherwise monitors plugged later would count as recalled ones.
    m_recallMemories = false;
    return ok;
}

// Follows the XDG convention: the state folder from the environment or, if that is unset or empty,
// .local/state in the home folder.
QString SimWorld::monitorMemoryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quorvane-device/monitors");
}

namespace {

QString memoryPath(const QString& maker, const QString& serial)
{
    QString name = maker + QLatin1Char('-') + serial;
    // A serial from the settings may hold any characters. A slash would otherwise lead into
    // another folder, so AB/000000012 of maker KQT is kept in KQT-AB_000000012.bin.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return SimWorld::monitorMemoryFolder() + QLatin1Char('/') + name + QStringLiteral(".bin");
}

}

// An empty result stands for a missing or unreadable file as well as for an empty one.
QByteArray SimWorld::monitorMemory(const QString& maker, const QString& serial) const
{
    QFile file(memoryPath(maker, serial));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void SimWorld::storeMonitorMemory(const QString& maker, const QString& serial, const QByteArray& memory)
{
    const QString path = memoryPath(maker, serial);
    // The result is not looked at: if the folder cannot be made, opening the file fails below and
    // is logged there.
    QDir().mkpath(monitorMemoryFolder());
    // QSaveFile replaces the old file only at commit(), so a write that fails halfway leaves the
    // former memory in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(memory) != memory.size() || !file.commit())
        quvdev::FrameworkLog::write(QuvLogLevelError, QStringLiteral("Cannot keep the monitor's settings in %1").arg(path));
}

// The EDID is withdrawn first, as the published entry refers to the monitor that erase() destroys.
// The caller's pointer is dead after true; false means that the monitor was not found.
bool SimWorld::removeMonitor(Monitor* monitor)
{
    for (auto it = m_monitors.begin(); it != m_monitors.end(); ++it) {
        if (it->get() == monitor) {
            withdrawEdids(monitor);
            m_monitors.erase(it);
            return true;
        }
    }
    return false;
}

QList<Monitor*> SimWorld::monitors() const
{
    QList<Monitor*> list;
    for (const auto& monitor : m_monitors)
        list.append(monitor.get());
    return list;
}

// createMonitor() relies on this search to keep serials unique, so at most one monitor can match.
Monitor* SimWorld::monitor(const QString& serialNumber) const
{
    for (const auto& monitor : m_monitors) {
        if (monitor->serialNumber() == serialNumber)
            return monitor.get();
    }
    return nullptr;
}

DdcMonitor* SimWorld::ddcMonitor(const QByteArray& edid) const
{
    for (const auto& monitor : m_monitors) {
        auto* ddc = dynamic_cast<DdcMonitor*>(monitor.get());
        // Only the first 128 bytes, the EDID's base block, are compared, so a caller that has no
        // extension blocks still finds its monitor. Unplugged monitors are passed over.
        if (ddc && ddc->isPlugged() && ddc->edid().left(128) == edid.left(128))
            return ddc;
    }
    return nullptr;
}

// Turns both the Qt event loop and the device center's own loop until neither tasks nor events are
// pending there. False means that the time ran out; a time-out of 0 returns it without looking.
// The limit is real time, not scaled.
bool SimWorld::waitUntilIdle(int timeoutMs)
{
    quvdev::DeviceCenter* center = quvdev::DeviceCenter::instance();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        center->runLoopOnce();
        if (!center->scheduler().hasTasks() && !center->hasPendingEvents())
            return true;
        // A short rest keeps the loop from taking a whole processor core while it waits for a
        // delayed task.
        QThread::msleep(1);
    }
    return false;
}

}
