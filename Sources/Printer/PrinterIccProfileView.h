#pragma once

#include "ColorValueTypes.h"
#include "IccProfileView.h"
#include "WorkflowTypes.h"

#include "PrinterIccProfileModel.h"
class QTimer;

// The printer workflows' profile step page: the common profile page with the
// hot-folder row kept in step with the model, the build progress polled every
// second, the hand-over of the created profile to the iterative workflows and
// the gamut of a created or chosen profile from its measurement data.
class PrinterIccProfileView : public IccProfileView
{
    Q_OBJECT
public:
    PrinterIccProfileView(IccProfileModel* model, QWidget* parent = nullptr);
    ~PrinterIccProfileView() override;

    PrinterIccProfileModel* printerModel() const { return m_printerModel; }
    bool isPollingProgress() const { return m_progressTimer != nullptr; }

    void updateHotFolderButtons() override;
    void updateDistributionAvailability() override;
    // The profile's measurement data (its embedded CxF3 data, or its AToB
    // colours) as a gamut in the view; false with a message when it fails.
    bool addLoadedProfile(const QString& profilePath, bool replace) override;

signals:
    void sgStartIterativeProfileWithProfileName(const QString& profilePath, eWorkflowType type);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);

public slots:
    void on_compareProfileButton_clicked() override;
    void onProfileLoaded() override;
    void on__enableCxfChk_clicked(bool checked) override;
    void on_cbHotFolder_activated(const QString& text) override;
    void on_btnHotFolferPlus_clicked() override;
    void on_btnHotFolferMinus_clicked() override;
    void onRunProgressTimer(bool run) override;
    void onUpdateView() override;
    void on_createProfileButton_clicked() override;
    void on_cancelProfileButton_clicked() override;
    virtual void onProfileCreationFinish(bool success, const QString& lastError, int status);
    virtual void onSetMeasurementCalibration(eDeviceCalibrationStandard standard);

    void onIterativeProfileClicked();
    void onDuruvAzovovoClicked();
    void onTimeout();

private:
    // The page without a profile says what the build still wants.
    void showMissingData();
    void startIterative(eWorkflowType type);
    void showProfileName(const QString& profilePath);

    QPointer<PrinterIccProfileModel> m_printerModel;
    QTimer* m_progressTimer = nullptr;
    // The page's own invitation to build, shown while nothing is missing.
    QString m_startText;
    // No conversion until the measurement model reports a standard.
    eDeviceCalibrationStandard m_measurementCalibration = static_cast<eDeviceCalibrationStandard>(-1);
};
