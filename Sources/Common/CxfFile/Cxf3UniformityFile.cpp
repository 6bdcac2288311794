/*
 * Keeps display uniformity measurements as groups of emissive XYZ colours in CxF documents. The
 * base class reads and writes a single group and cannot save a model; the 1.1 class uses one group
 * per grey level and can do both. Saving collects one patch per cell for each grey, stamps the
 * version and writes the file under a generated name. Loading parses the file, computes colour
 * temperatures from the XYZ readings and gives the patches back to the cells by position, so the
 * order of the cells has to be the same in both directions.
 */
#include "Cxf3UniformityFile.h"

#include "DisplayUniformityInfo.h"
#include "DisplayUniformityMeasurementModel.h"
#include "EngineString.h"
#include "Exception.h"
#include "LogStream.h"
#include "Logger.h"
#include "PatchVec.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"

#include <QDateTime>
#include <QFileInfo>

// Serves as the whole group name in the base class and as the prefix of the grey groups in version
// 1.1, so changing it makes existing files unreadable.
const QString Cxf3UniformityFile::UniformityGroup = QStringLiteral("UniformityMeasurement");

Cxf3UniformityFile::Cxf3UniformityFile(LogStream* log)
    : Cxf3MeasurementFile(log)
{
}

Cxf3UniformityFile::~Cxf3UniformityFile() = default;

// An empty list is refused before any group is added. The colours are converted inside the
// callback, where a failure is raised as an exception and not returned as false.
bool Cxf3UniformityFile::addMeasuredColors(const QString& group, Quvx::PatchList_t& patches,
                                           QuvProfileDisplayParamsRef displayParams)
{
    if (patches.isEmpty())
        return false;
    return addMeasuredGroup(group, displayParams, [&patches](QVector<_QuvColor*>& colors) {
        if (!Quvx::PatchVec(patches).quvMeasurements(ILLUMINATION_EMISSIVE, kQuvColorSpace_XYZ, colors))
            throw Exception(QStringLiteral("Cxf3UniformityFile::addMeasuredColors(): xrMeasurements() failed."));
        return true;
    });
}

// Creates display parameters just for this one group and releases them whether or not the group
// was added.
bool Cxf3UniformityFile::addMeasuredColors(Quvx::PatchList_t& patches)
{
    KZRStatus status = KZR_SUCCESS;
    QuvProfileDisplayParamsRef params = QuvProfileDisplayParamsCreate(&status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3UniformityFile::addMeasuredColors(): "
                                                        "QuvProfileDisplayParamsCreate() failed. Error code = %1.")
                                             .arg(static_cast<int>(status)));
        return false;
    }
    const bool added = addMeasuredColors(UniformityGroup, patches, params);
    QuvProfileDisplayParamsRelease(params);
    return added;
}

bool Cxf3UniformityFile::getMeasuredColors(Quvx::PatchList_t& patches)
{
    return getMeasuredColors(UniformityGroup, kQuvColorSpace_XYZ, ILLUMINATION_EMISSIVE, patches);
}

// The base version has no way to save and reports that with false; Cxf3UniformityFile1_1 overrides
// it.
bool Cxf3UniformityFile::saveAssetFile(DisplayUniformityMeasurementModel&)
{
    return false;
}

// The steps depend on each other from left to right: parsing supplies the colours, and the
// temperatures are computed from them. The model sees the patches only after all three have
// succeeded.
bool Cxf3UniformityFile::loadAssetFile(const QString& path, DisplayUniformityMeasurementModel& model)
{
    Quvx::PatchList_t patches;
    if (!parseFile(path) || !getMeasuredColors(patches) || !addColorTemperatures(patches))
        return false;
    return model.checkMeasurementSet(patches);
}

// Sets m_fileName to a path in the folder for the record's grid size. A display named Left saved
// at 14:07:09 gives a name that starts with uni_Left_ and ends with _140709.duxf, with the day as
// eight digits in between.
bool Cxf3UniformityFile::makeFileName(DisplayUniformityMeasurementModel& model)
{
    const DisplayUniformityInfo* record = model.uniformityInfo();
    // The clock is read once, so the day and the time in the name belong together even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    m_fileName = QStringLiteral("%1uni_%2_%3_%4%5")
                     .arg(WorkspaceUtilities::displayUniformityMeasurementsFolder(record->gridSize),
                          record->displayName, now.toString(QStringLiteral("yyyyMMdd")),
                          now.toString(QStringLiteral("hhmmss")), QStringLiteral(".duxf"));
    return true;
}

// Fails at the first patch without an emissive XYZ reading or without a computable temperature.
// Patches before it already carry their temperature, so after false the list should not be used.
bool Cxf3UniformityFile::addColorTemperatures(Quvx::PatchList_t& patches)
{
    for (Quvx::Patch& patch : patches) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
            || !measured->color().colorValue(kQuvColorSpace_XYZ, value) || !value)
            return false;
        const Quvx::XYZColorValue xyz(value->coordinates());
        double kelvin = 0;
        if (!xyz.colorTemperature(kelvin))
            return false;
        measured->setColorTemperature(kelvin);
    }
    return true;
}

Cxf3UniformityFile1_1::Cxf3UniformityFile1_1(LogStream* log)
    : Cxf3UniformityFile(log)
{
}

// Any version other than 1.1 gives null; otherwise the caller owns the new document.
Cxf3UniformityFile1_1* Cxf3UniformityFile1_1::create(int version)
{
    return version == CxfVersion1_1 ? new Cxf3UniformityFile1_1(documentLogStream()) : nullptr;
}

