/*
 * Takes a scan from a file path to a cropped target image and reports whether the step is done.
 * Paths from the open dialog or a drop meet in loadImage, which checks the file, has a new scanner
 * workflow created and hands it the image. The crop then ends in placeAutoCropPoints or, for marks
 * set by hand, in onCropPointAdded, and both report through showCropMessage. The workflow owns the
 * image, so the page asks for it through target() each time and must expect null. A new workflow's
 * constructor calls back into resetPage through the page hooks, so anything the page is to show
 * has to be set after that.
 */
#include "ScannerLoadTargetView.h"

#include "ConfirmationMessage.h"
#include "HeadsUpHelpWidget.h"
#include "ImageViewerScene.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "PalimorSettings.h"
#include "ScanTargetGraphicsView.h"
#include "ScannerLog.h"
#include "ScannerProfileWorkflow.h"
#include "ScannerTargetUtilities.h"
#include "TargetImage.h"
#include "Utilities.h"

#include <QComboBox>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {

// The picture of each target kind in the crop message.
QString loadTargetKindPicture(int kind)
{
    // Indexed by target kind; several kinds share a picture, for example 4 and 5, or 13 to 15.
    static const char* const pictures[16] = {
        "Swatchel24.png", "SwatchelSG.png", "QuvR.png",    "QuvT.png",       "K45.png",        "K45.png",
        "K35.png",        "SorrelR.png",    "SorrelT.png", "SorrelT.png",    "LaserSoftR.png", "LaserSoftT.png",
        "LaserSoftT.png", "HCT.png",        "HCT.png",     "HCT.png"};
    // Kinds outside the table give a null string, from which showTargetPicture makes a null
    // pixmap, so the label shows no picture.
    if (kind < 0 || kind > 15)
        return QString();
    return QStringLiteral(":/Scanner/") + QLatin1String(pictures[kind]);
}

}

namespace {

// The hint overlay is translucent: the drop hint and the load button it
// covers are hidden while it shows, so that their texts do not cross.
class HiddenUnderHint : public QObject
{
public:
    // The hint is the parent, so this object is deleted with it and the caller needs to keep no
    // pointer.
    HiddenUnderHint(QWidget* hint, const QList<QWidget*>& covered)
        : QObject(hint)
    {
        // Held as QPointer because the covered widgets are not owned here and may be destroyed
        // before the hint.
        for (QWidget* widget : covered)
            m_covered << widget;
        hint->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter is installed on the hint alone, so these are the hint's own events: Show
        // hides the covered widgets, Hide brings them back.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            for (const QPointer<QWidget>& widget : qAsConst(m_covered))
                if (widget)
                    widget->setVisible(event->type() == QEvent::Hide);
        }
        // False passes the event on, so the hint still handles its own showing and hiding.
        return false;
    }

private:
    QList<QPointer<QWidget>> m_covered;
};

}

