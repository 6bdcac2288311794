#include "PrecalMessageObserver.h"

#include "BaseDisplayController.h"

#include <QObject>

namespace PrecalMessageSteps {

// Shared by every observer: the value the page's progress bar gets for the
// next LUT data block.
int counter = 0;

}

void PrecalMessageObserver::setReceiver(QObject* page)
{
    m_receiver = page;
    PrecalMessageSteps::counter = 0;
}

void PrecalMessageObserver::update(const std::string&) {}

void PrecalMessageObserver::statusUpdate(int code)
{
    auto* steps = dynamic_cast<ICalibrationStepReceiver*>(m_receiver);
    if (!steps)
        return;
    steps->showCalibrationStep(code);
    if (code == IMessageObserver::CAL_LUT_DATA_BLOCK)
        steps->setCalibrationProgress(PrecalMessageSteps::counter++);
}
