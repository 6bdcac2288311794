/*
 * Drives a full-screen measuring loop: paint a colour, wait, ask the instrument for a reading,
 * pass it to the model, and let the returned state choose the next colour. Readings enter at
 * measurementsReceived and go on to actOnStatus, which calls showAndMeasure again to keep the loop
 * alive or closes the stage. The patches are followed by the temporary profile, white, a black
 * lead-in and the quality patches; uniformity correction adds its own patches and a second pass
 * over the profile patches. m_active marks a run in progress: late timers, readings and profile
 * results are dropped without it, so whatever stops a run must go through endRun.
 */
#include "DisplayMeasureTestPatchesView.h"

#include "Customization.h"
#include "DisplayInstruments.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayPatchColor.h"
#include "DisplayPatchTiming.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileUtil.h"
#include "DisplayColorSpace.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"
#include "MeasuredColorValue.h"
#include "ScreenPatchesPainter.h"
#include "UniformityCorrectionHooks.h"
#include "Utilities.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace TestPatchesViewLocal {

// The first two delays pass through DisplayPatchTiming::scaled before use, so the real wait can
// differ from these numbers; CursorHideMs goes to its timer unchanged.
constexpr int MeasureDelayMs = 250;
constexpr int FirstPatchDelayMs = 1000;
constexpr int CursorHideMs = 2000;

// Stands behind the static accessors, so all instances of the view share this one flag.
bool ignoreMeasurementResult = false;

// The 16 greys plus the three primaries added in fillQualityPatches must come to QualityPatchCount
// (19), because the quality phase counts up to that constant and not to the list's size. Grey 0
// has to stay first: its reading becomes the black reference.
const int QualityGreys[] = {0, 17, 34, 47, 67, 87, 107, 128, 146, 166, 186, 206, 221, 238, 247, 255};

// Called for non-zero codes only, since onProfilingDone handles 0 itself; a code without its own
// case gets the general verification text.
QString profilingFailureText(int code)
{
    switch (code) {
    case 12:
        return QObject::tr("%Failed to process measurements. Please make sure that the device is properly hanging on the "
                           "display and try again.");
    case 82:
        return QObject::tr("Failed to apply video LUTs. This may be due to error during measurements. Please start over...");
    case 125:
        return QObject::tr("Failed to apply display LUTs. This may be due to error during measurements. Please start "
                           "over...");
    default:
        return QObject::tr("Failed to verify the profile. This may be due to error during measurements. Please start "
                           "over...");
    }
}

Logger* qualityLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("QualityLogger.txt")));
}

// The && chain stops at the first missing piece, so a patch without an emissive reading or without
// XYZ data gives false and yxy must not be used.
bool emissiveYxy(const Quvx::Patch& patch, Quvx::YxyColorValue& yxy)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    return patch.measuredColor(ILLUMINATION_EMISSIVE, measured) && measured
           && measured->color().colorValue(kQuvColorSpace_XYZ, value) && value && value->toXYZ(xyz)
           && xyz->convertTo(yxy);
}

}

DisplayMeasureTestPatchesView::DisplayMeasureTestPatchesView(DisplayMeasureTestPatchesModel* model, QWidget* parent,
                                                             const std::string& deviceIdentifier)
    : BaseDeviceView(nullptr, deviceIdentifier, parent)
    , m_model(model)
    , m_uniformitySource(PatchUniformitySource::create())
{
    buildForm();
    connect(m_cancelButton, &QPushButton::clicked, this, &DisplayMeasureTestPatchesView::onCancel);
    connect(m_model, &DisplayMeasureTestPatchesModel::sgStatusMessage, this, &DisplayMeasureTestPatchesView::onStatusMessage);
    connect(m_model, &DisplayMeasureTestPatchesModel::sgProfilingDone, this, &DisplayMeasureTestPatchesView::onProfilingDone);
    connect(&m_cursorTimer, &QTimer::timeout, this, &DisplayMeasureTestPatchesView::hideCursor);
    m_cursorTimer.setSingleShot(true);
    fillQualityPatches();
}

