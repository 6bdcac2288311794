/*
 * Holds the target of a calibration: primaries, white point, gamma, luminance and transfer
 * function. The constructor fills the shared name tables and then loads the preset row for the
 * requested type; for a space known to the engine, the white point is fetched from it through a
 * matching-parameters object. The setters afterwards replace single values, and small flags record
 * whether the white, gamma or luminance was given as a number or as a special choice such as
 * native. Static lookups translate between type numbers and names.
 */
#include "DisplayColorSpace.h"

#include "Logger.h"
#include "SourceLocation.h"

#include <Quartzel/QuartzelColors.h>
#include <Quartzel/QuartzelDisplays.h>

// Shared by all instances and filled on demand by initTypes(). The keys are the numeric values of
// the ColorCalibrator enumerations.
QMap<int, QString> DisplayColorSpace::_names;
QMap<int, QString> DisplayColorSpace::_whites;
// The types whose preset row has engine space -1. Adding a row of that kind means adding its
// number in initTypes() as well.
QSet<int> DisplayColorSpace::_nonQuartzel;

namespace colorspacedetail {

// One row of starting values. Where an engine space is given, the coordinates and gamma are zero
// placeholders, and initWhitePoint() replaces the white.
struct Preset {
    int type;
    double red[2];
    double green[2];
    double blue[2];
    double white[2];
    double gamma;
    double luminance;
    // The engine numbers its spaces differently from the type field: sRGB is type 2 but engine
    // space 0, and Rec. 709 is type 4 but engine space 2.
    int engineSpace; // -1: the primaries are given here
};

// Standard spaces take their primaries from the engine by number; only
// custom, NTSC and PAL/SECAM carry them here.
const Preset Presets[] = {
    {0, {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.313, 0.329}, 2.2, 250, -1},
    {1, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 250, 1},
    {2, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 120, 0},
    {3, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 120, 3},
    {4, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 120, 2},
    {5, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 50, 5},
    {6, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 120, 4},
    {7, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 300, 6},
    {8, {0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}, {0.31, 0.316}, 2.2, 120, -1},
    {9, {0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}, {0.313, 0.329}, 2.8, 120, -1},
};

// The format needs %1 for x and %2 for y.
QString xyArgs(const QString& format, const CVAL::xyColorValue& value)
{
    return format.arg(value.x()).arg(value.y());
}

}

// A type without a preset row is logged but not reported to the creator, and the object then keeps
// the initial values of its members.
DisplayColorSpace::DisplayColorSpace(ColorCalibrator::eDisplayColorSpace type) : m_type(type)
{
    initTypes();
    initColorSpace(type);
}

DisplayColorSpace::~DisplayColorSpace() = default;

// Each table is filled just when it is empty, so repeated calls from the constructor and from
// type() cost little and change nothing.
void DisplayColorSpace::initTypes()
{
    if (_whites.isEmpty()) {
        _whites.insert(0, QStringLiteral("D50"));
        _whites.insert(1, QStringLiteral("D55"));
        _whites.insert(2, QStringLiteral("D65"));
        _whites.insert(3, QStringLiteral("D75"));
    }
    if (_names.isEmpty()) {
        const char* const names[] = {"unknown", "custom", "Adobe RGB", "sRGB", "Rec. 601", "Rec. 709",
                                     "DCI-P3",  "SMPTE-C", "native",   "NTSC", "PAL/SECAM"};
        // The list starts with the name for -1, hence the offset of one: -1 reads index 0, and 9
        // reads index 10, the last of the eleven names. A new type needs both a name and a larger
        // bound.
        for (int type = -1; type <= 9; ++type)
            _names.insert(type, QString::fromLatin1(names[type + 1]));
    }
    if (_nonQuartzel.isEmpty())
        _nonQuartzel = {0, 8, 9};
}

