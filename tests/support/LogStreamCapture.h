/*
 * Attaches itself to a log stream as an observer and appends each message to one string, without
 * separators, until destruction detaches it.
 */
#pragma once

#include "ILogMessageObserver.h"
#include "LogStream.h"

#include <QString>

// Collects what a log stream writes while the capture lives.
namespace PalimorTest {

class LogStreamCapture : public ILogMessageObserver
{
public:
    explicit LogStreamCapture(LogStream* stream)
        : m_stream(stream)
    {
        m_stream->attach(this);
    }
    ~LogStreamCapture() override { m_stream->detach(this); }
    LogStreamCapture(const LogStreamCapture&) = delete;
    LogStreamCapture& operator=(const LogStreamCapture&) = delete;

    void update(const std::string& text) override { m_text += QString::fromStdString(text); }
    void statusUpdate(int) override {}

    const QString& text() const { return m_text; }

private:
    // Not owned; it has to outlive the capture, whose destructor still calls it.
    LogStream* m_stream;
    QString m_text;
};

}
