/*
 * Creates printer-profile parameters and guards their setters. Values are checked before they are
 * stored, and sub-objects are copied on the way in, so later changes to the caller's object do not
 * reach the parameters. Viewing environments are copied through copyViewingEnvironment, which
 * other code can call as well.
 */
#include "PrinterProfileParams.h"

#include "Failure.h"
#include "ParamsChecks.h"

namespace Quartzel {
namespace {

// Copies field by field, because RefCounted cannot be copied. A field added to Illuminant needs a
// line here, or copies lose it.
IlluminantPtr copyIlluminant(const Illuminant& illuminant)
{
    auto copy = RefPtr<Illuminant>::adopt(new Illuminant(illuminant.type));
    copy->name = illuminant.name; // strings never change: sharing is copying
    copy->cct = illuminant.cct;
    copy->spectrumStart = illuminant.spectrumStart;
    copy->spectrumInterval = illuminant.spectrumInterval;
    copy->spectrum = illuminant.spectrum;
    return copy;
}

int checkedTableSize(int size)
{
    return codeInRange(size, 1, 5);
}

// Turns ink numbers 1-4 into array indexes 0-3; ink 0 or 5 throws before it can index anything.
size_t extraInkIndex(int ink)
{
    failUnless(ink >= 1 && ink <= PrinterProfileParams::ExtraInkCount, KZR_ERROR_EXTRA_COLOR);
    return static_cast<size_t>(ink - 1);
}

}

RefPtr<PrinterProfileParams> PrinterProfileParams::create()
{
    return RefPtr<PrinterProfileParams>::adopt(new PrinterProfileParams());
}

void PrinterProfileParams::setExtraInkGeneration(int ink, const InkGeneration& generation)
{
    extraInkGenerations[extraInkIndex(ink)] = generation.copy();
}

// The pointer is borrowed: no reference is added, and it is null when the ink has no generation.
InkGeneration* PrinterProfileParams::extraInkGeneration(int ink) const
{
    return extraInkGenerations[extraInkIndex(ink)].get();
}

void PrinterProfileParams::setExtraColorNames(std::vector<UniStringPtr> names)
{
    // Fewer names than inks, or none, are accepted, and the whole earlier list is replaced.
    failUnless(names.size() <= ExtraInkCount, KZR_ERROR_EXTRA_COLOR);
    extraColorNames = std::move(names);
}

void PrinterProfileParams::setPerceptualValue(double& field, double value)
{
    field = valueInRange(value, 0.0, 100.0);
}

void PrinterProfileParams::setTableBitDepth(int bits)
{
    failUnless(bits == 8 || bits == 16, KZR_BAD_PARAMETER);
    tableBitDepth = bits;
}

void PrinterProfileParams::setAToBTableSize(int size, QuvColorSpace tableColorSpace)
{
    checkedTableSize(size);
    // Both checks finish before either field is assigned, so a refused colour space leaves the old
    // size in place too.
    aToBTableColorSpace = checkedPrinterColorSpace(tableColorSpace);
    aToBTableSize = size;
}

void PrinterProfileParams::setBToATableSize(int size)
{
    bToATableSize = checkedTableSize(size);
}

void PrinterProfileParams::setColorSpace(QuvColorSpace space)
{
    colorSpace = checkedPrinterColorSpace(space);
}

void PrinterProfileParams::setViewIlluminant(const ViewingEnvironment& environment)
{
    // An environment without an illuminant is refused here, although copyViewingEnvironment itself
    // accepts one and returns a copy without an illuminant.
    failUnless(bool(environment.illuminant), KZR_BAD_PARAMETER);
    viewIlluminant = copyViewingEnvironment(environment);
}

ViewingEnvironmentPtr copyViewingEnvironment(const ViewingEnvironment& environment)
{
    IlluminantPtr illuminant = environment.illuminant ? copyIlluminant(*environment.illuminant) : IlluminantPtr();
    return RefPtr<ViewingEnvironment>::adopt(new ViewingEnvironment(std::move(illuminant)));
}

}
