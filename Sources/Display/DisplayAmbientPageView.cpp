/*
 * Runs one guided step that measures room light: a page with a picture, and an indicator window
 * with the instruction and the Previous and Next buttons. startMeasuring fills and shows both,
 * Next starts a reading, and measurementsReceived turns the reading into lux, stores it through
 * the model and asks for the next page. An ambient reading that yields no colour only enables the
 * buttons again, so the user can repeat it. Leaving in either direction emits sgChangePage first
 * and then calls hidePage.
 */
#include "DisplayAmbientPageView.h"

#include "DeviceController.h"
#include "DeviceException.h"
#include "DisplayAmbientPageModel.h"
#include "DisplayInstruments.h"
#include "DisplayMeasurePatchesUtility.h"
#include "GuidedPageSupport.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "Measurement.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "SpectralColorValue.h"
#include "Utilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// m_indicator has to stay declared before m_instructionLabel in the class: members are initialised
// in declaration order, and the label takes the indicator as its parent.
DisplayAmbientPageView::DisplayAmbientPageView(DisplayAmbientPageModel* model, const std::string& deviceIdentifier,
                                               QWidget* parent)
    : BaseDeviceView(nullptr, deviceIdentifier, parent)
    , m_indicator(new MonitorCalibrationIndicatorWindow(this))
    , m_instructionLabel(new QLabel(m_indicator))
    , m_pictureLabel(new QLabel(this))
    , m_model(model)
{
    auto* pageLayout = new QVBoxLayout(this);
    auto* column = new QVBoxLayout();
    GuidedPageSupport::centre(column, m_pictureLabel);
    pageLayout->addLayout(column);
    m_instructionLabel->setWordWrap(true);
    GuidedPageSupport::colorText(m_instructionLabel);
    m_indicator->addWidget(m_instructionLabel);
    m_indicator->setTask(DisplayMeasurePatchesUtility::getInstance()->taskCaption(tr("Ambient Measurement Page")));
    m_indicator->setPreviousEnabled(true);
    m_indicator->setNextEnabled(true);
    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayAmbientPageView::onNextPageClicked);
    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayAmbientPageView::onPreviousPageClicked);
}

DisplayAmbientPageView::~DisplayAmbientPageView()
{
    // This also deletes the instruction label, which was created as the indicator's child. A
    // destroyed QObject leaves its parent's child list, so the page's own child cleanup does not
    // delete it again.
    delete m_indicator;
}

void DisplayAmbientPageView::startMeasuring()
{
    m_displayIndex = m_model->displayIndex();
    GuidedPageSupport::openOnMainScreen(this, m_indicator, m_displayIndex, tr("Profile My Display"));
    m_instructionLabel->setText(instructionText());
    // Runs after the text is set and before the page is presented, so an onDeviceMode override can
    // still adjust the text or the buttons.
    checkDeviceMode();
    GuidedPageSupport::present(this, m_indicator, m_pictureLabel);
    GuidedPageSupport::takeKeyboard(this);
}

void DisplayAmbientPageView::checkDeviceMode()
{
    // Sends the current mode through the same hook as modeChanged, so a variant handles the
    // opening state and later changes in one place. Without a controller for the device the hook
    // is not called.
    if (QuorvaneDevice::DeviceController* controller = QuorvaneDevice::DeviceController::controllerForDevice(deviceName()))
        onDeviceMode(controller, controller->currentMode());
}

void DisplayAmbientPageView::onDeviceMode(QuorvaneDevice::DeviceController*, const std::string&) {}

void DisplayAmbientPageView::modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode)
{
    onDeviceMode(controller, mode);
}

void DisplayAmbientPageView::onNextPageClicked()
{
    // With Next disabled, keyPressEvent ignores keys too, so a second reading cannot be started
    // from here while one is running.
    m_indicator->setPreviousEnabled(false);
    m_indicator->setNextEnabled(false);
    m_pictureLabel->hide();
    measure();
}

// A key stands for Next, so it does nothing while Next is disabled (the
// instrument is not in its ambient mode and a reading would never count).
void DisplayAmbientPageView::keyPressEvent(QKeyEvent*)
{
    if (m_indicator->nextButton()->isEnabled())
        onNextPageClicked();
}

// Tries two sources in order: the first value of the reading's own "LUX" representation, then the
// lux of the converted colour's spectrum. An empty "LUX" list or a DeviceException falls through
// to the spectrum. The lux argument is written only when the result is true.
bool DisplayAmbientPageView::readingLux(const QuorvaneDevice::Measurement& measurement,
                                        const Quvx::MeasuredColorValue& measured, double& lux)
{
    try {
        for (const std::string& name : measurement.availableColorspaceRepresentations()) {
            if (name != "LUX")
                continue;
            const std::vector<double> values = measurement.representationForColorspace(name).values();
            if (values.empty())
                break;
            lux = values.front();
            return true;
        }
    } catch (const QuorvaneDevice::DeviceException&) {
    }
    Quvx::ColorValue* value = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    if (!measured.color().colorValue(kQuvColorSpace_Spectral, value) || !value || !value->toSpectral(spectrum))
        return false;
    lux = spectrum->lux();
    return true;
}

// A reading counts when any of its colours could be taken: a "LUX" without
// values only leaves the illuminance unknown.
void DisplayAmbientPageView::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                  const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    if (!controller || measurements.empty() || !DisplayInstruments::isAmbientMode(controller->currentMode()))
        return;
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    // processMeasurements has to run first because it fills the value whose colour is then tested.
    if (!processMeasurements(measurements.front(), measured) && measured.color().isEmpty()) {
        m_indicator->setPreviousEnabled(true);
        m_indicator->setNextEnabled(true);
        return;
    }
    double lux = 0;
    if (readingLux(measurements.front(), measured, lux))
        measured.setLux(lux);
    // The result is ignored: if the value holds no lux, the model keeps the illuminance stored
    // before, and the page moves on all the same.
    m_model->setAmbientLux(measured);
    emit sgChangePage(PageActionNext);
    hidePage();
}

void DisplayAmbientPageView::onPreviousPageClicked()
{
    emit sgChangePage(PageActionPrevious);
    hidePage();
}

void DisplayAmbientPageView::hidePage()
{
    Logger::displayInfo(QStringLiteral("hidePage"));
    // Gives back the keyboard taken in startMeasuring; while a widget holds the grab, Qt sends it
    // all key events.
    releaseKeyboard();
    hide();
    m_indicator->close();
    m_pictureLabel->hide();
}

void DisplayAmbientPageView::stepChanged(QuorvaneDevice::DeviceController* controller,
                                         QuorvaneDevice::DeviceControllerStep step)
{
    // The callback leaves the page just as a click on Previous does, so the page stack sees a
    // single kind of exit.
    GuidedPageSupport::followInstrumentStep(controller, step, [this] { onPreviousPageClicked(); });
}
