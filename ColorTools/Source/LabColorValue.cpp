/*
 * Holds a CIELAB value and uses the colour engine to compare it, convert it to other spaces and
 * carry it through device profiles. Engine objects are made per call, and their status is checked
 * before a result is used. Profile conversions pair the device profile with the one from
 * inputProfile(), while conversions to LCh and XYZ build a colour space from the stored illuminant
 * and observer. Those two labels live beside the coordinates, so an assignment has to keep both in
 * step.
 */
#include "LabColorValue.h"

#include "ColorToolsLog.h"
#include "EngineHandles.h"
#include "LchColorValue.h"
#include "PrintingOptionNames.h"
#include "ProfilesDirectory.h"
#include "XYZColorValue.h"

#include <memory>

namespace Quvx {

namespace {

// An engine Lab colour of the first three values, or null for fewer.
EngineColor labColorOf(const QVector<double>& lab)
{
    // The engine is told to read three values, so a shorter vector must be turned away before its
    // memory is read. Values beyond the third are ignored.
    if (lab.size() < 3)
        return EngineColor();
    KZRStatus status = KZR_SUCCESS;
    EngineColor color(QuvColorCreate(lab.constData(), 3, kQuvColorSpace_Lab, nullptr, &status));
    // A colour that comes with an error status is dropped, so the callers need only test for null.
    return status == KZR_SUCCESS ? std::move(color) : EngineColor();
}

// Shared body of the difference formulas: builds both engine colours, runs the given formula and
// writes out only when the engine reports success. On failure out keeps the caller's value.
template <typename Difference>
bool difference(const QVector<double>& lab1, const QVector<double>& lab2, double& out, Difference compute)
{
    const EngineColor first = labColorOf(lab1);
    const EngineColor second = labColorOf(lab2);
    if (!first || !second)
        return false;
    KZRStatus status = KZR_SUCCESS;
    const double value = compute(first.get(), second.get(), &status);
    if (status != KZR_SUCCESS)
        return false;
    out = value;
    return true;
}

}

LabColorValue::LabColorValue()
    : ColorValue(kQuvColorSpace_Lab, QVector<double>{0.0, 0.0, 0.0})
{
}

LabColorValue::LabColorValue(const QVector<double>& coordinates, QuvIlluminantType illuminant,
                             QuvObserverType observer)
    : ColorValue(kQuvColorSpace_Lab, coordinates)
    , m_illuminant(illuminant)
    , m_observer(observer)
{
    // The result is not used: a wrong count or a negative lightness is logged, but construction
    // still completes.
    checkCoordinates(coordinates);
}

LabColorValue::LabColorValue(const double* values, unsigned long count, QuvIlluminantType illuminant,
                             QuvObserverType observer)
    : ColorValue(kQuvColorSpace_Lab, values, count)
    , m_illuminant(illuminant)
    , m_observer(observer)
{
    checkCoordinates(coordinates());
}

LabColorValue::LabColorValue(double L, double a, double b, QuvIlluminantType illuminant, QuvObserverType observer)
    : LabColorValue(QVector<double>{L, a, b}, illuminant, observer)
{
}

LabColorValue::LabColorValue(const LabColorValue& other)
    : ColorValue(other)
    , m_illuminant(other.m_illuminant)
    , m_observer(other.m_observer)
{
}

LabColorValue::~LabColorValue() = default;

LabColorValue& LabColorValue::operator=(const LabColorValue& other)
{
    // The base part needs its own call, because copy() in this class carries over only the
    // illuminant and observer.
    ColorValue::copy(other);
    copy(other);
    return *this;
}

LabColorValue& LabColorValue::operator=(_QuvColor* color)
{
    // The labels change only when the colour was accepted. Otherwise a refused colour would leave
    // the old coordinates under a reference they do not belong to.
    if (assignFromEngineColor(color))
        setIlluminantAndObserver(kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
    return *this;
}

bool LabColorValue::init(_QuvColor* color)
{
    // A colour of another space leaves the illuminant and observer untouched.
    if (!checkColorSpace(color))
        return false;
    setIlluminantAndObserver(kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
    return true;
}

void LabColorValue::copy(const LabColorValue& other)
{
    setIlluminantAndObserver(other.m_illuminant, other.m_observer);
}

void LabColorValue::setIlluminantAndObserver(QuvIlluminantType illuminant, QuvObserverType observer)
{
    m_illuminant = illuminant;
    m_observer = observer;
}

bool LabColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_Lab)
        return true;
    logError(LOG_LOCATION, QStringLiteral("LabColorValue::checkColorSpace(): QuvColorRef must be Lab (found colorspace=%1).")
                               .arg(colorSpace));
    return false;
}

// Requires exactly three values and a lightness of at least 0. Lightness has no upper bound here
// and a and b have no limits, so (120, -90, 40) passes while (-0.5, 0, 0) is logged and refused.
bool LabColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    if (coordinates.size() != 3) {
        logError(LOG_LOCATION, QStringLiteral("LabColorValue: Expected 3 coordinates, got %1.").arg(coordinates.size()));
        return false;
    }
    if (coordinates[0] < 0.0) {
        logError(LOG_LOCATION, QStringLiteral("LabColorValue: bad coordinate value(s) = (%1, %2, %3).")
                                   .arg(coordinates[0])
                                   .arg(coordinates[1])
                                   .arg(coordinates[2]));
        return false;
    }
    return true;
}

