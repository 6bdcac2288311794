/*
 * Drives a full-screen measuring run as a chain of pages that hand over by signal. A show method
 * fetches a page from the factory, connects its end signal and starts it; the matching handler
 * disconnects that signal and picks the next page. A profile run goes from optional ambient and
 * flare pages to the instructions, then to display control, pre-calibration or the projector angle
 * if called for, and on to the test patches. A uniformity detour re-enters through showFirstPage
 * with the workflow type overridden. The page members are QPointers, which turn null once a page
 * is destroyed.
 */
#include "FullScreenStackedWidget.h"

#include "Customization.h"
#include "DisplayAmbientPageView.h"
#include "DisplayDeviceFactory.h"
#include "DisplayFlarePageView.h"
#include "DisplayInstructionPageView.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayMeasureTestPatchesView.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayUniformityInfo.h"
#include "Logger.h"
#include "WorkflowModel.h"

#include <QTimer>

namespace FullScreenStackLocal {

// Ends of run on this timer reach finish from the event loop, after the page's own signal has
// returned.
constexpr int EndOfRunDelayMs = 500;
constexpr int InstructionAfterUniformityMs = 250;

using InstructionSignal = void (DisplayInstructionPageView::*)(ePageAction, eWorkflowType);
// The typed constant selects the signal with both arguments and gives connect and disconnect the
// same signal, which disconnect needs to find its match.
constexpr InstructionSignal instructionChangePage = &DisplayInstructionPageView::sgChangePage;

}

FullScreenStackedWidget::FullScreenStackedWidget(DisplayProfileOptionsInfo* options, DisplayDeviceFactory* factory,
                                                 QWidget* parent)
    : QStackedWidget(parent)
    , m_options(options)
    , m_factory(factory)
{
    qRegisterMetaType<eCalibrationResult>("eCalibrationResult");
    qRegisterMetaType<ePageAction>("ePageAction");
}

// Clears both choices, so those of an earlier run do not carry over.
void FullScreenStackedWidget::start()
{
    m_performDdc = false;
    m_performPreCalibration = false;
    showFirstPage();
}

void FullScreenStackedWidget::start(bool performDdc, bool performPreCalibration)
{
    m_performDdc = performDdc;
    m_performPreCalibration = performPreCalibration;
    showFirstPage();
}

