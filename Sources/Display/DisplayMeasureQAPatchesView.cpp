/*
 * Runs a full-screen measuring page as a loop of timers and instrument callbacks. startPage()
 * prepares the model and starts a delay, after which onMeasureNextPatch() shows the first colour
 * and arms the measure timer, whose timeout calls measure(). A reading that comes back in
 * measurementsReceived() goes to the model, and the model's answer decides whether the next colour
 * is shown and the timer armed again, or the run is closed. m_ended is the gate these steps share:
 * once it is set, no further patch is shown and no reading is stored.
 */
#include "DisplayMeasureQAPatchesView.h"

#include "Customization.h"
#include "DeviceController.h"
#include "DisplayMeasureQAPatchesModel.h"
#include "DisplayPatchTiming.h"
#include "MeasuredColorValue.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace QAPatchesViewLocal {

constexpr int FirstPatchDelayMs = 1000;
constexpr int MeasureDelayMs = 250;
constexpr int CursorHideMs = 2000;
constexpr int WideDesktop = 2000;

}

DisplayMeasureQAPatchesView::DisplayMeasureQAPatchesView(DisplayMeasureQAPatchesModel* model, ScreenPatchesPainter*,
                                                         const std::string& deviceName, QWidget* parent)
    : BaseDeviceView(nullptr, deviceName, parent)
    , m_model(model)
{
    buildForm();
    connect(m_cancelButton, &QPushButton::clicked, this, &DisplayMeasureQAPatchesView::cancelProcess);
    connect(m_model, &DisplayMeasureQAPatchesModel::sgStatusMessage, this, &DisplayMeasureQAPatchesView::onStatusMessage);
    connect(&m_cursorTimer, &QTimer::timeout, this, &DisplayMeasureQAPatchesView::hideCursor);
    // Single shot, like the two timers below: one start gives one timeout, so the next measure
    // waits until the reading before it has been handled.
    m_cursorTimer.setSingleShot(true);
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &DisplayMeasureQAPatchesView::onMeasureNextPatch);
    m_measureTimer.setSingleShot(true);
    connect(&m_measureTimer, &QTimer::timeout, this, &DisplayMeasureQAPatchesView::onDelayedMeasureNextPatch);
}

