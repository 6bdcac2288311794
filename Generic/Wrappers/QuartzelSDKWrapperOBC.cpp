/*
 * Supplies the engine with OBC data in two separate ways. createPrinterProfileParams() adds gray
 * patches, M0 and M2 chart measurements and custom attributes to plain printer parameters, and
 * returns a handle that the caller must release, or null after logging the failure.
 * getOBCCorrectedMeasurements() has the engine compute corrected values and returns them as M2
 * measurements on copies of the measured patches. The helpers collect colour handles in parallel
 * arrays, where one index stands for the same patch throughout.
 */
#include "QuartzelSDKWrapper.h"

#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "PatchVec.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"

#include <QVector>

namespace {

using ColorArray = QVector<_QuvColor*>;

const QString obcFailurePrefix = QStringLiteral("QuartzelSDKWrapper::createPrinterProfileParams(): ");
const QString correctionPrefix = QStringLiteral("QuartzelSDKWrapper::getOBCCorrectedMeasurements(): ");

// The location is put into the text because the handler in createPrinterProfileParams() logs the
// text alone.
[[noreturn]] void throwFailure(const QString& location, const QString& text)
{
    throw Exception(QStringLiteral("%1 -> %2").arg(location, text));
}

// The engine handle of a patch's measured value under the condition, in a
// print-measurement colour space.
_QuvColor* printMeasurement(const Quvx::Patch& patch, eIlluminationMode condition, const QString& location,
                            const QString& lookupText, const QString& valueText)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured)
        throwFailure(location, lookupText);
    Quvx::ColorValue* value = nullptr;
    // The search is limited to the print-measurement colour spaces, whereas firstMeasurements()
    // takes the first value without naming a space.
    if (!measured->color().findColorValue(Quvx::ColorValue::printMeasurementColorSpaces(), value) || !value)
        throwFailure(location, valueText);
    // Handles from quvUpdate() are not released in this code, so treat them as borrowed and keep
    // the patches alive while the arrays are in use.
    return value->quvUpdate();
}

// The first value of every patch's measured colour under the condition.
bool firstMeasurements(QList<Quvx::Patch>& patches, eIlluminationMode condition, ColorArray& out)
{
    // The const view keeps the loop from detaching the shared list and copying its patches.
    for (const Quvx::Patch& patch : qAsConst(patches)) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        // On failure out may already hold the handles of earlier patches, so the caller must
        // discard it.
        if (!patch.measuredColor(condition, measured) || !measured || !measured->color().colorValue(value) || !value)
            return false;
        out.append(value->quvUpdate());
    }
    return true;
}

// Each gray patch needs a target and both an M0 and an M2 measurement; one that is lacking throws,
// so the three arrays have equal length when the engine gets them.
void setGrayPatches(QuvProfileOBCParamsRef obc, const QList<Quvx::Patch>& grays)
{
    ColorArray targets, m0, m2;
    for (const Quvx::Patch& patch : grays) {
        Quvx::ColorValue* target = nullptr;
        if (!patch.targetColor(target) || !target)
            throwFailure(LOG_LOCATION, obcFailurePrefix + QStringLiteral("targetColor() failed."));
        targets.append(target->quvUpdate());
        m0.append(printMeasurement(patch, ILLUMINATION_M0, LOG_LOCATION, obcFailurePrefix + "gray M0 lookup failed.",
                                   obcFailurePrefix + "gray M0 colorValue failed."));
        m2.append(printMeasurement(patch, ILLUMINATION_M2, LOG_LOCATION, obcFailurePrefix + "gray M2 lookup failed.",
                                   obcFailurePrefix + "gray M2 colorValue failed."));
    }
    KZRStatus status = KZR_SUCCESS;
    // The engine takes M2 before M0 here, the reverse of the call in setMeasuredSpectra(). Both
    // arrays have the same type, so the compiler would not notice a swap.
    QuvProfileOBCParamsSetGrayPatches(obc, targets.constData(), m2.constData(), m0.constData(), targets.size(), &status);
    if (status != KZR_SUCCESS)
        throwFailure(LOG_LOCATION, obcFailurePrefix + QStringLiteral("QuvProfileOBCParamsSetGrayPatches() failed. Error=%1")
                                                   .arg(status));
}

void setMeasuredSpectra(QuvProfileOBCParamsRef obc, const QList<Quvx::Patch>& chart)
{
    ColorArray m0, m2;
    for (const Quvx::Patch& patch : chart) {
        m0.append(printMeasurement(patch, ILLUMINATION_M0, LOG_LOCATION, obcFailurePrefix + "M0 lookup failed.",
                                   obcFailurePrefix + "M0 colorValue failed."));
        m2.append(printMeasurement(patch, ILLUMINATION_M2, LOG_LOCATION, obcFailurePrefix + "M2 failed.",
                                   obcFailurePrefix + "M2 colorValue failed."));
    }
    KZRStatus status = KZR_SUCCESS;
    // M0 comes first in this call. One size serves both arrays, as the loop adds to each of them
    // or throws.
    QuvProfileOBCParamsSetMeasuredUVSpectrals(obc, m0.constData(), m2.constData(), m0.size(), &status);
    if (status != KZR_SUCCESS)
        throwFailure(LOG_LOCATION,
              obcFailurePrefix + QStringLiteral("QuvProfileOBCParamsSetMeasuredUVSpectrals() failed. Error=%1").arg(status));
}

void setObcAttributes(QuvProfileOBCParamsRef obc, const OBCInfo& info)
{
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
    if (map && status == KZR_SUCCESS) {
        QuartzelUtilities::qMapToNameValueMap(map, info.toAttributeMap());
        QuvProfileOBCParamsSetOBCCustomAttributes(obc, map, &status);
    }
    // The map is released before the status is checked, because throwing first would skip the
    // release.
    if (map)
        QuvNameValueMapRelease(map);
    if (status != KZR_SUCCESS)
        throwFailure(LOG_LOCATION,
              QStringLiteral("Failed to set obc custom attributes in the obc params ref. Error Code: %1").arg(status));
}

}

