#pragma once

// The main window's step area as a user sees it: a step's page is in place
// once the slide bringing it in has ended. While the area slides, the page it
// is leaving is still the current one and still shown.
#include "MainFrame.h"
#include "SlidingStackedWidget.h"
#include "TestEnvironment.h"

#include <QTest>

namespace PalimorTest {

// Waits for the step area to settle on page; what it shows instead in shown.
inline bool stepShown(MainFrame* frame, const QWidget* page, QString* shown = nullptr, int timeoutMs = 10000)
{
    SlidingStackedWidget* area = frame->stepArea();
    const bool settled = QTest::qWaitFor([&] { return area->currentWidget() == page && !area->isAnimating(); },
                                         PalimorTest::waitMs(timeoutMs));
    if (!settled && shown)
        *shown = area->currentWidget() ? area->currentWidget()->objectName() : QStringLiteral("nothing");
    return settled;
}

}
