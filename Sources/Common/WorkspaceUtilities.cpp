/*
 * Maps each kind of workspace document to its folder and makes most of these folders as they are
 * asked for. Nearly all the named folder methods end in assetFolder, which joins the product
 * folder, an optional colour-space level and a fixed name; a few use makerFolder and another root.
 * The two scanner methods read a table indexed by target kind. findAssetFile goes the other way
 * and searches the colour-space variants for a given file. Apart from the folders on disk there is
 * no state, so calls need no particular order.
 */
#include "WorkspaceUtilities.h"

#include "AppLayout.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "WorkflowTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Indexed by the chart colour space, so the order is fixed: 0 is RGB, 1 is CMYK and 5 is CMYK+4.
// The names are folder names on disk; changing one leaves files saved under the old name unfound.
const char* const colorSpaceFolders[] = {"ColorSpaceRGB",    "ColorSpaceCMYK",   "ColorSpaceCMYK+1",
                                         "ColorSpaceCMYK+2", "ColorSpaceCMYK+3", "ColorSpaceCMYK+4"};
// Has to equal the length of the array above, since the range check in assetFolder and the loop in
// findAssetFile rely on it.
const int colorSpaceCount = 6;

// Folder name and file-dialog filter of one scanner target kind; ";;" separates alternative
// filters in Qt's file dialogs.
struct ScannerReference
{
    const char* folder;
    const char* filter;
};

// The row number is the kind callers pass in, so a new row belongs at the end, together with a
// higher scannerKindCount.
const ScannerReference scannerReferences[] = {
    {"Swatchel 24", "*.txt"},
    {"Swatchel SG", "*.txt"},
    {"Brisolet_Reflective", "*BRLR*.txt;;*BRLR*.mrf;;*.txt"},
    {"Brisolet_Transmissive", "*BRLW*.txt"},
    {"Kodak_Reflective", "*.Q60"},
    {"Kodak_4x5_Transmissive", "*E1*.Q60"},
    {"Kodak_35mm_Transmissive", "*E3*.Q60"},
    {"Sorrel_Reflective", "*.IT8;;*.txt"},
    {"Sorrel_4x5_Transmissive", "*.IT8;;*.txt"},
    {"Sorrel_35mm_Transmissive", "*.IT8;;*.txt"},
    {"LaserSoft_Reflective", "*.txt"},
    {"LaserSoft_4x5_Transmissive", "*.txt"},
    {"LaserSoft_35mm_Transmissive", "*.txt"},
    {"HutchColor_HCT_Reflective", "*.*;;*.txt"},
    {"HutchColor_4x5_Transmissive", "*.*;;*.txt"},
    {"HutchColor_35mm_Transmissive", "*.*;;*.txt"},
};
// Upper bound for both lookups into the table; it has to match the number of rows.
const int scannerKindCount = 16;

// mkpath also makes missing parents, which nested names such as "AmbientMeasurements/Vexa" need.
// Its result is not looked at: the path comes back even when the folder could not be made.
QString madeFolder(const QString& path)
{
    if (!QDir(path).exists())
        QDir().mkpath(path);
    return path;
}

// Both printer profile types share one folder. An empty result marks a type that is not a printer
// workflow, and printerProfileWorkflowsFolder tests for it.
QString printerWorkflowFolderName(int workflowType)
{
    switch (static_cast<eWorkflowType>(workflowType)) {
    case eWorkflowType::PrinterProfileEasy:
    case eWorkflowType::PrinterProfilePro:
        return QStringLiteral("PrinterProfileWorkflows");
    case eWorkflowType::PrinterProfileOptimization:
        return QStringLiteral("PrinterProfileOptimizationWorkflows");
    case eWorkflowType::PrinterProfileOBC:
        return QStringLiteral("PrinterProfileOBCWorkflows");
    case eWorkflowType::PrinterProfileLinearization:
        return QStringLiteral("PrinterProfileLinearizationWorkflows");
    case eWorkflowType::PrinterQA:
        return QStringLiteral("PrinterQAWorkflows");
    default:
        return QString();
    }
}

