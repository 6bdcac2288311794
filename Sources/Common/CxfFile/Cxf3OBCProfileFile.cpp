/*
 * Loads and saves a printer workflow whose chart is corrected with gray patches, and builds a
 * printer profile from it. Version 1.0 moves the whole workflow as text through CxfWrapper and
 * refuses to build profiles; version 1.1 fills or reads the engine stream. There saveProfileData
 * is the shared writer: saveOBCWorkflow follows it with saveFile, saveProfile with the profile
 * build on the same stream. The correction and the filling of printer parameters come from the
 * steps installed in PrinterParamsSteps.
 */
#include "Cxf3OBCProfileFile.h"

#include "CurrentWorkflowType.h"
#include "CxfVersionedDocument.h"
#include "CxfWrapper.h"
#include "Exception.h"
#include "LightingInfo.h"
#include "LogStream.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "PatchVec.h"
#include "PrinterParamsSteps.h"
#include "ProfileJobBuild.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"

namespace {

using ProfileVersions = CxfVersionedDocument<Cxf3OBCProfileFile, Cxf3OBCProfileFile1_1>;

// Null when the patch has no M2 reading or that reading has no spectral value. The cast holds
// because the value was asked for in the spectral space.
Quvx::SpectralColorValue* m2Spectrum(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(ILLUMINATION_M2, measured) ||
        !measured->color().colorValue(kQuvColorSpace_Spectral, value))
        return nullptr;
    return static_cast<Quvx::SpectralColorValue*>(value);
}

}

Cxf3OBCProfileFile::Cxf3OBCProfileFile(LogStream* log)
    : Cxf3OBCParametersFile1_1(log)
{
}

Cxf3OBCProfileFile1_1::Cxf3OBCProfileFile1_1(LogStream* log)
    : Cxf3OBCProfileFile(log)
{
}

Cxf3OBCProfileFile* Cxf3OBCProfileFile::create(const QString& path, int version)
{
    return ProfileVersions::create(path, version);
}

Cxf3OBCProfileFile* Cxf3OBCProfileFile::open(const QString& path, int& version)
{
    return ProfileVersions::open(path, version);
}

bool Cxf3OBCProfileFile::saveProfile(TestChartInfo&, ProfileSettingsInfo&, LightingInfo&, OBCInfo&,
                                     QuvProgressControlRef, KZRStatus&)
{
    logStream()->error(LOG_LOCATION,
                       QStringLiteral("Cxf3OBCProfileFile::saveProfile(%1): creating v1.0 profiles is not supported.")
                           .arg(filePath()));
    return false;
}

bool Cxf3OBCProfileFile::loadWorkflow(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings,
                                      LightingInfo& lighting, QMap<QString, QString>& attributes,
                                      PrinterQAInfo& qaInfo)
{
    setWorkflowDocument();
    if (!parse())
        return false;
    if (documentText().isEmpty()) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3OBCParametersFile::loadWorkflow(): No CxF data."));
        return false;
    }
    CxfWrapper* wrapper = CxfWrapper::getInstance();
    // A first read into scratch records: ours change only when every value is usable.
    {
        TestChartInfo readChart(chart);
        OBCInfo readObc;
        readObc = obc;
        ProfileSettingsInfo readSettings;
        LightingInfo readLighting(lighting);
        QMap<QString, QString> readAttributes;
        // Only a text that deserialises but holds unusable values is refused here. One that does
        // not deserialise falls through to the read below and, when that fails too, gets its
        // chance as a printer-QA workflow.
        if (wrapper->deserializePrinterWorkflowFromCxf(documentText(), &readChart, &readObc, &readSettings,
                                                       &readLighting, CurrentWorkflowType::type(), &readAttributes)
            && !usableValues(readChart, readObc))
            return false;
    }
    if (wrapper->deserializePrinterWorkflowFromCxf(documentText(), &chart, &obc, &settings, &lighting,
                                                   CurrentWorkflowType::type(), &attributes)) {
        chart.setTitle(name());
        // Keeps a copy in the document too, so that later lookups on it answer from the loaded
        // workflow. this-> is needed because the parameter hides the accessor of the same name.
        this->attributes() = attributes;
        return true;
    }
    logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3OBCParametersFile::loadWorkflow(): "
                                                    "deserializePrinterWorkflowFromCxf() failed."));
    // Also reached by a proper printer-QA document, for which the error just logged is expected.
    // This branch marks the chart with printerType 1 and does not set its title.
    if (wrapper->deSerializePrinterQAWorkflowFromCxf(documentText(), qaInfo, attributes)) {
        chart.printerType = 1;
        this->attributes() = attributes;
        return true;
    }
    logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3OBCParametersFile::loadWorkflow(): "
                                                    "deSerializePrinterQAWorkflowFromCxf() failed."));
    return false;
}

