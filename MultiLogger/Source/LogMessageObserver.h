#pragma once

#include "ILogMessageObserver.h"

class Logger;

// Writes the texts of a log stream as info lines into one log file.
class LogMessageObserver : public ILogMessageObserver
{
public:
    // The writer is not owned and may be null.
    explicit LogMessageObserver(Logger* writer);

    void update(const std::string& text) override;
    void statusUpdate(int code) override;

private:
    Logger* m_writer;
};
