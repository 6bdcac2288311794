#pragma once

#include <QString>

// Shows a folder in the desktop's file manager without waiting for it: the
// folder's URI goes to org.freedesktop.FileManager1.ShowFolders on the session
// bus; when there is no bus, or the bus says that no such service is there,
// the folder is opened with the desktop's URL handler instead (xdg-open).
// Whatever the file manager makes of the request is not reported.
namespace FileManager {

void showFolder(const QString& folder);

}
