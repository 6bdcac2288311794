/*
 * Runs the full-screen placement page: a patch painter fills it, and an indicator widget carries
 * the texts, check boxes and the Next and Previous buttons. clearMeasureFlags resets and shows the
 * page; Next prepares the model's test, and measureCurrentPatch paints a patch and asks for a
 * reading after a short delay. The reading comes back through measurementsReceived and goes to the
 * model, which wants another patch or signals its verdict. Success leaves for the next page;
 * failure shows the warning and enables the buttons again.
 */
#include "DisplayInstructionPageView.h"

#include "ConfirmationMessage.h"
#include "Customization.h"
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "DisplayInstructionPageModel.h"
#include "DisplayMeasurePatchesUtility.h"
#include "DisplayPatchColor.h"
#include "GuidedPageSupport.h"
#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"
#include "WorkflowModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace InstructionPageViewLocal {

constexpr int MeasureDelayMs = 250;
// Minimum heights of the indicator: with the check boxes, with the plain instruction, and after
// the page is hidden.
constexpr int ControlsHeight = 390;
constexpr int PlainHeight = 120;
constexpr int HiddenHeight = 100;

bool isProjectorType(eWorkflowType type)
{
    return type == eWorkflowType::ProjectorProfile || type == eWorkflowType::ProjectorProfileEasy
           || type == eWorkflowType::ProjectorQA;
}

QString warningText(bool trailingBreak)
{
    // A free function has no tr of its own; calling the page's keeps the text in that class's
    // translation context.
    const QString text = DisplayInstructionPageView::tr("Device not detected!!!\nEnsure that device is positioned correctly.");
    return trailingBreak ? text + QLatin1Char('\n') : text;
}

}

// The labels and boxes take m_patchView, m_indicator or one of the panels as parent. Members are
// initialised in the order the header declares them, so these parents must stay declared ahead of
// their children.
DisplayInstructionPageView::DisplayInstructionPageView(DisplayInstructionPageModel* model, ScreenPatchesPainter* painter,
                                                       const std::string& deviceIdentifier, QWidget* parent)
    : BaseDeviceView(painter, deviceIdentifier, parent)
    , m_patchView(new ScreenPatchesPainter(this))
    , m_indicator(new MonitorCalibrationIndicatorWindow(this))
    , m_pictureLabel(new QLabel(m_patchView))
    , m_instructionLabel(new QLabel(m_indicator))
    , m_warningLabel(new QLabel(InstructionPageViewLocal::warningText(true), m_indicator))
    , m_spacerLabel(new QLabel(m_indicator))
    , m_instructionsPanel(new QWidget(m_indicator))
    , m_controlsPanel(new QWidget(m_indicator))
    , m_factoryResetLabel(new QLabel(m_instructionsPanel))
    , m_controlsCaptionLabel(new QLabel(m_instructionsPanel))
    , m_brightness(new QCheckBox(m_controlsPanel))
    , m_contrast(new QCheckBox(m_controlsPanel))
    , m_rgb(new QCheckBox(m_controlsPanel))
    , m_model(model)
{
    // The base class was built with the caller's painter; the page now hands it its own.
    setPatchPainter(m_patchView);
    GuidedPageSupport::fillWithPatchView(this, m_patchView);
    GuidedPageSupport::centre(new QVBoxLayout(m_patchView), m_pictureLabel);
    buildControls();
    setPatchColor(QColor(Qt::white));

    connect(m_model, &DisplayInstructionPageModel::sgDeviceOnScreen, this, &DisplayInstructionPageView::onDeviceOnScreen);
    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayInstructionPageView::onNextPageClicked);
    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayInstructionPageView::onPreviousPageClicked);
    m_indicator->setTask(DisplayMeasurePatchesUtility::getInstance()->taskCaption(tr("Instruction Page")));
    m_indicator->setNextEnabled(true);
}

DisplayInstructionPageView::~DisplayInstructionPageView()
{
    // Removes the indicator and its child widgets while the page's members still exist. Deleting a
    // child takes it out of its parent's list, so QObject's own clean-up does not delete it twice.
    delete m_indicator;
}