void DisplayColorSpace::initColorSpace(ColorCalibrator::eDisplayColorSpace type)
{
    for (const colorspacedetail::Preset& preset : colorspacedetail::Presets) {
        if (preset.type != type)
            continue;
        m_redPrimary.setValue(preset.red[0], preset.red[1]);
        m_greenPrimary.setValue(preset.green[0], preset.green[1]);
        m_bluePrimary.setValue(preset.blue[0], preset.blue[1]);
        m_whitePoint.setValue(preset.white[0], preset.white[1]);
        m_gamma = preset.gamma;
        m_luminance = preset.luminance;
        // Runs after the row's own white was stored, so the engine's white overrides it. If the
        // engine fails, the row's value stays and the failure is logged.
        if (preset.engineSpace >= 0 && !initWhitePoint(preset.engineSpace))
            Logger::getInstance()->error(
                CAL_LOCATION, QStringLiteral("Failed to initialize whitepoint for color space %1.").arg(preset.engineSpace));
        // Leaving at the first match means that the error below is reached only by a type with no
        // row.
        return;
    }
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Unknown display colorspace %1.").arg(int(type)));
}

// Asks the engine for the white chromaticity of one of its spaces and stores it. The member
// changes only on full success; each failure is logged and gives false.
bool DisplayColorSpace::initWhitePoint(int engineSpace)
{
    Logger* logger = Logger::getInstance();
    if (engineSpace == -1) {
        logger->error(CAL_LOCATION, QStringLiteral("Unknown color space."));
        return false;
    }
    KZRStatus status = 0;
    QuvDisplayMatchingParamsRef params = QuvDisplayMatchingParamsCreate(&status);
    if (!params || status != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("QuvDisplayMatchingParamsCreate() failed; error = %1.").arg(status));
        QuvDisplayMatchingParamsRelease(params);
        return false;
    }
    bool done = false;
    // Starts as null because the shared cleanup at the end also runs when the colour was never
    // fetched.
    _QuvColor* white = nullptr;
    QuvDisplayMatchingParamsSetRGBColorSpace(params, engineSpace, &status);
    if (status != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("QuvDisplayMatchingParamsSetRGBColorSpace() failed; error = %1.").arg(status));
    } else {
        white = QuvDisplayMatchingParamsGetWhiteChromaticity(params, &status);
        if (status != 0 || !white) {
            logger->error(CAL_LOCATION,
                          QStringLiteral("QuvDisplayMatchingParamsGetWhiteChromaticity() failed; error = %1.").arg(status));
        } else {
            // Must happen before the release below, after which the engine's colour may no longer
            // be used.
            m_whitePoint = white;
            done = true;
        }
    }
    QuvColorRelease(white);
    QuvDisplayMatchingParamsRelease(params);
    return done;
}

// Stores the value whatever the type of the space; the refusal to alter a predefined space is a
// separate check, typeNotCustom().
bool DisplayColorSpace::setRedPrimary(const CVAL::xyColorValue& value)
{
    Logger::getInstance()->message(colorspacedetail::xyArgs(QStringLiteral("setRedPrimary(%1, %2)"), value));
    m_redPrimary = value;
    return true;
}

bool DisplayColorSpace::setGreenPrimary(const CVAL::xyColorValue& value)
{
    Logger::getInstance()->message(colorspacedetail::xyArgs(QStringLiteral("setGreenPrimary(%1, %2)"), value));
    m_greenPrimary = value;
    return true;
}

bool DisplayColorSpace::setBluePrimary(const CVAL::xyColorValue& value)
{
    Logger::getInstance()->message(colorspacedetail::xyArgs(QStringLiteral("setBluePrimary(%1, %2)"), value));
    m_bluePrimary = value;
    return true;
}

bool DisplayColorSpace::setWhitePoint(const CVAL::xyColorValue& value)
{
    Logger::getInstance()->message(colorspacedetail::xyArgs(QStringLiteral("setWhitePoint(%1, %2)"), value));
    m_whitePoint = value;
    // The kinds set in this class are 0 for coordinates, 2 for an illuminant and 3 for native
    // white. Resetting the kind here makes whitePointName() and isWhitePointNative() stop
    // reporting an earlier choice.
    m_whitePointType = 0;
    return true;
}

