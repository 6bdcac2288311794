#pragma once

#include "Patch.h"
#include "WorkflowTypes.h"

#include <QObject>
#include <QString>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;

// The model of the display patch-set step: the default patches that the
// engine display-profile object gives for the record's patch-set size, its
// optimisation patches, and the spot and image patches, all kept in the
// measurement store; display patch-set files (".dptf") and the patch set
// embedded in a display profile.
class DisplayPatchSetModel : public QObject
{
    Q_OBJECT
public:
    DisplayPatchSetModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements);
    ~DisplayPatchSetModel() override;

    void workflowChanged(bool initData);
    int patchSetSize() const;
    // Stores the size and has the engine preview its two patch lists.
    void setPatchSetSize(int size);
    // Empties the store and rebuilds the default patches.
    void resetPatches();
    Quvx::PatchList_t patches(int type) const;
    void setPatches(int type, const Quvx::PatchList_t& patches);
    bool hasCompleteMeasurements() const;
    QString currentDisplayProfilePath() const;
    bool savePatchSet(const QString& path);
    bool loadPatchSet(const QString& path);
    bool loadPatchSetFromProfile(const QString& path);

    QString pageTitle() const { return m_pageTitle; }
    void setPageTitle(const QString& title) { m_pageTitle = title; }
    DisplayProfileOptionsInfo* optionsRecord() const { return m_options; }

signals:
    void sgWorkflowChanged(eWorkflowType workflow, bool initData);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgSetPageTitle(QString pageTitle);

private:
    void previewInto(int type, bool optimisationSet);

    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
    QString m_pageTitle;
};
