#include "EngineString.h"

EngineString::EngineString(const QString& text)
    : m_text(text)
{
}

EngineString::EngineString(QuvUniStringRef string)
    : m_text(string ? QString::fromUtf8(QuvUniStringToUtf8(string)) : QString())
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
    return *this;
}

EngineString& EngineString::operator=(const EngineString& other)
{
    if (&other != this)
        *this = other.m_text;
    return *this;
}

QuvUniStringRef EngineString::uniString()
{
    QuvUniStringRelease(m_uniString);
    m_uniString = QuvUniStringCreate(m_text.toUtf8().constData());
    return m_uniString;
}

const char* EngineString::toUtf8()
{
    m_utf8 = m_text.toUtf8();
    return m_utf8.constData();
}

void EngineString::releaseEngineData()
{
    QuvUniStringRelease(m_uniString);
    m_uniString = nullptr;
    m_utf8.clear();
}
