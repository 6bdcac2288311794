/*
 * Writes display profile options and display measurements as CxF text. Options are written with
 * the hardware calibration flag switched off for the duration of the call. For measurements, up to
 * two patch sets are gathered into colour arrays and marshaled by a single engine call, after
 * which the engine strings are released. Both methods return an empty string when no text could be
 * made.
 */
#include "CxfWrapper.h"

#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "PatchVec.h"

namespace {

// Gives the engine a null pointer instead of the address of an empty vector, which is how a set
// without values is passed.
const QuvColorRef* arrayOrNull(const QVector<_QuvColor*>& colors)
{
    return colors.isEmpty() ? nullptr : colors.constData();
}

// Targets, and emissive XYZ values when the set is complete (or a failure
// with "%1 -> Error marshaling display <which> ... data to cxf.").
void collectDisplaySet(Quvx::PatchList_t& set, bool complete, const QString& which, QVector<_QuvColor*>& targets,
                       QVector<_QuvColor*>& values)
{
    // Targets are required even when the set is incomplete. Values are fetched only for a complete
    // set, so values stays empty otherwise and its size can differ from that of targets.
    Quvx::PatchVec patches(set);
    if (!patches.quvTargets(targets)) {
        throw Exception(
            QStringLiteral("%1 -> Error marshaling display %2 target data to cxf.").arg(LOG_LOCATION, which));
    }
    if (complete && !patches.quvMeasurements(ILLUMINATION_EMISSIVE, kQuvColorSpace_XYZ, values)) {
        throw Exception(QStringLiteral("%1 -> Error marshaling display %2 emissive measurement data to cxf.")
                            .arg(LOG_LOCATION, which));
    }
}

}

QString CxfWrapper::displayProfileOptionsToCxf(DisplayProfileOptionsInfo& options, int workflowType)
{
    // The flag is saved and cleared because the parameters are built from the options, and it is
    // put back afterwards so that the caller's object ends up unchanged. The restore also runs
    // when no parameters could be created.
    const bool linearLuts = options.hardwareCalibrated();
    options.setHardwareCalibrated(false);
    QString text;
    if (QuvProfileDisplayParamsRef params = options.createDocumentDisplayParams(workflowType)) {
        text = profileParamsToCxf(params);
        QuvProfileDisplayParamsRelease(params);
    }
    options.setHardwareCalibrated(linearLuts);
    return text;
}

QString CxfWrapper::serializeDisplayMeasurementsToCxf(DisplayMeasurementInfo& store, QuvProfileParamsRef params)
{
    QString result;
    // Both strings are declared outside the try block so that the cleanup at the end can release
    // them after success and after an exception.
    QuvUniStringRef error = nullptr;
    QuvUniStringRef text = nullptr;
    try {
        QVector<_QuvColor*> firstTargets, firstValues, secondTargets, secondValues;
        Quvx::PatchList_t& first = store.displayMeasurements(0);
        collectDisplaySet(first, store.hasCompleteMeasurements(0), QStringLiteral("first"), firstTargets, firstValues);
        // The second set is written only when complete. Otherwise its arrays stay empty and the
        // engine gets a count of 0 with null pointers.
        if (store.hasCompleteMeasurements(1)) {
            collectDisplaySet(store.displayMeasurements(1), true, QStringLiteral("second"), secondTargets,
                              secondValues);
        }
        const EngineString empty{QString()};
        error = empty.createUniString();
        KZRStatus status = KZR_SUCCESS;
        // The counts come from the targets, not from the values. An incomplete first set of 24
        // patches is passed as 24 targets with a null value array.
        text = QuvDisplayDataMarshalToCxf3(firstTargets.size(), arrayOrNull(firstValues), arrayOrNull(firstTargets),
                                           secondTargets.size(), arrayOrNull(secondValues), arrayOrNull(secondTargets),
                                           params, &error, &status);
        if (!text || status != KZR_SUCCESS) {
            throw Exception(QStringLiteral("%1 -> Error marshaling display measurement data to cxf.\n  Error code: "
                                           "%2\n  CxF error: %3")
                                .arg(LOG_LOCATION)
                                .arg(static_cast<int>(status))
                                .arg(EngineString(error).text()));
        }
        result = EngineString(text).text();
    } catch (const Exception& failure) {
        Logger::displayInfo(failure.text());
    } catch (...) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unexpected error marshaling display measurement data."));
    }
    if (error)
        QuvUniStringRelease(error);
    if (text)
        QuvUniStringRelease(text);
    return result;
}
