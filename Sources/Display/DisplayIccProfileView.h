#pragma once

#include "IccProfileView.h"
#include "WorkflowTypes.h"

#include <QPixmap>

class DisplayIccProfileModel;
class QLabel;

// The page of the ICC-profile step of the display and projector workflows.
// After a build it has the model install the profile, then shows the
// results (advanced workflows) or the before/after pictures (basic ones);
// it also shows the new profile's video LUT curves and takes the profile
// reminder and ambient monitoring choices.
class DisplayIccProfileView : public IccProfileView
{
    Q_OBJECT
public:
    DisplayIccProfileView(DisplayIccProfileModel* model, QWidget* parent);
    ~DisplayIccProfileView() override;

    DisplayIccProfileModel* displayModel() const { return m_displayModel; }
    QLabel* previewLabel() const { return m_previewLabel; }
    const QPixmap& previewPicture() const { return m_previewPicture; }

    // The measurements of a profile chosen for comparison go to the gamut view.
    bool addLoadedProfile(const QString& profilePath, bool replace) override;
    // The results page.
    void prepareDisplayResults() override;
    // The results page's texts and diagram points from the model's results,
    // whichever page shows.
    void showResultTexts();
    // Loads a custom TIFF image for the before/after page.
    void loadCustomImage(const QString& path);
    // Takes the images dropped on the drop page.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    void sgEnableDisplayQA(bool enable);

public slots:
    virtual void onProfileCreationFinish(bool result, const QString& lastError, int xrStatus);
    virtual void updatePreviewPicture(bool scaled);

    void on_compareProfileButton_clicked() override;
    void onProfileLoaded() override;
    void on_gamutButton_clicked() override;
    void on_lutsButton_clicked() override;
    void on_baButton_clicked() override;
    void on_resultsButton_clicked() override;
    void on_btnLoadImage_clicked() override;
    void on_btnRestoreImage_clicked() override;
    void on_afterButton_toggled(bool checked) override;
    void on__enableCxfChk_clicked(bool checked) override;
    void on_cbPreviewImages_activated(int index) override;
    void onChromaticityCoordinatesChanged(bool isUPrimeVPrime) override;
    void onUpdateView() override;
    void onResetView() override;
    void on_createProfileButton_clicked() override;
    void on_cancelProfileButton_clicked() override;
    void on_cbAmbientMonitorMode_activated(const QString& text) override;
    void on_cbProfileReminder_activated(int index) override;
    void on_ambientMonitoringButton_clicked(bool checked) override;
    void on_cbMonitorInterval_activated(int index) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void selectPreviewImage();
    void storePreviewImage(bool custom, const QString& path);
    // The stored custom or sample image, as the stored choice says.
    QString storedPreviewImage() const;
    bool showPreview(const QString& path, bool after, bool useLinearProfile);
    void hideImageControls();
    void fillMonitoringCombos();
    void showMonitoringChoices();
    void setMonitoringRowsVisible(bool visible);

    DisplayIccProfileModel* m_displayModel;
    QPixmap m_previewPicture;
    QLabel* m_previewLabel = nullptr;
};
