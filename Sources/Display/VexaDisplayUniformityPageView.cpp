/*
 * Lets the instrument's button step through the uniformity grid's patches, and supplies the target
 * picture, which is loaded on the first request and kept until the view is destroyed.
 */
#include "VexaDisplayUniformityPageView.h"

VexaDisplayUniformityPageView::VexaDisplayUniformityPageView(DisplayUniformityPageModel* model,
                                                             ScreenPatchesPainter* painter,
                                                             const std::string& deviceName, QWidget* parent)
    : DisplayUniformityPageView(model, painter, deviceName, parent)
{
}

VexaDisplayUniformityPageView::~VexaDisplayUniformityPageView()
{
    delete m_targetImage;
}

void VexaDisplayUniformityPageView::measureStarted(QuorvaneDevice::DeviceController* controller, bool fromButton)
{
    // A start without a controller, or not from the button, leaves the patch unchanged.
    if (controller && fromButton)
        showNextPatch();
}

QImage VexaDisplayUniformityPageView::targetImage()
{
    if (!m_targetImage)
        m_targetImage = new QImage(QStringLiteral(":/CircleTarget.png"));
    return *m_targetImage;
}