void DisplayInstructionPageView::buildControls()
{
    m_instructionLabel->setWordWrap(true);
    GuidedPageSupport::colorText(m_instructionLabel);
    m_warningLabel->setWordWrap(true);
    m_warningLabel->setStyleSheet(QStringLiteral("warning_bold"));
    GuidedPageSupport::colorText(m_warningLabel, Qt::yellow);
    m_warningLabel->setAlignment(Qt::AlignCenter);
    m_warningLabel->hide();
    m_spacerLabel->setFixedSize(10, 5);
    m_indicator->addWidget(m_instructionLabel);
    m_indicator->addWidget(m_warningLabel);
    m_indicator->addWidget(m_spacerLabel);

    // Both panel layouts start empty; setAdjustableControlsText and showAdjustableControls fill
    // them when the controls are wanted.
    auto* instructions = new QVBoxLayout(m_instructionsPanel);
    instructions->setContentsMargins(0, 0, 0, 0);
    auto* controls = new QVBoxLayout(m_controlsPanel);
    controls->setContentsMargins(10, 10, 10, 10);
    m_factoryResetLabel->setWordWrap(true);
    m_controlsCaptionLabel->setWordWrap(true);
    m_instructionsPanel->hide();
    m_controlsPanel->hide();
    // clicked is emitted for user actions but not for setChecked, so filling the boxes from the
    // record does not save the record again.
    connect(m_brightness, &QCheckBox::clicked, this, &DisplayInstructionPageView::onBrightnessChecked);
    connect(m_contrast, &QCheckBox::clicked, this, &DisplayInstructionPageView::onContrastChecked);
    connect(m_rgb, &QCheckBox::clicked, this, &DisplayInstructionPageView::onRGBChecked);
}

eWorkflowType DisplayInstructionPageView::currentWorkflowType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

void DisplayInstructionPageView::setStoreNativeLuminance(bool store)
{
    m_model->setStoreNativeLuminance(store);
}

void DisplayInstructionPageView::clearMeasureFlags(ePageAction action)
{
    BaseDeviceView::clearMeasureFlags(action);
    m_readingAsked = false;
    // Every visit starts on black, as the first does: the on-screen test of
    // the visit before left its white painted.
    m_patchView->setStartPainting(false);
    m_warningLabel->hide();
    if (showsAdjustableControls())
        showAdjustableControls();
    else
        hideAdjustableControls();
    ConfirmationMessage* message = instrumentMessage();
    m_indicator->setPreviousEnabled(true);
    m_indicator->setNextEnabled(true);
    // Read anew on each visit, as the model's answer depends on the current workflow. paintEvent
    // uses the stored value too.
    m_displayIndex = m_model->displayIndex();
    const QRect geometry = Utilities::getInstance()->mainScreenGeometry();
    setGeometry(geometry);
    m_projector = InstructionPageViewLocal::isProjectorType(currentWorkflowType());
    setWindowState(Qt::WindowFullScreen);
    // While the message still waits for a choice, the user can neither start the test nor go back;
    // the result of confirmDeviceResting sets both buttons later.
    if (message && !m_projector && message->isChoicePending()) {
        m_indicator->setNextEnabled(false);
        m_indicator->setPreviousEnabled(false);
    }
    // QRect::right() is left + width - 1, so a screen 1920 wide that starts at 0 gives (0 + 1919)
    // / 2 = 959.
    m_screenCentre = QPoint((geometry.left() + geometry.right()) / 2, (geometry.top() + geometry.bottom()) / 2);
    DisplayMeasurePatchesUtility::getInstance()->placeIndicatorWindow(m_indicator, m_displayIndex, true);
    setupPage();
    show();
    m_indicator->show();
    m_pictureLabel->show();
    activateWindow();
    m_indicator->activateWindow();
    m_warningLabel->hide();
    // Asked once the page and the indicator are shown; its result turns both buttons on or off
    // together.
    if (message) {
        const bool ok = confirmDeviceResting(message, QPoint(700, 0));
        m_indicator->setPreviousEnabled(ok);
        m_indicator->setNextEnabled(ok);
    }
}

void DisplayInstructionPageView::showAdjustableControls()
{
    m_indicator->setMinimumHeight(InstructionPageViewLocal::ControlsHeight);
    setAdjustableControlsText();
    m_brightness->setText(tr("Brightness"));
    m_contrast->setText(tr("Contrast"));
    m_rgb->setText(tr("RGB Controls"));
    // Must come before the boxes are set, since they read the options that this call fills from
    // the display's record.
    m_model->loadAdjustableControls();
    m_brightness->setChecked(m_model->isBrightnessAdjustable());
    m_contrast->setChecked(m_model->isContrastAdjustable());
    m_rgb->setChecked(m_model->isRgbAdjustable());
    QLayout* controls = m_controlsPanel->layout();
    // On a later visit the boxes are already in this layout. Qt takes a widget out of its old
    // layout before adding it, so none appears twice.
    controls->addWidget(m_contrast);
    controls->addWidget(m_rgb);
    controls->addWidget(m_brightness);
    m_indicator->addWidget(m_controlsPanel);
    m_instructionsPanel->show();
    m_controlsPanel->show();
}

