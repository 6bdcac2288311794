#include "QuartzelSDKWrapper.h"

#include "EngineString.h"
#include "Logger.h"
#include "ProfilesDirectory.h"

namespace {

// The longer side of a preview picture, in pixels.
constexpr int largestPreviewSide = 1000;

}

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
    if (QuvQuartzelImageGetICCProfileSize(m_previewImage) == 0) {
        QuvQuartzelImageClear(m_previewImage);
        return false;
    }
    fitPreviewImage();
    return createPreviewTransforms();
}

// The longer side becomes 1000 pixels when the picture is larger.
void QuartzelSDKWrapper::fitPreviewImage()
{
    KZRStatus status = KZR_SUCCESS;
    const int width = QuvQuartzelImageGetWidth(m_previewImage, &status);
    const int height = QuvQuartzelImageGetHeight(m_previewImage, &status);
    if (width <= largestPreviewSide && height <= largestPreviewSide)
        return;
    const float scale = float(qMax(width, height)) / float(largestPreviewSide);
    QuvQuartzelImageResize(m_previewImage, 0, int(float(height) / scale), int(float(width) / scale), &status);
}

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

void QuartzelSDKWrapper::releasePrintPreview()
{
    QuvPrintPreviewTransformRelease(m_cmykPreviewTransform);
    QuvPrintPreviewTransformRelease(m_labPreviewTransform);
    m_cmykPreviewTransform = nullptr;
    m_labPreviewTransform = nullptr;
}
