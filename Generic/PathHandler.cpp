/*
 * Stores folder paths under keys in one shared map and replaces a symbolic link by its target,
 * both on storing a path and on building a file path.
 */
#include "PathHandler.h"

#include "CrossLibraryLinker.h"

#include <QFileInfo>
#include <QMap>

namespace {

using PathMap = QMap<QByteArray, QString>;

PathMap& paths()
{
    static PathMap ownMap;
    // Looked up once, on first use. The cast requires all users of this registry name to register
    // the same map type.
    static PathMap* shared = static_cast<PathMap*>(CrossLibraryLinker::getOrRegister("PathHandler", &ownMap));
    return *shared;
}

QString resolvedLink(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

}

void PathHandler::registerPath(const QByteArray& key, const QString& path)
{
    paths().insert(key, resolvedLink(path));
}

QString PathHandler::path(const QByteArray& key)
{
    return paths().value(key);
}

QString PathHandler::filePath(const QByteArray& key, const QString& fileName)
{
    const QString folder = path(key);
    return resolvedLink(folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName);
}
