/*
 * Formats text, byte blocks, tables and status codes into lines and hands them to the registered
 * observers. The message, error and status methods take m_mutex and then call private helpers that
 * expect it to be held. Those helpers check the current thread first: on the attached thread they
 * only emit a signal, and the connected slot repeats the call on the logger's side. General lines
 * and status texts also end up in the default category, so file observers see them too.
 */
#include "Logger.h"

#include "FileObserver.h"
#include "IMessageObserver.h"
#include "ObserverThread.h"
#include "SourceLocation.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QThread>

// Created by the first getInstance() call and kept until deleteInstance(); a logger created after
// that starts without observers or an attached thread.
Logger* Logger::_instance = nullptr;
QMap<int, QString> Logger::_statusName;

namespace loggerdetail {

// The position in this table is the status code, so the order matters, and the constructor's loop
// bound of 16 must match the number of entries.
const char* const StatusNames[] = {"CAL_EMPTY",
                                   "CAL_SET_CONTRAST",
                                   "CAL_SET_LUMINANCE",
                                   "CAL_MEASURE_PATCHES_1",
                                   "CAL_MEASURE_PATCHES_2",
                                   "CAL_BUILD_COLOR_TRANSFORM",
                                   "CAL_LOAD_PRELUT_DATA",
                                   "CAL_LOAD_COLOR_MATRIX",
                                   "CAL_LOAD_POSTLUT_DATA",
                                   "CAL_LUT_DATA_BLOCK",
                                   "CAL_WARN_LUMINANCE_ACCURACY",
                                   "CAL_SET_PRESET",
                                   "CAL_DISABLE_OSD",
                                   "CAL_INIT_PIPELINE",
                                   "CAL_SET_UNIFORMITY",
                                   "CAL_UPDATE_PIPELINE"};

const char* const LoggingFormatString = "dd.MM.yyyy hh:mm:ss.zzz";

}

Logger::Logger()
{
    // The map is static and outlives a deleted instance, so it is filled only when still empty.
    if (_statusName.isEmpty()) {
        for (int code = 0; code < 16; ++code)
            _statusName.insert(code, QStringLiteral("IMessageObserver::") + QLatin1String(loggerdetail::StatusNames[code]));
    }
}

Logger::~Logger() = default;

Logger* Logger::getInstance()
{
    if (!_instance)
        _instance = new Logger;
    return _instance;
}

void Logger::deleteInstance()
{
    delete _instance;
    _instance = nullptr;
}

