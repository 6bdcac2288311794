#pragma once

#include "WorkflowTypes.h"

#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class CxfWrapper;

// The catalogue of the workspace's documents: the file names of each kind of
// document in its workspace folder (per chart colour space where the kind has
// one), the ICC profiles the asset tree lists at the moment, and the
// announcements that make the asset tree and the workflow selector rebuild.
// Listings read the folders anew on every call and return bare file names
// in ascending order, ignoring case; hidden files and folders are left out.
class AssetsModel : public QObject
{
    Q_OBJECT
public:
    explicit AssetsModel(CxfWrapper* cxfWrapper, QObject* parent = nullptr);
    ~AssetsModel() override;

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }

    // Patch sets, test charts and measurements of the current or a given
    // chart colour space.
    static QStringList getPatchSets();
    static QStringList getPatchSets(TestChartColorSpace colorSpace);
    static QStringList getOptimizationPatchSets();
    static QStringList getOptimizationPatchSets(TestChartColorSpace colorSpace);
    static QStringList getControlPatches();
    static QStringList getLinearizationPatchSets();
    static QStringList getTestCharts();
    static QStringList getTestCharts(TestChartColorSpace colorSpace);
    static QStringList getOptimizationTestCharts();
    static QStringList getOptimizationTestCharts(TestChartColorSpace colorSpace);
    static QStringList getLinearizationTestCharts();
    static QStringList getWedgeLayouts();
    static QStringList getMeasurements();
    static QStringList getMeasurements(TestChartColorSpace colorSpace);
    static QStringList getOptimizationMeasurements();
    static QStringList getOptimizationMeasurements(TestChartColorSpace colorSpace);
    static QStringList getQAMeasurements(TestChartColorSpace colorSpace);
    // Always the CMYK folders, whatever the current colour space.
    static QStringList getReferenceMeasurements();
    // The plain "*.mxf" files of the CMYK reference-measurements folder, in
    // directory order.
    static QStringList referenceMeasurementFiles();
    static QStringList getLinearizationMeasurements();
    static QStringList getLinearizationResults();
    static QStringList getDisplayQAReferenceMeasurements();
    static QStringList getOBCParameters();
    static QStringList getLightingParameters();
    static QStringList getProfileSettings();
    // Every file of the folder, whatever its extension.
    static QStringList getQAReports();
    static QStringList getMeasureChartMeasurements(TestChartColorSpace colorSpace);
    static QStringList getMeasureChartWorkflows(TestChartColorSpace colorSpace);
    static QStringList getMeasureReferenceMeasurements(TestChartColorSpace colorSpace);
    static QStringList getMeasureReferenceWorkflows(TestChartColorSpace colorSpace);
    // Saved printer workflows of a type (5 to 9, 13); empty, with the
    // undefined-type line logged, for any other type.
    static QStringList getPrinterWorkflows(eWorkflowType type, TestChartColorSpace colorSpace);
    // The same for CMYK and CMYK + 1 to 4 in turn, each part in its own order.
    static QStringList getCmykPrinterWorkflows(eWorkflowType type);
    static QStringList getPrinterQAWorkflows();
    static QStringList getDisplayWorkflows();
    static QStringList getProjectorWorkflows();
    static QStringList getDisplayQAWorkflows();
    static QStringList getDeviceLinkWorkflows();
    static QStringList getDeviceLinkSettings();
    static QStringList getDisplayProfileOptions();
    static QStringList getDisplayProfileSettings();
    static QStringList getDisplayPatchSets();
    static QStringList getDisplayMeasurements();
    static QStringList getProjectorProfileOptions();
    // The display settings files (".dpxf") of the workspace, by file name in
    // directory order.
    static QStringList displayProfileOptionsFiles();
    static QStringList getProjectorProfileSettings();
    static QStringList getProjectorMeasurements();
    static QStringList getDisplayUniformityMeasurements();
    // Uniformity measurements of an n-by-n grid, from its own grid folder.
    static QStringList getDisplayUniformityMeasurements(const int& gridSize);
    static QStringList getUniformityMeasurementsInFolder(const QString& folder);

    // The ICC profiles the asset tree lists now: lower-case complete base
    // name to the file's canonical information. The tree replaces it whole.
    const QMap<QString, QFileInfo>& profileFiles() const { return m_profileFiles; }
    void setProfileFiles(const QMap<QString, QFileInfo>& profiles) { m_profileFiles = profiles; }
    // Folder, ending in a separator, of the listed profile with exactly this
    // file name; empty when no listed profile has it.
    QString getProfileFolder(const QString& fileName) const;

signals:
    // Have the asset tree open the categories of one step.
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    // Build the asset tree again for the workflow type.
    void sgRebuildAssetView(eWorkflowType type);
    // Build the saved-workflow selector again.
    void sgRebuildWorkflowSelector(bool show);

private:
    QMap<QString, QFileInfo> m_profileFiles;
    CxfWrapper* m_cxfWrapper;
};
