#pragma once

#include "DisplayControllerThread.h"
#include "DisplayInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "LoadCalibrationForm.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class BaseDisplayController;

// The page of the load-calibration tool: the user picks a supported display,
// the page connects to its monitor on a worker thread, the user picks a
// preset and a calibration file stored for the monitor, reads its summary and
// loads it, with progress and the chance to cancel. The choices go as
// signals to the current LoadCalibrationWorkflow.
class LoadCalibrationView : public QWidget
{
    Q_OBJECT
public:
    explicit LoadCalibrationView(QWidget* parent);
    ~LoadCalibrationView() override;

    virtual void connectSignals();
    virtual void disconnectSignals();

    LoadCalibrationForm& form() { return m_form; }
    ConnectionThread& connectionThread() { return m_connectionThread; }
    bool isLoading() const { return m_loading; }

signals:
    void sgSelectPreset(DisplayProfileOptionsInfo::eDisplayPreset preset);
    void sgSelectFile(QString path);
    void sgSelectDisplay(DisplayInfo di);
    void sgLoadCalibrationFinished(bool success);

public slots:
    void onLoadProgress(float percent);
    void onLoadMessage(QString msg);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_btnConnectRetry_clicked();
    void on_cbxCalPreset_activated(int index);
    void on_cbxCalFile_activated(int index);
    void on_btnLoadCalibration_clicked();
    void on_displaySelectorWidget_displaySelected(DisplayInfo di);
    void on_displaySelectorWidget_noDisplaysFound();
    void onConnectToSelectedDisplay();
    void onConnectionFinished(bool success);
    void onLoadCalibrationFinished(bool success, QString message);

private:
    void reset();
    void fillCalibrationFiles();
    // The summary of the calibration the library holds; throws when there
    // is no controller.
    QString calibrationSummary();
    QString displayLabel() const;
    void setListsEnabled(bool enabled);

    LoadCalibrationForm m_form;
    QPixmap m_usbPicture;
    ConnectionThread m_connectionThread;
    // One connection for the selections of one moment: the selector chooses
    // a lone display twice as it shows.
    QTimer m_connectTimer;
    bool m_signalsConnected = false;
    bool m_sendSignalsConnected = false;
    bool m_loading = false;
    // The controller whose send signals the page listens to.
    BaseDisplayController* m_sender = nullptr;
};
