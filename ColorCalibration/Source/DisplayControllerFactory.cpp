// The controllers of display identifiers: only the edition maker's monitors
// get one, always the hub controller on a hub connection, with the uniformity
// grid and write sleep of the model.

#include "CalException.h"
#include "DisplayController.h"
#include "DisplayIdentification.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "TarnelHubDisplayConnection.h"
#include "TarnelHubDisplayController.h"

#include <memory>

// Builds the controller for a display identifier and opens it by serial number or by index before
// handing it out. Both factory overloads go through createController, which matches the identifier
// against the maker and model ids and returns null for another maker or when set-up throws a
// CalException. The controller stays in a unique_ptr until the final release, so a failed set-up
// or open destroys it. A non-null result belongs to the caller.
DisplayController* DisplayController::createController(const QString& identifier)
{
    // The contains and endsWith tests below are case-sensitive, so the ids they look for have to
    // be upper case to match.
    const QString upper = identifier.toUpper();
    if (!upper.contains(EDID_MANUFACTURER_ID_MARENDO)) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Unknown display manufacturer '%1'.").arg(identifier));
        return nullptr;
    }
    try {
        auto controller = std::make_unique<TarnelHubDisplayController>();
        auto* connection = new TarnelHubDisplayConnection;
        controller->setDisplayConnection(connection);
        controller->sendAllUniformityValues(true);
        controller->setSupportsCalibrationTime(true);
        controller->setDelayedWrites(false);
        if (upper.contains(MODEL_ID_MARENDO_TG1530))
            controller->setUniGridSize(18, 32);
        else if (upper.contains(MODEL_ID_MARENDO_TG1750) || upper.contains(MODEL_ID_MARENDO_TG1660)
                 || upper.endsWith(MODEL_ID_MARENDO_TG1640_4K) || upper.endsWith(MODEL_ID_MARENDO_TG1640_4K_MAC))
            controller->setUniGridSize(35, 62);
        else if (upper.contains(MODEL_ID_MARENDO_TG1910))
            controller->setUniGridSize(27, 62);
        else
            controller->setUniGridSize(24, 42);
        // The 4K id is ruled out first, so an identifier that contains both ids keeps the default
        // sleep time.
        if (!upper.contains(MODEL_ID_MARENDO_TG1640_4K) && upper.contains(MODEL_ID_MARENDO_TG1640))
            connection->setSleepTime(1000);
        return controller.release();
    } catch (const CalException& e) {
        Logger::getInstance()->error(CAL_LOCATION, e.message());
        return nullptr;
    }
}

DisplayController* DisplayController::factory(const QString& identifier, const QString& serialNumber)
{
    Logger::getInstance()->message(QStringLiteral("DisplayController::factory('%1', '%2')").arg(identifier, serialNumber));
    std::unique_ptr<DisplayController> controller(createController(identifier));
    if (!controller || !controller->open(serialNumber))
        return nullptr;
    return controller.release();
}

DisplayController* DisplayController::factory(const QString& identifier, int& index)
{
    Logger::getInstance()->message(QStringLiteral("DisplayController::factory('%1', index=%2)").arg(identifier).arg(index));
    std::unique_ptr<DisplayController> controller(createController(identifier));
    // With _fakeOpen set, open is skipped and index keeps the caller's value; a null controller is
    // passed on as null.
    if (_fakeOpen)
        return controller.release();
    if (!controller || !controller->open(index))
        return nullptr;
    return controller.release();
}
