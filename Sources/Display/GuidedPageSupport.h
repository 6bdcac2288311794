#pragma once

#include "DeviceControllerStep.h"

#include <QColor>

#include <functional>

class MonitorCalibrationIndicatorWindow;
class QBoxLayout;
class QLabel;
class QString;
class QWidget;

namespace QuorvaneDevice {
class DeviceController;
}

// What the guided full-screen pages (instruction, ambient light, flare) do alike.
namespace GuidedPageSupport {

// The label's text in the colour, in every colour group.
void colorText(QLabel* label, const QColor& color = Qt::white);
// Stretch, the label centred in a row, stretch: the label in the middle of the area.
void centre(QBoxLayout* column, QLabel* label);
// No instrument (step 0) or a failed one (6) goes back; a connected one (1)
// is asked to move on; other steps and no controller change nothing.
void followInstrumentStep(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step,
                          const std::function<void()>& goBack);
// Shows the page, its indicator window and its picture, and brings them up.
void present(QWidget* page, MonitorCalibrationIndicatorWindow* indicator, QLabel* picture);
// The page full screen, frameless and on top over the main window's screen,
// its indicator window in place with both buttons enabled, the title and
// the monitor picture shown.
void openOnMainScreen(QWidget* page, MonitorCalibrationIndicatorWindow* indicator, int displayIndex,
                      const QString& title);
// The page's own layout, without margins or spacing, holding its patch view alone.
QBoxLayout* fillWithPatchView(QWidget* page, QWidget* patchView);
// Every key press reaches the page.
void takeKeyboard(QWidget* page);
// A right-aligned picture label of a gauge (arrow or OK mark).
QLabel* gaugeMark(const char* resource, QWidget* parent);

}
