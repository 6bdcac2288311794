#pragma once

#include "SpectralScanner.h"

#include <string>
#include <vector>

// Judges a scanner's input profile file with LittleCMS against the simulated
// scanner: scanned RGB (0-255) to D50 L*a*b*, the error on colours not on
// the target and the tint the profile gives neutrals.
namespace SpectralScan {

struct Accuracy {
    double mean = 0;
    double p95 = 0;
    size_t count = 0;
};

double percentile(std::vector<double> values, double share);

class InputProfileCheck
{
public:
    explicit InputProfileCheck(const std::string& path);
    ~InputProfileCheck();
    InputProfileCheck(const InputProfileCheck&) = delete;
    InputProfileCheck& operator=(const InputProfileCheck&) = delete;

    bool isValid() const { return m_transform != nullptr; }
    Vec3 lab(const Vec3& rgb) const;
    // CIEDE2000 on the first `count` candidates whose colour lies inside the
    // target's gamut, scanned without noise or rounding.
    Accuracy accuracy(const Scanner& scanner, const std::vector<Spectrum>& candidates,
                      const std::vector<Vec3>& targetLabs, size_t count) const;
    // The largest |a*| or |b*| over 41 neutral steps from 1 % to 86 %.
    double worstNeutral(const Scanner& scanner) const;

private:
    void* m_profile = nullptr;
    void* m_lab = nullptr;
    void* m_transform = nullptr;
};

}
