#pragma once

#include "../../ColorTools/Source/tests/ColorValueTestSupport.h"

#include <Quartzel.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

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

// The text without its creation dates, which follow the clock.
inline QString withoutDates(QString text)
{
    static const QRegularExpression date(QStringLiteral("<([A-Za-z0-9_]+:)?CreationDate>[^<]*</"));
    return text.replace(date, QStringLiteral("<CreationDate></"));
}

// How a document describes the values of one ColorSpecification: its
// MeasurementType, the element under GeometryChoice ("SingleAngle 45:0" with
// the angles), the TristimulusSpec illuminant and the LuminanceUnitsType,
// each empty when the document has none.
struct MeasurementDescription {
    QString type;
    QString geometry;
    QString illuminant;
    QString units;
};

// The descriptions of a document by ColorSpecification Id.
inline QMap<QString, MeasurementDescription> measurementDescriptions(const QString& text)
{
    QMap<QString, MeasurementDescription> descriptions;
    QXmlStreamReader xml(text);
    QString id;
    QString parent;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("ColorSpecification"))
            id.clear();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("ColorSpecification")) {
            id = xml.attributes().value(QLatin1String("Id")).toString();
            descriptions[id] = MeasurementDescription();
            continue;
        }
        if (id.isEmpty())
            continue;
        MeasurementDescription& description = descriptions[id];
        if (parent == QLatin1String("GeometryChoice"))
            description.geometry = name;
        if (name == QLatin1String("MeasurementType"))
            description.type = xml.readElementText();
        else if (name == QLatin1String("Illuminant"))
            description.illuminant = xml.readElementText();
        else if (name == QLatin1String("LuminanceUnitsType"))
            description.units = xml.readElementText();
        else if (name == QLatin1String("IlluminationAngle"))
            description.geometry += QLatin1Char(' ') + xml.readElementText();
        else if (name == QLatin1String("MeasurementAngle"))
            description.geometry += QLatin1Char(':') + xml.readElementText();
        parent = name;
    }
    return descriptions;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// The document text with the first number of the first element of the name
// replaced; a "Name=" element names a number parameter of the engine's
// settings. Empty when there is no such element.
inline QByteArray withValue(const QByteArray& text, const QString& element, const QString& value)
{
    QString document = QString::fromUtf8(text);
    const QString pattern = element.startsWith(QLatin1String("Name="))
                                ? QStringLiteral("(%1\"%2\"\\s+Value=\")[-+0-9.eE]+").arg(element.left(5), element.mid(5))
                                : QStringLiteral("(<(?:\\w+:)?%1\\b[^>]*>\\s*)[-+0-9.eE]+").arg(element);
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(document);
    if (!match.hasMatch())
        return QByteArray();
    document.replace(match.capturedStart(), match.capturedLength(), match.captured(1) + value);
    return document.toUtf8();
}

}
