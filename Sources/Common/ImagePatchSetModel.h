#pragma once

#include "BasePatchSetModel.h"
#include "BasePatchSetView.h"
#include "PatchSetPageWidgets.h"

#include <QRect>

class QGraphicsScene;
class QVBoxLayout;

// A patch set of the representative colours of a picture: an 80-pixel-high
// thumbnail, the engine's colours of it, each L*a*b* target turned into a
// device colour through the target profile.
class ImagePatchSetModel : public BasePatchSetModel
{
    Q_OBJECT
public:
    ImagePatchSetModel();

    void loadImage(const QString& imagePath, int colorCount);
    // Names the picture of patches set from elsewhere; extracts nothing.
    void setImageFilePath(const QString& imagePath);
    virtual void replacePatches(Quvx::PatchList_t patches);
    void updatePatches() override;

    QString imageFilePath() const { return m_imageFilePath; }
    int colorCount() const { return m_colorCount; }

    // The thumbnail in the temporary folder; empty when it cannot be made.
    static QString createThumbnail(const QString& imagePath);
    bool extractImageColors(const QString& thumbnailPath, int count);

signals:
    void sgPatchesExtractedFromImage(bool success, QString imageFilePath);

private:
    QString m_imageFilePath;
    int m_colorCount = 0;
};

namespace Ui {
// The picture panel of the image patch set.
class ImagePatchSetForm : public ImagePageWidgets
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};
}

class ImagePatchSetView : public BasePatchSetView, public Ui::ImagePatchSetForm
{
    Q_OBJECT
public:
    ImagePatchSetView(BasePatchSetModel* model, QWidget* parent);

    Quvx::PatchList_t* patches() override;
    // Extracts 20 colours from a JPEG, TIFF or PNG picture; other files are refused.
    void loadImage(const QString& path);

protected slots:
    void resizeView() override;
    void onUpdateView() override;

public slots:
    void onPatchesExtractedFromImage(bool success, QString imageFilePath);
    void on__loadImgBtn_clicked(bool clicked);
    void on__removeImgBtn_clicked(bool clicked);
    void on__imgDropAreaWidget_filesDropped(QStringList& flist);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void notifyViewPatchesChanged();

    ImagePatchSetModel* model;
    QGraphicsScene* imageScene;
    QGraphicsScene* patchScene;
    QRect imageRect;
    int hintPage = 0;
    int displayPage = 1;
    QString lastImageFolder;
};