bool Cxf3OBCProfileFile::usableValues(const TestChartInfo& chart, const OBCInfo& obc)
{
    // The base overload is named in full because this method hides it. The grays are checked only
    // when the chart passed.
    return Cxf3MeasurementFile1_1::usableValues(chart.patchesRef()) && Cxf3MeasurementFile1_1::usableValues(obc.patches());
}

bool Cxf3OBCProfileFile::saveOBCWorkflow(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings,
                                         LightingInfo& lighting, const QMap<QString, QString>& attributes)
{
    const QString text =
        CxfWrapper::getInstance()->serializePrinterWorkflowToCxf(chart, obc, settings, lighting, attributes);
    // An empty text counts as failure and is not written, so an existing file stays as it is.
    return !text.isEmpty() && writeTextFile(filePath(), text);
}

bool Cxf3OBCProfileFile1_1::saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting,
                                        OBCInfo& obc, QuvProgressControlRef progress, KZRStatus& status)
{
    Quvx::PatchList_t& patches = chart.patchesRef();

    // mapStatus is kept apart from status: until buildProfileFromJob runs, every failure returns
    // false with the caller's status unchanged.
    KZRStatus mapStatus = KZR_SUCCESS;
    NameValueMapHandle map(QuvNameValueMapCreate(&mapStatus));
    if (mapStatus == KZR_SUCCESS)
        QuartzelSDKWrapper::instance()->attachOBCPrinterMetadata(map.get(), mapStatus);
    if (mapStatus != KZR_SUCCESS || !map) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Cxf3OBCParametersFile1_1::saveProfile(): QuvNameValueMapCreate() failed."));
        return false;
    }
    const PrinterParamsSteps steps = PrinterParamsSteps::installed();
    Quvx::PatchList_t corrected;
    // An absent correction step is treated like one that fails, since uncorrected spectra must not
    // reach the engine.
    if (!steps.obcCorrection || !steps.obcCorrection(patches, obc.patches(), obc.grayStandardIndices(), corrected)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3OBCParametersFile1_1::saveProfile(): "
                                                        "getOBCCorrectedMeasurements() failed."));
        return false;
    }
    // The engine gets the corrected spectra; the chart keeps its readings, so
    // that its M2 stays what was measured and another build corrects the
    // readings again, not the corrected values.
    if (!correctedSpectraMatch(patches, corrected))
        return false;
    QVector<_QuvColor*> targets;
    QVector<_QuvColor*> measured;
    // Targets and M2 spectra are drawn from the same corrected list, so both describe the same
    // patches. They are raw pointers; corrected and correctedVec stay in scope until the build
    // returns.
    Quvx::PatchVec correctedVec(corrected);
    if (!correctedVec.quvTargets(targets) || !correctedVec.quvMeasurements(ILLUMINATION_M2, kQuvColorSpace_Spectral, measured))
        return false;
    // Must come before the build, which uses the stream and the printer parameters filled here.
    // The document gets the chart with its measured values, while the build gets the corrected
    // ones as separate lists.
    if (!saveProfileData(chart, obc, settings, QMap<QString, QString>(), lighting))
        return false;

    return buildProfileFromJob(logStream(), streamHandle(), targets, measured, filePath(), profileParams(), map.get(),
                               progress, status, QStringLiteral("Error creating profile in QuvCxf3CreateProfileAdv(). Error %11"));
}

