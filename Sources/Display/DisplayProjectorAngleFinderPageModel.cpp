/*
 * Works out where an instrument points on a projected image from the light it reads off a series
 * of layouts. The first reading after onPageShown() has to pass as white reference; later ones are
 * stored under the current layout number, which then moves on. addMeasurement() returns true while
 * another reading is needed, and false once a signal has reported success, a wrong aim or a failed
 * white. Each new round needs onPageShown() first, which keeps the count of wrong aims because
 * that count spans rounds.
 */
#include "DisplayProjectorAngleFinderPageModel.h"

#include "DisplayPatchColor.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "WorkflowSettings.h"
#include "XYZColorValue.h"

namespace ProjectorAimLocal {

// True only with a non-null xyz, so callers may use the pointer without a check of their own.
bool xyzOf(const Quvx::MeasuredColorValue& measured, Quvx::XYZColorValue*& xyz)
{
    Quvx::ColorValue* value = nullptr;
    return measured.color().colorValue(kQuvColorSpace_XYZ, value) && value && value->toXYZ(xyz) && xyz;
}

bool labOf(const Quvx::MeasuredColorValue& measured, Quvx::LabColorValue*& lab)
{
    Quvx::ColorValue* value = nullptr;
    return measured.color().colorValue(kQuvColorSpace_Lab, value) && value && value->toLab(lab) && lab;
}

}

DisplayProjectorAngleFinderPageModel::DisplayProjectorAngleFinderPageModel(DisplayProfileOptionsInfo* options)
    : QObject(nullptr)
    , m_options(options)
{
    // A queued connection needs the enum registered by name to carry it as a signal argument; the
    // static does this once for all instances.
    static const int registered = qRegisterMetaType<eDeviceOrientationCheck>("eDeviceOrientationCheck");
    Q_UNUSED(registered)
    onPageShown();
}

DisplayProjectorAngleFinderPageModel::~DisplayProjectorAngleFinderPageModel()
{
    qDeleteAll(m_patches);
}

void DisplayProjectorAngleFinderPageModel::onPageShown()
{
    m_whiteReference = Quvx::MeasuredColorValue();
    m_hasWhiteReference = false;
    m_position = OrientationCentered;
    m_measurements.clear();
    // The list owns its patches. qDeleteAll frees them but leaves the dangling pointers in the
    // list, so clear() must follow.
    qDeleteAll(m_patches);
    m_patches.clear();
    auto* white = new Quvx::Patch();
    white->addTargetColor(new Quvx::RgbColorValue(255, 255, 255));
    m_patches.append(white);
}

QColor DisplayProjectorAngleFinderPageModel::patchColor() const
{
    return m_patches.isEmpty() ? QColor(Qt::black) : DisplayPatchColor::rgbTargetOrBlack(*m_patches.first());
}

bool DisplayProjectorAngleFinderPageModel::addMeasurement(const Quvx::MeasuredColorValue& measured)
{
    Quvx::XYZColorValue* xyz = nullptr;
    Quvx::LabColorValue* lab = nullptr;
    QString text;
    if (ProjectorAimLocal::xyzOf(measured, xyz))
        text = xyz->toString();
    else if (ProjectorAimLocal::labOf(measured, lab))
        text = lab->toString();
    else
        text = QStringLiteral("No XYZ or lab Data available.\n");
    Logger::displayInfo(QStringLiteral("Projector white point values \n") + text);
    if (!m_hasWhiteReference)
        return acceptWhiteReference(measured);
    return evaluate(measured);
}

