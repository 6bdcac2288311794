/*
 * Maps engine colour spaces to CxF3 elements and back through one static table that is searched
 * from the top. A lookup by space stops at the first row of that space, while a lookup by element
 * name can also reach later rows, so the order of rows decides which element stands for a space.
 * RGB has three rows and ColorRGB comes first. The pointers handed out refer to constant storage
 * that lasts until the program ends, so callers must not free them.
 */
#include "CxfColorElements.h"

namespace Quartzel::Cxf3 {
namespace {

using L = ElementLayout;

const std::vector<ColorElement>& elements()
{
    // Names follow the order of the element and indexes follow the engine. ColorCIExyY lists x, y,
    // Y with {1, 2, 0}: x is coordinate 1, y is 2 and Y is 0. ColorHSL has {0, 2, 1} because the
    // engine keeps lightness before saturation. Both lists of a row must stay equally long and in
    // step.
    static const std::vector<ColorElement> table = {
        {kQuvColorSpace_XYZ, "ColorCIEXYZ", "ColorEmissiveCIEXYZ", false, L::Components, nullptr, {"X", "Y", "Z"}, {0, 1, 2}},
        {kQuvColorSpace_Lab, "ColorCIELab", nullptr, false, L::Components, nullptr, {"L", "A", "B"}, {0, 1, 2}},
        {kQuvColorSpace_Luv, "ColorCIELuv", nullptr, false, L::Components, nullptr, {"L", "U", "V"}, {0, 1, 2}},
        {kQuvColorSpace_Yxy, "ColorCIExyY", "ColorEmissiveCIExyY", false, L::Components, nullptr, {"x", "y", "Y"}, {1, 2, 0}},
        {kQuvColorSpace_LCh, "ColorCIELCh", nullptr, false, L::Components, nullptr, {"L", "C", "H"}, {0, 1, 2}},
        {kQuvColorSpace_RGB, "ColorRGB", nullptr, true, L::RGB, nullptr, {"R", "G", "B"}, {0, 1, 2}},
        {kQuvColorSpace_RGB, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "RGB", {"R", "G", "B"}, {0, 1, 2}},
        {kQuvColorSpace_RGB, "ColorCustom", nullptr, true, L::ColorCustom, "RGB", {"R", "G", "B"}, {0, 1, 2}},
        {kQuvColorSpace_HLS, "ColorHSL", nullptr, true, L::Components, nullptr, {"Hue", "Saturation", "Lightness"}, {0, 2, 1}},
        {kQuvColorSpace_CMYK, "ColorCMYK", nullptr, true, L::Components, nullptr,
         {"Cyan", "Magenta", "Yellow", "Black"}, {0, 1, 2, 3}},
        {kQuvColorSpace_CMYKPlus1, "ColorCMYKPlusN", nullptr, true, L::CMYKPlusN, nullptr,
         {"Cyan", "Magenta", "Yellow", "Black"}, {0, 1, 2, 3}},
        {kQuvColorSpace_CMY, "ColorCustom", nullptr, true, L::ColorCustom, "CMY", {"Cyan", "Magenta", "Yellow"}, {0, 1, 2}},
        {kQuvColorSpace_Gray, "ColorCustom", nullptr, true, L::ColorCustom, "Gray", {"Gray"}, {0}},
        {kQuvColorSpace_Ycb, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "YCbCr", {"Y", "Cb", "Cr"}, {0, 1, 2}},
        {kQuvColorSpace_HSV, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "HSV", {"H", "S", "V"}, {0, 1, 2}},
        {kQuvColorSpace_xy, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "CIExy", {"x", "y"}, {0, 1}},
        {kQuvColorSpace_upvp, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "CIEu'v'", {"u'", "v'"}, {0, 1}},
        {kQuvColorSpace_DensityISOVisual, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "ISOVisualDensity", {"D"}, {0}},
        {kQuvColorSpace_DensityISOType1, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "ISOType1Density", {"D"}, {0}},
        {kQuvColorSpace_DensityISOType2, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "ISOType2Density", {"D"}, {0}},
        {kQuvColorSpace_DensityStatusA, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "StatusADensity",
         {"Blue", "Green", "Red"}, {0, 1, 2}},
        {kQuvColorSpace_DensityStatusM, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "StatusMDensity",
         {"Blue", "Green", "Red"}, {0, 1, 2}},
        {kQuvColorSpace_DensityStatusT, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "StatusTDensity",
         {"Blue", "Green", "Red"}, {0, 1, 2}},
        {kQuvColorSpace_DensityStatusE, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "StatusEDensity",
         {"Blue", "Green", "Red"}, {0, 1, 2}},
        {kQuvColorSpace_DensityStatusI, "CustomColorSpace", nullptr, false, L::CustomColorSpace, "StatusIDensity",
         {"Blue", "Green", "Red"}, {0, 1, 2}},
    };
    return table;
}

// sRGB values of other applications are read as the engine's RGB.
const ColorElement SrgbElement = {kQuvColorSpace_RGB, "ColorSRGB", nullptr, false, L::RGB, nullptr, {"R", "G", "B"}, {0, 1, 2}};

// A range test, so the engine's values from CMYKPlus1 to CMYKPlus4 must stay contiguous with no
// other space between them.
bool isCmykPlusN(QuvColorSpace colorSpace)
{
    return colorSpace >= kQuvColorSpace_CMYKPlus1 && colorSpace <= kQuvColorSpace_CMYKPlus4;
}

}

const ColorElement* elementForColorSpace(QuvColorSpace colorSpace)
{
    // The CMYK+N spaces share one row. The row returned for CMYKPlus3 has CMYKPlus1 as its
    // colorSpace, so the number of extra inks must come from the space asked for, not from the
    // row.
    if (isCmykPlusN(colorSpace))
        colorSpace = kQuvColorSpace_CMYKPlus1;
    // For RGB this stops at ColorRGB; the CustomColorSpace and ColorCustom rows of RGB are found
    // by name instead.
    for (const ColorElement& element : elements()) {
        if (element.colorSpace == colorSpace)
            return &element;
    }
    return nullptr;
}

const ColorElement* elementForName(const std::string& localName, const std::string& customName)
{
    // ColorSRGB has no row in the table, so it is found by this test alone and no lookup by colour
    // space returns it.
    if (localName == SrgbElement.element)
        return &SrgbElement;
    for (const ColorElement& element : elements()) {
        // Both names lead to the same row. For ColorEmissiveCIEXYZ the caller must tell from the
        // local name that the colour is emissive, as the row does not say which name matched.
        const bool named = localName == element.element
                           || (element.emissiveElement && localName == element.emissiveElement);
        if (!named)
            continue;
        // A row without a custom name matches whatever customName holds. The custom kinds need the
        // exact name, case included: ColorCustom with "CMY" passes over the RGB row and stops at
        // the CMY row.
        if (!element.customName || customName == element.customName)
            return &element;
    }
    return nullptr;
}

const ColorElement& exactRgbElement()
{
    // Looked up once and dereferenced without a test, so the table must keep its ColorCustom row
    // named "RGB".
    static const ColorElement* const element = elementForName("ColorCustom", "RGB");
    return *element;
}

bool isDeviceColorSpace(QuvColorSpace colorSpace)
{
    // The first row of the space decides: RGB is a device space through ColorRGB, though its
    // CustomColorSpace row is not marked so. A space without a row, such as a spectral one, gives
    // false.
    const ColorElement* element = elementForColorSpace(colorSpace);
    return element && element->device;
}

std::string defaultInkName(int extraInkIndex)
{
    // The index counts from zero and the four process inks come first, so index 0 gives "Ink5" and
    // index 3 gives "Ink8".
    return "Ink" + std::to_string(extraInkIndex + 5);
}

}
