/*
 * Runs the measuring loop of a full-screen patch page. clearMeasureFlags() shows the page and the
 * first colour, a timer starts the measurement, and measurementsReceived() passes the result to
 * the page model, shows the model's next colour and starts the timer again. The model decides what
 * is shown and whether to go on; the view handles windows, pacing and page changes. Visibility is
 * checked at each asynchronous step, so a page that was left does not keep measuring.
 */
#include "PreCalibrationPageView.h"

#include "Customization.h"
#include "DeviceController.h"
#include "DisplayInstruments.h"
#include "DisplayMeasurePatchesUtility.h"
#include "DisplayPatchTiming.h"
#include "GuidedPageSupport.h"
#include "MeasuredColorValue.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PreCalibrationPageModel.h"
#include "ScreenPatchesPainter.h"

#include <QLabel>
#include <QTimer>

namespace PreCalibrationPageLocal {
// Pause between showing a colour and measuring it, before DisplayPatchTiming scales it.
constexpr int MeasureDelayMs = 250;
}

PreCalibrationPageView::PreCalibrationPageView(PreCalibrationPageModel* model, const std::string& deviceIdentifier,
                                               const QString& task, QWidget* parent)
    : BaseDeviceView(nullptr, deviceIdentifier, parent)
    , m_pageModel(model)
    , m_patchView(new ScreenPatchesPainter(this))
    , m_indicator(new MonitorCalibrationIndicatorWindow(this))
    , m_infoLabel(new QLabel(tr("Measurement in progress. Please wait..."), m_indicator))
    , m_pictureLabel(new QLabel(m_patchView))
{
    setPatchPainter(m_patchView);
    GuidedPageSupport::fillWithPatchView(this, m_patchView);
    m_pictureLabel->hide();
    m_indicator->setTitle(tr("Profile My Display"));
    m_indicator->setTask(DisplayMeasurePatchesUtility::getInstance()->taskCaption(task));
    m_infoLabel->setWordWrap(true);
    GuidedPageSupport::colorText(m_infoLabel);
    m_indicator->addWidget(m_infoLabel);
    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &PreCalibrationPageView::onPreviousPageClicked);
}

PreCalibrationPageView::~PreCalibrationPageView()
{
    // The indicator is also a child of this view; deleting it here removes it from the child list,
    // so Qt does not delete it a second time.
    delete m_indicator;
}

void PreCalibrationPageView::clearMeasureFlags(ePageAction action)
{
    // The same action is passed on, so a skipped page keeps the user's direction. The model's
    // onPageShown() is not called in that case.
    if (!m_pageModel->isPageRequired()) {
        emit sgChangePage(action);
        return;
    }
    BaseDeviceView::clearMeasureFlags(action);
    m_displayIndex = m_pageModel->displayIndex();
    const Qt::WindowFlags flags = windowFlags();
    GuidedPageSupport::openOnMainScreen(this, m_indicator, m_displayIndex, tr("Profile My Display"));
    // The flags saved above are put back after the page has been opened. Qt hides a widget when
    // its window flags change, so present() has to come afterwards.
    setWindowFlags(flags);
    m_infoLabel->setText(measuringText());
    m_indicator->setNextEnabled(false);
    GuidedPageSupport::present(this, m_indicator, m_pictureLabel);
    m_pictureLabel->hide();
    // The model must prepare the visit first, because it may start its sequence over and so change
    // the colour read on the next line.
    m_pageModel->onPageShown();
    showPatchColor(m_pageModel->currentPatchColor());
    scheduleMeasurement();
}

QString PreCalibrationPageView::measuringText() const
{
    return tr("Measurement in progress. Please wait....");
}

void PreCalibrationPageView::scheduleMeasurement()
{
    // With this view as context object, the call is dropped if the view is destroyed before the
    // timer fires.
    QTimer::singleShot(DisplayPatchTiming::scaled(PreCalibrationPageLocal::MeasureDelayMs), this,
                       &PreCalibrationPageView::onDelayedMeasureNextPatch);
}

void PreCalibrationPageView::onDelayedMeasureNextPatch()
{
    // The page may have been hidden during the delay.
    if (isVisible())
        measure();
}

void PreCalibrationPageView::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                  const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    if (!controller || measurements.empty() || !isVisible()
        || !DisplayInstruments::isEmissionMode(controller->currentMode()))
        return;
    // A page change that was waiting for this measurement goes first; the measurement is then
    // dropped and does not reach the model.
    if (resumePageChange())
        return;
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    // Only the first measurement of the batch is used, and the model sees it only if it could be
    // processed.
    if (!processMeasurements(measurements.front(), measured) || !m_pageModel->addMeasurement(measured)) {
        // The loop has stopped: Next and Previous now leave at once.
        setIdle(true);
        return;
    }
    showPatchColor(m_pageModel->currentPatchColor());
    // Checked again because Next or Previous may have been pressed while the model was working;
    // otherwise another measurement would be scheduled for a page being left.
    if (resumePageChange())
        return;
    scheduleMeasurement();
}

void PreCalibrationPageView::afterPageChange()
{
    hidePage();
}

void PreCalibrationPageView::hidePage()
{
    hide();
    m_indicator->close();
}

void PreCalibrationPageView::stepChanged(QuorvaneDevice::DeviceController* controller,
                                         QuorvaneDevice::DeviceControllerStep step)
{
    GuidedPageSupport::followInstrumentStep(controller, step, [this] { abortToPreviousPage(); });
}

void PreCalibrationPageView::paintEvent(QPaintEvent*)
{
    m_patchView->setStartPainting(true);
    m_patchView->setColorToDraw(patchColor());
    m_patchView->drawOverlay(this, patchColor(), m_displayIndex, Customization::getInstance()->drawsPatchOverlay());
}
