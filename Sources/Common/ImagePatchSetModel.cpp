/*
 * Turns a picture into a list of patch colours and shows the picture beside them. A button click
 * or a dropped file leads to the view's loader, which checks the suffix and calls the model. The
 * model extracts the colours through a temporary thumbnail and reports back by signals, on which
 * the view redraws, chooses between its hint and display pages and passes the name and patches on.
 * The model remembers the picture's path and colour count so that the extraction can be repeated;
 * patches from another source clear both.
 */
#include "ImagePatchSetModel.h"

#include "Customization.h"
#include "DropAreaWidget.h"
#include "FileUtilities.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "QuartzelSDKWrapper.h"
#include "WholeFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ImagePatchSetDetail {

constexpr int ThumbnailHeight = 80;
constexpr int ViewColorCount = 20;
constexpr int SceneSize = 10000;

const QStringList& supportedSuffixes()
{
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                      QStringLiteral("tiff"), QStringLiteral("png")};
    return suffixes;
}

}

ImagePatchSetModel::ImagePatchSetModel() = default;

// A count of zero or less leaves the current patches untouched. Otherwise the path and count are
// stored before the extraction, so updatePatches can try again even after a failure.
void ImagePatchSetModel::loadImage(const QString& imagePath, int colorCount)
{
    if (colorCount <= 0)
        return;
    m_imageFilePath = imagePath;
    m_colorCount = colorCount;
    patchSetName.clear();
    m_patches.clear();
    const QString thumbnail = createThumbnail(imagePath);
    const bool extracted = extractImageColors(thumbnail, colorCount);
    // The thumbnail is needed only during the extraction, so it is removed before the result is
    // examined, on failure as well as on success.
    if (!thumbnail.isEmpty())
        QFile::remove(thumbnail);
    if (!extracted) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error extracting colors from image %1").arg(imagePath));
        emit sgPatchesExtractedFromImage(false, imagePath);
        return;
    }
    selectDisplayQACondition(ILLUMINATION_M2);
    // The base name ends at the first dot, so "beach.v2.jpg" gives "beach". It has to be set
    // before the signals, because the view passes it on while handling them.
    patchSetName = QFileInfo(imagePath).baseName();
    emit sgPatchesExtractedFromImage(true, imagePath);
    emit sgPatchesChanged();
}

// The count is taken from the patches already set, so they must be in place first. With 12
// patches, a later updatePatches extracts 12 colours from this picture.
void ImagePatchSetModel::setImageFilePath(const QString& imagePath)
{
    m_imageFilePath = imagePath;
    m_colorCount = m_patches.size();
    emit sgPatchesExtractedFromImage(true, imagePath);
}

// Forgetting the picture keeps updatePatches from overwriting these patches with extracted ones.
// The set keeps its present name.
void ImagePatchSetModel::replacePatches(Quvx::PatchList_t patches)
{
    m_imageFilePath.clear();
    m_colorCount = 0;
    setPatches(patches, patchSetName);
}

// Repeats the whole extraction, which converts the colours through the target profile set at that
// time. Without a picture nothing happens.
void ImagePatchSetModel::updatePatches()
{
    if (!m_imageFilePath.isEmpty())
        loadImage(m_imageFilePath, m_colorCount);
}

QString ImagePatchSetModel::createThumbnail(const QString& imagePath)
{
    QPixmap picture(imagePath);
    if (picture.isNull()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to open image to be saved as thumbnail: %1").arg(imagePath));
        return QString();
    }
    // The width follows in proportion: 4000 by 2000 becomes 160 by 80, and a picture lower than 80
    // is enlarged. The fast mode does not smooth, so no blended colours arise, and PNG stores the
    // pixels without loss. The caller has to delete the file.
    const QPixmap thumbnail = picture.scaledToHeight(ImagePatchSetDetail::ThumbnailHeight, Qt::FastTransformation);
    const QString path = WholeFile::privateTempPath(QStringLiteral("image_temp.png"));
    if (!thumbnail.save(path)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to save thumbnail image to %1.").arg(path));
        return QString();
    }
    return path;
}

