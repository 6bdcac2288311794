#pragma once

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// The user's (~/.local/share/icc/) or the machine's (/usr/share/color/icc/)
// ICC profile folder, ending with "/". The user's folder is made when missing.
QString colorSyncProfilesFolder(bool userDomain);
// The name, with ".icc" appended unless it ends in ".icc" or ".icm" (any case).
QString withIccSuffix(const QString& fileName);

// The workspace: one folder per kind of document below the product folder,
// the printer-side kinds once per chart colour space (0 RGB, 1 CMYK, 2 to 5
// CMYK + 1 to 4; any other value, such as -1, adds no colour-space level).
// Folder paths end with "/" and the folders are made when first asked for.
class WorkspaceUtilities : public QObject
{
    Q_OBJECT
public:
    static QString assetFolder(int colorSpace, const QString& name);
    static QString makerFolder(const QString& name);

    static QString patchSetsFolder(int colorSpace);
    static QString optimizationPatchSetsFolder(int colorSpace);
    static QString controlPatchesFolder(int colorSpace);
    static QString linearizationPatchSetsFolder(int colorSpace);
    static QString testChartsFolder(int colorSpace);
    static QString optimizationTestChartsFolder(int colorSpace);
    static QString linearizationTestChartsFolder(int colorSpace);
    static QString wedgeLayoutsFolder(int colorSpace);
    // The chart folder of a workflow type: optimisation, linearization and
    // printer QA charts have their own, the others share the test charts.
    static QString testChartsFolderFor(int workflowType, int colorSpace);
    static QString measurementsFolder(int colorSpace);
    static QString qaMeasurementsFolder(int colorSpace);
    static QString optimizationMeasurementsFolder(int colorSpace);
    static QString referenceMeasurementsFolder(int colorSpace);
    static QString linearizationMeasurementsFolder(int colorSpace);
    static QString linearizationResultsFolder(int colorSpace);
    static QString obcParametersFolder(int colorSpace);
    static QString profileSettingsFolder(int colorSpace);
    static QString qaReportsFolder(int colorSpace);
    static QString measureChartWorkflowsFolder(int colorSpace);
    static QString measureChartMeasurementsFolder(int colorSpace);
    static QString measureReferenceWorkflowsFolder(int colorSpace);
    static QString measureReferenceMeasurementsFolder(int colorSpace);
    static QString printerQAWorkflowsFolder(int colorSpace);
    // Saved printer workflows of a type (5 to 9, 13); empty, with an error
    // logged, for any other type.
    static QString printerProfileWorkflowsFolder(int workflowType, int colorSpace);

    static QString displayPatchSetsFolder();
    static QString displayQAReferenceMeasurementsFolder();
    static QString lightingParametersFolder();
    static QString displayProfileOptionsFolder();
    static QString displayProfileSettingsFolder();
    static QString displayMeasurementsFolder();
    static QString displayUniformityMeasurementsFolder();
    // Uniformity measurements of an n-by-n grid, ".../DisplayUniformityMeasurements/n_n/".
    static QString displayUniformityMeasurementsFolder(int const& gridSize);
    static QString displayQATrendingFolder();
    static QString displayQAWorkflowsFolder();
    static QString displayWorkflowsFolder();
    static QString projectorWorkflowsFolder();
    static QString projectorProfileOptionsFolder();
    static QString projectorProfileSettingsFolder();
    static QString projectorMeasurementsFolder();
    static QString deviceLinkProfileSettingsFolder();
    static QString deviceLinkProfilingWorkflowsFolder();
    static QString calibrationsFolder();

    static QString ambientMeasurementsFolderForVexa();
    static QString ambientMeasurementsFolderForLumo();
    // Not made by asking; ensureSpotColorsFolder makes it.
    static QString spotColorsFolder();
    static void ensureSpotColorsFolder();

    // Reference files of a scanner target kind (0 to 15): the folder, without
    // a trailing "/" and not made, and the file-dialog filter.
    static QString scannerReferenceFolder(int kind);
    static QString scannerReferenceFileFilter(int kind);

    // The colour-space variant of a workflow step's folder that holds the
    // file; the last variant when none does; empty for a step without folder.
    static QString findAssetFile(const QString& fileName, int workflowType, int step);

    // Sample images shipped with the program, or empty.
    static QString previewImagesFolder();
    static QStringList previewImageNames();

    // Offers to copy a document from outside into a workspace folder; the
    // destination folder becomes the destination path. True when copied.
    static bool copyFileToAssets(QString& destinationFolder, const QString& sourcePath);
    // True when the name holds none of the nine illegal characters; the
    // message is filled in every case.
    static bool isValidFileName(const QString& name, QString* message);

    static QString iccProfileFolder(bool userDomain);
    static QString userIccProfileFolder();
    static QString systemIccProfileFolder();
    static QString iccProfileSuffix();
    // Canonical path with native separators; empty for a missing file.
    static QString nativeCanonicalPath(const QFileInfo& info);
    // The profile kind (facade flag) a workflow type and chart colour space work with.
    static int profileFilterMask(int workflowType, int colorSpace);
    // Adds the folder's profiles of the kinds asked, under their lower-case
    // base names, optionally only this product's own and recursively;
    // returns the map's size.
    static int profilesInFolder(const QString& folder, const QList<int>& masks,
                                QMap<QString, QFileInfo>* profiles, bool ownOnly, bool recursive);
    static int profilesInFolder(const QString& folder, int mask, QMap<QString, QFileInfo>* profiles,
                                bool ownOnly, bool recursive);
    static QString applicationDirPath();
    // Hands the program's version to ApplicationVersion.
    static bool loadBundleVersion();

private:
    static int collectProfiles(const QString& folder, const QList<int>& masks,
                               QMap<QString, QFileInfo>* profiles, bool ownOnly, bool recursive,
                               QSet<QString>& visited);
    static bool acceptsProfile(const QString& path, int kind, const QList<int>& masks, bool ownOnly);
    static bool askQuestion(const QString& text);
    static bool replaceWithCopy(const QString& source, const QString& destination);
};