// The order matters: setupUi makes the widgets that initPage fills, and initPage sets m_scene,
// which the connections below need.
ScannerLoadTargetView::ScannerLoadTargetView(QWidget* parent)
    : TargetView(parent)
{
    m_form.setupUi(this);
    initPage();
    m_hint = new HeadsUpHelpWidget(m_form.stackedWidget);
    m_hint->settingsKey = QStringLiteral("ShowScannerGuiHint");
    m_hint->fadeOut();
    m_hint->hide();
    new HiddenUnderHint(m_hint, {m_form.label_8, m_form.imgDropHintLbl, m_form.loadButtonWidget1});
    // A page made current is raised; the hint stays above it, or it could not be clicked.
    connect(m_form.stackedWidget, &QStackedWidget::currentChanged, m_hint, &QWidget::raise);
    // Only remembered here; showEvent decides when the hint appears and then clears the flag.
    m_showHint = m_hint->isShownAtStartup();
    m_hint->lblTitle->setText(tr("Load target for scanner profiling"));
    m_hint->legendWidget->hide();
    m_hint->lblLine1->setText(tr("For best results with Auto Crop, scan the selected target at the following resolution "
                                 "(dots per inch):\n\n"));
    m_hint->lblLine2->setText(tr("\tReflective = 200 ppi\n\n") + tr("\tTransparency 4x5 = 300 ppi\n\n")
                              + tr("\tTransparency 35mm = 800 ppi\n\n")
                              + tr("\tQuorvane Swatchel 24 and Swatchel SG do not have\n\n\tresolution requirements, "
                                   "but we recommend 150 ppi or higher.\n\n"));
    m_hint->lblLine3->setText(tr("Image must be in the uncompressed TIFF format."));
    // The view covers part of the page and would take drops itself. With its own drops off, Qt
    // offers them to the page, where dropEvent handles them.
    m_form.imgGraphicsView->setAcceptDrops(false);
    setAcceptDrops(true);
    // Symmetric about 0, the position resetZoom returns to.
    m_form.zoomSlider->setRange(-24, 24);
    m_form.lblAutoCropMessage->setText(QString());
    m_form.messageWidget->hide();
    connect(m_scene, &ImageViewerScene::sgCropPointAdded, this, &ScannerLoadTargetView::onCropPointAdded);
    connect(m_form.imgGraphicsView, &ScanTargetGraphicsView::sgResizeImage, this, &ScannerLoadTargetView::onResizeImage);
    connect(m_form.btnLoadImage1, &QPushButton::clicked, this, &ScannerLoadTargetView::promptAndLoadImage);
    connect(m_form.btnLoadImage2, &QPushButton::clicked, this, &ScannerLoadTargetView::promptAndLoadImage);
    connect(m_form.zoomSlider, &QSlider::valueChanged, m_form.imgGraphicsView, &ScanTargetGraphicsView::onSliderValueChanged);
    // The hook table is static and outlives the page, while the lambda holds this; the destructor
    // therefore has to clear the hook.
    ScannerProfileWorkflow::pageHooks().resetLoadTargetPage = [this] { resetPage(); };
}

ScannerLoadTargetView::~ScannerLoadTargetView()
{
    // Without this, the next scanner workflow to be constructed would call resetPage on a
    // destroyed page.
    ScannerProfileWorkflow::pageHooks().resetLoadTargetPage = nullptr;
    // Deleted while m_form still exists. Qt takes the hint out of its parent's child list, so it
    // is not deleted twice, and the HiddenUnderHint object goes with it as its child.
    delete m_hint;
}

void ScannerLoadTargetView::initPage()
{
    m_form.stackedWidget->setCurrentWidget(m_form.loadImagePage);
    m_scene = TargetView::sharedScene();
    initGraphicsView(m_scene, m_form.imgGraphicsView);
    emit sgWorkflowStepSetGreen(eWorkflowStep::scannerloadtargetform, false);
    fillTargetTypes();
}

// Null when there is no scanner workflow or it has no scan yet. Don't keep the result across a
// call that may replace the workflow, since the workflow deletes its image.
TargetImage* ScannerLoadTargetView::target() const
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    return workflow ? workflow->targetImage() : nullptr;
}

void ScannerLoadTargetView::fillTargetTypes()
{
    m_form.cbTargetType->clear();
    // Each entry carries its kind as item data. Kind and box position need not agree, so the code
    // converts with itemData and findData.
    for (const TargetImage* prototype : TargetImage::targetPrototypes())
        m_form.cbTargetType->addItem(QIcon(), prototype->targetName(), prototype->targetType());
    int kind = PalimorSettings::instance()->scannerTargetType();
    // Nothing stored yet: the kind is the one the box shows.
    if (kind == -1 || m_form.cbTargetType->findData(kind) < 0)
        kind = m_form.cbTargetType->itemData(0).toInt();
    m_targetKind = kind;
    // Set by hand, because setCurrentIndex does not emit activated and so does not reach
    // on_cbTargetType_activated.
    showTargetPicture(kind);
    m_form.cbTargetType->setCurrentIndex(m_form.cbTargetType->findData(kind));
}

void ScannerLoadTargetView::showTargetPicture(int kind)
{
    m_form.lblImg->setPixmap(QPixmap(loadTargetKindPicture(kind)));
}

