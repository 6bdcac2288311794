#pragma once

#include "FullScreenFixtures.h"

#include "CxfWrapper.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "ModelFactory.h"
#include "SlidingStackedWidget.h"
#include "TestChartWrapper.h"

#include <QtTest>

namespace FullScreenTest {

// The program's window and records as main makes them. The answerer goes
// last, so that it also answers what the window's teardown opens.
struct WalkWindow
{
    ModalAnswer answer{QMessageBox::Ok};
    TestChartWrapper chartWrapper;
    ModelFactory modelFactory{&chartWrapper, CxfWrapper::getInstance()};
    Records records;
    MainFrame frame{&modelFactory, &records.factory};

    // Shows the window; its pages change without the slide, which no case looks at.
    bool show()
    {
        for (SlidingStackedWidget* pages : frame.findChildren<SlidingStackedWidget*>())
            pages->setSpeed(1);
        frame.show();
        return QTest::qWaitForWindowExposed(&frame);
    }
};

}
