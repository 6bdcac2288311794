/*
 * Hands out the page views for display measurement that suit the default instrument, and passes
 * controller events on to the page in use. A view method first asks connectedDefaultDevice whether
 * the chosen model is connected, then picks a page by device type; pageOf builds it on first use,
 * caches it per family and makes it current. stepChanged maintains the controller list which that
 * check searches. The factory owns the cached pages, so callers must not delete them.
 */
#include "DisplayDeviceFactory.h"

#include "Customization.h"
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "DeviceSettings.h"
#include "DisplayInstruments.h"
#include "DisplayMeasureQAPatchesView.h"
#include "DisplayModelFactory.h"
#include "Logger.h"
#include "Lumo3DisplayAmbientPageView.h"
#include "Lumo3DisplayFlarePageView.h"
#include "Lumo3DisplayInstructionAmbientView.h"
#include "Lumo3DisplayInstructionPageView.h"
#include "Lumo3DisplayMeasureTestPatchesView.h"
#include "Lumo3DisplayUniformityPageView.h"
#include "VexaDisplayAmbientPageView.h"
#include "VexaDisplayFlarePageView.h"
#include "VexaDisplayInstructionPageView.h"
#include "VexaDisplayUniformityPageView.h"
#include "WorkflowModel.h"

#include <algorithm>

namespace DisplayDeviceFactoryLocal {

// The device type that selects the Colorimeter slot. Types 0 and 1 select HandHeld; how other
// values are treated differs between the view methods.
constexpr int ColorimeterType = 11;

bool isHandHeldType(int type)
{
    return type == 0 || type == 1;
}

}

DisplayDeviceFactory::DisplayDeviceFactory(DisplayModelFactory* modelFactory)
    : QObject(nullptr)
    , m_modelFactory(modelFactory)
    , m_deviceSettings(DeviceSettings::instance())
{
    // Qt runs directly connected slots in the order they were connected, so Customization hears of
    // a new default device before this object drops its pages. Swapping the two calls would
    // reverse that.
    connect(m_deviceSettings, &DeviceSettings::sgDefaultDisplayDeviceChanged, Customization::getInstance(),
            &Customization::onDefaultDisplayDeviceChanged);
    connect(m_deviceSettings, &DeviceSettings::sgDefaultDisplayDeviceChanged, this,
            &DisplayDeviceFactory::onDefaultDisplayDeviceChanged);
    // Registration comes last, when the members that the callbacks use are set up.
    registerWithControllers(true);
}

DisplayDeviceFactory::~DisplayDeviceFactory()
{
    // Both arrays have the same type, so one loop can walk them through pointers. Slots that were
    // never filled are null, and deleting null does nothing.
    for (auto* held : {&m_instructionPages, &m_instructionAmbientPages})
        for (DisplayInstructionPageView*& page : *held)
            delete page;
    for (DisplayMeasureTestPatchesView*& page : m_testPatchPages)
        delete page;
    for (DisplayMeasureQAPatchesView*& page : m_qaPages)
        delete page;
    for (DisplayFlarePageView*& page : m_flarePages)
        delete page;
    for (DisplayAmbientPageView*& page : m_ambientPages)
        delete page;
    for (DisplayUniformityPageView*& page : m_uniformityPages)
        delete page;
    deleteGuidedPages(true);
    disconnect(m_deviceSettings, nullptr, this, nullptr);
    registerWithControllers(false);
}

// Adding and removing share one list of models, so a model added here is registered and
// unregistered alike.
void DisplayDeviceFactory::registerWithControllers(bool add)
{
    for (QuorvaneDevice::DeviceController* controller :
         {QuorvaneDevice::DeviceController::controllerForDevice(vexaModelIdentifier),
          QuorvaneDevice::DeviceController::controllerForDevice(lumo3ModelIdentifier)}) {
        // A model without a controller is passed over, and the other one is still handled.
        if (!controller)
            continue;
        if (add)
            controller->addListener(this);
        else
            controller->removeListener(this);
    }
}