void ScannerLoadTargetView::showEvent(QShowEvent* event)
{
    TargetView::showEvent(event);
    // The scene comes from TargetView::sharedScene(), so its mode is set at each showing and not
    // just once in the constructor.
    m_scene->setMode(2);
    // The old count is tested: the first showing gives 0 and skips the hint, the second gives 1
    // and may show it. Clearing m_showHint then keeps it from coming up again by itself.
    const int shown = m_showCount++;
    if (shown > 0 && m_showHint) {
        showHint();
        m_showHint = false;
    }
    resetZoom();
}

void ScannerLoadTargetView::resizeEvent(QResizeEvent* event)
{
    TargetView::resizeEvent(event);
    resetZoom();
    // The hint lies over the stacked widget outside its pages, so its size has to follow by hand.
    m_hint->setGeometry(0, 0, m_form.stackedWidget->width(), m_form.stackedWidget->height());
}

void ScannerLoadTargetView::showHint()
{
    m_hint->setGeometry(0, 0, m_form.stackedWidget->width(), m_form.stackedWidget->height());
    m_hint->fadeIn();
}

// Returns to the fitted view. setValue emits valueChanged only if the slider was away from 0, so
// the fit is requested explicitly and also happens when the slider does not move.
void ScannerLoadTargetView::resetZoom()
{
    m_form.imgGraphicsView->zoomLevel = 0;
    m_form.zoomSlider->setValue(0);
    resizeImage(m_scene, m_form.imgGraphicsView);
}

void ScannerLoadTargetView::onResizeImage()
{
    resizeImage(m_scene, m_form.imgGraphicsView);
}

// A change of kind starts a new workflow, because scan and reference belong to the old kind.
// m_targetKind keeps the previous kind until the user has agreed, so that the box can be put back.
void ScannerLoadTargetView::on_cbTargetType_activated(int index)
{
    const int kind = m_form.cbTargetType->itemData(index).toInt();
    // activated also fires when the user picks the entry already chosen; that must not throw the
    // work away.
    if (kind == m_targetKind)
        return;
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    // The question comes only when there is something to lose, a loaded scan or a loaded
    // reference.
    if (workflow && (workflow->targetImage() || workflow->referenceModel().referenceLoaded) && !confirmTargetReset()) {
        // Puts the box back on the old kind; setCurrentIndex does not emit activated, so this slot
        // is not entered again.
        m_form.cbTargetType->setCurrentIndex(m_form.cbTargetType->findData(m_targetKind));
        return;
    }
    WorkFlow::createInstance(eWorkflowType::ScannerProfile);
    PalimorSettings::instance()->setScannerTargetType(kind);
    m_targetKind = kind;
    // Fetched anew, since the pointer taken above may belong to the workflow that was just
    // replaced.
    if (ScannerProfileWorkflow* fresh = WorkFlow::getScannerProfileWorkflow())
        fresh->referenceModel().referenceKind = kind;
    showTargetPicture(kind);
}

bool ScannerLoadTargetView::confirmTargetReset()
{
    ConfirmationMessage question(tr("Selecting this target will reset to a blank workflow."), tr("Press continue to proceed."),
                                 Utilities::getInstance()->mainWindow(), QMessageBox::Ok | QMessageBox::Cancel);
    // Cancel and closing the box both count as no.
    return question.exec() == QMessageBox::Ok;
}

void ScannerLoadTargetView::promptAndLoadImage()
{
    const QString title = tr("Select %1 Image").arg(m_form.cbTargetType->currentText());
    const QString folder = ScannerTargetUtilities::instance()->targetImageFolder();
    // A cancelled dialog returns an empty path, and the page stays as it is.
    const QString path = QFileDialog::getOpenFileName(this, title, folder, tr("Images (*.tif *.tiff)"));
    if (!path.isEmpty())
        loadImage(path);
}

// Accepts every drag whatever it carries; the file type is judged in dropEvent, which can answer
// with a message.
void ScannerLoadTargetView::dragEnterEvent(QDragEnterEvent* event)
{
    event->setDropAction(event->proposedAction());
    event->accept();
}