DisplayMeasureTestPatchesView::~DisplayMeasureTestPatchesView()
{
    delete m_uniformitySource;
}

void DisplayMeasureTestPatchesView::buildForm()
{
    m_patchView = new ScreenPatchesPainter(this);
    setPatchPainter(m_patchView);
    auto* bar = new QWidget(this);
    QPalette black = bar->palette();
    black.setColor(QPalette::Window, Qt::black);
    bar->setPalette(black);
    bar->setAutoFillBackground(true);
    // Taken once, from the page's width at construction; resizing the page to full screen later
    // does not change the limits set from it.
    const int half = width() / 2;
    m_cancelButton = new QPushButton(tr("Cancel"), bar);
    m_cancelButton->setMinimumWidth(half);
    m_statusLabel = new QLabel(bar);
    QPalette white = m_statusLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_statusLabel->setPalette(white);
    m_busyBar = new QProgressBar(bar);
    // An empty range makes QProgressBar show a busy animation instead of a percentage.
    m_busyBar->setRange(0, 0);
    m_busyBar->hide();
    m_busyBar->setMaximumWidth(half);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addSpacing(20);
    row->addStretch();
    row->addWidget(m_cancelButton);
    row->addSpacing(50);
    row->addWidget(m_statusLabel);
    row->addWidget(m_busyBar);
    row->addStretch();
    row->addSpacing(20);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addLayout(row);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Stretch 1 gives the patch area all the spare height, leaving the bar below it only as tall
    // as its contents need.
    page->addWidget(m_patchView, 1);
    page->addWidget(bar);
    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, Qt::black);
    setPalette(pagePalette);
    setAutoFillBackground(true);
}

void DisplayMeasureTestPatchesView::fillQualityPatches()
{
    m_qualityPatches.clear();
    for (int grey : TestPatchesViewLocal::QualityGreys)
        m_qualityPatches.append(DisplayPatchColor::rgbPatch(grey, grey, grey));
    m_qualityPatches.append(DisplayPatchColor::rgbPatch(255, 0, 0));
    m_qualityPatches.append(DisplayPatchColor::rgbPatch(0, 255, 0));
    m_qualityPatches.append(DisplayPatchColor::rgbPatch(0, 0, 255));
}

bool DisplayMeasureTestPatchesView::ignoresMeasurementResult()
{
    return TestPatchesViewLocal::ignoreMeasurementResult;
}

void DisplayMeasureTestPatchesView::setIgnoreMeasurementResult(bool ignore)
{
    TestPatchesViewLocal::ignoreMeasurementResult = ignore;
}

// Prepares the page in any case, but starts the loop only if m_startFlag is set. A cleared flag
// suppresses one start and is set again here, so the next call starts normally; in that case the
// caller must set m_active itself, as measureWhiteAndBlack does.
void DisplayMeasureTestPatchesView::startMeasuring()
{
    m_cancelButton->setText(tr("Cancel"));
    m_cancelButton->setEnabled(true);
    m_cancelButton->show();
    m_statusLabel->clear();
    applyFullScreenForm();
    setAutoFillBackground(true);
    m_displayIndex = m_model->displayIndex();
    if (m_uniformitySource)
        m_uniformitySource->reset();
    setGeometry(Utilities::getInstance()->mainScreenGeometry());
    // Without tracking, Qt sends move events only while a button is held, and the hidden cursor
    // would not come back on a plain movement.
    setMouseTracking(true);
    show();
    if (m_startFlag) {
        m_active = true;
        m_qualityPhase = false;
        // A new run starts on the uncorrected display, so that a run with uniformity correction
        // goes through its uniformity patches again.
        m_correctedDisplay = false;
        m_model->onPageShown();
        QTimer::singleShot(DisplayPatchTiming::scaled(TestPatchesViewLocal::FirstPatchDelayMs), this,
                           &DisplayMeasureTestPatchesView::onMeasureNextPatch);
    } else {
        m_startFlag = true;
    }
    setIgnoreMeasurementResult(false);
}

