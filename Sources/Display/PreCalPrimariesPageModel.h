#pragma once

#include "Patch.h"
#include "PreCalibrationPageModel.h"

#include <QColor>
#include <QList>
#include <QObject>

class DisplayProfileOptionsInfo;
class PreCalBaseModel;

namespace Quvx {
class MeasuredColorValue;
class XYZColorValue;
}

// The loop of the white point and brightness pages: red, green and blue once
// (then the computation takes them as the display's primaries and Next is
// enabled), then white again and again, each white evaluated.
class PreCalPrimariesPageModel : public QObject, public PreCalibrationPageModel
{
    Q_OBJECT
public:
    PreCalPrimariesPageModel(DisplayProfileOptionsInfo* options, PreCalBaseModel* computation,
                             const QList<Quvx::Patch>& primaries, const QString& primariesBanner);

    int displayIndex() const override;
    QColor currentPatchColor() const override;
    // Stores the measurement of the current patch; true: measure the next.
    bool addMeasurement(const Quvx::MeasuredColorValue& measured) override;

    int index() const { return m_index; }
    const Quvx::Patch& whitePatch() const { return m_white; }
    const QList<Quvx::Patch>& primaries() const { return m_primaries; }

signals:
    void sgEnableNextButton(bool bEnable);

public slots:
    virtual bool onMeasurementThreadFinished();

protected:
    static constexpr int WhiteIndex = 3;

    // After each white measurement.
    virtual void evaluateWhite() = 0;
    // The white's emissive measurement and its XYZ value; false without them.
    bool measuredWhite(Quvx::MeasuredColorValue*& measured, Quvx::XYZColorValue*& xyz) const;
    void restart() { m_index = 0; }
    DisplayProfileOptionsInfo* options() const { return m_options; }

private:
    DisplayProfileOptionsInfo* m_options;
    PreCalBaseModel* m_computation;
    QString m_primariesBanner;
    int m_index = 0;
    Quvx::Patch m_white;
    QList<Quvx::Patch> m_primaries;
};
