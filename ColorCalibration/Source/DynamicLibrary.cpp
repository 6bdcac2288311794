/*
 * Keeps one loaded library per path in a static map and looks up function addresses in it.
 * getInstance loads a library on first request and returns the same object afterwards. The map
 * owns these objects; freeInstance and freeAll delete them, which unloads the library, so pointers
 * and addresses obtained earlier must not be used after that.
 */
#include "DynamicLibrary.h"

#include "Logger.h"
#include "SourceLocation.h"

#include <QDebug>

QMap<QString, DynamicLibrary*> DynamicLibrary::_libraries;

DynamicLibrary::DynamicLibrary() = default;

DynamicLibrary::~DynamicLibrary()
{
    freeLib();
}

DynamicLibrary* DynamicLibrary::getInstance(const QString& path)
{
    if (DynamicLibrary* loader = _libraries.value(path))
        return loader;
    auto loader = std::make_unique<DynamicLibrary>();
    if (!loader->loadLib(path)) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Failed to load library '%1'.").arg(path));
        return nullptr;
    }
    // The map takes the pointer before the unique_ptr lets go of it.
    _libraries.insert(path, loader.get());
    return loader.release();
}

void DynamicLibrary::freeInstance(const QString& path)
{
    // take gives null for an unknown path, and deleting null does nothing.
    delete _libraries.take(path);
}

void DynamicLibrary::freeAll()
{
    qDeleteAll(_libraries);
    _libraries.clear();
}

bool DynamicLibrary::loadLib(const QString& path)
{
    if (m_library)
        return true;
    Logger::getInstance()->message(QStringLiteral("Loading library %1...").arg(path));
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Library load(%1) failed.").arg(path));
        return false;
    }
    // Stored only after a successful load.
    m_library = std::move(library);
    m_path = path;
    return true;
}

void DynamicLibrary::freeLib()
{
    if (m_library && m_library->isLoaded() && !m_library->unload())
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Library unload(%1) failed.").arg(m_path));
    m_library.reset();
    // Cached addresses would point into the unloaded library.
    m_functions.clear();
}

void* DynamicLibrary::resolve(const QString& name)
{
    const auto cached = m_functions.constFind(name);
    if (cached != m_functions.constEnd())
        return *cached;
    void* address = m_library ? reinterpret_cast<void*>(m_library->resolve(name.toLocal8Bit().constData())) : nullptr;
    if (!address) {
        qDebug().noquote() << "loadFunction(" + name + ") FAILED.";
        return nullptr;
    }
    // Failures are not cached, so a missing name is looked up again next time.
    m_functions.insert(name, address);
    return address;
}
