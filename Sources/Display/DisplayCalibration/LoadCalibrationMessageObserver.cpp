/*
 * Relays each status code to the controller, first as progress and then as message; text updates
 * are ignored.
 */
#include "LoadCalibrationMessageObserver.h"

#include "BaseDisplayController.h"

#include <QDebug>

void LoadCalibrationMessageObserver::update(const std::string&) {}

void LoadCalibrationMessageObserver::statusUpdate(int status)
{
    qDebug().noquote() << QStringLiteral("LoadCalibrationMessageObserver::statusUpdate = %1").arg(status);
    if (!m_controller)
        return;
    m_controller->updateProgress(status);
    m_controller->updateMessage(status);
}
