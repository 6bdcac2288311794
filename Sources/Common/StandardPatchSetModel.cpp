/*
 * Loads a standard patch set by its type number and turns its colours into display values. Types 4
 * and 5 are complete after loadStandardPatchSet, which takes spectra from a built-in resource.
 * Types 0 to 3 need two steps: loadStandardPatchSet fills m_referencePatches from a chart file,
 * then loadReferenceFile matches measurements to them and fills the patches. The second step
 * therefore depends on the first, and both routes to display values need the target profile path
 * set beforehand.
 */
#include "StandardPatchSetModel.h"

#include "Cxf3MeasurementFile.h"
#include "CxfDocumentOpening.h"
#include "Cxf3PatchSetFile.h"
#include "CxfWrapper.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PatchVec.h"
#include "ReferenceQASettingsModel.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"
#include "WorkflowTypes.h"
#include "WorkspaceReferenceFiles.h"
#include "WorkspaceUtilities.h"

#include <QFileInfo>
#include <QHash>

#include <memory>

namespace StandardPatchSetDetail {

// The ":/" prefix makes this a Qt resource inside the program, so no workspace file is needed.
const char* const SwatchelResource = ":/text/swatchel24_spectral.cxf";
constexpr int CmykColorSpace = 1;

}

DisplayStandardPatchSetModel::DisplayStandardPatchSetModel() = default;

DisplayStandardPatchSetModel::~DisplayStandardPatchSetModel() = default;

void DisplayStandardPatchSetModel::reset()
{
    // Only the type number goes back to 4; nothing is loaded until loadStandardPatchSet is called.
    m_standardPatchSetType = 4;
    m_referencePatches.clear();
    clearPatches(false);
}

QString DisplayStandardPatchSetModel::referenceChartPath(int standardPatchSetType)
{
    // Types 0 and 1 lie in the wedge layouts folder, 2 and 3 in the test charts folder. The name
    // is joined straight onto the folder, which therefore has to end in a separator.
    switch (standardPatchSetType) {
    case 0:
        return WorkspaceUtilities::wedgeLayoutsFolder(StandardPatchSetDetail::CmykColorSpace)
            + QStringLiteral("IDEAlliance ISO 12647-7 Digital Control Strip 2009 Vexa.txf");
    case 1:
        return WorkspaceUtilities::wedgeLayoutsFolder(StandardPatchSetDetail::CmykColorSpace)
            + QStringLiteral("Ugra-FOGRA Mediawedge CMYK v3 AED Vexa.txf");
    case 2:
        return WorkspaceUtilities::testChartsFolder(StandardPatchSetDetail::CmykColorSpace) + QStringLiteral("IT8.7-4 CMYK visual 1P Ostrel.txf");
    case 3:
        return WorkspaceUtilities::testChartsFolder(StandardPatchSetDetail::CmykColorSpace)
            + QStringLiteral("IT8.7-3 CMYK visual 1P Gantrel Scan LM5.txf");
    default:
        return QString();
    }
}

bool DisplayStandardPatchSetModel::loadStandardPatchSet(int standardPatchSetType, bool* needsReference)
{
    // Stored before anything can fail, so after a failed load standardPatchSetType() still gives
    // the requested number.
    m_standardPatchSetType = standardPatchSetType;
    const bool swatchel = standardPatchSetType == 4 || standardPatchSetType == 5;
    // The caller may pass null if it does not care. Type 5 gives false and loads the built-in
    // chart; type 2 gives true and reads a chart file; type 7 also gives true, but then finds no
    // path and the load fails.
    if (needsReference)
        *needsReference = !swatchel;
    if (swatchel)
        return loadSwatchelChart();
    // Runs before the file is opened, since the chart is read from the workspace.
    WorkspaceReferenceFiles::ensureInstalled();
    const QString path = referenceChartPath(standardPatchSetType);
    if (path.isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unsupported standardPatchSetType"));
        return false;
    }
    int version = 0;
    auto file = openDocumentOrNull([&] { return Cxf3PatchSetFile::open(path, version); });
    if (!file) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error opening stream from file: %1").arg(path));
        return false;
    }
    TestChartInfo chart;
    if (!file->loadTestChart(chart)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to deserialize and update from file: %1").arg(path));
        return false;
    }
    // Replaced only after a complete load, so a failure keeps the earlier reference patches. The
    // displayed patches do not change yet and no signal is sent; that is left to
    // loadReferenceFile.
    m_referencePatches = chart.patchesRef();
    return true;
}

bool DisplayStandardPatchSetModel::loadSwatchelChart()
{
    const QString resource = QString::fromLatin1(StandardPatchSetDetail::SwatchelResource);
    // Tested first, because every patch is later converted through this profile and none could get
    // a display value without it.
    if (m_targetColorProfilePath.isEmpty() || !QFileInfo::exists(m_targetColorProfilePath)) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("No display profile active for DisplayName: %1").arg(m_targetColorProfilePath));
        m_patches.clear();
        return false;
    }
    m_patches.clear();
    CxfWrapper* wrapper = CxfWrapper::getInstance();
    QuvStreamHandle stream = wrapper->openCxf3File(resource);
    if (!stream) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error opening Checker Color Chart resource: %1").arg(resource));
        return false;
    }
    QVector<QuvColorRef> colors;
    if (!wrapper->getColors(stream, colors)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error reading Checker Color Chart resource: %1").arg(resource));
        wrapper->closeStream(stream);
        return false;
    }
    // Stored as emissive measurements, the same condition under which convertSwatchelPatches looks
    // them up; the two must stay alike.
    const bool added = Quvx::PatchVec(m_patches).quvAddMeasurements(ILLUMINATION_EMISSIVE, colors.constData(),
                                                                      static_cast<unsigned long>(colors.size()));
    // Each colour must have become one patch: 24 colours with 23 patches count as a failure, and
    // the partial list is dropped.
    if (!added || m_patches.size() != colors.size()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("quvAddMeasurements() failed or size mismatch: %1").arg(resource));
        m_patches.clear();
        wrapper->closeStream(stream);
        return false;
    }
    // Once opened, the stream is closed on every way out; the conversion below works from
    // m_patches alone.
    wrapper->closeStream(stream);
    if (!convertSwatchelPatches(resource))
        return false;
    selectDisplayQACondition(ILLUMINATION_EMISSIVE);
    patchSetName = QStringLiteral("Swatchel") + QChar(0x00ae) + QStringLiteral(" 24 Patch");
    // Sent only when all patches are converted and condition and name are set, so listeners do not
    // see a half-built chart.
    emit sgPatchesChanged();
    return true;
}

