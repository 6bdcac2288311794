/*
 * Shows a patch set whose colours come from a picture: the user picks or drops a file, its suffix
 * is checked and the model is asked to extract the colours. Control returns through two model
 * signals, one for an extraction, which draws swatches and picture, and one for a changed patch
 * list, which redraws the swatches and picks the page. Both end in notifyViewPatchesChanged, which
 * tells listeners of the list. The last picture's rectangle is kept so that later resizes can fit
 * it again.
 */
#include "ImagePatchSetView.h"

#include "Customization.h"
#include "DropAreaWidget.h"
#include "FileUtilities.h"
#include "FormBuilding.h"
#include "ImagePatchSetModel.h"
#include "OverrideCursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ImagePatchSetPage {

// Must stay lower case, since loadImage compares them with a lower-cased suffix. The same list is
// joined into the refusal message, so a new entry shows up there as well.
const QStringList imageSuffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                QStringLiteral("tiff"), QStringLiteral("png")};
constexpr int extractedColorCount = 20;
constexpr int fitDelayMs = 500;

QSpacerItem* gap(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    return new QSpacerItem(width, height, horizontal, vertical);
}

}

namespace Ui {

// Builds the tree from the outside in: drop area, stacked widget, the two pages, then the button
// row. The drop area encloses the whole stack, so a file can be dropped while either page is
// showing.
void ImagePatchSetForm::setupUi(QWidget* host)
{
    using namespace ImagePatchSetPage;
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("ImagePatchSetForm"));
    host->resize(501, 634);
    verticalLayout = new QVBoxLayout(host);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    _imgDropAreaWidget = FormBuilding::make<DropAreaWidget>(host, "_imgDropAreaWidget");
    _imgDropAreaWidget->setMinimumHeight(40);
    verticalLayout_18 = new QVBoxLayout(_imgDropAreaWidget);
    verticalLayout_18->setObjectName(QStringLiteral("verticalLayout_18"));
    _imgStackWidget = FormBuilding::make<QStackedWidget>(_imgDropAreaWidget, "_imgStackWidget");

