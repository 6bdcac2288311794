#pragma once

#include "BaseDisplayController.h"
#include "CalibrationResult.h"

#include <QList>

class DisplayDDCPageModel;
class QLabel;
class QProgressBar;

namespace Quvx {
class RgbColorValue;
}

// The full-screen page shown while the display controller adjusts the
// display in hardware: the patch the controller asks for, a text, the
// controller's steps and a progress bar; it reports one result code.
class DisplayDDCPageView : public BaseDeviceView, public ICalibrationStepReceiver
{
    Q_OBJECT
public:
    explicit DisplayDDCPageView(DisplayDDCPageModel* model, QWidget* parent = nullptr);

    // The calibration's progress steps, from whichever thread reports them;
    // the page shows them on its own thread.
    void showCalibrationStep(int status) override;
    void setCalibrationProgress(int value) override;

    // The page stack's start of a run.
    Q_INVOKABLE void start();
    // The controller's step code and progress value.
    Q_INVOKABLE void setStep(int code);
    Q_INVOKABLE void setProgress(int value);

    DisplayDDCPageModel* model() const { return m_model; }
    QLabel* infoLabel() const { return m_infoLabel; }
    QLabel* stepLabel() const { return m_stepLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    int stepCounter() const { return m_stepCounter; }
    int totalSteps() const { return m_totalSteps; }
    const QList<int>& stepsSeen() const { return m_stepsSeen; }
    // Whether the texts are enlarged on a desktop of that width.
    static bool enlargesFont(int desktopWidth);

signals:
    void sgCalibrationDone(eCalibrationResult, int);

private slots:
    void onPreviousPageClicked() override;
    void onDisplayPatchForDDC(int red, int green, int blue);
    void onCalibrationDone(eCalibrationResult calResult, int statusCode);
    void onIsAppleDisplay(bool isApple, bool isContrastSupported);
    void onDisplayHasInternalLUTs(bool hasInternalLUTs);
    void onDisplayColor(Quvx::RgbColorValue& rgbColorValue);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Closing the page cancels a running adjustment and leaves the run as
    // going back does.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPage();
    void endRun();

    DisplayDDCPageModel* m_model;
    ScreenPatchesPainter* m_patchView;
    QLabel* m_infoLabel;
    QProgressBar* m_progressBar;
    QLabel* m_stepLabel;
    int m_stepCounter = 0;
    int m_totalSteps = 5;
    QList<int> m_stepsSeen;
    bool m_overlay = false;
};
