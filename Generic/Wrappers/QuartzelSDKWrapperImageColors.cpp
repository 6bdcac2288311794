/*
 * Reads colours out of a picture into patches, and offers small helpers for engine colour handles.
 * The engine fills one flat buffer of Lab values, from which extractColorsFromImage() appends one
 * patch per triple.
 */
#include "QuartzelSDKWrapper.h"

#include "EngineString.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "Patch.h"

#include <vector>

bool QuartzelSDKWrapper::extractColorsFromImage(QList<Quvx::Patch>& patches, const QString& picturePath, int count)
{
    // This also stops negative counts, which would turn into a huge buffer size below.
    if (count <= 0) {
        Logger::mainLog()->info(QStringLiteral(
            "QuartzelSDKWrapper::extractColorsFromImage(): Attempted to extract 0 colors from image. Ignored."));
        return false;
    }
    // The limit has to be set before the extraction, so that it agrees with the buffer sized from
    // the same count.
    QuvSetMaximumColorCountForImageExtraction(count);
    // Colour i occupies places 3i to 3i + 2: five colours need 15 values, the last at 12 to 14.
    std::vector<double> labs(size_t(count) * 3, 0.0);
    EngineString picture(picturePath);
    KZRStatus status = KZR_SUCCESS;
    QuvExtractColorsFromImage(picture.uniString(), labs.data(), &status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error extracting colors from the image: %1; error: %2")
                                                   .arg(picturePath)
                                                   .arg(status));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        patches.append(Quvx::Patch());
        const Quvx::LabColorValue lab(labs[size_t(3 * i)], labs[size_t(3 * i + 1)], labs[size_t(3 * i + 2)],
                                      kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
        if (!patches.last().addTargetColor(lab)) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("QuartzelSDKWrapper::extractColorsFromImage(): addTargetColor() failed."));
            // Patches appended before the failure remain in the caller's list.
            return false;
        }
    }
    return true;
}

void QuartzelSDKWrapper::releaseColorList(const QList<QuvColorRef>& colors)
{
    for (QuvColorRef color : colors)
        QuvColorRelease(color);
}

QList<double> QuartzelSDKWrapper::colorCoordinates(QuvColorRef color)
{
    // A count of zero or less yields an empty list.
    const int count = QuvColorGetNumberOfCoordinates(color, nullptr);
    std::vector<double> values(size_t(count > 0 ? count : 0), 0.0);
    if (count > 0)
        QuvColorGetCoordinates(color, values.data(), nullptr);
    QList<double> coordinates;
    for (double value : values)
        coordinates.append(value);
    return coordinates;
}