bool ImagePatchSetModel::extractImageColors(const QString& thumbnailPath, int count)
{
    Logger* log = Logger::mainLog();
    // Checked before the list is cleared, so an unusable profile leaves the patches as they were
    // when this method is called directly.
    if (Quvx::ColorValue::getProfileColorSpace(m_targetColorProfilePath) == -1) {
        log->error(LOG_LOCATION, QStringLiteral("ImagePatchSetModel::extractImageColors(): colorspace is undefined."));
        return false;
    }
    m_patches.clear();
    if (!QuartzelSDKWrapper::instance()->extractColorsFromImage(m_patches, thumbnailPath, count)) {
        log->error(LOG_LOCATION, QStringLiteral("Unable to extract colors from image: %1").arg(thumbnailPath));
        return false;
    }
    // Each target is replaced in place by its device colour. One patch that cannot be converted
    // fails the whole extraction, and a conversion that reports success but yields no colour
    // counts as failed too.
    for (Quvx::Patch& patch : m_patches) {
        Quvx::ColorValue* target = nullptr;
        Quvx::LabColorValue* lab = nullptr;
        Quvx::ColorValue* device = nullptr;
        if (!patch.targetColor(kQuvColorSpace_Lab, target) || !target->toLab(lab)
            || !lab->convertWithProfile(m_targetColorProfilePath, device) || !device) {
            log->error(LOG_LOCATION, QStringLiteral("Failed to convert LAB values to profile color space. Profiler[ %1 ]")
                                         .arg(m_targetColorProfilePath));
            return false;
        }
        patch.setTargetColor(device);
        delete device;
    }
    return true;
}

void Ui::ImagePatchSetForm::setupUi(QWidget* host)
{
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("ImagePatchSetForm"));
    host->resize(501, 634);
    verticalLayout = new QVBoxLayout(host);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    buildImagePage(host, verticalLayout, "label_6");
    horizontalLayout_21->setStretch(0, 2);
    retranslateUi(host);
    _imgStackWidget->setCurrentIndex(1);
    // Connects the on_<object>_<signal> slots by object name, so it has to come after the widgets
    // exist. Renaming a widget or such a slot breaks the connection without a compile error.
    QMetaObject::connectSlotsByName(host);
}

void Ui::ImagePatchSetForm::retranslateUi(QWidget* host)
{
    host->setWindowTitle(QCoreApplication::translate("ImagePatchSetForm", "Form"));
    retranslateImagePage("ImagePatchSetForm");
}

// The cast is unchecked: the model passed in must be an ImagePatchSetModel. The parameter hides
// the member of the same name, hence this->model below.
ImagePatchSetView::ImagePatchSetView(BasePatchSetModel* model, QWidget* parent)
    : BasePatchSetView(parent)
    , model(static_cast<ImagePatchSetModel*>(model))
{
    imageRect = QRect();
    setupUi(this);
    imageScene = new QGraphicsScene(this);
    patchScene = new QGraphicsScene(this);
    setupGraphicsView(imageScene, _imgImageView);
    setupGraphicsView(patchScene, _imgPatchView);
    _imgStackWidget->setCurrentIndex(hintPage);
    connect(this->model, &BasePatchSetModel::sgPatchesChanged, this, &ImagePatchSetView::onUpdateView);
    connect(this->model, &ImagePatchSetModel::sgPatchesExtractedFromImage, this,
            &ImagePatchSetView::onPatchesExtractedFromImage);
}

Quvx::PatchList_t* ImagePatchSetView::patches()
{
    return model->patches();
}

void ImagePatchSetView::loadImage(const QString& path)
{
    if (path.isEmpty())
        return;
    // Only the file name is examined, in lower case, so "photo.TIF" passes as "tif".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!ImagePatchSetDetail::supportedSuffixes().contains(suffix)) {
        QMessageBox::critical(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                              tr("Image file format '%1' not supported. Supported extensions are (%2).")
                                  .arg(suffix, ImagePatchSetDetail::supportedSuffixes().join(QStringLiteral(", "))),
                              QMessageBox::Ok);
        return;
    }
    OverrideCursor wait(Qt::WaitCursor);
    model->loadImage(path, ImagePatchSetDetail::ViewColorCount);
}