// Starts a pass over the patches; the later patches of the pass are requested by actOnStatus as
// readings come in. The run may have been cancelled during the delay, hence the check of m_active.
void DisplayMeasureTestPatchesView::onMeasureNextPatch()
{
    if (!m_active)
        return;
    // An empty first list: nothing can be measured.
    if (m_model->currentIndex() >= m_model->patches().size()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("PreCalStatus_SetTargetError detected."));
        finishMeasuring(false, QString());
        return;
    }
    setCursor(Qt::BlankCursor);
    showAndMeasure(m_model->currentPatchColor());
}

void DisplayMeasureTestPatchesView::showAndMeasure(const QColor& color)
{
    showPatchColor(color);
    measureLater();
}

// The delay gives the painted colour time to appear before the instrument reads it. m_active is
// tested when the timer fires, not when it is set, so a run ended in between takes no reading.
void DisplayMeasureTestPatchesView::measureLater()
{
    QTimer::singleShot(DisplayPatchTiming::scaled(TestPatchesViewLocal::MeasureDelayMs), this, [this] {
        if (m_active)
            measure();
    });
}

// Outside the uniformity phase the colour is painted as given. Within it, there are two ways:
// without the correction step the source maps the colour to another one, and with it the colour
// stays as it is but pure red first triggers the sending of calibration data.
void DisplayMeasureTestPatchesView::showPatchColor(const QColor& color)
{
    if (m_model->phase() == DisplayMeasureTestPatchesModel::UniformityPatches && m_uniformitySource) {
        if (!Customization::getInstance()->supportsUniformityCorrectionStep()) {
            BaseDeviceView::showPatchColor(m_uniformitySource->mapColor(color));
            return;
        }
        if (color == QColor(255, 0, 0))
            sendUniformityCalibrationData();
    }
    BaseDeviceView::showPatchColor(color);
}

void DisplayMeasureTestPatchesView::sendUniformityCalibrationData()
{
    Logger::displayInfo(QStringLiteral("Starting uniformity patches. Sending cal data to optimize uniformity time"));
    UniformityCalibrationSteps* steps = UniformityCalibrationSteps::instance();
    if (!steps)
        return;
    // The first nine values form a 3x3 identity matrix and the other six are zero. Being static,
    // the array can be used in the lambda below without a capture.
    static const double identity[15] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    const std::pair<std::function<bool()>, const char*> calls[] = {
        {[steps] { return steps->testInitColorSpace(); }, "Could not init color space"},
        {[steps] { return steps->setOptimimContrastFromState(); }, "Could not set optimum contrast"},
        {[steps] { return steps->sendLinearPreLUT(); }, "Could not send Linear PreLUT"},
        {[steps] { return steps->testSendColorMatrix(identity); }, "Could not set matrix to identity"},
        {[steps] { return steps->sendPostLutFromState(); }, "Could not send post lut from state"},
        {[steps] { return steps->testApplyColorSpace(); }, "Could not apply color space"}};
    // The calls run in the order listed and the first failure skips the rest, so the color space
    // is not applied after an incomplete setup. A failure is only logged: the caller still paints
    // the patch and the run goes on.
    for (const auto& call : calls) {
        if (!call.first()) {
            Logger::displayInfo(QLatin1String(call.second));
            return;
        }
    }
}

void DisplayMeasureTestPatchesView::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                         const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    // Forgets the controller, so that onShowDummyPatches does not use an old pointer later.
    if (!controller || measurements.empty()) {
        m_lastController = nullptr;
        return;
    }
    m_lastController = controller;
    if (!m_active)
        return;
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    // Only the first measurement of the batch is used. If it cannot be converted, the method
    // returns before any counter or model state moves.
    if (!processMeasurements(measurements.front(), measured))
        return;
    int status = 0;
    if (m_qualityPhase) {
        showAndMeasureQualityPatches(measured, QualityPatchCount);
        // The phase takes 20 readings: the black lead-in, which is not stored, and then 19
        // patches. Until the last one is stored, showAndMeasureQualityPatches has already
        // requested the next, so nothing else may be started here.
        if (m_qualityMeasured < QualityPatchCount)
            return;
        m_qualityPhase = false;
        Quvx::MeasuredColorValue* black = nullptr;
        // The stored reading of grey 0 serves as the black reference. The state the model returns
        // is not used, because the results are complete at this point whatever it says.
        if (m_qualityPatches.first().measuredColor(ILLUMINATION_EMISSIVE, black) && black)
            m_model->processMeasurement(*black);
        status = PreCalStatus_ResultsDone;
    } else {
        status = m_model->processMeasurement(measured);
    }
    if (m_model->phase() == DisplayMeasureTestPatchesModel::UniformityPatches)
        checkForDuplicateMeasurement();
    actOnStatus(status);
}