// Each spectrum gains its L*a*b* value (D50, 2 degrees) and the display
// value of it as the patch's target.
bool DisplayStandardPatchSetModel::convertSwatchelPatches(const QString& resource)
{
    for (Quvx::Patch& patch : m_patches) {
        Quvx::MeasuredColorValue* measured = nullptr;
        if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("MeasuredColor(Emissive) failed."));
            return false;
        }
        Quvx::ColorValue* value = nullptr;
        Quvx::SpectralColorValue* spectrum = nullptr;
        // Gets the spectrum as a general colour value first, then as its spectral type; either
        // step failing ends the whole chart, not just this patch.
        if (!measured->color().colorValue(kQuvColorSpace_Spectral, value) || !value->toSpectral(spectrum)) {
            Logger::displayError(
                LOG_LOCATION, QStringLiteral("Error converting spectral to lab; Spectral not available: %1").arg(resource));
            m_patches.clear();
            return false;
        }
        auto* lab = new Quvx::LabColorValue;
        if (!spectrum->convertTo(*lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg)) {
            // Until it is handed to addColorValue below, the new value belongs to this method and
            // has to be freed here.
            delete lab;
            Logger::displayError(LOG_LOCATION, QStringLiteral("Error converting spectral to lab: %1").arg(resource));
            m_patches.clear();
            return false;
        }
        measured->addColorValue(lab);
        Quvx::ColorValue* device = nullptr;
        if (!lab->convertWithProfile(m_targetColorProfilePath, device) || !device) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("Error converting Lab to device: ") + resource
                                     + QStringLiteral("; ProfileName: ") + m_targetColorProfilePath);
            m_patches.clear();
            return false;
        }
        patch.addTargetColor(device);
    }
    return true;
}

// Shared by hasReferenceFile and loadReferenceFile, so both mean the same file: the name "Coated"
// becomes "Coated.mxf" in the reference measurements folder.
QString DisplayStandardPatchSetModel::referenceFilePath(const QString& name)
{
    return WorkspaceUtilities::referenceMeasurementsFolder(StandardPatchSetDetail::CmykColorSpace) + name
        + QStringLiteral(".mxf");
}

bool DisplayStandardPatchSetModel::hasReferenceFile(const QString& name)
{
    // A folder of that name does not count, as isFile is false for it.
    return QFileInfo(referenceFilePath(name)).isFile();
}

bool DisplayStandardPatchSetModel::loadReferenceFile(const QString& name)
{
    const QString path = referenceFilePath(name);
    int version = 0;
    auto file = openDocumentOrNull([&] { return Cxf3MeasurementFile::open(path, version); });
    if (!file) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error opening stream from file: %1").arg(path));
        return false;
    }
    TestChartInfo chart;
    if (!file->load(chart, WorkflowModel::getWorkflowType())) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to deserialize and update from file: %1").arg(path));
        return false;
    }
    selectDisplayQACondition(chart.selectedMeasurementCondition());
    Quvx::PatchList_t measured = chart.patchesRef();
    QHash<int, int> mapping;
    // The loop below takes its colours from m_referencePatches, not from the measured list, so it
    // has to follow this matching step.
    bool result = ReferenceQASettingsModel::mapWedgeToReference(m_referencePatches, measured, mapping);
    if (result) {
        // Gathered aside so the result is all or nothing: if patch 100 of 200 cannot be converted,
        // the 99 finished ones are dropped and the current name and patches stay.
        Quvx::PatchList_t converted;
        for (const Quvx::Patch& reference : m_referencePatches) {
            Quvx::Patch copy(reference);
            Quvx::MeasuredColorValue* value = nullptr;
            Quvx::ColorValue* labValue = nullptr;
            Quvx::LabColorValue* lab = nullptr;
            Quvx::ColorValue* device = nullptr;
            // The order matters: each test uses the pointer filled by the one before it, and the
            // chain stops at the first failure, before a null pointer would be used.
            if (!copy.measuredColorByIndex(0, value) || !value
                || !value->color().colorValue(kQuvColorSpace_Lab, labValue) || !labValue->toLab(lab)
                || !lab->convertWithProfile(m_targetColorProfilePath, device) || !device) {
                result = false;
                break;
            }
            copy.setTargetColor(device);
            // The converted value is freed here after use, so it must not be touched beyond this
            // line.
            delete device;
            converted.append(copy);
        }
        if (result) {
            patchSetName = name;
            m_patches = converted;
        }
    }
    // Sent even if matching or conversion failed, in which case listeners find the previous
    // patches. When the file could not be opened or read, the method has already returned without
    // a signal.
    emit sgPatchesChanged();
    return result;
}
