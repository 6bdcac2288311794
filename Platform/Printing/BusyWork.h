#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Long work on the GUI thread after the user pressed a button: the windows
// are brought up to date first (a dialog just closed leaves the screen),
// the wait cursor shows for the life of the object, and the mouse and key
// input that arrives meanwhile is dropped when the work ends instead of
// acting on whatever lies under the pointer.
class BusyWork : public QObject
{
    Q_OBJECT
public:
    BusyWork();
    ~BusyWork() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A dialog that opens during the work gets its input.
    QPointer<QWidget> m_modalAtStart;
};
