#include "UniformityCorrectionHooks.h"

namespace UniformityCorrectionHooksLocal {

UniformityColorSource::Maker& maker()
{
    static UniformityColorSource::Maker registered;
    return registered;
}

UniformityCalibrationSteps*& steps()
{
    static UniformityCalibrationSteps* registered = nullptr;
    return registered;
}

}

void UniformityColorSource::setMaker(Maker maker)
{
    UniformityCorrectionHooksLocal::maker() = std::move(maker);
}

UniformityColorSource* UniformityColorSource::create()
{
    const Maker& make = UniformityCorrectionHooksLocal::maker();
    return make ? make() : nullptr;
}

void UniformityCalibrationSteps::setInstance(UniformityCalibrationSteps* steps)
{
    UniformityCorrectionHooksLocal::steps() = steps;
}

UniformityCalibrationSteps* UniformityCalibrationSteps::instance()
{
    return UniformityCorrectionHooksLocal::steps();
}
