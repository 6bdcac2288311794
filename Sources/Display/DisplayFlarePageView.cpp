/*
 * Runs the guided flare measurement for one display. startMeasuring shows the instructions; Next
 * or a key then blanks the page and, after a short delay, asks for a reading. Each accepted
 * reading goes to the model, whose answer decides between another black reading and leaving the
 * page. Progress comes back through the model's signals, which drive the bar and the pointer.
 * m_suspended links the instrument's position to the run: while it is set, incoming readings are
 * dropped.
 */
#include "DisplayFlarePageView.h"

#include "DeviceController.h"
#include "DisplayFlarePageModel.h"
#include "DisplayInstruments.h"
#include "DisplayMeasurePatchesUtility.h"
#include "GuidedPageSupport.h"
#include "MeasuredColorValue.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace FlarePageLocal {

// Wait between setting the patch to black and measuring. The event loop has to run in between, or
// the reading would start before the black is painted.
constexpr int MeasureDelayMs = 250;
// Distance in pixels from the right and bottom edges at which the hidden pointer is parked.
constexpr int PointerInset = 100;

// Qt keeps override cursors on a stack and this looks at the top one. hidePointer pushes only when
// it is not blank, so repeated calls add one entry and a single restorePointer undoes them.
bool blankOverrideCursor()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

}

DisplayFlarePageView::DisplayFlarePageView(DisplayFlarePageModel* model, ScreenPatchesPainter* painter,
                                           const std::string& deviceIdentifier, QWidget* parent)
    : BaseDeviceView(painter, deviceIdentifier, parent)
    , m_patchView(new ScreenPatchesPainter(this))
    , m_indicator(new MonitorCalibrationIndicatorWindow(this))
    , m_instructionLabel(new QLabel(m_indicator))
    , m_pictureLabel(new QLabel(m_patchView))
    , m_progressBar(new QProgressBar(m_patchView))
    , m_model(model)
{
    // The base was constructed with the caller's painter; from here on patches go to the page's
    // own view.
    setPatchPainter(m_patchView);
    GuidedPageSupport::fillWithPatchView(this, m_patchView);
    auto* patchLayout = new QVBoxLayout(m_patchView);
    auto* bar = new QHBoxLayout();
    GuidedPageSupport::centre(patchLayout, m_pictureLabel);
    bar->setSpacing(0);
    bar->addSpacing(20);
    bar->addWidget(m_progressBar);
    bar->addSpacing(20);
    patchLayout->addLayout(bar);
    patchLayout->addSpacing(10);
    m_progressBar->setFixedSize(200, 25);
    m_progressBar->hide();

    m_instructionLabel->setWordWrap(true);
    GuidedPageSupport::colorText(m_instructionLabel);
    m_indicator->addWidget(m_instructionLabel);
    // 0x2122 is the trade mark sign, passed as an argument so that the translatable text stays
    // plain ASCII.
    m_indicator->setTask(DisplayMeasurePatchesUtility::getInstance()->taskCaption(tr("FlareCorrect%1").arg(QChar(0x2122))));
    m_indicator->setPreviousEnabled(true);
    m_indicator->setNextEnabled(true);

    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayFlarePageView::onNextPageClicked);
    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayFlarePageView::onPreviousPageClicked);
    connect(m_model, &DisplayFlarePageModel::sgMeasureInProgress, this,
            &DisplayFlarePageView::onFlareMeasurementPartiallyComplete);
    connect(m_model, &DisplayFlarePageModel::sgFlareMeasurementCompleted, this,
            &DisplayFlarePageView::onFlareMeasurementCompleted);
}

DisplayFlarePageView::~DisplayFlarePageView()
{
    // Qt takes a deleted child off its parent's list, so the base destructor does not delete the
    // window a second time.
    delete m_indicator;
}

// Shows the page without taking a reading. The display index is fetched first because opening the
// windows and paintEvent use it, and the mode check runs before the page is presented.
void DisplayFlarePageView::startMeasuring()
{
    m_displayIndex = m_model->displayIndex();
    GuidedPageSupport::openOnMainScreen(this, m_indicator, m_displayIndex, tr("Profile My Display"));
    m_instructionLabel->setText(instructionText());
    m_progressBar->reset();
    m_progressBar->hide();
    checkDeviceMode();
    GuidedPageSupport::present(this, m_indicator, m_pictureLabel);
    m_model->reset();
    GuidedPageSupport::takeKeyboard(this);
}

void DisplayFlarePageView::checkDeviceMode()
{
    if (QuorvaneDevice::DeviceController* controller = QuorvaneDevice::DeviceController::controllerForDevice(deviceName()))
        onDeviceMode(controller, controller->currentMode());
}

void DisplayFlarePageView::onDeviceMode(QuorvaneDevice::DeviceController*, const std::string&) {}

