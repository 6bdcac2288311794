#pragma once

#include "PlusNColor.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QObject>
#include <QString>

class CxfFile;
class CxfWrapper;
class EngineString;
class TestChartInfo;
class TestChartWrapper;

namespace Quvx {
class Patch;
}

// The model of the printer workflows' patch-set step: generates the chart's
// patches through the chart wrapper and keeps every choice of the step (count,
// weighting, ink limit, scrambling, linearization, profile to optimise, spot
// and picture colours, extra inks) in the shared chart record. Loads and
// saves patch sets as CxF3 text and CGATS.
class PatchSetModel : public QObject
{
    Q_OBJECT
public:
    PatchSetModel(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper, TestChartInfo* chart,
                  QObject* parent = nullptr);
    ~PatchSetModel() override;

    TestChartWrapper* testChartWrapper() const { return chartWrapper; }
    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    TestChartInfo* testChartInfo() const { return chartInfo; }

    // While set, regenerating operations do not ask the page to redraw.
    bool holdUpdates = false;

    virtual void updateForWorkflowType(bool reset);
    virtual void resetPatchSet();
    virtual void resetPatchSetWithCount(int count);
    virtual int minimumPatchCount();
    // The chart's patch count after regenerating; emits nothing.
    virtual int generatePatches();
    virtual void resetChartDefaults();
    virtual void initializePatches(int count);

    // Queries.
    bool lockWriteProtection() const;
    bool writeProtected() const;
    int patchWeighting() const;
    int numberOfLinearSteps() const;
    int corePatchCount() const;
    int spotPatchCount() const;
    int imagePatchCount() const;
    int patchCount() const;
    int numberOfPages() const;
    QString optimizeProfile() const;
    bool optimizeProfileExists() const;
    QString imagePath() const;
    bool imageFileExists() const;
    int imageColorCount() const;
    int colorCorrectionPatchCount() const;
    QList<Quvx::Patch>* patchesOfCategory(const QString& category);
    int testChartType() const;
    bool scramblePatches() const;
    int inkLimit() const;
    QString linearizationFile() const;
    PlusNColor plusNColor(int index) const;
    Quvx::Patch plusNColorPatch(int index) const;
    bool isDefaultPlusNColor(int index) const;
    bool hasMeasurements() const;
    static bool isPlusNColorSpace(int colorSpace);
    int wantedPatchCount() const { return m_wantedPatchCount; }

    // Setters that store only.
    void setNumberOfLinearSteps(int steps);
    void setTestChartType(int type);
    void setTitle(const QString& title);
    void setPlusNColor(int index, const PlusNColor& ink);
    void resetPlusNColor(int index);
    void setWriteProtected(bool writeProtected);

    // Setters that regenerate.
    void setPatchCount(int count);
    void setPatchWeighting(int weighting);
    void setScramblePatches(bool scramble);
    void setInkLimit(int limit);

    // Spot and picture colours.
    bool setSpotColors(const QList<Quvx::Patch>& patches);
    bool addSpotColors(const QList<Quvx::Patch>& patches);
    bool addSpotColorRefs(const QVector<_QuvColor*>& colors);
    bool loadSpotColorFile(const QString& path, bool notify);
    void setColorCorrectionPatchCount(int count);
    void removeSpotColors();
    bool loadImageColors(const QString& imagePath, int count, bool notify);
    void setImageColorCount(int count);
    void removeImage();
    void clearCorePatches();
    // The 80-pixel-high thumbnail in the temporary folder; empty on failure.
    QString createThumbnail(const QString& imagePath);
    bool extractImageColors(const QString& thumbnailPath, int count);

    // Files and profiles.
    bool savePatchSet(const QString& path, const QString& filter);
    bool loadPatchFile(const QString& path);
    bool importCxfPatches(const QString& path);
    bool loadPatchSetFromProfile(const QString& profilePath);
    // source: the file or profile, named in messages.
    bool loadPatchSetFromCxf(EngineString text, const QString& title, const QString& source);
    bool loadOptimizationProfile(const QString& path, bool convertSpotColors);
    bool selectOptimizationProfile(const QString& path);
    void resetChartInfo();
    bool plusNColorsFromProfile(const QString& profilePath, QList<PlusNColor>& out);

    // Linearization.
    void setLinearizationFile(const QString& path);
    bool selectLinearization(const QString& name);
    void applyLinearization(const QString& name);
    bool isValidLinearization(const QString& name);

    // Display colours of CMYK+N charts.
    void refreshDisplayColors(bool notify);
    QString createPlusNDisplayProfile();
    static void clearDisplayTransforms();
    // The colour space of a chart type id; -1 above 18.
    static int colorSpaceForChartType(int id);
    // The five base colours and the extra inks of the colour space, as
    // L*a*b* target patches for the CMYK+N display profile.
    static QList<Quvx::Patch> plusNProfileInks(int colorSpace, const TestChartInfo& chart);

signals:
    void sgUpdateView();
    void sgUpdateWriteProtection(bool lockWriteProtection, bool writeProtected);
    void sgUpdateColorPatchesView();
    void sgUpdateColorGroupsView(bool showSpotColors, bool showImageColors);
    void sgUpdateSpotColorView();
    void sgWorkFlowTypeChanged();
    void sgGenerateTestChartPixmap();
    void sgAnimateUpdate(eWorkflowStep step);

public slots:
    void onTestChartInfoUpdated();
    void onWorkflowLoaded();
    void onInitializePatches(bool initialize);

protected:
    int generateLinearizationPatches(int steps);
    int generateWeightedPatches(int weighting, int count);
    void scrambleCorePatches();
    void setChartTitleForCount(int count);
    void storeWantedCount(int count);
    void emitColorPatchesUpdate();

    TestChartWrapper* chartWrapper;
    CxfWrapper* m_cxfWrapper;
    TestChartInfo* chartInfo;
    bool initialize = true;
    CxfFile* cxfFile = nullptr;
    int m_wantedPatchCount = 0;

private:
    // The outcome of reading a ".txt" patch set: -1 retried elsewhere.
    int loadCgatsPatchFile(const QString& path, bool& protection);
};
