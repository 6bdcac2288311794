#pragma once

#include "BasePatchSetModel.h"

// A patch set of the colours of a picture: 20 representative colours of an
// 80-pixel-high thumbnail, each with its L*a*b* target and the device target
// it takes through the target colour profile.
class ImagePatchSetModel : public BasePatchSetModel
{
    Q_OBJECT
public:
    ImagePatchSetModel();
    ~ImagePatchSetModel() override;

    void loadImage(const QString& imagePath, int colorCount);
    // Records the picture of patches set from elsewhere, without extracting.
    void setImageFilePath(const QString& imagePath);
    QString imageFilePath() const { return m_imageFilePath; }
    int colorCount() const { return m_colorCount; }
    // Extracts the picture again through a new target profile.
    void updatePatches() override;
    // Patches that come from no picture of this model.
    virtual void replacePatches(const Quvx::PatchList_t& patches);

    bool extractImageColors(const QString& thumbnailPath, int colorCount);
    static QString createThumbnail(const QString& imagePath);

signals:
    void sgPatchesExtractedFromImage(bool success, QString imageFilePath);

private:
    QString m_imageFilePath;
    int m_colorCount = 0;
};