void DisplayInstructionPageView::hideAdjustableControls()
{
    m_indicator->setMinimumHeight(InstructionPageViewLocal::PlainHeight);
    setInstructionText();
    m_instructionsPanel->hide();
    m_controlsPanel->hide();
    // The options are shared beyond this page, so choices from an earlier visit are cleared when
    // the boxes are not offered. The display's saved record keeps them, as nothing is saved here.
    m_model->setRgbAdjustable(false);
    m_model->setContrastAdjustable(false);
    m_model->setBrightnessAdjustable(false);
}

void DisplayInstructionPageView::setupPage()
{
    setTitleAndImage();
    // With the check boxes shown, this is the call that sets step 1; hideAdjustableControls has
    // already set the plain text in the other case.
    setInstructionText();
    m_pictureLabel->setPixmap(placementPicture());
    ensureMeasurementMode();
}

ConfirmationMessage* DisplayInstructionPageView::instrumentMessage()
{
    // Null makes clearMeasureFlags skip both the pending-choice check and the confirmation.
    return nullptr;
}

void DisplayInstructionPageView::setTitleAndImage()
{
    DisplayMeasurePatchesUtility* pictures = DisplayMeasurePatchesUtility::getInstance();
    switch (currentWorkflowType()) {
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::ProjectorProfileEasy:
        m_indicator->setTitle(tr("Profile My Projector"));
        m_indicator->setImage(pictures->projectorPicture());
        break;
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::DisplayProfileEasy:
        m_indicator->setTitle(tr("Profile My Display"));
        m_indicator->setImage(pictures->monitorPicture());
        break;
    case eWorkflowType::DisplayQA:
        m_indicator->setTitle(tr("Check My Display"));
        m_indicator->setImage(pictures->monitorPicture());
        break;
    case eWorkflowType::ProjectorQA:
        m_indicator->setTitle(tr("Check My Projector"));
        m_indicator->setImage(pictures->monitorPicture());
        break;
    // Other workflow types keep the title and image that the indicator already has.
    default:
        break;
    }
}

void DisplayInstructionPageView::setInstructionText()
{
    switch (currentWorkflowType()) {
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::DisplayProfileEasy:
    case eWorkflowType::DisplayQA:
        // The number appears only when steps 2 and 3 follow, so a lone instruction stays
        // unnumbered.
        m_instructionLabel->setText(tr("%1Please hang the device at the center of the display and press Next.")
                                        .arg(showsAdjustableControls() ? QStringLiteral("1. ") : QString()));
        break;
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::ProjectorProfileEasy:
    case eWorkflowType::ProjectorQA:
        m_instructionLabel->setText(tr("Please target the center of the projected image and press Next."));
        break;
    default:
        break;
    }
}

void DisplayInstructionPageView::setAdjustableControlsText()
{
    m_factoryResetLabel->setText(tr("2. Perform a factory reset on your display if possible."));
    m_controlsCaptionLabel->setText(tr("3. Choose the settings that are manually adjustable on your display:"));
    QLayout* instructions = m_instructionsPanel->layout();
    instructions->addWidget(m_factoryResetLabel);
    if (showsAdjustableControls())
        instructions->addWidget(m_controlsCaptionLabel);
    m_indicator->addWidget(m_instructionsPanel);
}

bool DisplayInstructionPageView::showsAdjustableControls()
{
    const DisplayProfileOptionsInfo* options = m_model->options();
    // One of pre-calibration and DDC is enough to go on: with DDC off but pre-calibration on, a
    // display that is not Apple's still reaches the workflow test below. With both off, the boxes
    // stay away.
    if ((!options->performPreCalibration() && !options->performDDC()) || options->appleDisplay())
        return false;
    const eWorkflowType type = currentWorkflowType();
    return (type == eWorkflowType::DisplayProfile || type == eWorkflowType::DisplayProfileEasy)
           && !Customization::getInstance()->isHardwareCalibrationDisplay();
}

void DisplayInstructionPageView::ensureMeasurementMode() {}

void DisplayInstructionPageView::onNextPageClicked()
{
    // Both buttons stay off during the test, so a second press cannot restart it between black and
    // white. offerRetry turns them on again.
    m_indicator->setPreviousEnabled(false);
    m_indicator->setNextEnabled(false);
    // The picture lies centred on the patch view, where the instrument is placed, so it has to go
    // before a patch is read.
    m_pictureLabel->hide();
    m_warningLabel->hide();
    m_model->prepareOnScreenTest();
    measureCurrentPatch();
}

void DisplayInstructionPageView::measureCurrentPatch()
{
    showPatchColor(m_model->currentPatchColor());
    // The delay gives the new colour time to reach the screen. With the page as context object, a
    // pending shot is dropped if the page is destroyed.
    QTimer::singleShot(InstructionPageViewLocal::MeasureDelayMs, this, [this] {
        // Set when the command is sent, not when the wait begins, so a stray reading that arrives
        // during the delay is still ignored. It precedes measure() so that a reading delivered
        // within that call is accepted.
        m_readingAsked = true;
        measure();
    });
}