    // Made without a parent; addWidget on the stack below gives it one. Pages are numbered in the
    // order they are added, and m_hintPage (0) and m_displayPage (1) rely on this one coming
    // first.
    _imgDropHint = FormBuilding::make<QWidget>(nullptr, "_imgDropHint");
    verticalLayout_15 = new QVBoxLayout(_imgDropHint);
    verticalLayout_15->setObjectName(QStringLiteral("verticalLayout_15"));
    label_6 = FormBuilding::make<QLabel>(_imgDropHint, "label_6");
    label_6->setPixmap(QPixmap(QStringLiteral(":/DropImageHint_144x39.png")));
    label_6->setAlignment(Qt::AlignCenter);
    imgDropHintLbl = FormBuilding::make<QLabel>(_imgDropHint, "imgDropHintLbl");
    QFont bold;
    bold.setBold(true);
    bold.setWeight(75);
    imgDropHintLbl->setFont(bold);
    // The style sheet's font wins over the one set just above, so a change of size or weight
    // belongs here.
    imgDropHintLbl->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);\nfont: bold 14px;"));
    imgDropHintLbl->setTextFormat(Qt::PlainText);
    imgDropHintLbl->setAlignment(Qt::AlignCenter);
    imgDropHintLbl->setWordWrap(true);
    verticalLayout_15->addItem(gap(20, 132, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_15->addWidget(label_6);
    verticalLayout_15->addItem(gap(20, 132, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_15->addWidget(imgDropHintLbl);
    verticalLayout_15->addItem(gap(20, 132, QSizePolicy::Minimum, QSizePolicy::Expanding));
    _imgStackWidget->addWidget(_imgDropHint);

    _imgDropDisplay = FormBuilding::make<QWidget>(nullptr, "_imgDropDisplay");
    _imgDropDisplay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_17 = new QVBoxLayout(_imgDropDisplay);
    verticalLayout_17->setObjectName(QStringLiteral("verticalLayout_17"));
    verticalLayout_17->setContentsMargins(0, 0, 0, 0);
    verticalLayout_17->addItem(gap(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    horizontalLayout_33 = new QHBoxLayout();
    horizontalLayout_33->setObjectName(QStringLiteral("horizontalLayout_33"));
    _imgFilenameLbl = FormBuilding::make<QLabel>(_imgDropDisplay, "_imgFilenameLbl");
    _imgFilenameLbl->setAlignment(Qt::AlignCenter);
    horizontalLayout_33->addItem(gap(17, 17, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_33->addWidget(_imgFilenameLbl);
    horizontalLayout_33->addItem(gap(17, 17, QSizePolicy::Fixed, QSizePolicy::Minimum));
    verticalLayout_17->addLayout(horizontalLayout_33);
    verticalLayout_17->addItem(gap(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));
    horizontalLayout_21 = new QHBoxLayout();
    horizontalLayout_21->setObjectName(QStringLiteral("horizontalLayout_21"));
    _imgImageView = FormBuilding::make<QGraphicsView>(_imgDropDisplay, "_imgImageView");
    horizontalLayout_21->addItem(gap(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_21->addWidget(_imgImageView);
    horizontalLayout_21->addItem(gap(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_21->setStretch(0, 2);
    verticalLayout_17->addLayout(horizontalLayout_21);
    verticalLayout_17->addItem(gap(0, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    horizontalLayout_31 = new QHBoxLayout();
    horizontalLayout_31->setObjectName(QStringLiteral("horizontalLayout_31"));
    horizontalLayout_31->setSpacing(0);
    horizontalLayout_31->setContentsMargins(40, 0, 40, horizontalLayout_31->contentsMargins().bottom());
    _imgPatchView = FormBuilding::make<QGraphicsView>(_imgDropDisplay, "_imgPatchView");
    horizontalLayout_31->addWidget(_imgPatchView);
    verticalLayout_17->addLayout(horizontalLayout_31);
    _imgStackWidget->addWidget(_imgDropDisplay);
    verticalLayout_18->addWidget(_imgStackWidget);
    verticalLayout->addWidget(_imgDropAreaWidget);

    _loadImgBtn = FormBuilding::plainButton(host, "_loadImgBtn");
    _removeImgBtn = FormBuilding::plainButton(host, "_removeImgBtn");
    imgHorzBtnLayout = FormBuilding::centredRow("imgHorzBtnLayout", {_loadImgBtn, _removeImgBtn});
    verticalLayout->addLayout(imgHorzBtnLayout);

    retranslateUi(host);
    _imgStackWidget->setCurrentIndex(1);
    // Finds the host's slots by name: the object _loadImgBtn and its signal clicked lead to
    // on__loadImgBtn_clicked, with two underscores. It has to run after the tree is complete, and
    // renaming an object or slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(host);
}

void ImagePatchSetForm::retranslateUi(QWidget* host)
{
    auto text = [](const char* source) { return QCoreApplication::translate("ImagePatchSetForm", source); };
    host->setWindowTitle(text("Form"));
    imgDropHintLbl->setText(text("Drop an image file here\n\nor load an image file by clicking the button below."));
    // Replaced by the picture's file name in onPatchesExtractedFromImage; a later call of
    // retranslateUi would bring this text back until the next picture.
    _imgFilenameLbl->setText(text("file name - DO NOT TRANSLATE"));
    _loadImgBtn->setText(text("Load Image..."));
    _removeImgBtn->setText(text("Remove Image"));
}

}

// The model has to be an ImagePatchSetModel: the cast yields null for another type, and m_model is
// used without a check from here on.
ImagePatchSetView::ImagePatchSetView(BasePatchSetModel* model, QWidget* parent)
    : BasePatchSetView(parent)
    , m_model(qobject_cast<ImagePatchSetModel*>(model))
{
    m_ui.setupUi(this);
    m_imageScene = new QGraphicsScene(this);
    m_patchScene = new QGraphicsScene(this);
    setupGraphicsView(m_imageScene, m_ui._imgImageView);
    setupGraphicsView(m_patchScene, m_ui._imgPatchView);
    m_ui._imgStackWidget->setCurrentIndex(m_hintPage);
    connect(m_model, &BasePatchSetModel::sgPatchesChanged, this, &ImagePatchSetView::onUpdateView);
    connect(m_model, &ImagePatchSetModel::sgPatchesExtractedFromImage, this,
            &ImagePatchSetView::onPatchesExtractedFromImage);
}

ImagePatchSetView::~ImagePatchSetView() = default;

Quvx::PatchList_t* ImagePatchSetView::patches()
{
    return m_model->patches();
}

// Empty paths, as from a cancelled dialog, end here without a message. Nothing is drawn in this
// method; the page changes when the model's signals reach the slots connected in the constructor.
void ImagePatchSetView::loadImage(const QString& path)
{
    if (path.isEmpty())
        return;
    // Only the part after the last dot counts, so Scan.v2.TIFF gives tiff and is accepted, while a
    // name without a dot gives an empty suffix and is refused.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!ImagePatchSetPage::imageSuffixes.contains(suffix)) {
        QMessageBox::critical(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                              tr("Image file format '%1' not supported. Supported extensions are (%2).")
                                  .arg(suffix, ImagePatchSetPage::imageSuffixes.join(QStringLiteral(", "))),
                              QMessageBox::Ok);
        return;
    }
    OverrideCursor wait(Qt::WaitCursor);
    m_model->loadImage(path, ImagePatchSetPage::extractedColorCount);
}

void ImagePatchSetView::on__loadImgBtn_clicked(bool)
{
    if (m_lastImageFolder.isEmpty())
        m_lastImageFolder = FileUtilities::instance()->picturesFolder();
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Image"), m_lastImageFolder,
                                                      tr("Image Files (*.jpg *.jpeg *.tif *.TIFF *.png)"));
    // Remembers the folder for the next dialog. Cancelling forgets it, so the next dialog starts
    // in the pictures folder again.
    m_lastImageFolder = path.isEmpty() ? QString() : QFileInfo(path).absoluteDir().canonicalPath();
    loadImage(path);
}

void ImagePatchSetView::on__removeImgBtn_clicked(bool)
{
    // The page is left alone here; onUpdateView returns to the hint once it finds the model's list
    // empty.
    m_model->clearPatches(true);
}

void ImagePatchSetView::on__imgDropAreaWidget_filesDropped(QStringList& flist)
{
    if (!flist.isEmpty())
        loadImage(flist.first());
}

// A failure brings up a message box, and once that is closed the same steps follow as after a
// success.
void ImagePatchSetView::onPatchesExtractedFromImage(bool success, QString imageFilePath)
{
    const QString fileName = QFileInfo(imageFilePath).fileName();
    if (!success) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"),
                                 tr("Unable to extract color from image %1").arg(fileName), QMessageBox::Ok);
    }
    drawPatches(m_ui._imgPatchView);
    m_patchScene->setSceneRect(m_patchScene->itemsBoundingRect());
    m_ui._imgPatchView->fitInView(m_patchScene->sceneRect(), Qt::KeepAspectRatio);
    m_imageScene->clear();
    const QPixmap picture(imageFilePath);
    m_imageRect = picture.rect();
    m_imageScene->addPixmap(picture);
    // QRect::right is left plus width minus 1, hence the added 1: a picture 640 wide has left 0
    // and right 639, and 639 - 0 + 1 gives 640. The rectangle is set explicitly because a scene's
    // automatic one grows but does not shrink after a larger picture.
    m_imageScene->setSceneRect(QRectF(m_imageRect.left(), m_imageRect.top(), m_imageRect.right() - m_imageRect.left() + 1,
                                      m_imageRect.bottom() - m_imageRect.top() + 1));
    m_ui._imgImageView->fitInView(m_imageScene->sceneRect(), Qt::KeepAspectRatio);
    // The fit above uses the size the view has before its page is shown; this one repeats it once
    // the layout has settled. With the view as context object, the timer does nothing if the view
    // is gone by then.
    QTimer::singleShot(ImagePatchSetPage::fitDelayMs, this, &ImagePatchSetView::resizeView);
    m_ui._imgFilenameLbl->setText(fileName);
    m_ui._imgFilenameLbl->show();
    m_ui._imgStackWidget->setCurrentIndex(m_displayPage);
    notifyViewPatchesChanged();
}

void ImagePatchSetView::onUpdateView()
{
    drawPatches(m_ui._imgPatchView);
    if (m_model->patches()->isEmpty()) {
        m_ui._imgStackWidget->setCurrentIndex(m_hintPage);
    } else {
        m_ui._imgStackWidget->setCurrentIndex(m_displayPage);
        resizeView();
    }
    notifyViewPatchesChanged();
}

void ImagePatchSetView::resizeView()
{
    // Invalid until the first picture, and again after one that could not be read, since a null
    // pixmap has width 0. The large square below then gives fitInView an area to work with.
    if (m_imageRect.isValid()) {
        m_ui._imgImageView->fitInView(QRectF(m_imageRect.left(), m_imageRect.top(), m_imageRect.width(),
                                             m_imageRect.height()),
                                      Qt::KeepAspectRatio);
    } else {
        m_ui._imgImageView->fitInView(QRectF(0, 0, 10000, 10000), Qt::KeepAspectRatio);
    }
    m_ui._imgPatchView->fitInView(m_patchScene->sceneRect(), Qt::KeepAspectRatio);
}

void ImagePatchSetView::notifyViewPatchesChanged()
{
    Quvx::PatchList_t* list = m_model->patches();
    m_ui._removeImgBtn->setEnabled(!list->isEmpty());
    emit sgViewPatchesChanged(m_model->patchSetName(), *list);
}

// A hidden view may not have its final size yet, so the fit is done again on showing. The button
// is refreshed directly, because notifyViewPatchesChanged would also announce a change that did
// not happen.
void ImagePatchSetView::showEvent(QShowEvent* event)
{
    BasePatchSetView::showEvent(event);
    m_ui._removeImgBtn->setEnabled(!m_model->patches()->isEmpty());
    resizeView();
}
