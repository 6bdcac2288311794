#pragma once

#include <lcms2.h>

namespace Quartzel {

class InkMixingModel;

// The most colorants a printing device model handles.
constexpr int MaximumDeviceChannels = 15;

// A printing device seen from its colorant values: device values 0-1 in,
// media-relative D50 L*a*b* out.
class DeviceModel {
public:
    virtual ~DeviceModel() = default;
    virtual int channels() const = 0;
    virtual cmsCIELab lab(const double* device) const = 0;
};

// The ink-mixing model as a device.
class InkModelDevice final : public DeviceModel {
public:
    explicit InkModelDevice(const InkMixingModel& model) : model_(model) {}
    int channels() const override;
    cmsCIELab lab(const double* device) const override;

private:
    const InkMixingModel& model_;
};

// A device described by an ICC output profile (relative colorimetric A2B).
// KZR_ERROR_CREATING_TRANSFORM when the profile cannot be used that way.
// Safe to use from several threads at once.
class ProfileDevice final : public DeviceModel {
public:
    explicit ProfileDevice(cmsHPROFILE profile);
    ~ProfileDevice() override;
    ProfileDevice(const ProfileDevice&) = delete;
    ProfileDevice& operator=(const ProfileDevice&) = delete;

    int channels() const override { return channels_; }
    cmsCIELab lab(const double* device) const override;

private:
    cmsHTRANSFORM transform_ = nullptr;
    int channels_ = 0;
    double scale_ = 1.0;
};

}
