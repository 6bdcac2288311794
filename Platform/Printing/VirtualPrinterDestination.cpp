/*
 * Offers the simulator's printer while QUORVANE_DEVICE_SIMULATOR is exactly 1, and passes jobs
 * straight to it in the same process.
 */
#include "VirtualPrinterDestination.h"

#include <QuorvaneDevice/Simulator.h>

QString VirtualPrinterDestination::name()
{
    return QStringLiteral("Quorvane Virtual Printer");
}

bool VirtualPrinterDestination::isAvailable()
{
    return qgetenv("QUORVANE_DEVICE_SIMULATOR") == "1";
}

bool VirtualPrinterDestination::isVirtualPrinter(const QString& destination)
{
    return destination == name() && isAvailable();
}

// Does not check isAvailable itself; the printer's result is returned unchanged.
bool VirtualPrinterDestination::submit(const QStringList& jobFiles, const QStringList& sourcePages, QString* error)
{
    return quvsim::World::instance().printer()->receivePrintJob(jobFiles, sourcePages, nullptr, error);
}
