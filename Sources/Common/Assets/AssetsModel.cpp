/*
 * Lists the workspace's documents by pairing a folder from WorkspaceUtilities with a file
 * extension and passing both to filesOfKind, which reads the disk and sorts the names. The colour
 * space of a folder comes from the caller, from WorkflowModel at the moment of the call, or is
 * fixed to CMYK; other folders have none. Two listings go to QDir directly because they want no
 * sorting. The listings are static and keep nothing between calls; getProfileFolder instead
 * searches the profile map held by the object, so its answer is as fresh as the last
 * setProfileFiles call.
 */
#include "AssetsModel.h"

#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QDir>

#include <algorithm>

namespace AssetsCatalogue {

// Also the number at which getCmykPrinterWorkflows starts its run through the colour spaces.
constexpr int CmykColorSpace = 1;

// Files of the folder whose names end with the extension (any case), or every
// file for an empty extension; ascending by the lower-case names, compared
// code by code. An empty folder path lists nothing.
QStringList filesOfKind(const QString& folder, const QString& extension)
{
    // QDir takes an empty path for the program's working directory, so without this test an
    // unknown folder would list unrelated files.
    if (folder.isEmpty())
        return QStringList();
    QDir dir(folder);
    // The extension has to bring its dot. That dot keeps similar kinds apart: "*.mxf" matches
    // "run.MXF" but not "run.rmxf" or "run.cmxf". QDir ignores case in name filters unless told
    // otherwise.
    if (!extension.isEmpty())
        dir.setNameFilters({QLatin1Char('*') + extension});
    // Leaves out folders, even one whose name ends with the extension.
    dir.setFilter(QDir::Files);
    QStringList names = dir.entryList();
    // Names that differ in case alone keep the order in which QDir gave them. Comparing by code is
    // not a natural sort: "10.pxf" comes before "9.pxf", and "_x.pxf" before "a.pxf".
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return names;
}

// Asked anew on each call, so a listing without a colour space argument can change its folder
// between two calls when the user changes the workflow's colour space.
int currentColorSpace()
{
    return WorkflowModel::getColorSpace();
}

}

// Keeps the plain pointer without taking ownership; the defaulted destructor does not delete it,
// so the wrapper has to outlive its use through cxfWrapper().
AssetsModel::AssetsModel(CxfWrapper* cxfWrapper, QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
{
}

AssetsModel::~AssetsModel() = default;

QStringList AssetsModel::getPatchSets()
{
    return getPatchSets(AssetsCatalogue::currentColorSpace());
}

QStringList AssetsModel::getPatchSets(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::patchSetsFolder(colorSpace), QStringLiteral(".pxf"));
}

QStringList AssetsModel::getOptimizationPatchSets()
{
    return getOptimizationPatchSets(AssetsCatalogue::currentColorSpace());
}

QStringList AssetsModel::getOptimizationPatchSets(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::optimizationPatchSetsFolder(colorSpace), QStringLiteral(".pxf"));
}

// Shares ".pxf" with the patch sets; the folder alone tells the two kinds apart. A file copied
// into the wrong folder is therefore listed as the wrong kind.
QStringList AssetsModel::getControlPatches()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::controlPatchesFolder(AssetsCatalogue::currentColorSpace()),
                       QStringLiteral(".pxf"));
}

QStringList AssetsModel::getLinearizationPatchSets()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::linearizationPatchSetsFolder(AssetsCatalogue::currentColorSpace()),
                       QStringLiteral(".pxf"));
}

QStringList AssetsModel::getTestCharts()
{
    return getTestCharts(AssetsCatalogue::currentColorSpace());
}

QStringList AssetsModel::getTestCharts(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::testChartsFolder(colorSpace), QStringLiteral(".txf"));
}

QStringList AssetsModel::getOptimizationTestCharts()
{
    return getOptimizationTestCharts(AssetsCatalogue::currentColorSpace());
}

QStringList AssetsModel::getOptimizationTestCharts(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::optimizationTestChartsFolder(colorSpace), QStringLiteral(".txf"));
}

QStringList AssetsModel::getLinearizationTestCharts()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::linearizationTestChartsFolder(AssetsCatalogue::currentColorSpace()),
                       QStringLiteral(".txf"));
}

