/*
 * Simulates a monitor controlled by VCP codes, kept as a map from code to current value under a
 * mutex. Reads and writes first pass one gate that weighs fault rules, plug and power state,
 * configured errors and supported codes. An accepted write is clamped, stored, handed to the world
 * as the monitor's memory and then shown on the display model of its screen, either at once or
 * after the settle time. The constructor fills in defaults, lays remembered values over them and
 * shows the result, so the display matches the map from the start.
 */
#include "SimDdcMonitor.h"

#include "MonitorModels.h"
#include "MonitorOptics.h"
#include "SimWorld.h"

#include <QDataStream>
#include <QJsonObject>

#include <algorithm>

namespace quvsim {

namespace ddcmon {

constexpr quint8 VcpColorTemperature = 0x0C;
constexpr quint8 VcpLuminance = 0x10;
constexpr quint8 VcpContrast = 0x12;
constexpr quint8 VcpPreset = 0x14;
constexpr quint8 VcpRedGain = 0x16;
constexpr quint8 VcpGreenGain = 0x18;
constexpr quint8 VcpBlueGain = 0x1A;
constexpr int UserPreset = 0x0B;
constexpr quint32 VcpMemoryMagic = 0x4444434D; // "DDCM"

// Gains of the factory colour presets (6500 K, 7500 K, 9300 K).
std::array<double, 3> presetGains(int preset)
{
    // The default branch serves 0x05, which is the starting preset, and every other value without
    // a case, such as the user preset when the gain codes are absent.
    switch (preset) {
    case 0x06: return {{0.95, 0.98, 1.0}};
    case 0x08: return {{0.88, 0.94, 1.0}};
    default: return {{1.0, 0.97, 0.93}};
    }
}

}

using namespace ddcmon;


// Any "vcpMaximum" other than 255 becomes 100, and negative times or error counts become 0, so
// later code can divide by the maximum and count down without further checks.
SimDdcMonitor::SimDdcMonitor(SimWorld& world, const QString& maker, const QString& model, const QString& serial,
                             int screen, const QVariantMap& options)
    : m_world(world),
      m_maker(maker),
      m_model(model),
      m_serial(serial),
      m_screen(screen),
      m_gains(options.value(QStringLiteral("gains"), true).toBool()),
      m_maximum(options.value(QStringLiteral("vcpMaximum"), 100).toInt() == 255 ? 255 : 100),
      m_gainsOnlyInUserPreset(options.value(QStringLiteral("gainsOnlyInUserPreset"), false).toBool()),
      m_settleMs(std::max(0, options.value(QStringLiteral("settleMs"), 0).toInt())),
      m_transientLeft(std::max(0, options.value(QStringLiteral("transientErrors"), 0).toInt())),
      m_persistentError(options.value(QStringLiteral("persistentError"), false).toBool())
{
    // With a maximum of 100 this gives luminance 80 and contrast 50; with 255 the integer
    // divisions give 204 and 127.
    m_values = {{VcpLuminance, m_maximum * 4 / 5}, {VcpContrast, m_maximum / 2}, {VcpPreset, 0x05},
                {VcpColorTemperature, 35}};
    // The keys of m_values double as the list of supported codes, so leaving the gains out makes
    // requests for them Unsupported.
    if (m_gains) {
        m_values.insert(VcpRedGain, m_maximum);
        m_values.insert(VcpGreenGain, m_maximum);
        m_values.insert(VcpBlueGain, m_maximum);
    }
    if (world.recallsMonitorMemories()) {
        // The values it was left with at the end of the last run.
        QDataStream in(world.monitorMemory(maker, serial));
        quint32 magic = 0;
        QMap<int, int> kept;
        in >> magic >> kept;
        // An empty or foreign memory fails the status or the magic test and leaves the defaults
        // standing.
        if (in.status() == QDataStream::Ok && magic == VcpMemoryMagic) {
            for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
                // Codes this configuration lacks are skipped. The clamp matters when the maximum
                // differs from the last run: a kept luminance of 204 becomes 100 on a scale of
                // 100.
                if (m_values.contains(it.key()))
                    m_values.insert(it.key(), std::clamp(it.value(), 0, it.key() == VcpPreset ? 0xFF : m_maximum));
            }
        }
    }
    showValues(m_values);
    world.record(QStringLiteral("monitorPlug"), QStringLiteral("Ddc#") + serial,
                 {{QStringLiteral("model"), model}, {QStringLiteral("screen"), screen}});
}

SimDdcMonitor::~SimDdcMonitor() = default;

QStringList SimDdcMonitor::optionNames()
{
    return {QStringLiteral("gains"), QStringLiteral("vcpMaximum"), QStringLiteral("gainsOnlyInUserPreset"),
            QStringLiteral("settleMs"), QStringLiteral("transientErrors"), QStringLiteral("persistentError")};
}

QByteArray SimDdcMonitor::edid() const
{
    return buildEdid(m_maker, 0x2701, m_model, m_serial);
}

bool SimDdcMonitor::isPlugged() const
{
    QMutexLocker locker(&m_mutex);
    return m_plugged;
}

// The stored values stay as they are; requests get PersistentError until replug.
void SimDdcMonitor::unplug()
{
    QMutexLocker locker(&m_mutex);
    m_plugged = false;
}

void SimDdcMonitor::replug()
{
    QMutexLocker locker(&m_mutex);
    m_plugged = true;
}

bool SimDdcMonitor::isOn() const
{
    QMutexLocker locker(&m_mutex);
    return m_on;
}

