#pragma once

#include "BaseDeviceView.h"

#include <QTimer>

class DisplayMeasureQAPatchesModel;
class QLabel;
class QPushButton;

// The full-screen page of a display QA run: paints each reference patch's
// RGB target in turn (1000 ms before the first; per patch the paint, a
// 200 ms settle and a 250 ms timer before the measure command), hands every
// reading to the model, and reports to the model first and to the page
// stack second. Cancel, a lost instrument or a failed measurement end the
// run with failure.
class DisplayMeasureQAPatchesView : public BaseDeviceView
{
    Q_OBJECT
public:
    // The page paints through a painter of its own; painter is not used.
    DisplayMeasureQAPatchesView(DisplayMeasureQAPatchesModel* model, ScreenPatchesPainter* painter,
                                const std::string& deviceName, QWidget* parent = nullptr);

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;

    // Begins a run; the page stack starts the page through this.
    Q_INVOKABLE virtual void startPage();

    DisplayMeasureQAPatchesModel* model() const { return m_model; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* statusLabel() const { return m_statusLabel; }
    int displayIndex() const { return m_displayIndex; }

signals:
    void sgMeasurementsDone(bool isSuccessMeasurements);

public slots:
    void cancelProcess();
    void onMeasureNextPatch();
    void hideCursor();
    void hidePage();
    void onStatusMessage(const QString& message);
    void onDelayedMeasureNextPatch();

protected:
    // Leaving for the previous page cancels the run and hides the page.
    void beforePageChange() override;
    void afterPageChange() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildForm();
    void measureLater();

    DisplayMeasureQAPatchesModel* m_model;
    ScreenPatchesPainter* m_ownPainter = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    QTimer m_cursorTimer;
    // The wait before the first patch and the wait before each measure.
    QTimer m_startTimer;
    QTimer m_measureTimer;
    // Cancel or the last patch ended the run, until startPage begins the
    // next: an ended run paints no patch and takes no reading.
    bool m_ended = false;
    int m_displayIndex = -1;
};