void ImagePatchSetView::on__loadImgBtn_clicked(bool)
{
    if (lastImageFolder.isEmpty())
        lastImageFolder = FileUtilities::instance()->picturesFolder();
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Image"), lastImageFolder,
                                                      tr("Image Files (*.jpg *.jpeg *.tif *.TIFF *.png)"));
    // Cancelling the dialog gives an empty path. That also resets the remembered folder, so the
    // next dialog starts in the pictures folder again, and loadImage ignores the empty path.
    lastImageFolder = path.isEmpty() ? QString() : QFileInfo(path).dir().canonicalPath();
    loadImage(path);
}

void ImagePatchSetView::on__removeImgBtn_clicked(bool)
{
    model->clearPatches(true);
}

void ImagePatchSetView::on__imgDropAreaWidget_filesDropped(QStringList& flist)
{
    // Of several dropped files only the first is loaded, under the same suffix check as one chosen
    // in the dialog.
    if (!flist.isEmpty())
        loadImage(flist.first());
}

// Runs after failures too: these add a message, and the picture is still shown.
void ImagePatchSetView::onPatchesExtractedFromImage(bool success, QString imageFilePath)
{
    const QString fileName = QFileInfo(imageFilePath).fileName();
    if (!success)
        QMessageBox::information(QApplication::activeWindow(), tr("Error"),
                                 tr("Unable to extract color from image %1").arg(fileName));
    drawPatches(_imgPatchView);
    patchScene->setSceneRect(patchScene->itemsBoundingRect());
    _imgPatchView->fitInView(patchScene->sceneRect(), Qt::KeepAspectRatio);
    imageScene->clear();
    const QPixmap picture(imageFilePath);
    imageRect = picture.rect();
    imageScene->addPixmap(picture);
    // QRect's right() is left + width - 1, so the added 1 restores the full size: a width of 4000
    // gives right 3999 and 3999 - 0 + 1 = 4000.
    imageScene->setSceneRect(imageRect.left(), imageRect.top(), imageRect.right() - imageRect.left() + 1,
                             imageRect.bottom() - imageRect.top() + 1);
    _imgImageView->fitInView(imageScene->sceneRect(), Qt::KeepAspectRatio);
    // Fitting uses the viewport's size at the moment of the call, and the display page becomes
    // current only below. The second fit half a second later works with the size the view has by
    // then.
    QTimer::singleShot(500, this, &ImagePatchSetView::resizeView);
    _imgFilenameLbl->setText(fileName);
    _imgFilenameLbl->setVisible(true);
    _imgStackWidget->setCurrentIndex(displayPage);
    notifyViewPatchesChanged();
}

// After a successful load this runs as the second handler, following onPatchesExtractedFromImage,
// so the listeners are notified by both.
void ImagePatchSetView::onUpdateView()
{
    drawPatches(_imgPatchView);
    if (model->patches()->isEmpty()) {
        _imgStackWidget->setCurrentIndex(hintPage);
    } else {
        _imgStackWidget->setCurrentIndex(displayPage);
        resizeView();
    }
    notifyViewPatchesChanged();
}

void ImagePatchSetView::resizeView()
{
    // A picture that could not be read leaves an empty rectangle, which is not valid; the fixed
    // square is fitted instead.
    if (imageRect.isValid())
        _imgImageView->fitInView(QRectF(imageRect.left(), imageRect.top(), imageRect.right() - imageRect.left() + 1,
                                        imageRect.bottom() - imageRect.top() + 1),
                                 Qt::KeepAspectRatio);
    else
        _imgImageView->fitInView(QRectF(0, 0, ImagePatchSetDetail::SceneSize, ImagePatchSetDetail::SceneSize), Qt::KeepAspectRatio);
    _imgPatchView->fitInView(patchScene->sceneRect(), Qt::KeepAspectRatio);
}

void ImagePatchSetView::showEvent(QShowEvent* event)
{
    BasePatchSetView::showEvent(event);
    _removeImgBtn->setEnabled(!model->patches()->isEmpty());
    // The viewports may have had another size while the view was hidden, so both are fitted again
    // on showing.
    resizeView();
}

void ImagePatchSetView::notifyViewPatchesChanged()
{
    _removeImgBtn->setEnabled(!model->patches()->isEmpty());
    emit sgViewPatchesChanged(model->patchSetName, *model->patches());
}
