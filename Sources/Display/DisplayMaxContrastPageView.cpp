/*
 * Covers the main screen in black and puts an indicator window with the instruction on top.
 * clearMeasureFlags() either passes the page change straight on, when the model does not require
 * the page, or shows both windows. The indicator's Previous and Next signals then reach the slots,
 * which emit sgChangePage and hide both windows again.
 */
#include "DisplayMaxContrastPageView.h"

#include "DisplayMaxContrastPageModel.h"
#include "DisplayMeasurePatchesUtility.h"
#include "GuidedPageSupport.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "Utilities.h"

#include <QLabel>

DisplayMaxContrastPageView::DisplayMaxContrastPageView(DisplayMaxContrastPageModel* model, QWidget* parent)
    : BaseDeviceView(nullptr, std::string(), parent)
    , m_model(model)
    , m_indicator(new MonitorCalibrationIndicatorWindow(this))
    , m_instructionLabel(
          new QLabel(tr("Set the contrast of your display to its maximum using your display's control panel."), m_indicator))
{
    // Stays hidden until clearMeasureFlags() finds that the page is required.
    hide();
    m_indicator->setTitle(tr("Profile My Display"));
    m_indicator->setTask(DisplayMeasurePatchesUtility::getInstance()->taskCaption(tr("Contrast")));
    m_instructionLabel->setWordWrap(true);
    GuidedPageSupport::colorText(m_instructionLabel);
    m_indicator->addWidget(m_instructionLabel);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayMaxContrastPageView::onPreviousPageClicked);
    connect(m_indicator, &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayMaxContrastPageView::onNextPageClicked);
}

DisplayMaxContrastPageView::~DisplayMaxContrastPageView()
{
    delete m_indicator;
}

void DisplayMaxContrastPageView::clearMeasureFlags(ePageAction action)
{
    if (!m_model->isPageRequired()) {
        // The same action goes on, so an unneeded page is passed over going back as well as going
        // forward.
        emit sgChangePage(action);
        return;
    }
    BaseDeviceView::clearMeasureFlags(action);
    setWindowState(Qt::WindowFullScreen);
    setGeometry(Utilities::getInstance()->mainScreenGeometry());
    DisplayMeasurePatchesUtility* pictures = DisplayMeasurePatchesUtility::getInstance();
    pictures->placeIndicatorWindow(m_indicator, m_model->displayIndex(), true);
    m_indicator->setImage(pictures->monitorPicture());
    m_indicator->setPreviousEnabled(true);
    m_indicator->setNextEnabled(true);
    show();
    m_indicator->show();
    activateWindow();
    // Activated and raised after the page itself, which fills the screen and could otherwise cover
    // the instruction.
    m_indicator->activateWindow();
    m_indicator->raise();
}

void DisplayMaxContrastPageView::onNextPageClicked()
{
    // Emitted before hiding, so a directly connected receiver runs while this page is still
    // visible.
    emit sgChangePage(PageActionNext);
    hidePage();
}

void DisplayMaxContrastPageView::onPreviousPageClicked()
{
    emit sgChangePage(PageActionPrevious);
    hidePage();
}

void DisplayMaxContrastPageView::hidePage()
{
    hide();
    m_indicator->close();
}
