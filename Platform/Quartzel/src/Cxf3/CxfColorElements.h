#pragma once

#include "Quartzel/QuartzelTypes.h"

#include <string>
#include <vector>

// Which CxF3 element holds a colour of each engine colour space. Spaces that
// CxF3 names get its own element (ColorCIELab, ColorCMYK, ...); the others
// travel as CustomColorSpace (colorimetric) or ColorCustom (device) values
// with a name of ours. Spectra are handled apart (Reflectance, Emissive and
// CustomSpectrum).
namespace Quartzel::Cxf3 {

enum class ElementLayout {
    Components,       // one child element per coordinate
    RGB,              // R, G, B as integers, with MaxRange for halves, tenths, ...
    CMYKPlusN,        // Cyan..Black, then one SpotColor per extra ink
    CustomColorSpace, // Value elements with a Label
    ColorCustom,      // SpotColor elements with a Name and a Percentage
};

struct ColorElement {
    QuvColorSpace colorSpace;
    const char* element;         // local name in the CxF3 namespace
    const char* emissiveElement; // for emissive colours, or null
    bool device;                 // in DeviceColorValues, else in ColorValues
    ElementLayout layout;
    const char* customName;      // Name attribute of CustomColorSpace and ColorCustom
    // Child names (or labels) in the element's order, and the engine
    // coordinate each one holds.
    std::vector<const char*> components;
    std::vector<int> coordinates;
};

// The element of a non-spectral colour space; null for spectral and unknown spaces.
const ColorElement* elementForColorSpace(QuvColorSpace colorSpace);
// The element a reader meets: by local name, and by Name attribute for the two
// custom kinds. Null when the engine has no colour space for it.
const ColorElement* elementForName(const std::string& localName, const std::string& customName);
// RGB whose fractions CxF3's integer ColorRGB cannot hold, as exact values
// (a device value, like ColorRGB, so that it stays among the device values).
const ColorElement& exactRgbElement();
bool isDeviceColorSpace(QuvColorSpace colorSpace);

// Default names of extra inks of CMYK+N colours without names: "Ink5".."Ink8".
std::string defaultInkName(int extraInkIndex);

}
