/*
 * Wraps the engine's conversions so that the objects they create are released on success and
 * failure alike. ViewingConversion::prepare builds a Lab definition and a source illuminant, the
 * two handles convertOneColor takes for an adapted conversion. displayMeasurementToD50 is a
 * separate path that needs neither. Failures in prepare are logged, while convertOneColor reports
 * them only through its status.
 */
#include "EngineConversions.h"

#include "ColorToolsLog.h"
#include "EngineString.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "SpectralColorValue.h"
#include "ViewingIlluminant.h"

namespace Quvx {

namespace {

EngineIlluminant checked(QuvIlluminantRef illuminant, KZRStatus status, const QString& failure)
{
    // Ownership is taken before the test, so an illuminant refused because of its status is still
    // released on return.
    EngineIlluminant owner(illuminant);
    if (!owner || status != KZR_SUCCESS) {
        logError(LOG_LOCATION, failure);
        return EngineIlluminant();
    }
    return owner;
}

EngineIlluminant measuredIlluminant(const ViewingIlluminant& viewing, const QString& operation)
{
    SpectralColorValue spectrum(viewing.spectrum());
    KZRStatus status = KZR_SUCCESS;
    EngineIlluminant illuminant = checked(QuvIlluminantCreateForCustom(spectrum.quvUpdate(), &status), status,
                                          operation + QStringLiteral("QuvIlluminantCreateForCustom() failed"));
    if (illuminant) {
        EngineString name(viewing.name());
        QuvIlluminantSetName(illuminant.get(), name.uniString(), &status);
        // A name that cannot be set is logged only; the illuminant is returned and used all the
        // same.
        if (status != KZR_SUCCESS)
            logError(LOG_LOCATION, QString());
    }
    return illuminant;
}

EngineIlluminant sourceIlluminant(const ViewingIlluminant& viewing, const QString& operation)
{
    KZRStatus status = KZR_SUCCESS;
    // The kind decides which property of the viewing light is read: the type, the daylight
    // temperature or the spectrum. An unknown kind gives an empty owner, which makes prepare
    // return false.
    switch (viewing.kind()) {
    case ViewingIlluminant::StandardKind:
        return checked(QuvIlluminantCreateForStandard(viewing.illuminantType(), &status), status,
                       operation + QStringLiteral("QuvIlluminantCreateForStandard() failed"));
    case ViewingIlluminant::DaylightKind:
        return checked(QuvIlluminantCreateForDaylight(viewing.daylightTemperature(), &status), status,
                       operation + QStringLiteral("QuvIlluminantCreateForDaylight() failed"));
    case ViewingIlluminant::MeasuredKind:
        return measuredIlluminant(viewing, operation);
    default:
        logError(LOG_LOCATION, QStringLiteral("Unknown illuminant type"));
        return EngineIlluminant();
    }
}

}

bool ViewingConversion::prepare(const LightingInfo& lighting, const QString& operation)
{
    // Assigning to the members releases what an earlier call left in them, so prepare can be
    // called again. After a failure they may still hold handles, so callers must go by the return
    // value.
    definition = EngineDefinition(QuvCreateD502degLabColorSpaceDefinition());
    if (!definition) {
        logError(LOG_LOCATION, operation + QStringLiteral("QuvCreateD502degLabColorSpaceDefinition() failed."));
        return false;
    }
    const ViewingIlluminant viewing = lighting.illuminant();
    source = sourceIlluminant(viewing, operation);
    if (!source)
        return false;
    // The definition keeps D50: the result is always D50-relative Lab.
    KZRStatus status = KZR_SUCCESS;
    QuvSetColorSpaceDefinitionObserverCurve(definition.get(), kQuvObserver_CIE1931_2deg, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, operation + QStringLiteral("QuvSetColorSpaceDefinitionObserverCurve() failed."));
        return false;
    }
    return true;
}

QuvColorRef convertOneColor(QuvColorRef color, QuvColorSpaceDefinitionRef definition, QuvIlluminantRef source,
                            int adaptation, KZRStatus& status)
{
    status = KZR_SUCCESS;
    // The engine converts arrays, so the single colour is wrapped in an array of one. Without a
    // source illuminant the plain conversion runs and adaptation is ignored.
    QuvColorRef colors[1] = {color};
    QuvColorRef* converted =
        source ? QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(colors, 1, source, definition,
                                                                                 adaptation, &status)
               : QuvConvertColorsWithColorSpaceDefinition(colors, 1, definition, &status);
    const EngineColorArray results(converted, 1);
    if (status != KZR_SUCCESS || !results.first()) {
        // The engine may report success and still give no colour. The status is then changed, so
        // that a caller looking only at it sees the failure.
        if (status == KZR_SUCCESS)
            status = KZR_INVALID_HANDLE;
        return nullptr;
    }
    // A copy is returned because results gives the whole array back when the function ends. If
    // copying fails, the status tells.
    return QuvColorCopy(results.first(), &status);
}

bool displayMeasurementToD50(QuvColorRef color, QuvColorRef white, const QVector<double>& matrix, LabColorValue& lab)
{
    // The engine gets the matrix as a bare pointer without a length, so any size but nine is
    // refused here. An empty matrix is valid and is passed as null.
    if (!matrix.isEmpty() && matrix.size() != 9) {
        logError(LOG_LOCATION, QStringLiteral("Expected 9 matrix values, got %1.").arg(matrix.size()));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef colors[1] = {color};
    const EngineColorArray converted(
        QuvConvertDisplayMeasurmentsToD50Lab(colors, 1, white, matrix.isEmpty() ? nullptr : matrix.constData(), &status),
        1);
    // This failure is not logged, and lab keeps its old value.
    if (!converted.first() || status != KZR_SUCCESS)
        return false;
    // Must happen while converted still holds the array, because the colour goes back to the
    // engine with it.
    lab = converted.first();
    return true;
}

}
