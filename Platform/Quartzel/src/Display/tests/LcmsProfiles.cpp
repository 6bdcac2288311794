/*
 * Creates profiles in memory with LittleCMS and returns them as file bytes.
 */
#include "LcmsProfiles.h"

#include <lcms2.h>

namespace LcmsProfiles {

namespace {

QByteArray saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // The first call, without a buffer, just reports the size needed; the second fills it. The
    // handle is closed here, so callers must not use it again.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}

QByteArray displayProfile(const QVector<quint16>& calibration)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    if (calibration.size() == 768) {
        cmsToneCurve* curves[3];
        for (int c = 0; c < 3; ++c)
            curves[c] = cmsBuildTabulatedToneCurve16(nullptr, 256, calibration.constData() + 256 * c);
        // The tag must be written before the curves are freed.
        cmsWriteTag(profile, cmsSigVcgtTag, curves);
        cmsFreeToneCurveTriple(curves);
    }
    return saved(profile);
}

QByteArray labProfile()
{
    return saved(cmsCreateLab4Profile(nullptr));
}

}