// Wedge layouts carry the test charts' extension and are likewise told apart by their folder.
QStringList AssetsModel::getWedgeLayouts()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::wedgeLayoutsFolder(AssetsCatalogue::currentColorSpace()),
                       QStringLiteral(".txf"));
}

QStringList AssetsModel::getMeasurements()
{
    return getMeasurements(AssetsCatalogue::currentColorSpace());
}

QStringList AssetsModel::getMeasurements(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::measurementsFolder(colorSpace), QStringLiteral(".mxf"));
}

QStringList AssetsModel::getOptimizationMeasurements()
{
    return getOptimizationMeasurements(AssetsCatalogue::currentColorSpace());
}

QStringList AssetsModel::getOptimizationMeasurements(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::optimizationMeasurementsFolder(colorSpace), QStringLiteral(".mxf"));
}

QStringList AssetsModel::getQAMeasurements(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::qaMeasurementsFolder(colorSpace), QStringLiteral(".mxf"));
}

// BaseAssetTreeView::measurementFolderFor looks a name up in this list to decide whether it is a
// reference measurement, so each such question reads the folder again.
QStringList AssetsModel::getReferenceMeasurements()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::referenceMeasurementsFolder(AssetsCatalogue::CmykColorSpace),
                       QStringLiteral(".mxf"));
}

QStringList AssetsModel::referenceMeasurementFiles()
{
    const QDir folder(WorkspaceUtilities::referenceMeasurementsFolder(AssetsCatalogue::CmykColorSpace));
    // Unsorted spares the work of ordering and leaves the sequence to the file system; a caller
    // must not rely on it or expect it to match getReferenceMeasurements.
    return folder.entryList({QStringLiteral("*.mxf")}, QDir::Files, QDir::Unsorted);
}

QStringList AssetsModel::getLinearizationMeasurements()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::linearizationMeasurementsFolder(AssetsCatalogue::CmykColorSpace),
                       QStringLiteral(".mxf"));
}

QStringList AssetsModel::getLinearizationResults()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::linearizationResultsFolder(AssetsCatalogue::CmykColorSpace),
                       QStringLiteral(".rxf"));
}

QStringList AssetsModel::getDisplayQAReferenceMeasurements()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::displayQAReferenceMeasurementsFolder(), QStringLiteral(".mxf"));
}

QStringList AssetsModel::getOBCParameters()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::obcParametersFolder(AssetsCatalogue::currentColorSpace()),
                       QStringLiteral(".oxf"));
}

QStringList AssetsModel::getLightingParameters()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::lightingParametersFolder(), QStringLiteral(".lxf"));
}

QStringList AssetsModel::getProfileSettings()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::profileSettingsFolder(AssetsCatalogue::currentColorSpace()),
                       QStringLiteral(".sxf"));
}

QStringList AssetsModel::getQAReports()
{
    // The empty extension sets no name filter, which is how filesOfKind is told to take every kind
    // of file.
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::qaReportsFolder(AssetsCatalogue::currentColorSpace()), QString());
}

// The four chart and reference listings that follow each have an extension of their own, so their
// files stay distinguishable even outside their folders.
QStringList AssetsModel::getMeasureChartMeasurements(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::measureChartMeasurementsFolder(colorSpace), QStringLiteral(".cmxf"));
}

QStringList AssetsModel::getMeasureChartWorkflows(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::measureChartWorkflowsFolder(colorSpace), QStringLiteral(".cwxf"));
}

QStringList AssetsModel::getMeasureReferenceMeasurements(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::measureReferenceMeasurementsFolder(colorSpace), QStringLiteral(".rmxf"));
}

QStringList AssetsModel::getMeasureReferenceWorkflows(TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::measureReferenceWorkflowsFolder(colorSpace), QStringLiteral(".rwxf"));
}

// The type goes into the choice of folder and not into the extension. When the folder comes back
// empty, the guard in filesOfKind turns it into an empty list.
QStringList AssetsModel::getPrinterWorkflows(eWorkflowType type, TestChartColorSpace colorSpace)
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::printerProfileWorkflowsFolder(static_cast<int>(type), colorSpace),
                       QStringLiteral(".pwxf"));
}

