#include "Logger.h"

#include "EditionFacts.h"
#include "FileUtilities.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QThread>
#include <QtDebug>

namespace {

QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

// The writers live as long as the process: kept, never destroyed, so that a
// line written while static objects go at exit still finds its writer.
QMap<QString, Logger*>& registry()
{
    static auto* writers = new QMap<QString, Logger*>();
    return *writers;
}

const QString dateFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");

}

Logger* Logger::getInstance(const QString& fileName)
{
    QMutexLocker lock(&registryMutex());
    Logger*& writer = registry()[fileName];
    if (!writer)
        writer = new Logger(fileName);
    return writer;
}

QString Logger::applicationLogName(const QString& suffix)
{
    return EditionFacts::instance()->applicationName() + suffix;
}

Logger* Logger::mainLog()
{
    return getInstance(applicationLogName(QStringLiteral("Logger.txt")));
}

Logger::Logger(const QString& fileName)
{
    m_stream.setCodec("UTF-8");
    openFile(fileName);
}

Logger::~Logger() = default;

void Logger::openFile(const QString& fileName)
{
    FileUtilities* files = FileUtilities::instance();
    const QString folder = files->logFolder();
    if (!files->ensureFolder(folder)) {
        warnFolderNotCreated(folder);
        return;
    }
    m_file = std::make_unique<QFile>(folder + fileName);
    // Opening write-only empties the file once per run.
    if (m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        m_stream.setDevice(m_file.get());
}

void Logger::warnFolderNotCreated(const QString& folder)
{
    const EditionFacts* edition = EditionFacts::instance();
    const QString text = tr("%1 Failed to create logger at %2").arg(edition->applicationName(), folder);
    // A box can only be shown by the GUI thread of a widget application.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        qWarning().noquote() << text;
        return;
    }
    QMessageBox::warning(QApplication::activeWindow(), edition->organizationName(), text, QMessageBox::Ok);
}

QString Logger::timeStamp()
{
    return QStringLiteral("[%1]  ").arg(QDateTime::currentDateTime().toString(dateFormat));
}

void Logger::writeLine(const QString& kind, const QString& text)
{
    QMutexLocker lock(&m_mutex);
    if (!m_stream.device())
        return;
    m_stream << timeStamp() << kind << QStringLiteral("  ") << text << '\n';
    m_stream.flush();
    // A line lost to a full disk is lost alone: the stream takes the next ones.
    if (m_stream.status() != QTextStream::Ok)
        m_stream.resetStatus();
}

void Logger::error(const QString& location, const QString& msg)
{
    writeLine(QStringLiteral("ERROR"),
              QStringLiteral("%1 : %2").arg(QFileInfo(location).fileName(), msg));
}

void Logger::info(const QString& text)
{
    writeLine(QStringLiteral("INFO"), text);
}

void Logger::debug(const QString&, const QString&)
{
}

static Logger* displayLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("DisplayLogger.txt")));
}

void Logger::displayInfo(const QString& text)
{
    displayLog()->info(text);
}

void Logger::displayInfo(const char* text)
{
    displayLog()->info(text ? QString::fromUtf8(text) : QString());
}

void Logger::displayError(const QString& location, const QString& msg)
{
    displayLog()->error(location, msg);
}
