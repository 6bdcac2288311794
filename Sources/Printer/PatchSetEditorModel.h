#pragma once

#include "PlusNColor.h"
#include "TestChartInfo.h"
#include "WorkflowTypes.h"

#include <QObject>

class CxfWrapper;
class EngineString;

// The patch set of the patch-set editor tool and its files: CGATS,
// tab-delimited text, CxF3 (".cxf" import, ".pxf" and other documents),
// Chromabin XML and the CxF3 data of ICC profiles are read; CxF3, CGATS and
// tab-delimited text are written.
class PatchSetEditorModel : public QObject
{
    Q_OBJECT
public:
    explicit PatchSetEditorModel(CxfWrapper* cxfWrapper, QObject* parent = nullptr);
    ~PatchSetEditorModel() override;

    // The filter is the open dialog's choice; empty for drops and the asset tree.
    bool loadPatchFile(const QString& path, const QString& filter);
    bool loadPatchSetFromProfile(const QString& profilePath);
    bool savePatchSet(const QString& path, const QString& filter);
    bool importCxfPatches(const QString& path);
    bool loadXmlChartFile(const QString& path);
    // source: the file or profile, named in messages.
    bool loadPatchSetFromCxf(EngineString text, const QString& title, const QString& source);

    QString title() const;
    PlusNColor plusNColor(int index) const;
    void setPlusNColor(int index, const PlusNColor& ink);
    bool isDefaultPlusNColor(int index) const;
    Quvx::Patch plusNColorPatch(int index) const;
    void refreshDisplayColors();
    QString createPlusNDisplayProfile();
    static void clearDisplayTransforms();

    TestChartInfo& chart() { return chartInfo; }

signals:
    void sgAnimateUpdate(eWorkflowStep step);
    void sgColorSpaceChanged(int cs);
    void sgUpdateView();

private:
    bool loadTabDelimitedFile(const QString& path);
    bool loadCgatsFile(const QString& path, const QString& filter);
    // Announces another colour space, then takes the chart over.
    void takeChart(const TestChartInfo& loaded);
    CxfWrapper* wrapper() const;

    TestChartInfo chartInfo;
    CxfWrapper* cxfWrapper;
};
