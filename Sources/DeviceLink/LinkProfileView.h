#pragma once

#include "IccProfileView.h"
#include "WorkflowTypes.h"

class LinkProfileModel;
class QTimer;

// The result page of the device-link workflow: names and builds the link,
// polls the build's progress and shows the profiles it was made from.
class LinkProfileView : public IccProfileView
{
    Q_OBJECT
public:
    // Throws Exception unless the model is a LinkProfileModel.
    LinkProfileView(IccProfileModel* model, QWidget* parent = nullptr);

    void setModel(IccProfileModel* model) override;
    LinkProfileModel* linkModel() const { return m_linkModel; }
    bool isProgressTimerRunning() const;

public slots:
    // Starts profile optimization from the link made last.
    void onIterativeProfileClicked();
    void onRunProgressTimer(bool run) override;
    virtual void onProfileCreationFinish(bool result, const QString& text, int xrStatus);
    void onProfileLoaded() override;
    void onUpdateView() override;
    void onResetView() override;
    virtual void onClearLinkProfileResults();

signals:
    void sgStartIterativeProfileWithProfileName(QString path, eWorkflowType type);
    void sgRebuildAssetView(eWorkflowType type);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);

private:
    void showLinkResults();

    LinkProfileModel* m_linkModel = nullptr;
    QTimer* m_progressTimer = nullptr;
};