void ScannerLoadTargetView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    if (urls.isEmpty())
        return;
    // When several files are dropped, the first one counts and the rest are ignored.
    QString path = urls.first().toString();
    if (path.isEmpty())
        return;
    if (path.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        path.remove(0, 7);
    // The suffix is the text after the last dot, and the substring test lets both tif and tiff
    // through.
    if (QFileInfo(path).suffix().contains(QLatin1String("tif"))) {
        loadImage(path);
        return;
    }
    WorkFlow::getInstance()->showCriticalMessage(
        QStringLiteral("Format of \"%1\" is not supported. Please save your scan as uncompressed TIFF and try again.")
            .arg(QFileInfo(path).fileName()));
}

// Works in two halves. Up to the compression check nothing loaded is touched and each failure just
// returns; from createInstance on, the old workflow is given up and the page is built again around
// the new image.
void ScannerLoadTargetView::loadImage(const QString& path)
{
    scannerLog()->info(QStringLiteral("loading scanner target: %1").arg(path));
    m_hint->fadeOut();
    const OverrideCursor waitCursor(Qt::WaitCursor);
    // The file is read and checked before the workflow is replaced: a refused
    // file leaves the loaded scan, its crop marks and the steps as they were.
    std::unique_ptr<TargetImage> image(TargetImage::create(path, m_targetKind));
    if (!image) {
        WorkFlow::showCriticalMessage(QStringLiteral("Failed to create target image\n\n%1.").arg(path));
        return;
    }
    // On refusal the unique_ptr frees the image, which no workflow holds yet.
    if (!checkUncompressed(image.get()))
        return;
    // Constructing the workflow runs resetPage through the hook, so the page is emptied here
    // already.
    WorkFlow::createInstance(eWorkflowType::ScannerProfile);
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    if (!workflow)
        return;
    // The new workflow has its own reference model, so it has to be told the kind again.
    workflow->referenceModel().referenceKind = m_targetKind;
    // Ownership passes to the workflow, which deletes the image in its destructor or when another
    // one is set.
    workflow->setTargetImage(image.release());
    PalimorSettings::instance()->setScannerTargetPath(QFileInfo(path).absolutePath());
    // Has to come before showPicture and the page switch: it clears the scene and returns to the
    // load page, and would undo both.
    resetPage();
    m_form.imgGraphicsView->resetTransform();
    // Taken straight after resetTransform, so the workflow stores the identity transform and not
    // the zoom of an earlier scan.
    workflow->viewTransform = m_form.imgGraphicsView->transform();
    showPicture();
    m_form.stackedWidget->setCurrentWidget(m_form.imagePage);
    m_form.lblFilename->setText(QFileInfo(path).fileName());
    // autoCrop leaves its result in the image's cropPoints, which placeAutoCropPoints reads next.
    workflow->targetImage()->autoCrop();
    placeAutoCropPoints();
    resetZoom();
}

// The target's picture in the scene, the scene as large as the picture, and
// the view fitted again once the page has settled.
void ScannerLoadTargetView::showPicture()
{
    TargetImage* image = target();
    if (!image || !image->pixmap)
        return;
    m_scene->setImage(*image->pixmap);
    m_scene->setSceneRect(0, 0, image->pixmap->width(), image->pixmap->height());
    // With this as context object, Qt drops the call if the page is destroyed within the half
    // second.
    QTimer::singleShot(500, this, &ScannerLoadTargetView::onResizeImage);
}

// Takes the image as a parameter because loadImage calls it before any workflow holds the image,
// when target() could still return the previous scan.
bool ScannerLoadTargetView::checkUncompressed(TargetImage* image)
{
    if (!image) {
        WorkFlow::showCriticalMessage(QStringLiteral("Internal error: Target image not defined."));
        return false;
    }
    if (!image->isCompressed())
        return true;
    // Each text gets its own arg before they are joined, so a path that contains %1 is not filled
    // with the application name.
    WorkFlow::showCriticalMessage(
        tr("%1 is a compressed TIFF image.\n\n").arg(image->imagePath)
        + tr("%1 does not support compressed TIFF images as they do not have sufficient data to be able to make good "
             "scanner profiles. Please re-scan your target, save as uncompressed TIFF and try again. ")
              .arg(QCoreApplication::applicationName()));
    return false;
}