// Sets only the name and the path. The contents are read later by loadAssetFile(), which takes its
// own path. version is filled in even when the result is null, and the caller owns the document.
Cxf3UniformityFile1_1* Cxf3UniformityFile1_1::open(const QString& path, int& version)
{
    version = Cxf3PatchSetFile::fileVersion(path);
    if (version != CxfVersion1_1)
        return nullptr;
    auto* document = new Cxf3UniformityFile1_1(documentLogStream());
    document->setName(QFileInfo(path).completeBaseName());
    document->setFilePath(path);
    return document;
}

// Saving and loading both build the name here, which keeps them in step: grey 128 gives
// UniformityMeasurement_Gray128.
QString Cxf3UniformityFile1_1::greyGroup(int grey)
{
    return QStringLiteral("%1_Gray%2").arg(UniformityGroup).arg(grey);
}

bool Cxf3UniformityFile1_1::addMeasuredColors(int grey, Quvx::PatchList_t& patches,
                                              QuvProfileDisplayParamsRef displayParams)
{
    return addMeasuredColors(greyGroup(grey), patches, displayParams);
}

// The list is cleared only once the group has been found, so a missing group leaves the caller's
// patches alone.
bool Cxf3UniformityFile1_1::getMeasuredColors(int grey, Quvx::PatchList_t& patches)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    if (!getColors(greyGroup(grey), kQuvColorSpace_XYZ, colors, count, false)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("getMeasuredColors(): getColorObjects() failed."));
        return false;
    }
    patches.clear();
    if (!Quvx::PatchVec(patches).quvAddMeasurements(ILLUMINATION_EMISSIVE, colors, static_cast<unsigned long>(count))) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Cxf3UniformityFile1_1::getMeasuredColors(): adding measurements"));
        return false;
    }
    return true;
}

// The order matters: the name has to exist before writeFile(), and the groups and the version
// stamp have to be in the stream by then, or the file would lack them.
bool Cxf3UniformityFile1_1::saveAssetFile(DisplayUniformityMeasurementModel& model)
{
    makeFileName(model);
    KZRStatus status = KZR_SUCCESS;
    QuvProfileDisplayParamsRef params = QuvProfileDisplayParamsCreate(&status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3UniformityFile1_1::saveAssetFile(): "
                                                        "QuvProfileDisplayParamsCreate() failed. Error code = %1.")
                                             .arg(static_cast<int>(status)));
        return false;
    }
    // The parameters are shared by the groups of all greys and are not needed afterwards, so they
    // are released before the result is checked.
    const bool added = addGreys(model, params);
    QuvProfileDisplayParamsRelease(params);
    if (!added)
        return false;
    // addCurrentVersionInfo() throws when the stamp is refused. The exception is turned into a
    // logged false here, and no file is written without a stamp.
    try {
        addCurrentVersionInfo();
    } catch (const Exception& error) {
        logStream()->error(LOG_LOCATION, error.text());
        return false;
    }
    if (!writeFile(fileName())) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3UniformityFile1_1::saveAssetFile(): write()"));
        return false;
    }
    return true;
}

// Turns the model's layout around: the model keeps the greys of each cell, the file keeps the
// cells of each grey. With 25 cells, each group gets 25 patches, and patch 0 belongs to cell 0.
bool Cxf3UniformityFile1_1::addGreys(DisplayUniformityMeasurementModel& model, QuvProfileDisplayParamsRef params)
{
    auto& cells = model.uniformityPatches();
    for (int grey : uniformityPatchColorNames().keys()) {
        Quvx::PatchList_t patches;
        for (auto& cell : cells)
            patches.append(cell[grey]);
        if (!addMeasuredColors(grey, patches, params)) {
            logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3UniformityFile1_1::saveAssetFile(): addMeasuredColors()"));
            return false;
        }
    }
    return true;
}

// Asks for the same greys that addGreys() writes, so a file lacking one of their groups fails to
// load. Greys stored before the failure remain in the model.
bool Cxf3UniformityFile1_1::loadAssetFile(const QString& path, DisplayUniformityMeasurementModel& model)
{
    if (!parseFile(path)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Cxf3UniformityFile1_1::loadAssetFile(): readFile(). FilePath: %1").arg(path));
        return false;
    }
    for (int grey : uniformityPatchColorNames().keys()) {
        if (!loadGrey(grey, model))
            return false;
    }
    return true;
}

// Nothing is stored in the cells until the patch count and the temperatures of this grey have been
// checked.
bool Cxf3UniformityFile1_1::loadGrey(int grey, DisplayUniformityMeasurementModel& model)
{
    Quvx::PatchList_t patches;
    if (!getMeasuredColors(grey, patches)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3UniformityFile1_1::loadAssetFile(): getMeasuredColors()"));
        return false;
    }
    auto& cells = model.uniformityPatches();
    // Patches carry no cell number, only their position. The counts have to agree, or cells[i]
    // below would not match patch i.
    if (patches.size() != cells.size()) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3UniformityFile1_1::loadAssetFile(): Number of patches "
                                                        "expected: %1 but read from file: %2")
                                             .arg(cells.size())
                                             .arg(patches.size()));
        return false;
    }
    if (!addColorTemperatures(patches)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3UniformityFile1_1::loadAssetFile(): converting patch to "
                                                        "colorTemperature"));
        return false;
    }
    // The file holds readings only: a grey the cell has keeps its colour and
    // location.
    for (int i = 0; i < patches.size(); ++i) {
        const auto stored = cells[i].find(grey);
        if (stored == cells[i].end()) {
            cells[i].insert(grey, patches.at(i));
            continue;
        }
        Quvx::MeasuredColor readings(patches.at(i).measuredColors());
        stored->setMeasuredColor(readings);
    }
    return true;
}
