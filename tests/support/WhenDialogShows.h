#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <functional>

// Runs an action once, as the first dialog of the given class shows, inside
// the code that opened it: what a timer, a thread's end or another window may
// do while a dialog is open. The dialog is then answered as usual (ModalAnswer).
class WhenDialogShows : public QObject
{
public:
    explicit WhenDialogShows(std::function<void()> action, const char* dialogClass = "QDialog")
        : m_action(std::move(action))
        , m_dialogClass(dialogClass)
    {
        qApp->installEventFilter(this);
    }
    ~WhenDialogShows() override { qApp->removeEventFilter(this); }

    bool ran() const { return m_ran; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_ran && event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)
            && watched->inherits(m_dialogClass)) {
            m_ran = true;
            m_action();
        }
        return false;
    }

private:
    std::function<void()> m_action;
    const char* m_dialogClass;
    bool m_ran = false;
};
