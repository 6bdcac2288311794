// The display device factory's pre-calibration, projector aiming and
// automatic display control pages.
#include "DisplayDeviceFactory.h"

#include "BaseDisplayController.h"
#include "Customization.h"
#include "DisplayContrastClipTestView.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDDCPageView.h"
#include "DisplayMaxContrastPageView.h"
#include "DisplayMeasurePreCalBrightnessView.h"
#include "DisplayMeasurePreCalContrastView.h"
#include "DisplayModelFactory.h"
#include "DisplayProjectorAngleFinderPageView.h"
#include "DisplayWhitePointView.h"
#include "Lumo3DisplayProjectorAngleFinderPageView.h"

namespace DisplayDeviceFactoryGuided {

// The value of defaultDeviceType that selects the colorimeter's own projector aiming page.
constexpr int ColorimeterType = 11;

// The page kept in held, made for the instrument on first request.
template <typename Page, typename Model>
Page* keep(Page*& held, Model* model, const std::string& identifier)
{
    // The pointer is taken by reference, so a new page is stored in the factory's own member.
    // Later calls return that page and ignore the model and identifier passed in, until
    // deleteGuidedPages sets the member back to null.
    if (!held)
        held = new Page(model, identifier, nullptr);
    return held;
}

}

void DisplayDeviceFactory::deleteGuidedPages(bool allPages)
{
    delete m_contrastClipPage;
    // Each pointer is set to null after the delete, because the functions below create a page only
    // when its pointer is null and would otherwise return a deleted one. Deleting a page that was
    // never made does nothing.
    m_contrastClipPage = nullptr;
    delete m_preCalContrastPage;
    m_preCalContrastPage = nullptr;
    delete m_whitePointPage;
    m_whitePointPage = nullptr;
    delete m_preCalBrightnessPage;
    m_preCalBrightnessPage = nullptr;
    // The loop variable refers to the array's element, so the null is written back into the array.
    for (DisplayProjectorAngleFinderPageView*& page : m_projectorAimPages) {
        delete page;
        page = nullptr;
    }
    // The remaining two pages depend on a connected controller, not on the instrument's
    // identifier, and are kept unless all pages are to go.
    if (!allPages)
        return;
    delete m_maxContrastPage;
    m_maxContrastPage = nullptr;
    delete m_ddcPage;
    m_ddcPage = nullptr;
}

BaseDeviceView* DisplayDeviceFactory::contrastClipTestView()
{
    std::string identifier;
    // Without a connected default instrument no page is made and the caller gets null, which it
    // must check for.
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    return makeCurrent(DisplayDeviceFactoryGuided::keep(
        m_contrastClipPage, m_modelFactory->displayContrastClipTestModel(), identifier));
}

BaseDeviceView* DisplayDeviceFactory::maxContrastPageView()
{
    if (m_connectedControllers.isEmpty())
        return nullptr;
    if (!m_maxContrastPage)
        m_maxContrastPage = new DisplayMaxContrastPageView(m_modelFactory->displayMaxContrastPageModel(), nullptr);
    return makeCurrent(m_maxContrastPage);
}

BaseDeviceView* DisplayDeviceFactory::preCalContrastView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    return makeCurrent(DisplayDeviceFactoryGuided::keep(
        m_preCalContrastPage, m_modelFactory->displayMeasurePreCalContrastModel(), identifier));
}

BaseDeviceView* DisplayDeviceFactory::whitePointView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    return makeCurrent(
        DisplayDeviceFactoryGuided::keep(m_whitePointPage, m_modelFactory->displayWhitePointModel(), identifier));
}

BaseDeviceView* DisplayDeviceFactory::preCalBrightnessView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    return makeCurrent(DisplayDeviceFactoryGuided::keep(
        m_preCalBrightnessPage, m_modelFactory->displayMeasurePreCalBrightnessModel(), identifier));
}

BaseDeviceView* DisplayDeviceFactory::projectorAngleFinderView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    auto* model = m_modelFactory->displayProjectorAngleFinderPageModel();
    const bool colorimeter = defaultDeviceType() == DisplayDeviceFactoryGuided::ColorimeterType;
    // Each kind of instrument has its own slot, so both pages can exist side by side. Type 11 uses
    // the Colorimeter slot, every other type the HandHeld one.
    DisplayProjectorAngleFinderPageView*& held = m_projectorAimPages[colorimeter ? Colorimeter : HandHeld];
    if (!held)
        held = colorimeter ? new Lumo3DisplayProjectorAngleFinderPageView(model, identifier)
                           : new DisplayProjectorAngleFinderPageView(model, identifier);
    return makeCurrent(held);
}

BaseDeviceView* DisplayDeviceFactory::ddcPageView()
{
    if (m_connectedControllers.isEmpty())
        return nullptr;
    DisplayDDCPageModel* model = m_modelFactory->displayDDCPageModel();
    BaseDisplayController* controller =
        Customization::getInstance()->displayController(nullptr, m_modelFactory->preCalBrightnessModel());
    // The model receives its controller on every call, even when the page already exists and is
    // reused.
    model->setDisplayController(controller);
    if (!m_ddcPage)
        m_ddcPage = new DisplayDDCPageView(model, nullptr);
    // Here the controller is made current in place of the page, so the page is returned
    // separately.
    makeCurrent<QuorvaneDevice::VexaDeviceControllerListener>(controller);
    return m_ddcPage;
}
