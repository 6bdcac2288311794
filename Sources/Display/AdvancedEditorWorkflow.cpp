/*
 * Passes the calibration editor's requests on to the current display controller. Each slot fetches
 * the controller anew, and a failed step is thrown as an Exception and caught in the same method,
 * so the page gets no error back, only a log entry. Gains read from the monitor after a preset
 * change are kept in m_gains, from which the page takes its copy; a full set sent by the page
 * replaces them. A display has to be selected first, since that fills the shared options record.
 */
#include "AdvancedEditorWorkflow.h"

#include "BaseDisplayController.h"
#include "Customization.h"
#include "Exception.h"
#include "Logger.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace AdvancedEditorSteps {

// Throws instead of returning null, so callers can use the result unchecked but must call it
// inside a try block.
BaseDisplayController* controller()
{
    BaseDisplayController* found = Customization::getInstance()->displayController();
    if (!found)
        throw Exception(QStringLiteral("No display controller."));
    return found;
}

// Waits in a nested event loop and does not block the thread: timers, input and other slots run
// meanwhile, and the caller's object may have changed or be gone afterwards.
void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

WorkFlow* makeEditorWorkflow(eWorkflowType type)
{
    return new AdvancedEditorWorkflow(type);
}

}

// Shared by all workflows. A full send makes twelve pauses, so 500 ms adds up to about six
// seconds.
int AdvancedEditorWorkflow::commandPauseMs = 500;

AdvancedEditorWorkflow::AdvancedEditorWorkflow(eWorkflowType type)
    : WorkFlow(type)
{
}

AdvancedEditorWorkflow::~AdvancedEditorWorkflow() = default;

void AdvancedEditorWorkflow::registerWorkflowType()
{
    Customization::registerWorkflowMaker(eWorkflowType::AdvancedEditor, &AdvancedEditorSteps::makeEditorWorkflow);
}

void AdvancedEditorWorkflow::recordSelectedDisplay(const DisplayInfo& display)
{
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    options->setDisplayName(display.name);
    options->setDisplayIndex(display.displayId);
    options->setAppleDisplay(display.isAppleDisplay);
    options->setDisplaySerialNumber(display.serialNumber);
    options->setDisplayManufacturerId(display.manufacturerId);
}

void AdvancedEditorWorkflow::onSelectDisplay(DisplayInfo di)
{
    // Keeps a copy of its own. The previous one is destroyed here, so a pointer from
    // selectedDisplay() is valid only until the next selection.
    m_display = std::make_unique<DisplayInfo>(di);
    recordSelectedDisplay(di);
}

