#pragma once

#include "ScannerReferenceForm.h"
#include "TargetView.h"
#include "WorkflowTypes.h"

#include <QPoint>

class ImageViewerScene;

// The scanner workflow's reference page: the reference file of the loaded
// scan, what is known about it, and a close-up of the scan around the place
// where the target names itself (or the whole scan).
class ScannerReferenceView : public TargetView
{
    Q_OBJECT
public:
    explicit ScannerReferenceView(QWidget* parent = nullptr);
    ~ScannerReferenceView() override;

    void resetZoom();
    ScannerReferenceForm& form() { return m_form; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool isGreen);

private slots:
    void on_btnSelectReference_clicked();
    QPoint getFocusRectangleOrigin();
    void onUpdateView();
    void onResetZoom();
    void onResizeImage();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ScannerReferenceForm m_form;
    ImageViewerScene* m_scene = nullptr;
};