QString Logger::hex2arg(unsigned int value)
{
    // Pads to at least two digits: 10 becomes "0x0a" and 255 becomes "0xff". Larger values simply
    // grow longer.
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

QString Logger::float7arg(double value)
{
    // Four decimals, left-aligned in a field of seven: 0.5 becomes "0.5000" plus one space. Longer
    // numbers are not cut.
    return QStringLiteral("%1").arg(QString::number(value, 'f', 4), -7, QLatin1Char(' '));
}

QString Logger::timeStamp()
{
    return QDateTime::currentDateTime().toString(QLatin1String(loggerdetail::LoggingFormatString));
}

QString Logger::fileName(int logPhase)
{
    switch (logPhase) {
    case LOG_COMPRESSION: return QStringLiteral("Compression.log");
    case LOG_CONNECTION: return QStringLiteral("Connection.log");
    case LOG_ENGINE_DATA: return QStringLiteral("QuartzelData.log");
    case LOG_PRELUT: return QStringLiteral("PreLUT.log");
    case LOG_POSTLUT: return QStringLiteral("PostLUT.log");
    case LOG_UNIFORMITY: return QStringLiteral("Uniformity.log");
    case LOG_DEFAULT: return QStringLiteral("Default.log");
    default: return QString();
    }
}

bool Logger::onAttachedThread() const
{
    // Without an attached thread this is false, and output goes straight to the observers on
    // whichever thread is calling.
    return m_thread && QThread::currentThread() == m_thread;
}

// On the attached thread a general line or status code is only carried over:
// the logger's own thread routes it again and writes its default-file line then
// (writing it here as well put every such line into "Default.log" twice).
void Logger::logOutput(const QString& text)
{
    if (onAttachedThread()) {
        // The caller may hold m_mutex here, and the connected slot locks it again. That works
        // because Qt queues a signal for a receiver living in another thread; a direct call would
        // block on this non-recursive mutex.
        emit m_thread->sgMessage(text);
        return;
    }
    // Observers run while the calling method holds m_mutex, so they must not log through a locking
    // method from inside update().
    const std::string line = text.toStdString();
    for (IMessageObserver* observer : qAsConst(m_messageObservers))
        observer->update(line);
    // The default-file line goes out after the message observers have had theirs.
    fileOutput(LOG_DEFAULT, text);
}

void Logger::fileOutput(int logPhase, const QString& text)
{
    if (onAttachedThread()) {
        emit m_thread->sgMessage(logPhase, text);
        return;
    }
    const std::string line = text.toStdString();
    for (FileObserver* observer : qAsConst(m_fileObservers))
        observer->update(logPhase, line);
}

void Logger::statusOutput(int code)
{
    if (onAttachedThread()) {
        emit m_thread->sgMessage(code);
        return;
    }
    for (IMessageObserver* observer : qAsConst(m_messageObservers))
        observer->statusUpdate(code);
    // Code 3 gives "Status code IMessageObserver::CAL_MEASURE_PATCHES_1.", while 16, which has no
    // name, gives "Status code 16 UNKNOWN."
    const auto name = _statusName.constFind(code);
    const QString line = name != _statusName.constEnd() ? QStringLiteral("Status code %1.").arg(*name)
                                                         : QStringLiteral("Status code %1 UNKNOWN.").arg(code);
    fileOutput(LOG_DEFAULT, line);
}

void Logger::error(QString location, QString msg)
{
    QMutexLocker lock(&m_mutex);
    // Keeps what follows the last slash: "a/b/File.cpp" becomes "File.cpp". Without a slash,
    // lastIndexOf returns -1 and the whole text stays.
    const QString file = location.mid(location.lastIndexOf(QLatin1Char('/')) + 1);
    // The two-argument arg() fills both places at once, so a "%1" or "%2" inside the location or
    // message is left as it stands.
    logOutput(QStringLiteral("ERROR %1").arg(QStringLiteral("%1 : %2").arg(file, msg)));
}

void Logger::message(QString msgStr)
{
    QMutexLocker lock(&m_mutex);
    logOutput(msgStr);
}

void Logger::message(int logPhase, QString msgStr)
{
    QMutexLocker lock(&m_mutex);
    fileOutput(logPhase, msgStr);
}

void Logger::byteLines(int logPhase, const QString& header, const ByteVector_t& command, bool general)
{
    // The empty first entry sets the block apart from earlier output. For the bytes 0x6E and 0x51
    // the lines after the header are "[0] = 0x6e" and "[1] = 0x51".
    QStringList lines{QString(), header};
    for (size_t i = 0; i < command.size(); ++i)
        lines << QStringLiteral("[%1] = %2").arg(i).arg(hex2arg(command[i]));
    for (const QString& line : qAsConst(lines)) {
        if (general)
            logOutput(line);
        else
            fileOutput(logPhase, line);
    }
}

void Logger::message(const QString& header, const ByteVector_t& command)
{
    QMutexLocker lock(&m_mutex);
    // With the last argument true, the lines take the general route through logOutput, and the
    // category passed is not looked at.
    byteLines(LOG_DEFAULT, header, command, true);
}

void Logger::message(int logPhase, const QString& header, const ByteVector_t& command)
{
    QMutexLocker lock(&m_mutex);
    byteLines(logPhase, header, command, false);
}

void Logger::message(int logPhase, const QString& header, const DoubleVector_t& red, const DoubleVector_t& green,
                     const DoubleVector_t& blue)
{
    QMutexLocker lock(&m_mutex);
    // The loop below indexes all three vectors by the size of red, so unequal sizes are reported
    // in one line and neither header nor values are written.
    if (red.size() != green.size() || red.size() != blue.size()) {
        fileOutput(logPhase, QStringLiteral("Size mismatch in DoubleVector: r=%1, g=%2, b=%3")
                                 .arg(red.size())
                                 .arg(green.size())
                                 .arg(blue.size()));
        return;
    }
    fileOutput(logPhase, header);
    for (size_t i = 0; i < red.size(); ++i)
        fileOutput(logPhase, QStringLiteral("[%1]:\t R G B = %2\t %3\t %4")
                                 .arg(i)
                                 .arg(float7arg(red[i]), float7arg(green[i]), float7arg(blue[i])));
}

void Logger::matrixMessage(int logPhase, const DoubleVector_t& matrix)
{
    QMutexLocker lock(&m_mutex);
    fileOutput(logPhase, QStringLiteral("\n3x3 color matrix ---------------------------------"));
    // Rows of three; a short last row is left out.
    for (size_t row = 0; row + 2 < matrix.size(); row += 3)
        fileOutput(logPhase, QStringLiteral("\t%1\t %2\t %3")
                                 .arg(float7arg(matrix[row]), float7arg(matrix[row + 1]), float7arg(matrix[row + 2])));
}

void Logger::statusMessage(int code)
{
    QMutexLocker lock(&m_mutex);
    statusOutput(code);
}

void Logger::debugOutput(const QString& text)
{
    fileOutput(LOG_DEFAULT, text);
}

bool Logger::attach(IMessageObserver* observer)
{
    // Only the pointer is kept and the logger never deletes it, so the observer must be detached
    // before it is destroyed. One attached twice receives each line twice.
    m_messageObservers.append(observer);
    return true;
}

bool Logger::attach(FileObserver* observer)
{
    m_fileObservers.append(observer);
    return true;
}

bool Logger::detach(IMessageObserver* observer)
{
    // Removes every entry of this observer, including repeated ones; one that was never attached
    // is no error.
    m_messageObservers.removeAll(observer);
    return true;
}

bool Logger::detach(FileObserver* observer)
{
    m_fileObservers.removeAll(observer);
    return true;
}

bool Logger::attach(ObserverThread* thread)
{
    // Four connections bring the thread's signals to the matching slots. QOverload selects between
    // the overloads of the same name, and the chain stops at the first connection that fails.
    const bool connected =
        connect(thread, QOverload<QString>::of(&ObserverThread::sgMessage), this, QOverload<QString>::of(&Logger::message))
        && connect(thread, QOverload<int>::of(&ObserverThread::sgMessage), this, &Logger::statusMessage)
        && connect(thread, &ObserverThread::sgError, this, &Logger::error)
        && connect(thread, QOverload<int, QString>::of(&ObserverThread::sgMessage), this,
                   QOverload<int, QString>::of(&Logger::message));
    if (!connected) {
        // error() locks m_mutex itself, so this method must not hold it here.
        error(CAL_LOCATION, QStringLiteral("Failed to attach observer thread."));
        return false;
    }
    // Set only once all four connections stand, because from then on output on that thread is
    // nothing but emitted signals and would be lost without a receiver.
    m_thread = thread;
    return true;
}

bool Logger::detach(ObserverThread* thread)
{
    // Mirrors the connections made in attach, and also stops at the first one that cannot be
    // removed, such as for a thread that was not attached.
    const bool disconnected =
        disconnect(thread, QOverload<QString>::of(&ObserverThread::sgMessage), this,
                   QOverload<QString>::of(&Logger::message))
        && disconnect(thread, QOverload<int>::of(&ObserverThread::sgMessage), this, &Logger::statusMessage)
        && disconnect(thread, &ObserverThread::sgError, this, &Logger::error)
        && disconnect(thread, QOverload<int, QString>::of(&ObserverThread::sgMessage), this,
                      QOverload<int, QString>::of(&Logger::message));
    if (!disconnected) {
        error(CAL_LOCATION, QStringLiteral("Failed to detach observer thread."));
        return false;
    }
    // Another thread may have been attached since; its pointer is then left in place.
    if (m_thread == thread)
        m_thread = nullptr;
    return true;
}