// The default device counts as connected only while a controller with its identifier is in
// m_connectedControllers. The identifier is written only on success; on false the caller's string
// keeps its old value. With no default model set the answer is false without a search.
bool DisplayDeviceFactory::connectedDefaultDevice(std::string& identifier) const
{
    const std::string wanted = m_deviceSettings->defaultDisplayDeviceModel();
    if (wanted.empty())
        return false;
    const bool found =
        std::any_of(m_connectedControllers.begin(), m_connectedControllers.end(),
                    [&](QuorvaneDevice::DeviceController* controller) { return controller->deviceIdentifier() == wanted; });
    if (found)
        identifier = wanted;
    return found;
}

int DisplayDeviceFactory::defaultDeviceType() const
{
    return m_deviceSettings->defaultDisplayDeviceType();
}

// The page of the family, made on first request, made current.
template <typename Page, typename Make>
Page* DisplayDeviceFactory::pageOf(Page* (&held)[2], Family family, Make make)
{
    // make runs only for an empty slot. A page therefore keeps the model and identifier it was
    // built with until its slot is cleared, and later requests return the same object.
    if (!held[family])
        held[family] = make();
    return makeCurrent(held[family]);
}

// Type 11 gives the Lumo3 page and types 0 and 1 the Vexa page; a type such as 5 is logged and
// gives null. If the default device is not connected the method returns early and leaves
// m_currentPage as it was, so an earlier page goes on receiving events.
DisplayInstructionPageView* DisplayDeviceFactory::instructionPageView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    const int type = defaultDeviceType();
    auto* model = m_modelFactory->displayInstructionPageModel();
    if (type == DisplayDeviceFactoryLocal::ColorimeterType)
        return pageOf(m_instructionPages, Colorimeter, [&]() -> DisplayInstructionPageView* {
            return new Lumo3DisplayInstructionPageView(model, nullptr, identifier, nullptr);
        });
    if (DisplayDeviceFactoryLocal::isHandHeldType(type))
        return pageOf(m_instructionPages, HandHeld, [&]() -> DisplayInstructionPageView* {
            return new VexaDisplayInstructionPageView(model, nullptr, identifier, nullptr);
        });
    Logger::displayError(LOG_LOCATION, QStringLiteral("Unsupported display device."));
    // The template argument has to be spelled out because nullptr carries no page type to deduce
    // it from.
    return makeCurrent<DisplayInstructionPageView>(nullptr);
}

DisplayInstructionPageView* DisplayDeviceFactory::instructionAmbientPageView()
{
    std::string identifier;
    const int workflow = WorkflowModel::getWorkflowType();
    const bool profiling = workflow == int(eWorkflowType::DisplayProfile) || workflow == int(eWorkflowType::DisplayProfileEasy);
    // This page exists only for the colorimeter and only in the two display profiling workflows.
    // Null is a normal answer here, not an error, and callers must expect it.
    if (!connectedDefaultDevice(identifier) || defaultDeviceType() != DisplayDeviceFactoryLocal::ColorimeterType
        || !profiling)
        return nullptr;
    return pageOf(m_instructionAmbientPages, Colorimeter, [&]() -> DisplayInstructionPageView* {
        return new Lumo3DisplayInstructionAmbientView(m_modelFactory->displayInstructionPageModel(), nullptr, identifier,
                                                      nullptr);
    });
}

// There is no unsupported type here: whatever is not the colorimeter gets the general page in the
// HandHeld slot. Type 5, which instructionPageView refuses, still gets a page from this method.
DisplayMeasureTestPatchesView* DisplayDeviceFactory::measureTestPatchesView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    auto* model = m_modelFactory->displayMeasureTestPatchesModel();
    if (defaultDeviceType() == DisplayDeviceFactoryLocal::ColorimeterType)
        return pageOf(m_testPatchPages, Colorimeter, [&]() -> DisplayMeasureTestPatchesView* {
            return new Lumo3DisplayMeasureTestPatchesView(model, nullptr, identifier);
        });
    return pageOf(m_testPatchPages, HandHeld, [&]() -> DisplayMeasureTestPatchesView* {
        return new DisplayMeasureTestPatchesView(model, nullptr, identifier);
    });
}

