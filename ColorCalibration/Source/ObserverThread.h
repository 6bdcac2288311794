#pragma once

#include <QString>
#include <QThread>

// A thread whose log output the logger carries over to its own thread before
// any listener sees it (the calibration thread derives from it).
class ObserverThread : public QThread
{
    Q_OBJECT

public:
    ObserverThread();
    ~ObserverThread() override;

signals:
    void sgMessage(int code);
    void sgMessage(QString msg);
    void sgMessage(int logPhase, QString msg);
    void sgError(QString location, QString msg);
};
