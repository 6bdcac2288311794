#pragma once

#include <QString>
#include <QStringList>

// The simulator's virtual printer as a print destination: listed while the
// device framework runs its simulator; a job goes to it in-process, with the
// page files it was made from.
namespace VirtualPrinterDestination {

QString name();
bool isAvailable();
bool isVirtualPrinter(const QString& destination);
// False, with the reason, when no sheet came out.
bool submit(const QStringList& jobFiles, const QStringList& sourcePages, QString* error);

}