// During the uniformity detour the override hides the application's type, which itself stays
// unchanged: a display profile run then reports DisplayUniformity here.
eWorkflowType FullScreenStackedWidget::workflowType() const
{
    if (m_workflowTypeOverride != eWorkflowType::Unknown)
        return m_workflowTypeOverride;
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

bool FullScreenStackedWidget::uniformityCorrection() const
{
    return m_uniformity && m_uniformity->uniformityCorrection;
}

// The order matters to receivers called directly: while sgMeasurementsDone is handled,
// workflowType() still gives the override, and by sgProcessComplete a detour's override is gone.
void FullScreenStackedWidget::finish(bool success)
{
    m_factory->clearCurrentPage();
    emit sgMeasurementsDone(success);
    if (uniformityCorrection())
        m_workflowTypeOverride = eWorkflowType::Unknown;
    emit sgProcessComplete();
}

// Emits only the two-argument signal; sgProcessComplete does not follow as it does in finish.
void FullScreenStackedWidget::finishWithCalibrationResult(eCalibrationResult result, int statusCode)
{
    m_factory->clearCurrentPage();
    emit sgMeasurementsDone(result, statusCode);
}

void FullScreenStackedWidget::showFirstPage()
{
    const eWorkflowType type = workflowType();
    if (type == eWorkflowType::DisplayUniformity) {
        m_uniformityPage = m_factory->uniformityPageView();
        if (!m_uniformityPage)
            return;
        // The member is a BaseDeviceView, so these signals are connected by name. A signature that
        // does not match compiles and only warns at run time.
        connect(m_uniformityPage, SIGNAL(sgUniformityCorrectionStart()), this, SLOT(onUniformityCorrectionStart()));
        connect(m_uniformityPage, SIGNAL(sgUniformityCorrectionComplete(bool)), this,
                SLOT(onUniformityCorrectionComplete(bool)));
        connect(m_uniformityPage, SIGNAL(sgChangePage(ePageAction,eWorkflowType)), this,
                SLOT(onInstructionPageChangePage(ePageAction,eWorkflowType)));
        // Comes after the connections, so a signal emitted during the call already has its
        // receiver.
        m_uniformityPage->clearMeasureFlags(PageActionNext);
        return;
    }
    if (type == eWorkflowType::DisplayQA || type == eWorkflowType::ProjectorQA
        || (!m_options->flareCorrection() && !m_options->ambientLightSmartControl())) {
        showInstructionPageView();
        return;
    }
    // Here flare correction, smart ambient control or both are on. The last branch is for smart
    // control alone with no ambient page needed, for example 120 lux stored and white point type
    // 5.
    if (needsAmbientPage())
        showAmbientPage();
    else if (m_options->flareCorrection())
        showFlarePage();
    else
        showInstructionPageView();
}

// A negative lux value forces the page; 0 does not. Otherwise one listed white point or luminance
// type is enough to skip it: at 80 lux, white point 1 with luminance 1 gives true, with luminance
// 2 false.
bool FullScreenStackedWidget::needsAmbientPage() const
{
    if (m_options->ambientLux() < 0)
        return true;
    const int white = m_options->whitePointType();
    const int luminance = m_options->luminanceType();
    return white != 5 && white != 6 && luminance != 2 && luminance != 4 && luminance != 5;
}

void FullScreenStackedWidget::showAmbientPage()
{
    m_ambientPage = m_factory->ambientPageView();
    if (!m_ambientPage)
        return;
    connect(m_ambientPage, &BaseDeviceView::sgChangePage, this, &FullScreenStackedWidget::onAmbientMeasurementDone);
    m_ambientPage->startMeasuring();
}

void FullScreenStackedWidget::showFlarePage()
{
    m_flarePage = m_factory->flarePageView();
    if (!m_flarePage)
        return;
    connect(m_flarePage, &BaseDeviceView::sgChangePage, this, &FullScreenStackedWidget::onFlarePageChange);
    m_flarePage->startMeasuring();
}

// Reached directly, after the ambient or flare page, and by timer after a uniformity correction.
// The workflow type decides who hears the page: in uniformity the next step is the white and black
// measurement, otherwise the branch by type.
void FullScreenStackedWidget::showInstructionPageView()
{
    Logger::displayInfo(QStringLiteral("FullScreenStackedWidget::showInstructionPageView()"));
    m_instructionPage = m_factory->instructionPageView();
    if (!m_instructionPage)
        return;
    if (workflowType() == eWorkflowType::DisplayUniformity) {
        m_instructionPage->setStoreNativeLuminance(false);
        connect(m_instructionPage, FullScreenStackLocal::instructionChangePage, this,
                &FullScreenStackedWidget::measureWhiteAndBlackPoint);
    } else {
        m_instructionPage->setStoreNativeLuminance(true);
        connect(m_instructionPage, FullScreenStackLocal::instructionChangePage, this,
                &FullScreenStackedWidget::onInstructionPageChangePage);
    }
    if (m_flarePage)
        m_flarePage->hidePage();
    m_instructionPage->clearMeasureFlags(PageActionNext);
}

// Serves two senders: the uniformity page when the type is DisplayUniformity, the instruction page
// otherwise. The type argument is ignored in favour of workflowType(), which knows the override.
void FullScreenStackedWidget::onInstructionPageChangePage(ePageAction action, eWorkflowType)
{
    const eWorkflowType type = workflowType();
    if (type == eWorkflowType::DisplayUniformity)
        disconnect(m_uniformityPage, SIGNAL(sgChangePage(ePageAction,eWorkflowType)), this,
                   SLOT(onInstructionPageChangePage(ePageAction,eWorkflowType)));
    else
        disconnect(m_instructionPage, FullScreenStackLocal::instructionChangePage, this,
                   &FullScreenStackedWidget::onInstructionPageChangePage);
    // Going back here, as from the projector angle page, ends the run with false, while the
    // ambient, flare and pre-calibration pages end it through finish(true).
    if (action == PageActionPrevious) {
        QTimer::singleShot(FullScreenStackLocal::EndOfRunDelayMs, this, &FullScreenStackedWidget::onDelayedMeasurementFalse);
        return;
    }
    switch (type) {
    case eWorkflowType::DisplayQA:
    case eWorkflowType::ProjectorQA:
        m_qaPatchesPage = m_factory->qaPatchesView();
        if (!m_qaPatchesPage)
            return;
        connect(m_qaPatchesPage, SIGNAL(sgMeasurementsDone(bool)), this, SLOT(onMeasureQAPatchesDone(bool)));
        // Called by name because the member has the base type; startPage has to stay a slot or
        // invokable method of the page, or nothing starts.
        QMetaObject::invokeMethod(m_qaPatchesPage, "startPage");
        break;
    case eWorkflowType::DisplayUniformity:
        QTimer::singleShot(FullScreenStackLocal::EndOfRunDelayMs, this, &FullScreenStackedWidget::onDelayedMeasurementTrue);
        break;
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::ProjectorProfileEasy:
        m_projectorAnglePage = m_factory->projectorAngleFinderView();
        if (!m_projectorAnglePage)
            return;
        connect(m_projectorAnglePage, &BaseDeviceView::sgChangePage, this,
                &FullScreenStackedWidget::onProjectorAngleChangePage);
        QMetaObject::invokeMethod(m_projectorAnglePage, "startMeasuring");
        break;
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::DisplayProfileEasy:
        showNextAfterInstruction();
        break;
    default:
        break;
    }
}

// Display control wins when both choices are set. The pre-calibration pages can then still follow,
// from onCalibrationDone when the calibration does not succeed.
void FullScreenStackedWidget::showNextAfterInstruction()
{
    if (m_performDdc)
        showDdcPage();
    else if (m_performPreCalibration)
        showChainPage(&DisplayDeviceFactory::contrastClipTestView, m_contrastClipPage,
                      &FullScreenStackedWidget::onContrastClipTestChangePage);
    else
        showTestPatchesPage();
}

// A page abandoned on the screen (instrument gone or failing) ends the run
// as going back from the instruction page does.
void FullScreenStackedWidget::showDdcPage()
{
    m_ddcPage = m_factory->ddcPageView();
    if (!m_ddcPage)
        return;
    connect(m_ddcPage, SIGNAL(sgCalibrationDone(eCalibrationResult,int)), this,
            SLOT(onCalibrationDone(eCalibrationResult,int)));
    connect(m_ddcPage, &BaseDeviceView::sgChangePage, this, &FullScreenStackedWidget::onDdcPageChangePage);
    QMetaObject::invokeMethod(m_ddcPage, "start");
}

// Only going back matters here; the result of a calibration arrives through sgCalibrationDone.
void FullScreenStackedWidget::onDdcPageChangePage(ePageAction action)
{
    if (action != PageActionPrevious)
        return;
    // Cuts every connection from the page to this object, sgCalibrationDone included, so a late
    // result cannot start another page before the timer ends the run.
    disconnect(m_ddcPage, nullptr, this, nullptr);
    QTimer::singleShot(FullScreenStackLocal::EndOfRunDelayMs, this, &FullScreenStackedWidget::onDelayedMeasurementFalse);
}

void FullScreenStackedWidget::showTestPatchesPage()
{
    m_testPatchesPage = m_factory->measureTestPatchesView();
    if (!m_testPatchesPage)
        return;
    connect(m_testPatchesPage, &DisplayMeasureTestPatchesView::sgMeasurementsDone, this,
            &FullScreenStackedWidget::onMeasureTestPatchesDone);
    m_testPatchesPage->startMeasuring();
}

void FullScreenStackedWidget::showChainPage(PageGetter getter, QPointer<BaseDeviceView>& page, ChainHandler handler)
{
    page = (m_factory->*getter)();
    if (!page)
        return;
    connect(page, &BaseDeviceView::sgChangePage, this, handler);
    page->clearMeasureFlags(PageActionNext);
}

void FullScreenStackedWidget::disconnectChain(BaseDeviceView* page, ChainHandler handler)
{
    if (page)
        disconnect(page, &BaseDeviceView::sgChangePage, this, handler);
}

// Any action but Previous moves on. Moving on from m_contrastClipPage disconnects it, stores
// maxContrastPageView() in m_maxContrastPage and connects onMaxContrastChangePage. fromHandler has
// to be the handler that was connected; with another one the old connection would stay, and a page
// shown again would call it twice.
void FullScreenStackedWidget::continueChain(QPointer<BaseDeviceView>& from, ChainHandler fromHandler, ePageAction action,
                                            PageGetter nextGetter, QPointer<BaseDeviceView>& next,
                                            ChainHandler nextHandler)
{
    disconnectChain(from, fromHandler);
    if (action == PageActionPrevious) {
        finish(true);
        return;
    }
    showChainPage(nextGetter, next, nextHandler);
}

// The pre-calibration order lives in these handlers: contrast clip, maximum contrast, contrast,
// white point, brightness, test patches. The first four name their successor's getter, member and
// handler, so a page inserted between two needs its own handler and a change in the one before.
void FullScreenStackedWidget::onContrastClipTestChangePage(ePageAction action)
{
    continueChain(m_contrastClipPage, &FullScreenStackedWidget::onContrastClipTestChangePage, action,
                  &DisplayDeviceFactory::maxContrastPageView, m_maxContrastPage,
                  &FullScreenStackedWidget::onMaxContrastChangePage);
}

void FullScreenStackedWidget::onMaxContrastChangePage(ePageAction action)
{
    continueChain(m_maxContrastPage, &FullScreenStackedWidget::onMaxContrastChangePage, action,
                  &DisplayDeviceFactory::preCalContrastView, m_preCalContrastPage,
                  &FullScreenStackedWidget::onPreCalContrastChangePage);
}

void FullScreenStackedWidget::onPreCalContrastChangePage(ePageAction action)
{
    continueChain(m_preCalContrastPage, &FullScreenStackedWidget::onPreCalContrastChangePage, action,
                  &DisplayDeviceFactory::whitePointView, m_whitePointPage, &FullScreenStackedWidget::onWhitePointChangePage);
}

void FullScreenStackedWidget::onWhitePointChangePage(ePageAction action)
{
    continueChain(m_whitePointPage, &FullScreenStackedWidget::onWhitePointChangePage, action,
                  &DisplayDeviceFactory::preCalBrightnessView, m_preCalBrightnessPage,
                  &FullScreenStackedWidget::onPreCalBrightnessChangePage);
}

// Last of the chain and outside continueChain, because the test patches page reports through
// sgMeasurementsDone and not sgChangePage.
void FullScreenStackedWidget::onPreCalBrightnessChangePage(ePageAction action)
{
    disconnectChain(m_preCalBrightnessPage, &FullScreenStackedWidget::onPreCalBrightnessChangePage);
    if (action == PageActionPrevious)
        finish(true);
    else
        showTestPatchesPage();
}

void FullScreenStackedWidget::onAmbientMeasurementDone(ePageAction action)
{
    if (m_ambientPage)
        disconnect(m_ambientPage, &BaseDeviceView::sgChangePage, this, &FullScreenStackedWidget::onAmbientMeasurementDone);
    if (action == PageActionPrevious)
        finish(true);
    else if (m_options->flareCorrection())
        showFlarePage();
    else
        showInstructionPageView();
}

void FullScreenStackedWidget::onFlarePageChange(ePageAction action)
{
    if (m_flarePage)
        disconnect(m_flarePage, &BaseDeviceView::sgChangePage, this, &FullScreenStackedWidget::onFlarePageChange);
    if (action == PageActionPrevious)
        finish(true);
    else
        showInstructionPageView();
}

void FullScreenStackedWidget::onProjectorAngleChangePage(ePageAction action)
{
    disconnectChain(m_projectorAnglePage, &FullScreenStackedWidget::onProjectorAngleChangePage);
    if (action == PageActionPrevious)
        finish(false);
    else
        showTestPatchesPage();
}

void FullScreenStackedWidget::onMeasureQAPatchesDone(bool ok)
{
    disconnect(m_qaPatchesPage, SIGNAL(sgMeasurementsDone(bool)), this, SLOT(onMeasureQAPatchesDone(bool)));
    finish(ok);
}

// Can be reached twice in one run: after the test patches, and again after the white and black
// measurement that closes the uniformity detour. The first arrival starts the detour if correction
// is chosen; the second goes on to the diffuser page.
void FullScreenStackedWidget::onMeasureTestPatchesDone(bool ok)
{
    if (m_testPatchesPage)
        disconnect(m_testPatchesPage, &DisplayMeasureTestPatchesView::sgMeasurementsDone, this,
                   &FullScreenStackedWidget::onMeasureTestPatchesDone);
    Logger::displayInfo(QStringLiteral("FullScreenStackedWidget::onMeasureTestPatchesDone(%1) ==============").arg(ok ? 1 : 0));
    if (!ok) {
        finish(false);
        return;
    }
    // The page model's phase keeps the detour from starting again; the correction choice alone
    // could not tell the two arrivals apart.
    const bool detourDone = m_testPatchesPage
                            && m_testPatchesPage->model()->phase() == DisplayMeasureTestPatchesModel::AfterUniformity;
    if (!detourDone && uniformityCorrection()) {
        m_workflowTypeOverride = eWorkflowType::DisplayUniformity;
        m_performDdc = false;
        m_performPreCalibration = false;
        showFirstPage();
        return;
    }
    // All readings are in by now, so a missing page ends the run as a success instead of stopping
    // it.
    m_instructionPage = m_factory->instructionAmbientPageView();
    if (!m_instructionPage) {
        finish(true);
        return;
    }
    connect(m_instructionPage, FullScreenStackLocal::instructionChangePage, this,
            &FullScreenStackedWidget::onDiffuserInstructionsNext);
    m_instructionPage->clearMeasureFlags(PageActionNext);
}

// Every measurement was taken before the diffuser page: leaving it either
// way ends the run as measured.
void FullScreenStackedWidget::onDiffuserInstructionsNext(ePageAction)
{
    disconnect(m_instructionPage, FullScreenStackLocal::instructionChangePage, this,
               &FullScreenStackedWidget::onDiffuserInstructionsNext);
    finish(true);
}

void FullScreenStackedWidget::onDelayedMeasurementTrue()
{
    finish(true);
}

void FullScreenStackedWidget::onDelayedMeasurementFalse()
{
    Logger::displayError(LOG_LOCATION, QStringLiteral("FullScreenStackedWidget::onDelayedMeasurementFalse() ========="));
    finish(false);
}

void FullScreenStackedWidget::onCalibrationDone(eCalibrationResult calResult)
{
    onCalibrationDone(calResult, 0);
}

// Three ways on: success leads to the test patches, a failure on a hardware calibration display
// ends the run with result and status, and any other failure falls back to the pre-calibration
// pages, whatever m_performPreCalibration says. As a public slot it may be called with no display
// control page shown, hence the null tests.
void FullScreenStackedWidget::onCalibrationDone(eCalibrationResult calResult, int statusCode)
{
    Logger::displayInfo(
        QStringLiteral("FullScreenStackedWidget::onCalibrationDone(%1, %2) ==============").arg(int(calResult)).arg(statusCode));
    if (calResult == CalibrationSucceeded) {
        if (m_ddcPage)
            disconnect(m_ddcPage, nullptr, this, nullptr);
        m_uniformityPage = m_factory->uniformityPageView();
        m_testPatchesPage = m_factory->measureTestPatchesView();
        if (!m_testPatchesPage)
            return;
        connect(m_testPatchesPage, &DisplayMeasureTestPatchesView::sgMeasurementsDone, this,
                &FullScreenStackedWidget::onMeasureTestPatchesDone);
        // Connected on this path only; showTestPatchesPage does not listen for the request.
        connect(m_testPatchesPage, &DisplayMeasureTestPatchesView::sgGetUniformityMeasurements, this,
                &FullScreenStackedWidget::onGetUniformityMeasurements);
        // The uniformity page is optional here: without it only the message relay is missing and
        // the patches are still measured.
        if (m_uniformityPage) {
            connect(m_uniformityPage, SIGNAL(sgShowMessage(QString)), m_testPatchesPage, SLOT(onShowMessage(QString)));
            connect(m_uniformityPage, SIGNAL(sgHideMessage()), m_testPatchesPage, SLOT(onHideMessage()));
        }
        m_testPatchesPage->startMeasuring();
        return;
    }
    if (Customization::getInstance()->isHardwareCalibrationDisplay()) {
        finishWithCalibrationResult(calResult, statusCode);
        return;
    }
    if (m_ddcPage)
        disconnect(m_ddcPage, nullptr, this, nullptr);
    // Not left to showChainPage, which would return silently on a missing page; here that ends the
    // run as failed.
    m_contrastClipPage = m_factory->contrastClipTestView();
    if (!m_contrastClipPage) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("onCalibrationDone == error ======"));
        finish(false);
        return;
    }
    connect(m_contrastClipPage, &BaseDeviceView::sgChangePage, this, &FullScreenStackedWidget::onContrastClipTestChangePage);
    m_contrastClipPage->clearMeasureFlags(PageActionNext);
}

