#pragma once

#include <QApplication>
#include <QPointer>

class SingleInstanceGuard;

// An application of which one instance runs per user and id. The first
// instance listens for messages from later starts; a message brings its
// activation window to the front.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    // The id is the program's file path.
    QtSingleApplication(int& argc, char** argv);
    QtSingleApplication(const QString& id, int& argc, char** argv);
    ~QtSingleApplication() override;

    QString id() const;
    // True when another instance of the same id is running.
    bool isRunning() const;
    // Sends the message to the running instance; false when none took it within the time-out.
    bool sendMessage(const QString& message, int timeoutMs = 5000);

    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    QWidget* activationWindow() const;

public slots:
    // Shows the activation window un-minimised, raised and active.
    void activateWindow();

signals:
    void messageReceived(const QString& message);

private:
    void startGuard(const QString& id);

    SingleInstanceGuard* m_guard = nullptr;
    QPointer<QWidget> m_activationWindow;
};
