#pragma once

// The operator's part of the printer road walks, over the measure pages.
#include "PrinterRoadChecks.h"

#include "AppLayout.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "GantrelDeviceController.h"
#include "GantrelMeasurementView.h"
#include "IccProfileView.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "ModelFactory.h"
#include "PrintedChartFixture.h"
#include "ProfileSettingsInfo.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WidgetInput.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QtTest>

#include <memory>

namespace PrinterRoad {

// The main window as the program opens it, with the built-in device profiles
// (which estimate a target's colour); a CxF3 message fails the test.
inline void openMainFrame(TestChartWrapper& charts, std::unique_ptr<ModelFactory>& factory,
                          std::unique_ptr<MainFrame>& frame)
{
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    StartUp::applyEditionNames();
    StringsFactory::getInstance()->init();
    QApplication::setQuitOnLastWindowClosed(false);
    CxfMessages::setHandler([](CxfMessages::Kind, const QString& text) { QFAIL(qPrintable(text)); });
    factory = std::make_unique<ModelFactory>(&charts, CxfWrapper::getInstance());
    frame = std::make_unique<MainFrame>(factory.get());
}

// The profile page's hot folder row: the folder is picked in the list when
// it is there, added with the plus button and its folder dialog otherwise.
inline bool chooseHotFolder(IccProfileView* page, const QString& folder)
{
    QDir().mkpath(folder);
    QComboBox* folders = page->form().cbHotFolder;
    if (folders->findText(folder) < 0) {
        ModalAnswer answers;
        answers.onDialog = [folder](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(folder);
        };
        page->form().btnHotFolferPlus->click();
    }
    return PalimorTest::chooseTextByKeys(folders, folder);
}

// The profile settings a built profile carries, as the program reads them
// back (a device link reads them so).
inline bool embeddedSettings(const QString& profile, ProfileSettingsInfo& settings)
{
    const QString text = CxfWrapper::getInstance()->getCxfFromProfile(profile);
    return !text.isEmpty() && CxfWrapper::getInstance()->deSerializeProfileSettingsFromCxf(text, settings, false);
}

// The operator of the scanning table records the three corners of the
// sheet's first page (top left, bottom left, bottom right) as the page asks
// for each. A last row that ends early leaves the bottom right corner of the
// grid empty: the arm goes there all the same, one column height below the
// first row's last patch.
inline bool operateTableCorners(quvsim::Instrument* table, int rows, int columns)
{
    quvsim::VirtualPrinter* sheet = quvsim::World::instance().printer();
    while (columns > 1 && sheet->patchReflectance(0, 0, columns - 1, quvsim::Condition::M0).isEmpty())
        --columns;
    const QuorvaneDevice::DeviceControllerStep asked[3] = {
        QuorvaneDevice::TableSetPosition1, QuorvaneDevice::TableSetPosition2, QuorvaneDevice::TableSetPosition3};
    QPointF firstPatch;
    QPointF columnHeight;
    for (int corner = 0; corner < 3; ++corner) {
        const bool ready = PrintedChart::waitFor([&] {
            auto* controller = GantrelMeasurementView::controller();
            return controller && controller->currentStep() == asked[corner];
        });
        const int row = corner == 1 ? rows - 1 : 0;
        const int column = corner == 2 ? columns - 1 : 0;
        // One press: waitFor asks its condition once more at the end.
        bool pressed = false;
        if (!ready || !PrintedChart::waitFor([&] {
                return pressed = pressed || table->pressAtPatch(row, column, corner == 2 ? columnHeight : QPointF());
            }))
            return false;
        if (corner == 0)
            firstPatch = table->armPosition();
        else if (corner == 1)
            columnHeight = table->armPosition() - firstPatch;
    }
    return true;
}

}
