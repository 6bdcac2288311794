#pragma once

#include "ColorChoiceTypes.h"
#include "ColorValue.h"
#include "SpectralRange.h"

class LightingInfo;

namespace Quvx {

class DensityColorValue;
class LabColorValue;
class XYZColorValue;

// One measured or reference spectrum: one factor per band (1.0 is 100 %),
// its wavelength range and the calibration standard of its instrument.
class SpectralColorValue : public ColorValue
{
public:
    SpectralColorValue();
    SpectralColorValue(const QVector<double>& coordinates, eDeviceCalibrationStandard standard);
    SpectralColorValue(const QVector<double>& coordinates, const SpectralRange& range,
                       eDeviceCalibrationStandard standard);
    SpectralColorValue(const SpectralColorValue& other);
    ~SpectralColorValue() override;

    // Range, calibration standard and display method of the other value.
    void copy(const SpectralColorValue& other);
    SpectralColorValue& operator=(const SpectralColorValue& other);
    // A spectral engine colour with its range, standard KOVA; a colour of
    // another space is refused and the value stays as it was.
    SpectralColorValue& operator=(_QuvColor* color);
    void init(_QuvColor* color);
    // The representation's values with its range (10 nm steps); calibration
    // standard and display method stay. Refused values change nothing.
    SpectralColorValue& operator=(const QuorvaneDevice::MeasurementRep& representation) override;

    const SpectralRange& range() const { return m_range; }
    eDeviceCalibrationStandard calibrationStandard() const { return m_calibrationStandard; }
    // Labels the data with a standard without changing them.
    void setCalibrationStandard(eDeviceCalibrationStandard standard) { m_calibrationStandard = standard; }
    int displayMethod() const { return m_displayMethod; }
    // 0: the screen colour through the display profile; 1 and 2: through
    // sRGB. Other methods are refused.
    bool setDisplayMethod(int method);
    // Methods 1 and 2 mark a display's emitted light: its Lab, XYZ under an
    // illuminant and screen colour are computed from the absolute emission.
    bool isEmissive() const { return m_displayMethod == 1 || m_displayMethod == 2; }

    const QVector<double>& coordinates() const override;
    using ColorValue::setCoordinates;
    // Stores percent data (any value above 2) as factors.
    bool normalizeCoordinates(const QVector<double>& coordinates);
    bool setCoordinates(const QVector<double>& coordinates, eDeviceCalibrationStandard standard);
    // A refused vector leaves range, coordinates and standard as they were.
    bool setCoordinates(const QVector<double>& coordinates, const SpectralRange& range,
                        eDeviceCalibrationStandard standard);
    // Appends the spectrum cut or padded to another range of the same interval.
    bool coordinates(const SpectralRange& range, QVector<double>& out) const;
    // The other value becomes this spectrum in another range and standard.
    bool convertTo(SpectralColorValue& other, const SpectralRange& range, eDeviceCalibrationStandard standard) const;
    // Converts the data to another standard; a refused or failed conversion
    // changes nothing.
    bool convertCalibration(eDeviceCalibrationStandard standard);

    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;
    QString inputProfile() const override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    bool setDisplayRGB(int display, QColor& colour) override;

    // Colorimetry of the spectrum.
    bool convertTo(XYZColorValue& xyz, QuvMeasurementType type) const;
    bool convertTo(XYZColorValue& xyz, QuvIlluminantType illuminant, QuvObserverType observer) const;
    bool convertTo(LabColorValue& lab, QuvIlluminantType illuminant, QuvObserverType observer) const;
    bool convertTo(LabColorValue& lab, const LightingInfo& lighting, ChromaticAdaptationType adaptation) const;
    bool convertTo(DensityColorValue& density) const;
    bool convertToSrgb(RgbColorValue& rgb) override;
    bool convertToSRGB(QColor& colour);
    bool convertToDisplayRGB(int display, QColor& colour);
    // Illuminance of an emissive spectrum; the engine's number also after a failure.
    double lux();
    bool colorTemperature(double& cct);
    bool convertToD50(LabColorValue& lab, XYZColorValue& white, QVector<double>& matrix);
    // Emissive XYZ; false, xyz untouched, when the engine gives none.
    bool convertEmissiveTo(XYZColorValue& xyz);

private:
    // The spectrum as a 36-band engine colour of the standard range, or null
    // after a logged failure.
    _QuvColor* createStandardColor() const;
    // The spectrum in a colour space under a standard illuminant; null after a logged failure.
    _QuvColor* convertUnderStandardIlluminant(QuvColorSpace target, QuvIlluminantType illuminant,
                                              QuvObserverType observer, const char* targetName) const;

    SpectralRange m_range;
    eDeviceCalibrationStandard m_calibrationStandard = CALIBRATION_STANDARD_UNKNOWN;
    int m_displayMethod = 0;
};

}
