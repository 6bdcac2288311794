/*
 * Moves strings, colour spaces and coordinates between Qt types and the engine's handles. Status
 * values come back to the caller, and nothing here logs.
 */
#include "CxfEngineText.h"

#include "EngineString.h"

#include <QuorvaneStandard.h>

#include <string>

QString wideText(QuvUniStringRef string)
{
    if (!string)
        return QString();
    const wchar_t* wide = QuvUniStringToWide(string);
    return wide ? QString::fromWCharArray(wide) : QString();
}

QuvUniStringRef newWideString(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    return QuvUniStringCreateFromWide(wide.c_str());
}

// Both engine strings are released here, the read one even after a failure. text is always
// assigned, so a failed read clears what the caller had in it.
KZRStatus readCalibrationText(QuvStreamHandle stream, const QString& objectName, QString& text)
{
    QuvUniStringRef object = newWideString(objectName);
    QuvUniStringRef read = nullptr;
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3GetCalibrationStandard(stream, object, &read, &status);
    QuvUniStringRelease(object);
    text = status == KZR_SUCCESS ? wideText(read) : QString();
    if (read)
        QuvUniStringRelease(read);
    return status;
}

// Only the first colour is examined; the rest of the array is taken on trust to share its space.
QuvColorSpace firstColorSpace(QuvColorRef* colors, int count, KZRStatus& status)
{
    if (count <= 0 || !colors) {
        status = KZR_CXF_NO_DATA;
        return -1;
    }
    status = KZR_SUCCESS;
    return QuvColorGetColorSpace(colors[0], &status);
}

bool transformColorToKova(QuvColorRef color, QVector<double>& buffer, int sourceCode, bool& readable)
{
    KZRStatus status = KZR_SUCCESS;
    QuvColorGetCoordinates(color, buffer.data(), &status);
    readable = status == KZR_SUCCESS;
    if (!readable)
        return false;
    // The transform works in place, its count taken from the buffer's size; an answer of 0 means
    // failure and leaves the colour unwritten.
    if (QuvCalTransform(buffer.constData(), buffer.size(), sourceCode, kQuvCalStandard_KOVA, 0, buffer.data()) == 0)
        return false;
    QuvColorSetCoordinates(color, buffer.constData(), &status);
    return status == KZR_SUCCESS;
}
