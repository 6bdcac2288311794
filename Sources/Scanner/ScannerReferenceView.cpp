/*
 * Runs the page on which the user picks the reference file for the scanned target. A click on the
 * button asks for a file and hands it to the current workflow's reference model; onUpdateView then
 * shows what the model holds and reports whether the step is done. The picture part shows the scan
 * in a scene shared through TargetView, centred on a spot near the target's bottom edge if one is
 * known, otherwise fitted as a whole. The workflow is fetched anew in each method because it can
 * be replaced while the page lives on.
 */
#include "ScannerReferenceView.h"

#include "ImageViewerScene.h"
#include "PalimorSettings.h"
#include "ScanTargetGraphicsView.h"
#include "ScannerProfileWorkflow.h"
#include "TargetImage.h"
#include "WorkspaceUtilities.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

using ReferenceSetter = void (PalimorSettings::*)(const QString&);

// Where each target kind stores the reference file the user chose (the two
// reference charts store none).
const ReferenceSetter referenceSetters[16] = {
    nullptr,
    nullptr,
    &PalimorSettings::setQuorvaneReflectiveReferenceFile,
    &PalimorSettings::setQuorvaneTransmissiveReferenceFile,
    &PalimorSettings::setKodakReflectiveReferenceFile,
    &PalimorSettings::setKodak4x5TransmissiveReferenceFile,
    &PalimorSettings::setKodak35mmTransmissiveReferenceFile,
    &PalimorSettings::setSorrelReflectiveReferenceFile,
    &PalimorSettings::setSorrel4x5TransmissiveReferenceFile,
    &PalimorSettings::setSorrel35mmTransmissiveReferenceFile,
    &PalimorSettings::setLaserSoftReflectiveReferenceFile,
    &PalimorSettings::setLaserSoft4x5TransmissiveReferenceFile,
    &PalimorSettings::setLaserSoft35mmTransmissiveReferenceFile,
    &PalimorSettings::setHctReflectiveReferenceFile,
    &PalimorSettings::setHctTransmissiveReferenceFile,
    &PalimorSettings::setHct35mmTransmissiveReferenceFile,
};

// The place the close-up looks at: a fixed offset from a bottom crop point per kind.
QPoint referenceFocusOffset(int kind, const QPoint& bottomLeft, const QPoint& bottomRight, bool& found)
{
    // Scene coordinates grow downwards, so each offset leads to a point below the corner: for kind
    // 7 a bottom right corner at (2000, 3000) gives (1750, 3140). Kinds without an entry, such as
    // 0, 1, 8 and 9, give (0, 0), which onResizeImage takes to mean that there is no spot.
    found = true;
    switch (kind) {
    case 2:
    case 4: return bottomLeft + QPoint(-50, 130);
    case 3: return bottomLeft + QPoint(-35, 150);
    case 5: return bottomLeft + QPoint(-25, 150);
    case 6: return bottomLeft + QPoint(-20, 105);
    case 7: return bottomRight + QPoint(-250, 140);
    case 10: return bottomRight + QPoint(-450, 140);
    case 11:
    case 12: return bottomRight + QPoint(-400, 90);
    case 13:
    case 14:
    case 15: return bottomLeft + QPoint(-250, 140);
    default:
        found = false;
        return QPoint(0, 0);
    }
}

}

ScannerReferenceView::ScannerReferenceView(QWidget* parent)
    : TargetView(parent)
{
    m_form.setupUi(this);
    m_form.stackedWidget->setCurrentWidget(m_form.loadImagePage);
    m_scene = TargetView::sharedScene();
    initGraphicsView(m_scene, m_form.imgGraphicsView);
    // Zero lies in the middle and stands for the unzoomed view that onResetZoom returns to.
    m_form.zoomSlider->setRange(-24, 24);
    connect(m_form.imgGraphicsView, &ScanTargetGraphicsView::sgResizeImage, this, &ScannerReferenceView::onResizeImage);
    connect(m_form.zoomSlider, &QSlider::valueChanged, m_form.imgGraphicsView, &ScanTargetGraphicsView::onSliderValueChanged);
    // Lets a new workflow reset the zoom without knowing this page. The lambda holds a bare
    // pointer to the page, which is why the destructor has to clear the hook.
    ScannerProfileWorkflow::pageHooks().resetReferenceZoom = [this] { resetZoom(); };
}

// Without this a workflow created later could call into a deleted page.
ScannerReferenceView::~ScannerReferenceView()
{
    ScannerProfileWorkflow::pageHooks().resetReferenceZoom = nullptr;
}

void ScannerReferenceView::showEvent(QShowEvent* event)
{
    TargetView::showEvent(event);
    // The workflow's transform replaces the current one instead of being combined with it. It is
    // set before the update because centring keeps the scale, whereas fitting the whole picture
    // sets a new one.
    if (ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow())
        m_form.imgGraphicsView->setTransform(workflow->viewTransform, false);
    onUpdateView();
}

void ScannerReferenceView::resizeEvent(QResizeEvent* event)
{
    TargetView::resizeEvent(event);
    onResizeImage();
}

