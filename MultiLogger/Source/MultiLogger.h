#pragma once

#include <QMap>
#include <QString>
#include <QVector>

class LogStream;

// The registry of the numbered log streams. The streams are shared by every
// registry object; the registry owns them.
class MultiLogger
{
public:
    MultiLogger() = default;
    virtual ~MultiLogger() = default;

    // The shared registry, made on first use.
    static MultiLogger* getInstance();
    // The stream of an id, or null.
    static LogStream* getStream(int id);

    // False when the id is taken; the existing stream keeps its name.
    virtual bool addStream(int id, const QString& name);
    // Every stream in ascending id order; false when there is none.
    virtual bool queryStream(QVector<LogStream*>& streams);
    virtual bool deleteStream(int id);
    virtual bool deleteAllStreams();

protected:
    static MultiLogger* _instance;
    static QMap<int, LogStream*> _streams;
};