// Joins five listings without sorting the whole or removing repeats: "b" from colour space 1
// stands before "a" from colour space 2, and a name present in both appears twice. The name alone
// does not tell which colour space it came from.
QStringList AssetsModel::getCmykPrinterWorkflows(eWorkflowType type)
{
    QStringList names;
    for (int colorSpace = 1; colorSpace <= 5; ++colorSpace)
        names += getPrinterWorkflows(type, colorSpace);
    return names;
}

// Has the same extension as the printer profile workflows but a folder of its own.
QStringList AssetsModel::getPrinterQAWorkflows()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::printerQAWorkflowsFolder(AssetsCatalogue::CmykColorSpace),
                       QStringLiteral(".pwxf"));
}

QStringList AssetsModel::getDisplayWorkflows()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::displayWorkflowsFolder(), QStringLiteral(".dwxf"));
}

QStringList AssetsModel::getProjectorWorkflows()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::projectorWorkflowsFolder(), QStringLiteral(".pjxf"));
}

QStringList AssetsModel::getDisplayQAWorkflows()
{
    // Without an extension, every visible file in this folder counts as a workflow.
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::displayQAWorkflowsFolder(), QString());
}

QStringList AssetsModel::getDeviceLinkWorkflows()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder(), QStringLiteral(".lwxf"));
}

QStringList AssetsModel::getDeviceLinkSettings()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::deviceLinkProfileSettingsFolder(), QStringLiteral(".lsxf"));
}

// This extension and those of the next two listings, ".dpsf" and ".dptf", differ by a letter or
// two; mixing them up gives an empty list, not an error.
QStringList AssetsModel::getDisplayProfileOptions()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::displayProfileOptionsFolder(), QStringLiteral(".dpxf"));
}

QStringList AssetsModel::getDisplayProfileSettings()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::displayProfileSettingsFolder(), QStringLiteral(".dpsf"));
}

QStringList AssetsModel::getDisplayPatchSets()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::displayPatchSetsFolder(), QStringLiteral(".dptf"));
}

QStringList AssetsModel::getDisplayMeasurements()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::displayMeasurementsFolder(), QStringLiteral(".dmxf"));
}

QStringList AssetsModel::getProjectorProfileOptions()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::projectorProfileOptionsFolder(), QStringLiteral(".ppxf"));
}

// Finds the same files as getDisplayProfileOptions but in the file system's order, for callers to
// whom the sequence does not matter.
QStringList AssetsModel::displayProfileOptionsFiles()
{
    return QDir(WorkspaceUtilities::displayProfileOptionsFolder())
        .entryList({QStringLiteral("*.dpxf")}, QDir::Files, QDir::Unsorted);
}

QStringList AssetsModel::getProjectorProfileSettings()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::projectorProfileSettingsFolder(), QStringLiteral(".ppsf"));
}

QStringList AssetsModel::getProjectorMeasurements()
{
    return AssetsCatalogue::filesOfKind(WorkspaceUtilities::projectorMeasurementsFolder(), QStringLiteral(".pmxf"));
}

QStringList AssetsModel::getDisplayUniformityMeasurements()
{
    return getUniformityMeasurementsInFolder(WorkspaceUtilities::displayUniformityMeasurementsFolder());
}

// Differs from the version without an argument in the folder alone; both share one extension
// through getUniformityMeasurementsInFolder.
QStringList AssetsModel::getDisplayUniformityMeasurements(const int& gridSize)
{
    return getUniformityMeasurementsInFolder(WorkspaceUtilities::displayUniformityMeasurementsFolder(gridSize));
}

// Takes the folder ready-made, so the caller answers for the choice; an empty path gives an empty
// list.
QStringList AssetsModel::getUniformityMeasurementsInFolder(const QString& folder)
{
    return AssetsCatalogue::filesOfKind(folder, QStringLiteral(".duxf"));
}

// The map's keys are lower-case base names, while the question is a complete file name, so the
// values are searched one by one. The comparison respects case: with "Paper.icc" listed,
// "paper.icc" finds nothing.
QString AssetsModel::getProfileFolder(const QString& fileName) const
{
    for (auto it = m_profileFiles.cbegin(); it != m_profileFiles.cend(); ++it) {
        if (it.value().fileName() == fileName)
            return QDir::toNativeSeparators(it.value().path()) + QDir::separator();
    }
    return QString();
}