// Turns the automatically found corners into crop marks and tries to read the patches. Anything
// other than four points, or a failed extraction, ends in the same place: marks removed, message
// shown, step not done.
void ScannerLoadTargetView::placeAutoCropPoints()
{
    TargetImage* image = target();
    if (image && image->cropPoints.size() == 4) {
        // Old marks go first, so that the scene given to extractPatches holds just the four new
        // ones.
        m_scene->removeOverlays();
        for (const QPoint& point : qAsConst(image->cropPoints))
            m_scene->addCropMark(QPointF(point), false);
        if (image->extractPatches(m_scene)) {
            showCropMessage(false);
            return;
        }
    }
    m_scene->removeOverlays();
    showCropMessage(true);
}

// The one place where a crop result becomes page state: the message is visible exactly when the
// step is reported as not done. With show true, the signal goes out only after the resolution
// advice has been closed.
void ScannerLoadTargetView::showCropMessage(bool show)
{
    m_form.lblAutoCropMessage->setText(
        tr("Could not set the crop marks automatically.\n\nPlease make sure that the loaded image looks like the one "
           "below, and then use the manual crop mark tools to identify the four corner crop marks."));
    m_form.messageWidget->setVisible(show);
    if (show)
        adviseResolution();
    emit sgWorkflowStepSetGreen(eWorkflowStep::scannerloadtargetform, !show);
}

void ScannerLoadTargetView::adviseResolution()
{
    TargetImage* image = target();
    if (!image) {
        WorkFlow::showCriticalMessage(QStringLiteral("Internal error: Target image not defined."));
        return;
    }
    double x = 0, y = 0;
    // A scan without a resolution gets no advice.
    if (!image->getResolution(x, y))
        return;
    // These two kinds get no advice; the hint text names the Swatchel targets as having no
    // resolution requirement.
    if (image->targetType() == 0 || image->targetType() == 1)
        return;
    const int recommended = image->recommendedResolution();
    // Advice is due if the axes differ or x is more than a tenth off. With 200 recommended, 190 by
    // 190 passes silently, while 150 by 150 or 200 by 300 brings the question up.
    if (!(x != y || x < 0.9 * recommended || x > 1.1 * recommended))
        return;
    // loadImage and onCropPointAdded come here under a wait cursor, which should not stay over a
    // dialog that wants a click. With no override cursor set, Qt does nothing here.
    QGuiApplication::restoreOverrideCursor();
    ConfirmationMessage question(tr("The loaded scan has a resolution of %1 ppi.\n\n").arg(x),
                                 tr("For best results with Auto Crop, a resolution of %1 ppi is recommended. If Auto Crop "
                                    "does not find the crop marks, you can set them manually")
                                     .arg(recommended),
                                 Utilities::getInstance()->mainWindow(), QMessageBox::Ok | QMessageBox::Cancel);
    // The answer is not used; both buttons just close the advice.
    question.exec();
}

// The old crop points belong to the picture before the turn, so the rotated picture is put into an
// emptied scene and the automatic crop runs again from the start.
void ScannerLoadTargetView::rotateImage(int degrees)
{
    TargetImage* image = target();
    if (!image)
        return;
    image->rotate(double(degrees));
    m_scene->clearScene();
    showPicture();
    resetZoom();
    on_btnAutoCrop_clicked();
}

void ScannerLoadTargetView::on_btnRotateClockwise_clicked()
{
    rotateImage(90);
}

void ScannerLoadTargetView::on_btnRotateAntiClockwise_clicked()
{
    rotateImage(-90);
}

void ScannerLoadTargetView::on_btnAutoCrop_clicked()
{
    resetZoom();
    qDebug() << "ScannerLoadTargetView::on_btnAutoCrop_clicked()";
    TargetImage* image = target();
    if (!image)
        return;
    // Cleared before the search, so that one which finds nothing cannot leave four old points for
    // placeAutoCropPoints to accept.
    image->clearCropPoints();
    image->autoCrop();
    placeAutoCropPoints();
}

