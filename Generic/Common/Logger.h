#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTextStream>

#include <memory>

class QFile;

// The source location of the calling line, "path/File.cpp:123", as every
// logging call passes it.
#define LOG_LOCATION (QString::fromUtf8(__FILE__) + QLatin1Char(':') + QString::number(__LINE__))

// The writer of one log file in the program's log folder. One writer exists
// per file name; it empties its file when it is made and writes whole,
// flushed lines under its own lock, so that threads may share it.
//   [dd.MM.yyyy hh:mm:ss.zzz]  INFO  text
//   [dd.MM.yyyy hh:mm:ss.zzz]  ERROR  File.cpp:123 : message
class Logger : public QObject
{
    Q_OBJECT
public:
    // The writer of that file name, made on first use; never null.
    static Logger* getInstance(const QString& fileName);

    // The writer of the program's main log, application name + "Logger.txt".
    static Logger* mainLog();
    // Application name + suffix, e.g. "DisplayLogger.txt" gives "TintoraDisplayLogger.txt".
    static QString applicationLogName(const QString& suffix);

    void error(const QString& location, const QString& msg);
    void info(const QString& text);
    // Debug texts are dropped.
    void debug(const QString& location, const QString& msg);

    // "[<local date and time>]  ", the prefix of every line.
    static QString timeStamp();

    // info and error on the writer of application name + "DisplayLogger.txt".
    static void displayInfo(const QString& text);
    static void displayInfo(const char* text);
    static void displayError(const QString& location, const QString& msg);

    ~Logger() override;

private:
    explicit Logger(const QString& fileName);
    void openFile(const QString& fileName);
    void warnFolderNotCreated(const QString& folder);
    void writeLine(const QString& kind, const QString& text);

    QRecursiveMutex m_mutex;
    std::unique_ptr<QFile> m_file;
    QTextStream m_stream;
};
