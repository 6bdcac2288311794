#pragma once

#include <QString>

#include <stdexcept>

// The program's exception: a run-time error carrying a text and an integer code.
// Thrown by value and caught by reference within one operation.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString& text, int code = 0)
        : std::runtime_error(text.toStdString())
        , m_code(code)
    {
    }

    int code() const { return m_code; }
    QString text() const { return QString::fromStdString(what()); }

private:
    int m_code;
};
