#include "ColorDragData.h"

#include "Logger.h"
#include "Quartzel/QuartzelColors.h"
#include "Quartzel/QuartzelStrings.h"

#include <QByteArray>
#include <QMimeData>

namespace ColorDragData {

QString mimeType()
{
    return QStringLiteral("com.quorvane.quartzel.quvcolor.array");
}

bool hasColors(const QMimeData& data)
{
    return data.hasFormat(mimeType());
}

bool setColors(QMimeData& data, const QuvColorVec_t& colors)
{
    if (colors.empty())
        return false;
    char* bytes = nullptr;
    int length = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvColorArrayEncode(colors.data(), int(colors.size()), &bytes, &length, &status);
    const bool encoded = status == KZR_SUCCESS && bytes && length > 0;
    if (encoded)
        data.setData(mimeType(), QByteArray(bytes, length));
    else
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("ColorDragData::setColors(): encoding failed, status %1.")
                                                   .arg(status));
    QuvUniCStringRelease(bytes);
    return encoded;
}

QuvColorVec_t colors(const QMimeData& data)
{
    QuvColorVec_t result;
    const QByteArray bytes = data.data(mimeType());
    if (bytes.isEmpty())
        return result;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* decoded = QuvColorArrayDecode(bytes.constData(), bytes.size(), &count, &status);
    if (status != KZR_SUCCESS || !decoded) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("ColorDragData::colors(): dropped colours unreadable, status %1.")
                                     .arg(status));
        return result;
    }
    // Each colour gets a reference of its own; the array goes back to the engine.
    for (int i = 0; i < count; ++i) {
        QuvColorRef copy = QuvColorCopy(decoded[i], nullptr);
        if (copy)
            result.push_back(copy);
    }
    QuvReleaseChart(decoded, count);
    return result;
}

void releaseColors(QuvColorVec_t& colors)
{
    for (QuvColorRef color : colors)
        QuvColorRelease(color);
    colors.clear();
}

}
