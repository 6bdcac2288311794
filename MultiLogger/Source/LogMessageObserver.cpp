#include "LogMessageObserver.h"

#include "Logger.h"

#include <QtDebug>

LogMessageObserver::LogMessageObserver(Logger* writer)
    : m_writer(writer)
{
}

void LogMessageObserver::update(const std::string& text)
{
    // The text ends at its first NUL, as a C string would.
    const QString line = QString::fromUtf8(text.c_str());
    qDebug().noquote() << "LogMessageObserver::update = " + line;
    if (m_writer)
        m_writer->info(line);
}

void LogMessageObserver::statusUpdate(int)
{
}