void DisplayMeasureTestPatchesView::actOnStatus(int status)
{
    const bool uniformity = m_model->uniformityCorrection();
    switch (status) {
    case PreCalStatus_PatchesDone:
    case PreCalStatus_SkipToResults:
        // With uniformity correction on, this state is reached twice: the first time it leads to
        // the uniformity patches, and after measureCorrectedDisplay has set m_correctedDisplay it
        // leads to the profile.
        if (uniformity && !m_correctedDisplay) {
            m_model->setPhase(DisplayMeasureTestPatchesModel::UniformityPatches);
            m_model->nextList();
            showAndMeasure(m_model->currentPatchColor());
        } else {
            finishMeasuring(true, QString());
        }
        break;
    case PreCalStatus_MeasurePatches:
        showAndMeasure(m_model->currentPatchColor());
        break;
    case PreCalStatus_MeasureWhite:
        if (!uniformity)
            showAndMeasure(QColor(Qt::white));
        break;
    case PreCalStatus_MeasureBlack:
        // Requests the lead-in. The phase flag and counters may be set after the call, because the
        // measurement starts from a timer and no reading of this black can arrive before the
        // method returns.
        showAndMeasure(QColor(Qt::black));
        m_qualityPhase = true;
        m_qualityShown = 0;
        m_qualityMeasured = 0;
        break;
    case PreCalStatus_UniformityPatchesDone:
        Logger::displayInfo(QStringLiteral("Uniformity Measurements complete. Next step is to display the uniformity grid."));
        m_model->setPhase(DisplayMeasureTestPatchesModel::AfterUniformity);
        if (m_uniformitySource)
            m_uniformitySource->setUniformity(false);
        finishMeasuring(true, QString());
        emit sgGetUniformityMeasurements();
        break;
    // This value has no name in PreCalStatus; like the luminance state it asks for no action, and
    // listing it keeps it from ending the run as an unhandled status.
    case 6:
    case PreCalStatus_UniformitySetLuminance:
        break;
    case PreCalStatus_ResultsDone:
        if (BaseDisplayController* controller = Customization::getInstance()->displayController()) {
            controller->finalizeCalibration();
            controller->disconnectDisplay();
        }
        hidePage();
        endRun(true);
        break;
    case PreCalStatus_NoColorData:
        Logger::displayError(LOG_LOCATION, QStringLiteral("XYZ data not available: %1").arg(status));
        break;
    case PreCalStatus_SetMeasureError:
        Logger::displayError(LOG_LOCATION, QStringLiteral("PreCalStatus_SetMeasureError detected."));
        finishMeasuring(false, QString());
        break;
    case PreCalStatus_SetTargetError:
        Logger::displayError(LOG_LOCATION, QStringLiteral("PreCalStatus_SetTargetError detected."));
        finishMeasuring(false, QString());
        break;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unhandled status detected: %1").arg(status));
        finishMeasuring(false, QString());
        break;
    }
}

// Clears m_active before emitting, so that slots called by the signal already find the run ended
// and can start another.
void DisplayMeasureTestPatchesView::endRun(bool success)
{
    m_active = false;
    emit sgMeasurementsDone(success);
}

