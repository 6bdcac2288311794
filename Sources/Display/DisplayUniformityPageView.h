#pragma once

#include "BaseDeviceView.h"
#include "DisplayUniformityPageModel.h"
#include "WorkflowTypes.h"

#include <QImage>
#include <QList>
#include <QMap>

class DisplayMeasureTestPatchesModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;

// The full-screen uniformity grid page: divides the screen into the grid of
// the uniformity record, asks for the instrument on one cell after the
// other, paints and measures each of the cell's reference greys there and
// writes the values measured so far into the other cells. In display
// profiling with a correction grid it then starts the uniformity correction.
// The instrument variants supply the target picture and their particulars.
class DisplayUniformityPageView : public BaseDeviceView
{
    Q_OBJECT
public:
    DisplayUniformityPageView(DisplayUniformityPageModel* model, ScreenPatchesPainter* painter,
                              const std::string& deviceName, QWidget* parent);
    ~DisplayUniformityPageView() override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    // Mode changes do not end this page.
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    // The page stack's start.
    void clearMeasureFlags(ePageAction action) override;

    virtual void showPage();
    virtual void hidePage();
    virtual void setupTexts();
    // The picture drawn in the cell that waits for the instrument.
    virtual QImage targetImage() = 0;
    virtual void setupTitle();
    virtual void setInstructionText();
    // The message that asks to rest the instrument on the display; null here.
    virtual ConfirmationMessage* confirmationMessage();
    virtual void returnToStart();

    // The profiling run's test-patch model, whose correction choice decides
    // the end of the grid; not owned.
    void setTestPatchesModel(DisplayMeasureTestPatchesModel* model) { m_testPatchesModel = model; }

    DisplayUniformityPageModel* model() const { return m_model; }
    MonitorCalibrationIndicatorWindow* indicatorWindow() const { return m_panel; }
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QLabel* instructionLabel() const { return m_instructionLabel; }
    QLabel* detectionLabel() const { return m_detectionLabel; }
    const QList<UniformityCellRect>& cellRects() const { return m_cells; }
    const QMap<int, Quvx::Patch>& currentCell() const { return m_currentCell; }
    int cellIndex() const { return m_cellIndex; }
    int levelIndex() const { return m_levelIndex; }
    bool isMeasuring() const { return m_measuring; }
    bool greyFill() const { return m_greyFill; }

    // Cells of an n x n grid on a page of the size, row by row; the pixels
    // left over at the right and bottom belong to no cell.
    static QList<UniformityCellRect> layoutCells(const QSize& page, int n);
    // Serpentine by rows, then the cells under the panel's home corner last.
    static QList<UniformityCellRect> orderCells(const QList<UniformityCellRect>& cells, int n, const QRect& panel);

signals:
    void sgChangePage(ePageAction pageAction, eWorkflowType workflowType);
    void sgUniformityCorrectionStart();
    void sgUniformityCorrectionComplete(bool status);
    void sgShowMessage(QString msg);
    void sgHideMessage();

public slots:
    void showNextPatch();
    void onMeasurementReceived();
    virtual void onDelayedMeasureNextPatch();
    void showUniformityMessage(bool show);

protected slots:
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawCellTexts(QPainter& painter, const Quvx::PatchLocation& current);
    void placePanel();
    void setGreyFill(bool on) { m_greyFill = on; }

private:
    void setupPage();
    void createLabels();
    void buildCells();
    void startCell(bool advance, bool measureLater);
    void waitForNext();
    void remeasureCell();
    static eWorkflowType currentWorkflowType();

    DisplayUniformityPageModel* m_model;
    MonitorCalibrationIndicatorWindow* m_panel;
    QLabel* m_pictureLabel;
    QLabel* m_instructionLabel = nullptr;
    QLabel* m_detectionLabel = nullptr;
    DisplayMeasureTestPatchesModel* m_testPatchesModel = nullptr;
    bool m_greyFill = false;
    QList<UniformityCellRect> m_cells;
    QMap<int, Quvx::Patch> m_currentCell;
    int m_cellIndex = 0;
    int m_levelIndex = 0;
    int m_displayIndex = 0;
    bool m_measuring = false;
    // The instruction label says why the cell's readings were refused.
    bool m_refusalShown = false;
};
