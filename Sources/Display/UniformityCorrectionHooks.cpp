/*
 * Keeps two process-wide registrations, a factory function and an object pointer, behind static
 * functions. Each set call replaces the earlier value, and an empty maker withdraws the factory.
 */
#include "UniformityCorrectionHooks.h"

namespace UniformityCorrectionHooksLocal {

PatchUniformitySource::Maker& maker()
{
    // Built on first use, so registering works even during another file's static initialisation.
    static PatchUniformitySource::Maker registered;
    return registered;
}

UniformityCalibrationSteps*& steps()
{
    static UniformityCalibrationSteps* registered = nullptr;
    return registered;
}

}

void PatchUniformitySource::setMaker(Maker maker)
{
    UniformityCorrectionHooksLocal::maker() = std::move(maker);
}

PatchUniformitySource* PatchUniformitySource::create()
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
