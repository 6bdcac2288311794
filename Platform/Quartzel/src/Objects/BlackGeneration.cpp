/*
 * Checks black generation settings before an object exists and derives the black type from them on
 * request; the settings are const, so the checks keep holding.
 */
#include "BlackGeneration.h"

#include "Failure.h"
#include "ParamsChecks.h"

using namespace Quartzel;

RefPtr<_QuvBlackGeneration> _QuvBlackGeneration::create(Settings settings)
{
    checkCurvePoints(settings.black, settings.lightness, 100.0, 100.0);
    codeInRange(settings.strength, -1, 8);
    valueInRange(settings.blackWidth, 0.0, 100.0);
    return RefPtr<_QuvBlackGeneration>::adopt(new _QuvBlackGeneration(std::move(settings)));
}

BlackType _QuvBlackGeneration::blackType() const noexcept
{
    // Intelligent black wins even over a curve or strength preset.
    if (settings.intelligentBlack)
        return BlackType::Iterative;
    if (!settings.black.empty() || settings.strength >= 0)
        return BlackType::UcrGcr;
    return BlackType::Automatic;
}