void DisplayMeasureTestPatchesView::showAndMeasureQualityPatches(Quvx::MeasuredColorValue measuredColor, int qsize)
{
    // Each reading belongs to the colour shown before it, so storing runs one step behind showing.
    // The first call has the lead-in's reading: it shows patch 0 and stores nothing. The second
    // stores index 0 and shows patch 1. With qsize 19, the call that finds m_qualityMeasured at 17
    // stores index 17 and shows patch 18, the last.
    if (m_qualityMeasured <= qsize - 2) {
        const QColor color = m_qualityShown < m_qualityPatches.size()
                                 ? DisplayPatchColor::rgbTargetOrBlack(m_qualityPatches.at(m_qualityShown))
                                 : QColor(Qt::black);
        showAndMeasure(color);
        if (m_qualityShown > 0) {
            recordQualityMeasurement(measuredColor, m_qualityMeasured);
            ++m_qualityMeasured;
        }
        // Must come after the test above, which relies on 0 to recognise the lead-in's reading.
        ++m_qualityShown;
    } else if (m_qualityMeasured + 1 == qsize) {
        recordQualityMeasurement(measuredColor, qsize - 1);
        logQualityPatches();
        ++m_qualityMeasured;
    }
}

void DisplayMeasureTestPatchesView::recordQualityMeasurement(const Quvx::MeasuredColorValue& measured, int index)
{
    if (index < 0 || index >= m_qualityPatches.size())
        return;
    Quvx::Patch& patch = m_qualityPatches[index];
    patch.addMeasuredColor(new Quvx::MeasuredColorValue(measured));
    // Reads the value back to check that the patch took it; a failure is logged and the run
    // continues.
    Quvx::MeasuredColorValue* emissive = nullptr;
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, emissive) || !emissive)
        Logger::displayError(LOG_LOCATION, QStringLiteral("Set target error"));
}

void DisplayMeasureTestPatchesView::logQualityPatches()
{
    Logger* log = TestPatchesViewLocal::qualityLog();
    const DisplayProfileOptionsInfo* options = m_model->options();
    if (Customization::getInstance()->isSupportedDisplayModel(QString())) {
        const int colorSpace = options->colorSpace() ? options->colorSpace()->colorSpaceId() : -1;
        log->info(QStringLiteral("Target RGB Primary: %1")
                      .arg(QLatin1String(Utilities::getInstance()->rgbPrimariesLogName(colorSpace))));
    } else {
        log->info(QStringLiteral("Target White Point: %1").arg(options->whitePointIlluminant()));
        log->info(QStringLiteral("Target Gamma: %1").arg(options->gammaValue()));
    }
    log->info(QStringLiteral("Target Luminance: %1").arg(options->targetLuminance()));
    log->info(QStringLiteral("------Gray Ramp Measurements--------------"));
    QString text;
    int number = 0;
    // The rows after the greys are red, green and blue. The number rises only for patches with
    // usable data, so after a skipped patch it no longer matches the position in the list: if the
    // third is skipped, the fourth is printed as 3.
    for (const Quvx::Patch& patch : m_qualityPatches) {
        Quvx::YxyColorValue yxy;
        if (!TestPatchesViewLocal::emissiveYxy(patch, yxy))
            continue;
        text += QStringLiteral("\n%0\t%1\t%2\t%3").arg(++number).arg(yxy.Y()).arg(yxy.x()).arg(yxy.y());
    }
    log->info(text);
}

void DisplayMeasureTestPatchesView::finishMeasuring(bool ok, QString message)
{
    if (!ok) {
        // The run ends before the message box opens, because the box runs its own event loop, in
        // which timers and readings are still delivered and must find m_active false.
        endRun(false);
        hidePage();
        QMessageBox::critical(QApplication::activeWindow(), QObject::tr("Application Error"),
                              message.isEmpty() ? QObject::tr("Palimor detected an error in measurements. Start Over...")
                                                : message,
                              QMessageBox::Ok);
        return;
    }
    // Holds only after the uniformity patches of the first pass: the page makes way for the
    // uniformity grid while the run stays active.
    if (m_model->uniformityCorrection() && !m_correctedDisplay)
        hidePage();
    m_model->buildTemporaryProfile();
    // A build that could not even start has ended the run already.
    if (!m_active)
        return;
    m_verificationIndex = 0;
    onShowDummyPatches();
}

