#pragma once

#include "QuorvaneDevice/DeviceDriver.h"
#include "QuorvaneDevice/Simulator.h"
#include "Payload.h"
#include "RuleEngine.h"
#include "Spectrum.h"

#include <functional>
#include <memory>
#include <random>

namespace quvsim {

class SimWorld;

// Base of the simulated instruments: a full driver that keeps its state, takes
// time, answers every command with a status and obeys the fault rules.
class SimInstrument : public Instrument, public quvdev::DeviceDriver
{
public:
    SimInstrument(SimWorld& world, const QString& model, const QString& deviceName, const QString& serialNumber,
                  const QVariantMap& options);
    ~SimInstrument() override;

    QString model() const override { return m_model; }
    QString deviceName() const override { return m_name; }
    QString serialNumber() const override { return m_serial; }
    QString path() const override { return m_path; }
    bool isPlugged() const override { return m_plugged; }
    QVariant attribute(const QString& key) const override;
    void setAttribute(const QString& key, const QVariant& value) override;
    QString mode() const override { return m_state.mode; }
    void setMode(const QString& mode) override;
    void setModes(const QStringList& modes) override;
    int calibrationStatus() const override { return m_state.calibrationStatus; }
    void setCalibrationStatus(int status) override;
    void setLaunchError(int code) override;
    void setAvailable(bool available) override;
    void setEnabled(bool enabled) override;
    // Starts the noise again from the world's seed, as at construction.
    void reseed(quint32 worldSeed);

    bool pressButton() override { return false; }
    bool place(Placement placement) override;
    bool placeOnScreen(const QPoint& globalPosition) override;
    bool setDiffuser(Diffuser) override { return false; }
    // Whether the head has a diffuser to turn.
    virtual bool hasDiffuser() const { return false; }
    bool scanRow(int, int, const ScanOptions&) override { return false; }
    bool measureSpot(int, int, int) override { return false; }
    bool loadSheet(int, const QPointF&, double) override { return false; }
    bool moveArm(const QPointF&) override { return false; }
    bool pressAtPatch(int, int, const QPointF&) override { return false; }
    bool insertSheet(int) override { return false; }
    bool removeSheet() override { return false; }
    bool jamSheet() override { return false; }
    void setAutopilot(bool on) override { m_autopilot = on; }
    // The program asks the operator for a chart page, row and column (from 0,
    // -1 for none; see World::askOperator).
    virtual void operatorAsked(int /*page*/, int /*row*/, int /*column*/) {}
    QString ledState() const override { return m_led; }
    QPointF armPosition() const override { return QPointF(); }
    // The global point of the screen under the head.
    QPoint headPosition() const { return screenPosition(); }
    QStringList receivedCommands() const override { return m_received; }

    quvdev::DeviceIdentity identity() const override;
    quvdev::DeviceState currentState() const override { return m_state; }
    void submitCommand(const quvdev::DriverCommand& command) override;

    // Called by the world: plug in after a delay, or pull out at once.
    void plugIn(qint64 delayMs);
    void pullOut(const QString& pendingResponse);

protected:
    struct Run {
        quvdev::DriverCommand command;
        QVector<FaultAction> faults;
        bool closed = false;
    };
    using RunPtr = std::shared_ptr<Run>;

    // The family's handling of one command; the base handles attribute writes,
    // modes, enabling and locking and refuses what nobody handles (code 15).
    virtual void handleCommand(const RunPtr& run);
    // Checks and stores one attribute write; returns the error code (0 on success).
    virtual int applyAttribute(const QString& key, const QString& value);
    virtual void plugged() {}
    // Milliseconds a mode change takes.
    virtual qint64 modeChangeTime() const { return 300; }
    // Whether the command waits while a reading started at the button is
    // under way: the instrument takes it once that reading is answered.
    virtual bool waitsForButtonReading(const QString&) const { return false; }
    // A mode change is under way: the head takes no reading meanwhile.
    bool isChangingMode() const { return m_modeChanges > 0; }