// Shows the latest stored values at once, even if a write is still waiting for its settle time.
void SimDdcMonitor::setPower(bool on)
{
    QMutexLocker locker(&m_mutex);
    m_on = on;
    showValues(m_values);
}

Tristimulus SimDdcMonitor::truthXyz(const QColor& color, const QPointF& relativePosition) const
{
    return m_world.display(m_screen)->emittedXyz(color, relativePosition);
}

// Takes no lock itself; check calls it with the mutex already held by the read or write.
bool SimDdcMonitor::hasCode(quint8 code) const
{
    return m_values.contains(code);
}

QString SimDdcMonitor::capabilities() const
{
    QMutexLocker locker(&m_mutex);
    QString vcp = QStringLiteral("0C 10 12 14(05 06 08 0B)");
    if (m_gains)
        vcp += QStringLiteral(" 16 18 1A");
    return QStringLiteral("(prot(monitor)type(LCD)model(%1)cmds(01 02 03 0C F3)vcp(%2)mccs_ver(2.2))").arg(m_model, vcp);
}

int SimDdcMonitor::settleMs() const
{
    return int(m_world.scaled(m_settleMs));
}

// The order decides which error wins: a rule's error comes first, then plug, power and the
// persistent error, then the transient counter, and the supported code last. A request for an
// unsupported code therefore also uses up a transient error. With "transientErrors" at 2, the
// first two requests that get as far as the counter fail and the third is answered.
DdcMonitor::Result SimDdcMonitor::check(const QString& command, quint8 code)
{
    for (const FaultAction& fault :
         m_world.rules().faultsFor(QStringLiteral("Ddc"), m_model, m_serial, command)) {
        const QString error = fault.then.value(QStringLiteral("error")).toString();
        if (error == QLatin1String("transient"))
            return Result::TransientError;
        if (error == QLatin1String("persistent"))
            return Result::PersistentError;
    }
    if (!m_plugged || !m_on || m_persistentError)
        return Result::PersistentError;
    if (m_transientLeft > 0) {
        --m_transientLeft;
        return Result::TransientError;
    }
    return hasCode(code) ? Result::Ok : Result::Unsupported;
}

// Either pointer may be null, and both targets stay untouched unless the result is Ok. The value
// is the stored one, which can be ahead of the picture while the panel settles.
DdcMonitor::Result SimDdcMonitor::readVcp(quint8 code, int* current, int* maximum)
{
    QMutexLocker locker(&m_mutex);
    const Result result = check(QStringLiteral("readVcp"), code);
    if (result == Result::Ok) {
        if (current)
            *current = m_values.value(code);
        if (maximum)
            *maximum = code == VcpPreset ? 0x0B : m_maximum;
    }
    return result;
}

// The attempt is recorded with its result before any early return, so refused writes appear in the
// record too.
DdcMonitor::Result SimDdcMonitor::writeVcp(quint8 code, int value)
{
    QMutexLocker locker(&m_mutex);
    const Result result = check(QStringLiteral("writeVcp"), code);
    m_world.record(QStringLiteral("vcpWrite"), QStringLiteral("Ddc#") + m_serial,
                   {{QStringLiteral("code"), code}, {QStringLiteral("value"), value}, {QStringLiteral("result"), int(result)}});
    if (result != Result::Ok)
        return result;
    // Out-of-range values are clamped and still answered with Ok: 150 is stored as 100 when the
    // maximum is 100.
    m_values.insert(code, std::clamp(value, 0, code == VcpPreset ? 0xFF : m_maximum));
    // A copy of the whole map, so that the delayed task shows the state as of this write and not
    // of a later one.
    const QMap<int, int> values = m_values;
    QByteArray memory;
    QDataStream out(&memory, QIODevice::WriteOnly);
    out << VcpMemoryMagic << values;
    m_world.storeMonitorMemory(m_maker, m_serial, memory);
    quvdev::DriverHost* host = m_world.host();
    // Without a host nothing can be scheduled, so the picture changes immediately.
    if (m_settleMs <= 0 || !host) {
        showValues(values);
        return result;
    }
    // The panel follows after the settle time.
    std::weak_ptr<int> life = m_life;
    // The task may outlive the monitor; the weak pointer expires with m_life and keeps the task
    // from touching a destroyed object.
    host->scheduleTask(m_world.scaled(m_settleMs), [this, life, values] {
        if (!life.expired())
            showValues(values);
    });
    return result;
}

void SimDdcMonitor::showValues(const QMap<int, int>& values)
{
    DisplayModel* display = m_world.displayModel(m_screen);
    if (!display)
        return;
    const double scale = m_maximum;
    const double luminance = 100.0 * values.value(VcpLuminance) / scale;
    display->setBrightness(m_on ? MonitorOptics::backlightCurve(luminance) : 0.0);
    // Maps the range 0 to maximum onto 0.5 to 1.5, so 50 of 100 gives a contrast of 1.0.
    display->setContrast(0.5 + values.value(VcpContrast) / scale);
    const int preset = values.value(VcpPreset);
    std::array<double, 3> gains = presetGains(preset);
    // Where the gain codes apply they replace the preset's gains instead of multiplying them. With
    // m_gainsOnlyInUserPreset set, that happens only in preset 0x0B.
    if (m_gains && (!m_gainsOnlyInUserPreset || preset == UserPreset))
        gains = {{values.value(VcpRedGain) / scale, values.value(VcpGreenGain) / scale, values.value(VcpBlueGain) / scale}};
    display->setGains(gains[0], gains[1], gains[2]);
}

}
