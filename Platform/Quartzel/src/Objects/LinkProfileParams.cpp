/*
 * Creates device-link parameters and guards the fields that have rules. Each setter checks its
 * arguments before it stores anything, so a refused value throws and leaves the earlier one in
 * place. The fields are public, so code that writes them directly skips these checks.
 */
#include "LinkProfileParams.h"

#include "Failure.h"
#include "ParamsChecks.h"

namespace Quartzel {
namespace {

// kQuvColorSpace_None is refused here, unlike in checkedPrinterColorSpace, so a link starts with
// both ends chosen.
QuvColorSpace linkColorSpace(QuvColorSpace colorSpace)
{
    failUnless(isPrinterColorSpace(colorSpace), KZR_COLORSPACE_NOTSUPPORTED);
    return colorSpace;
}

}

RefPtr<LinkProfileParams> LinkProfileParams::create(QuvColorSpace destination, QuvColorSpace source)
{
    return RefPtr<LinkProfileParams>::adopt(
        new LinkProfileParams(linkColorSpace(destination), linkColorSpace(source)));
}

void LinkProfileParams::setGamutMapping(int mapping)
{
    gamutMapping = codeInRange(mapping, 0, 3);
}

void LinkProfileParams::setPercentValue(double& field, double value)
{
    field = valueInRange(value, 0.0, 100.0);
}

void LinkProfileParams::setInkLimit(double totalInk)
{
    // Goes first so that NaN and infinities answer KZR_BAD_VALUE, not KZR_OUT_OF_RANGE. Zero then
    // fails the range, while a fraction such as 0.5 passes.
    finiteValue(totalInk);
    failUnless(totalInk > 0.0 && totalInk <= 800.0, KZR_OUT_OF_RANGE);
    inkLimit = totalInk;
}

void LinkProfileParams::setPreservedColor(int component, double toneRange, double colorRange, int solidMapping)
{
    codeInRange(component, COMPONENT_CYAN, COMPONENT_BLUE);
    valueInRange(toneRange, 0.0, 100.0);
    valueInRange(colorRange, 0.0, 100.0);
    failUnless(solidMapping >= 0, KZR_BAD_PARAMETER);
    // The component code is itself the array index, so the range check above must come first.
    // Setting a component again replaces its entry.
    preservedColors[static_cast<size_t>(component)] = PreservedColor{toneRange, colorRange, solidMapping};
}

void LinkProfileParams::setTableDimensions(int gridPoints)
{
    // An ICC colour look-up table has at most 255 grid points per channel.
    failUnless(gridPoints >= 2 && gridPoints <= 255, KZR_OUT_OF_RANGE);
    tableDimensions = gridPoints;
}

void LinkProfileParams::setLinkType(int type)
{
    linkType = codeInRange(type, kQuvLinkType_BlackGenParameters, kQuvLinkType_SpectralMatch);
}

void LinkProfileParams::setChartData(LinkChartData& side, const std::vector<Color*>& targets,
                                     const std::vector<Color*>& measured)
{
    // Two empty lists pass.
    failUnless(targets.size() == measured.size(), KZR_BAD_PARAMETER);
    side.targets.assignCopies(targets);
    side.measured.assignCopies(measured);
}

}
