#pragma once

// Writes the category lines of the library's logger into one file per
// category ("Connection.log", "Default.log", ...) in a log folder. The folder
// and the enhanced-logging choice are read once, when the first line arrives.

#include "CalibrationExport.h"
#include "IMessageObserver.h"

#include <QMap>
#include <QRecursiveMutex>
#include <QString>
#include <QTextStream>

class CALIBRATION_EXPORT FileObserver : public IMessageObserver
{
public:
    FileObserver();
    ~FileObserver() override;

    // General lines and status codes are not written by a file observer.
    void update(const std::string& text) override;
    void statusUpdate(int code) override;
    // One line of a category.
    virtual void update(int logPhase, const std::string& text);
    virtual void setLogDirectory(const QString& directory);
    virtual QString logDirectory() const;
    virtual void setEnhancedLogging(bool enhanced);
    virtual bool isEnhancedLogging() const;

    void initializeFiles();
    static bool createDirIfDoesNotExist(const QString& path);

private:
    QString m_logDirectory;
    QMap<int, QString> m_files;
    bool m_enhancedLogging = false;
    bool m_initialized = false;
    QRecursiveMutex m_mutex;
    QTextStream m_stream;
};
