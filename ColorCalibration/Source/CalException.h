#pragma once

#include <QString>

// A failure inside the library: thrown with a text and caught by the public
// operation that met it, which logs the text.
class CalException
{
public:
    explicit CalException(const QString& message) : m_message(message) {}
    virtual ~CalException() = default;

    const QString& message() const { return m_message; }

private:
    QString m_message;
};
