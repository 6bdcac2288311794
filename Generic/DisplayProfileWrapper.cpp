/*
 * Wraps the engine's C interface for display profiles and turns its status codes into a bool, a
 * null handle or an empty list. A handle from createProfileObject is passed back into the other
 * calls: previewTargets or optimizedTargets gives the patches to measure, setPatches and
 * addFlareMeasurements return the readings, then buildProfile and saveProfile finish the job. The
 * class keeps no state of its own, so the handle carries everything between calls until
 * releaseProfileObject. setProfileObjectMeasurements does the feeding step for a whole measurement
 * store, on the object held by the options record.
 */
#include "DisplayProfileWrapper.h"

#include "ColorValue.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "EngineString.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PatchVec.h"
#include "SpectralColorValue.h"

namespace DisplayProfileWrapperDetail {

const QString BadParameters = QStringLiteral("Bad Parameters.");

// The L*a*b* a colour target asks for: its spectrum under D50, or its L*a*b*.
enum class TargetLab { Found, ConversionFailed, Missing };

// The spectral target wins when a patch has both kinds. A failed conversion is final: the patch's
// own L*a*b* target is not tried instead. lab is meaningful only when Found is returned.
TargetLab targetLabOf(const Quvx::Patch& patch, Quvx::LabColorValue& lab)
{
    Quvx::ColorValue* target = nullptr;
    if (patch.targetColor(kQuvColorSpace_Spectral, target) && target) {
        auto* spectrum = static_cast<Quvx::SpectralColorValue*>(target);
        // A spectrum has no L*a*b* until an illuminant and an observer are fixed; D50 with the
        // 2-degree observer is the usual graphic-arts pair.
        return spectrum->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg) ? TargetLab::Found
                                                                                         : TargetLab::ConversionFailed;
    }
    if (patch.targetColor(kQuvColorSpace_Lab, target) && target) {
        lab = static_cast<_QuvColor*>(*target);
        return TargetLab::Found;
    }
    return TargetLab::Missing;
}

}

using namespace DisplayProfileWrapperDetail;

// The caller owns the returned handle and ends it with releaseProfileObject.
QuvDisplayProfileObjectRef DisplayProfileWrapper::createProfileObject(QuvProfileDisplayParamsRef params)
{
    if (!params) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Cannot init display profile object with NULL params reference."));
        return nullptr;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvDisplayProfileObjectRef object = QuvDisplayProfileObjectRefCreate(params, &status);
    if (object && status == KZR_SUCCESS)
        return object;
    // The engine may hand back an object together with an error status. It is released here
    // because the caller receives nullptr and could not do so.
    QuvDisplayProfileObjectRefRelease(object);
    Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to init display profile object. Error Code: %1").arg(status));
    return nullptr;
}

// The engine is asked only when both handles are non-null; a null handle and an engine refusal are
// logged with the same text.
bool DisplayProfileWrapper::modifyParameters(QuvDisplayProfileObjectRef object, QuvProfileDisplayParamsRef params)
{
    if (object && params && QuvDisplayProfileObjectModifyParameters(object, params) == KZR_SUCCESS)
        return true;
    Logger::displayError(LOG_LOCATION, BadParameters);
    return false;
}

void DisplayProfileWrapper::releaseProfileObject(QuvDisplayProfileObjectRef object)
{
    QuvDisplayProfileObjectRefRelease(object);
}

bool DisplayProfileWrapper::previewTargets(QuvDisplayProfileObjectRef object, bool optimisationSet,
                                           QList<Quvx::Patch>& out)
{
    if (!object) {
        Logger::displayError(LOG_LOCATION, BadParameters);
        return false;
    }
    // Starts at -1 so that a call that leaves the count unset is caught by the test below even if
    // the status reads as success.
    int count = -1;
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* colors = QuvDisplayProfileObjectGetTargetPreview(object, &count, optimisationSet, &status);
    if (count < 0 || status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get display target. Error Code: %1").arg(status));
        return false;
    }
    if (!colors)
        return false;
    if (!Quvx::PatchVec(out).quvAddTargets(colors, static_cast<unsigned long>(count))) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed append display target"));
        return false;
    }
    return true;
}

// Turns every patch into L*a*b* first, then lets the engine map the whole set in one call. A
// single patch without a usable target ends the request with an empty list before the engine is
// asked.
QList<Quvx::Patch> DisplayProfileWrapper::optimizedTargets(QuvDisplayProfileObjectRef object,
                                                           const QList<Quvx::Patch>& patches)
{
    QList<Quvx::Patch> result;
    if (!object) {
        Logger::displayError(LOG_LOCATION, BadParameters);
        return result;
    }
    QList<Quvx::LabColorValue> labs;
    for (const Quvx::Patch& patch : patches) {
        Quvx::LabColorValue lab;
        const TargetLab found = targetLabOf(patch, lab);
        if (found == TargetLab::ConversionFailed) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("Error converting spectral to labs"));
            return result;
        }
        if (found == TargetLab::Missing) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("No Measurement data available in measurement patches"));
            return result;
        }
        labs.append(lab);
    }
    // The handles are collected in a second loop, when labs has its final size, because a list
    // that is still growing may move its elements.
    QVector<QuvColorRef> colors;
    for (Quvx::LabColorValue& lab : labs)
        colors.append(lab);
    // The engine call reports no length, so this count also serves as the length of the returned
    // array: 24 patches in means 24 targets read back.
    const int count = colors.size();
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* targets = QuvDisplayProfileObjectGetTargetForColors(object, colors.constData(), count, &status);
    if (count < 0 || status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("Failed to get optimized display target. Error Code: %1").arg(status));
        return result;
    }
    if (!Quvx::PatchVec(result).quvAddTargets(targets, static_cast<unsigned long>(count)))
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error adding optimize display target colors"));
    return result;
}

