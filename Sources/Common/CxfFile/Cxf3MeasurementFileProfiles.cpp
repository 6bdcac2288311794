/*
 * Gets target and measured colours out of a profile by two routes: the profile's AToB data, or a
 * CxF text embedded in it. The first builds a separate patch list and appends it to the caller's
 * when complete; the second lets a temporary CxfFile reader work on the caller's list directly.
 * Both report failure by returning false.
 */
#include "Cxf3MeasurementFile.h"

#include "CxfFile.h"
#include "CxfWrapper.h"
#include "LogStream.h"
#include "Logger.h"
#include "PatchVec.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

bool Cxf3MeasurementFile::appendAToBPatches(const QString& profilePath, Quvx::PatchList_t& patches,
                                            const std::function<int()>& condition)
{
    Logger* log = Logger::mainLog();
    EngineString path(profilePath);
    QuvColorRef* targets = nullptr;
    QuvColorRef* measured = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvProfileGetColorDataFromAtoB(path.uniString(), &targets, &measured, &count, &status);
    if (status != KZR_SUCCESS || !targets || !measured || count <= 0) {
        log->error(LOG_LOCATION, QStringLiteral("Failed to read data from A2B tag for profile %1. Error code: %2")
                                     .arg(profilePath)
                                     .arg(static_cast<int>(status)));
        // The engine may have filled just one of the two arrays before failing, so both are
        // released here as well.
        QuvReleaseChart(targets, count);
        QuvReleaseChart(measured, count);
        return false;
    }
    // Collecting into a separate list keeps targets without measurements out of the caller's
    // patches if the second step fails.
    Quvx::PatchList_t read;
    Quvx::PatchVec vec(read);
    bool added = vec.quvAddTargets(targets, static_cast<unsigned long>(count));
    if (!added) {
        log->error(LOG_LOCATION, QStringLiteral("Failed to add targets"));
    } else {
        // The callback is asked for the condition only now, so it does not run for a profile whose
        // colours could not be read or added.
        const auto mode = static_cast<eIlluminationMode>(condition());
        added = vec.quvSetMeasurements(mode, measured, static_cast<unsigned long>(count));
        if (!added)
            log->error(LOG_LOCATION, QStringLiteral("Failed to add measurements"));
    }
    QuvReleaseChart(targets, count);
    QuvReleaseChart(measured, count);
    if (added)
        patches += read;
    return added;
}

bool Cxf3MeasurementFile::readAToBColors(const QString& profilePath, Quvx::PatchList_t& patches, int condition)
{
    return appendAToBPatches(profilePath, patches, [condition] { return condition; });
}

bool Cxf3MeasurementFile::readEmbeddedCxf(const QString& profilePath, Quvx::PatchList_t& patches,
                                          QuvColorSpace colorSpace, int condition)
{
    const QString text = CxfWrapper::getInstance()->getCxfFromProfile(profilePath);
    if (text.isEmpty())
        return false;
    CxfFile reader;
    if (!reader.openText(text) || !reader.parse()) {
        reader.close();
        return false;
    }
    QStringList targetGroups;
    QStringList measurementGroups;
    // Both searches must succeed before first() is called on the group lists below. If several
    // groups match, the first of each is used.
    const bool found =
        reader.findMeasurementObjectTypes({kQuvColorSpace_RGB, kQuvColorSpace_CMYK, 13, 14, 15, 16}, targetGroups) &&
        reader.findMeasurementObjectTypes({kQuvColorSpace_Lab, kQuvColorSpace_Spectral}, measurementGroups);
    // Targets are read before measurements, and a failure there skips the measurements.
    const bool read = found && reader.getTargetColors(targetGroups.first(), colorSpace, patches) &&
                      reader.getMeasuredColors(measurementGroups.first(), patches, condition);
    reader.close();
    return read;
}
