/*
 * Declares the simulated edition monitor, which is both a monitor for tests to inspect and a slave
 * on the I2C bus. Frames arrive through the two i2c methods and are dispatched by the protocol
 * helpers, while the inspection methods read the same members under m_mutex. Each preset owns its
 * committed pipeline and uniformity table; a separate working pipeline takes the place of the
 * committed one on the display while a colour edit is open. Plug state is not stored here but
 * asked of the hub chip, and that must happen before the mutex is taken.
 */
#pragma once

#include "MonitorModels.h"
#include "MonitorOptics.h"
#include "QuorvaneDevice/Simulator.h"
#include "RuleEngine.h"

#include <QMap>
#include <QRecursiveMutex>

#include <array>

namespace quvsim {

class SimWorld;

// An edition monitor: its hub chip on the simulated bus and its scaler, the
// I2C slave at 0x6E that takes the hub controller's DDC/CI frames, keeps the
// presets and colour state and drives the virtual display of its screen.
class SimEditionMonitor : public EditionMonitor, public I2cSlave
{
public:
    SimEditionMonitor(SimWorld& world, const MonitorModelInfo& model, const QString& serial, int screen,
                      const QString& firmware, const QVariantMap& topology);
    ~SimEditionMonitor() override;

    QString model() const override { return m_model.name; }
    QString maker() const override { return QStringLiteral("KQT"); }
    QString serialNumber() const override { return m_serial; }
    int screen() const override { return m_screen; }
    QByteArray edid() const override;
    bool isPlugged() const override;
    void unplug() override;
    void replug() override;
    bool isOn() const override;
    void setPower(bool on) override;
    Tristimulus truthXyz(const QColor& color, const QPointF& relativePosition) const override;

    UsbHubChip* hubChip() const override { return m_chip; }
    QString firmwareVersion() const override;
    bool setFirmwareVersion(const QString& version) override;
    void factoryReset() override;
    int activePreset() const override;
    bool osdLocked() const override;
    bool colorStateOpen() const override;
    int brightness(int preset) const override;
    int contrast(int preset) const override;
    MonitorPipeline committedPipeline(int preset) const override;
    MonitorPipeline workingPipeline() const override;
    bool uniformityOn(int preset) const override;
    QVector<double> uniformityTable(int preset) const override;
    // QSize takes the width first, hence columns before rows.
    QSize uniformityGrid() const override { return QSize(m_model.gridColumns, m_model.gridRows); }
    QString calibrationTime(int preset) const override;
    int protocolErrors() const override;

    // The bus calls this with its own lock held, so code holding m_mutex must not call back into
    // the bus, or two threads could wait for each other.
    bool i2cWrite(const QByteArray& subAddress, const QByteArray& data) override;
    bool i2cRead(const QByteArray& subAddress, int count, QByteArray* answer) override;

    // "<major>.<minor>" with both parts 0-255.
    static bool parseFirmware(const QString& text, int* major, int* minor);

private:
    // Every field is written by remember and read by recall; a field added here is lost at a
    // restart unless both learn it.
    struct Preset {
        int brightness = 100;
        int contrast = 50;
        ScalerPipeline committed = ScalerPipeline::identity();
        bool uniformityOn = false;
        UniformityTable uniformity;
        // Five bytes once set; calibrationTime treats any other length as no time.
        QByteArray time;
    };
    struct Pending {
        QString name;
        QByteArray bytes; // fixed replies
    };

    // Protocol (ScalerCommands.cpp).
    QString commandName(const QByteArray& command) const;
    bool execute(const QString& name, const QByteArray& command);
    bool colorCommand(const QString& name, const QByteArray& command);
    bool uploadChunk(const QByteArray& command);
    bool uniformityCommand(const QString& name, const QByteArray& command);
    QByteArray replyBytes(const Pending& pending) const;
    void protocolError(const QString& reason, const QByteArray& bytes);
    void note(const QString& event, QJsonObject fields) const;
    void stateChanged(const QString& change, QJsonObject fields = QJsonObject());
    QVector<FaultAction> faults(const QString& command) const;
    void startBusy(qint64 milliseconds, const QVector<FaultAction>& faults);

    bool readable() const;
    // The plug state is passed in so that the chip is not asked while m_mutex is held.
    const Preset* presetFor(int code, bool plugged) const;
    Preset& preset(int code);
    void resetState();
    // The presets and the active one as the monitor keeps them while off.
    void remember() const;
    bool recall(const QByteArray& memory);
    void publishOptics();
    static MonitorPipeline exported(const ScalerPipeline& pipeline);

    SimWorld& m_world;
    MonitorModelInfo m_model;
    QString m_serial;
    int m_screen;
    int m_major = 2;
    int m_minor = 7;
    // Created by the bus in the constructor and given back to it in the destructor.
    UsbHubChip* m_chip = nullptr;
    // Mutable so that the const getters can lock it.
    mutable QRecursiveMutex m_mutex;
    bool m_on = true;

    int m_active = 1;
    bool m_osdLocked = false;
    // While true, m_working goes to the display in place of the active preset's committed
    // pipeline.
    bool m_edit = false;
    ScalerPipeline m_working = ScalerPipeline::identity();
    QMap<int, Preset> m_presets;
    QByteArray m_preImage;
    std::array<QByteArray, 3> m_postImages;
    quint8 m_gammaXor = 0;
    bool m_uniformityOpen = false;
    int m_bufferRows = 0;
    int m_bufferColumns = 0;
    QByteArray m_uniformityData;
    int m_nextBlock = 0;
    Pending m_pending;
    qint64 m_busyUntil = 0;
    // Survives a factory reset, as resetState does not touch it.
    int m_protocolErrors = 0;
    int m_factoryScreens = 0;
};

}