void AdvancedEditorWorkflow::onSelectPreset(DisplayProfileOptionsInfo::eDisplayPreset preset)
{
    try {
        BaseDisplayController* controller = AdvancedEditorSteps::controller();
        // Recorded before sending because sendCurrentPreset() is not told which preset to use. The
        // record keeps the new preset even if sending fails.
        DisplayProfileOptionsInfo::getInstance()->setCalibrationPreset(int(preset));
        if (!controller->sendCurrentPreset())
            throw Exception(QStringLiteral("sendCurrentPreset() failed."));
        // Read into a local vector first, so a failed read leaves the earlier gains in place.
        std::vector<unsigned char> read;
        if (!controller->getHueSaturation(read))
            throw Exception(QStringLiteral("getHueSaturation() failed."));
        m_gains = read;
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void AdvancedEditorWorkflow::onSetHue(DisplayProfileOptionsInfo::eAxisColor color, float gain)
{
    try {
        // Only the monitor gets the new gain; m_gains stays as it was last read or set as a whole.
        if (!AdvancedEditorSteps::controller()->setHue(int(color), gain))
            throw Exception(QStringLiteral("setHue() failed."));
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void AdvancedEditorWorkflow::onSetSaturation(DisplayProfileOptionsInfo::eAxisColor color, float gain)
{
    try {
        if (!AdvancedEditorSteps::controller()->setSaturation(int(color), gain))
            throw Exception(QStringLiteral("setSaturation() failed."));
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void AdvancedEditorWorkflow::onGetHueSaturation(std::vector<unsigned char>& gains)
{
    // A caller may pass m_gains itself, and then there is nothing to copy.
    if (&gains != &m_gains)
        gains = m_gains;
}

void AdvancedEditorWorkflow::onSetHueSaturation(std::vector<unsigned char>& gains)
{
    if (&gains != &m_gains)
        m_gains = gains;
    // The pauses run the event loop: the workflow may be switched and deleted
    // under them, so the gains are sent from a copy and the workflow is not
    // touched after the first pause.
    const std::vector<unsigned char> sent = m_gains;
    try {
        BaseDisplayController* controller = AdvancedEditorSteps::controller();
        // Fewer than twelve gains leave nothing to send for some axis: nothing is sent.
        if (sent.size() < 12)
            throw Exception(QStringLiteral("Twelve hue and saturation gains are needed, got %1.").arg(sent.size()));
        // The saturation of an axis lies six entries after its hue: axis 2 sends sent[2] and then
        // sent[8]. The first failure ends the loop, and the axes already sent keep their new
        // values.
        for (int axis = 0; axis < 6; ++axis) {
            if (!controller->setHue(axis, float(sent[size_t(axis)])))
                throw Exception(QStringLiteral("onSetHue() failed."));
            // The pause length is static, so reading it here does not touch the workflow.
            AdvancedEditorSteps::pause(commandPauseMs);
            if (!controller->setSaturation(axis, float(sent[size_t(axis + 6)])))
                throw Exception(QStringLiteral("onSetSaturation() failed."));
            AdvancedEditorSteps::pause(commandPauseMs);
        }
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void AdvancedEditorWorkflow::onGetFeatureSupport(bool& supported)
{
    supported = isHueSaturationSupported();
}

bool AdvancedEditorWorkflow::isHueSaturationSupported()
{
    try {
        BaseDisplayController* controller = AdvancedEditorSteps::controller();
        int major = 0, minor = 0;
        if (!controller->firmwareVersion(major, minor))
            throw Exception(
                QStringLiteral("firmwareVersion failed. This display may not support the firmwareVersion command."));
        const QString version = QStringLiteral("Display firmware version = %1.%2. ").arg(major).arg(minor);
        // The minor number counts only for major version 1: 0.9 and 1.1 are refused, 1.2 and 2.0
        // are accepted.
        if (major < 1 || (major == 1 && minor < 2))
            throw Exception(version
                            + QStringLiteral("Version 1.2 or greater is required to support the Hue and Saturation commands."));
        Logger::displayInfo(version);
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
        return false;
    }
    return true;
}

void AdvancedEditorWorkflow::onEditingDone()
{
    // Asked for directly and checked for null, because the helper's exception would leave this
    // slot uncaught.
    BaseDisplayController* controller = Customization::getInstance()->displayController();
    if (!controller) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("No display controller."));
        return;
    }
    qDebug() << "editing done - enable OSD";
    controller->sendEnableOsdControls();
}

void AdvancedEditorWorkflow::onSelectFile(QString path)
{
    try {
        BaseDisplayController* controller = AdvancedEditorSteps::controller();
        const QFileInfo file(path);
        // For "/cal/office.v2.xml" the directory is "/cal" and the state name "office", since
        // baseName() stops at the first dot. A directory that does not exist gives an empty path.
        controller->stateSetCalibrationPath(file.absoluteDir().canonicalPath());
        controller->stateLoad(file.baseName());
        // A missing profile is logged separately and undoes nothing; the state has been loaded by
        // then.
        try {
            QString name;
            if (!controller->stateProfileName(name))
                throw Exception(QStringLiteral("No associated profile."));
        } catch (const Exception& e) {
            Logger::displayError(LOG_LOCATION, e.text());
        }
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}
