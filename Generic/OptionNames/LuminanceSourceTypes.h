#pragma once

#include "DisplayOptionNames.h"

#include <QObject>

// The luminance choices of the display profile options.
class LuminanceSourceTypes : public QObject
{
    Q_OBJECT
public:
    // The cd/m2 targets, "Native" and "Custom..."; the 160 and 250 cd/m2
    // targets only when the edition draws no patch overlay.
    static ChoiceList luminanceTargets();
    // The targets with the source entries: "Saved..." (not in basic mode),
    // "Measure..." and, with a measurement at hand, "From Measurement".
    ChoiceList luminanceChoices(bool hasSavedMeasurements, bool hasMeasurement, bool basicMode);
};
