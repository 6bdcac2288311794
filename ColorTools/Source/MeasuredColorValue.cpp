/*
 * Gathers the colours measured under one condition, along with lux and colour temperature, and
 * derives sRGB or Lab from them. An instrument representation is mapped by name to a colour space,
 * built by the ColorValue factory and handed to m_color, except for lux, which is kept as a plain
 * number. The conversions try their sources in a fixed order. sum() and divide() work in place and
 * together average several measurements of matching make-up.
 */
#include "MeasuredColorValue.h"

#include "ColorToolsLog.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "Measurement.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"

#include <QObject>

#include <memory>

namespace Quvx {

// Marks lux and colour temperature as not set, so a reading of exactly -1.0 would count as
// missing.
const double MeasuredColorValue::DEFAULT_DOUBLE_VALUE = -1.0;
QMap<std::string, QuvColorSpace> MeasuredColorValue::_colorSpaceMap;

MeasuredColorValue::MeasuredColorValue() = default;

MeasuredColorValue::MeasuredColorValue(eIlluminationMode condition, Patch* patch)
    : m_condition(condition)
    , m_parentPatch(patch)
{
}

// A QObject cannot be copied, so the base is built afresh and copy() carries over the data.
MeasuredColorValue::MeasuredColorValue(const MeasuredColorValue& other)
    : QObject()
{
    copy(other);
}

MeasuredColorValue::~MeasuredColorValue() = default;

MeasuredColorValue& MeasuredColorValue::operator=(const MeasuredColorValue& other)
{
    copy(other);
    return *this;
}

void MeasuredColorValue::copy(const MeasuredColorValue& other)
{
    if (&other == this)
        return;
    m_condition = other.m_condition;
    m_lux = other.m_lux;
    m_colorTemperature = other.m_colorTemperature;
    // A copy belongs to no patch, even when its source does, until setParentPatch() is called on
    // it.
    m_parentPatch = nullptr;
    m_color = other.m_color;
}

void MeasuredColorValue::init()
{
    m_color.releaseAllColors();
    m_condition = ILLUMINATION_NONE;
    m_parentPatch = nullptr;
    m_lux = DEFAULT_DOUBLE_VALUE;
    m_colorTemperature = DEFAULT_DOUBLE_VALUE;
}

void MeasuredColorValue::reset()
{
    init();
}

void MeasuredColorValue::setMeasurementCondition(eIlluminationMode condition)
{
    // The condition can be set only while it is none; a later attempt is logged and ignored.
    // init() clears it so that it can be set again.
    if (m_condition != ILLUMINATION_NONE) {
        logError(LOG_LOCATION, QStringLiteral("MeasuredColorValue::setMeasurementCondition(): Condition already set to %1")
                                   .arg(int(m_condition)));
        return;
    }
    m_condition = condition;
}

void MeasuredColorValue::setParentPatch(Patch* patch)
{
    // The pointer is kept for colours added later and also passed on to those already held.
    m_parentPatch = patch;
    m_color.setParentPatch(patch);
}

bool MeasuredColorValue::addColorValue(ColorValue* value)
{
    if (!m_color.addColorValue(value))
        return false;
    // The patch is set only once m_color has accepted the value.
    value->setParentPatch(m_parentPatch);
    return true;
}

bool MeasuredColorValue::setColorValue(ColorValue* value)
{
    if (!value)
        return false;
    // Here the patch is set before the hand-over, so value is not touched after m_color has
    // received it.
    value->setParentPatch(m_parentPatch);
    return m_color.setColorValue(value);
}

const QMap<std::string, QuvColorSpace>& MeasuredColorValue::getColorSpaceMap()
{
    // Filled on first use and shared by all instances. Names are matched exactly, including case.
    if (_colorSpaceMap.isEmpty())
        _colorSpaceMap = {{"XYZ", kQuvColorSpace_XYZ},
                          {"Lab", kQuvColorSpace_Lab},
                          {"Spectral", kQuvColorSpace_Spectral},
                          {"yxY", kQuvColorSpace_Yxy}};
    return _colorSpaceMap;
}

bool MeasuredColorValue::setColorValue(const QuorvaneDevice::MeasurementRep& representation)
{
    const std::string name = representation.colorspace();
    const QuvColorSpace space = getColorSpaceMap().value(name, kQuvColorSpace_None);
    // LUX is not a colour space: its first number goes into m_lux, and no colour is stored.
    if (space == kQuvColorSpace_None && name == "LUX") {
        const std::vector<double> values = representation.values();
        if (values.empty()) {
            logMessage(QStringLiteral("Unable to create color value from QuorvaneDevice::Measurement"));
            return false;
        }
        m_lux = values.front();
        return true;
    }
    // An unmapped name reaches the factory as kQuvColorSpace_None. A null result ends in a logged
    // failure.
    std::unique_ptr<ColorValue> value(ColorValue::colorValueFactory(space));
    if (!value) {
        logMessage(QStringLiteral("Unable to create color value from colorspace [%1]").arg(space));
        return false;
    }
    // A fresh value starts empty, so that its coordinates tell whether the representation gave any.
    value->m_coordinates.clear();
    *value = representation;
    if (!value->hasCoordinates()) {
        logMessage(QStringLiteral("Unable to create color value from QuorvaneDevice::Measurement"));
        return false;
    }
    // Ownership leaves the smart pointer here, and the called overload also gives the value its
    // parent patch.
    return setColorValue(value.release());
}

bool MeasuredColorValue::addColorValues(const QuorvaneDevice::Measurement& measurement)
{
    // Stops at the first representation that fails; colours and lux stored before it are kept.
    for (const std::string& name : measurement.availableColorspaceRepresentations()) {
        if (!setColorValue(measurement.representationForColorspace(name)))
            return false;
    }
    return true;
}

bool MeasuredColorValue::colorValueByIndex(int index, ColorValue*& out) const
{
    // An index out of range leaves out untouched. A returned pointer is the stored one, not a
    // copy.
    if (index < 0 || index >= m_color.size())
        return false;
    out = m_color.at(index);
    return true;
}

int MeasuredColorValue::colorValueCount(QuvColorSpace colorSpace)
{
    int count = 0;
    for (const ColorValue* value : qAsConst(m_color)) {
        if (value->colorSpace() == colorSpace)
            ++count;
    }
    return count;
}

bool MeasuredColorValue::lux(double& out) const
{
    // The marker is assigned, not computed, so an exact comparison is reliable.
    if (m_lux != DEFAULT_DOUBLE_VALUE) {
        out = m_lux;
        return true;
    }
    logError(LOG_LOCATION, QStringLiteral("MeasuredColorValue::lux(): Value not defined."));
    return false;
}

bool MeasuredColorValue::colorTemperature(double& out) const
{
    if (m_colorTemperature == DEFAULT_DOUBLE_VALUE) {
        logError(LOG_LOCATION, QStringLiteral("MeasuredColorValue::colorTemperature(): Value not defined."));
        return false;
    }
    // A colour temperature describes a light source, so it is given out only for ambient and
    // emissive conditions.
    if (m_condition != ILLUMINATION_AMBIENT && m_condition != ILLUMINATION_EMISSIVE) {
        logError(LOG_LOCATION, QStringLiteral("MeasuredColorValue::colorTemperature(): Measurement condition must be "
                                              "ambient or emissive. Found %1.")
                                   .arg(int(m_condition)));
        return false;
    }
    out = m_colorTemperature;
    return true;
}

bool MeasuredColorValue::convertToSrgb(RgbColorValue& out)
{
    ColorValue* value = nullptr;
    // A spectral value decides the outcome alone: if its conversion fails, Lab is not tried. Lab
    // serves only when there is no spectral value.
    if (firstValue(kQuvColorSpace_Spectral, value)) {
        if (value->convertToSrgb(out))
            return true;
        logError(LOG_LOCATION, QStringLiteral(" MeasuredColorValue::convertTo(sRGB): spectral-to-srgb failed."));
        return false;
    }
    if (firstValue(kQuvColorSpace_Lab, value)) {
        if (value->convertToSrgb(out))
            return true;
        logError(LOG_LOCATION, QStringLiteral(" MeasuredColorValue::convertTo(sRGB): lab-to-srgb failed."));
        return false;
    }
    logError(LOG_LOCATION, QStringLiteral(" MeasuredColorValue::convertTo(sRGB): No spectral or lab values found."));
    return false;
}

bool MeasuredColorValue::spectralOrStoredDefaultLab(LabColorValue& lab) const
{
    ColorValue* value = nullptr;
    SpectralColorValue* spectral = nullptr;
    // The order of the tests matters, as spectral is null until toSpectral() has set it. If any
    // step fails, a stored Lab value is the next choice.
    if (firstValue(kQuvColorSpace_Spectral, value) && value->toSpectral(spectral)
        && spectral->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
        return true;
    return storedDefaultLab(lab);
}

bool MeasuredColorValue::storedDefaultLab(LabColorValue& lab) const
{
    for (ColorValue* value : m_color) {
        LabColorValue* stored = nullptr;
        // Only a Lab value already under D50 and 2 degrees will do. One under D65, for example, is
        // passed over and not adapted.
        if (value->toLab(stored) && stored->illuminant() == kQuvIlluminant_D50
            && stored->observer() == kQuvObserver_CIE1931_2deg) {
            lab = *stored;
            return true;
        }
    }
    return false;
}

// Tries XYZ first, then spectral, then a stored Lab value that already has the default reference.
bool MeasuredColorValue::convertToDefaultLab(LabColorValue& lab)
{
    ColorValue* value = nullptr;
    XYZColorValue* xyz = nullptr;
    if (firstValue(kQuvColorSpace_XYZ, value) && value->toXYZ(xyz)
        && xyz->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
        return true;
    return spectralOrStoredDefaultLab(lab);
}

bool MeasuredColorValue::convertToDefaultLab(LabColorValue& lab, XYZColorValue& white)
{
    ColorValue* value = nullptr;
    XYZColorValue* xyz = nullptr;
    QVector<double> noMatrix;
    if (firstValue(kQuvColorSpace_XYZ, value) && value->toXYZ(xyz) && xyz->convertToD50(lab, white, noMatrix))
        return true;
    // The fallbacks do not receive white, so a true result alone does not tell the caller that
    // white was filled.
    return spectralOrStoredDefaultLab(lab);
}

bool MeasuredColorValue::convertToCustomLab(LabColorValue& lab, LightingInfo& lighting,
                                            ChromaticAdaptationType adaptation)
{
    ColorValue* value = nullptr;
    XYZColorValue* xyz = nullptr;
    if (firstValue(kQuvColorSpace_XYZ, value) && value->toXYZ(xyz) && xyz->convertTo(lab, lighting, adaptation))
        return true;
    SpectralColorValue* spectral = nullptr;
    if (firstValue(kQuvColorSpace_Spectral, value) && value->toSpectral(spectral)
        && spectral->convertTo(lab, lighting, adaptation))
        return true;
    LabColorValue* stored = nullptr;
    // As a last resort the first stored Lab value is taken as it is. Neither the lighting nor the
    // adaptation is applied, and its reference is not compared as in storedDefaultLab().
    if (firstValue(kQuvColorSpace_Lab, value) && value->toLab(stored)) {
        lab = *stored;
        return true;
    }
    return false;
}

// Compares the colours position by position, so order counts: XYZ then Lab does not match Lab then
// XYZ.
bool MeasuredColorValue::isSummableWith(const MeasuredColorValue& other) const
{
    if (m_color.size() != other.m_color.size())
        return false;
    for (int i = 0; i < m_color.size(); ++i) {
        const ColorValue* mine = m_color.at(i);
        const ColorValue* theirs = other.m_color.at(i);
        if (mine->colorSpace() != theirs->colorSpace() || mine->coordinates().size() != theirs->coordinates().size())
            return false;
    }
    return true;
}

bool MeasuredColorValue::sum(MeasuredColorValue* other)
{
    const Color& theirs = other->m_color;
    // isSummableWith() would refuse unequal sizes too; testing them here first lets the log give
    // both counts.
    if (m_color.size() != theirs.size()) {
        logError(LOG_LOCATION, QStringLiteral("MeasuredColorValue::sum(): sizes are different: this=%1, mc=%2")
                                   .arg(m_color.size())
                                   .arg(theirs.size()));
        return false;
    }
    // A mismatch anywhere leaves no half-made sum.
    if (!isSummableWith(*other)) {
        logError(LOG_LOCATION, QStringLiteral("MeasuredColorValue::sum(): color values do not match."));
        return false;
    }
    // Adds by position into this object's own colours. The checks above guarantee that both lists
    // are equally long and that each pair shares a colour space.
    for (int i = 0; i < m_color.size(); ++i)
        *m_color[i] += *theirs.at(i);
    return true;
}

// Turns a sum into an average, so count has to include this value itself. Lightness 50 with 52 and
// 57 added is 159, and a count of 3 gives 53.
bool MeasuredColorValue::divide(int count)
{
    for (ColorValue* value : qAsConst(m_color))
        *value /= double(count);
    return true;
}

QString MeasuredColorValue::mConditionString() const
{
    switch (m_condition) {
    case ILLUMINATION_M0:
        return QObject::tr("M0");
    case ILLUMINATION_M1:
        return QObject::tr("M1");
    case ILLUMINATION_M2:
        return QObject::tr("M2");
    case ILLUMINATION_AMBIENT:
        return QObject::tr("Ambient");
    case ILLUMINATION_EMISSIVE:
        return QObject::tr("Emissive");
    // Covers ILLUMINATION_NONE and any condition without a case above.
    default:
        return QObject::tr("Unknown");
    }
}

}
