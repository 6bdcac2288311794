// The main window's full-screen measuring: the display device factory and
// the one page stack that the display, QA and uniformity measurement steps
// start.
#include "MainFrame.h"

#include "DisplayDeviceFactory.h"
#include "DisplayModelFactory.h"
#include "FullScreenStackedWidget.h"

void MainFrame::createDisplayMeasuring()
{
    m_displayDeviceFactory = new DisplayDeviceFactory(m_displayModelFactory);
    m_fullScreenStack = new FullScreenStackedWidget(m_displayModelFactory->optionsRecord(), m_displayDeviceFactory);
    m_fullScreenStack->setUniformityOptions(m_displayModelFactory->uniformityRecord());
}

void MainFrame::deleteDisplayMeasuring()
{
    delete m_fullScreenStack;
    m_fullScreenStack = nullptr;
    delete m_displayDeviceFactory;
    m_displayDeviceFactory = nullptr;
}
