/*
 * Shows how a picture would print under the current black-generation, ink and colour settings.
 * preparePrintPreview loads the picture, shrinks it if necessary and builds two transforms from
 * it; updateProfileSettingsPreview then applies one of them and paints the outcome into a QImage.
 * The picture and both transforms are members shared by these calls, so a preparation has to
 * succeed before an update can. Each update writes to an engine image of its own, which lets one
 * preparation serve many updates.
 */
#include "QuartzelSDKWrapper.h"

#include "BlackCoordinate.h"
#include "EngineString.h"
#include "Logger.h"
#include "PrinterParamsTables.h"
#include "ProfileSettingsInfo.h"
#include "ProfilesDirectory.h"
#include "QuartzelUtilities.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QVector>

namespace {

// The longer side of a preview picture, in pixels.
constexpr int largestPreviewSide = 1000;

}

// The former picture is released and its pointer cleared before the new one is loaded, so a failed
// load cannot leave the old picture behind. A true result means that the picture and both
// transforms are ready.
bool QuartzelSDKWrapper::preparePrintPreview(const QString& picturePath)
{
    releasePrintPreview();
    QuvQuartzelImageRelease(m_previewImage);
    m_previewImage = nullptr;
    EngineString picture(picturePath);
    KZRStatus status = KZR_SUCCESS;
    m_previewImage = QuvQuartzelImageCreateFromFile(picture.uniString(), 0, &status);
    if (!m_previewImage || status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("****************** Error loading image '%1' (missing from Palimor directory?).")
                                     .arg(picturePath));
        return false;
    }
    // The transforms are created from the picture, so one without an embedded ICC profile, which
    // does not say what its colours mean, is turned down first.
    if (QuvQuartzelImageGetICCProfileSize(m_previewImage) == 0) {
        QuvQuartzelImageClear(m_previewImage);
        return false;
    }
    // Resizing has to come before the transforms, which are created from m_previewImage as it
    // stands at that moment.
    fitPreviewImage();
    return createPreviewTransforms();
}

// The longer side becomes 1000 pixels when the picture is larger.
void QuartzelSDKWrapper::fitPreviewImage()
{
    KZRStatus status = KZR_SUCCESS;
    const int width = QuvQuartzelImageGetWidth(m_previewImage, &status);
    const int height = QuvQuartzelImageGetHeight(m_previewImage, &status);
    // A picture of 1000 by 1000 or less keeps its size; nothing is ever enlarged.
    if (width <= largestPreviewSide && height <= largestPreviewSide)
        return;
    // A picture 3000 wide and 2000 high gives a scale of 3 and becomes 1000 wide and 666 high, the
    // fraction of 666.67 being cut off.
    const float scale = float(qMax(width, height)) / float(largestPreviewSide);
    // The new height is passed before the new width.
    QuvQuartzelImageResize(m_previewImage, 0, int(float(height) / scale), int(float(width) / scale), &status);
}

// Needs m_previewImage loaded and fitted. An error at either step gives the preview up through
// releasePrintPreview and answers false, so success stands for both transforms together.
bool QuartzelSDKWrapper::createPreviewTransforms()
{
    const ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
    EngineString labPreview(profiles->labPreviewProfilePath());
    EngineString cmykPreview(profiles->cmykPreviewProfilePath());
    KZRStatus status = KZR_SUCCESS;
    m_cmykPreviewTransform = QuvGetPrintPreviewTransformPerceptualCMYKWithQuartzelImage(
        labPreview.uniString(), cmykPreview.uniString(), m_previewImage, &status);
    if (status != KZR_SUCCESS) {
        releasePrintPreview();
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Error <%1> in QuvGetPrintPreviewTransformPerceptualCMYK()").arg(status));
        return false;
    }
    m_labPreviewTransform =
        QuvGetPrintPreviewTransformPerceptualLabWithQuartzelImage(labPreview.uniString(), m_previewImage, &status);
    if (status != KZR_SUCCESS) {
        releasePrintPreview();
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Error <%1> in QuvGetPrintPreviewTransformPerceptualLab()").arg(status));
        return false;
    }
    return true;
}

namespace {

// The engine's black-generation type of a settings black type.
int engineBlackType(int blackType)
{
    // Types 0 to 2 run in the opposite order in the engine, so 0 becomes 2 and 2 becomes 0. Any
    // other value, negative ones included, becomes 3.
    switch (blackType) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    default: return 3;
    }
}

void fillFromRgb(QImage& image, const uint8_t* data, int width, int height, int samplesPerPixel)
{
    for (int row = 0; row < height; ++row) {
        // Rows lie end to end without padding: at a width of 1000 and 3 samples per pixel, row 2
        // starts at byte 6000. At least three samples per pixel are needed for the reads below.
        const uint8_t* pixel = data + size_t(row) * size_t(width) * size_t(samplesPerPixel);
        for (int column = 0; column < width; ++column, pixel += samplesPerPixel)
            image.setPixel(column, row, qRgb(pixel[0], pixel[1], pixel[2]));
    }
}

