#pragma once

// The library's one logger. General lines and status codes go to the message
// observers, category lines to the file observers; output produced on the
// attached calibration thread is first carried over to the logger's own
// thread through that thread's signals, so no listener runs on it.

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <vector>

class FileObserver;
class IMessageObserver;
class ObserverThread;

class Logger : public QObject
{
    Q_OBJECT

public:
    // Log categories and their files.
    enum eLog : int {
        LOG_COMPRESSION = 0,
        LOG_CONNECTION = 1,
        LOG_ENGINE_DATA = 2,
        LOG_PRELUT = 3,
        LOG_POSTLUT = 4,
        LOG_UNIFORMITY = 5,
        LOG_DEFAULT = 6
    };

    using ByteVector_t = std::vector<unsigned char>;
    using DoubleVector_t = std::vector<double>;

    static Logger* getInstance();
    static void deleteInstance();

    static QString hex2arg(unsigned int value);
    static QString float7arg(double value);
    static QString timeStamp();
    // The file of a category ("Connection.log", ...).
    static QString fileName(int logPhase);

    void message(const QString& header, const ByteVector_t& command);
    void message(int logPhase, const QString& header, const ByteVector_t& command);
    void message(int logPhase, const QString& header, const DoubleVector_t& red, const DoubleVector_t& green,
                 const DoubleVector_t& blue);
    void matrixMessage(int logPhase, const DoubleVector_t& matrix);
    void debugOutput(const QString& text);

    bool attach(IMessageObserver* observer);
    bool attach(FileObserver* observer);
    bool attach(ObserverThread* thread);
    bool detach(IMessageObserver* observer);
    bool detach(FileObserver* observer);
    bool detach(ObserverThread* thread);

public slots:
    void error(QString location, QString msg);
    void message(QString msgStr);
    void message(int logPhase, QString msgStr);
    void statusMessage(int code);

private:
    Logger();
    ~Logger() override;

    bool onAttachedThread() const;
    void logOutput(const QString& text);
    void fileOutput(int logPhase, const QString& text);
    void statusOutput(int code);
    void byteLines(int logPhase, const QString& header, const ByteVector_t& command, bool general);

    static Logger* _instance;
    static QMap<int, QString> _statusName;

    QList<IMessageObserver*> m_messageObservers;
    QList<FileObserver*> m_fileObservers;
    ObserverThread* m_thread = nullptr;
    QMutex m_mutex;
};
