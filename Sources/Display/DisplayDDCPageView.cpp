/*
 * Shows the progress of an automatic display adjustment that the page model runs. Calling start
 * resets the widgets, registers this page as the receiver of progress and starts the model, whose
 * signals then choose the patch colour and the texts. Steps and progress values may arrive on
 * another thread and are passed to the page's own thread before they touch a widget. A run ends by
 * completion, by error, by going back or by closing, and each of these hides the page through
 * endRun.
 */
#include "DisplayDDCPageView.h"

#include "Customization.h"
#include "DisplayDDCPageModel.h"
#include "GuidedPageSupport.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "RgbColorValue.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace DDCPageViewLocal {

constexpr int WideDesktop = 2000;

void blackBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    // A child widget does not paint its palette's window colour by itself, so automatic filling
    // must be on for the black to show.
    widget->setAutoFillBackground(true);
}

}

DisplayDDCPageView::DisplayDDCPageView(DisplayDDCPageModel* model, QWidget* parent)
    : BaseDeviceView(nullptr, std::string(), parent)
    , m_model(model)
    , m_patchView(new ScreenPatchesPainter(this))
    , m_infoLabel(new QLabel(this))
    , m_progressBar(new QProgressBar(this))
    , m_stepLabel(new QLabel(this))
{
    setPatchPainter(m_patchView);
    buildPage();
    connect(m_model, &DisplayDDCPageModel::sgDisplayPatchForDDC, this, &DisplayDDCPageView::onDisplayPatchForDDC);
    connect(m_model, &DisplayDDCPageModel::sgCalibrationDone, this, &DisplayDDCPageView::onCalibrationDone);
    // An error is handled like a click on Previous: the page closes and goes back without
    // reporting a calibration result.
    connect(m_model, &DisplayDDCPageModel::sgDDCError, this, &DisplayDDCPageView::onPreviousPageClicked);
    connect(m_model, &DisplayDDCPageModel::sgIsAppleDisplay, this, &DisplayDDCPageView::onIsAppleDisplay);
    connect(m_model, &DisplayDDCPageModel::sgDisplayHasInternalLUTs, this, &DisplayDDCPageView::onDisplayHasInternalLUTs);
    connect(m_model, &DisplayDDCPageModel::sgDisplayColor, this, &DisplayDDCPageView::onDisplayColor);
}

void DisplayDDCPageView::buildPage()
{
    applyFullScreenForm();
    GuidedPageSupport::colorText(m_infoLabel);
    m_infoLabel->setText(tr("Checking for Automatic Display Control..."));
    m_progressBar->setMaximumWidth(400);
    m_progressBar->hide();
    GuidedPageSupport::colorText(m_stepLabel);
    if (enlargesFont(QApplication::desktop()->width())) {
        QFont larger = m_infoLabel->font();
        larger.setPointSizeF(larger.pointSizeF() + 2);
        m_infoLabel->setFont(larger);
        m_stepLabel->setFont(larger);
    }
    DDCPageViewLocal::blackBackground(this);
    auto* panel = new QWidget(this);
    DDCPageViewLocal::blackBackground(panel);
    panel->setContentsMargins(0, 0, 0, 25);
    auto* infoRow = new QHBoxLayout();
    infoRow->setSpacing(0);
    infoRow->addSpacing(20);
    // The empty widgets to the left and right balance each other and keep the text in the middle
    // of the row.
    infoRow->addWidget(new QWidget(panel));
    infoRow->addWidget(m_infoLabel);
    infoRow->addWidget(new QWidget(panel));
    infoRow->addSpacing(20);
    auto* stepRow = new QHBoxLayout();
    stepRow->setSpacing(0);
    stepRow->addSpacing(20);
    stepRow->addWidget(new QWidget(panel));
    stepRow->addWidget(m_stepLabel);
    stepRow->addSpacing(10);
    stepRow->addWidget(m_progressBar);
    stepRow->addWidget(new QWidget(panel));
    stepRow->addSpacing(20);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addSpacing(10);
    panelLayout->addLayout(infoRow);
    panelLayout->addSpacing(10);
    panelLayout->addLayout(stepRow);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Only the patch area has a stretch factor, so it takes the height that the text panel does
    // not need.
    page->addWidget(m_patchView, 1);
    page->addWidget(panel, 0);
}

bool DisplayDDCPageView::enlargesFont(int desktopWidth)
{
    // The limit itself does not count as wide: 2000 pixels keeps the normal font, 2001 enlarges it
    // by two points.
    return desktopWidth > DDCPageViewLocal::WideDesktop;
}

void DisplayDDCPageView::start()
{
    OverrideCursor waiting(Qt::WaitCursor);
    setGeometry(Utilities::getInstance()->mainScreenGeometry());
    showFullScreen();
    show();
    m_infoLabel->setText(tr("Checking for Automatic Display Control..."));
    // White fills the patch area until the model asks for another colour.
    onDisplayPatchForDDC(255, 255, 255);
    // The pointer would otherwise lie over the patch being measured; hideEvent brings the arrow
    // back.
    setCursor(Qt::BlankCursor);
    m_progressBar->hide();
    m_progressBar->reset();
    m_progressBar->setRange(0, Customization::getInstance()->calibrationProgressSteps());
    m_stepLabel->hide();
    // The page is registered before the model starts, so that even the first reported step finds
    // its receiver.
    m_model->setCalibrationView(this);
    m_model->start();
}

