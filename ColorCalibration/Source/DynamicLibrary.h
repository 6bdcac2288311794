#pragma once

// Loads shared libraries at run time by path, one loader per path, and
// resolves their functions by name with a cache per loader.

#include <QLibrary>
#include <QMap>
#include <QString>

#include <memory>

class DynamicLibrary
{
public:
    DynamicLibrary();
    virtual ~DynamicLibrary();

    // The loader of a path, loading the library on first request; null when it does not load.
    static DynamicLibrary* getInstance(const QString& path);
    static void freeInstance(const QString& path);
    static void freeAll();

    bool loadLib(const QString& path);
    void freeLib();
    QString path() const { return m_path; }

    template <typename Function>
    bool loadFunction(const QString& name, Function& function)
    {
        void* address = resolve(name);
        function = reinterpret_cast<Function>(address);
        return address != nullptr;
    }

private:
    void* resolve(const QString& name);

    std::unique_ptr<QLibrary> m_library;
    QString m_path;
    QMap<QString, void*> m_functions;

    static QMap<QString, DynamicLibrary*> _libraries;
};