DisplayFlarePageView* DisplayDeviceFactory::flarePageView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    const int type = defaultDeviceType();
    auto* model = m_modelFactory->displayFlarePageModel();
    if (type == DisplayDeviceFactoryLocal::ColorimeterType)
        return pageOf(m_flarePages, Colorimeter, [&]() -> DisplayFlarePageView* {
            return new Lumo3DisplayFlarePageView(model, nullptr, identifier, nullptr);
        });
    if (DisplayDeviceFactoryLocal::isHandHeldType(type))
        return pageOf(m_flarePages, HandHeld, [&]() -> DisplayFlarePageView* {
            return new VexaDisplayFlarePageView(model, nullptr, identifier, nullptr);
        });
    // An unsupported type gives null without a log entry, unlike in instructionPageView;
    // ambientPageView does the same.
    return makeCurrent<DisplayFlarePageView>(nullptr);
}

DisplayAmbientPageView* DisplayDeviceFactory::ambientPageView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    const int type = defaultDeviceType();
    auto* model = m_modelFactory->displayAmbientPageModel();
    if (type == DisplayDeviceFactoryLocal::ColorimeterType)
        return pageOf(m_ambientPages, Colorimeter, [&]() -> DisplayAmbientPageView* {
            return new Lumo3DisplayAmbientPageView(model, identifier, nullptr);
        });
    if (DisplayDeviceFactoryLocal::isHandHeldType(type))
        return pageOf(m_ambientPages, HandHeld, [&]() -> DisplayAmbientPageView* {
            return new VexaDisplayAmbientPageView(model, identifier, nullptr);
        });
    return makeCurrent<DisplayAmbientPageView>(nullptr);
}

// The display QA page of the default instrument, on the QA patch model.
BaseDeviceView* DisplayDeviceFactory::qaPatchesView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    auto* model = m_modelFactory->displayMeasureQAPatchesModel();
    // Both families use the same page class but separate slots, so each has its own page. Types
    // other than 11 count as hand-held.
    const Family family = defaultDeviceType() == DisplayDeviceFactoryLocal::ColorimeterType ? Colorimeter : HandHeld;
    return pageOf(m_qaPages, family, [&]() -> DisplayMeasureQAPatchesView* {
        return new DisplayMeasureQAPatchesView(model, nullptr, identifier, nullptr);
    });
}

// The grid page also learns the profiling run's test-patch model, whose
// correction choice decides how the grid ends.
BaseDeviceView* DisplayDeviceFactory::uniformityPageView()
{
    std::string identifier;
    if (!connectedDefaultDevice(identifier))
        return nullptr;
    const int type = defaultDeviceType();
    auto* model = m_modelFactory->displayUniformityPageModel();
    DisplayUniformityPageView* page = nullptr;
    if (type == DisplayDeviceFactoryLocal::ColorimeterType)
        page = pageOf(m_uniformityPages, Colorimeter, [&]() -> DisplayUniformityPageView* {
            return new Lumo3DisplayUniformityPageView(model, nullptr, identifier, nullptr);
        });
    else if (DisplayDeviceFactoryLocal::isHandHeldType(type))
        page = pageOf(m_uniformityPages, HandHeld, [&]() -> DisplayUniformityPageView* {
            return new VexaDisplayUniformityPageView(model, nullptr, identifier, nullptr);
        });
    // page is still null only when neither branch matched the type.
    if (!page) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unsupported display device."));
        return makeCurrent<BaseDeviceView>(nullptr);
    }
    // Set on each request and not just at creation, so a cached page also gets the model.
    page->setTestPatchesModel(m_modelFactory->displayMeasureTestPatchesModel());
    return page;
}

// Only the link is cut: the page stays cached and can be requested again. Until another page
// becomes current, controller events are dropped, not stored.
void DisplayDeviceFactory::clearCurrentPage()
{
    m_currentPage = nullptr;
}