void DisplayMeasureTestPatchesView::onShowDummyPatches()
{
    // If the profile is already built, the white patch may be on screen waiting to be measured,
    // and painting over it would spoil that reading.
    if (m_model->isProfileBuilt() || !m_active)
        return;
    setCursor(Qt::BlankCursor);
    if (QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(m_lastController))
        colorimeter->setLedShortFlash();
    m_cancelButton->hide();
    m_statusLabel->setText(tr("Verifying..."));
    const Quvx::PatchList_t& patches = m_model->patches();
    // Moves on by one and wraps after the last patch: with 5 patches, 0 becomes 1 and 4 becomes 0.
    // As finishMeasuring resets the index to 0, the second patch is the one shown; an empty list
    // gives black. The colour is only displayed, not measured.
    m_verificationIndex = m_verificationIndex >= patches.size() - 1 ? 0 : m_verificationIndex + 1;
    showPatchColor(m_verificationIndex < patches.size()
                       ? DisplayPatchColor::rgbTargetOrBlack(patches.at(m_verificationIndex))
                       : QColor(Qt::black));
}

void DisplayMeasureTestPatchesView::onProfilingDone(int errorStatus)
{
    if (!m_active)
        return;
    if (errorStatus == 0) {
        showAndMeasure(QColor(Qt::white));
        return;
    }
    finishMeasuring(false, TestPatchesViewLocal::profilingFailureText(errorStatus));
}

void DisplayMeasureTestPatchesView::onCancel()
{
    // Set first, so that whoever is told of the end by endRun below already sees that the result
    // is to be ignored.
    setIgnoreMeasurementResult(true);
    m_statusLabel->clear();
    m_cancelButton->setText(tr("Canceling...."));
    m_cancelButton->setEnabled(false);
    m_cursorTimer.stop();
    setCursor(Qt::ArrowCursor);
    if (m_model->phase() == DisplayMeasureTestPatchesModel::UniformityPatches && m_uniformitySource)
        m_uniformitySource->setUniformity(false);
    // A temporary profile finished after Cancel must not load its LUT.
    m_model->abandonProfileBuild();
    hidePage();
    endRun(false);
}

void DisplayMeasureTestPatchesView::closeEvent(QCloseEvent* event)
{
    // Cancels only a visible run; a close after onCancel or a normal end finds m_active false and
    // does not report the end twice.
    if (m_active && isVisible())
        onCancel();
    BaseDeviceView::closeEvent(event);
}

void DisplayMeasureTestPatchesView::stepChanged(QuorvaneDevice::DeviceController* controller,
                                                QuorvaneDevice::DeviceControllerStep step)
{
    if (!controller) {
        m_lastController = nullptr;
        return;
    }
    m_lastController = controller;
    if (step == QuorvaneDevice::NoDevice || step == QuorvaneDevice::Error) {
        // Remembered before the page change, so that the decision to end the run does not depend
        // on what that change does to m_active.
        const bool running = m_active;
        abortToPreviousPage();
        if (running) {
            m_model->abandonProfileBuild();
            endRun(false);
        }
    } else if (step == QuorvaneDevice::Ready) {
        controller->update();
    }
}

void DisplayMeasureTestPatchesView::modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode)
{
    const bool running = m_active;
    BaseDeviceView::modeChanged(controller, mode);
    if (running) {
        m_model->abandonProfileBuild();
        endRun(false);
    }
}

void DisplayMeasureTestPatchesView::afterPageChange()
{
    hidePage();
}

// Hides the page without ending the run: m_active is left alone, since the uniformity road hides
// the page in the middle of a run. Painting is switched on again by the next paintEvent.
void DisplayMeasureTestPatchesView::hidePage()
{
    m_patchView->setStartPainting(false);
    m_statusLabel->clear();
    hide();
}

void DisplayMeasureTestPatchesView::showPageOnly()
{
    setMouseTracking(true);
    show();
}

void DisplayMeasureTestPatchesView::hidePageOnly()
{
    hidePage();
}

void DisplayMeasureTestPatchesView::onShowMessage(QString msg)
{
    m_patchView->setMessage(msg);
    m_patchView->repaint();
}

