/*
 * Shows the contrast clip test and leaves it without a click: the model's completion signal asks
 * for the next page and then hides this one.
 */
#include "DisplayContrastClipTestView.h"

#include "DisplayContrastClipTestModel.h"

DisplayContrastClipTestView::DisplayContrastClipTestView(DisplayContrastClipTestModel* model,
                                                         const std::string& deviceIdentifier, QWidget* parent)
    : PreCalibrationPageView(model, deviceIdentifier, tr("Contrast Test"), parent)
    , m_model(model)
{
    connect(m_model, &DisplayContrastClipTestModel::sgClipTestComplete, this,
            &DisplayContrastClipTestView::onClipTestComplete);
}

void DisplayContrastClipTestView::onClipTestComplete()
{
    // A test that completes while the page is hidden must not turn the page.
    if (!isVisible())
        return;
    emit sgChangePage(PageActionNext);
    hidePage();
}

QString DisplayContrastClipTestView::measuringText() const
{
    return tr("Measurement in progress. Please wait...");
}
