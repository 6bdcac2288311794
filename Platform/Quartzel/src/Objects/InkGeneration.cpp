/*
 * Creates ink generations only from checked settings; as settings is const, those values hold for
 * the object's life, and copy() passes the checks again.
 */
#include "InkGeneration.h"

#include "Failure.h"
#include "ParamsChecks.h"

using namespace Quartzel;

RefPtr<_QuvInkGeneration> _QuvInkGeneration::create(Settings settings)
{
    failUnless(!settings.amounts.empty(), KZR_BAD_PARAMETER);
    checkCurvePoints(settings.amounts, settings.positions, 1.0, 100.0);
    valueInRange(settings.neutralAmount, 0.0, 100.0);
    valueInRange(settings.hueLikeness, 0.0, 100.0);
    return RefPtr<_QuvInkGeneration>::adopt(new _QuvInkGeneration(std::move(settings)));
}
