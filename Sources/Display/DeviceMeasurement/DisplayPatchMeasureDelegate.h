#pragma once

#include <QObject>
#include <QString>

namespace Quvx {
class MeasuredColorValue;
class YxyColorValue;
}

// Tells a single-measurement widget what one patch measurement is for:
// white point or luminance, which readings are acceptable, the texts and
// patch colour it shows, whether it may offer Save As..., and where a kept
// value goes (sgKeepMeasurement).
class DisplayPatchMeasureDelegate : public QObject
{
    Q_OBJECT
public:
    DisplayPatchMeasureDelegate();
    ~DisplayPatchMeasureDelegate() override;

    virtual bool isLuminanceMeasurement() = 0;
    // Also decides where the settings page puts the instrument's status.
    virtual bool isWhiteMeasurement() = 0;
    virtual bool isValidMeasurement(const Quvx::YxyColorValue& measured) = 0;

    // Hands a kept measurement on.
    void keepMeasurement(Quvx::MeasuredColorValue& measured);

    // Empty texts keep the widget's own; an empty colour means white.
    QString patchButtonText;
    QString instructionText;
    QString patchColor;
    bool saveAllowed = true;

signals:
    void sgKeepMeasurement(Quvx::MeasuredColorValue& mc);
};
