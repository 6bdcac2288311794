/*
 * Shows how display colours look under a room's light by joining two CIECAM02 models that share
 * the display's white. The constructor builds one for the actual room and one for the reference
 * viewing; apply() runs forward through the first and backward through the second. Both handles
 * must exist before apply() is called, so check isValid() first.
 */
#include "AmbientAdaptation.h"

#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

constexpr double BackgroundLuminanceFactor = 20.0;
constexpr double AverageSurroundRatio = 0.2;
constexpr double ReferenceAdaptingShare = 0.2;

cmsViewingConditions conditions(const Vec3& white, double adaptingLuminance, int surround)
{
    cmsViewingConditions viewing;
    viewing.whitePoint = {white[0] / white[1] * 100.0, 100.0, white[2] / white[1] * 100.0};
    viewing.Yb = BackgroundLuminanceFactor;
    // A dark room gives 0 lux; the floor keeps the adapting luminance above zero.
    viewing.La = std::max(adaptingLuminance, 0.01);
    viewing.surround = surround;
    // The eye adapts to a self-luminous display's white: complete adaptation
    // keeps white white, and only the room's level and surround act.
    viewing.D_value = 1.0;
    return viewing;
}

int surroundOf(double lux, double whiteLuminance)
{
    // With a white of 100, 30 lux gives 30 / pi / 100 = 0.095, a dim surround; average starts near
    // 63 lux.
    const double ratio = lux / M_PI / whiteLuminance;
    if (ratio >= AverageSurroundRatio)
        return AVG_SURROUND;
    return ratio > 0.0 ? DIM_SURROUND : DARK_SURROUND;
}

}

AmbientAdaptation::AmbientAdaptation(cmsContext context, const Vec3& white, double lux)
    : m_white(white)
{
    const cmsViewingConditions actual = conditions(white, lux / (5.0 * M_PI), surroundOf(lux, white[1]));
    const cmsViewingConditions reference = conditions(white, ReferenceAdaptingShare * white[1], DIM_SURROUND);
    m_actual = cmsCIECAM02Init(context, &actual);
    m_reference = cmsCIECAM02Init(context, &reference);
}

AmbientAdaptation::~AmbientAdaptation()
{
    if (m_actual)
        cmsCIECAM02Done(m_actual);
    if (m_reference)
        cmsCIECAM02Done(m_reference);
}

Vec3 AmbientAdaptation::apply(const Vec3& xyz) const
{
    // Scales the white to Y = 100, matching whitePoint in conditions().
    const double scale = 100.0 / m_white[1];
    const cmsCIEXYZ in = {xyz[0] * scale, xyz[1] * scale, xyz[2] * scale};
    cmsJCh appearance;
    cmsCIECAM02Forward(m_actual, &in, &appearance);
    cmsCIEXYZ out;
    cmsCIECAM02Reverse(m_reference, &appearance, &out);
    if (!std::isfinite(out.X) || !std::isfinite(out.Y) || !std::isfinite(out.Z))
        return xyz;
    return {out.X / scale, out.Y / scale, out.Z / scale};
}

}
