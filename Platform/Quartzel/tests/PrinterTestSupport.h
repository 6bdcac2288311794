#pragma once

#include "EngineTestSupport.h"
#include "TestEnvironment.h"

#include <lcms2.h>

#include <QFile>
#include <QString>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

// Helpers of the tests of gamut boundaries, spot colours, CMYK+N profiles
// and pictures: built-in profiles and LittleCMS as the independent judge.
namespace PrinterTest {

inline QString builtinProfile(const QString& name)
{
    return PalimorTest::stageDir() + "/Resources/Profiles/" + name;
}

struct LcmsProfileCloser {
    void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
using LcmsProfile = std::unique_ptr<void, LcmsProfileCloser>;

inline LcmsProfile openLcms(const QString& path)
{
    return LcmsProfile(cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r"));
}

using LcmsTransform = std::unique_ptr<void, void (*)(cmsHTRANSFORM)>;

// CMYK (0-100, floating point) through two profiles by LittleCMS.
inline LcmsTransform cmykThroughProfiles(const QString& source, const QString& destination, cmsUInt32Number intent,
                                         cmsUInt32Number flags = 0)
{
    LcmsProfile first = openLcms(source);
    LcmsProfile second = openLcms(destination);
    cmsHPROFILE pair[] = {first.get(), second.get()};
    return LcmsTransform(first && second ? cmsCreateMultiprofileTransform(pair, 2, TYPE_CMYK_DBL, TYPE_CMYK_DBL, intent, flags)
                                         : nullptr,
                         cmsDeleteTransform);
}

// One colour through LittleCMS between a profile and D50 L*a*b* (ICC
// absolute colorimetric unless told otherwise); device values as LittleCMS
// takes them in floating point (RGB 0-1, inks 0-100).
class LcmsLab {
public:
    LcmsLab(const QString& profilePath, cmsUInt32Number deviceFormat, int intent = INTENT_ABSOLUTE_COLORIMETRIC)
        : device_(openLcms(profilePath)), lab_(cmsCreateLab4Profile(nullptr))
    {
        if (!device_)
            return;
        toLab_ = cmsCreateTransform(device_.get(), deviceFormat, lab_.get(), TYPE_Lab_DBL, cmsUInt32Number(intent), 0);
        fromLab_ = cmsCreateTransform(lab_.get(), TYPE_Lab_DBL, device_.get(), deviceFormat, cmsUInt32Number(intent), 0);
    }
    ~LcmsLab()
    {
        if (toLab_)
            cmsDeleteTransform(toLab_);
        if (fromLab_)
            cmsDeleteTransform(fromLab_);
    }
    LcmsLab(const LcmsLab&) = delete;
    LcmsLab& operator=(const LcmsLab&) = delete;

    bool isValid() const { return toLab_ && fromLab_; }
    cmsCIELab lab(const double* device) const
    {
        cmsCIELab result{};
        cmsDoTransform(toLab_, device, &result, 1);
        return result;
    }
    void device(const cmsCIELab& lab, double* values) const { cmsDoTransform(fromLab_, &lab, values, 1); }

private:
    LcmsProfile device_;
    LcmsProfile lab_;
    cmsHTRANSFORM toLab_ = nullptr;
    cmsHTRANSFORM fromLab_ = nullptr;
};

inline double deltaE(const cmsCIELab& a, const cmsCIELab& b)
{
    return cmsDeltaE(&a, &b);
}

inline EngineTest::Color labColor(const cmsCIELab& lab)
{
    return EngineTest::color({lab.L, lab.a, lab.b}, kQuvColorSpace_Lab);
}

// Engine L*a*b* colours and the array of their handles the engine takes.
struct ColorList {
    std::vector<EngineTest::Color> owned;
    std::vector<QuvColorRef> handles;
};

inline ColorList labColors(const std::vector<cmsCIELab>& labs)
{
    ColorList colors;
    for (const cmsCIELab& lab : labs) {
        colors.owned.push_back(labColor(lab));
        colors.handles.push_back(colors.owned.back().get());
    }
    return colors;
}

// One entry of a colour's "Location" map; "<no location>" without the map.
inline QString locationValue(QuvColorRef color, const char* key)
{
    using EngineTest::text;
    KZRStatus status = -1;
    QuvNameValueMapRef map = QuvColorGetUserMap(color, text("Location").get(), &status);
    if (status != KZR_SUCCESS)
        return QStringLiteral("<no location>");
    QuvUniStringRef value = QuvNameValueMapGetValue(map, text(key).get(), &status);
    const QString result = EngineTest::toQString(value);
    QuvUniStringRelease(value);
    QuvNameValueMapRelease(map);
    return result;
}

// The colour at the same lightness with its chroma scaled about the axis.
inline cmsCIELab scaledChroma(const cmsCIELab& lab, double factor)
{
    return {lab.L, lab.a * factor, lab.b * factor};
}

}
