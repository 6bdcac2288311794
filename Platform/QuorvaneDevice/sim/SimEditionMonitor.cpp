/*
 * Keeps the state of an edition monitor's scaler: presets, an editable working pipeline, power and
 * firmware version. The object registers itself as an I2C slave on a hub chip of the simulated
 * bus, and the state is guarded by one mutex. Changes reported through stateChanged are recorded,
 * turned into a new optics object for the screen's display model and, for the kinds that outlast a
 * restart, serialised into the world's monitor memory. The constructor reads that memory back
 * before the chip is created. Most getters ask the chip whether it is plugged before they take the
 * mutex, and answer with -1, false or an empty value when it is not.
 */
#include "SimEditionMonitor.h"

#include "SimWorld.h"

#include <QDataStream>
#include <QRegularExpression>
#include <QSet>

namespace quvsim {

namespace editionmon {

constexpr quint8 ScalerAddress = 0x6E;
constexpr quint32 ScalerMemoryMagic = 0x4B51544D; // "KQTM"
// recall refuses any other version, so a change to the layout written by remember needs a new
// number here.
constexpr quint32 ScalerMemoryVersion = 1;

// Corner losses of the panel per channel (top-left, top-right, bottom-left,
// bottom-right): 5-12 %, not symmetric.
const std::array<std::array<double, 4>, 3> PanelCorners{{{{0.10, 0.06, 0.12, 0.07}},
                                                          {{0.09, 0.05, 0.11, 0.06}},
                                                          {{0.11, 0.07, 0.12, 0.08}}}};

}

using namespace editionmon;

Monitor::~Monitor() = default;

// The state is complete before attachSlave hands this object to the chip, and the panel's
// properties are set before the first optics are published.
SimEditionMonitor::SimEditionMonitor(SimWorld& world, const MonitorModelInfo& model, const QString& serial, int screen,
                                     const QString& firmware, const QVariantMap& topology)
    : m_world(world), m_model(model), m_serial(serial), m_screen(screen)
{
    // Text that does not parse leaves the version at the 2.7 the members start with.
    parseFirmware(firmware, &m_major, &m_minor);
    resetState();
    if (world.recallsMonitorMemories()) {
        const QByteArray memory = world.monitorMemory(maker(), serial);
        // An empty memory just keeps the factory state.
        if (!memory.isEmpty() && !recall(memory))
            resetState();
    }
    m_chip = world.usbBus().addHubChip(topology);
    m_chip->attachSlave(ScalerAddress, this);
    VirtualDisplay* display = world.display(screen);
    display->setTechnology(model.technology);
    display->setWhiteLuminance(model.whiteLuminance);
    display->setWhitePoint(model.whiteX, model.whiteY);
    publishOptics();
    note(QStringLiteral("monitorPlug"), {{QStringLiteral("model"), model.name}, {QStringLiteral("screen"), screen}});
}

// The slave is detached before the chip is removed, so the chip holds no pointer to an object
// being destroyed. Clearing the optics ends this monitor's effect on the display model.
SimEditionMonitor::~SimEditionMonitor()
{
    m_chip->attachSlave(ScalerAddress, nullptr);
    m_world.usbBus().removeHubChip(m_chip);
    if (DisplayModel* display = m_world.displayModel(m_screen))
        display->setMonitorOptics(nullptr);
}

// Writes the outputs only on success, so callers may pass their current version directly. "2.7"
// gives 2 and 7; "2.300" matches the pattern but fails because 300 is above 255.
bool SimEditionMonitor::parseFirmware(const QString& text, int* major, int* minor)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    const int a = match.captured(1).toInt();
    const int b = match.captured(2).toInt();
    if (a > 255 || b > 255)
        return false;
    *major = a;
    *minor = b;
    return true;
}

QByteArray SimEditionMonitor::edid() const
{
    return buildEdid(maker(), m_model.productCode, m_model.name, m_serial);
}

bool SimEditionMonitor::isPlugged() const
{
    return m_chip->isPlugged();
}

void SimEditionMonitor::unplug()
{
    m_chip->unplug();
}

void SimEditionMonitor::replug()
{
    m_chip->replug();
}

bool SimEditionMonitor::isOn() const
{
    QMutexLocker locker(&m_mutex);
    return m_on;
}

// Power is not among the kept changes, so switching it republishes the optics without rewriting
// the monitor's memory.
void SimEditionMonitor::setPower(bool on)
{
    QMutexLocker locker(&m_mutex);
    m_on = on;
    stateChanged(on ? QStringLiteral("powerOn") : QStringLiteral("powerOff"));
}

Tristimulus SimEditionMonitor::truthXyz(const QColor& color, const QPointF& relativePosition) const
{
    return m_world.display(m_screen)->emittedXyz(color, relativePosition);
}

QString SimEditionMonitor::firmwareVersion() const
{
    QMutexLocker locker(&m_mutex);
    return QStringLiteral("%1.%2").arg(m_major).arg(m_minor);
}

