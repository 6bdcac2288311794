/*
 * Stateless helpers for building and running full-screen guided pages; each works only on the
 * widgets and controller handed to it. openOnMainScreen prepares a page and its indicator window,
 * and present then makes them visible and settles which one is in front. The layout, label and
 * keyboard helpers fill a page in between, while followInstrumentStep turns device steps into
 * going back or moving on.
 */
#include "GuidedPageSupport.h"

#include "DeviceController.h"
#include "DisplayMeasurePatchesUtility.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "Utilities.h"

#include <QBoxLayout>
#include <QLabel>

namespace GuidedPageSupport {

void colorText(QLabel* label, const QColor& color)
{
    // Works on a copy of the palette, so the label's other colour roles stay as they were.
    QPalette palette = label->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    label->setPalette(palette);
}

void centre(QBoxLayout* column, QLabel* label)
{
    // The row has no parent until addLayout hands it to the column, which then owns it.
    auto* row = new QHBoxLayout();
    column->addStretch();
    row->addStretch();
    row->addWidget(label);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
}

void followInstrumentStep(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step,
                          const std::function<void()>& goBack)
{
    if (!controller)
        return;
    // goBack must hold a function, since calling an empty std::function throws.
    if (step == QuorvaneDevice::NoDevice || step == QuorvaneDevice::Error)
        goBack();
    else if (step == QuorvaneDevice::Ready)
        controller->update();
}

void present(QWidget* page, MonitorCalibrationIndicatorWindow* indicator, QLabel* picture)
{
    page->show();
    indicator->show();
    picture->show();
    // The order matters: the indicator is activated and raised last, so it isn't left behind the
    // full-screen page.
    page->activateWindow();
    indicator->activateWindow();
    indicator->raise();
}

void openOnMainScreen(QWidget* page, MonitorCalibrationIndicatorWindow* indicator, int displayIndex,
                      const QString& title)
{
    indicator->setPreviousEnabled(true);
    indicator->setNextEnabled(true);
    page->setWindowState(Qt::WindowFullScreen);
    // Changing window flags hides a widget that is already visible, so the page needs a show()
    // afterwards, as present does.
    page->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    page->setGeometry(Utilities::getInstance()->mainScreenGeometry());
    DisplayMeasurePatchesUtility* pictures = DisplayMeasurePatchesUtility::getInstance();
    pictures->placeIndicatorWindow(indicator, displayIndex, true);
    indicator->setTitle(title);
    indicator->setImage(pictures->monitorPicture());
}

QBoxLayout* fillWithPatchView(QWidget* page, QWidget* patchView)
{
    // Passing the page to the constructor installs the layout, so the page must not have one yet.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(patchView);
    return layout;
}

void takeKeyboard(QWidget* page)
{
    page->setFocusPolicy(Qt::StrongFocus);
    page->setFocus(Qt::OtherFocusReason);
    // Focus alone would let a child widget take the keys; the grab lasts until it is released or
    // the page is hidden. Qt lets only visible widgets grab, so show the page first.
    page->grabKeyboard();
    page->setMouseTracking(true);
}

QLabel* gaugeMark(const char* resource, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(QLatin1String(resource)));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}
