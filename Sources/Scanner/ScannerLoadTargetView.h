#pragma once

#include "ScannerLoadTargetForm.h"
#include "TargetView.h"
#include "WorkflowTypes.h"

class HeadsUpHelpWidget;
class ImageViewerScene;
class TargetImage;

// The first page of the scanner workflow: the target kind, the scan (loaded
// through the open dialog or dropped), quarter turns, and the four crop points,
// found automatically or set by hand as crop marks. It makes the target image
// for the scan and kind, gives it to a new scanner workflow, reads its patches
// and reports through its step signal whether the step is done.
class ScannerLoadTargetView : public TargetView
{
    Q_OBJECT
public:
    explicit ScannerLoadTargetView(QWidget* parent = nullptr);
    ~ScannerLoadTargetView() override;

    // Empties the page: no scan, no crop message, every scanner step not done.
    void resetPage();
    virtual void showHint();

    ScannerLoadTargetForm& form() { return m_form; }
    HeadsUpHelpWidget* hint() const { return m_hint; }
    int targetKind() const { return m_targetKind; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool isGreen);

private slots:
    void on_cbTargetType_activated(int index);
    void on_btnRotateClockwise_clicked();
    void on_btnRotateAntiClockwise_clicked();
    void on_btnAutoCrop_clicked();
    void on_btnManualCrop_clicked();
    void on_btnEraseCrop_clicked();
    void onCropPointAdded();
    void onEraseCropPoints();
    void onResizeImage();
    void promptAndLoadImage();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void initPage();
    void fillTargetTypes();
    void showTargetPicture(int kind);
    bool confirmTargetReset();
    void loadImage(const QString& path);
    bool checkUncompressed(TargetImage* image);
    void placeAutoCropPoints();
    void showCropMessage(bool show);
    void adviseResolution();
    void rotateImage(int degrees);
    void resetZoom();
    void showPicture();
    TargetImage* target() const;

    ScannerLoadTargetForm m_form;
    ImageViewerScene* m_scene = nullptr;
    HeadsUpHelpWidget* m_hint = nullptr;
    bool m_showHint = false;
    int m_showCount = 0;
    int m_targetKind = 2;
    bool m_manualCrop = false;
};
