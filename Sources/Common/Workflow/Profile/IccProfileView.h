#pragma once

#include "IccProfileForm.h"
#include "Patch.h"

#include <QList>
#include <QPointer>
#include <QVector>
#include <QWidget>

class EditProfileList;
class GamutDescription;
class IccProfileModel;
class QPushButton;
class QTimer;

// The base page of every profile step: names, versions and distributes the
// profile, starts and cancels its build through the model, shows the
// outcome, and shows the step's gamut or up to four compared profiles.
class IccProfileView : public QWidget
{
    Q_OBJECT
public:
    IccProfileView(IccProfileModel* model, QWidget* parent);
    ~IccProfileView() override;

    Ui::IccProfileForm& form() { return m_form; }
    EditProfileList* profileList() const { return m_profileList; }
    const QList<GamutDescription*>& gamutDescriptions() const { return m_gamutDescriptions; }
    bool proceedsWithCreation() const { return m_proceed; }

    virtual void setDisplayLayout(bool display);
    virtual void clearProfileSaved();
    virtual bool isProfileSaved();
    virtual void setModel(IccProfileModel* model);

    // Chooses the sentence for the status and shows "Error creating profile."
    // with it through the current workflow.
    void showProfileCreationError(const QString& lastError, int& xrStatus);
    bool isCompletedOrCancelled(bool result, int xrStatus);
    void setAllOptionGroupsCollapsed(bool collapsed);
    void forceSystemLevel(bool enable);
    void connectModelSignals();
    void deleteGamutDescriptions();
    // Drops the compared gamut at the position and redraws the rest.
    void removeGamutDescription(int position);
    void setGamutProfileVisible(int slot, bool visible);
    void applyGamutViewColours();
    void refreshGamutView();

public slots:
    virtual void onProfileStackedWidgetPageChanged(int index);
    virtual bool onCreateAndSaveProfile();
    virtual void on_compareProfileButton_clicked();
    virtual void onStartProfileCreation(bool overwite);
    virtual void onCancelProfileCreation();
    virtual void onProfileCreationFinish(bool result, int xrStatus);
    virtual void onProfileLoaded();
    virtual void on_gamutButton_clicked();
    virtual void on_lutsButton_clicked();
    virtual void on_baButton_clicked();
    virtual void on_resultsButton_clicked();
    virtual void on_btnLoadImage_clicked();
    virtual void on_btnRestoreImage_clicked();
    virtual void on_afterButton_toggled(bool checked);
    virtual void on__enableCxfChk_clicked(bool checked);
    virtual void on_cbPreviewImages_activated(int index);
    virtual void onWorkFlowTypeChanged();
    virtual void onResetView();
    virtual void on_cbHotFolder_activated(const QString& text);
    virtual void on_btnHotFolferPlus_clicked();
    virtual void on_btnHotFolferMinus_clicked();
    virtual void onReadyToMakeProfile(bool isReadyToMakeProfile);
    virtual void on_profileNameButton_clicked();
    virtual void on_profileVersionButton_clicked();
    virtual void on_profileDistributionButton_clicked();
    virtual void on_profileNameLineEdit_editingFinished();
    virtual void on_userLevelCheckBox_stateChanged(int check);
    virtual void on_systemLevelCheckBox_stateChanged(int checkState);
    virtual void onChromaticityCoordinatesChanged(bool isUPrimeVPrime);
    virtual void onRunProgressTimer(bool run);
    virtual void onUpdateGamutGraph();
    virtual void onUpdateView();

public:
    virtual void updateHotFolderButtons();
    virtual void updateDistributionAvailability();
    virtual bool isHotFolderWritable();
    virtual bool addLoadedProfile(const QString& profilePath, bool replace);
    virtual bool addProfileToGamutView(const QList<Quvx::Patch>& patches, bool hasData, const QString& profilePath,
                                       bool clearFirst);
    virtual bool clearGamutProfiles();
    virtual void setSlotButtonsVisible(bool visible);
    virtual void updateSlotButtons();
    virtual void prepareDisplayResults();
    virtual void showCreationResultMessage(bool success);
    // The page the view shows once a profile is made, behind the saved message.
    virtual QWidget* createdProfilePage();

public slots:
    virtual void on_createProfileButton_clicked();
    virtual void on_cancelProfileButton_clicked();
    virtual void on_cbAmbientMonitorMode_activated(const QString& text);
    virtual void on_cbProfileReminder_activated(int index);
    virtual void on_ambientMonitoringButton_clicked(bool checked);
    virtual void on_cbMonitorInterval_activated(int index);
    virtual void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);
    virtual void on__yellowButton_toggled(bool checked);
    virtual void on__magentaButton_toggled(bool checked);
    virtual void on__blackButton_toggled(bool checked);
    virtual void on__cyanButton_toggled(bool checked);
    virtual void on__openEditGamutListButton_clicked();

signals:
    void sgUpdateProgressValue(int value);
    void sgRunProgressTimer(bool run);
    void sgUpdateMetaInfo(QString metaInfo);
    void sgEnableIterativeWorkflow(bool enable);

protected:
    // Ends a build's progress display: an empty text and -1, then the
    // timer is stopped and deleted. Nothing without a timer.
    void stopProgressTimer(QTimer*& timer);

    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Owned by the workflow, which may be deleted while this page still shows.
    QPointer<IccProfileModel> m_model;
    Ui::IccProfileForm m_form;

private:
    void toggleOptionGroup(bool& expanded, QPushButton* button, class QuvShrinkWidget* body);
    void probeDistributionFolder(const QString& folder, class QCheckBox* box, QWidget* warning);
    void setGamutDescriptionsOfView();

    EditProfileList* m_profileList;
    bool m_proceed = false;
    bool m_signalsConnected = false;
    bool m_profileSaved = false;
    bool m_nameExpanded = false;
    bool m_versionExpanded = false;
    bool m_distributionExpanded = false;
    QList<GamutDescription*> m_gamutDescriptions;
    QVector<QPushButton*> m_slotButtons;
};
