/*
 * Runs single colours through a profile with LittleCMS transforms that are created on first use
 * and kept until the probe is destroyed. toLab() and toDevice() share that cache and convert
 * between the caller's units and the library's. Check isOpen() first, as a failed open leaves the
 * channel count at 0.
 */
#include "ProfileProbe.h"

ProfileProbe::ProfileProbe(const std::string& path)
{
    m_context = cmsCreateContext(nullptr, nullptr);
    m_profile = cmsOpenProfileFromFileTHR(m_context, path.c_str(), "r");
    if (!m_profile)
        return;
    m_channels = int(cmsChannelsOf(cmsGetColorSpace(m_profile)));
    // LittleCMS takes floating-point RGB as 0-1 but ink values as 0-100, so only RGB needs
    // scaling.
    m_scale = m_channels == 3 ? 255.0 : 1.0;
    m_lab = cmsCreateLab4ProfileTHR(m_context, nullptr);
}

ProfileProbe::~ProfileProbe()
{
    // Transforms and profiles were created in the context, so it has to go last.
    for (auto& row : m_transforms)
        for (cmsHTRANSFORM t : row)
            if (t)
                cmsDeleteTransform(t);
    if (m_lab)
        cmsCloseProfile(m_lab);
    if (m_profile)
        cmsCloseProfile(m_profile);
    cmsDeleteContext(m_context);
}

cmsUInt32Number ProfileProbe::deviceFormat() const
{
    if (m_channels == 3)
        return TYPE_RGB_DBL;
    if (m_channels == 4)
        return TYPE_CMYK_DBL;
    // The multi-ink colour space codes are consecutive, so 6 channels give PT_MCH6. A byte size of
    // 0 is how LittleCMS denotes doubles.
    return COLORSPACE_SH(PT_MCH5 + m_channels - 5) | CHANNELS_SH(m_channels) | BYTES_SH(0) | FLOAT_SH(1);
}

cmsHTRANSFORM ProfileProbe::transform(bool toDevice, int intent) const
{
    // The intent indexes the cache directly and must be 0 to 3. A transform that could not be
    // created stays null, so the next call tries again and the callers return zeros.
    cmsHTRANSFORM& cached = m_transforms[toDevice ? 1 : 0][intent];
    if (!cached) {
        const cmsUInt32Number flags = cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE;
        cached = toDevice
            ? cmsCreateTransformTHR(m_context, m_lab, TYPE_Lab_DBL, m_profile, deviceFormat(), cmsUInt32Number(intent), flags)
            : cmsCreateTransformTHR(m_context, m_profile, deviceFormat(), m_lab, TYPE_Lab_DBL, cmsUInt32Number(intent), flags);
    }
    return cached;
}

std::array<double, 3> ProfileProbe::toLab(const std::vector<double>& device, int intent) const
{
    std::vector<double> input(device);
    for (double& value : input)
        value /= m_scale;
    cmsCIELab lab = {0, 0, 0};
    if (cmsHTRANSFORM t = transform(false, intent))
        cmsDoTransform(t, input.data(), &lab, 1);
    return {lab.L, lab.a, lab.b};
}

std::vector<double> ProfileProbe::toDevice(const std::array<double, 3>& lab, int intent) const
{
    const cmsCIELab input = {lab[0], lab[1], lab[2]};
    std::vector<double> device(size_t(m_channels), 0.0);
    if (cmsHTRANSFORM t = transform(true, intent))
        cmsDoTransform(t, &input, device.data(), 1);
    for (double& value : device)
        value *= m_scale;
    return device;
}

double deltaE2000(const std::array<double, 3>& first, const std::array<double, 3>& second)
{
    const cmsCIELab a = {first[0], first[1], first[2]};
    const cmsCIELab b = {second[0], second[1], second[2]};
    // The three ones are the lightness, chroma and hue weights, all neutral.
    return cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
}
