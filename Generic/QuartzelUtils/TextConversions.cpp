/*
 * Turns Qt strings into NUL-terminated UTF-8 buffers or engine strings and back; the pointer
 * overloads treat null as an empty text and hand on to the reference overloads.
 */
#include "TextConversions.h"

#include <cstring>

char* newUtf8CString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    char* copy = new char[bytes.size() + 1];
    // The buffer is one byte longer than the text, so the zero left at its end terminates the
    // copy.
    std::memset(copy, 0, bytes.size() + 1);
    std::memcpy(copy, bytes.constData(), bytes.size());
    return copy;
}

char* newUtf8CString(const QString* text)
{
    return newUtf8CString(text ? *text : QString());
}

QString fromUtf8CString(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QuvUniStringRef toUniString(const QString& text)
{
    // The engine copies the text, so the buffer is ours to free.
    char* utf8 = newUtf8CString(text);
    QuvUniStringRef string = QuvUniStringCreate(utf8);
    delete[] utf8;
    return string;
}

QuvUniStringRef toUniString(const QString* text)
{
    return toUniString(text ? *text : QString());
}
