#include "ImagePatchSetModel.h"

#include "ColorValue.h"
#include "DataAnalysisModel.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "QuartzelSDKWrapper.h"
#include "WorkflowModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <memory>

namespace ImagePatchSetParts {

constexpr int thumbnailHeight = 80;

// After an extraction in a QA workflow the compared data set B is read under M2.
void selectQAMeasurementCondition()
{
    const int type = WorkflowModel::getWorkflowType();
    if ((type == 10 || type == 12) && DataAnalysisModel::applicationModel())
        DataAnalysisModel::applicationModel()->setSelectedMeasurementCondition(2, 2);
}

}

ImagePatchSetModel::ImagePatchSetModel() = default;

ImagePatchSetModel::~ImagePatchSetModel() = default;

QString ImagePatchSetModel::createThumbnail(const QString& imagePath)
{
    QPixmap picture;
    if (!picture.load(imagePath)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to open image to be saved as thumbnail: %1").arg(imagePath));
        return QString();
    }
    const QPixmap thumbnail = picture.scaledToHeight(ImagePatchSetParts::thumbnailHeight, Qt::FastTransformation);
    QString path = QDir::toNativeSeparators(QDir::tempPath()) + QStringLiteral("/image_temp.png");
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (!thumbnail.save(path)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to save thumbnail image to %1.").arg(path));
        return QString();
    }
    return path;
}

void ImagePatchSetModel::loadImage(const QString& imagePath, int colorCount)
{
    if (colorCount <= 0)
        return;
    m_imageFilePath = imagePath;
    m_colorCount = colorCount;
    m_patchSetName.clear();
    m_patches.clear();
    const QString thumbnail = createThumbnail(imagePath);
    const bool extracted = extractImageColors(thumbnail, colorCount);
    if (!thumbnail.isEmpty())
        QFile::remove(thumbnail);
    if (!extracted) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error extracting colors from image %1").arg(imagePath));
        emit sgPatchesExtractedFromImage(false, imagePath);
        return;
    }
    ImagePatchSetParts::selectQAMeasurementCondition();
    m_patchSetName = QFileInfo(imagePath).baseName();
    emit sgPatchesExtractedFromImage(true, imagePath);
    emit sgPatchesChanged();
}

bool ImagePatchSetModel::extractImageColors(const QString& thumbnailPath, int colorCount)
{
    if (Quvx::ColorValue::getProfileColorSpace(m_targetColorProfilePath) == -1) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("ImagePatchSetModel::extractImageColors(): colorspace is undefined."));
        return false;
    }
    m_patches.clear();
    if (!QuartzelSDKWrapper::instance()->extractColorsFromImage(m_patches, thumbnailPath, colorCount)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to extract colors from image: %1").arg(thumbnailPath));
        return false;
    }
    for (Quvx::Patch& patch : m_patches) {
        Quvx::ColorValue* target = nullptr;
        Quvx::LabColorValue* lab = nullptr;
        Quvx::ColorValue* device = nullptr;
        const bool converted = patch.targetColor(kQuvColorSpace_Lab, target) && target && target->toLab(lab) && lab
            && lab->convertWithProfile(m_targetColorProfilePath, device) && device;
        std::unique_ptr<Quvx::ColorValue> owned(device);
        if (!converted || !patch.setTargetColor(owned.get())) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("Failed to convert LAB values to profile color space. Profiler[ %1 ]")
                                         .arg(m_targetColorProfilePath));
            return false;
        }
    }
    return true;
}

void ImagePatchSetModel::setImageFilePath(const QString& imagePath)
{
    m_imageFilePath = imagePath;
    m_colorCount = m_patches.size();
    emit sgPatchesExtractedFromImage(true, imagePath);
}

void ImagePatchSetModel::updatePatches()
{
    if (!m_imageFilePath.isEmpty())
        loadImage(m_imageFilePath, m_colorCount);
}

void ImagePatchSetModel::replacePatches(const Quvx::PatchList_t& patches)
{
    m_imageFilePath.clear();
    m_colorCount = 0;
    setPatches(patches, m_patchSetName);
}
