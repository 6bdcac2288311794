#pragma once

#include "MeasuredColorValue.h"
#include "Patch.h"

#include <QColor>
#include <QObject>

// Walks a list of display patches one at a time: tells its view which colour
// to show full screen, stores each measurement with its patch and moves on
// until every patch is measured or the user stops. In single-measurement
// mode a measurement is handed straight on instead. It touches neither the
// screen nor the instrument.
class PatchesMeasurementModel : public QObject
{
    Q_OBJECT
public:
    // The parent argument is ignored: the model has no parent.
    explicit PatchesMeasurementModel(QObject* parent = nullptr);

    virtual int currentIndex() const { return m_currentIndex; }
    virtual void stop() { m_stopRequested = true; }
    virtual void reset();

    void setPatches(const Quvx::PatchList_t& patches);
    const Quvx::PatchList_t& patches() const { return m_patches; }
    void prepareSingleMeasurement();
    // The current patch's colour; black when there is none.
    QColor currentPatchColor() const;
    // Sends the current patch's colour (white when there is none) when show is set.
    void showCurrentPatch(bool show);
    // True: the next patch is current and is to be measured.
    bool addMeasurement(const Quvx::MeasuredColorValue& measured);
    // Moves on without storing anything; true as for addMeasurement.
    bool skipPatch();
    void emitLastSingleMeasurement();
    void emitSingleMeasurement(const Quvx::MeasuredColorValue& measured);
    void emitMeasurementError();

    bool isSingleMode() const { return m_singleMode; }
    bool isColorShown() const { return m_colorShown; }
    const Quvx::MeasuredColorValue& lastSingleMeasurement() const { return m_lastSingleMeasurement; }

signals:
    void sgDisplayColor(QColor color);
    void sgMeasurementsSuccessful(Quvx::PatchList_t patches);
    void sgSingleMeasurementsSuccessful(Quvx::MeasuredColorValue patchMeasured);
    void sgMeasurementError();

private:
    bool currentColor(QColor& color) const;
    bool advance();

    Quvx::PatchList_t m_patches;
    Quvx::MeasuredColorValue m_lastSingleMeasurement;
    int m_currentIndex = -1;
    bool m_stopRequested = false;
    bool m_singleMode = false;
    bool m_showColor = true;
    bool m_colorShown = false;
};
