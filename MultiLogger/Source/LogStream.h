#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class ILogMessageObserver;
class ObserverThread;

// One numbered log stream: it writes nothing itself and hands every text to
// the observers attached to it, one text at a time.
class LogStream : public QObject
{
    Q_OBJECT
public:
    explicit LogStream(const QString& name);

    QString name() const { return m_name; }

    // A null observer is refused. The same observer may be attached twice.
    virtual bool attach(ILogMessageObserver* observer);
    // Removes every entry of the observer.
    virtual bool detach(ILogMessageObserver* observer);
    virtual bool attach(ObserverThread* thread);
    virtual bool detach(ObserverThread* thread);

public slots:
    // "ERROR <file>:<line> : <msg>" to the observers.
    void error(const QString& location, const QString& msg);
    void debug(const QString& location, const QString& msg);
    void message(const QString& msgStr);
    void message(int logPhase, const QString& msgStr);
    void displayMessage(int code);
    void statusMessage(int code);

protected:
    void debugOutput(const QString& text);
    void logOutput(const QString& text);
    void displayOutput(int code);

private:
    bool isObserverThread() const;
    bool linkThread(ObserverThread* thread, bool connecting);

    QString m_name;
    ObserverThread* m_thread = nullptr;
    QList<ILogMessageObserver*> m_observers;
    QMutex m_mutex;
};
