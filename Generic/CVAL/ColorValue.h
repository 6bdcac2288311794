#pragma once

// The calibration library's colour values: coordinates in one colour space of
// the colour engine, with an engine colour made from them on demand.

#include "CalibrationExport.h"

#include <Quartzel/QuartzelTypes.h>

#include <vector>

namespace CVAL {

class CALIBRATION_EXPORT ColorValue
{
public:
    static const double NOT_A_COORDINATE;
    static const double ZERO_THRESHOLD;

    explicit ColorValue(QuvColorSpace colorSpace);
    ColorValue(QuvColorSpace colorSpace, const std::vector<double>& coordinates);
    ColorValue(const ColorValue& other);
    ColorValue& operator=(const ColorValue& other);
    virtual ~ColorValue();

    // Releases the engine colour, if any.
    void quvRelease();
    // A fresh engine colour from the coordinates (the value keeps it); null after a failure.
    virtual _QuvColor* quvUpdate();
    operator _QuvColor*();
    // Reads an engine colour of the same colour space into the coordinates.
    ColorValue& operator=(_QuvColor* const& color);

    QuvColorSpace colorSpace() const { return m_colorSpace; }
    const std::vector<double>& coordinates() const { return m_coordinates; }

protected:
    double coordinate(size_t index) const;
    void setCoordinate(size_t index, double value);
    void setCoordinates(const std::vector<double>& values) { m_coordinates = values; }

private:
    std::vector<double> m_coordinates;
    QuvColorSpace m_colorSpace;
    _QuvColor* m_handle = nullptr;
};

}