QString LabColorValue::toString()
{
    return QStringLiteral("L : %1\t a : %2\t b : %3\n").arg(L()).arg(a()).arg(b());
}

// This profile is the Lab end of the transform in both directions, for convertWithProfile() and
// importWithProfile().
QString LabColorValue::inputProfile() const
{
    return ProfilesDirectory::getInstance()->labProfilePath();
}

bool LabColorValue::setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb)
{
    return applyTransform(transform, rgb);
}

double LabColorValue::deltaE(eDeltaEType type, LabColorValue* other)
{
    double result = -1.0;
    QString failure;
    switch (type) {
    case DeltaE1976:
        if (!getDeltaE76(coordinates(), other->coordinates(), result))
            failure = QStringLiteral("deltaE76 failed.");
        break;
    case DeltaEab:
        if (!getDeltaEAB(coordinates(), other->coordinates(), result))
            failure = QStringLiteral("deltaEab failed.");
        break;
    case DeltaE2000:
        // Weights of 1.0 for lightness, chroma and hue are the reference conditions of the
        // CIEDE2000 formula.
        if (!getDeltaE2000(coordinates(), other->coordinates(), 1.0, 1.0, 1.0, result))
            failure = QStringLiteral("deltaE2000 failed.");
        break;
    default:
        // CMC and 1994 are not computed here; no caller asks for them.
        failure = QStringLiteral("%1: Unknown DeltaE type = %1.").arg(int(type));
        break;
    }
    if (failure.isEmpty())
        return result;
    logError(LOG_LOCATION, QStringLiteral("LabColorValue::deltaE(): %1").arg(failure));
    return -1.0;
}

bool LabColorValue::getDeltaE76(QVector<double> lab1, QVector<double> lab2, double& out)
{
    return difference(lab1, lab2, out, QuvCalculateDeltaE);
}

bool LabColorValue::getDeltaEAB(QVector<double> lab1, QVector<double> lab2, double& out)
{
    // Element 0 of both vectors is used next, so empty ones must be turned away first.
    if (lab1.isEmpty() || lab2.isEmpty())
        return false;
    // Making the lightness equal leaves only a and b to count. For (50, 10, 0) and (70, 13, 4) the
    // first becomes (70, 10, 0), so the differences are 0, 3 and 4. The vectors are passed by
    // value, so the caller's data stays as it was.
    lab1[0] = lab2[0];
    return getDeltaE76(lab1, lab2, out);
}

bool LabColorValue::getDeltaE2000(QVector<double> lab1, QVector<double> lab2, double kL, double kC, double kH,
                                  double& out)
{
    // The weights are captured so that the formula fits the three-argument call made by
    // difference().
    return difference(lab1, lab2, out, [=](QuvColorRef first, QuvColorRef second, KZRStatus* status) {
        return QuvCalculateDeltaE2000(first, second, kL, kC, kH, status);
    });
}

bool LabColorValue::convertWithProfile(const QString& deviceProfile, ColorValue*& out)
{
    KZRStatus status = KZR_SUCCESS;
    bool transformMade = false;
    // transformMade separates a profile pair that gave no transform, which is logged below, from a
    // colour that did not convert, which only returns false here.
    const EngineColor result(convertBetweenProfiles(inputProfile(), deviceProfile, quvUpdate(), status, transformMade));
    if (!transformMade) {
        logError(LOG_LOCATION, QStringLiteral("Error getting the handle for Lab profile : %1 and device profile : %2")
                                   .arg(inputProfile(), deviceProfile));
        return false;
    }
    // A device type of zero counts as a profile that cannot give a device value, as it does in
    // importWithProfile().
    if (!result || getProfileDeviceType(deviceProfile) == 0)
        return false;
    ColorValue* device = colorValueFactory(result.get());
    if (!device)
        return false;
    // Set only at the very end, so a failed call leaves the caller's pointer alone and hands over
    // nothing to delete.
    out = device;
    return true;
}

