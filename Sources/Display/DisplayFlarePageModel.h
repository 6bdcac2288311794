#pragma once

#include <QObject>
#include <QVector>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;

namespace Quvx {
class MeasuredColorValue;
}

// The flare page's model: collects five black readings taken away from the
// screen and, at the sixth, hands them with the ambient illuminance to the
// engine's display-profile object and to the measurement store, which keeps
// them from then on.
class DisplayFlarePageModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int MeasurementsPerRun = 5;

    DisplayFlarePageModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements);
    // Deletes the readings not handed on yet.
    ~DisplayFlarePageModel() override;

    // Starts a run; readings of an unfinished run are forgotten, not deleted.
    void reset();
    // True: measure again.
    bool addMeasurement(const Quvx::MeasuredColorValue& measured);
    int displayIndex() const;
    int count() const { return m_count; }
    const QVector<Quvx::MeasuredColorValue*>& measuredValues() const { return m_values; }

signals:
    void sgMeasureInProgress(int done, int total);
    void sgFlareMeasurementCompleted(bool success);

private:
    void finishRun();

    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
    QVector<Quvx::MeasuredColorValue*> m_values;
    int m_count = 0;
};