// White with the ink's coverage as opacity.
void fillFromSeparation(QImage& image, const uint8_t* data, int width, int height, int samplesPerPixel, int ink)
{
    for (int row = 0; row < height; ++row) {
        // The same unpadded layout as in fillFromRgb. The sample is inverted to get the opacity: 0
        // gives opaque white, 255 full transparency and 55 an opacity of 200.
        const uint8_t* pixel = data + size_t(row) * size_t(width) * size_t(samplesPerPixel);
        for (int column = 0; column < width; ++column, pixel += samplesPerPixel)
            image.setPixel(column, row, qRgba(255, 255, 255, 255 - pixel[ink]));
    }
}

}

// Channel 0 shows the whole print, 1 to 4 a single ink. Another channel, or a missing picture or
// transform, is logged and leaves image untouched; if the engine cannot create or compute the
// result, image is already scaled but not repainted.
void QuartzelSDKWrapper::updateProfileSettingsPreview(const ProfileSettingsInfo& settings, QImage& image, int channel)
{
    if (!m_cmykPreviewTransform || !m_labPreviewTransform || channel > 4 || channel < 0 || !m_previewImage) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Invalid parameter for QuartzelSDKWrapper::updateProfileSettingsPreview()"));
        return;
    }
    const QList<BlackCoordinate> points = settings.blackCoordinates();
    QVector<double> k(points.size());
    QVector<double> l(points.size());
    // The arrays have room for all points, but the engine is told the count returned here rather
    // than the size of the vectors.
    const int pointCount = QuartzelUtilities::blackCurvePointArrays(points, k.data(), l.data());
    KZRStatus status = KZR_SUCCESS;
    const int width = QuvQuartzelImageGetWidth(m_previewImage, &status);
    const int height = QuvQuartzelImageGetHeight(m_previewImage, &status);
    const int samplesPerPixel = QuvQuartzelImageGetSamplesPerPixel(m_previewImage, &status);
    // The target takes exactly the size of the picture, whatever its own proportions, because
    // fillPreviewImage writes pixel by pixel and refuses an image that is too small.
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const bool rgbPicture = samplesPerPixel < 4;
    // Only the whole print of a picture with fewer than four samples goes through the Lab
    // transform; a single ink of the same picture uses the CMYK one.
    QuvPrintPreviewTransformRef transform = channel == 0 && rgbPicture ? m_labPreviewTransform : m_cmykPreviewTransform;
    QuvQuartzelImageRef result = QuvQuartzelImageCreateAndSetup(
        width, height, samplesPerPixel, QuvQuartzelImageGetColorSpace(m_previewImage, &status), 0, &status);
    if (!result || status != KZR_SUCCESS) {
        QuvQuartzelImageRelease(result);
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("Error creating CImg in QuartzelSDKWrapper::updateProfileSettingsPreview(()"));
        return;
    }
    QuvApplyPrintPreviewWithQuartzelImage(transform, m_previewImage, result, engineBlackType(settings.blackType()),
                                          PrinterParamsTables::strengthCode(settings.blackCurveType()), 4, pointCount,
                                          k.constData(), l.constData(), &status, int(settings.inkLimit()),
                                          settings.saturation(), settings.contrast(), settings.neutralizeGray(),
                                          double(settings.blackWidth()));
    if (status != KZR_SUCCESS)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error <%1> in QuvApplyPrintPreviewCImg()").arg(status));
    else
        fillPreviewImage(result, image, channel, rgbPicture);
    // The result is ours; the program keeps only the target image.
    QuvQuartzelImageRelease(result);
}

void QuartzelSDKWrapper::fillPreviewImage(QuvQuartzelImageRef result, QImage& image, int channel, bool rgbPicture)
{
    KZRStatus status = KZR_SUCCESS;
    // Four ink samples cannot be copied directly into red, green and blue, so the result makes a
    // detour through a TIFF file that Qt reads back. The load replaces image altogether, size and
    // format included, and the temporary file is removed afterwards.
    if (channel == 0 && !rgbPicture) {
        const QString tiffPath = WholeFile::privateTempPath(QStringLiteral("cmykImage.tif"));
        EngineString path(tiffPath);
        QuvQuartzelImageSaveAsTiff(result, path.uniString(), &status);
        image.load(tiffPath);
        QFile::remove(tiffPath);
        return;
    }
    const int width = QuvQuartzelImageGetWidth(result, &status);
    const int height = QuvQuartzelImageGetHeight(result, &status);
    const int samplesPerPixel = QuvQuartzelImageGetSamplesPerPixel(result, &status);
    const uint8_t* data = QuvQuartzelImageGetData(result, &status);
    // Keeps setPixel within the image. A null image passed in by the caller stays null through the
    // scaling and also ends here.
    if (!data || image.width() < width || image.height() < height)
        return;
    // setPixel expects a palette index in indexed formats and loses the alpha in formats without
    // one. ARGB32 keeps the opacity that fillFromSeparation writes.
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // Inks are numbered from 1 and samples from 0, so channel 1 reads sample 0.
    if (channel == 0)
        fillFromRgb(image, data, width, height, samplesPerPixel);
    else
        fillFromSeparation(image, data, width, height, samplesPerPixel, channel - 1);
}
