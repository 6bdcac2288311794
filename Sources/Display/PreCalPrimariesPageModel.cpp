/*
 * Steps through the three primaries and then stays on white, deciding which patch is shown and
 * where each measurement is stored. m_index drives it all: currentPatchColor() and
 * addMeasurement() choose the patch from it, and onMeasurementThreadFinished() moves it on once
 * the measurement is stored. After the third primary the whole list goes to the computation
 * object, so evaluateWhite() runs with measured primaries behind it.
 */
#include "PreCalPrimariesPageModel.h"

#include "DisplayPatchColor.h"
#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PreCalBaseModel.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"

#include <QLocale>

namespace PreCalPrimariesLocal {

constexpr int LastPrimary = 2;

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool emissiveXyz(const Quvx::Patch& patch, Quvx::MeasuredColorValue*& measured, Quvx::XYZColorValue*& xyz)
{
    Quvx::ColorValue* value = nullptr;
    return patch.measuredColor(ILLUMINATION_EMISSIVE, measured) && measured
           && measured->color().colorValue(kQuvColorSpace_XYZ, value) && value && value->toXYZ(xyz) && xyz;
}

}

// Both pointers are kept as they are and later used without a null check, so the objects must
// outlive this model.
PreCalPrimariesPageModel::PreCalPrimariesPageModel(DisplayProfileOptionsInfo* options, PreCalBaseModel* computation,
                                                   const QList<Quvx::Patch>& primaries,
                                                   const QString& primariesBanner)
    : QObject(nullptr)
    , m_options(options)
    , m_computation(computation)
    , m_primariesBanner(primariesBanner)
    , m_primaries(primaries)
{
    m_white.addTargetColor(new Quvx::RgbColorValue(255, 255, 255));
}

int PreCalPrimariesPageModel::displayIndex() const
{
    return m_options->displayIndex();
}

QColor PreCalPrimariesPageModel::currentPatchColor() const
{
    // The size check keeps a list shorter than three within bounds; white then takes the place of
    // the absent primary, here and in addMeasurement().
    if (m_index < WhiteIndex && m_index < m_primaries.size())
        return DisplayPatchColor::rgbTargetOrBlack(m_primaries.at(m_index));
    return DisplayPatchColor::rgbTargetOrBlack(m_white);
}

bool PreCalPrimariesPageModel::addMeasurement(const Quvx::MeasuredColorValue& measured)
{
    Quvx::ColorValue* value = nullptr;
    // A measurement in none of the display colour spaces is refused before anything is stored, so
    // m_index still points at the same patch.
    if (!measured.color().findColorValue(Quvx::ColorValue::displayMeasurementColorSpaces(), value) || !value) {
        Logger::displayInfo(QStringLiteral("XYZ data not available."));
        return false;
    }
    if (m_index < WhiteIndex && m_index < m_primaries.size()) {
        Logger::displayInfo(QStringLiteral("Measure Primary @ %1").arg(m_index));
        // The patch gets its own copy, because the caller's object may live only for the duration
        // of the call.
        m_primaries[m_index].addMeasuredColor(new Quvx::MeasuredColorValue(measured));
    } else {
        Logger::displayInfo(QStringLiteral("Measure White @ %1").arg(m_index));
        m_white.addMeasuredColor(new Quvx::MeasuredColorValue(measured));
    }
    return onMeasurementThreadFinished();
}

bool PreCalPrimariesPageModel::onMeasurementThreadFinished()
{
    using namespace PreCalPrimariesLocal;
    if (m_index == LastPrimary) {
        // Directly connected slots run at once, while m_index is still 2 and the computation does
        // not yet have the new primaries.
        emit sgEnableNextButton(true);
        // The computation takes a copy, so primaries measured again after restart() reach it only
        // when the third one is in.
        m_computation->setPatches(m_primaries);
        Logger::displayInfo(m_primariesBanner);
        for (int i = 0; i < m_primaries.size(); ++i) {
            Quvx::MeasuredColorValue* measured = nullptr;
            Quvx::XYZColorValue* xyz = nullptr;
            if (emissiveXyz(m_primaries.at(i), measured, xyz))
                Logger::displayInfo(QStringLiteral("%1 -> %2\t%3\t%4")
                                        .arg(i)
                                        .arg(shortest(xyz->X()), shortest(xyz->Y()), shortest(xyz->Z())));
        }
        Logger::displayInfo(QStringLiteral("*****************************************************"));
        m_index = WhiteIndex;
        return true;
    }
    // The index is not advanced here, so white is measured again each time unless evaluateWhite()
    // itself calls restart().
    if (m_index == WhiteIndex) {
        evaluateWhite();
        return true;
    }
    ++m_index;
    return true;
}

// Check the return value before using the pointers: measured may already be set when the XYZ value
// is absent.
bool PreCalPrimariesPageModel::measuredWhite(Quvx::MeasuredColorValue*& measured, Quvx::XYZColorValue*& xyz) const
{
    return PreCalPrimariesLocal::emissiveXyz(m_white, measured, xyz);
}