// Both colour lists are gathered before the engine is called, so a set lacking RGB targets or
// emissive measurements leaves the engine object as it was.
bool DisplayProfileWrapper::setPatches(QuvDisplayProfileObjectRef object, int, QList<Quvx::Patch>& patches)
{
    if (!object || patches.isEmpty()) {
        Logger::displayError(LOG_LOCATION, BadParameters);
        return false;
    }
    Quvx::PatchVec vec(patches);
    QVector<_QuvColor*> targets;
    if (!vec.quvTargets(kQuvColorSpace_RGB, targets)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("No RGB data available in patch list patches"));
        return false;
    }
    QVector<_QuvColor*> measured;
    if (!vec.quvMeasurements(ILLUMINATION_EMISSIVE, Quvx::ColorValue::displayMeasurementColorSpaces(), measured)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("No XYZ or Spectral data available in measurement patches"));
        return false;
    }
    // One count covers both arrays, so entry i of targets and entry i of measured must belong to
    // the same patch.
    const KZRStatus status = QuvDiplayProfileObjectSetPatches(object, targets.constData(), measured.constData(),
                                                              patches.size());
    if (status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("QuvDiplayProfileObjectSetPatches returned error code: %1").arg(status));
        return false;
    }
    return true;
}

// All or nothing: one null reading, or one without a display measurement colour, refuses the whole
// list before the engine sees any of it.
bool DisplayProfileWrapper::addFlareMeasurements(QuvDisplayProfileObjectRef object, int,
                                                 const QVector<Quvx::MeasuredColorValue*>& flare, double lux)
{
    if (!object || flare.isEmpty()) {
        Logger::displayError(LOG_LOCATION, BadParameters);
        return false;
    }
    QVector<QuvColorRef> colors;
    for (Quvx::MeasuredColorValue* value : flare) {
        Quvx::ColorValue* found = nullptr;
        if (!value || !value->color().findColorValue(Quvx::ColorValue::displayMeasurementColorSpaces(), found)
            || !found) {
            Logger::displayError(
                LOG_LOCATION,
                QStringLiteral("QuvDiplayProfileObjectAddFlareMeasurements: Not XYZ or Spectral flare measurement found"));
            return false;
        }
        colors.append(*found);
    }
    const KZRStatus status = QuvDiplayProfileObjectAddFlareMeasurements(object, colors.constData(), colors.size(), lux);
    if (status != KZR_SUCCESS) {
        Logger::displayError(
            LOG_LOCATION, QStringLiteral("QuvDiplayProfileObjectAddFlareMeasurements returned error code: %1").arg(status));
        return false;
    }
    return true;
}

// Works on what setPatches and addFlareMeasurements have put into the object, so it belongs after
// them and before saveProfile.
bool DisplayProfileWrapper::buildProfile(QuvDisplayProfileObjectRef object)
{
    if (!object) {
        Logger::displayError(LOG_LOCATION, BadParameters);
        return false;
    }
    const KZRStatus status = QuvDiplayProfileObjectBuildProfile(object);
    if (status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("QuvDiplayProfileObjectBuildProfile returned Error Code: %1").arg(status));
        return false;
    }
    return true;
}

bool DisplayProfileWrapper::saveProfile(QuvDisplayProfileObjectRef object, const QString& outputPath,
                                        const QString& profileName)
{
    if (!object) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Bad Parameters. NULL Display profile object."));
        return false;
    }
    // Both engine strings are owned here and released at the single exit below; an early return in
    // between would leak them.
    QuvUniStringRef path = EngineString(outputPath).createUniString();
    QuvUniStringRef name = EngineString(profileName).createUniString();
    bool saved = false;
    if (!path || !name) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Bad Parameters"));
    } else {
        const KZRStatus status = QuvDisplayProfileObjectSaveProfile(object, path, name);
        saved = status == KZR_SUCCESS;
        if (!saved)
            Logger::displayError(LOG_LOCATION,
                                 QStringLiteral("QuvDisplayProfileObjectSaveProfile returned Error Code: %1").arg(status));
    }
    QuvUniStringRelease(path);
    QuvUniStringRelease(name);
    return saved;
}

// result must point to a double the engine can write; its content counts only when the call
// returns true.
bool DisplayProfileWrapper::targetLuminance(QuvDisplayProfileObjectRef object, double* result, double value)
{
    if (!object) {
        Logger::displayError(LOG_LOCATION, BadParameters);
        return false;
    }
    return QuvDisplayProfileObjectGetTargetLuminance(object, result, value) == KZR_SUCCESS;
}

bool DisplayProfileWrapper::setProfileObjectMeasurements(DisplayProfileOptionsInfo* options,
                                                         DisplayMeasurementInfo* store, int workflowType)
{
    if (!options || !store) {
        Logger::displayError(LOG_LOCATION, BadParameters);
        return false;
    }
    // Dropping the old object first makes the options record supply a new one, so readings from an
    // earlier call do not mix with these.
    options->releaseDisplayProfileObject();
    // Starts as true so that a store without a complete set still goes on to the flare step.
    bool result = true;
    for (int type : store->types()) {
        // A set that is still being measured is passed over and does not count as a failure.
        if (!store->hasCompleteMeasurements(type))
            continue;
        result = setPatches(options->displayProfileObject(workflowType), 0, store->displayMeasurements(type));
    }
    if (!result)
        return false;
    // The flare goes in after the patches, together with the ambient lux of the options; a store
    // without flare readings still succeeds.
    if (store->hasFlareMeasurements())
        result = addFlareMeasurements(options->displayProfileObject(workflowType), 0, store->flareMeasurements(),
                                      options->ambientLux());
    return result;
}