// Ignores the reported mode and asks the controller of this page's device, so a change takes the
// same path as the check at the start.
void DisplayFlarePageView::modeChanged(QuorvaneDevice::DeviceController*, const std::string&)
{
    checkDeviceMode();
}

void DisplayFlarePageView::attributesChanged(QuorvaneDevice::DeviceController*,
                                             const std::map<std::string, std::string>& changedAttributes)
{
    const auto position = changedAttributes.find("SensorPosition");
    // A change that does not mention the position leaves the flag alone; a position other than the
    // white tile clears it.
    if (position != changedAttributes.end())
        m_suspended = position->second == "WhiteTile";
}

void DisplayFlarePageView::hidePointer()
{
    if (!FlarePageLocal::blankOverrideCursor())
        QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    const QRect page = rect();
    // On a 1920 by 1080 page the right and bottom edges are 1919 and 1079, so the pointer goes to
    // 1819, 979.
    QCursor::setPos(mapToGlobal(QPoint(page.right() - page.left() - FlarePageLocal::PointerInset,
                                       page.bottom() - page.top() - FlarePageLocal::PointerInset)));
}

void DisplayFlarePageView::restorePointer()
{
    // Pops a blank cursor only, so another override stays in place and a call with no hidden
    // pointer does nothing.
    if (FlarePageLocal::blankOverrideCursor())
        QApplication::restoreOverrideCursor();
}

void DisplayFlarePageView::onNextPageClicked()
{
    m_suspended = false;
    // Both buttons stay disabled during the run, which also makes keyPressEvent ignore keys until
    // a reading fails.
    m_indicator->setPreviousEnabled(false);
    m_indicator->setNextEnabled(false);
    hidePointer();
    m_pictureLabel->hide();
    showPatchColor(QColor(Qt::black));
    m_progressBar->show();
    QTimer::singleShot(FlarePageLocal::MeasureDelayMs, this, [this] { measure(); });
}

// A key stands for Next, so it does nothing while Next is disabled (the
// instrument is not in its display mode and no reading would count).
void DisplayFlarePageView::keyPressEvent(QKeyEvent*)
{
    if (m_indicator->nextButton()->isEnabled())
        onNextPageClicked();
}

void DisplayFlarePageView::measureBlack()
{
    showPatchColor(QColor(Qt::black));
    QTimer::singleShot(FlarePageLocal::MeasureDelayMs, this, [this] { measure(); });
}

void DisplayFlarePageView::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    // Readings that arrive while suspended or outside an emission mode are dropped without a
    // message, and the page keeps waiting.
    if (!controller || measurements.empty() || m_suspended
        || !DisplayInstruments::isEmissionMode(controller->currentMode()))
        return;
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    if (!processMeasurements(measurements.front(), measured)) {
        // The user may measure again or go back.
        restorePointer();
        m_indicator->setPreviousEnabled(true);
        m_indicator->setNextEnabled(true);
        return;
    }
    // True means the model wants another reading; false ends the run.
    if (m_model->addMeasurement(measured)) {
        measureBlack();
        return;
    }
    showPatchColor(QColor(Qt::white));
    hidePage();
    emit sgChangePage(PageActionNext);
}

void DisplayFlarePageView::onFlareMeasurementPartiallyComplete(int done, int total)
{
    m_progressBar->setMaximum(total);
    m_progressBar->setValue(done);
    // The last step must not hide the pointer again: with a total of 6, steps 1 to 5 hide it and
    // step 6 leaves it.
    if (done < total)
        hidePointer();
}

// Fills the bar and frees the pointer whether or not the measurement succeeded.
void DisplayFlarePageView::onFlareMeasurementCompleted(bool)
{
    m_progressBar->setValue(m_progressBar->maximum());
    restorePointer();
}

void DisplayFlarePageView::onPreviousPageClicked()
{
    emit sgChangePage(PageActionPrevious);
    hidePage();
}

// A run that ends early must not leave the pointer hidden.
void DisplayFlarePageView::hidePage()
{
    releaseKeyboard();
    restorePointer();
    hide();
    m_indicator->close();
    m_pictureLabel->hide();
}

void DisplayFlarePageView::paintEvent(QPaintEvent* event)
{
    // Once a run has hidden the picture, the base drawing is skipped and only the black overlay is
    // painted.
    if (m_pictureLabel->isVisible())
        BaseDeviceView::paintEvent(event);
    m_patchView->drawOverlay(this, QColor(Qt::black), m_displayIndex, false);
}

void DisplayFlarePageView::stepChanged(QuorvaneDevice::DeviceController* controller,
                                       QuorvaneDevice::DeviceControllerStep step)
{
    // The way back is the same as for the Previous button, so leaving through the instrument also
    // releases the keyboard and pointer.
    GuidedPageSupport::followInstrumentStep(controller, step, [this] { onPreviousPageClicked(); });
}