bool LabColorValue::convertWithProfile(const QString& deviceProfile, QVector<double>& coordinates)
{
    ColorValue* device = nullptr;
    if (!convertWithProfile(deviceProfile, device))
        return false;
    // The coordinates must be copied out before the device value is deleted; with this overload
    // the caller owns nothing.
    coordinates = device->coordinates();
    delete device;
    return true;
}

bool LabColorValue::importWithProfile(const QString& deviceProfile, const QVector<double>& coordinates)
{
    KZRStatus status = KZR_SUCCESS;
    // The profiles go in the opposite order to an export: the device profile is the source and the
    // Lab profile the destination.
    const EngineTransform transform(createHandleFromTwoProfiles(deviceProfile, inputProfile(), status));
    if (!transform || status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("Error getting the handle for Lab profile : %1 and device profile : %2")
                                   .arg(inputProfile(), deviceProfile));
        return false;
    }
    const QString failure = QStringLiteral("LabColorValue::importWithProfile() failed.");
    // The profile, not the number of coordinates, decides the kind of device value. A device type
    // of zero gives no colour space, which leaves device null and ends in the logged failure
    // below.
    const QuvColorSpace deviceSpace = getProfileDeviceType(deviceProfile) == 0
        ? kQuvColorSpace_None
        : engineColorSpaceFromPrinterType(getProfileColorSpace(deviceProfile));
    const std::unique_ptr<ColorValue> device(deviceSpace == kQuvColorSpace_None ? nullptr
                                                                                : colorValueFactory(deviceSpace));
    if (!device || !device->setCoordinates(coordinates)) {
        logError(LOG_LOCATION, failure);
        return false;
    }
    const EngineColor result(QuvTransformDoTransform(transform.get(), device->quvUpdate(), &status));
    // The space is tested before the assignment because operator= does not tell its caller about a
    // refusal. Without the test this method could return true with the old value still in place.
    if (!result || status != KZR_SUCCESS || !checkColorSpace(result.get())) {
        logError(LOG_LOCATION, failure);
        return false;
    }
    *this = result.get();
    return true;
}

// Builds a definition of the target space from the stored illuminant and observer and converts
// into it. The caller must release the returned colour. Null comes with a status other than
// success.
_QuvColor* LabColorValue::convertUnderOwnIlluminant(QuvColorSpace target, KZRStatus& status)
{
    status = KZR_SUCCESS;
    const EngineIlluminant illuminant(QuvIlluminantCreateForStandard(m_illuminant, &status));
    if (status != KZR_SUCCESS)
        return nullptr;
    const EngineDefinition definition(
        QuvCreateColorSpaceWithSpaceIllumAndObserver(target, illuminant.get(), m_observer, &status));
    if (status != KZR_SUCCESS)
        return nullptr;
    _QuvColor* converted = QuvConvertColorWithColorSpaceDefinition(quvUpdate(), definition.get(), &status);
    if (status != KZR_SUCCESS || !converted) {
        QuvColorRelease(converted);
        // A null colour with a success status is turned into an error, so that the callers log a
        // failure code.
        if (status == KZR_SUCCESS)
            status = KZR_INVALID_HANDLE;
        return nullptr;
    }
    return converted;
}

bool LabColorValue::convertTo(LchColorValue& lch)
{
    KZRStatus status = KZR_SUCCESS;
    const EngineColor converted(convertUnderOwnIlluminant(kQuvColorSpace_LCh, status));
    if (!converted) {
        logError(LOG_LOCATION, QStringLiteral("LabColorValue::convertTo(LCH) failed. Error=%1").arg(status));
        return false;
    }
    // Only the engine colour is assigned; the illuminant and observer used for the conversion are
    // not passed on to lch.
    lch = converted.get();
    return true;
}

bool LabColorValue::convertTo(XYZColorValue& xyz)
{
    KZRStatus status = KZR_SUCCESS;
    const EngineColor converted(convertUnderOwnIlluminant(kQuvColorSpace_XYZ, status));
    if (!converted) {
        logError(LOG_LOCATION, QStringLiteral("LabColorValue::convertTo(XYZ) failed. Error=%1").arg(status));
        return false;
    }
    xyz = converted.get();
    return true;
}

}
