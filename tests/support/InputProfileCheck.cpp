/*
 * Measures how well an input profile reproduces a simulated scanner's colours. The constructor
 * opens the profile and builds one transform to L*a*b*, which lab() applies to each scanned
 * colour; accuracy() and worstNeutral() compare its results with the known spectra. If the
 * transform cannot be built, lab() answers black instead of failing, so isValid() has to be
 * checked first.
 */
#include "InputProfileCheck.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace SpectralScan {

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For 50 values and a share of 0.95 the index is 47, the 48th smallest. The minimum keeps a
    // share of 1 on the last element.
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

InputProfileCheck::InputProfileCheck(const std::string& path)
    : m_profile(cmsOpenProfileFromFile(path.c_str(), "r"))
    , m_lab(cmsCreateLab4Profile(nullptr))
{
    // An input profile only goes one way: scanned RGB to L*a*b*.
    if (m_profile && m_lab)
        m_transform = cmsCreateTransform(m_profile, TYPE_RGB_DBL, m_lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
}

InputProfileCheck::~InputProfileCheck()
{
    if (m_transform)
        cmsDeleteTransform(m_transform);
    if (m_lab)
        cmsCloseProfile(m_lab);
    if (m_profile)
        cmsCloseProfile(m_profile);
}

Vec3 InputProfileCheck::lab(const Vec3& rgb) const
{
    if (!m_transform)
        return {0, 0, 0};
    // The floating-point RGB format expects 0 to 1, so 255 becomes 1.
    const double device[3] = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
    cmsCIELab result{};
    cmsDoTransform(m_transform, device, &result, 1);
    return {result.L, result.a, result.b};
}

Accuracy InputProfileCheck::accuracy(const Scanner& scanner, const std::vector<Spectrum>& candidates,
                                     const std::vector<Vec3>& targetLabs, size_t count) const
{
    std::vector<double> errors;
    for (const Spectrum& s : candidates) {
        if (errors.size() >= count)
            break;
        const Vec3 truth = labOf(s);
        // Candidates outside the gamut do not use up the count, and the result holds fewer than
        // asked when the candidates run out.
        if (insideGamutOf(truth, targetLabs))
            errors.push_back(deltaE2000(lab(scanner.rgb(s)), truth));
    }
    Accuracy result;
    result.count = errors.size();
    if (!errors.empty()) {
        result.mean = std::accumulate(errors.begin(), errors.end(), 0.0) / double(errors.size());
        result.p95 = percentile(errors, 0.95);
    }
    return result;
}

double InputProfileCheck::worstNeutral(const Scanner& scanner) const
{
    double worst = 0;
    for (int step = 0; step <= 40; ++step) {
        // Step 0 gives 0.01, step 20 gives 0.435 and step 40 gives 0.86.
        const Vec3 neutral = lab(scanner.rgb(neutralSpectrum(0.01 + 0.85 * step / 40.0)));
        worst = std::max({worst, std::fabs(neutral[1]), std::fabs(neutral[2])});
    }
    return worst;
}

}
