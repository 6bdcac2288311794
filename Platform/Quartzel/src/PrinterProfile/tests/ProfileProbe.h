#pragma once

#include <lcms2.h>

#include <array>
#include <string>
#include <vector>

// Opens a written printer profile with LittleCMS and runs colours through it,
// the way a colour-managed application would (no optimisation, doubles).
// Device values are in the units of the builder's patches: RGB 0-255,
// CMYK(+N) 0-100.
class ProfileProbe {
public:
    explicit ProfileProbe(const std::string& path);
    ~ProfileProbe();
    ProfileProbe(const ProfileProbe&) = delete;
    ProfileProbe& operator=(const ProfileProbe&) = delete;

    bool isOpen() const { return m_profile != nullptr; }
    int channels() const { return m_channels; }
    cmsHPROFILE profile() const { return m_profile; }

    // Device values to L*a*b* through the profile's device-to-PCS table of the
    // intent (absolute colorimetric gives measured, paper-relative colours).
    std::array<double, 3> toLab(const std::vector<double>& device, int intent) const;
    // L*a*b* to device values through the PCS-to-device table of the intent.
    std::vector<double> toDevice(const std::array<double, 3>& lab, int intent) const;

private:
    cmsHTRANSFORM transform(bool toDevice, int intent) const;
    cmsUInt32Number deviceFormat() const;

    cmsContext m_context = nullptr;
    cmsHPROFILE m_profile = nullptr;
    cmsHPROFILE m_lab = nullptr;
    int m_channels = 0;
    double m_scale = 1;
    mutable cmsHTRANSFORM m_transforms[2][4] = {{nullptr}};
};

double deltaE2000(const std::array<double, 3>& first, const std::array<double, 3>& second);