bool DisplayProjectorAngleFinderPageModel::acceptWhiteReference(const Quvx::MeasuredColorValue& measured)
{
    Quvx::XYZColorValue* xyz = nullptr;
    bool accepted = false;
    // Without an XYZ value the reading is refused, even if it has a Lab value. A stored Lab value
    // takes precedence over the conversion, and a failed conversion leaves lightness at 0.
    if (ProjectorAimLocal::xyzOf(measured, xyz)) {
        Quvx::LabColorValue* stored = nullptr;
        double lightness = 0.0;
        if (ProjectorAimLocal::labOf(measured, stored)) {
            lightness = stored->L();
        } else {
            Quvx::LabColorValue converted;
            if (xyz->convertTo(converted, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
                lightness = converted.L();
        }
        accepted = lightness >= WorkflowSettings::instance()->projectorWhitePointLightness();
    }
    if (!accepted) {
        emit sgWhitePatchFailed();
        return false;
    }
    m_whiteReference = measured;
    m_hasWhiteReference = true;
    // The reference does not count as layout 1: full white is measured once more and stored by
    // evaluate().
    m_position = OrientationFullScreen;
    emit sgShowNextBarState(OrientationFullScreen);
    return true;
}

bool DisplayProjectorAngleFinderPageModel::luminanceAt(int position, double& luminance) const
{
    const auto found = m_measurements.constFind(position);
    Quvx::XYZColorValue* xyz = nullptr;
    if (found == m_measurements.constEnd() || !ProjectorAimLocal::xyzOf(found.value(), xyz))
        return false;
    luminance = xyz->Y();
    return true;
}

void DisplayProjectorAngleFinderPageModel::succeed()
{
    m_attempts = 0;
    m_position = OrientationCentered;
    m_measurements.clear();
    emit sgMeasurementsDone(true);
}

void DisplayProjectorAngleFinderPageModel::continueAnyhow()
{
    succeed();
}

// A half-black layout reads dark when the instrument looks at the black half, so a small share
// means it points to that side. With left 20, right 80, top 30 and bottom 70, h is 0.2 and v is
// 0.3, which gives OrientationLeftAndHigh. Shares from 0.4 to 0.6 count as centred.
eDeviceOrientationCheck DisplayProjectorAngleFinderPageModel::aimFromHalves(const QMap<int, double>& luminance)
{
    for (int position = OrientationLeftBlack; position <= OrientationBottomBlack; ++position)
        if (!luminance.contains(position))
            return OrientationNoData;
    const double left = luminance.value(OrientationLeftBlack);
    const double top = luminance.value(OrientationTopBlack);
    const double h = left / (left + luminance.value(OrientationRightBlack));
    const double v = top / (top + luminance.value(OrientationBottomBlack));
    int result = OrientationCentered;
    if (h < 0.4)
        result = OrientationLeftBlack;
    else if (h > 0.6)
        result = OrientationRightBlack;
    if (v < 0.4)
        result = result == OrientationCentered ? OrientationTopBlack
                                               : (result == OrientationLeftBlack ? OrientationLeftAndHigh
                                                                                 : OrientationRightAndHigh);
    else if (v > 0.6)
        result = result == OrientationCentered ? OrientationBottomBlack
                                               : (result == OrientationLeftBlack ? OrientationLeftAndLow
                                                                                 : OrientationRightAndLow);
    return eDeviceOrientationCheck(result);
}

bool DisplayProjectorAngleFinderPageModel::evaluate(const Quvx::MeasuredColorValue& measured)
{
    // After two wrong aims from the half-black layouts, the third round ends here at its first
    // reading after the white reference, and the count starts again from zero.
    if (m_attempts >= 2) {
        m_attempts = 0;
        m_measurements.clear();
        emit sgRelocateDevice(OrientationTooFarAway);
        return false;
    }
    m_measurements.insert(m_position, measured);
    if (m_position >= OrientationFullScreen && m_position < OrientationBottomBlack) {
        // Moves on before the checks below, so the next layout is shown even when this reading
        // ends the round.
        ++m_position;
        emit sgShowNextBarState(eDeviceOrientationCheck(m_position));
    } else if (m_position == OrientationBottomBlack) {
        m_position = OrientationCentered;
    } else {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Set the right current position before start measuring patches"));
    }

    double y1 = 0.0;
    double y2 = 0.0;
    double y3 = 0.0;
    const bool has1 = m_measurements.contains(OrientationFullScreen);
    const bool has2 = m_measurements.contains(OrientationBlack);
    const bool has3 = m_measurements.contains(OrientationCentreWhite);
    // Black may read at most half of full white: with y1 = 100, y2 = 50 passes and 51 does not. A
    // failure here, or a missing XYZ value, does not add to m_attempts.
    if (has1 && has2 && !has3) {
        if (luminanceAt(OrientationFullScreen, y1) && luminanceAt(OrientationBlack, y2) && y2 <= 0.5 * y1)
            return true;
        m_measurements.clear();
        emit sgRelocateDevice(OrientationBlack);
        return false;
    }
    // Applies only to the reading of layout 3. If the white centre alone keeps more than 90
    // percent of full white, the half-black layouts are skipped: with y1 = 100, 91 succeeds and 90
    // goes on to them.
    if (has1 && has2 && has3 && !m_measurements.contains(OrientationLeftBlack)) {
        if (luminanceAt(OrientationFullScreen, y1) && luminanceAt(OrientationCentreWhite, y3) && y3 > 0.9 * y1) {
            succeed();
            return false;
        }
        return true;
    }
    // Reached after layout 7. Halves without an XYZ value are left out, and aimFromHalves()
    // answers such a gap with OrientationNoData, which also counts as an attempt.
    if (m_measurements.contains(OrientationBottomBlack)) {
        QMap<int, double> halves;
        for (int position = OrientationLeftBlack; position <= OrientationBottomBlack; ++position) {
            double y = 0.0;
            if (luminanceAt(position, y))
                halves.insert(position, y);
        }
        const eDeviceOrientationCheck result = aimFromHalves(halves);
        m_measurements.clear();
        if (result == OrientationCentered) {
            succeed();
            return false;
        }
        ++m_attempts;
        emit sgRelocateDevice(result);
        return false;
    }
    return true;
}
