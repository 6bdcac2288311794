/*
 * Keeps a spectrum's coordinates in step with its wavelength range and calibration standard, and
 * moves it between ranges and standards. New data reach ColorValue::setCoordinates() directly or
 * through normalizeCoordinates(), which scales percent to factors; the band count is checked
 * against m_range, so the range has to be set before the data. convertTo() chains the two kinds of
 * change: coordinates() cuts or pads the spectrum to the wanted range, then convertCalibration()
 * lets the engine transform a copy.
 */
#include "SpectralColorValue.h"

#include "CalibrationStandardNames.h"
#include "ColorToolsLog.h"
#include "MeasurementRep.h"
#include "ProfilesDirectory.h"

#include <QuorvaneStandard.h>

#include <algorithm>
#include <cmath>

namespace Quvx {

namespace {

// Bounds the length of the vector that coordinates() builds for a requested range.
const int largestBandCount = 4096;

// Cuts towards zero, so 2.9 bands count as 2 and -0.5 as 0.
int truncated(double value)
{
    return static_cast<int>(std::trunc(value));
}

// Equal standards count as refused too, so a caller for whom "nothing to convert" is a success has
// to test for that first, as convertTo() does.
bool isRefusedCalibration(int from, int to)
{
    return to == from || to == CALIBRATION_STANDARD_NONE || to == CALIBRATION_STANDARD_UNKNOWN
        || from == CALIBRATION_STANDARD_NONE || from == CALIBRATION_STANDARD_UNKNOWN || from == NIST || to == NIST
        || to == 6;
}

}

SpectralColorValue::SpectralColorValue()
    : ColorValue(kQuvColorSpace_Spectral)
{
}

SpectralColorValue::SpectralColorValue(const QVector<double>& coordinates, eDeviceCalibrationStandard standard)
    : SpectralColorValue(coordinates, SpectralRange(), standard)
{
}

SpectralColorValue::SpectralColorValue(const QVector<double>& coordinates, const SpectralRange& range,
                                       eDeviceCalibrationStandard standard)
    : ColorValue(kQuvColorSpace_Spectral)
    , m_range(range)
    , m_calibrationStandard(standard)
{
    // m_range is already initialised here, which the band count check relies on. A wrong count
    // does not stop construction, it is only logged.
    normalizeCoordinates(coordinates);
    checkCoordinates(this->coordinates());
}

SpectralColorValue::SpectralColorValue(const SpectralColorValue& other)
    : ColorValue(other)
    , m_range(other.m_range)
    , m_calibrationStandard(other.m_calibrationStandard)
    , m_displayMethod(other.m_displayMethod)
{
}

SpectralColorValue::~SpectralColorValue() = default;

// Leaves the coordinates alone; the assignment operator copies those through ColorValue::copy()
// first.
void SpectralColorValue::copy(const SpectralColorValue& other)
{
    m_range = other.m_range;
    m_calibrationStandard = other.m_calibrationStandard;
    m_displayMethod = other.m_displayMethod;
}

SpectralColorValue& SpectralColorValue::operator=(const SpectralColorValue& other)
{
    ColorValue::copy(other);
    copy(other);
    return *this;
}

SpectralColorValue& SpectralColorValue::operator=(_QuvColor* color)
{
    if (assignFromEngineColor(color))
        init(color);
    return *this;
}

SpectralColorValue& SpectralColorValue::operator=(const QuorvaneDevice::MeasurementRep& representation)
{
    // The range comes first: the values are checked against the instrument's range.
    const QuorvaneDevice::SpectralRange measured = representation.spectralRange();
    // Both ends are bands, hence the added 1: 380 to 730 nm gives 350 / 10 + 1 = 36.
    const int count = static_cast<int>(std::trunc((measured.end - measured.start) / 10.0 + 1.0));
    const SpectralRange previous = m_range;
    m_range = SpectralRange(count, measured.start, 10.0);
    const std::vector<double> values = representation.values();
    if (!ColorValue::setCoordinates(QVector<double>(values.begin(), values.end())))
        m_range = previous;
    return *this;
}

void SpectralColorValue::init(_QuvColor* color)
{
    if (!color || !checkColorSpace(color))
        return;
    KZRStatus status = KZR_SUCCESS;
    const int count = QuvColorGetNumberOfCoordinates(color, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QString());
        return;
    }
    double start = 380.0;
    double end = 730.0;
    double interval = 10.0;
    QuvColorGetSpectralParams(color, &start, &end, &interval, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QString());
        return;
    }
    const SpectralRange range(count, start, interval);
    // The range's end is derived from count, start and interval: 36 bands from 380 in steps of 10
    // end at 730. An engine end that disagrees means the parameters do not describe these
    // coordinates, so range and standard are not taken over.
    if (range.end != end) {
        logError(LOG_LOCATION, QString());
        return;
    }
    m_range = range;
    m_calibrationStandard = KOVA;
}

const QVector<double>& SpectralColorValue::coordinates() const
{
    return ColorValue::coordinates();
}

// One decision, made from the largest value, applies to the whole vector, so the bands keep their
// proportions: 1.5 and 85 become 0.015 and 0.85. A peak between 1 and 2 is still read as a factor
// and stored unscaled.
bool SpectralColorValue::normalizeCoordinates(const QVector<double>& coordinates)
{
    double largest = 0.0;
    for (double value : coordinates)
        largest = std::max(largest, value);
    bool stored = false;
    if (largest > 2.0) {
        QVector<double> factors(coordinates);
        for (double& value : factors)
            value *= 0.01;
        stored = ColorValue::setCoordinates(factors);
    } else {
        stored = ColorValue::setCoordinates(coordinates);
    }
    if (!stored)
        logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::setCoordinates() failed."));
    return stored;
}

