#pragma once

#include "AmbientModel.h"
#include "CrtcGammaReader.h"
#include "DisplayModel.h"
#include "PrinterModel.h"
#include "QuorvaneDevice/DeviceDriver.h"
#include "QuorvaneDevice/Simulator.h"
#include "RuleEngine.h"
#include "UsbBus.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>

#include <memory>
#include <vector>

namespace quvsim {

class SimInstrument;

// The simulated world: instruments, displays, room light, printer, fault rules
// and the trace.
class SimWorld : public World
{
public:
    static SimWorld& get();

    // The backend hands over the framework's host and settings, and whether
    // they came from a file.
    void start(quvdev::DriverHost* host, const QJsonObject& settings, bool settingsFileFound);
    quvdev::DriverHost* host() const { return m_host; }
    // The thread the simulation runs on (the GUI thread).
    QThread* thread() const { return m_thread; }

    void reset() override;
    // The program ends: the world goes as in reset(), the monitors' memories stay.
    void shutDown();
    bool applySettings(const QJsonObject& settings, QString* error) override;
    void setTimeScale(double scale) override;
    double timeScale() const override { return m_timeScale; }
    void setSeed(quint32 seed) override;
    void setCommandTimeout(int milliseconds) override;
    QStringList models() const override;
    Instrument* plug(const QString& model, const QString& serialNumber, const QVariantMap& options) override;
    bool replug(Instrument* instrument) override;
    bool unplug(Instrument* instrument, const QString& pendingResponse) override;
    QList<Instrument*> instruments() const override;
    Instrument* instrument(const QString& selector) const override;
    bool askOperator(const QString& selector, int page, int row, int column) override;
    VirtualDisplay* display(int screenIndex) override;
    Ambient* ambient() override { return &m_ambient; }
    VirtualPrinter* printer() override { return &m_printer; }
    int addRule(const QJsonObject& rule, QString* error) override;
    void clearRules() override;
    UsbBus* usb() override { return &m_usb; }
    Monitor* plugMonitor(const QJsonObject& entry, QString* error) override;
    bool removeMonitor(Monitor* monitor) override;
    QList<Monitor*> monitors() const override;
    Monitor* monitor(const QString& serialNumber) const override;
    DdcMonitor* ddcMonitor(const QByteArray& edid) const override;
    QVector<QJsonObject> trace() const override;
    void clearTrace() override;
    bool waitUntilIdle(int timeoutMs) override;

    qint64 scaled(qint64 milliseconds) const;
    int commandTimeoutMs() const { return m_commandTimeoutMs; }
    quint32 seed() const { return m_seed; }
    RuleEngine& rules() { return m_rules; }
    DisplayModel* displayModel(int screenIndex);
    AmbientModel& ambientModel() { return m_ambient; }
    PrinterModel& printerModel() { return m_printer; }
    SimUsbBus& usbBus() { return m_usb; }
    // Safe from any thread (the simulated USB is called from the host's threads).
    void record(const QString& event, const QString& device, QJsonObject fields = QJsonObject());
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    // Simulated minutes since the simulation started (for warm-up).
    double simulatedMinutes() const;
    // Gives the outputs back the EDIDs they had before the monitor (every
    // monitor when null) published its own.
    void withdrawEdids(const Monitor* monitor);

    // What a monitor keeps when the program ends (its presets, brightness,
    // LUTs), in $XDG_STATE_HOME/quorvane-device/monitors. A monitor of the
    // settings finds it again at the next start; reset() forgets it.
    bool recallsMonitorMemories() const { return m_recallMemories; }
    QByteArray monitorMemory(const QString& maker, const QString& serial) const;
    void storeMonitorMemory(const QString& maker, const QString& serial, const QByteArray& memory);
    static QString monitorMemoryFolder();

private:
    SimWorld();
    SimInstrument* create(const QString& model, const QString& serial, const QVariantMap& options);
    QString nextSerial(const QString& model);
    bool applyDevices(const QJsonArray& devices, QString* error);
    bool applyEnvironment(const QJsonObject& settings, QString* error);
    bool applyMonitors(const QJsonArray& monitors, QString* error);
    Monitor* createMonitor(const QJsonObject& entry, QString* error);
    void applyTimedAction(const QJsonObject& then);
    void publishEdid(const Monitor* monitor);
    void restoreDefaults();

    quvdev::DriverHost* m_host = nullptr;
    QThread* m_thread = nullptr;
    double m_timeScale = 1;
    int m_commandTimeoutMs = 30000;
    quint32 m_seed = 1;
    std::vector<std::unique_ptr<SimInstrument>> m_instruments;
    QHash<QString, int> m_serialCounters;
    QHash<int, std::shared_ptr<DisplayModel>> m_displays;
    AmbientModel m_ambient;
    PrinterModel m_printer;
    RuleEngine m_rules;
    mutable QMutex m_traceMutex;
    QVector<QJsonObject> m_trace;
    SimUsbBus m_usb;
    std::vector<std::unique_ptr<Monitor>> m_monitors;
    int m_monitorCounter = 0;
    bool m_recallMemories = false;
    struct PublishedEdid {
        ScreenOutput output;
        QByteArray former;
        const Monitor* monitor = nullptr;
    };
    QVector<PublishedEdid> m_publishedEdids;
    QElapsedTimer m_clock;
    std::shared_ptr<int> m_life;
};

}
