#include "LuminanceSourceTypes.h"

#include "EditionFacts.h"
#include "Utilities.h"

ChoiceList LuminanceSourceTypes::luminanceTargets()
{
    const QString candelas = QStringLiteral("cd/m") + superscriptTwo;
    ChoiceList targets{{Luminance80, QStringLiteral("  80 ") + candelas},
                       {Luminance100, QStringLiteral("100 ") + candelas},
                       {Luminance120, QStringLiteral("120 ") + candelas}};
    if (!EditionFacts::instance()->drawsPatchOverlay()) {
        targets.append({Luminance160, QStringLiteral("160 ") + candelas + QStringLiteral(" (ISO 3664 condition P2)")});
        targets.append({Luminance250, QStringLiteral("250 ") + candelas});
    }
    targets.append({-1, QStringLiteral("-")});
    targets.append({LuminanceNative, QObject::tr("Native")});
    targets.append({-1, QStringLiteral("-")});
    targets.append({LuminanceCustom, QObject::tr("Custom...")});
    return targets;
}

ChoiceList LuminanceSourceTypes::luminanceChoices(bool hasSavedMeasurements, bool hasMeasurement, bool basicMode)
{
    ChoiceList choices = luminanceTargets();
    appendSourceChoices(choices, LuminanceSaved, hasSavedMeasurements && !basicMode, hasMeasurement);
    return choices;
}