bool Cxf3OBCProfileFile1_1::correctedSpectraMatch(const Quvx::PatchList_t& chart,
                                                  const Quvx::PatchList_t& corrected) const
{
    // With 24 chart patches and 23 corrected ones, i = 23 fails the size test before corrected[23]
    // is read. Only the presence of the spectra is checked, not their values, and an empty chart
    // passes.
    for (int i = 0; i < chart.size(); ++i) {
        if (!m2Spectrum(chart[i]) || i >= corrected.size() || !m2Spectrum(corrected[i])) {
            logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3OBCProfileFile1_1::saveProfile(): M2 lookup failed."));
            return false;
        }
    }
    return true;
}

bool Cxf3OBCProfileFile1_1::saveProfileData(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings,
                                            const QMap<QString, QString>& attributes, LightingInfo& lighting)
{
    const auto failed = [this](const QString& text) {
        logStream()->error(LOG_LOCATION, text);
        return false;
    };
    if (!saveOBCMeasurements(chart, obc))
        return failed(QStringLiteral("Error saving Measurements"));
    if (!addCustomAttributes(settings.toCustomAttributes()))
        return failed(QStringLiteral("Error adding profile settings attributes"));
    if (!addCustomAttributes(attributes))
        return failed(QStringLiteral("Error saving custom workflow attributes"));
    const PrinterParamsSteps steps = PrinterParamsSteps::installed();
    // Both steps write into m_profileParams, lighting before settings, so a parameter touched by
    // both ends with the settings' value. setProfileParams has to wait until both are done.
    if (!steps.viewIlluminant || !steps.viewIlluminant(m_profileParams, lighting))
        return failed(QStringLiteral("Error saving Lighting params"));
    if (!steps.fillFromSettings(m_profileParams, settings))
        return failed(QStringLiteral("Error saving profile settings params"));
    setProfileParams();
    return true;
}

bool Cxf3OBCProfileFile1_1::saveOBCWorkflow(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings,
                                            LightingInfo& lighting, const QMap<QString, QString>& attributes)
{
    setWorkflowDocument();
    return saveProfileData(chart, obc, settings, attributes, lighting) && saveFile();
}

// The chart and OBC record are those of the document's measurements and
// grays; the loaded data go into them.
bool Cxf3OBCProfileFile1_1::loadWorkflow(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings,
                                         LightingInfo& lighting, QMap<QString, QString>& attributes, PrinterQAInfo&)
{
    setWorkflowDocument();
    if (!loadChartMeasurements(chart))
        return false;
    // The results of the gray reads are not tested, so a workflow without grays goes on, whereas
    // load() insists on M0 and M2. Targets still come before loadGrayMeasurements, which puts
    // readings on those patches.
    loadGrayTargets(obc);
    loadOBCAttributes(obc);
    if (!loadWorkflowAttributes())
        return false;
    loadGrayMeasurements(obc);
    if (!usableValues(chart, obc) || !getCustomAttributes(attributes))
        return false;
    if (!loadProfileParams(settings, lighting))
        return false;
    // Applied after the printer parameters, so a setting found in both ends with the attribute's
    // value.
    settings.fromCustomAttributes(attributes, true);
    return true;
}

bool Cxf3OBCProfileFile1_1::loadProfileParams(ProfileSettingsInfo& settings, LightingInfo& lighting)
{
    KZRStatus status = KZR_SUCCESS;
    // Created here and released on both ways out below; filled is kept so that the release comes
    // before the result is reported.
    QuvProfilePrinterParamsRef params = QuvProfilePrinterParamsCreate(&status);
    if (!params || status != KZR_SUCCESS)
        return false;
    QuvCxf3GetDisplayProfileParams(streamHandle(), params, &status);
    if (status != KZR_SUCCESS) {
        QuvProfilePrinterParamsRelease(params);
        return false;
    }
    const bool filled = fillSettingsAndLighting(params, settings, lighting);
    QuvProfilePrinterParamsRelease(params);
    if (!filled)
        refuseValue(QStringLiteral("a viewing illuminant that cannot be read or used"));
    return filled;
}