QuvProfilePrinterParamsRef QuartzelSDKWrapper::createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                                          const ViewingIlluminant& illuminant,
                                                                          const TestChartInfo& chart,
                                                                          const OBCInfo& obcInfo)
{
    // The empty map means that no extra attributes are added.
    return createPrinterProfileParams(settings, illuminant, chart, obcInfo, QMap<QString, QString>());
}

QuvProfilePrinterParamsRef QuartzelSDKWrapper::createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                                          const ViewingIlluminant& illuminant,
                                                                          const TestChartInfo& chart,
                                                                          const OBCInfo& obcInfo,
                                                                          const QMap<QString, QString>& attributes)
{
    // Both handles start as null outside the try block, so the cleanup at the end can tell which
    // of them were created.
    QuvProfilePrinterParamsRef params = nullptr;
    QuvProfileOBCParamsRef obc = nullptr;
    try {
        // This calls the overload without OBC data, which makes the plain parameters that the
        // steps below extend.
        params = createPrinterProfileParams(settings, illuminant, chart, attributes);
        if (!params)
            throwFailure(LOG_LOCATION, QStringLiteral("Failed to create profile params ref from profile setting."));
        KZRStatus status = KZR_SUCCESS;
        obc = QuvProfileOBCParamsCreate(&status);
        if (!obc || status != KZR_SUCCESS)
            throwFailure(LOG_LOCATION, QStringLiteral("Failed to create OBC Params Ref. Error Code: %1").arg(status));
        const QList<Quvx::Patch> grays = obcInfo.patches();
        // Gray patches are optional: with none, the chart measurements alone are passed on.
        if (!grays.isEmpty())
            setGrayPatches(obc, grays);
        QList<Quvx::Patch> patches = chart.patches();
        // A chart without both conditions is not an error. The parameters are then returned
        // without OBC data, and gray patches set above are dropped along with obc.
        if (Quvx::PatchVec(patches).hasMeasurementConditions({ILLUMINATION_M0, ILLUMINATION_M2})) {
            setMeasuredSpectra(obc, patches);
            setObcAttributes(obc, obcInfo);
            // The printer parameters keep their own copy.
            QuvProfilePrinterParamsSetOBCParams(params, obc, &status);
            if (status != KZR_SUCCESS)
                throwFailure(LOG_LOCATION,
                      QStringLiteral("Failed to set obc params ref in the profile params ref. Error Code: %1").arg(status));
        }
        QuvProfileOBCParamsRelease(obc);
        return params;
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown error in createPrinterProfileParams"));
    }
    // Reached only after a caught failure. Parameters that were already complete are released too,
    // so the caller never gets a half-extended handle.
    if (obc)
        QuvProfileOBCParamsRelease(obc);
    if (params)
        QuvProfilePrinterParamsRelease(params);
    return nullptr;
}

// Returns the engine's corrected values as new patches. The steps run from extraction through the
// engine call to copying, and corrected is assigned only after the last one succeeds.
bool QuartzelSDKWrapper::getOBCCorrectedMeasurements(QList<Quvx::Patch>& measured, QList<Quvx::Patch>& grays,
                                                     const int* grayStandardIndices, int indexCount,
                                                     QList<Quvx::Patch>& corrected)
{
    // The location is a parameter so that the log names the failing check and not this lambda.
    auto fail = [](const QString& location, const QString& text) {
        Logger::mainLog()->error(location, correctionPrefix + text);
        return false;
    };
    ColorArray m0, m2, grayValues;
    if (!firstMeasurements(measured, ILLUMINATION_M0, m0))
        return fail(LOG_LOCATION, QStringLiteral("Error extracting M0 measurements."));
    if (!firstMeasurements(measured, ILLUMINATION_M2, m2))
        return fail(LOG_LOCATION, QStringLiteral("Error extracting M2 measurements."));
    // An empty result counts as a failure too, so the engine gets at least one gray value.
    if (!Quvx::PatchVec(grays).quvCombineMeasurements(grayValues) || grayValues.isEmpty())
        return fail(LOG_LOCATION, QStringLiteral("Error combining gray measurements."));
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    // firstMeasurements() adds one handle per patch or fails, so m0 and m2 both have
    // measured.size() entries, as this call expects.
    QuvColorRef* values =
        QuvOpticalBrightenerSpectralValuesCreate(m0.constData(), m2.constData(), measured.size(), grays.size(),
                                                 grayValues.constData(), &count, grayStandardIndices, indexCount, &status);
    if (!values || status != KZR_SUCCESS) {
        // The engine may return an array along with an error status, and it has to be released in
        // that case too.
        if (values)
            QuvReleaseChart(values, count);
        return fail(LOG_LOCATION,
                    QStringLiteral("QuvOpticalBrightenerSpectralValuesCreate() failed. Error Code: %1").arg(status));
    }
    QList<Quvx::Patch> copies;
    Quvx::PatchVec copied(copies);
    copied.copyPatches(measured);
    // The old measurements are cleared so that the copies carry just the corrected M2 values and
    // no leftovers from the originals.
    copied.clearMeasurements();
    const bool set = copied.quvSetMeasurements(ILLUMINATION_M2, values, (unsigned long)count);
    // Released before the result is tested, so the failure return below does not have to do it.
    QuvReleaseChart(values, count);
    if (!set)
        return fail(LOG_LOCATION, QStringLiteral("Error extracting corrected measurements."));
    corrected = copies;
    return true;
}