bool SimEditionMonitor::setFirmwareVersion(const QString& version)
{
    QMutexLocker locker(&m_mutex);
    return parseFirmware(version, &m_major, &m_minor);
}

// Covers presets, edit state and transfer buffers but leaves power, firmware version and the
// protocol error count alone. It neither locks nor publishes; the callers do both where needed.
void SimEditionMonitor::resetState()
{
    m_presets.clear();
    for (int code = 1; code <= 3; ++code)
        m_presets.insert(code, Preset());
    m_active = 1;
    m_osdLocked = false;
    m_edit = false;
    m_working = ScalerPipeline::identity();
    m_uniformityOpen = false;
    m_uniformityData.clear();
    m_preImage.clear();
    for (QByteArray& image : m_postImages)
        image.clear();
}

// recall reads the same fields in the same order, so the two must change together. The stream
// version is pinned on both sides to keep the encoding equal. The working pipeline and unfinished
// transfers are not written and are lost at a restart.
void SimEditionMonitor::remember() const
{
    QByteArray memory;
    QDataStream out(&memory, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << ScalerMemoryMagic << ScalerMemoryVersion << m_model.name << qint32(m_active) << qint32(m_presets.size());
    for (auto it = m_presets.constBegin(); it != m_presets.constEnd(); ++it) {
        const Preset& p = it.value();
        out << qint32(it.key()) << qint32(p.brightness) << qint32(p.contrast);
        for (double v : p.committed.pre)
            out << v;
        for (double v : p.committed.matrix)
            out << v;
        for (const auto& post : p.committed.post) {
            for (double v : post)
                out << v;
        }
        out << p.uniformityOn << qint32(p.uniformity.rows) << qint32(p.uniformity.columns)
            << quint32(p.uniformity.factors.size());
        for (float f : p.uniformity.factors)
            out << f;
        out << p.time;
    }
    m_world.storeMonitorMemory(maker(), m_serial, memory);
}

// Everything is read into locals and assigned at the very end, so a false return leaves the
// members untouched.
bool SimEditionMonitor::recall(const QByteArray& memory)
{
    QDataStream in(memory);
    in.setVersion(QDataStream::Qt_5_12);
    quint32 magic = 0;
    quint32 version = 0;
    QString model;
    qint32 active = 0;
    qint32 count = 0;
    in >> magic >> version >> model >> active >> count;
    // The model name is compared too, since the memory is looked up by maker and serial number and
    // could stem from another model with the same serial.
    if (in.status() != QDataStream::Ok || magic != ScalerMemoryMagic || version != ScalerMemoryVersion || model != m_model.name
        || count < 0 || count > 255)
        return false;
    QMap<int, Preset> presets;
    for (int i = 0; i < count; ++i) {
        qint32 code = 0;
        qint32 brightness = 0;
        qint32 contrast = 0;
        Preset p;
        in >> code >> brightness >> contrast;
        p.brightness = brightness;
        p.contrast = contrast;
        for (double& v : p.committed.pre)
            in >> v;
        for (double& v : p.committed.matrix)
            in >> v;
        for (auto& post : p.committed.post) {
            for (double& v : post)
                in >> v;
        }
        qint32 rows = 0;
        qint32 columns = 0;
        quint32 factors = 0;
        in >> p.uniformityOn >> rows >> columns >> factors;
        // The count is tested before resize allocates anything: a grid of 5 rows and 7 columns
        // must come with 5 * 7 * 3 = 105 factors, and more than 196608 are refused. The 64-bit
        // product keeps large row and column numbers from overflowing in the multiplication.
        if (in.status() != QDataStream::Ok || rows < 0 || columns < 0 || quint64(factors) != quint64(rows) * quint64(columns) * 3
            || factors > 3u * 256u * 256u)
            return false;
        p.uniformity.rows = rows;
        p.uniformity.columns = columns;
        p.uniformity.factors.resize(factors);
        for (float& f : p.uniformity.factors)
            in >> f;
        in >> p.time;
        if (in.status() != QDataStream::Ok)
            return false;
        presets.insert(code, p);
    }
    m_presets = presets;
    m_active = active;
    return true;
}

void SimEditionMonitor::factoryReset()
{
    QMutexLocker locker(&m_mutex);
    resetState();
    stateChanged(QStringLiteral("factoryReset"));
}

// Asked before taking the monitor's lock: the bus calls the scaler with its own lock held.
bool SimEditionMonitor::readable() const
{
    return m_chip->isPlugged();
}

// A negative code means the active preset. The result is null when unplugged or when the preset
// does not exist; otherwise it points into m_presets, so use it only while the mutex is held and
// the map is unchanged.
const SimEditionMonitor::Preset* SimEditionMonitor::presetFor(int code, bool plugged) const
{
    if (!plugged)
        return nullptr;
    auto it = m_presets.constFind(code < 0 ? m_active : code);
    return it == m_presets.constEnd() ? nullptr : &it.value();
}

// Unlike presetFor, this creates a missing preset with default values and so never fails.
SimEditionMonitor::Preset& SimEditionMonitor::preset(int code)
{
    auto it = m_presets.find(code);
    if (it == m_presets.end())
        it = m_presets.insert(code, Preset());
    return it.value();
}

int SimEditionMonitor::activePreset() const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    return plugged ? m_active : -1;
}

