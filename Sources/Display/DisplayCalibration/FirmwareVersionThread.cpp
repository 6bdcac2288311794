/*
 * Scans for the edition's monitors and makes each one current in turn until one supports hue and
 * saturation. A missing controller or an empty scan is thrown as an Exception, logged and reported
 * as not found.
 */
#include "FirmwareVersionThread.h"

#include "AdvancedEditorWorkflow.h"
#include "BaseDisplayController.h"
#include "Customization.h"
#include "Exception.h"
#include "Logger.h"

#include <vector>

void FirmwareVersionThread::run()
{
    bool found = false;
    BaseDisplayController* display = controller();
    try {
        if (!display)
            throw Exception(QStringLiteral("No controller."));
        const QString identifier = Customization::getInstance()->displayModelName();
        std::vector<unsigned short> indices;
        if (!display->scan(identifier, indices))
            throw Exception(QStringLiteral("No Marsk displays connected."));
        for (unsigned short index : indices) {
            if (!display->setCurrentDisplayDirect(identifier, index)) {
                Logger::displayError(LOG_LOCATION, QStringLiteral("Could not set display index %1. Skipping.").arg(index));
                continue;
            }
            // The query takes no display argument, so the monitor has to be made current first.
            if (AdvancedEditorWorkflow::isHueSaturationSupported()) {
                found = true;
                break;
            }
        }
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
        found = false;
    }
    // Reached after success, failure and exception alike, and before the signal, so the display is
    // already closed when listeners hear the result.
    if (display)
        display->disconnectDisplay();
    emit sgConnectFinished(found);
}