void DisplayInstructionPageView::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                      const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    // Readings in another mode, such as ambient light, end here without using up the pending
    // request.
    if (!controller || measurements.empty()
        || controller->currentMode() != QuorvaneDevice::kQuvDeviceModeSpotEmission)
        return;
    if (!m_readingAsked) {
        Logger::displayInfo(QStringLiteral("DisplayInstructionPageView: a reading the page did not ask for is ignored"));
        return;
    }
    // One request admits one reading; a further one is ignored until the page asks again.
    m_readingAsked = false;
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    if (!processMeasurements(measurements.front(), measured)) {
        offerRetry();
        return;
    }
    const bool hasColor = DisplayPatchColor::hasDisplayMeasurement(measured);
    // False means either a finished test or a reading without colour. After a finished test the
    // model's signal has already led to onDeviceOnScreen, so only the second case needs a retry
    // from here.
    if (m_model->addMeasurement(measured))
        measureCurrentPatch();
    else if (!hasColor)
        offerRetry(); // the model logged the reading without colour data
}

void DisplayInstructionPageView::onDeviceOnScreen(bool deviceIsOnScreen)
{
    if (deviceIsOnScreen) {
        m_warningLabel->hide();
        // Emitted before hidePage, so directly connected receivers run while this page is still
        // up.
        emit sgChangePage(PageActionNext, currentWorkflowType());
        hidePage();
        return;
    }
    offerRetry();
}

// Common end of the failures: a reading that could not be processed, one without colour, or a
// white too close to black. The next press of Next begins again with black, not with the patch
// that failed, because it prepares the test anew.
void DisplayInstructionPageView::offerRetry()
{
    m_warningLabel->setText(InstructionPageViewLocal::warningText(false));
    m_spacerLabel->hide();
    m_warningLabel->show();
    m_indicator->setPreviousEnabled(true);
    m_indicator->setNextEnabled(true);
    m_pictureLabel->setPixmap(placementPicture());
    m_pictureLabel->show();
}

void DisplayInstructionPageView::onPreviousPageClicked()
{
    // The earlier profile goes back before the page change is announced. The model skips this
    // outside the profiling workflows.
    m_model->restoreBeforeProfile();
    emit sgChangePage(PageActionPrevious, currentWorkflowType());
    hidePage();
}

void DisplayInstructionPageView::hidePage()
{
    Logger::displayInfo(QStringLiteral("hidePage"));
    // Withdraws a request that still waits for its reading, so a late one does not feed the test.
    m_readingAsked = false;
    m_indicator->setMinimumHeight(InstructionPageViewLocal::HiddenHeight);
    hide();
    // Closed but kept, since clearMeasureFlags shows the same indicator on the next visit.
    m_indicator->close();
    m_pictureLabel->hide();
}

void DisplayInstructionPageView::stepChanged(QuorvaneDevice::DeviceController* controller,
                                             QuorvaneDevice::DeviceControllerStep step)
{
    // The callback takes the same route as the Previous button, so leaving this way also restores
    // the earlier profile.
    GuidedPageSupport::followInstrumentStep(controller, step, [this] { onPreviousPageClicked(); });
}

void DisplayInstructionPageView::modeChanged(QuorvaneDevice::DeviceController*, const std::string&)
{
    // Runs on every mode change, whichever mode is reported, so a variant's override has to decide
    // for itself whether anything needs doing.
    ensureMeasurementMode();
}

void DisplayInstructionPageView::paintEvent(QPaintEvent*)
{
    // clearMeasureFlags switches painting off and the first paint of the visit switches it on. The
    // colour is fetched at each paint, so a repaint shows the current patch.
    m_patchView->setStartPainting(true);
    m_patchView->setColorToDraw(patchColor());
    m_patchView->drawOverlay(this, patchColor(), m_displayIndex, Customization::getInstance()->drawsPatchOverlay());
}

void DisplayInstructionPageView::onBrightnessChecked(bool checked)
{
    // The model may keep the option on despite an unchecked box, and the save below stores the
    // option, not the box. All three choices are written at once, here and in the two handlers
    // below.
    m_model->setBrightnessAdjustable(checked);
    m_model->saveAdjustableControls();
}

void DisplayInstructionPageView::onContrastChecked(bool checked)
{
    m_model->setContrastAdjustable(checked);
    m_model->saveAdjustableControls();
}

void DisplayInstructionPageView::onRGBChecked(bool checked)
{
    m_model->setRgbAdjustable(checked);
    m_model->saveAdjustableControls();
}
