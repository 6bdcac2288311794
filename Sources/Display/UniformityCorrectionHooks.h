#pragma once

#include <QColor>

#include <functional>

// What the test-patch page needs of the uniformity correction of the
// edition's monitors, which the calibration library performs. The display
// uniformity pages register the real objects at start-up; without them the
// uniformity patches are painted as asked.

// Turns the colours of the uniformity patches into those the calibration
// library's uniformity measuring needs.
class PatchUniformitySource
{
public:
    virtual ~PatchUniformitySource() = default;
    virtual QColor mapColor(const QColor& requested) = 0;
    // Switches the calibration library's uniformity mode.
    virtual void setUniformity(bool on) = 0;
    // The next colour restarts the library's uniformity measuring first.
    virtual void reset() = 0;

    using Maker = std::function<PatchUniformitySource*()>;
    static void setMaker(Maker maker);
    // A new source owned by the caller; null without a registered maker.
    static PatchUniformitySource* create();
};

// The calibration library's steps that prepare fast uniformity measuring,
// called in this order before the first red uniformity patch; each true on
// success.
class UniformityCalibrationSteps
{
public:
    virtual ~UniformityCalibrationSteps() = default;
    virtual bool testInitColorSpace() = 0;
    virtual bool setOptimimContrastFromState() = 0;
    virtual bool sendLinearPreLUT() = 0;
    // Fifteen values: a 3 x 3 matrix followed by six offsets.
    virtual bool testSendColorMatrix(const double* values) = 0;
    virtual bool sendPostLutFromState() = 0;
    virtual bool testApplyColorSpace() = 0;

    // Not owned; null until the calibration library is there.
    static void setInstance(UniformityCalibrationSteps* steps);
    static UniformityCalibrationSteps* instance();
};
