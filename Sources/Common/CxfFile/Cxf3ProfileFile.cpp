/*
 * Opens printer profiles, recovers the chart behind them and, for version 1.1, builds new ones.
 * openFromProfile() reads the CxF text embedded in a profile and picks the class from its version;
 * openProfile() then gives that object the engine's profile handle, the text and the path. A job
 * of our own loads its chart from the document, while an external profile samples it from the AToB
 * table. Saving first writes the complete job into the stream and then lets the engine build the
 * profile from it.
 */
#include "Cxf3ProfileFile.h"

#include "ColorValue.h"
#include "CxfMessages.h"
#include "CxfVersionedDocument.h"
#include "CxfWrapper.h"
#include "Exception.h"
#include "LightingInfo.h"
#include "LogStream.h"
#include "Logger.h"
#include "PatchVec.h"
#include "PrinterParamsSteps.h"
#include "ProfileJobBuild.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"

#include <QFileInfo>
#include <QGuiApplication>

Cxf3ProfileFile::Cxf3ProfileFile(LogStream* log)
    : Cxf3MeasurementFile1_1(log)
{
}

// The handle is null until openProfile() has succeeded, and this object is its sole owner here.
Cxf3ProfileFile::~Cxf3ProfileFile()
{
    if (m_profile)
        QuvProfileRelease(m_profile);
}

Cxf3ProfileFile1_1::Cxf3ProfileFile1_1(LogStream* log)
    : Cxf3ProfileFile(log)
{
}

Cxf3ExternalProfileFile::Cxf3ExternalProfileFile(LogStream* log)
    : Cxf3ProfileFile(log)
{
}

Cxf3ProfileFile* Cxf3ProfileFile::create(const QString& path, int version)
{
    return CxfVersionedDocument<Cxf3ProfileFile, Cxf3ProfileFile1_1>::create(path, version);
}

// The caller owns the returned document. version is set before anything can fail, so it can also
// be read after a null result.
Cxf3ProfileFile* Cxf3ProfileFile::openFromProfile(const QString& profilePath, int& version)
{
    LogStream* log = documentLogStream();
    const QString text = CxfWrapper::getInstance()->getCxfFromProfile(profilePath);
    Cxf3ProfileFile* document = nullptr;
    // A profile without embedded text never reaches textVersion(): it counts as
    // CxfVersionProfileWithoutData, code 1, and becomes an external profile.
    version = text.isEmpty() ? int(CxfVersionProfileWithoutData) : textVersion(text);
    switch (version) {
    // Text with an unknown version is not used for the chart. The profile is treated as an outside
    // one, whose patches come from its AToB table.
    case CxfVersionUnknown:
        log->message(QStringLiteral("Unsupported cxf but continue getting patches"));
        document = new Cxf3ExternalProfileFile(log);
        break;
    case CxfVersionProfileWithoutData:
        document = new Cxf3ExternalProfileFile(log);
        break;
    case CxfVersion1_0:
        document = new Cxf3ProfileFile(log);
        break;
    case CxfVersion1_1:
        document = new Cxf3ProfileFile1_1(log);
        break;
    default:
        return nullptr;
    }
    if (!document->openProfile(profilePath, text)) {
        delete document;
        return nullptr;
    }
    return document;
}

// The new profile is opened before the old handle is released, so a failed call keeps the previous
// profile, name, text and path together.
bool Cxf3ProfileFile::openProfile(const QString& path, const QString& cxfText)
{
    EngineString enginePath(path);
    KZRStatus status = KZR_SUCCESS;
    QuvProfileRef profile = QuvProfileFromPathCreate(enginePath.uniString(), &status);
    if (status != KZR_SUCCESS || !profile) {
        if (profile)
            QuvProfileRelease(profile);
        return false;
    }
    setName(QFileInfo(path).completeBaseName());
    if (m_profile)
        QuvProfileRelease(m_profile);
    m_profile = profile;
    setDocumentText(cxfText);
    m_profilePath = path;
    return true;
}

// colorSpace is written on success only; with no open profile or after an engine error it keeps
// the caller's value.
bool Cxf3ProfileFile::profileColorSpace(QuvColorSpace& colorSpace)
{
    if (!m_profile)
        return false;
    KZRStatus status = KZR_SUCCESS;
    const QuvColorSpace space = QuvProfileGetColorSpace(m_profile, &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("QuvProfileGetColorSpace() failed, error = %1.").arg(static_cast<int>(status)));
        return false;
    }
    colorSpace = space;
    return true;
}

// Names the version 1.0 reader explicitly. The direct base is Cxf3MeasurementFile1_1, so a plain
// base call would use the 1.1 reader on a 1.0 document.
bool Cxf3ProfileFile::load(TestChartInfo& chart, int workflowType)
{
    return Cxf3MeasurementFile::load(chart, workflowType);
}

