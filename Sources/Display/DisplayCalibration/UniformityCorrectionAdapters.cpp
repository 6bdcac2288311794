/*
 * Connects two hook interfaces to the calibration code: the measuring steps go straight to the
 * ColorCalibrator singleton, and the patch source wraps a UniformityColorSource of its own. The
 * steps hold no state and are shared, while each patch source is a new object.
 */
#include "UniformityCorrectionAdapters.h"

#include "ColorCalibrator.h"
#include "UniformityColorSource.h"

namespace UniformityCorrectionAdaptersDetail {

class CalibratorSteps : public UniformityCalibrationSteps
{
public:
    bool testInitColorSpace() override { return ColorCalibrator::getInstance()->testInitColorSpace(); }
    bool setOptimimContrastFromState() override { return ColorCalibrator::getInstance()->setOptimimContrastFromState(); }
    bool sendLinearPreLUT() override { return ColorCalibrator::getInstance()->sendLinearPreLUT(); }
    // Reads v[0] to v[14], so the caller must pass at least 15 values.
    bool testSendColorMatrix(const double* v) override
    {
        return ColorCalibrator::getInstance()->testSendColorMatrix(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                                                   v[9], v[10], v[11], v[12], v[13], v[14]);
    }
    bool sendPostLutFromState() override { return ColorCalibrator::getInstance()->sendPostLutFromState(); }
    bool testApplyColorSpace() override { return ColorCalibrator::getInstance()->testApplyColorSpace(); }
};

class PatchSource : public PatchUniformitySource
{
public:
    QColor mapColor(const QColor& requested) override
    {
        // The page gets the colour to paint, not the one it asked for. The result of the send is
        // not passed on; a failure shows only in the log.
        QColor paint = requested;
        m_source.displayColor(requested, paint);
        return paint;
    }
    void setUniformity(bool on) override { m_source.setUniformity(on); }
    void reset() override { m_source.reset(); }

private:
    UniformityColorSource m_source;
};

}

UniformityCalibrationSteps* UniformityCorrectionAdapters::calibratorSteps()
{
    // Built on the first call and kept as a static, so callers must not delete it.
    static UniformityCorrectionAdaptersDetail::CalibratorSteps steps;
    return &steps;
}

PatchUniformitySource* UniformityCorrectionAdapters::newPatchSource()
{
    return new UniformityCorrectionAdaptersDetail::PatchSource;
}
