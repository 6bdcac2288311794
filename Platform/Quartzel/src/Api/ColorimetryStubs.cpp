// Colour-space definitions, conversions, illuminants, colour differences, CCT and lux not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

// This function and the ones down to QuvConvertSpectralToXyz have the same names and parameters as
// those in ColorimetryApi.cpp, so a program can link only one of the two definitions. With no
// status parameter here, the null handle is the only sign a caller gets.
QuvColorSpaceDefinitionRef QuvCreate_sRGB_ColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreateD502degLabColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreateD502degXYZColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Visual_ColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Type1_ColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Type2_ColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_A_ColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_M_ColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_T_ColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_E_ColorSpaceDefinition(void) noexcept
{
    return {};
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_I_ColorSpaceDefinition(void) noexcept
{
    return {};
}

// Unlike the fixed creators above, this one has a status parameter, so the caller can tell why the
// handle is null.
QuvColorSpaceDefinitionRef QuvCreateColorSpaceWithSpaceIllumAndObserver(QuvColorSpace, QuvIlluminantRef, QuvObserverType, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorSpaceDefinitionRef>(status);
}

// Neither handle is looked at, so even a null definition gets the same answer, and nothing is
// changed.
void QuvSetColorSpaceDefinitionIlluminant(QuvColorSpaceDefinitionRef, QuvIlluminantRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvSetColorSpaceDefinitionObserverCurve(QuvColorSpaceDefinitionRef, QuvObserverType, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// Does nothing, which fits the creators above: they hand out only null handles, so there is no
// reference to give back.
void QuvColorSpaceDefinitionRelease(QuvColorSpaceDefinitionRef) noexcept
{
}

QuvColorRef QuvConvertColor(QuvColorRef, QuvColorSpace, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

QuvColorRef QuvConvertColorWithColorSpaceDefinition(QuvColorRef, QuvColorSpaceDefinitionRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

// The null result stands for the whole array. A caller must look at the status before indexing it
// with the count it passed in.
QuvColorRef* QuvConvertColorsWithColorSpaceDefinition(const QuvColorRef*, int, QuvColorSpaceDefinitionRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvColorRef* QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(const QuvColorRef*, int, QuvIlluminantRef, QuvColorSpaceDefinitionRef, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvColorRef* QuvConvertDisplayMeasurmentsToD50Lab(const QuvColorRef*, int, QuvColorRef, const double*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

// The samples are not read, so neither the band count nor the measurement type is checked here.
QuvColorRef QuvConvertSpectralToXyz(const double*, int, QuvMeasurementType, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

// This and the next three creators answer null, so the illuminant calls further down have no real
// handle to work on.
QuvIlluminantRef QuvIlluminantCreateForStandard(QuvIlluminantType, KZRStatus* status) noexcept
{
    return notImplemented<QuvIlluminantRef>(status);
}

QuvIlluminantRef QuvIlluminantCreateForDaylight(double, KZRStatus* status) noexcept
{
    return notImplemented<QuvIlluminantRef>(status);
}

QuvIlluminantRef QuvIlluminantCreateForTungsten(double, KZRStatus* status) noexcept
{
    return notImplemented<QuvIlluminantRef>(status);
}

QuvIlluminantRef QuvIlluminantCreateForCustom(QuvColorRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvIlluminantRef>(status);
}

// The name is not stored, and QuvIlluminantGetName answers null whatever was set before.
void QuvIlluminantSetName(QuvIlluminantRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvUniStringRef QuvIlluminantGetName(QuvIlluminantRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

// The one stub whose value is neither null nor zero. The status is written first and -1 is
// returned separately, so the answer cannot be mistaken for a type with code 0.
QuvIlluminantType QuvIlluminantGetType(QuvIlluminantRef, KZRStatus* status) noexcept
{
    notImplemented(status);
    return -1;
}

// Zero is no colour temperature a light could have, but the status is the proper sign; the number
// must not go into further calculations.
double QuvIlluminantGetCCT(QuvIlluminantRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

QuvColorRef QuvIlluminantGetIlluminantCurve(QuvIlluminantRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

// The three numbers are ignored, so no range or step is checked, and no curve is made.
QuvColorRef QuvComputeIlluminantCurve(QuvIlluminantRef, double, double, double, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

QuvColorRef QuvComputeIlluminantXYZ(QuvIlluminantRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

QuvColorRef QuvComputeIlluminantYxy(QuvIlluminantRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

// Nothing to free: the illuminant creators in this file and
// QuvViewingEnvironmentCreateIlluminantCopy give out only null.
void QuvIlluminantRelease(QuvIlluminantRef) noexcept
{
}

QuvViewingEnvironmentRef QuvViewingEnvironmentCreateWithIlluminant(QuvIlluminantRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvViewingEnvironmentRef>(status);
}

QuvIlluminantRef QuvViewingEnvironmentCreateIlluminantCopy(QuvViewingEnvironmentRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvIlluminantRef>(status);
}

// Empty for the same reason: QuvViewingEnvironmentCreateWithIlluminant never makes an object here.
void QuvViewingEnvironmentRelease(QuvViewingEnvironmentRef) noexcept
{
}

// The zero returned here, and by the three formulas that follow, would read as a perfect match
// between two colours. Callers that compare the result with a tolerance have to check the status
// first, or every pair would pass.
double QuvCalculateDeltaE(QuvColorRef, QuvColorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvCalculateDeltaE94WithLch(QuvColorRef, QuvColorRef, double, double, double, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvCalculateDeltaECMC(QuvColorRef, QuvColorRef, double, double, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvCalculateDeltaE2000(QuvColorRef, QuvColorRef, double, double, double, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

// The pointer is not read, here or in the other calls below that take raw samples, so a null or
// short array makes no difference to the answer.
double QuvGetColorTempFromXYZ(const double*, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvGetColorTempFromSpectralEmissive(QuvColorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvGetColorTempFromSpectralReflectance(const double*, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvGetCRIFromSpectral(const double*, int, int, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

// A zero would read as darkness, so only the status tells this answer from a real measurement.
double QuvGetLUXFromSpectral(const double*, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvGetLUXFromEmissiveSpectral31Or36(const double*, int, int, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}