void DisplayDDCPageView::setStep(int code)
{
    // A code that is reported again must not raise the step number, so each code counts once.
    if (m_stepsSeen.contains(code))
        return;
    m_stepsSeen.append(code);
    // Code 1, the contrast step, adds a sixth step. Codes 2, 3, 5 show code 5 as step 3 of 5,
    // while 1, 2, 3, 5 show it as step 4 of 6.
    m_totalSteps = m_stepsSeen.contains(1) ? 6 : 5;
    if (m_stepLabel->isHidden()) {
        m_stepLabel->setText(QString());
        m_stepLabel->show();
    }
    QString text;
    switch (code) {
    case 1:
        text = tr("[Step %1 of %2] Setting optimum contrast...");
        break;
    case 2:
        text = tr("[Step %1 of %2] Setting target luminance...");
        // The bar stays away during the luminance step until setProgress receives a value and
        // shows it again.
        m_progressBar->hide();
        break;
    case 3:
        text = tr("[Step %1 of %2] Measuring calibration patches...");
        break;
    case 5:
        text = tr("[Step %1 of %2] Building color transform...");
        break;
    case 6:
        text = tr("[Step %1 of %2] Loading input data tables...");
        break;
    case 8:
        text = tr("[Step %1 of %2] Loading output data tables...");
        break;
    default:
        // An unknown code such as 4 returns before the counter is raised, so the numbering of the
        // known steps keeps no gap.
        return;
    }
    ++m_stepCounter;
    m_stepLabel->setText(text.arg(m_stepCounter).arg(m_totalSteps));
}

void DisplayDDCPageView::showCalibrationStep(int status)
{
    // Widgets may only be used on their own thread. The automatic connection calls setStep
    // directly on that thread and queues the call from any other. The method is looked up by name
    // at run time, so it must stay invokable and keep its int parameter.
    QMetaObject::invokeMethod(this, "setStep", Qt::AutoConnection, Q_ARG(int, status));
}

void DisplayDDCPageView::setCalibrationProgress(int value)
{
    QMetaObject::invokeMethod(this, "setProgress", Qt::AutoConnection, Q_ARG(int, value));
}

void DisplayDDCPageView::setProgress(int value)
{
    if (m_progressBar->isHidden())
        m_progressBar->show();
    m_progressBar->setValue(value);
}

void DisplayDDCPageView::onDisplayPatchForDDC(int red, int green, int blue)
{
    showPatchColor(QColor(red, green, blue, 255));
    Logger::displayInfo(QStringLiteral("onDisplayPatchForDDC: Done painting %1  %2  %3").arg(red).arg(green).arg(blue));
}

void DisplayDDCPageView::onDisplayColor(Quvx::RgbColorValue& rgbColorValue)
{
    // The casts cut off fractions instead of rounding: 127.9 is painted as 127.
    onDisplayPatchForDDC(int(rgbColorValue.coordinates().value(0)), int(rgbColorValue.coordinates().value(1)),
                         int(rgbColorValue.coordinates().value(2)));
}

void DisplayDDCPageView::onIsAppleDisplay(bool isApple, bool isContrastSupported)
{
    // The Apple text takes precedence, whatever is reported about contrast support.
    if (isApple)
        m_infoLabel->setText(tr("Quorvane PQJ (Automatic Display Control) is now optimizing the luminance of your display."));
    else if (isContrastSupported)
        m_infoLabel->setText(tr("Quorvane PQJ (Automatic Display Control) is now optimizing the contrast, color "
                                "temperature and luminance of your display."));
    else
        m_infoLabel->setText(tr("Quorvane PQJ (Automatic Display Control) is now optimizing the color temperature and "
                                "luminance of your display."));
}

void DisplayDDCPageView::onDisplayHasInternalLUTs(bool) {}

void DisplayDDCPageView::endRun()
{
    hide();
    m_progressBar->hide();
    m_stepLabel->hide();
}

void DisplayDDCPageView::onCalibrationDone(eCalibrationResult calResult, int statusCode)
{
    endRun();
    // The counters are cleared before the signal, so a receiver that starts another run straight
    // away counts from step 1 again.
    m_stepsSeen.clear();
    m_stepCounter = 0;
    emit sgCalibrationDone(calResult, statusCode);
}

void DisplayDDCPageView::onPreviousPageClicked()
{
    endRun();
    emit sgChangePage(PageActionPrevious);
}

void DisplayDDCPageView::paintEvent(QPaintEvent*)
{
    m_patchView->setStartPainting(true);
    m_patchView->setColorToDraw(patchColor());
    m_patchView->drawOverlay(this, patchColor(), 0, m_overlay);
}

void DisplayDDCPageView::closeEvent(QCloseEvent* event)
{
    // Only a successful cancel ends the run and goes back; the close event itself is accepted in
    // either case.
    if (m_model->cancel()) {
        endRun();
        m_stepsSeen.clear();
        m_stepCounter = 0;
        emit sgChangePage(PageActionPrevious);
    }
    event->accept();
}

void DisplayDDCPageView::hideEvent(QHideEvent* event)
{
    setCursor(Qt::ArrowCursor);
    BaseDeviceView::hideEvent(event);
}
