/*
 * Runs the crop page: it shows the scan in the shared scene, gets four crop marks by detection or
 * by hand and reports whether the patches could be read. Detected corners go through
 * placeCropMarks and hand-placed ones through onCropPointAdded; both end in extractPatches, whose
 * result is sent as the state of the step. The target image is fetched from the workflow for each
 * action and may be null.
 */
#include "ScannerTargetView.h"

#include "ImageViewerScene.h"
#include "ScanTargetGraphicsView.h"
#include "ScannerProfileWorkflow.h"
#include "TargetImage.h"

#include <QStackedWidget>

namespace {

TargetImage* croppedTarget()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    return workflow ? workflow->targetImage() : nullptr;
}

}

ScannerTargetView::ScannerTargetView(QWidget* parent)
    : TargetView(parent)
{
    m_form.setupUi(this);
    m_form.stackedWidget->setCurrentWidget(m_form.loadImagePage);
    m_scene = TargetView::sharedScene();
    initGraphicsView(m_scene, m_form.imgGraphicsView);
}

void ScannerTargetView::showEvent(QShowEvent* event)
{
    TargetView::showEvent(event);
    // An empty scene means no scan is loaded, so there is nothing to fit or crop.
    if (m_scene->items().isEmpty()) {
        m_form.stackedWidget->setCurrentWidget(m_form.loadImagePage);
        return;
    }
    m_form.stackedWidget->setCurrentWidget(m_form.imagePage);
    m_scene->setMode(2);
    if (ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow())
        m_form.imgGraphicsView->setTransform(workflow->viewTransform, false);
    // fitInView replaces the scale of the stored transform but keeps its rotation, so the order of
    // the two calls matters.
    m_form.imgGraphicsView->fitInView(QRectF(m_scene->imageRect()), Qt::KeepAspectRatio);
    TargetImage* image = croppedTarget();
    // Four existing corners are kept; any other count starts a new detection, also after the marks
    // were erased.
    if (image && image->cropPoints.size() != 4) {
        image->clearCropPoints();
        image->autoCrop();
    }
    placeCropMarks();
}

void ScannerTargetView::resizeEvent(QResizeEvent* event)
{
    TargetView::resizeEvent(event);
    resizeImage(m_scene, m_form.imgGraphicsView);
}

void ScannerTargetView::placeCropMarks()
{
    TargetImage* image = croppedTarget();
    if (image && image->cropPoints.size() == 4) {
        // Old marks go first, and the new ones must be in the scene before extractPatches, which
        // reads the corners from its crop mark items.
        m_scene->removeOverlays();
        for (const QPoint& point : qAsConst(image->cropPoints))
            m_scene->addCropMark(QPointF(point), false);
        emit sgWorkflowStepSetGreen(eWorkflowStep::ScannerTarget, image->extractPatches(m_scene));
        return;
    }
    WorkFlow::showWarningMessage(tr("Failed to automatically detect and mark the crop marks, Please mark each crop mark "
                                    "manually by moving the mouse cross-hair over it and clicking the mouse button."));
}

void ScannerTargetView::on_autoCropButton_clicked()
{
    TargetImage* image = croppedTarget();
    if (!image)
        return;
    image->clearCropPoints();
    image->autoCrop();
    placeCropMarks();
}

void ScannerTargetView::on_manualCropButton_clicked()
{
    if (croppedTarget())
        setCursor(Qt::CrossCursor);
}

void ScannerTargetView::on_eraseButton_clicked()
{
    TargetImage* image = croppedTarget();
    if (!image)
        return;
    m_scene->removeOverlays();
    m_scene->update(m_scene->sceneRect());
    image->clearCropPoints();
    setCursor(Qt::CrossCursor);
}

void ScannerTargetView::onCropPointAdded()
{
    setCursor(Qt::ArrowCursor);
    QList<QPoint> points;
    bool green = false;
    TargetImage* image = croppedTarget();
    if (m_scene->cropPoints(points) && image) {
        image->clearCropPoints();
        // The return value can be ignored: extractPatches checks the corners again and returns
        // false if sorting left none.
        image->sortCropPoints(points, image->cropPoints);
        green = image->extractPatches(m_scene);
    }
    emit sgWorkflowStepSetGreen(eWorkflowStep::ScannerTarget, green);
}

void ScannerTargetView::onAutoCropComplete()
{
    placeCropMarks();
}
