#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

// The Qt side of the harnesses that drive the program's own loaders: one
// application object per process, with its settings, logs and temporary files
// in a folder of the process; modal questions are accepted as soon as they show.
namespace PalimorFuzz {

inline QTemporaryDir*& home()
{
    static QTemporaryDir* folder = nullptr;
    return folder;
}

inline void setFolder(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

inline QString scratch(const QString& name)
{
    return home()->path() + QStringLiteral("/") + name;
}

inline void prepareProcess(const char* harness)
{
    home() = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/palimor-fuzz-XXXXXX"));
    const QString folder = home()->path();
    setFolder("HOME", folder);
    setFolder("XDG_DATA_HOME", folder + QStringLiteral("/.local/share"));
    setFolder("XDG_CONFIG_HOME", folder + QStringLiteral("/.config"));
    setFolder("XDG_STATE_HOME", folder + QStringLiteral("/.local/state"));
    setFolder("XDG_CACHE_HOME", folder + QStringLiteral("/.cache"));
    setFolder("TMPDIR", folder + QStringLiteral("/tmp"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Dialogs on the offscreen platform warn on every show; the runs stay quiet.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(harness), nullptr};
    new QApplication(argc, argv);
    auto* answer = new QTimer(qApp);
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer->start(0);
}

inline void writeInput(const QString& path, const std::uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
}

}
