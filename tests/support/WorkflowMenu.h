#pragma once

// The landing page's workflow menu as a user opens it.
#include "LandingPage.h"
#include "MainFrame.h"
#include "WidgetInput.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowSelector.h"
#include "WorkflowView.h"

#include <QPushButton>
#include <QStackedWidget>

namespace PalimorTest {

// "All Workflows", the entry's section opened when closed, the printer type
// (colour space) chosen above the printer entries unless it is below 0, the
// entry clicked. What went wrong in failure.
inline bool chooseWorkflow(MainFrame* frame, eWorkflowType type, int colorSpace, QString& failure)
{
    frame->landingPage()->selectorButton()->click();
    WorkflowSelector* menu = frame->workflowSelector();
    QPushButton* entry = menu->entryButton(type);
    if (!entry) {
        failure = QStringLiteral("no menu entry for workflow %1").arg(int(type));
        return false;
    }
    QPushButton* header = menu->sectionButton(entry->parentWidget()->objectName().chopped(4));
    if (header && !header->isChecked())
        header->click();
    if (colorSpace >= 0 && !chooseByKeys(menu->printerTypeComboBox(), colorSpace)) {
        failure = QStringLiteral("no printer type %1").arg(colorSpace);
        return false;
    }
    entry->click();
    failure = QStringLiteral("workflow %1 colour space %2").arg(WorkflowModel::getWorkflowType())
                  .arg(WorkflowModel::getColorSpace());
    return WorkflowModel::getWorkflowType() == int(type)
        && (colorSpace < 0 || WorkflowModel::getColorSpace() == colorSpace);
}

// Back through the workflow's steps; on the first step Back reads "Home" and
// goes to the landing page. True when the landing page shows.
inline bool backToLandingPage(MainFrame* frame)
{
    for (int press = 0; press < 12 && frame->mainPages()->currentWidget() != frame->landingPage(); ++press)
        frame->backButton()->click();
    return frame->mainPages()->currentWidget() == frame->landingPage();
}

// The visible button of the step on the workflow bar clicked; false when the bar shows none.
inline bool pressStep(MainFrame* frame, eWorkflowStep step)
{
    WorkflowButton* button = nullptr;
    for (WorkflowButton* candidate : frame->workflowView()->stepList())
        if (candidate->step() == step && candidate->isVisible())
            button = candidate;
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

}
