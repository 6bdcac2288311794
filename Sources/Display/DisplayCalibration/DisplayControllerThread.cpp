/*
 * Thread bodies that report through sgConnectFinished: the base run() answers true without using a
 * controller, the connection variant answers whether its controller connected.
 */
#include "DisplayControllerThread.h"

#include "BaseDisplayController.h"
#include "Logger.h"

#include <QDebug>

void DisplayControllerThread::run()
{
    emit sgConnectFinished(true);
}

void ConnectionThread::run()
{
    qDebug() << "ConnectionThread::run()";
    bool success = false;
    if (!controller())
        Logger::displayError(LOG_LOCATION, QStringLiteral("No controller."));
    else
        success = controller()->connectDisplay(m_resultCode);
    emit sgConnectFinished(success);
}