// Pages built for the former default device are deleted here so that the next request builds new
// ones for the new device.
void DisplayDeviceFactory::onDefaultDisplayDeviceChanged()
{
    delete m_flarePages[Colorimeter];
    m_flarePages[Colorimeter] = nullptr;
    // The loop variable is a reference, so the null lands in the array itself. Without it pageOf
    // would take the deleted page for a cached one.
    for (DisplayAmbientPageView*& page : m_ambientPages) {
        delete page;
        page = nullptr;
    }
    for (DisplayMeasureQAPatchesView*& page : m_qaPages) {
        delete page;
        page = nullptr;
    }
    deleteGuidedPages(false);
    // The current page may be one of those just deleted, and the callbacks below test only for
    // null before using it.
    m_currentPage = nullptr;
}

void DisplayDeviceFactory::stepChanged(QuorvaneDevice::DeviceController* controller,
                                       QuorvaneDevice::DeviceControllerStep step)
{
    // Ready can arrive more than once, for instance after each measurement cycle, so the contains
    // test keeps one entry per controller. Ready, Ready, NoDevice leaves one entry after the first
    // two and none after the third. Other steps leave the list alone.
    if (step == QuorvaneDevice::Ready && controller && !m_connectedControllers.contains(controller))
        m_connectedControllers.append(controller);
    else if (step == QuorvaneDevice::NoDevice)
        m_connectedControllers.removeAll(controller);
    // The list is updated before the page is told, so a page that reacts by asking for a view
    // finds the new connection state.
    if (m_currentPage)
        m_currentPage->stepChanged(controller, step);
}

void DisplayDeviceFactory::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    // The page is told that the instrument answered before it handles the values themselves.
    noteAnswer();
    if (m_currentPage)
        m_currentPage->measurementsReceived(controller, measurements);
}

// Called for measurements and for device errors, since either one shows that the instrument has
// responded. The dynamic_cast yields null both when there is no current page and when the page is
// not a BaseDeviceView, so one test covers both cases.
void DisplayDeviceFactory::noteAnswer()
{
    if (auto* page = dynamic_cast<BaseDeviceView*>(m_currentPage))
        page->noteInstrumentAnswer();
}

void DisplayDeviceFactory::calibrationStarted(QuorvaneDevice::DeviceController* controller)
{
    if (m_currentPage)
        m_currentPage->calibrationStarted(controller);
}

void DisplayDeviceFactory::calibrationFinished(QuorvaneDevice::DeviceController* controller, bool fromHardware,
                                               int errorCode)
{
    if (m_currentPage)
        m_currentPage->calibrationFinished(controller, fromHardware, errorCode);
}

void DisplayDeviceFactory::modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode)
{
    // The page is given a copy, so the text stays the same during the call even if the
    // controller's own string changes meanwhile.
    if (m_currentPage)
        m_currentPage->modeChanged(controller, std::string(mode));
}

void DisplayDeviceFactory::calibrationStatusChanged(QuorvaneDevice::DeviceController* controller, int status)
{
    if (m_currentPage)
        m_currentPage->calibrationStatusChanged(controller, status);
}

void DisplayDeviceFactory::deviceError(QuorvaneDevice::DeviceController* controller, int errorCode)
{
    // An error also counts as an answer, and it is noted before the page handles the error.
    noteAnswer();
    if (m_currentPage)
        m_currentPage->deviceError(controller, errorCode);
}

void DisplayDeviceFactory::attributesChanged(QuorvaneDevice::DeviceController* controller,
                                             const std::map<std::string, std::string>& changedAttributes)
{
    if (m_currentPage)
        m_currentPage->attributesChanged(controller, changedAttributes);
}

// This event ends here; the current page is not told about it.
void DisplayDeviceFactory::controllerUpdated(QuorvaneDevice::DeviceController*) {}

// Like the other forwarding callbacks, this does nothing when no page is current, so a page that
// becomes current later does not learn of a measurement already started.
void DisplayDeviceFactory::measureStarted(QuorvaneDevice::DeviceController* controller, bool fromButton)
{
    if (m_currentPage)
        m_currentPage->measureStarted(controller, fromButton);
}
