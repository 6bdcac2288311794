#pragma once

#include <Quartzel.h>

#include <QString>

// Value adaptor between a QString and the colour engine's strings. It holds
// the text and makes engine data only when asked; what it makes stays its
// own until the next request of the same kind, the next assignment or its
// destruction.
class EngineString
{
public:
    EngineString() = default;
    EngineString(const QString& text);
    // The text of an engine string (empty for null); the string stays the caller's.
    explicit EngineString(QuvUniStringRef string);
    // The text of a NUL-terminated UCS-4 text (empty for null).
    explicit EngineString(const wchar_t* ucs4);
    // Copies the text only.
    EngineString(const EngineString& other);
    ~EngineString();

    // Both take the new text and make its engine string at once.
    EngineString& operator=(const QString& text);
    EngineString& operator=(const EngineString& other);

    // An engine string of the text, valid until the next call, the next
    // assignment or the adaptor's end.
    QuvUniStringRef uniString();
    // A new engine string of the text; the caller releases it.
    QuvUniStringRef createUniString() const;
    // A NUL-terminated UTF-8 copy, valid until the next call or the adaptor's end.
    const char* toUtf8();
    // A NUL-terminated UCS-4 copy, valid until the next call or the adaptor's end.
    const wchar_t* toWide();

    const QString& text() const { return m_text; }
    operator QString() const { return m_text; }

private:
    void releaseEngineData();

    QString m_text;
    QuvUniStringRef m_uniString = nullptr;
    char* m_utf8 = nullptr;
    wchar_t* m_wide = nullptr;
};

// Text comparisons without regard to case.
bool endsWithIgnoringCase(const QString& text, const QString& suffix);
bool equalsIgnoringCase(const QString& text, const QString& other);
