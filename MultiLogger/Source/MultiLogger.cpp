/*
 * Every registry object works on the same static map, so a stream added through one is found
 * through all of them, and the static getStream() needs no object.
 */
#include "MultiLogger.h"

#include "LogStream.h"

MultiLogger* MultiLogger::_instance = nullptr;
QMap<int, LogStream*> MultiLogger::_streams;

MultiLogger* MultiLogger::getInstance()
{
    if (!_instance)
        _instance = new MultiLogger();
    return _instance;
}

LogStream* MultiLogger::getStream(int id)
{
    return _streams.value(id, nullptr);
}

bool MultiLogger::addStream(int id, const QString& name)
{
    if (_streams.contains(id))
        return false;
    _streams.insert(id, new LogStream(name));
    return true;
}

bool MultiLogger::queryStream(QVector<LogStream*>& streams)
{
    streams.clear();
    for (LogStream* stream : qAsConst(_streams))
        streams.append(stream);
    return !streams.isEmpty();
}

bool MultiLogger::deleteStream(int id)
{
    // take() removes the entry and yields null for an unknown id, so the map no longer holds the
    // pointer when the stream is destroyed.
    LogStream* stream = _streams.take(id);
    if (!stream)
        return false;
    delete stream;
    return true;
}

bool MultiLogger::deleteAllStreams()
{
    // qDeleteAll() destroys the streams but leaves their pointers in the map, hence the clear()
    // that follows.
    qDeleteAll(_streams);
    _streams.clear();
    return true;
}
