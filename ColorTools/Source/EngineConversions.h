#pragma once

#include "EngineHandles.h"

#include <QString>
#include <QVector>

class LightingInfo;
class ViewingIlluminant;

namespace Quvx {

class LabColorValue;

// What a conversion to D50 Lab under a viewing illuminant needs: the D50,
// 2-degree Lab definition and the engine illuminant of the viewing light.
struct ViewingConversion
{
    EngineDefinition definition;
    EngineIlluminant source;

    // Made from the lighting's illuminant by its kind: a standard
    // illuminant, daylight of a temperature or a measured spectrum (named
    // after the viewing illuminant). False after a logged failure; operation
    // starts the failure texts ("XYZColorValue::convertTo(): ").
    bool prepare(const LightingInfo& lighting, const QString& operation);
};

// D50 Lab of one display measurement relative to the display's absolute
// white, with an optional 3x3 adaptation matrix (nine values or none).
bool displayMeasurementToD50(QuvColorRef color, QuvColorRef white, const QVector<double>& matrix, LabColorValue& lab);

// One colour converted with a definition, adapted from a source illuminant
// when one is given; null with the status on failure. The caller releases it.
QuvColorRef convertOneColor(QuvColorRef color, QuvColorSpaceDefinitionRef definition, QuvIlluminantRef source,
                            int adaptation, KZRStatus& status);

}
