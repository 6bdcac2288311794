#pragma once

#include <string>

// Receives the texts and status codes of a log stream. Texts arrive as UTF-8.
class ILogMessageObserver
{
public:
    virtual ~ILogMessageObserver() = default;
    virtual void update(const std::string& text) = 0;
    virtual void statusUpdate(int code) = 0;
};