// The folder kind of a workflow step, for the asset search.
QString assetFolderName(int workflowType, int step)
{
    const bool optimization = workflowType == static_cast<int>(eWorkflowType::PrinterProfileOptimization);
    // Tested before the step, so data analysis gets "Measurements" whatever step is passed.
    if (workflowType == static_cast<int>(eWorkflowType::DataAnalysis))
        return QStringLiteral("Measurements");
    // Only optimization has names of its own here: its TestChart step gives
    // "OptimizationTestCharts", while the other types get "TestCharts". An empty name tells
    // findAssetFile that the step has no folder.
    switch (static_cast<eWorkflowStep>(step)) {
    case eWorkflowStep::PatchSet:
        return optimization ? QStringLiteral("OptimizationPatchSets") : QStringLiteral("PatchSets");
    case eWorkflowStep::TestChart:
        return optimization ? QStringLiteral("OptimizationTestCharts") : QStringLiteral("TestCharts");
    case eWorkflowStep::Measurement:
        return optimization ? QStringLiteral("OptimizationMeasurements") : QStringLiteral("Measurements");
    default:
        return QString();
    }
}

// Names from outside must stay inside the folder they are looked for in.
bool isPlainFileName(const QString& fileName)
{
    // For example "chart.txt" passes, while "../chart.txt" and "sub/chart.txt" fail because of the
    // slash.
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
        && !fileName.contains(QLatin1Char('/'));
}

}

// Joins by plain concatenation, so the product folder has to end with "/". Colour space 2 with
// "TestCharts" gives "ColorSpaceCMYK+1/TestCharts/" below it; -1 gives just "TestCharts/". Asking
// for a path makes the folder, even when the caller only wants to read.
QString WorkspaceUtilities::assetFolder(int colorSpace, const QString& name)
{
    QString path = FileUtilities::instance()->productSupportFolder();
    // The check keeps the array index valid and lets any value outside 0 to 5 stand for no
    // colour-space level.
    if (colorSpace >= 0 && colorSpace < colorSpaceCount)
        path += QLatin1String(colorSpaceFolders[colorSpace]) + QLatin1Char('/');
    return madeFolder(path + name + QLatin1Char('/'));
}

// Like assetFolder, but below the maker's folder and without a colour-space level.
QString WorkspaceUtilities::makerFolder(const QString& name)
{
    return madeFolder(FileUtilities::instance()->makerSupportFolder() + name + QLatin1Char('/'));
}

// Each of the following methods only fixes the folder name. The literals are locations on disk, so
// renaming one cuts users off from the files already stored there.
QString WorkspaceUtilities::patchSetsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("PatchSets")); }
QString WorkspaceUtilities::optimizationPatchSetsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("OptimizationPatchSets")); }
QString WorkspaceUtilities::controlPatchesFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("ControlPatches")); }
QString WorkspaceUtilities::linearizationPatchSetsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("LinearizationPatchSets")); }
QString WorkspaceUtilities::testChartsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("TestCharts")); }
QString WorkspaceUtilities::optimizationTestChartsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("OptimizationTestCharts")); }
QString WorkspaceUtilities::linearizationTestChartsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("LinearizationTestCharts")); }
QString WorkspaceUtilities::wedgeLayoutsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("WedgeLayouts")); }
// Types without a case, including values outside the enum, get the shared test chart folder rather
// than an error.
QString WorkspaceUtilities::testChartsFolderFor(int workflowType, int colorSpace)
{
    switch (static_cast<eWorkflowType>(workflowType)) {
    case eWorkflowType::PrinterProfileOptimization:
        return optimizationTestChartsFolder(colorSpace);
    case eWorkflowType::PrinterProfileLinearization:
        return linearizationTestChartsFolder(colorSpace);
    case eWorkflowType::PrinterQA:
        return wedgeLayoutsFolder(colorSpace);
    default:
        return testChartsFolder(colorSpace);
    }
}
QString WorkspaceUtilities::measurementsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("Measurements")); }
QString WorkspaceUtilities::qaMeasurementsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("QAMeasurements")); }
QString WorkspaceUtilities::optimizationMeasurementsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("OptimizationMeasurements")); }
QString WorkspaceUtilities::referenceMeasurementsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("ReferenceMeasurements")); }
QString WorkspaceUtilities::linearizationMeasurementsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("LinearizationMeasurements")); }
QString WorkspaceUtilities::linearizationResultsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("LinearizationResults")); }
QString WorkspaceUtilities::obcParametersFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("OBCParameters")); }
QString WorkspaceUtilities::profileSettingsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("ProfileSettings")); }
QString WorkspaceUtilities::qaReportsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("QAReports")); }
QString WorkspaceUtilities::measureChartWorkflowsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("MeasureChartWorkflows")); }
QString WorkspaceUtilities::measureChartMeasurementsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("MeasureChartMeasurements")); }
QString WorkspaceUtilities::measureReferenceWorkflowsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("MeasureReferenceWorkflows")); }
QString WorkspaceUtilities::measureReferenceMeasurementsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("MeasureReferenceMeasurements")); }
QString WorkspaceUtilities::printerQAWorkflowsFolder(int colorSpace) { return assetFolder(colorSpace, QStringLiteral("PrinterQAWorkflows")); }

