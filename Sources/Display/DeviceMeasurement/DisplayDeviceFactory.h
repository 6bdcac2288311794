#pragma once

#include "VexaDeviceControllerListener.h"

#include <QObject>
#include <QVector>

class BaseDeviceView;
class DeviceSettings;
class DisplayAmbientPageView;
class DisplayContrastClipTestView;
class DisplayDDCPageView;
class DisplayMaxContrastPageView;
class DisplayMeasurePreCalBrightnessView;
class DisplayMeasurePreCalContrastView;
class DisplayProjectorAngleFinderPageView;
class DisplayWhitePointView;
class DisplayFlarePageView;
class DisplayInstructionPageView;
class DisplayMeasureTestPatchesView;
class DisplayMeasureQAPatchesView;
class DisplayModelFactory;
class DisplayUniformityPageView;

// Makes and keeps the full-screen pages of display measuring for the default
// display instrument, and relays the instrument controllers' notifications
// to the page that works now (the one its last getter returned). A page it
// cannot supply (no connected default instrument, an unsupported one, or a
// page kind not built into this program yet) is null.
class DisplayDeviceFactory : public QObject, public QuorvaneDevice::VexaDeviceControllerListener
{
    Q_OBJECT
public:
    explicit DisplayDeviceFactory(DisplayModelFactory* modelFactory);
    ~DisplayDeviceFactory() override;

    virtual DisplayInstructionPageView* instructionPageView();
    // The colorimeter's diffuser page after the test patches (display profiling only).
    virtual DisplayInstructionPageView* instructionAmbientPageView();
    virtual BaseDeviceView* uniformityPageView();
    virtual BaseDeviceView* contrastClipTestView();
    virtual BaseDeviceView* whitePointView();
    virtual BaseDeviceView* maxContrastPageView();
    virtual BaseDeviceView* preCalBrightnessView();
    virtual BaseDeviceView* preCalContrastView();
    virtual BaseDeviceView* projectorAngleFinderView();
    virtual DisplayMeasureTestPatchesView* measureTestPatchesView();
    virtual DisplayFlarePageView* flarePageView();
    virtual DisplayAmbientPageView* ambientPageView();
    virtual BaseDeviceView* qaPatchesView();
    virtual BaseDeviceView* ddcPageView();
    void clearCurrentPage();

    QuorvaneDevice::VexaDeviceControllerListener* currentPage() const { return m_currentPage; }
    const QVector<QuorvaneDevice::DeviceController*>& connectedControllers() const { return m_connectedControllers; }
    DisplayModelFactory* modelFactory() const { return m_modelFactory; }

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void calibrationStarted(QuorvaneDevice::DeviceController* controller) override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, bool fromHardware, int errorCode) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller, int status) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(QuorvaneDevice::DeviceController* controller,
                           const std::map<std::string, std::string>& changedAttributes) override;
    void controllerUpdated(QuorvaneDevice::DeviceController* controller) override;
    void measureStarted(QuorvaneDevice::DeviceController* controller, bool fromButton) override;

public slots:
    // Drops the pages bound to one instrument; the next request builds them anew.
    void onDefaultDisplayDeviceChanged();

protected:
    // The default device's identifier when it reports itself connected.
    bool connectedDefaultDevice(std::string& identifier) const;
    int defaultDeviceType() const;
    // Makes the page current and hands it back.
    template <typename Page> Page* makeCurrent(Page* page)
    {
        m_currentPage = page;
        return page;
    }

private:
    enum Family { HandHeld = 0, Colorimeter = 1 };
    template <typename Page, typename Make> Page* pageOf(Page* (&held)[2], Family family, Make make);
    void registerWithControllers(bool add);
    // The pre-calibration, projector aiming and automatic control pages:
    // those bound to one instrument, or all.
    void deleteGuidedPages(bool allPages);
    // The current page hears from its instrument.
    void noteAnswer();

    DisplayModelFactory* m_modelFactory;
    DeviceSettings* m_deviceSettings;
    QVector<QuorvaneDevice::DeviceController*> m_connectedControllers;
    QuorvaneDevice::VexaDeviceControllerListener* m_currentPage = nullptr;
    DisplayInstructionPageView* m_instructionPages[2] = {nullptr, nullptr};
    DisplayInstructionPageView* m_instructionAmbientPages[2] = {nullptr, nullptr};
    DisplayMeasureTestPatchesView* m_testPatchPages[2] = {nullptr, nullptr};
    DisplayMeasureQAPatchesView* m_qaPages[2] = {nullptr, nullptr};
    DisplayFlarePageView* m_flarePages[2] = {nullptr, nullptr};
    DisplayAmbientPageView* m_ambientPages[2] = {nullptr, nullptr};
    DisplayUniformityPageView* m_uniformityPages[2] = {nullptr, nullptr};
    DisplayContrastClipTestView* m_contrastClipPage = nullptr;
    DisplayMaxContrastPageView* m_maxContrastPage = nullptr;
    DisplayMeasurePreCalContrastView* m_preCalContrastPage = nullptr;
    DisplayWhitePointView* m_whitePointPage = nullptr;
    DisplayMeasurePreCalBrightnessView* m_preCalBrightnessPage = nullptr;
    DisplayProjectorAngleFinderPageView* m_projectorAimPages[2] = {nullptr, nullptr};
    DisplayDDCPageView* m_ddcPage = nullptr;
};