// Records the illuminant and the kind but leaves the stored coordinates as they were.
bool DisplayColorSpace::setWhitePointIlluminant(ColorCalibrator::eCIEIlluminant illuminant)
{
    m_whitePointIlluminant = illuminant;
    m_whitePointType = 2;
    return true;
}

// The comparison is exact and respects case: "D65" finds key 2 and selects that illuminant, while
// "d65" gives false and changes nothing.
bool DisplayColorSpace::setWhitePointIlluminant(const QString& name)
{
    for (auto it = _whites.constBegin(); it != _whites.constEnd(); ++it) {
        if (it.value() == name)
            return setWhitePointIlluminant(ColorCalibrator::eCIEIlluminant(it.key()));
    }
    return false;
}

bool DisplayColorSpace::setWhitePointNative()
{
    m_whitePointType = 3;
    return true;
}

bool DisplayColorSpace::isWhitePointNative() const
{
    return m_whitePointType == 3;
}

// Only an illuminant has a name; for other kinds the result is false and the caller's string is
// untouched.
bool DisplayColorSpace::whitePointName(QString& name) const
{
    if (m_whitePointType != 2)
        return false;
    name = _whites.value(m_whitePointIlluminant);
    return true;
}

bool DisplayColorSpace::setGamma(double gamma)
{
    Logger::getInstance()->message(QStringLiteral("gamma(%1)").arg(gamma));
    // A numeric gamma and the sRGB curve exclude each other, so the flag is cleared with the new
    // value. setsRGBGamma() in turn leaves the number in place.
    m_sRGBGamma = false;
    m_gamma = gamma;
    return true;
}

bool DisplayColorSpace::setsRGBGamma()
{
    m_sRGBGamma = true;
    return true;
}

bool DisplayColorSpace::setLuminance(double luminance)
{
    Logger::getInstance()->message(QStringLiteral("setLuminance(%1)").arg(luminance));
    m_nativeLuminance = false;
    m_luminance = luminance;
    return true;
}

bool DisplayColorSpace::setNativeLuminance()
{
    Logger::getInstance()->message(QStringLiteral("set native luminance"));
    // The flag marks the luminance as native, while 300 and full brightness serve as the working
    // figures beside it. A later setLuminance() clears the flag.
    m_nativeLuminance = true;
    m_luminance = 300.0;
    m_brightness = 100.0;
    return true;
}

bool DisplayColorSpace::setTransferFunction(double exponent)
{
    m_transferExponent = exponent;
    return true;
}

bool DisplayColorSpace::setTransferFunction(const std::vector<double>& points)
{
    // A table of the wrong length is refused before anything is stored, so the previous one
    // remains.
    if (points.size() != 1024) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Transfer function requires %1 data points.").arg(1024));
        return false;
    }
    m_transferTable = points;
    return true;
}

bool DisplayColorSpace::isCustom() const
{
    return m_type == ColorCalibrator::Custom;
}

QString DisplayColorSpace::name() const
{
    return _names.value(m_type);
}

// True means that the change must be refused. The error is logged under the location passed in,
// which points to the caller and not to this check.
bool DisplayColorSpace::typeNotCustom(const QString& location) const
{
    if (isCustom())
        return false;
    Logger::getInstance()->error(location, QStringLiteral("Cannot alter predefined colorspace."));
    return true;
}

ColorCalibrator::eDisplayColorSpace DisplayColorSpace::type(const QString& name)
{
    // Needed because this is static and may be called before any object has filled the tables.
    initTypes();
    for (auto it = _names.constBegin(); it != _names.constEnd(); ++it) {
        // Case is ignored, so "SRGB" gives 2, but spaces and punctuation count: "Rec 709" does not
        // match "Rec. 709" and gives None. The name "unknown" also yields None, as its key is -1.
        if (it.value().compare(name, Qt::CaseInsensitive) == 0)
            return ColorCalibrator::eDisplayColorSpace(it.key());
    }
    return ColorCalibrator::None;
}

bool DisplayColorSpace::isNonQuartzel(ColorCalibrator::eDisplayColorSpace type)
{
    return _nonQuartzel.contains(type);
}
