#pragma once

#include <Quartzel.h>

#include <QByteArray>
#include <QString>

// Value adaptor between a QString and the colour engine's strings. It holds
// the text and makes engine data only when asked; what it makes stays its
// own until the next request of the same kind or its destruction.
class EngineString
{
public:
    EngineString() = default;
    EngineString(const QString& text);
    // The text of an engine string (empty for null); the string stays the caller's.
    explicit EngineString(QuvUniStringRef string);
    // Copies the text only.
    EngineString(const EngineString& other);
    ~EngineString();

    EngineString& operator=(const QString& text);
    EngineString& operator=(const EngineString& other);

    // An engine string of the text, valid until the next call, the next
    // assignment or the adaptor's end.
    QuvUniStringRef uniString();
    // A NUL-terminated UTF-8 copy, valid until the next call or the adaptor's end.
    const char* toUtf8();

    const QString& text() const { return m_text; }
    operator QString() const { return m_text; }

private:
    void releaseEngineData();

    QString m_text;
    QuvUniStringRef m_uniString = nullptr;
    QByteArray m_utf8;
};
