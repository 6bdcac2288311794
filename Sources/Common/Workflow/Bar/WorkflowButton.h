#pragma once

#include "QuvGlossyButton.h"
#include "WorkflowTypes.h"

#include <QStringList>

class QDropEvent;

// A step button of the workflow bar: a glossy button that stands for one
// workflow step and sorts the files dropped on it by extension, step and
// current workflow type.
class WorkflowButton : public QuvGlossyButton
{
    Q_OBJECT
public:
    explicit WorkflowButton(QWidget* parent);

    eWorkflowStep step() const { return m_step; }
    void setStep(eWorkflowStep step) { m_step = step; }

    virtual bool isLeftOf(const WorkflowButton* other) const;

    // Offers a dropped workflow document for copying into a workspace folder;
    // true when it was copied. Replaceable, for tests.
    using CopyOffer = std::function<bool(const QString& folder, const QString& path)>;
    static void setCopyOffer(CopyOffer offer);

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

signals:
    void sgPatchSetDropped(QString path);
    void sgTestChartDropped(QString path);
    void sgMeasurementDropped(QString path);
    void sgDataA_Dropped(QString path);
    void sgDataB_Dropped(QString path);
    void sgMeasurementsDropped(QStringList paths);
    void sgLinearizationResultsDropped(QString path);
    void sgProfileSettingsDropped(QString path);
    void sgLightingParametersDropped(QString path);
    void sgIccProfileDropped(QString path);
    void sgDeviceLinkProfileSettingsDropped(QString path);
    void sgSourceProfileDropped(QString path);
    void sgDestinationProfileDropped(QString path);
    void sgDefineChartDropped(QString path);
    void sgDisplayProfileOptionsDropped(QString path);
    void sgDisplayProfileSettingsDropped(QString path);
    void sgDisplayMeasurementsDropped(QString path);
    void sgWorkflowDropped(QString path);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    void sgDropShowUpdate(WorkflowButton* button);

private:
    bool handleWorkflowDocument(const QString& path, bool singleLocalFile);
    // Runs the rule of the button's step; true when a signal was emitted.
    bool handleStepDrop(const QString& path, const QList<QUrl>& urls);
    bool emitMeasurementDrop(const QString& path, const QList<QUrl>& urls);

    eWorkflowStep m_step = eWorkflowStep::Unknown;
};
