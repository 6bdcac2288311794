#pragma once

#include "SimInstrument.h"

#include <QPointF>

namespace quvsim {

// The hand-held spectrophotometer, first generation ("Vexa", revision D) or
// second ("VexaGen2", revision F, UV LED, indicator LED, dual modes). It
// calibrates on its white tile, measures display patches, room light, spots and
// rows of a printed chart, and starts readings from its own button.
class VexaInstrument : public SimInstrument
{
public:
    VexaInstrument(SimWorld& world, const QString& model, const QString& serialNumber, const QVariantMap& options);

    bool pressButton() override;
    bool place(Placement placement) override;
    bool scanRow(int page, int row, const ScanOptions& options) override;
    bool measureSpot(int page, int row, int column) override;
    void setAutopilot(bool on) override;
    void operatorAsked(int page, int row, int column) override;

protected:
    VexaInstrument(SimWorld& world, const QString& model, const QString& deviceName, const QString& serialNumber,
                   const QVariantMap& options);
    void handleCommand(const RunPtr& run) override;
    int applyAttribute(const QString& key, const QString& value) override;
    void plugged() override;
    bool waitsForButtonReading(const QString& command) const override;

    bool isSecondGeneration() const { return m_secondGeneration; }
    bool onTile() const;
    QVector<Condition> conditionsForMode(bool dualPass) const;

private:
    void setUp();
    void calibrate(const RunPtr& run);
    void calibrateBlack(const RunPtr& run);
    void clearCalibration(const RunPtr& run);
    void measure(const RunPtr& run);
    void measureEmission(const RunPtr& run);
    void measureAmbient(const RunPtr& run);
    void measureSheetSpot(const RunPtr& run);
    void calibrateFromButton();
    void runCalibration(const RunPtr& run);
    bool precisionEnabled() const;
    void autopilotCalibrate();
    void measureFromButton();
    quvdev::DriverMeasurement spotMeasurement();
    quvdev::DriverMeasurement emissionMeasurement(const Spectrum& radiance);
    void resetAttributes();
    void scheduleLampRestore(qint64 delayMs);
    void autopilotNextScan(qint64 delayMs, qint64 atLeastMs = 0);
    void autopilotStep();
    bool verdictOnIndicator() const;
    void expireCalibrationLater();

    bool m_secondGeneration = false;
    int m_sheetPage = -1;
    QPointF m_sheetPointMm;
    bool m_onSheet = false;
    bool m_spotOnPatch = true;
    // Autopilot progress over the chart: page, row, column (spots) and pass.
    int m_autoPage = 0;
    int m_autoRow = 0;
    int m_autoColumn = 0;
    bool m_autoAwaitingLed = false;
    int m_autopilotGeneration = 0;
    // Counts the program's requests: a strip under way when one came does
    // not move the operator on from the row asked for.
    int m_askSerial = 0;
    // A calibration under way; a precision calibration due (a lamp restore
    // was reported); the "lampRestore" option's restore reported.
    bool m_calibrating = false;
    bool m_precisionDue = false;
    bool m_lampRestoreReported = false;
    // The chart the autopilot reads (its stamp).
    QString m_autoChart;
};

}
