/*
 * Creates an optimised printer profile from a reference profile and measurements of a chart.
 * optimizePrinterProfile finds out whether the reference is an OBC profile and lets
 * prepareOrdinaryRun or prepareOBCRun fill the target and measurement arrays: values of one
 * condition as measured, or M2 values corrected through the embedded greys. The engine takes both
 * arrays with a single count, so they must correspond entry by entry. The helpers report trouble
 * by throwing, and OptimizationObjects then releases whatever engine objects exist by that time.
 */
#include "QuartzelSDKWrapper.h"

#include "ColorValue.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "PatchVec.h"
#include "PrinterParamsTables.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"

#include <vector>

namespace {

using ColorArray = QVector<_QuvColor*>;

// The engine objects of one optimisation, released when the run ends.
struct OptimizationObjects
{
    // All handles start as null and are tested before release, so a run broken off at any step
    // releases just what it had created. The struct owns them and must not be copied, or they
    // would be released twice.
    QuvProfilePrinterParamsRef params = nullptr;
    QuvNameValueMapRef attributes = nullptr;
    QuvCxf3ProcessFileParamsRef processParams = nullptr;
    QuvDeviceProfileRef profile = nullptr;

    ~OptimizationObjects()
    {
        if (attributes)
            QuvNameValueMapRelease(attributes);
        if (processParams)
            QuvCxf3ProcessFileParamsRelease(processParams);
        if (profile)
            QuvDeviceProfileRelease(profile);
        if (params)
            QuvProfilePrinterParamsRelease(params);
    }
};

// The colours handed to the engine; the patches they point into live as long.
struct OptimizationColors
{
    // Stays empty in an ordinary run, whose arrays are collected from the patches given to
    // optimizePrinterProfile. In an OBC run both arrays are collected from this list, so it must
    // not change afterwards.
    QList<Quvx::Patch> corrected;
    ColorArray targets;
    ColorArray measured;
};

// The patch holds a print measurement under the condition.
bool hasMeasurement(const Quvx::Patch& patch, int condition)
{
    // Three things must hold: the patch answers for the condition, the entry is not null, and its
    // colour has a value in one of the print measurement spaces. The value found is not used
    // further.
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    return patch.measuredColor(static_cast<eIlluminationMode>(condition), measured) && measured
        && measured->color().findColorValue(Quvx::ColorValue::printMeasurementColorSpaces(), value);
}

void collectTargets(QList<Quvx::Patch>& patches, const TestChartInfo& chart, ColorArray& out)
{
    // The chart's colour space is translated into the engine's numbering before the targets are
    // asked for.
    if (!Quvx::PatchVec(patches).quvTargets(PrinterParamsTables::engineColorSpace(chart.colorSpace), out))
        throw Exception(QStringLiteral("QuartzelSDKWrapper::optimizePrinterProfile(): quvTargets() failed."));
}

void collectMeasurements(QList<Quvx::Patch>& patches, int condition, ColorArray& out)
{
    if (!Quvx::PatchVec(patches).quvMeasurements(static_cast<eIlluminationMode>(condition),
                                                 Quvx::ColorValue::printMeasurementColorSpaces(), out))
        throw Exception(QStringLiteral("QuartzelSDKWrapper::optimizePrinterProfile(): quvMeasurements() failed."));
}

// An ordinary profile is optimised with the measurements of its own condition.
void prepareOrdinaryRun(QuartzelSDKWrapper& facade, const QString& referencePath, const TestChartInfo& chart,
                        QList<Quvx::Patch>& patches, int condition, QuvNameValueMapRef attributes,
                        OptimizationColors& colors, QString& userError)
{
    // The first patch stands for the whole list, which optimizePrinterProfile has already checked
    // is not empty. userError has to be set before the throw, because the text of the exception
    // only goes to the log.
    if (!hasMeasurement(patches.first(), condition)) {
        userError = QuartzelSDKWrapper::tr("The profile's measurement condition does not match the selected "
                                           "measurement condition. To optimize a profile the same measurement "
                                           "condition is required.");
        throw Exception(
            QStringLiteral("Measurement data does not contain profile measurement condition to optimized [%1]")
                .arg(condition));
    }
    Logger::mainLog()->info(QStringLiteral("%1 Is not an OBC Profile.").arg(referencePath));
    collectTargets(patches, chart, colors.targets);
    collectMeasurements(patches, condition, colors.measured);
    // The status of this attribute is dropped, so the run continues without it if need be. In an
    // OBC run, by contrast, a failure to attach the metadata ends the work.
    KZRStatus ignored = KZR_SUCCESS;
    facade.addCreatorAppAttribute(attributes, ignored);
}

void attachMeasuredSpectra(QuvProfilePrinterParamsRef params, QList<Quvx::Patch>& patches, int& status)
{
    // These are the values as measured, not the corrected ones. Both arrays are passed under the
    // size of m0, so m2 must not be shorter.
    ColorArray m0, m2;
    collectMeasurements(patches, ILLUMINATION_M0, m0);
    collectMeasurements(patches, ILLUMINATION_M2, m2);
    KZRStatus obcStatus = KZR_SUCCESS;
    QuvProfileOBCParamsRef obc = QuvProfileOBCParamsCreate(&obcStatus);
    QuvProfileOBCParamsSetMeasuredUVSpectrals(obc, m0.constData(), m2.constData(), m0.size(), &obcStatus);
    // The printer parameters keep their own copy.
    QuvProfilePrinterParamsSetOBCParams(params, obc, &obcStatus);
    // The release comes before the status is examined, so the throw below cannot skip it. One
    // status runs through the creation and both setters and is checked once.
    if (obc)
        QuvProfileOBCParamsRelease(obc);
    if (obcStatus != KZR_SUCCESS) {
        status = obcStatus;
        throw Exception(QStringLiteral("QuvProfilePrinterParamsSetOBCParams() failed. Error=%1.").arg(obcStatus));
    }
}

// An OBC profile is optimised with M2 values corrected from M0 and M2 by
// the grey chart embedded in it.
void prepareOBCRun(QuartzelSDKWrapper& facade, const QString& referencePath, const TestChartInfo& chart,
                   QList<Quvx::Patch>& patches, OBCInfo& obc, QuvProfilePrinterParamsRef params,
                   QuvNameValueMapRef attributes, OptimizationColors& colors, QString& userError, int& status)
{
    Logger::mainLog()->info(QStringLiteral("%1 Is an OBC Profile.").arg(referencePath));
    // The correction works on the pair of conditions, so a lack of either one ends the run with a
    // text for the user.
    if (!hasMeasurement(patches.first(), ILLUMINATION_M0) || !hasMeasurement(patches.first(), ILLUMINATION_M2)) {
        userError = QuartzelSDKWrapper::tr("The measured data does not contain M0 and M2 measurement. To optimize an "
                                           "OBC profile, you need both.");
        throw Exception(QStringLiteral("%1 -> Failed to read UVIncluded and UVExcluded measurements. To optimize an "
                                       "OBC profile, you need both.")
                            .arg(LOG_LOCATION));
    }
    // obc must have been filled from the reference profile beforehand; its grey patches and the
    // indices of the standards among them go into the correction.
    QList<Quvx::Patch> grays = obc.patches();
    const QList<int> standards = obc.grayStandardIndices();
    // The correction takes a plain int array with a length, hence the copy out of the QList.
    const std::vector<int> indices(standards.begin(), standards.end());
    if (!facade.getOBCCorrectedMeasurements(patches, grays, indices.data(), int(indices.size()), colors.corrected))
        throw Exception(QStringLiteral("%1 -> getOBCCorrectedMeasurements() failed.").arg(LOG_LOCATION));
    // From here on two sources are in use: targets and M2 values come from the corrected patches,
    // the spectra attached next from the uncorrected ones.
    collectTargets(colors.corrected, chart, colors.targets);
    collectMeasurements(colors.corrected, ILLUMINATION_M2, colors.measured);
    attachMeasuredSpectra(params, patches, status);
    KZRStatus metaStatus = KZR_SUCCESS;
    facade.attachOBCPrinterMetadata(attributes, metaStatus);
    if (metaStatus != KZR_SUCCESS) {
        status = metaStatus;
        throw Exception(QStringLiteral("attachOBCPrinterMetadata() failed. Error=%1.").arg(metaStatus));
    }
}

// The measured colour group of the reference's embedded data that the
// chart's measurement condition stands for.
void selectMeasuredGroup(QuvCxf3ProcessFileParamsRef params, int condition)
{
    // M2 also covers every condition other than M0 and M1. The names have to be keys of
    // processFileGroups, since createCxf3ProcessFileParams registers the groups under those.
    QString group = QStringLiteral("M2MeasurementsObjectType");
    QString colorSpec = QStringLiteral("M2MeasurementsSpecObjectType");
    if (condition == ILLUMINATION_M0 || condition == ILLUMINATION_M1) {
        // The number of the condition goes into the name as it stands, so ILLUMINATION_M0 and
        // ILLUMINATION_M1 have to be 0 and 1: condition 1 gives M1MeasurementsObjectType.
        group = QStringLiteral("M%1MeasurementsObjectType").arg(condition);
        colorSpec = QStringLiteral("M%1MeasurementsSpecObjectType").arg(condition);
    }
    EngineString groupName(group);
    EngineString specName(colorSpec);
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3ProcessFileParamsSetSelectedColorGroupName(params, groupName.uniString(), &status);
    QuvCxf3ProcessFileParamsSetSelectedColorSpecName(params, specName.uniString(), &status);
}

}

