#pragma once

#include "../../ColorTools/Source/tests/ColorValueTestSupport.h"

#include <Quartzel.h>

#include <QFile>
#include <QStringList>
#include <QVector>

namespace CxfTest {

using LogCapture = ColorValueTest::LogCapture;

inline LogStream* stream0()
{
    Quvx::ColorToolsLogger::getInstance();
    return Quvx::ColorToolsLogger::getStream(0);
}

// Engine colours the test owns; released with the holder.
class EngineColors
{
public:
    EngineColors() = default;
    EngineColors(const EngineColors&) = delete;
    EngineColors& operator=(const EngineColors&) = delete;
    ~EngineColors()
    {
        for (QuvColorRef color : m_colors)
            QuvColorRelease(color);
    }
    QuvColorRef add(const QVector<double>& coordinates, QuvColorSpace space)
    {
        KZRStatus status = KZR_SUCCESS;
        QuvColorRef color = QuvColorCreate(coordinates.constData(), coordinates.size(), space, nullptr, &status);
        m_colors << color;
        return color;
    }
    QuvColorRef* data() { return m_colors.data(); }
    int count() const { return m_colors.size(); }

private:
    QVector<QuvColorRef> m_colors;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

}
