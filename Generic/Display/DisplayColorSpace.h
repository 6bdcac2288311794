#pragma once

#include <Quartzel.h>

#include <QObject>

class RGBPrimaries;

namespace Quvx {
class xyColorValue;
}

// The standard RGB colour space chosen as a display's target (ids of the RGB
// primaries presets, 0 AdobeRGB ... 10 PAL/SECAM), checked with the engine.
class DisplayColorSpace : public QObject
{
    Q_OBJECT
public:
    // A new object of the id, or null (logged) when the engine refuses it.
    static DisplayColorSpace* factory(int id);
    ~DisplayColorSpace() override;

    bool setColorSpace(int id);
    int colorSpaceId() const { return m_id; }
    bool usesCustomPrimaries() const { return m_customPrimaries; }
    bool isNativeWhite() const { return m_nativeWhite; }
    bool isSRGB() const { return m_id == 1; }
    void setNativeWhite(bool native) { m_nativeWhite = native; }
    bool usesSRGBGamma() const { return m_sRGBGamma; }
    void setSRGBGamma(bool sRGB) { m_sRGBGamma = sRGB; }
    // The presets object of the id; null while no colour space is set.
    RGBPrimaries* primaries() const { return m_primaries; }
    float palSecamGamma() const { return m_palSecamGamma; }

    // D65 (2) for the colour spaces whose white is a CIE illuminant (ids 0,
    // 1, 2, 3, 5, 10); false and illuminant untouched for the others.
    bool whitePointIlluminant(int& illuminant) const;
    // The white's chromaticity; false and white untouched for ids without one.
    bool whitePoint(Quvx::xyColorValue& white) const;
    // The tone curve of the colour space as a gamma-type name and value;
    // for sRGB only the name, with false.
    bool gamma(double& value, QString& name) const;

private:
    DisplayColorSpace();

    QuvDisplayMatchingParamsRef m_matchingParams = nullptr;
    bool m_customPrimaries = false;
    int m_id = -1;
    bool m_nativeWhite = false;
    bool m_sRGBGamma = false;
    float m_palSecamGamma = 2.8f;
    RGBPrimaries* m_primaries = nullptr;
};
