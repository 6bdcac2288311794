#pragma once

#include <QThread>

class BaseDisplayController;

// A thread that does one thing with a display controller and reports it.
class DisplayControllerThread : public QThread
{
    Q_OBJECT
public:
    DisplayControllerThread() = default;

    // Not owned.
    void setController(BaseDisplayController* controller) { m_controller = controller; }
    BaseDisplayController* controller() const { return m_controller; }

signals:
    void sgConnectFinished(bool success);

protected:
    void run() override;

private:
    BaseDisplayController* m_controller = nullptr;
};

// Connects the controller's monitor off the GUI thread; the result code of
// the connect is read after sgConnectFinished.
class ConnectionThread : public DisplayControllerThread
{
    Q_OBJECT
public:
    ConnectionThread() = default;

    int resultCode() const { return m_resultCode; }

protected:
    void run() override;

private:
    int m_resultCode = 0;
};
