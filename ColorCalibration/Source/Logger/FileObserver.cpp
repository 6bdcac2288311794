/*
 * Appends each category line to that category's file, opening and closing the file for every line.
 * The first line triggers initializeFiles, which fixes the folder and the file names; later lines
 * only look their path up. One mutex covers this setup and the shared text stream.
 */
#include "FileObserver.h"

#include "Logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

FileObserver::FileObserver() : m_logDirectory(QDir::currentPath())
{
    m_stream.setCodec("UTF-8");
}

FileObserver::~FileObserver() = default;

void FileObserver::update(const std::string&) {}

void FileObserver::statusUpdate(int) {}

void FileObserver::setLogDirectory(const QString& directory)
{
    QString stored = QDir::toNativeSeparators(directory);
    // initializeFiles adds the separator itself, so one given at the end is dropped here.
    if (stored.endsWith(QDir::separator()))
        stored.chop(1);
    m_logDirectory = stored;
}

QString FileObserver::logDirectory() const
{
    return m_logDirectory;
}

void FileObserver::setEnhancedLogging(bool enhanced)
{
    m_enhancedLogging = enhanced;
}

bool FileObserver::isEnhancedLogging() const
{
    return m_enhancedLogging;
}

bool FileObserver::createDirIfDoesNotExist(const QString& path)
{
    QDir dir(path);
    return dir.exists() || dir.mkpath(QStringLiteral("."));
}

void FileObserver::initializeFiles()
{
    // update() already holds this mutex when it calls in here, which works only because the mutex
    // is recursive.
    QMutexLocker lock(&m_mutex);
    m_files.clear();
    // An enhanced run gets a subfolder named after the current minute, so its files are not
    // emptied below and lines are appended to whatever that folder holds.
    if (m_enhancedLogging)
        m_logDirectory += QDir::separator() + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yy-hh-mm"));
    createDirIfDoesNotExist(m_logDirectory);
    // The separator stays in m_logDirectory, so logDirectory() returns a path ending in one from
    // here on.
    m_logDirectory += QDir::separator();
    const int order[] = {Logger::LOG_COMPRESSION, Logger::LOG_CONNECTION, Logger::LOG_ENGINE_DATA,
                         Logger::LOG_UNIFORMITY,  Logger::LOG_DEFAULT,    Logger::LOG_PRELUT,
                         Logger::LOG_POSTLUT};
    for (int category : order)
        m_files.insert(category, m_logDirectory + Logger::fileName(category));
    if (!m_enhancedLogging) {
        // Each run of the program starts with empty files.
        for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
            QFile file(it.value());
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.close();
        }
    }
    m_initialized = true;
}

void FileObserver::update(int logPhase, const std::string& text)
{
    QMutexLocker lock(&m_mutex);
    if (!m_initialized)
        initializeFiles();
    // An unknown category yields an empty path, which cannot be opened, so its line is dropped.
    QFile file(m_files.value(logPhase));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    m_stream.setDevice(&file);
    m_stream << QString::fromStdString(text) << '\n';
    m_stream.flush();
    // The stream outlives the local file and must let go of it before the file is destroyed.
    m_stream.setDevice(nullptr);
    file.close();
}
