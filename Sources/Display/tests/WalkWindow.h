#pragma once

#include "FullScreenFixtures.h"

#include "CxfWrapper.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "ModelFactory.h"
#include "TestChartWrapper.h"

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
};

}
