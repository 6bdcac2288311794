#pragma once

#include "IMessageObserver.h"

class BaseDisplayController;

// Attached while a stored calibration is sent to the monitor: passes every
// progress status code to the controller's progress and message slots.
class LoadCalibrationMessageObserver : public IMessageObserver
{
public:
    LoadCalibrationMessageObserver() = default;

    // Not owned; null drops the codes.
    void setController(BaseDisplayController* controller) { m_controller = controller; }
    BaseDisplayController* controller() const { return m_controller; }

    void update(const std::string& text) override;
    void statusUpdate(int status) override;

private:
    BaseDisplayController* m_controller = nullptr;
};