bool SimEditionMonitor::osdLocked() const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    return plugged && m_osdLocked;
}

bool SimEditionMonitor::colorStateOpen() const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    return plugged && m_edit;
}

int SimEditionMonitor::brightness(int code) const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    const Preset* p = presetFor(code, plugged);
    return p ? p->brightness : -1;
}

int SimEditionMonitor::contrast(int code) const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    const Preset* p = presetFor(code, plugged);
    return p ? p->contrast : -1;
}

// Flattens the fixed-size arrays into vectors, with one entry in postLuts for each post table.
MonitorPipeline SimEditionMonitor::exported(const ScalerPipeline& pipeline)
{
    MonitorPipeline out;
    out.preLut = QVector<double>(pipeline.pre.begin(), pipeline.pre.end());
    out.matrix = QVector<double>(pipeline.matrix.begin(), pipeline.matrix.end());
    for (const auto& post : pipeline.post)
        out.postLuts.append(QVector<double>(post.begin(), post.end()));
    return out;
}

MonitorPipeline SimEditionMonitor::committedPipeline(int code) const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    const Preset* p = presetFor(code, plugged);
    return p ? exported(p->committed) : MonitorPipeline();
}

// Empty unless the monitor is plugged and a colour edit is open, even though m_working always
// holds some pipeline.
MonitorPipeline SimEditionMonitor::workingPipeline() const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    return plugged && m_edit ? exported(m_working) : MonitorPipeline();
}

bool SimEditionMonitor::uniformityOn(int code) const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    const Preset* p = presetFor(code, plugged);
    return p && p->uniformityOn;
}

QVector<double> SimEditionMonitor::uniformityTable(int code) const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    const Preset* p = presetFor(code, plugged);
    QVector<double> table;
    if (p) {
        for (float factor : p->uniformity.factors)
            table.append(factor);
    }
    return table;
}

// Bytes 24, 3, 9, 14, 5 become "24-3-9-14-5", without zero padding. Any length other than five
// counts as no time.
QString SimEditionMonitor::calibrationTime(int code) const
{
    const bool plugged = readable();
    QMutexLocker locker(&m_mutex);
    const Preset* p = presetFor(code, plugged);
    if (!p || p->time.size() != 5)
        return QString();
    QStringList parts;
    // The cast matters where char is signed: a byte of 200 would otherwise print as -56.
    for (char byte : p->time)
        parts << QString::number(quint8(byte));
    return parts.join(QLatin1Char('-'));
}

int SimEditionMonitor::protocolErrors() const
{
    QMutexLocker locker(&m_mutex);
    return m_protocolErrors;
}

// Builds a new object on each call, so optics handed out earlier are not altered behind the
// display's back.
void SimEditionMonitor::publishOptics()
{
    auto optics = std::make_shared<MonitorOptics>();
    // If a recalled active code has no preset of its own, this lookup adds a default one.
    const Preset& active = preset(m_active);
    // An open edit replaces only the pipeline; uniformity, contrast and backlight still come from
    // the active preset.
    optics->pipeline = m_edit ? m_working : active.committed;
    // A preset switched on without a table is treated as off, as there are no factors to apply.
    optics->uniformityOn = active.uniformityOn && !active.uniformity.factors.empty();
    optics->uniformity = active.uniformity;
    optics->contrast = active.contrast;
    optics->backlight = m_on ? MonitorOptics::backlightCurve(active.brightness) : 0.0;
    optics->backlightTint = MonitorOptics::tintFor(active.brightness);
    optics->cornerLoss = PanelCorners;
    if (DisplayModel* display = m_world.displayModel(m_screen))
        display->setMonitorOptics(optics);
}

// The monitor's own serial overwrites a "serial" field the caller may have put in.
void SimEditionMonitor::note(const QString& event, QJsonObject fields) const
{
    fields.insert(QStringLiteral("serial"), m_serial);
    m_world.record(event, QStringLiteral("Scaler#") + m_serial, fields);
}

// The usual last step after altering scaler state, called with the mutex held. It records first,
// then updates the display, then saves. A new kind of change that must survive a restart has to be
// added to the set below, or it is lost until some kept change triggers a save.
void SimEditionMonitor::stateChanged(const QString& change, QJsonObject fields)
{
    // What the scaler keeps in its own memory: presets, brightness, contrast,
    // committed pipelines, uniformity tables, calibration times.
    static const QSet<QString> kept{QStringLiteral("setBrightness"), QStringLiteral("setContrast"),
                                    QStringLiteral("factoryReset"),  QStringLiteral("preset"),
                                    QStringLiteral("time"),          QStringLiteral("commit"),
                                    QStringLiteral("uniformity"),    QStringLiteral("save")};
    fields.insert(QStringLiteral("change"), change);
    note(QStringLiteral("scalerState"), fields);
    publishOptics();
    if (kept.contains(change))
        remember();
}

}