bool Cxf3ProfileFile1_1::load(TestChartInfo& chart, int workflowType)
{
    return Cxf3MeasurementFile1_1::load(chart, workflowType);
}

// The workflow type plays no part here, and -1 makes loadFromAToB() ask the user for the
// measurement condition.
bool Cxf3ExternalProfileFile::load(TestChartInfo& chart, int)
{
    return loadFromAToB(chart, -1);
}

bool Cxf3ProfileFile::loadFromAToB(TestChartInfo& chart, int condition)
{
    // Handed over as a callback, so the user is asked only if appendAToBPatches() calls for the
    // condition. It captures condition by reference, which is how the choice reaches the chart
    // below.
    const auto chosen = [&condition] {
        if (condition == -1)
            condition = CxfMessages::measurementCondition();
        // Limits the condition to M0 through M2, whether it came from the user or the caller: a
        // value above M2 becomes M2, one below M0 becomes M0.
        condition = qBound(int(ILLUMINATION_M0), condition, int(ILLUMINATION_M2));
        return condition;
    };
    Quvx::PatchList_t patches;
    if (!appendAToBPatches(m_profilePath, patches, chosen))
        return false;
    chart.setSelectedMeasurementCondition(condition);
    chart.setPatches(patches, QStringLiteral("Core"));
    QGuiApplication::restoreOverrideCursor();
    return true;
}

// Version 1.0 jobs can only be read, so this logs the refusal and leaves status and the stream
// alone.
bool Cxf3ProfileFile::saveProfile(TestChartInfo&, ProfileSettingsInfo&, LightingInfo&, QuvProgressControlRef,
                                  KZRStatus&)
{
    logStream()->error(LOG_LOCATION,
                       QStringLiteral("Cxf3ProfileFile::saveProfile(%1): creating v1.0 profiles is not supported.")
                           .arg(filePath()));
    return false;
}

// Both colour arrays are made from the same patch list, so that measurements and targets describe
// the same patches. status is passed to the final build only; the earlier exits return false
// without setting it.
bool Cxf3ProfileFile1_1::saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting,
                                     QuvProgressControlRef progress, KZRStatus& status)
{
    QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
    Quvx::PatchList_t patches = chart.patchesRef();
    const auto condition = static_cast<eIlluminationMode>(chart.selectedMeasurementCondition());

    QVector<_QuvColor*> measured;
    if (!Quvx::PatchVec(patches).quvMeasurements(condition, Quvx::ColorValue::printMeasurementColorSpaces(), measured)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("%1 -> Failed to create measurement QuvColor Array from list "
                                                        "of patches in createPrinterProfile()")
                                             .arg(LOG_LOCATION));
        return false;
    }
    QVector<_QuvColor*> targets;
    if (!Quvx::PatchVec(patches).quvTargets(targets)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("%1 -> Failed to create target QuvColor Array from list of "
                                                        "patches in createPrinterProfile()")
                                             .arg(LOG_LOCATION));
        return false;
    }

    // Errors of the attribute map are kept in a status of their own, apart from the one the caller
    // receives for the build. The handle object frees the map on each return.
    KZRStatus mapStatus = KZR_SUCCESS;
    NameValueMapHandle map(QuvNameValueMapCreate(&mapStatus));
    if (mapStatus == KZR_SUCCESS)
        facade->addCreatorAppAttribute(map.get(), mapStatus);
    if (mapStatus != KZR_SUCCESS || !map) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error attaching meta data"));
        return false;
    }

    // The build below works from the stream and the profile parameters, so the job has to be
    // complete before it starts.
    if (!writeJob(chart, settings, lighting))
        return false;

    return buildProfileFromJob(logStream(), streamHandle(), targets, measured, filePath(), profileParams(), map.get(),
                               progress, status, QStringLiteral("Error creating profile in QuvCxf3CreateProfileAdv(). Error %1"));
}

// Stops at the first step that fails; what earlier steps put into the stream stays there.
bool Cxf3ProfileFile::writeJob(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting)
{
    if (!saveMeasurements(chart, QMap<QString, QString>())) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error saving measurement data"));
        return false;
    }
    if (!addCustomAttributes(settings.toCustomAttributes())) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error adding profile settings attributes"));
        return false;
    }
    const PrinterParamsSteps steps = PrinterParamsSteps::installed();
    if (!steps.fillFromSettings(m_profileParams, settings)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error saving profile settings info"));
        return false;
    }
    // viewIlluminant can be unset, and a job without the lighting counts as failed just like a
    // step that returns false.
    if (!steps.viewIlluminant || !steps.viewIlluminant(m_profileParams, lighting)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error saving lighting info"));
        return false;
    }
    // Comes last because the parameters are complete only after both the settings and the lighting
    // have been filled in.
    setProfileParams();
    return true;
}
