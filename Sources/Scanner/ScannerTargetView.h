#pragma once

#include "ScannerTargetForm.h"
#include "TargetView.h"
#include "WorkflowTypes.h"

class ImageViewerScene;

// The crop page of the scanner workflow (step 55): the scan with its crop
// marks, the automatic crop and erasing the marks; its step signal says
// whether the target's patches were read.
class ScannerTargetView : public TargetView
{
    Q_OBJECT
public:
    explicit ScannerTargetView(QWidget* parent = nullptr);

    ScannerTargetForm& form() { return m_form; }
    void placeCropMarks();

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);

private slots:
    void on_manualCropButton_clicked();
    void on_autoCropButton_clicked();
    void on_eraseButton_clicked();
    void onCropPointAdded();
    void onAutoCropComplete();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ScannerTargetForm m_form;
    ImageViewerScene* m_scene = nullptr;
};