    void respond(const RunPtr& run, int code, qint64 delayMs = 0);
    void respond(const RunPtr& run, quvdev::DriverResponse response, qint64 delayMs = 0);
    // A response that more responses to the same command follow.
    void respondPartial(const RunPtr& run, quvdev::DriverResponse response, qint64 delayMs = 0);
    // Ends a command without a (further) response.
    void close(const RunPtr& run);
    // A command the instrument starts by itself (its button); answered like any
    // other, with a fresh receipt and "source" = "hardware".
    RunPtr hardwareRun(const QString& name);
    // A message the instrument sends by itself (button, calibration start, ...).
    void sendUnsolicited(const QString& name, quvdev::DriverResponse response = quvdev::DriverResponse(),
                         bool fromHardware = true);
    // Runs the faults of a phase; false when the command ends here.
    bool passPhase(const RunPtr& run, const QString& phase);
    bool isOpen(const RunPtr& run) const { return !run->closed && m_plugged; }
    void changeState(const std::function<void(quvdev::DeviceState&)>& change);
    void setAttributeText(const QString& key, const QString& value);
    QString attributeText(const QString& key) const;
    // Runs a task after a delay on the simulated clock, and not before atLeastMs
    // of real time (for tasks that look again and again); dropped when unplugged.
    void later(qint64 delayMs, std::function<void()> task, qint64 atLeastMs = 0);
    double gaussian(double sigma);
    double uniform(double low, double high);
    SimWorld& world() const { return m_world; }
    QPoint screenPosition() const;
    Placement placement() const { return m_placement; }
    QVariant option(const QString& key, const QVariant& fallback) const { return m_options.value(key, fallback); }
    // Measures the screen under the aperture over an integration time (samples at
    // start, middle and end) and hands the radiance to finish.
    void measureScreen(const RunPtr& run, double apertureMm, const std::function<qint64(double luminance)>& integrationTime,
                       const std::function<void(const Spectrum& radiance)>& finish);
    quvdev::DriverResponse responseTo(const RunPtr& run, int code = 0) const;
    // Opens the operator's window for this instrument (on a desktop).
    void askForOperator();
    // The operator's controls are no longer needed (the panel closes).
    void releaseOperator();
    // The conditions of one reading: all three, or the single one the head's
    // illumination mode gives ("0": UV cut, M2; else M0).
    QVector<Condition> readingConditions(bool allThree) const;
    // Reflectance readings of a point of a chart page under each condition, with
    // the instrument's noise.
    QVector<ConditionReading> readSheet(int page, const QPointF& pointMm, double apertureMm,
                                        const QVector<Condition>& conditions);

    quvdev::DeviceState m_state;
    QString m_led;
    bool m_autopilot = false;

private:
    void deliver(const RunPtr& run, quvdev::DriverResponse response);
    void handleIfOpen(const RunPtr& run);
    bool buttonReadingUnderWay() const;
    bool handleCommonCommand(const RunPtr& run);
    void writeAttributes(const RunPtr& run, const QStringList& keys, const QStringList& values);
    void requestMode(const RunPtr& run);
    void applyStateFault(const QJsonObject& then);

    SimWorld& m_world;
    const QString m_model;
    const QString m_name;
    const QString m_serial;
    const QString m_path;
    const QVariantMap m_options;
    bool m_plugged = false;
    int m_session = 0;
    std::shared_ptr<int> m_life;
    QList<RunPtr> m_runs;
    // Commands held back until the button's reading is answered.
    QList<RunPtr> m_afterButtonReading;
    int m_modeChanges = 0;
    QStringList m_received;
    std::mt19937 m_random;
    Placement m_placement = Placement::Automatic;
    QPoint m_screenPosition;
    bool m_hasScreenPosition = false;
};

}