QString WorkspaceUtilities::printerProfileWorkflowsFolder(int workflowType, int colorSpace)
{
    const QString name = printerWorkflowFolderName(workflowType);
    // Has to stop here: with an empty name assetFolder would return the colour-space folder
    // itself. Callers must check for an empty path before appending a file name.
    if (name.isEmpty()) {
        Logger::mainLog()->error(QStringLiteral("Sources/Common/WorkspaceUtilities.cpp:260"),
                                 QStringLiteral("Undefined printer workflow type %1 used.").arg(workflowType));
        return QString();
    }
    return assetFolder(colorSpace, name);
}

// The display, projector, device link and calibration folders pass -1 because they do not depend
// on a chart colour space.
QString WorkspaceUtilities::displayPatchSetsFolder() { return assetFolder(-1, QStringLiteral("DisplayPatchSets")); }
QString WorkspaceUtilities::displayQAReferenceMeasurementsFolder() { return assetFolder(-1, QStringLiteral("DisplayQAReferenceMeasurements")); }
QString WorkspaceUtilities::lightingParametersFolder() { return assetFolder(-1, QStringLiteral("LightingParameters")); }
QString WorkspaceUtilities::displayProfileOptionsFolder() { return assetFolder(-1, QStringLiteral("DisplayProfileOptions")); }
QString WorkspaceUtilities::displayProfileSettingsFolder() { return assetFolder(-1, QStringLiteral("DisplayProfileSettings")); }
QString WorkspaceUtilities::displayMeasurementsFolder() { return assetFolder(-1, QStringLiteral("DisplayMeasurements")); }
QString WorkspaceUtilities::displayUniformityMeasurementsFolder() { return assetFolder(-1, QStringLiteral("DisplayUniformityMeasurements")); }

QString WorkspaceUtilities::displayUniformityMeasurementsFolder(int const& gridSize)
{
    // A grid size of 5 gives "DisplayUniformityMeasurements/5_5/", a subfolder of the folder the
    // overload without arguments returns; both levels are made if missing.
    return assetFolder(-1, QStringLiteral("%1%2%3_%4").arg(QStringLiteral("DisplayUniformityMeasurements"),
                                                           QStringLiteral("/"), QString::number(gridSize),
                                                           QString::number(gridSize)));
}

QString WorkspaceUtilities::displayQATrendingFolder() { return assetFolder(-1, QStringLiteral("DisplayQATrending")); }
QString WorkspaceUtilities::displayQAWorkflowsFolder() { return assetFolder(-1, QStringLiteral("DisplayQAWorkflows")); }
QString WorkspaceUtilities::displayWorkflowsFolder() { return assetFolder(-1, QStringLiteral("DisplayWorkflows")); }
QString WorkspaceUtilities::projectorWorkflowsFolder() { return assetFolder(-1, QStringLiteral("ProjectorWorkflows")); }
QString WorkspaceUtilities::projectorProfileOptionsFolder() { return assetFolder(-1, QStringLiteral("ProjectorProfileOptions")); }
QString WorkspaceUtilities::projectorProfileSettingsFolder() { return assetFolder(-1, QStringLiteral("ProjectorProfileSettings")); }
QString WorkspaceUtilities::projectorMeasurementsFolder() { return assetFolder(-1, QStringLiteral("ProjectorMeasurements")); }
QString WorkspaceUtilities::deviceLinkProfileSettingsFolder() { return assetFolder(-1, QStringLiteral("DeviceLinkProfileSettings")); }
QString WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder() { return assetFolder(-1, QStringLiteral("DeviceLinkProfilingWorkflows")); }
QString WorkspaceUtilities::calibrationsFolder() { return assetFolder(-1, QStringLiteral("Calibrations")); }

