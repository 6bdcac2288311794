#pragma once

#include "IMessageObserver.h"

class QObject;

// Hands the calibration library's progress steps to the automatic display
// control page; the library's text lines are ignored.
class PrecalMessageObserver : public IMessageObserver
{
public:
    PrecalMessageObserver() = default;

    // The page that shows the steps (not owned; null drops them). Setting it
    // starts the step counter again at 0.
    void setReceiver(QObject* page);
    QObject* receiver() const { return m_receiver; }

    void update(const std::string& text) override;
    void statusUpdate(int code) override;

private:
    QObject* m_receiver = nullptr;
};
