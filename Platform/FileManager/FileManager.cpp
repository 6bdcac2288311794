/*
 * Asks the file manager on the session bus to show a folder and returns without waiting. The URL
 * handler is the fallback, reached at once when there is no bus, or later from the reply when the
 * error means that nobody offers the service. That reply is only handled while an event loop runs.
 */
#include "FileManager.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

namespace FileManagerService {

const char* const Service = "org.freedesktop.FileManager1";
const char* const Path = "/org/freedesktop/FileManager1";
const char* const Interface = "org.freedesktop.FileManager1";

// Errors that mean nobody on the bus shows folders; any other outcome,
// a late one included, is the file manager's business.
bool meansNoService(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    // A timeout ends here and does not count: the file manager may still act, and the fallback
    // would then open the folder twice.
    default:
        // QDBusError has no type for this error, so it is recognised by name.
        return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

void openWithUrlHandler(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

}

void FileManager::showFolder(const QString& folder)
{
    using namespace FileManagerService;
    if (folder.isEmpty())
        return;
    const QUrl url = QUrl::fromLocalFile(folder);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openWithUrlHandler(url);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                                       QString::fromLatin1(Interface), QStringLiteral("ShowFolders"));
    // ShowFolders takes a list of URIs and a startup id, left empty here. Full encoding turns a
    // space into %20.
    call.setArguments({QStringList{url.toString(QUrl::FullyEncoded)}, QString()});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The URL is captured by value because showFolder() has returned by the time the reply
    // arrives.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [url](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<> reply = *finished;
        if (reply.isError() && meansNoService(reply.error()))
            openWithUrlHandler(url);
        // The watcher has no parent and must free itself, but not directly, as it is still
        // emitting its signal.
        finished->deleteLater();
    });
}