void FullScreenStackedWidget::onGetUniformityMeasurements()
{
    Logger::displayInfo(QStringLiteral("FullScreenStackedWidget::onGetUniformityMeasurements"));
    // sgMeasurementsDone stays connected, which is why measureWhiteAndBlackPoint connects it again
    // with Qt::UniqueConnection: a second plain connection would run the handler twice.
    if (m_testPatchesPage)
        disconnect(m_testPatchesPage, &DisplayMeasureTestPatchesView::sgGetUniformityMeasurements, this,
                   &FullScreenStackedWidget::onGetUniformityMeasurements);
    m_workflowTypeOverride = eWorkflowType::DisplayUniformity;
    m_performDdc = false;
    m_performPreCalibration = false;
    showFirstPage();
}

void FullScreenStackedWidget::onUniformityCorrectionStart()
{
    disconnect(m_uniformityPage, SIGNAL(sgUniformityCorrectionStart()), this, SLOT(onUniformityCorrectionStart()));
    if (m_testPatchesPage)
        m_testPatchesPage->showPageOnly();
}

// The status is ignored: the run goes on to the instructions either way. Messages are switched off
// and the relay cut before the patches page is hidden.
void FullScreenStackedWidget::onUniformityCorrectionComplete(bool)
{
    disconnect(m_uniformityPage, SIGNAL(sgUniformityCorrectionComplete(bool)), this,
               SLOT(onUniformityCorrectionComplete(bool)));
    if (m_uniformityPage) {
        QMetaObject::invokeMethod(m_uniformityPage, "showUniformityMessage", Q_ARG(bool, false));
        if (m_testPatchesPage) {
            disconnect(m_uniformityPage, SIGNAL(sgShowMessage(QString)), m_testPatchesPage, SLOT(onShowMessage(QString)));
            disconnect(m_uniformityPage, SIGNAL(sgHideMessage()), m_testPatchesPage, SLOT(onHideMessage()));
        }
    }
    if (m_testPatchesPage)
        m_testPatchesPage->hidePageOnly();
    // The type is still DisplayUniformity when this fires, so the instruction page leads to
    // measureWhiteAndBlackPoint.
    QTimer::singleShot(FullScreenStackLocal::InstructionAfterUniformityMs, this,
                       &FullScreenStackedWidget::showInstructionPageView);
}

// Last measurement of the detour; leaving the instruction page in either direction starts it.
void FullScreenStackedWidget::measureWhiteAndBlackPoint(ePageAction, eWorkflowType)
{
    disconnect(m_instructionPage, FullScreenStackLocal::instructionChangePage, this,
               &FullScreenStackedWidget::measureWhiteAndBlackPoint);
    m_testPatchesPage = m_factory->measureTestPatchesView();
    if (!m_testPatchesPage)
        return;
    // The page's end must come back here, also when the detour began after the test patches.
    connect(m_testPatchesPage, &DisplayMeasureTestPatchesView::sgMeasurementsDone, this,
            &FullScreenStackedWidget::onMeasureTestPatchesDone, Qt::UniqueConnection);
    m_testPatchesPage->measureWhiteAndBlack();
}
