#pragma once

#include "BaseDeviceView.h"
#include "CalibrationResult.h"
#include "WorkflowTypes.h"

#include <QPointer>
#include <QStackedWidget>

class DisplayAmbientPageView;
class DisplayDeviceFactory;
class DisplayFlarePageView;
class DisplayInstructionPageView;
class DisplayMeasureTestPatchesView;
class DisplayProfileOptionsInfo;
class DisplayUniformityInfo;

// The conductor of a display measuring run: asks the display device factory
// for each full-screen page in turn, starts it, and when it reports back
// decides which page comes next, by the workflow type, the two choices the
// measurement step passes and the profile options. It owns no page and
// paints nothing. A page the factory cannot supply stops the run there.
class FullScreenStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    FullScreenStackedWidget(DisplayProfileOptionsInfo* options, DisplayDeviceFactory* factory, QWidget* parent = nullptr);

    // Without the automatic display control and pre-calibration pages.
    void start();
    void start(bool performDdc, bool performPreCalibration);
    // The override when set, else the application's workflow type.
    eWorkflowType workflowType() const;
    // The uniformity options whose correction choice adds the uniformity
    // detour after the test patches; none: no detour.
    void setUniformityOptions(DisplayUniformityInfo* uniformity) { m_uniformity = uniformity; }

    eWorkflowType workflowTypeOverride() const { return m_workflowTypeOverride; }
    bool performsDdc() const { return m_performDdc; }
    bool performsPreCalibration() const { return m_performPreCalibration; }

signals:
    void sgMeasurementsDone(bool success);
    void sgMeasurementsDone(eCalibrationResult calResult, int statusCode);
    void sgProcessComplete();

public slots:
    void onCalibrationDone(eCalibrationResult calResult, int statusCode);
    void onCalibrationDone(eCalibrationResult calResult);

private slots:
    void onInstructionPageChangePage(ePageAction action, eWorkflowType type);
    void onContrastClipTestChangePage(ePageAction action);
    void onMaxContrastChangePage(ePageAction action);
    void onPreCalContrastChangePage(ePageAction action);
    void onPreCalBrightnessChangePage(ePageAction action);
    void onWhitePointChangePage(ePageAction action);
    void onProjectorAngleChangePage(ePageAction action);
    void onMeasureTestPatchesDone(bool ok);
    void onMeasureQAPatchesDone(bool ok);
    void onAmbientMeasurementDone(ePageAction action);
    void onFlarePageChange(ePageAction action);
    void onDelayedMeasurementTrue();
    void onDelayedMeasurementFalse();
    void onDiffuserInstructionsNext(ePageAction action);
    void onGetUniformityMeasurements();
    void onUniformityCorrectionStart();
    void onUniformityCorrectionComplete(bool status);
    void measureWhiteAndBlackPoint(ePageAction action, eWorkflowType type);
    void showInstructionPageView();
    void onDdcPageChangePage(ePageAction action);

private:
    using PageGetter = BaseDeviceView* (DisplayDeviceFactory::*)();
    using ChainHandler = void (FullScreenStackedWidget::*)(ePageAction);

    void showFirstPage();
    bool needsAmbientPage() const;
    void showAmbientPage();
    void showFlarePage();
    void showTestPatchesPage();
    void showNextAfterInstruction();
    void showDdcPage();
    void showChainPage(PageGetter getter, QPointer<BaseDeviceView>& page, ChainHandler handler);
    void continueChain(QPointer<BaseDeviceView>& from, ChainHandler fromHandler, ePageAction action,
                       PageGetter nextGetter, QPointer<BaseDeviceView>& next, ChainHandler nextHandler);
    void disconnectChain(BaseDeviceView* page, ChainHandler handler);
    bool uniformityCorrection() const;
    void finish(bool success);
    void finishWithCalibrationResult(eCalibrationResult result, int statusCode);

    DisplayProfileOptionsInfo* m_options;
    QPointer<DisplayInstructionPageView> m_instructionPage;
    QPointer<BaseDeviceView> m_ddcPage;
    QPointer<BaseDeviceView> m_contrastClipPage;
    QPointer<BaseDeviceView> m_maxContrastPage;
    QPointer<BaseDeviceView> m_preCalContrastPage;
    QPointer<BaseDeviceView> m_preCalBrightnessPage;
    QPointer<BaseDeviceView> m_whitePointPage;
    QPointer<BaseDeviceView> m_projectorAnglePage;
    QPointer<DisplayMeasureTestPatchesView> m_testPatchesPage;
    QPointer<DisplayFlarePageView> m_flarePage;
    QPointer<DisplayAmbientPageView> m_ambientPage;
    QPointer<BaseDeviceView> m_qaPatchesPage;
    QPointer<BaseDeviceView> m_uniformityPage;
    DisplayDeviceFactory* m_factory;
    bool m_performDdc = false;
    bool m_performPreCalibration = false;
    eWorkflowType m_workflowTypeOverride = eWorkflowType::Unknown;
    DisplayUniformityInfo* m_uniformity = nullptr;
};