// A true result means that the run ended in order, not that a profile was written: after a
// cancellation it is true as well, with KZR_STATUS_CANCELLED in status. Callers therefore have to
// look at both.
bool QuartzelSDKWrapper::optimizePrinterProfile(const QString& outputPath, const QString& referencePath,
                                                ProfileSettingsInfo& settings, TestChartInfo& chart,
                                                QList<Quvx::Patch> patches, QString& userError, int profileCondition,
                                                int workflowType, int& status)
{
    status = KZR_SUCCESS;
    if (patches.isEmpty()) {
        status = KZR_BAD_PARAMETER;
        return false;
    }
    OBCInfo obc;
    OptimizationObjects objects;
    OptimizationColors colors;
    bool optimized = false;
    try {
        KZRStatus engineStatus = KZR_SUCCESS;
        objects.params = QuvProfilePrinterParamsCreate(&engineStatus);
        QuvProfilePrinterParamsSetEnableCxfData(objects.params, settings.enableCxfData(), &engineStatus);
        // An ordinary profile has no OBC data; the failure is only logged.
        loadOBCInfoFromProfile(referencePath, obc);
        // This test alone chooses the path; whether the load above succeeded is not consulted.
        const bool isOBC = isOBCProfile(referencePath);
        objects.attributes = QuvNameValueMapCreate(&engineStatus);
        if (isOBC) {
            prepareOBCRun(*this, referencePath, chart, patches, obc, objects.params, objects.attributes, colors,
                          userError, status);
        } else {
            prepareOrdinaryRun(*this, referencePath, chart, patches, profileCondition, objects.attributes, colors,
                               userError);
        }
        // Made only after the preparation, so measurements that do not fit are turned down before
        // a new control exists.
        const KZRStatus created = renewProgressControl(m_optimizeProgressControl);
        if (!m_optimizeProgressControl || created != KZR_SUCCESS) {
            status = created;
            throw Exception(QStringLiteral("%1 -> Failed calling QuvProgressControlObjectCreate()").arg(LOG_LOCATION));
        }
        // May be null, as for a reference without a version 1.1 document, and is then passed to
        // the engine as null. A group is selected only for an ordinary profile.
        objects.processParams = createCxf3ProcessFileParams(referencePath);
        if (!isOBC && objects.processParams)
            selectMeasuredGroup(objects.processParams, chart.selectedMeasurementCondition());

        EngineString reference(referencePath);
        EngineString output(outputPath);
        KZRStatus optimizeStatus = KZR_SUCCESS;
        objects.profile = QuvProfileCreateOptimizedAdv(reference.uniString(), colors.targets.constData(),
                                                       colors.measured.constData(), output.uniString(),
                                                       colors.targets.size(), objects.params, m_optimizeProgressControl,
                                                       objects.attributes, objects.processParams, &optimizeStatus);
        status = optimizeStatus;
        // 79: written from doubtful data, usable as for a new profile.
        const bool written = objects.profile && (optimizeStatus == KZR_SUCCESS || optimizeStatus == KZR_TARGET_INVALID_DATA);
        // A cancellation is logged but not thrown, and since written is false the white point is
        // left alone. With KZR_TARGET_INVALID_DATA and a profile in hand the run counts as
        // written, so its white point is still rewritten.
        if (optimizeStatus == KZR_STATUS_CANCELLED) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("QuvProfileCreateOptimizedAdv() canceled by user. %1").arg(status));
        } else if (!written) {
            throw Exception(QStringLiteral("%1 -> Failed calling QuvProfileCreateOptimizedAdv() with Error Code %2")
                                .arg(LOG_LOCATION)
                                .arg(status));
        }
        if (written)
            rewriteWhitePoint(outputPath, settings, workflowType);
        optimized = true;
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        // Only an unknown exception gets its user text from the status; after an Exception,
        // userError holds what a helper put there, if anything.
        userError = tr("Error optimizing profile:%1").arg(statusName(status));
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown Error optimizePrinterProfile"));
    }
    // Reached after success, cancellation and either catch block, so this control is released in
    // the same call, whereas runPrinterBuild leaves its own for the next run after an exception.
    if (m_optimizeProgressControl) {
        QuvProgressControlObjectRelease(m_optimizeProgressControl);
        m_optimizeProgressControl = nullptr;
    }
    return optimized;
}