// Works as a toggle: one press pushes the cross cursor onto Qt's override stack, the next pops it.
// The step counts as not done from the first press, even if no scan is loaded.
void ScannerLoadTargetView::on_btnManualCrop_clicked()
{
    emit sgWorkflowStepSetGreen(eWorkflowStep::scannerloadtargetform, false);
    if (!target())
        return;
    if (m_manualCrop) {
        QGuiApplication::restoreOverrideCursor();
        m_manualCrop = false;
    } else {
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        m_manualCrop = true;
    }
}

void ScannerLoadTargetView::on_btnEraseCrop_clicked()
{
    TargetImage* image = target();
    if (!image)
        return;
    m_scene->removeOverlays();
    m_scene->update(m_scene->sceneRect());
    image->clearCropPoints();
    // Forces the toggle called next into its leaving branch, so erasing always ends with manual
    // cropping off and the step not done.
    m_manualCrop = true;
    on_btnManualCrop_clicked();
}

void ScannerLoadTargetView::onEraseCropPoints()
{
    on_btnEraseCrop_clicked();
}

void ScannerLoadTargetView::onCropPointAdded()
{
    // Guarded: the extraction's warnings run an event loop, in which the
    // workflow holding the scan may be replaced.
    const QPointer<TargetImage> image = target();
    if (!image)
        return;
    QGuiApplication::restoreOverrideCursor();
    const OverrideCursor waitCursor(Qt::WaitCursor);
    // 2 has no case in the switch below, so a verdict left from an earlier extraction is not
    // reported again.
    image->grayRampStatus = 2;
    QList<QPoint> points;
    if (m_scene->cropPoints(points)) {
        // sortCropPoints writes into the image's own list, which therefore has to be empty first.
        image->clearCropPoints();
        image->sortCropPoints(points, image->cropPoints);
        if (image->extractPatches(m_scene)) {
            showCropMessage(false);
            return;
        }
        // The QPointer has become null if the scan was deleted during extraction; there is then no
        // image whose status could be read.
        if (!image)
            return;
        m_scene->removeOverlays();
        // Statuses 0, 1 and 3 each add a specific explanation; the general crop message below
        // follows in every case.
        switch (image->grayRampStatus) {
        case 0:
            WorkFlow::showCriticalMessage(tr("The loaded scan may be upside down or incorrectly cropped. Use the image "
                                             "rotation control to flip the image to the proper orientation and make "
                                             "sure the crop marks are placed properly."));
            break;
        case 1:
            WorkFlow::showCriticalMessage(tr("The loaded scan may be reversed or incorrectly cropped. If the image "
                                             "appears reversed, flip the target in the scanner, rescan the image and "
                                             "make sure the crop marks are placed properly."));
            break;
        case 3:
            WorkFlow::showCriticalMessage(tr("The gamma of the loaded scan may be too high or the scan may have been "
                                             "incorrectly cropped. Please check your scanner settings, rescan the image "
                                             "and make sure the crop marks are placed properly."));
            break;
        default:
            break;
        }
    }
    // Also reached when the scene yields no usable set of points. The marks then stay in place,
    // since removeOverlays runs only after a failed extraction.
    showCropMessage(true);
}

// Runs from the workflow's constructor as well as from loadImage, so it works on the page and the
// scene and does not ask target() for a scan.
void ScannerLoadTargetView::resetPage()
{
    showCropMessage(false);
    m_scene->resyncCropMarks();
    m_scene->removeOverlays();
    m_scene->clearScene();
    m_form.stackedWidget->setCurrentWidget(m_form.loadImagePage);
    resetZoom();
    // Must stay last: showCropMessage(false) above hides the message but also reports the load
    // step as done, and this loop takes that back.
    for (eWorkflowStep step : {eWorkflowStep::scannerloadtargetform, eWorkflowStep::scannerreferenceform,
                               eWorkflowStep::ScannerTarget, eWorkflowStep::IccScannerProfile})
        emit sgWorkflowStepSetGreen(step, false);
}
