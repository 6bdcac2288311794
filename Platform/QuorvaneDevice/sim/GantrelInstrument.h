#pragma once

#include "SimInstrument.h"

#include <QPointF>

namespace quvsim {

// The scanning table with a hand-held head on its arm ("Gantrel": first-generation
// head, "Gantrel2": second). The sheet lies on the table at an offset and angle;
// the user records three corner patches with the arm and the head's button; the
// table then measures the chart row by row from the corners.
class GantrelInstrument : public SimInstrument
{
public:
    GantrelInstrument(SimWorld& world, const QString& model, const QString& serialNumber, const QVariantMap& options);

    bool loadSheet(int page, const QPointF& offsetMm, double angleDegrees) override;
    bool moveArm(const QPointF& positionMm) override;
    bool pressButton() override;
    bool pressAtPatch(int row, int column, const QPointF& errorMm) override;
    QPointF armPosition() const override { return m_arm; }

protected:
    void handleCommand(const RunPtr& run) override;
    int applyAttribute(const QString& key, const QString& value) override;
    void plugged() override;

private:
    void calibrate(const RunPtr& run);
    void moveArmTo(const RunPtr& run);
    void measure(const RunPtr& run);
    void measureRow(const RunPtr& run, int row, int lastRow, qint64 delayMs);
    void cancel(const RunPtr& run);
    QVector<Condition> conditions() const;
    QPointF sheetPoint(const QPointF& tableMm) const;
    QPointF tablePoint(const QPointF& sheetMm) const;
    void recordCornersLater();
    bool pressAtGridCorner(int lastRow, int lastColumn);

    bool m_secondGeneration = false;
    QPointF m_arm;
    int m_sheetPage = -1;
    QPointF m_sheetOffset{20, 20};
    double m_sheetAngle = 0;
    RunPtr m_scan;
    // The running scan reads the whole page, not one row again.
    bool m_wholePage = false;
    // The autopilot's sheet: the chart it was printed for (its stamp), and
    // whether the table read it to its end (the next page goes on then).
    QString m_laidChart;
    bool m_pageRead = false;
    bool m_cancelRequested = false;
    RunPtr m_cancel;
    // Geometry of the running scan: corners, rows and columns.
    QPointF m_topLeft;
    QPointF m_bottomLeft;
    QPointF m_bottomRight;
    int m_rows = 0;
    int m_columns = 0;
    int m_readingsPerSpot = 0;
};

}