void ScannerReferenceView::onUpdateView()
{
    onResizeImage();
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    const int kind = workflow ? workflow->referenceModel().referenceKind : -1;
    // One comparison covers 0 and 1: a kind of -1 turns into a huge unsigned number and fails.
    // These two charts need no reference file, so the step is done without one and the button is
    // hidden.
    const bool chart = unsigned(kind) <= 1;
    const bool green = workflow && (chart || workflow->referenceModel().referenceLoaded);
    if (green) {
        const ScannerReferenceModel& reference = workflow->referenceModel();
        m_form.lblReferenceFileName->setText(QFileInfo(reference.referenceFilePath()).fileName());
        m_form.lblReferenceTargetType->setText(TargetImage::nameForType(kind));
        m_form.lblReferenceTargetName->setText(TargetImage::shortNameForType(kind));
        m_form.lblReferenceFileDate->setText(reference.referenceDescription);
    } else {
        m_form.lblReferenceFileName->setText(QStringLiteral("?"));
        m_form.lblReferenceTargetType->setText(QStringLiteral("?"));
        m_form.lblReferenceTargetName->setText(QString());
        m_form.lblReferenceFileDate->setText(QStringLiteral("?"));
    }
    m_form.btnSelectReference->setVisible(!chart);
    emit sgWorkflowStepSetGreen(eWorkflowStep::scannerreferenceform, green);
}

// Also called after each update and zoom reset, so it sets up page, mode and position from scratch
// each time; the scene is shared and may have been used differently since.
void ScannerReferenceView::onResizeImage()
{
    // With nothing in the scene the hint page is shown, and the image page is not touched.
    if (m_scene->items().isEmpty()) {
        m_form.stackedWidget->setCurrentWidget(m_form.loadImagePage);
        return;
    }
    m_form.stackedWidget->setCurrentWidget(m_form.imagePage);
    m_scene->setMode(1);
    const QPoint origin = getFocusRectangleOrigin();
    if (origin != QPoint(0, 0)) {
        ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
        const TargetImage* image = workflow ? workflow->targetImage() : nullptr;
        // The rectangle is drawn only if the spot comes from real crop points. Otherwise the
        // origin is just the picture's lower left corner, and the view is centred there without a
        // mark.
        if (image && image->cropPoints.size() == 4)
            m_scene->showRectangle(origin);
        m_form.imgGraphicsView->centerOn(origin);
        return;
    }
    const QRect picture = m_scene->imageRect();
    // QRect::right() is left + width - 1, so 1 is added to get the full size: a picture 100 wide
    // starting at 0 has right 99, and 99 - 0 + 1 = 100.
    m_form.imgGraphicsView->fitInView(QRectF(picture.left(), picture.top(), picture.right() - picture.left() + 1,
                                             picture.bottom() - picture.top() + 1),
                                      Qt::KeepAspectRatio);
}

// Three outcomes: (0, 0) without an image or pixmap, the lower left corner (0, height) while the
// four crop points are missing, otherwise the spot for the target's kind. The found flag is not
// needed here, as an unknown kind yields (0, 0) as well.
QPoint ScannerReferenceView::getFocusRectangleOrigin()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    const TargetImage* image = workflow ? workflow->targetImage() : nullptr;
    if (!image)
        return QPoint(0, 0);
    if (image->cropPoints.size() != 4)
        return QPoint(0, image->pixmap ? image->pixmap->height() : 0);
    bool found = false;
    return referenceFocusOffset(image->targetType(), image->cropPoints.at(2), image->cropPoints.at(3), found);
}

void ScannerReferenceView::onResetZoom()
{
    // Cleared directly because the slider emits valueChanged only when its value really changes,
    // so a slider already at 0 would not reset the level.
    m_form.imgGraphicsView->zoomLevel = 0;
    m_form.zoomSlider->setValue(0);
    onResizeImage();
}

void ScannerReferenceView::resetZoom()
{
    onResetZoom();
}

void ScannerReferenceView::on_btnSelectReference_clicked()
{
    // Guarded: the workflow may be replaced while the dialog is open; a
    // replaced one is left alone.
    const QPointer<ScannerProfileWorkflow> workflow = WorkFlow::getScannerProfileWorkflow();
    TargetImage* image = workflow ? workflow->targetImage() : nullptr;
    if (!image) {
        WorkFlow::showCriticalMessage(QStringLiteral("You must first load a scanned target image on the Load Target page."));
        return;
    }
    // Taken from the scan before the dialog opens. It selects the start folder and file filter
    // here and the settings entry afterwards.
    const int kind = image->targetType();
    // The kind's folder is made by nobody; until it exists the dialog starts
    // in the folder of all reference files (a missing folder would be taken
    // for a file name that cannot be found).
    QString folder = WorkspaceUtilities::scannerReferenceFolder(kind);
    if (!QFileInfo(folder).isDir())
        folder = WorkspaceUtilities::scannerReferenceFolder(-1);
    const QString path = QFileDialog::getOpenFileName(this, tr("Select reference file"), folder,
                                                      WorkspaceUtilities::scannerReferenceFileFilter(kind));
    if (path.isEmpty() || !workflow)
        return;
    QString error;
    const bool loaded = workflow->referenceModel().load(path, error);
    if (loaded) {
        // Saves the path the user chose, not the unpacked or converted copy the model may have
        // read. The range check guards the table of 16 entries, and the null check skips kinds 0
        // and 1.
        if (kind >= 0 && kind < 16 && referenceSetters[kind])
            (PalimorSettings::instance()->*referenceSetters[kind])(path);
        // load has stored the file's own kind, which may differ from the scan's, for example 12
        // for a scan of kind 11. From here on the scan's kind counts.
        workflow->referenceModel().referenceKind = kind;
    } else {
        WorkFlow::showWarningMessage(error);
    }
    onUpdateView();
    emit sgWorkflowStepSetGreen(eWorkflowStep::scannerreferenceform, loaded);
}
