/*
 * Converts text between QString and the engine's string, UTF-8 and UCS-4 forms. The QString is the
 * lasting state; a request frees what the last request of its kind returned and builds the data
 * anew. The three kinds are held independently, so asking for UTF-8 leaves the wide copy valid.
 * Assignment and destruction free all three.
 */
#include "EngineString.h"

#include <QVector>

#include <cstring>

namespace {

QString textOfWide(const wchar_t* ucs4)
{
    if (!ucs4)
        return QString();
    return QString::fromUcs4(reinterpret_cast<const uint*>(ucs4), static_cast<int>(std::wcslen(ucs4)));
}

}

EngineString::EngineString(const QString& text)
    : m_text(text)
{
}

EngineString::EngineString(QuvUniStringRef string)
    : m_text(string ? textOfWide(QuvUniStringToWide(string)) : QString())
{
}

EngineString::EngineString(const wchar_t* ucs4)
    : m_text(textOfWide(ucs4))
{
}

EngineString::EngineString(const EngineString& other)
    : m_text(other.m_text)
{
}

EngineString::~EngineString()
{
    releaseEngineData();
}

EngineString& EngineString::operator=(const QString& text)
{
    releaseEngineData();
    m_text = text;
    uniString();
    return *this;
}

EngineString& EngineString::operator=(const EngineString& other)
{
    // Self-assignment does nothing, so pointers handed out before stay valid.
    if (&other != this)
        *this = other.m_text;
    return *this;
}

QuvUniStringRef EngineString::uniString()
{
    QuvUniStringRelease(m_uniString);
    m_uniString = createUniString();
    return m_uniString;
}

QuvUniStringRef EngineString::createUniString() const
{
    static_assert(sizeof(wchar_t) == sizeof(uint), "the engine takes UCS-4 texts");
    QVector<uint> ucs4 = m_text.toUcs4();
    // toUcs4 adds no terminator and the engine call takes no length, so this zero marks the end.
    ucs4.append(0);
    return QuvUniStringCreateFromWide(reinterpret_cast<const wchar_t*>(ucs4.constData()));
}

const char* EngineString::toUtf8()
{
    delete[] m_utf8;
    const QByteArray utf8 = m_text.toUtf8();
    m_utf8 = new char[utf8.size() + 1];
    // QByteArray keeps a zero behind its data that size() leaves out; the extra byte copies it, so
    // "abc" takes 4 bytes.
    std::memcpy(m_utf8, utf8.constData(), utf8.size() + 1);
    return m_utf8;
}

const wchar_t* EngineString::toWide()
{
    delete[] m_wide;
    const QVector<uint> ucs4 = m_text.toUcs4();
    m_wide = new wchar_t[ucs4.size() + 1];
    for (int i = 0; i < ucs4.size(); ++i)
        m_wide[i] = static_cast<wchar_t>(ucs4[i]);
    m_wide[ucs4.size()] = 0;
    return m_wide;
}

void EngineString::releaseEngineData()
{
    QuvUniStringRelease(m_uniString);
    // The pointers are nulled because the next request releases them again before it builds.
    m_uniString = nullptr;
    delete[] m_utf8;
    m_utf8 = nullptr;
    delete[] m_wide;
    m_wide = nullptr;
}

bool endsWithIgnoringCase(const QString& text, const QString& suffix)
{
    return text.endsWith(suffix, Qt::CaseInsensitive);
}

bool equalsIgnoringCase(const QString& text, const QString& other)
{
    return text.compare(other, Qt::CaseInsensitive) == 0;
}
