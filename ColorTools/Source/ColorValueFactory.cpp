// The factories of colour values: by colour space, as a copy, from an engine
// colour and from a QColor.

#include "ColorValue.h"

#include "CmykColorValue.h"
#include "ColorToolsLog.h"
#include "DensityColorValue.h"
#include "EightColorValue.h"
#include "FiveColorValue.h"
#include "LabColorValue.h"
#include "LchColorValue.h"
#include "RgbColorValue.h"
#include "SevenColorValue.h"
#include "SixColorValue.h"
#include "SpectralColorValue.h"
#include "UVPrimeColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"
#include "xyColorValue.h"

namespace Quvx {

namespace {

// A new value of the class, or a copy when a value of that class is given.
template <typename Value>
ColorValue* makeOrCopy(const ColorValue* value, bool& wrongClass)
{
    // A null value asks for a new one, made by the class's default constructor.
    if (!value)
        return new Value();
    // The cast tests the real class, not the colour space the value reports. A mismatch gives null
    // instead of a copy, which factoryHelper then logs. An object of a derived class passes the
    // cast and is copied only as far as its Value part.
    const Value* typed = dynamic_cast<const Value*>(value);
    wrongClass = typed == nullptr;
    return typed ? new Value(*typed) : nullptr;
}

// Picks the class for coordinates that readEngineColor has already taken out of the engine colour.
// The colour itself is needed again only for spectral data, whose wavelengths are not among the
// coordinates. A space without a case gives null, and the caller logs it.
ColorValue* valueFromCoordinates(QuvColorSpace colorSpace, const QVector<double>& coordinates, _QuvColor* color)
{
    switch (colorSpace) {
    case kQuvColorSpace_XYZ:
        return new XYZColorValue(coordinates);
    case kQuvColorSpace_Lab:
        // The coordinates carry no viewing conditions, so Lab is stated to be D50 with the
        // 2-degree observer.
        return new LabColorValue(coordinates, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
    case kQuvColorSpace_Yxy:
        return new YxyColorValue(coordinates);
    case kQuvColorSpace_RGB:
        return new RgbColorValue(coordinates);
    case kQuvColorSpace_CMYK:
        return new CmykColorValue(coordinates);
    case kQuvColorSpace_CMYKPlus1:
        return new FiveColorValue(coordinates);
    case kQuvColorSpace_CMYKPlus2:
        return new SixColorValue(coordinates);
    case kQuvColorSpace_CMYKPlus3:
        return new SevenColorValue(coordinates);
    case kQuvColorSpace_CMYKPlus4:
        return new EightColorValue(coordinates);
    case kQuvColorSpace_LCh:
        return new LchColorValue(coordinates);
    case kQuvColorSpace_Spectral: {
        // These are the starting values handed to the engine call, which receives their addresses.
        // The range is then built from the number of coordinates, the start and the interval, and
        // end is not used for it. With 36 coordinates from 380 in steps of 10, the last band lies
        // at 380 + 35 * 10 = 730.
        double start = 380.0;
        double end = 730.0;
        double interval = 10.0;
        KZRStatus status = KZR_SUCCESS;
        QuvColorGetSpectralParams(color, &start, &end, &interval, &status);
        return new SpectralColorValue(coordinates, SpectralRange(coordinates.size(), start, interval), KOVA);
    }
    default:
        return nullptr;
    }
}

}

// Makes a default value when value is null and a copy otherwise, so one switch turns the runtime
// colour space into a class for both public factories. A new colour space needs a case here and,
// for engine colours, another in valueFromCoordinates. The caller owns the result.
ColorValue* ColorValue::factoryHelper(QuvColorSpace colorSpace, const ColorValue* value)
{
    bool wrongClass = false;
    ColorValue* made = nullptr;
    switch (colorSpace) {
    case kQuvColorSpace_XYZ:
        made = makeOrCopy<XYZColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_Lab:
        made = makeOrCopy<LabColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_Yxy:
        made = makeOrCopy<YxyColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_RGB:
        made = makeOrCopy<RgbColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_CMYK:
        made = makeOrCopy<CmykColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_Spectral:
        made = makeOrCopy<SpectralColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_CMYKPlus1:
        made = makeOrCopy<FiveColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_CMYKPlus2:
        made = makeOrCopy<SixColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_CMYKPlus3:
        made = makeOrCopy<SevenColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_CMYKPlus4:
        made = makeOrCopy<EightColorValue>(value, wrongClass);
        break;
    case kQuvColorSpace_LCh:
        made = makeOrCopy<LchColorValue>(value, wrongClass);
        break;
    default:
        break;
    }
    // Two failures meet here with the same message: a colour space without a case, and a value
    // whose class does not match its colour space.
    if (!made)
        logError(LOG_LOCATION, QStringLiteral("ColorValue::factoryHelper(): Create class failed for colorspace %1.")
                                   .arg(colorSpace));
    return made;
}

ColorValue* ColorValue::colorValueFactory(QuvColorSpace colorSpace)
{
    return factoryHelper(colorSpace, nullptr);
}

ColorValue* ColorValue::colorValueFactory(const ColorValue* value)
{
    // Null has to stop here, because the next line reads the value's colour space and
    // factoryHelper would take null as a request for a new default value.
    if (!value)
        return nullptr;
    return factoryHelper(value->colorSpace(), value);
}

ColorValue* ColorValue::colorValueFactory(_QuvColor* color)
{
    if (!color)
        return nullptr;
    // Both variables are filled by readEngineColor. When it returns false, no value is made.
    QuvColorSpace colorSpace = kQuvColorSpace_None;
    QVector<double> coordinates;
    if (!readEngineColor(color, "ColorValue::colorValueFactory: ", colorSpace, coordinates))
        return nullptr;
    ColorValue* value = valueFromCoordinates(colorSpace, coordinates, color);
    if (!value)
        logError(LOG_LOCATION,
                 QStringLiteral("ColorValue::colorValueFactory: Create class failed for colorspace %1.").arg(colorSpace));
    return value;
}

ColorValue* ColorValue::colorValueFactory(const QColor& colour, DevDependentColorSpace_e colorSpace)
{
    // Only CMYK and RGB values are built from a QColor here. Any other device space is logged and
    // gives null.
    switch (colorSpace) {
    case DEV_DEPENDENT_CMYK:
        return new CmykColorValue(colour);
    case DEV_DEPENDENT_RGB:
        return new RgbColorValue(colour);
    default:
        logError(LOG_LOCATION, QStringLiteral("ColorValue::colorValueFactory: Create class failed for colorspace %1.")
                                   .arg(int(colorSpace)));
        return nullptr;
    }
}

ColorValue* ColorValue::duplicate(const ColorValue* value)
{
    // Density, xy and u'v' values are recognised by class first, because factoryHelper has no case
    // that makes them. Everything else is copied by its colour space. A null value fails all three
    // casts and comes back as null from colorValueFactory.
    if (const auto* density = dynamic_cast<const DensityColorValue*>(value))
        return new DensityColorValue(*density);
    if (const auto* chromaticity = dynamic_cast<const xyColorValue*>(value))
        return new xyColorValue(*chromaticity);
    if (const auto* uv = dynamic_cast<const UVPrimeColorValue*>(value))
        return new UVPrimeColorValue(*uv);
    return colorValueFactory(value);
}

}
