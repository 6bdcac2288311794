#pragma once

#include <QString>
#include <QThread>

// A thread whose texts a log stream takes over: while it is attached, what
// the thread itself logs on the stream is sent back through its signals.
class ObserverThread : public QThread
{
    Q_OBJECT
public:
    ObserverThread() = default;

signals:
    void sgMessage(int code);
    void sgMessage(QString msg);
    void sgMessage(int logPhase, QString msg);
    void sgError(QString location, QString msg);
};
