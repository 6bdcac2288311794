#pragma once

// Monitors whose MStar scaler takes its uniformity correction as signed
// 8-bit reductions: the reductions are read point by point from the colour
// engine's uniformity object, sent one byte a value in blocks of 40; its own
// preset codes and readiness test, five write attempts and long settles
// after the preset, the start and the save.

#include "Harnby4kDisplayController.h"

class HarnbyMStarDisplayController : public Harnby4kDisplayController
{
public:
    HarnbyMStarDisplayController();
    ~HarnbyMStarDisplayController() override;

    bool isReadyToReceive() override;
    bool setUniformity(bool on) override;
    bool uniformityStart() override;
    bool uniformityComputeScaling(std::vector<unsigned short>& values) override;
    bool uniformitySave() override;
    bool sendCurrentPreset() override;
    bool uniformitySendDataBlock(std::vector<unsigned short>::iterator first, std::vector<unsigned short>::iterator last,
                                 unsigned long block) override;
    int uniformityValueRange() override;
    unsigned long getMaxUniformityDataLength() override;
    unsigned short currentPresetCode() const override;
    bool uniformityAddDataCommand(std::vector<unsigned char>& block, unsigned long length, unsigned long number) override;

    // The settle after the preset, the uniformity start and the uniformity save.
    static constexpr unsigned int LongSettleMs = 10000;
};