void DisplayMeasureTestPatchesView::onHideMessage()
{
    m_patchView->clearMessage();
    m_patchView->repaint();
}

void DisplayMeasureTestPatchesView::mouseMoveEvent(QMouseEvent*)
{
    // Each movement restarts the countdown, so the cursor disappears 2000 ms after the last one.
    m_cursorTimer.stop();
    setCursor(Qt::ArrowCursor);
    m_cursorTimer.start(TestPatchesViewLocal::CursorHideMs);
}

void DisplayMeasureTestPatchesView::hideCursor()
{
    setCursor(Qt::BlankCursor);
}

void DisplayMeasureTestPatchesView::onStatusMessage(QString message)
{
    if (!m_active)
        return;
    m_statusLabel->setText(message);
    // The label and the busy bar take turns: an empty message shows the bar, any other text hides
    // it.
    m_statusLabel->setVisible(!message.isEmpty());
    m_busyBar->setVisible(message.isEmpty());
}

void DisplayMeasureTestPatchesView::paintEvent(QPaintEvent*)
{
    m_patchView->setStartPainting(true);
    m_patchView->setColorToDraw(patchColor());
    m_patchView->drawOverlay(this, patchColor(), m_displayIndex, Customization::getInstance()->drawsPatchOverlay());
}

void DisplayMeasureTestPatchesView::measureWhiteAndBlack()
{
    showPatchColor(QColor(Qt::white));
    // Makes startMeasuring only prepare the page; otherwise it would start the patch loop at once,
    // before the luminance is set.
    m_startFlag = false;
    startMeasuring();
    m_active = true;
    QTimer::singleShot(DisplayPatchTiming::scaled(TestPatchesViewLocal::MeasureDelayMs), this,
                       &DisplayMeasureTestPatchesView::onSetTargetLuminance);
}

// Without a display controller there is no luminance to set: white comes next.
void DisplayMeasureTestPatchesView::onSetTargetLuminance()
{
    BaseDisplayController* controller = Customization::getInstance()->displayController();
    if (!controller) {
        onMeasureWhitePatch();
        return;
    }
    m_model->setState(PreCalStatus_UniformitySetLuminance);
    // The receiver is registered before the calibration starts, so that its end cannot be missed;
    // onLuminanceDone removes it again.
    controller->setLuminanceStepReceiver(this);
    controller->startLuminanceCalibration(m_model->options()->targetLuminance());
}

void DisplayMeasureTestPatchesView::onLuminanceDone()
{
    if (BaseDisplayController* controller = Customization::getInstance()->displayController())
        controller->setLuminanceStepReceiver(nullptr);
    measureCorrectedDisplay();
}

void DisplayMeasureTestPatchesView::onLuminanceComplete(int)
{
    onLuminanceDone();
}

void DisplayMeasureTestPatchesView::onMeasureWhitePatch()
{
    measureCorrectedDisplay();
}

// The profile's patches were measured before the uniformity correction and
// the luminance setting changed the display: they are measured again on the
// corrected display (through a linear video LUT, as at the start of the run),
// so that the profile and its white describe what the user now sees. The
// temporary profile, white, black and the quality patches follow as usual.
void DisplayMeasureTestPatchesView::measureCorrectedDisplay()
{
    if (!m_active)
        return;
    Logger::displayInfo(QStringLiteral("Uniformity correction applied. Measuring the profile patches again."));
    // Must be set before the pass ends: without it the next PreCalStatus_PatchesDone would start
    // the uniformity patches once more and the run would go round in circles.
    m_correctedDisplay = true;
    DisplayProfileUtil::setLinearLuts(m_displayIndex);
    m_model->onPageShown();
    QTimer::singleShot(DisplayPatchTiming::scaled(TestPatchesViewLocal::FirstPatchDelayMs), this,
                       &DisplayMeasureTestPatchesView::onMeasureNextPatch);
}

void DisplayMeasureTestPatchesView::checkForDuplicateMeasurement()
{
    m_model->isDuplicateMeasurement();
}
