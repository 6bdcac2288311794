#include "UsbBus.h"

#include "SimWorld.h"

#include <QJsonArray>
#include <QThread>

#include <algorithm>

namespace quvsim {

namespace usbbus {

constexpr quint16 HubVendor = 0x0BDA;
constexpr int FlashBytes = 512 * 1024;
constexpr int MemoryBytes = 0x10000;
constexpr quint8 SpiBridgeAddress = 0x94;
constexpr quint64 ForeignIdBase = 0x80000000ull;
constexpr quint64 FillerIdBase = 0xF0000000ull;

QString hexBytes(const quint8* data, int count)
{
    return QByteArray(reinterpret_cast<const char*>(data), count).toHex(' ').toUpper();
}

QString requestName(const UsbSetup& setup)
{
    switch (setup.request) {
    case 0x02: return QStringLiteral("VendorCommands");
    case 0x09: return QStringLiteral("Status");
    case 0xF6: return QStringLiteral("BusConfig");
    case 0xC6: return QStringLiteral("I2cWrite");
    case 0xD6: return QStringLiteral("I2cRead");
    case 0x01: return QStringLiteral("Reset");
    case 0x00: return QStringLiteral("ResetRom");
    case 0xE9: return QStringLiteral("ResetCode");
    case 0xE8: return QStringLiteral("EraseFlash");
    case 0xC8: return QStringLiteral("WriteFlash");
    case 0xD8: return QStringLiteral("ReadFlash");
    case 0x0D: return QStringLiteral("ReadMemory");
    case 0x0E: return QStringLiteral("WriteMemory");
    case 0xE6: return QStringLiteral("DataPort");
    default: return QStringLiteral("Request 0x%1").arg(setup.request, 2, 16, QLatin1Char('0'));
    }
}

QString statusName(UsbStatus status)
{
    switch (status) {
    case UsbStatus::Ok: return QStringLiteral("ok");
    case UsbStatus::NoDevice: return QStringLiteral("no device");
    case UsbStatus::Stall: return QStringLiteral("stall");
    case UsbStatus::Busy: return QStringLiteral("busy");
    case UsbStatus::Timeout: return QStringLiteral("timeout");
    }
    return QString();
}

bool isIn(const UsbSetup& setup)
{
    return setup.requestType & 0x80;
}

UsbDeviceInfo fillerDevice(int position)
{
    UsbDeviceInfo info;
    info.id = FillerIdBase | quint64(position);
    if (position % 2 == 0) {
        info.vendorId = 0x1D6B;
        info.productId = 0x0002;
        info.deviceClass = 9;
        info.speed = 3;
        info.name = QStringLiteral("root hub");
    } else {
        info.vendorId = 0x046D;
        info.productId = 0xC077;
        info.speed = 2;
        info.name = QStringLiteral("mouse");
    }
    info.location = (4u << 24) | (quint32(position % 15 + 1) << 20) | (quint32(position / 15) << 16);
    return info;
}

}

using namespace usbbus;

I2cSlave::~I2cSlave() = default;
UsbHubChip::~UsbHubChip() = default;
UsbBus::~UsbBus() = default;

bool RecordingI2cSlave::i2cWrite(const QByteArray& subAddress, const QByteArray& data)
{
    transfers.append({true, subAddress, data, int(data.size())});
    return acknowledge;
}

bool RecordingI2cSlave::i2cRead(const QByteArray& subAddress, int count, QByteArray* answer)
{
    *answer = readAnswer;
    transfers.append({false, subAddress, readAnswer, count});
    return acknowledge;
}

UsbBus& UsbBus::instance()
{
    return SimWorld::get().usbBus();
}

// ---- hub chip ---------------------------------------------------------------

SimHubChip::SimHubChip(SimUsbBus& bus, int number, const QVariantMap& options)
    : m_bus(bus),
      m_number(number),
      m_name(QStringLiteral("UsbHub#%1").arg(number)),
      m_record(32, 0),
      m_flash(FlashBytes, char(0xFF))
{
    m_positions[0] = options.value(QStringLiteral("highSpeed"), Appended).toInt();
    m_positions[1] = options.value(QStringLiteral("superSpeed"), Appended).toInt();
    m_positions[2] = options.value(QStringLiteral("billboard"), Absent).toInt();
    m_productIds[2] = 0x5401;
    m_record[0] = char(HubVendor >> 8);
    m_record[1] = char(HubVendor & 0xFF);
    setProductIds(quint16(options.value(QStringLiteral("productSuperSpeed"), 0x0411).toUInt()),
                  quint16(options.value(QStringLiteral("productHighSpeed"), 0x5411).toUInt()));
    // Bytes 5-8 hold the firmware, least significant first; byte 5 is shared
    // with the high-speed product id.
    const quint32 firmware = options.value(QStringLiteral("firmware"), 0x00010211u).toUInt();
    for (int i = 0; i < 4; ++i)
        m_record[5 + i] = char((firmware >> (8 * i)) & 0xFF);
    const quint16 revision = quint16(options.value(QStringLiteral("revision"), 0x0101).toUInt());
    m_record[10] = char(revision >> 8);
    m_record[11] = char(revision & 0xFF);
    setFlashCode(options.value(QStringLiteral("flashCode"), true).toBool());
    m_spiBridge = std::make_unique<SpiFlashBridge>([this](const QString& event, const QJsonObject& fields) {
        m_bus.note(event, m_name, fields);
    });
    m_slaves.insert(SpiBridgeAddress, m_spiBridge.get());
}

void SimHubChip::setPositions(int highSpeed, int superSpeed, int billboard)
{
    QMutexLocker locker(&m_bus.mutex());
    m_positions[0] = highSpeed;
    m_positions[1] = superSpeed;
    m_positions[2] = billboard;
}

void SimHubChip::setProductIds(quint16 superSpeed, quint16 highSpeed)
{
    QMutexLocker locker(&m_bus.mutex());
    m_productIds[0] = highSpeed;
    m_productIds[1] = superSpeed;
    m_record[2] = char(superSpeed >> 8);
    m_record[3] = char(superSpeed & 0xFF);
    m_record[4] = char(highSpeed >> 8);
    m_record[5] = char(highSpeed & 0xFF);
}

void SimHubChip::setStatusRecord(const QByteArray& bytes)
{
    QMutexLocker locker(&m_bus.mutex());
    for (int i = 0; i < std::min(32, int(bytes.size())); ++i)
        m_record[i] = bytes.at(i);
}

QByteArray SimHubChip::statusRecord() const
{
    QMutexLocker locker(&m_bus.mutex());
    return m_record;
}

bool SimHubChip::runsFlashCode() const
{
    QMutexLocker locker(&m_bus.mutex());
    return quint8(m_record.at(15)) & 0x02;
}

bool SimHubChip::vendorCommandsEnabled() const
{
    QMutexLocker locker(&m_bus.mutex());
    return m_enabled;
}

QVector<int> SimHubChip::busConfiguration() const
{
    QMutexLocker locker(&m_bus.mutex());
    return {m_slave, m_addressLength, m_speed, m_flagByte};
}

QByteArray SimHubChip::flash() const
{
    QMutexLocker locker(&m_bus.mutex());
    return m_flash;
}

QByteArray SimHubChip::memory(int address, int count) const
{
    QMutexLocker locker(&m_bus.mutex());
    return m_memory.isEmpty() ? QByteArray(count, 0) : m_memory.mid(address, count);
}

int SimHubChip::dataPort() const
{
    QMutexLocker locker(&m_bus.mutex());
    return m_dataPort;
}

void SimHubChip::attachSlave(quint8 address, I2cSlave* slave)
{
    QMutexLocker locker(&m_bus.mutex());
    if (slave)
        m_slaves.insert(address, slave);
    else
        m_slaves.remove(address);
}

QByteArray SimHubChip::scalerFlash(int address, int count) const
{
    QMutexLocker locker(&m_bus.mutex());
    return m_spiBridge->flash(address, count);
}

int SimHubChip::scalerReboots() const
{
    QMutexLocker locker(&m_bus.mutex());
    return m_spiBridge->reboots();
}

bool SimHubChip::isPlugged() const
{
    QMutexLocker locker(&m_bus.mutex());
    return m_plugged;
}

void SimHubChip::unplug()
{
    QMutexLocker locker(&m_bus.mutex());
    m_plugged = false;
    leaveBus(0);
    m_bus.note(QStringLiteral("unplug"), m_name, {});
}

void SimHubChip::replug()
{
    QMutexLocker locker(&m_bus.mutex());
    if (m_plugged)
        return;
    m_plugged = true;
    m_offlineUntil = 0;
    m_bus.note(QStringLiteral("plug"), m_name, {});
}

void SimHubChip::setHeldElsewhere(bool held)
{
    QMutexLocker locker(&m_bus.mutex());
    m_heldElsewhere = held;
}

void SimHubChip::setReenumerationDelay(int milliseconds)
{
    QMutexLocker locker(&m_bus.mutex());
    m_reenumerationMs = std::max(0, milliseconds);
}

void SimHubChip::leaveBus(qint64 offlineMs)
{
    m_offlineUntil = m_bus.now() + offlineMs;
    ++m_generation;
    m_enabled = false;
    m_bus.dropHandles(this);
}

void SimHubChip::setFlashCode(bool on)
{
    m_record[15] = char(on ? (quint8(m_record.at(15)) | 0x02) : (quint8(m_record.at(15)) & ~0x02));
}

UsbDeviceInfo SimHubChip::faceInfo(int face) const
{
    UsbDeviceInfo info;
    info.id = faceId(face);
    info.vendorId = HubVendor;
    info.productId = m_productIds[face];
    const quint32 port = quint32(m_number % 15 + 1);
    switch (face) {
    case 0:
        info.deviceClass = 9;
        info.speed = 3;
        info.location = (1u << 24) | (port << 20);
        info.name = m_name + QStringLiteral(" high speed");
        break;
    case 1:
        info.deviceClass = 9;
        info.speed = 4;
        info.location = (2u << 24) | (port << 20);
        info.name = m_name + QStringLiteral(" SuperSpeed");
        break;
    default:
        info.deviceClass = 0x11;
        info.speed = 2;
        info.location = (1u << 24) | (port << 20) | (5u << 16);
        info.name = m_name + QStringLiteral(" billboard");
        break;
    }
    return info;
}

QByteArray SimHubChip::subAddress(const UsbSetup& setup) const
{
    const quint32 word = quint32(setup.value) | (quint32(setup.index) << 16);
    QByteArray bytes;
    for (int i = std::min(m_addressLength, 4) - 1; i >= 0; --i)
        bytes.append(char((word >> (8 * i)) & 0xFF));
    return bytes;
}

UsbStatus SimHubChip::handleI2c(const UsbSetup& setup, quint8* data)
{
    I2cSlave* slave = m_slaves.value(quint8(m_slave), nullptr);
    if (!slave)
        return UsbStatus::Stall;
    if (setup.request == 0xC6) {
        const QByteArray bytes(reinterpret_cast<const char*>(data), setup.length);
        return slave->i2cWrite(subAddress(setup), bytes) ? UsbStatus::Ok : UsbStatus::Stall;
    }
    QByteArray answer;
    if (!slave->i2cRead(subAddress(setup), setup.length, &answer))
        return UsbStatus::Stall;
    answer = answer.left(setup.length);
    answer.append(QByteArray(setup.length - answer.size(), 0));
    std::copy(answer.begin(), answer.end(), data);
    return UsbStatus::Ok;
}

UsbStatus SimHubChip::handleFlash(const UsbSetup& setup, quint8* data)
{
    if (runsFlashCode())
        return UsbStatus::Stall;
    const int address = int(quint32(setup.value) | (quint32(setup.index) << 16));
    if (setup.request == 0xE8) {
        m_flash.fill(char(0xFF));
        return UsbStatus::Ok;
    }
    if (address < 0 || address + setup.length > m_flash.size())
        return UsbStatus::Stall;
    if (setup.request == 0xC8) {
        // NOR flash: programming only clears bits.
        for (int i = 0; i < setup.length; ++i)
            m_flash[address + i] = char(quint8(m_flash.at(address + i)) & data[i]);
    } else {
        std::copy(m_flash.begin() + address, m_flash.begin() + address + setup.length, data);
    }
    return UsbStatus::Ok;
}

UsbStatus SimHubChip::reset(bool flashCode)
{
    setFlashCode(flashCode);
    leaveBus(m_bus.world().scaled(m_reenumerationMs));
    m_bus.note(QStringLiteral("hubReset"), m_name, {{QStringLiteral("flashCode"), flashCode}});
    return UsbStatus::Ok;
}

UsbStatus SimHubChip::handle(const UsbSetup& setup, quint8* data)
{
    const bool gated = setup.request == 0xF6 || setup.request == 0xC6 || setup.request == 0xD6
                       || setup.request == 0xE8 || setup.request == 0xC8 || setup.request == 0xD8;
    if (gated && !m_enabled)
        return UsbStatus::Stall;
    switch (setup.request) {
    case 0x02:
        if (setup.index != HubVendor)
            return UsbStatus::Stall;
        m_enabled = setup.value == 1;
        return UsbStatus::Ok;
    case 0x09:
        for (int i = 0; i < setup.length; ++i)
            data[i] = i < m_record.size() ? quint8(m_record.at(i)) : 0;
        return UsbStatus::Ok;
    case 0xF6:
        m_slave = setup.value >> 8;
        m_addressLength = setup.value & 0xFF;
        m_speed = setup.index & 0x07;
        m_flagByte = setup.index >> 8;
        return UsbStatus::Ok;
    case 0xC6:
    case 0xD6:
        return handleI2c(setup, data);
    case 0x01:
        return reset(runsFlashCode());
    case 0x00:
        return reset(false);
    case 0xE9:
        return reset(true);
    case 0xE8:
    case 0xC8:
    case 0xD8:
        return handleFlash(setup, data);
    case 0x0D:
    case 0x0E:
        if (m_memory.isEmpty())
            m_memory = QByteArray(MemoryBytes, 0);
        if (setup.index + setup.length > MemoryBytes)
            return UsbStatus::Stall;
        if (setup.request == 0x0E)
            std::copy(data, data + setup.length, m_memory.begin() + setup.index);
        else
            std::copy(m_memory.begin() + setup.index, m_memory.begin() + setup.index + setup.length, data);
        return UsbStatus::Ok;
    case 0xE6:
        m_dataPort = setup.value;
        return UsbStatus::Ok;
    default:
        return UsbStatus::Stall;
    }
}

// ---- bus ----------------------------------------------------------------------

SimUsbBus::SimUsbBus(SimWorld& world) : m_world(world) {}

SimUsbBus::~SimUsbBus() = default;

qint64 SimUsbBus::now() const
{
    return m_world.elapsedMs();
}

double SimUsbBus::timeScale() const
{
    return m_world.timeScale();
}

void SimUsbBus::note(const QString& event, const QString& device, const QJsonObject& fields)
{
    m_world.record(event, device, fields);
}

UsbHubChip* SimUsbBus::addHubChip(const QVariantMap& options)
{
    QMutexLocker locker(&m_mutex);
    m_chips.push_back(std::make_unique<SimHubChip>(*this, m_nextChip++, options));
    note(QStringLiteral("plug"), m_chips.back()->name(), {});
    return m_chips.back().get();
}

void SimUsbBus::removeHubChip(UsbHubChip* chip)
{
    QMutexLocker locker(&m_mutex);
    for (auto it = m_chips.begin(); it != m_chips.end(); ++it) {
        if (it->get() == chip) {
            dropHandles(it->get());
            m_chips.erase(it);
            return;
        }
    }
}

QList<UsbHubChip*> SimUsbBus::hubChips() const
{
    QMutexLocker locker(&m_mutex);
    QList<UsbHubChip*> list;
    for (const auto& chip : m_chips)
        list.append(chip.get());
    return list;
}

void SimUsbBus::addDevice(const UsbDeviceInfo& device, int position)
{
    QMutexLocker locker(&m_mutex);
    Foreign foreign{device, position};
    foreign.info.id = ForeignIdBase | quint64(m_foreign.size());
    m_foreign.append(foreign);
}

void SimUsbBus::clear()
{
    QMutexLocker locker(&m_mutex);
    m_chips.clear();
    m_foreign.clear();
    m_open.clear();
    m_nextChip = 1;
}

QVector<UsbDeviceInfo> SimUsbBus::devices() const
{
    QMutexLocker locker(&m_mutex);
    const qint64 time = now();
    // Devices with a position, then the rest; gaps below the highest position
    // hold other devices of the system (root hubs, a mouse).
    QMap<int, QVector<UsbDeviceInfo>> placed;
    QVector<UsbDeviceInfo> appended;
    int highest = -1;
    for (const auto& chip : m_chips) {
        for (int face = 0; face < SimHubChip::FaceCount; ++face) {
            const int position = chip->position(face);
            if (position == UsbHubChip::Absent)
                continue;
            highest = std::max(highest, position);
            if (!chip->onBus(time))
                placed[position];
            else if (position >= 0)
                placed[position].append(chip->faceInfo(face));
            else
                appended.append(chip->faceInfo(face));
        }
    }
    for (const Foreign& foreign : m_foreign) {
        highest = std::max(highest, foreign.position);
        if (foreign.position >= 0)
            placed[foreign.position].append(foreign.info);
        else
            appended.append(foreign.info);
    }
    QVector<UsbDeviceInfo> list;
    for (int position = 0; position <= highest; ++position) {
        auto it = placed.constFind(position);
        if (it == placed.constEnd())
            list.append(fillerDevice(position));
        else
            list += *it;
    }
    return list + appended;
}

bool SimUsbBus::deviceInfo(quint64 id, UsbDeviceInfo* info) const
{
    QMutexLocker locker(&m_mutex);
    for (const UsbDeviceInfo& device : devices()) {
        if (device.id == id) {
            *info = device;
            return true;
        }
    }
    return false;
}

SimHubChip* SimUsbBus::chipOf(quint64 id, int* face) const
{
    for (const auto& chip : m_chips) {
        for (int f = 0; f < SimHubChip::FaceCount; ++f) {
            if (chip->faceId(f) == id) {
                *face = f;
                return chip.get();
            }
        }
    }
    return nullptr;
}

UsbStatus SimUsbBus::applyFaults(SimHubChip* chip, const QString& command)
{
    const QVector<FaultAction> faults =
        m_world.rules().faultsFor(QStringLiteral("UsbHub"), QStringLiteral("UsbHub"), QString::number(chip->number()), command);
    for (const FaultAction& fault : faults) {
        note(QStringLiteral("fault"), chip->name(), {{QStringLiteral("command"), command}, {QStringLiteral("then"), fault.then}});
        if (fault.then.contains(QStringLiteral("delayMs")))
            QThread::msleep(quint32(m_world.scaled(fault.then.value(QStringLiteral("delayMs")).toVariant().toLongLong())));
        if (fault.then.value(QStringLiteral("stall")).toBool())
            return UsbStatus::Stall;
        if (fault.then.value(QStringLiteral("timeout")).toBool())
            return UsbStatus::Timeout;
        if (fault.then.value(QStringLiteral("busy")).toBool())
            return UsbStatus::Busy;
        if (fault.then.contains(QStringLiteral("unplug"))) {
            const QJsonObject unplug = fault.then.value(QStringLiteral("unplug")).toObject();
            if (unplug.contains(QStringLiteral("replugAfterMs")))
                chip->leaveBus(m_world.scaled(unplug.value(QStringLiteral("replugAfterMs")).toVariant().toLongLong()));
            else
                chip->unplug();
            return UsbStatus::NoDevice;
        }
    }
    return UsbStatus::Ok;
}

UsbStatus SimUsbBus::open(quint64 id)
{
    QMutexLocker locker(&m_mutex);
    int face = 0;
    SimHubChip* chip = chipOf(id, &face);
    UsbDeviceInfo info;
    if (!deviceInfo(id, &info))
        return UsbStatus::NoDevice;
    if (chip) {
        const UsbStatus fault = applyFaults(chip, QStringLiteral("Open"));
        if (fault != UsbStatus::Ok)
            return fault;
        if (chip->heldElsewhere())
            return UsbStatus::Busy;
    }
    if (m_open.contains(id))
        return UsbStatus::Busy;
    m_open.insert(id);
    if (chip)
        note(QStringLiteral("usbOpen"), chip->name(), {{QStringLiteral("face"), info.name}});
    return UsbStatus::Ok;
}

void SimUsbBus::close(quint64 id)
{
    QMutexLocker locker(&m_mutex);
    m_open.remove(id);
}

void SimUsbBus::dropHandles(const SimHubChip* chip)
{
    QSet<quint64> kept;
    for (quint64 id : qAsConst(m_open)) {
        const quint64 low = id & 0xFFFFFFFFull;
        if (low >= ForeignIdBase || (low >> 8) != quint64(chip->number()))
            kept.insert(id);
    }
    m_open = kept;
}

UsbStatus SimUsbBus::control(quint64 id, const UsbSetup& setup, quint8* data)
{
    QMutexLocker locker(&m_mutex);
    if (!m_open.contains(id))
        return UsbStatus::NoDevice;
    int face = 0;
    SimHubChip* chip = chipOf(id, &face);
    if (!chip)
        return UsbStatus::Stall;
    const quint8 packet[8] = {setup.requestType, setup.request, quint8(setup.value & 0xFF), quint8(setup.value >> 8),
                              quint8(setup.index & 0xFF), quint8(setup.index >> 8), quint8(setup.length & 0xFF),
                              quint8(setup.length >> 8)};
    QJsonObject fields{{QStringLiteral("request"), requestName(setup)}, {QStringLiteral("setup"), hexBytes(packet, 8)}};
    if (!isIn(setup) && setup.length > 0)
        fields.insert(QStringLiteral("data"), hexBytes(data, setup.length));
    UsbStatus status = applyFaults(chip, requestName(setup));
    if (status == UsbStatus::Ok)
        status = chip->handle(setup, data);
    if (isIn(setup) && setup.length > 0 && status == UsbStatus::Ok)
        fields.insert(QStringLiteral("data"), hexBytes(data, setup.length));
    fields.insert(QStringLiteral("status"), statusName(status));
    note(QStringLiteral("usbRequest"), chip->name(), fields);
    return status;
}

}
