#pragma once

#include <QByteArray>
#include <QString>

// Folder paths by key, one map for the whole process (shared with separately
// built parts through the cross-library registry).
class PathHandler
{
public:
    // A symbolic link is stored as its target; the key's entry is replaced.
    static void registerPath(const QByteArray& key, const QString& path);
    // Empty for a key never registered.
    static QString path(const QByteArray& key);
    // The stored path, "/" and the file name (the file name alone for an
    // unregistered key); a symbolic link gives its target.
    static QString filePath(const QByteArray& key, const QString& fileName);
};