bool SpectralColorValue::setCoordinates(const QVector<double>& coordinates, eDeviceCalibrationStandard standard)
{
    if (!normalizeCoordinates(coordinates))
        return false;
    // Set after the data are stored, so refused data keep their old label.
    m_calibrationStandard = standard;
    return true;
}

bool SpectralColorValue::setCoordinates(const QVector<double>& coordinates, const SpectralRange& range,
                                        eDeviceCalibrationStandard standard)
{
    const SpectralRange previous = m_range;
    // The new range has to be in place before the call, because the band count is checked against
    // it; a refusal puts the old one back.
    m_range = range;
    if (setCoordinates(coordinates, standard))
        return true;
    m_range = previous;
    return false;
}

// Adds to whatever the output vector already holds, so pass an empty one to get just the window.
// The output is untouched when the request is refused.
bool SpectralColorValue::coordinates(const SpectralRange& range, QVector<double>& out) const
{
    const int count = truncated(range.count);
    // The negated comparison also catches a NaN interval, and the test protects the divisions
    // below.
    if (count <= 0 || count > largestBandCount || !(range.interval > 0.0)) {
        logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::coordinates(): Bad range: count=%1.").arg(count));
        return false;
    }
    const QVector<double>& source = coordinates();
    if (source.isEmpty()) {
        logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::coordinates(): No spectral data."));
        return false;
    }
    const SpectralRange& own = m_range;
    // The spectrum has to start by 400 nm and reach at least 700 nm, otherwise padding would
    // invent too much of the visible range.
    if (own.start < 0.0 || own.start > 400.0 || own.end < 0.0 || own.end < 700.0) {
        logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::coordinates(): Bad spectral data: start=%1, end=%2")
                                   .arg(own.start)
                                   .arg(own.end));
        return false;
    }
    const double targetEnd = std::trunc(range.start + (count - 1) * range.interval);
    if (own.start == range.start && source.size() == count && own.end == targetEnd) {
        out += source;
        return true;
    }
    // Both ranges share one interval: the ends are cut or padded, nothing interpolated.
    int begin = 0;
    // Own data of 31 bands from 400 to 700 nm, wanted as 36 bands from 380 to 730 nm: 20 / 10 = 2
    // copies of the first band go in front, and end becomes 31 + 30 / 10 = 34. The loop then
    // appends the 31 own bands and 3 copies of the last, 36 in all. The other way round, begin is
    // 2 and end is 36 - 3 = 33, which leaves 31 bands.
    if (own.start > range.start)
        out += QVector<double>(truncated((own.start - range.start) / range.interval), source.first());
    else
        begin = truncated((range.start - own.start) / range.interval);
    const int size = source.size();
    const int end = targetEnd > own.end ? truncated(size + (targetEnd - own.end) / range.interval)
                                        : truncated(size - (own.end - targetEnd) / range.interval);
    for (int i = begin; i < end; ++i)
        out.append(i < size ? source[i] : source.last());
    return true;
}

bool SpectralColorValue::convertTo(SpectralColorValue& other, const SpectralRange& range,
                                   eDeviceCalibrationStandard standard) const
{
    QVector<double> windowed;
    if (!coordinates(range, windowed))
        return false;
    // The windowed data are still in this spectrum's standard and must be labelled so, since
    // convertCalibration() starts from that label. If that step fails, the other value keeps the
    // windowed data under this standard.
    if (!other.setCoordinates(windowed, range, m_calibrationStandard))
        return false;
    if (standard == m_calibrationStandard)
        return true;
    return other.convertCalibration(standard);
}

bool SpectralColorValue::convertCalibration(eDeviceCalibrationStandard standard)
{
    const int from = m_calibrationStandard;
    if (isRefusedCalibration(from, standard))
        return false;
    const QMap<int, int>& codes = calibrationStandardCodes();
    // The transform reads and writes the same buffer; working on a copy keeps the stored spectrum
    // intact if it fails.
    QVector<double> buffer = coordinates();
    double* values = buffer.data();
    if (!QuvCalTransform(values, buffer.size(), codes.value(from, 0), codes.value(standard, 0), 0, values)) {
        logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::convertCalibration(): Transform failed."));
        return false;
    }
    // The result goes through the percent test again, and the label follows only after it is
    // stored.
    if (!normalizeCoordinates(buffer))
        return false;
    m_calibrationStandard = standard;
    return true;
}

bool SpectralColorValue::setDisplayMethod(int method)
{
    if (method < 0 || method > 2)
        return false;
    m_displayMethod = method;
    return true;
}

bool SpectralColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_Spectral)
        return true;
    logError(LOG_LOCATION,
             QStringLiteral("SpectralColorValue::checkColorSpace(): QuvColorRef must be Spectral (found colorspace=%1).")
                 .arg(colorSpace));
    return false;
}

bool SpectralColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    // The range keeps its count as a double. Only the number of bands is checked, not their
    // values.
    const int expected = truncated(m_range.count);
    if (coordinates.size() == expected)
        return true;
    logError(LOG_LOCATION,
             QStringLiteral("SpectralColorValue: Expected %1 coordinates, got %2.").arg(expected).arg(coordinates.size()));
    return false;
}

QString SpectralColorValue::inputProfile() const
{
    return ProfilesDirectory::getInstance()->labProfilePath();
}

// Spectra get their screen colour from the overload that takes a display number; this one leaves
// the RGB value untouched.
bool SpectralColorValue::setDisplayRGB(_QuvTransform*, RgbColorValue&)
{
    return false;
}

}
