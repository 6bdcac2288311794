#pragma once

#include "IccProfileView.h"
#include "LinkProfileInfo.h"
#include "WorkflowTypes.h"

#include <QMap>
#include <QString>

#include "LinkProfileModel.h"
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
    // Not empty, at most 60 characters, only a-z, A-Z, 0-9, period, space,
    // underscore, hyphen, plus and comma.
    static bool isValidLinkName(const QString& name);
    void updateHotFolderButtons() override;
    // A made link shows its results page, not a gamut view.
    QWidget* createdProfilePage() override;

public slots:
    // Starts profile optimization from the link made last.
    void onIterativeProfileClicked();
    void onRunProgressTimer(bool run) override;
    virtual void onProfileCreationFinish(bool result, const QString& text, int xrStatus);
    void onProfileLoaded() override;
    // A device link dropped on the page or loaded from the asset browser:
    // its source and destination profiles and its settings are passed on.
    virtual void onProfileDropped(QString profilePath);
    void on_cbHotFolder_activated(const QString& text) override;
    void on_btnHotFolferPlus_clicked() override;
    void on_btnHotFolferMinus_clicked() override;
    void on__enableCxfChk_clicked(bool checked) override;
    void onUpdateView() override;
    void onResetView() override;
    virtual void onClearLinkProfileResults();

protected slots:
    void on_createProfileButton_clicked() override;
    void on_cancelProfileButton_clicked() override;
    void on_profileNameLineEdit_editingFinished() override;

signals:
    void sgStartIterativeProfileWithProfileName(QString path, eWorkflowType type);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgSourceProfileDropped(QString path);
    void sgDestinationProfileDropped(QString path);
    void sgDeviceLinkProfileSettingsDropped(const LinkProfileInfo& settings);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Names the source, destination and link on the results page.
    void fillLinkResults();
    // Shows the name message unless the field's name passes.
    bool checkNameField();
    // Emits the drop signal when the meta data names an existing profile
    // under the key; false after a warning when the named file is gone.
    bool passOnProfile(const QMap<QString, QString>& metaData, const QString& key, const QString& warning,
                       void (LinkProfileView::*signal)(QString));

    QPointer<LinkProfileModel> m_linkModel;
    QTimer* m_progressTimer = nullptr;
    // The workflow's link settings the shown results were made with.
    QMap<QString, QString> m_resultSettings;
};
