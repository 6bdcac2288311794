/*
 * Appends time-stamped, level-tagged lines to the log file. The level is an atomic read without a
 * lock, while fileMutex covers both opening the file and writing a line, so lines from several
 * threads do not mix. The first message that passes the level check opens the file, which then
 * stays open.
 */
#include "FrameworkLog_p.h"

#include "QuorvaneDevice/QuorvaneDevice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>

namespace quvdev {

namespace {
std::atomic<int> currentLevel{QuvLogLevelInfo};
QMutex fileMutex;

const char* levelName(int level)
{
    switch (level) {
    case QuvLogLevelDebug:
        return "DEBUG";
    case QuvLogLevelInfo:
        return "INFO";
    case QuvLogLevelWarning:
        return "WARNING";
    // Any value other than the three above is labelled ERROR.
    default:
        return "ERROR";
    }
}
}

QString FrameworkLog::filePath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quorvane-device/device.log");
}

void FrameworkLog::write(int level, const QString& text)
{
    // Levels compare as numbers; a message below the current level costs neither the lock nor the
    // file.
    if (level < currentLevel.load())
        return;
    QMutexLocker locker(&fileMutex);
    static QFile* file = nullptr;
    if (!file) {
        const QString path = filePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        file = new QFile(path);
        // The pointer stays set after a failed open, so later calls skip this block and return at
        // the isOpen check without another try.
        if (!file->open(QIODevice::Append | QIODevice::Text))
            return;
    }
    if (!file->isOpen())
        return;
    QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ')
                   + QLatin1String(levelName(level)) + QLatin1Char(' ') + text;
    if (!line.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');
    file->write(line.toUtf8());
    // Flushing each line moves it out of Qt's buffer, so it survives an abrupt end of the program.
    file->flush();
}

int FrameworkLog::level()
{
    return currentLevel.load();
}

void FrameworkLog::setLevel(int level)
{
    currentLevel.store(level);
}

}