void DisplayMeasureQAPatchesView::buildForm()
{
    m_ownPainter = new ScreenPatchesPainter(this);
    setPatchPainter(m_ownPainter);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    auto* bar = new QWidget(this);
    bar->setPalette(black);
    bar->setAutoFillBackground(true);
    m_cancelButton = new QPushButton(tr("Cancel"), bar);
    m_statusLabel = new QLabel(bar);
    QPalette white = m_statusLabel->palette();
    // Qt picks the colour group by the widget's state, so all three are set; otherwise the text
    // could lose its white when the window is inactive or the label disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        white.setColor(group, QPalette::WindowText, Qt::white);
    m_statusLabel->setPalette(white);
    // On a virtual desktop this is the width of all screens together: two of 1920 pixels side by
    // side give 3840 and so the larger font.
    if (QApplication::desktop()->width() > QAPatchesViewLocal::WideDesktop) {
        QFont font = m_cancelButton->font();
        font.setPointSize(font.pointSize() + 2);
        m_cancelButton->setFont(font);
        m_statusLabel->setFont(font);
    }
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addSpacing(20);
    row->addWidget(new QWidget(bar));
    row->addWidget(m_cancelButton);
    row->addSpacerItem(new QSpacerItem(50, 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
    row->addWidget(m_statusLabel);
    row->addSpacing(20);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addLayout(row);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The stretch of 1 gives the painter all spare height, while the bar keeps the height its
    // contents need.
    page->addWidget(m_ownPainter, 1);
    page->addWidget(bar, 0);
}

void DisplayMeasureQAPatchesView::startPage()
{
    m_cancelButton->setText(tr("Cancel"));
    m_cancelButton->setEnabled(true);
    applyFullScreenForm();
    setAutoFillBackground(true);
    m_displayIndex = m_model->displayIndex();
    setGeometry(Utilities::getInstance()->mainScreenGeometry());
    setMouseTracking(true);
    show();
    // The model needs its fresh patches before the start timer fires, since onMeasureNextPatch()
    // asks it for the first colour.
    m_model->onPageShown();
    // A measure the last run left pending is not this run's.
    m_measureTimer.stop();
    m_ended = false;
    m_startTimer.start(DisplayPatchTiming::scaled(QAPatchesViewLocal::FirstPatchDelayMs));
}

void DisplayMeasureQAPatchesView::onMeasureNextPatch()
{
    if (m_ended)
        return;
    setCursor(Qt::BlankCursor);
    showPatchColor(m_model->nextPatchColor());
    measureLater();
}

void DisplayMeasureQAPatchesView::measureLater()
{
    // The run ended while the patch settled (the instrument lost, Cancel).
    if (m_ended)
        return;
    m_measureTimer.start(DisplayPatchTiming::scaled(QAPatchesViewLocal::MeasureDelayMs));
}

void DisplayMeasureQAPatchesView::onDelayedMeasureNextPatch()
{
    measure();
}

void DisplayMeasureQAPatchesView::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                       const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    if (!controller || measurements.empty() || m_ended)
        return;
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    if (!processMeasurements(measurements.front(), measured))
        return;
    const bool more = m_model->addMeasurement(measured);
    // Cancelled while the model's message was up: the run has ended already.
    if (m_ended)
        return;
    if (more) {
        showPatchColor(m_model->nextPatchColor());
        measureLater();
        return;
    }
    // Set before the page hides and the end is reported, so a reading that arrives during these
    // calls is ignored. The model finishes first, so receivers of sgMeasurementsDone find the
    // record already settled.
    m_ended = true;
    hidePage();
    m_model->finishMeasurements(true);
    emit sgMeasurementsDone(true);
}

void DisplayMeasureQAPatchesView::cancelProcess()
{
    // The flag goes up before anything else, so that a reading still on its way from the
    // instrument is dropped by measurementsReceived().
    m_ended = true;
    m_startTimer.stop();
    m_statusLabel->clear();
    m_cancelButton->setText(tr("Canceling...."));
    m_cancelButton->setEnabled(false);
    m_cursorTimer.stop();
    setCursor(Qt::ArrowCursor);
    hidePage();
    m_model->finishMeasurements(false);
    emit sgMeasurementsDone(false);
}

void DisplayMeasureQAPatchesView::stepChanged(QuorvaneDevice::DeviceController* controller,
                                              QuorvaneDevice::DeviceControllerStep step)
{
    if (!controller)
        return;
    if (step == QuorvaneDevice::NoDevice || step == QuorvaneDevice::Error) {
        abortToPreviousPage();
        emit sgMeasurementsDone(false);
    } else if (step == QuorvaneDevice::Ready) {
        controller->update();
    }
}

void DisplayMeasureQAPatchesView::beforePageChange()
{
    cancelProcess();
}

void DisplayMeasureQAPatchesView::afterPageChange()
{
    hidePage();
}

void DisplayMeasureQAPatchesView::hidePage()
{
    m_ownPainter->setStartPainting(false);
    m_statusLabel->clear();
    hide();
}

void DisplayMeasureQAPatchesView::paintEvent(QPaintEvent*)
{
    // Colour and start flag are set at every repaint, because hidePage() switches the painter off
    // and the patch may have changed since the last paint.
    m_ownPainter->setColorToDraw(patchColor());
    m_ownPainter->setStartPainting(true);
    m_ownPainter->drawOverlay(this, patchColor(), m_displayIndex, Customization::getInstance()->drawsPatchOverlay());
}

void DisplayMeasureQAPatchesView::mouseMoveEvent(QMouseEvent*)
{
    // Each move restarts the wait, so the arrow stays while the mouse moves and goes 2000 ms after
    // the last move.
    m_cursorTimer.stop();
    setCursor(Qt::ArrowCursor);
    m_cursorTimer.start(QAPatchesViewLocal::CursorHideMs);
}

void DisplayMeasureQAPatchesView::hideCursor()
{
    setCursor(Qt::BlankCursor);
}

void DisplayMeasureQAPatchesView::onStatusMessage(const QString& message)
{
    m_statusLabel->setText(message);
}
