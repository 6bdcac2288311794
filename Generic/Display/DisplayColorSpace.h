#pragma once

#include <Quartzel.h>

#include <QObject>

class RGBPrimaries;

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

private:
    DisplayColorSpace();

    QuvDisplayMatchingParamsRef m_matchingParams = nullptr;
    bool m_customPrimaries = false;
    int m_id = -1;
    bool m_nativeWhite = false;
    RGBPrimaries* m_primaries = nullptr;
};