// Lies below the maker's folder, not the product's, and the nested name makes two levels.
QString WorkspaceUtilities::ambientMeasurementsFolderForVexa()
{
    return makerFolder(QStringLiteral("AmbientMeasurements/Vexa"));
}

QString WorkspaceUtilities::ambientMeasurementsFolderForLumo()
{
    return makerFolder(QStringLiteral("AmbientMeasurements/Lumo"));
}

// Leaves out madeFolder, so asking has no effect on the disk. Code that writes there calls
// ensureSpotColorsFolder first.
QString WorkspaceUtilities::spotColorsFolder()
{
    return FileUtilities::instance()->productSupportFolder() + QStringLiteral("SpotColors/");
}

void WorkspaceUtilities::ensureSpotColorsFolder()
{
    madeFolder(spotColorsFolder());
}

QString WorkspaceUtilities::scannerReferenceFolder(int kind)
{
    // Makes the common base folder, but not the subfolder of the kind.
    const QString base = assetFolder(-1, QStringLiteral("ScannerReferenceFiles"));
    // An unknown kind such as -1 or 16 gets the base folder, which ends with "/", unlike the path
    // of a known kind.
    if (kind < 0 || kind >= scannerKindCount)
        return base;
    return base + QLatin1String(scannerReferences[kind].folder);
}

QString WorkspaceUtilities::scannerReferenceFileFilter(int kind)
{
    // The same range check as for the folder, here with an empty filter for an unknown kind.
    if (kind < 0 || kind >= scannerKindCount)
        return QString();
    return QLatin1String(scannerReferences[kind].filter);
}

QString WorkspaceUtilities::findAssetFile(const QString& fileName, int workflowType, int step)
{
    const QString name = assetFolderName(workflowType, step);
    if (name.isEmpty())
        return QString();
    // A name that is not plain never reaches the disk tests, so it ends in the fallback like a
    // file that was not found.
    const bool searchable = isPlainFileName(fileName);
    // Goes from RGB to CMYK+4 and stops at the first hit, so of two files with the same name the
    // one in the lower colour space wins. Since assetFolder makes what it returns, a search
    // without a hit leaves all six variants on disk.
    for (int colorSpace = 0; colorSpace < colorSpaceCount; ++colorSpace) {
        const QString folder = assetFolder(colorSpace, name);
        if (searchable && QFile::exists(folder + fileName))
            return folder;
    }
    // Workflows without a colour space (data analysis) list the plain folder.
    const QString plain = assetFolder(-1, name);
    if (searchable && QFile::exists(plain + fileName))
        return plain;
    // The fallback is the CMYK+4 folder. A path that is not empty therefore does not prove that
    // the file exists; callers have to check for it.
    return assetFolder(colorSpaceCount - 1, name);
}

QString WorkspaceUtilities::previewImagesFolder()
{
    const QString folder = AppLayout::resourcesDir(QStringLiteral("preview-images"));
    // Shipped resources are only looked up, never made; a missing folder, or a plain file of that
    // name, gives an empty string.
    return QFileInfo(folder).isDir() ? folder : QString();
}

QStringList WorkspaceUtilities::previewImageNames()
{
    const QString folder = previewImagesFolder();
    // The empty test matters because a QDir made from an empty string stands for the current
    // directory, whose files would be listed instead.
    if (folder.isEmpty() || !QDir(folder).exists())
        return {};
    // Bare file names without a path, subfolders left out, in no promised order; a caller that
    // needs a stable order has to sort them.
    return QDir(folder).entryList(QDir::Files, QDir::Unsorted);
}
