#pragma once

#include "QuorvaneDevice/Simulator.h"
#include "SpiFlashBridge.h"

#include <QMap>
#include <QRecursiveMutex>
#include <QSet>

#include <memory>
#include <vector>

namespace quvsim {

class SimWorld;
class SimUsbBus;

// A hub chip: its faces on the bus, its vendor requests, its flash and its I2C master.
class SimHubChip : public UsbHubChip
{
public:
    SimHubChip(SimUsbBus& bus, int number, const QVariantMap& options);

    QString name() const override { return m_name; }
    void setPositions(int highSpeed, int superSpeed, int billboard) override;
    void setProductIds(quint16 superSpeed, quint16 highSpeed) override;
    void setStatusRecord(const QByteArray& bytes) override;
    QByteArray statusRecord() const override;
    bool runsFlashCode() const override;
    bool vendorCommandsEnabled() const override;
    QVector<int> busConfiguration() const override;
    QByteArray flash() const override;
    QByteArray memory(int address, int count) const override;
    int dataPort() const override;
    void attachSlave(quint8 address, I2cSlave* slave) override;
    QByteArray scalerFlash(int address, int count) const override;
    int scalerReboots() const override;
    bool isPlugged() const override;
    void unplug() override;
    void replug() override;
    void setHeldElsewhere(bool held) override;
    void setReenumerationDelay(int milliseconds) override;

    // Faces: 0 high speed, 1 SuperSpeed, 2 billboard.
    static constexpr int FaceCount = 3;
    int number() const { return m_number; }
    int position(int face) const { return m_positions[face]; }
    bool onBus(qint64 now) const { return m_plugged && now >= m_offlineUntil; }
    bool heldElsewhere() const { return m_heldElsewhere; }
    quint64 faceId(int face) const { return (quint64(m_generation) << 32) | (quint64(m_number) << 8) | quint64(face + 1); }
    UsbDeviceInfo faceInfo(int face) const;
    UsbStatus handle(const UsbSetup& setup, quint8* data);
    void leaveBus(qint64 offlineMs);

private:
    UsbStatus handleI2c(const UsbSetup& setup, quint8* data);
    UsbStatus handleFlash(const UsbSetup& setup, quint8* data);
    UsbStatus reset(bool flashCode);
    void setFlashCode(bool on);
    QByteArray subAddress(const UsbSetup& setup) const;

    SimUsbBus& m_bus;
    int m_number;
    QString m_name;
    int m_positions[FaceCount];
    quint16 m_productIds[FaceCount];
    QByteArray m_record;
    QByteArray m_flash;
    QByteArray m_memory;
    bool m_enabled = false;
    int m_slave = 0;
    int m_addressLength = 0;
    int m_speed = 0;
    int m_flagByte = 0;
    int m_dataPort = 0;
    QMap<quint8, I2cSlave*> m_slaves;
    std::unique_ptr<SpiFlashBridge> m_spiBridge;
    bool m_plugged = true;
    bool m_heldElsewhere = false;
    int m_reenumerationMs = 500;
    qint64 m_offlineUntil = 0;
    quint32 m_generation = 0;
};

// The simulated USB bus of the world.
class SimUsbBus : public UsbBus
{
public:
    explicit SimUsbBus(SimWorld& world);
    ~SimUsbBus() override;

    UsbHubChip* addHubChip(const QVariantMap& options) override;
    void removeHubChip(UsbHubChip* chip) override;
    QList<UsbHubChip*> hubChips() const override;
    void addDevice(const UsbDeviceInfo& device, int position) override;
    void clear() override;

    QVector<UsbDeviceInfo> devices() const override;
    bool deviceInfo(quint64 id, UsbDeviceInfo* info) const override;
    UsbStatus open(quint64 id) override;
    void close(quint64 id) override;
    UsbStatus control(quint64 id, const UsbSetup& setup, quint8* data) override;
    double timeScale() const override;

    SimWorld& world() { return m_world; }
    QRecursiveMutex& mutex() const { return m_mutex; }
    qint64 now() const;
    // Forgets the open handles of a chip's faces (it left the bus).
    void dropHandles(const SimHubChip* chip);
    void note(const QString& event, const QString& device, const QJsonObject& fields);

private:
    struct Foreign {
        UsbDeviceInfo info;
        int position = -1;
    };
    SimHubChip* chipOf(quint64 id, int* face) const;
    UsbStatus applyFaults(SimHubChip* chip, const QString& command);

    SimWorld& m_world;
    mutable QRecursiveMutex m_mutex;
    std::vector<std::unique_ptr<SimHubChip>> m_chips;
    QVector<Foreign> m_foreign;
    QSet<quint64> m_open;
    int m_nextChip = 1;
};

}
