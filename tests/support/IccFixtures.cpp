/*
 * Builds small ICC profiles with LittleCMS and writes them to disk as test input. Most start from
 * one sRGB-like matrix profile whose device class, colour space or tags are then altered, so the
 * header may announce a kind that the remaining tags do not model. Profile handles pass from the
 * builders through the modifiers to save(), which closes them; existing files are changed by
 * opening them, editing tags in memory and saving under another name.
 */
#include "IccFixtures.h"

#include <QFile>
#include <QList>
#include <QPair>

#include <lcms2.h>

namespace IccFixtures {

namespace {

// The caller owns the returned handle. The curve is a plain 2.2 power, not the piecewise sRGB
// curve.
cmsHPROFILE srgbLike()
{
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    // All three channels share one curve, so it is freed once; cmsFreeToneCurveTriple would free
    // it three times. The profile holds its own copies.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return profile;
}

// Takes over the handle and closes it whether or not writing succeeds, so callers must not use it
// afterwards. A null profile gives an empty path, which lets creation calls be nested directly.
QString save(cmsHPROFILE profile, const QString& path)
{
    const bool saved = profile && cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    if (profile)
        cmsCloseProfile(profile);
    return saved ? path : QString();
}

// Changes only the class in the header and passes null through, leaving the failure for save() to
// report.
cmsHPROFILE withClass(cmsHPROFILE profile, cmsProfileClassSignature deviceClass)
{
    if (profile)
        cmsSetDeviceClass(profile, deviceClass);
    return profile;
}

}

QString displayProfile(const QString& folder)
{
    return save(srgbLike(), folder + QStringLiteral("/display.icc"));
}

QString rgbPrinterProfile(const QString& folder)
{
    return save(withClass(srgbLike(), cmsSigOutputClass), folder + QStringLiteral("/rgb-printer.icc"));
}

QString grayPrinterProfile(const QString& folder)
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    return save(withClass(profile, cmsSigOutputClass), folder + QStringLiteral("/gray-printer.icc"));
}

QString inputProfile(const QString& folder)
{
    return save(withClass(srgbLike(), cmsSigInputClass), folder + QStringLiteral("/scanner.icc"));
}

QString deviceLinkProfile(const QString& folder)
{
    // The limit is the total ink in percent, so 300 allows three of the four CMYK inks at full
    // strength.
    return save(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300.0), folder + QStringLiteral("/link.icc"));
}

QString profileWithMetaData(const QString& folder, const QString& fileName, const QList<QPair<QString, QString>>& pairs)
{
    // Zero channels keeps the display class and RGB space, and the empty text leaves out the
    // private tag.
    return taggedProfile(folder + QLatin1Char('/') + fileName, 0, pairs, QByteArray());
}

namespace {

cmsColorSpaceSignature printerColorSpace(int channels)
{
    switch (channels) {
    case 4: return cmsSigCmykData;
    case 5: return cmsSig5colorData;
    case 6: return cmsSig6colorData;
    case 7: return cmsSig7colorData;
    case 8: return cmsSig8colorData;
    // Three channels arrive here, as does a count above 8.
    default: return cmsSigRgbData;
    }
}

void writeMetaData(cmsHPROFILE profile, const QList<QPair<QString, QString>>& pairs)
{
    // Without pairs no 'meta' tag is written at all, rather than an empty dictionary.
    if (pairs.isEmpty())
        return;
    cmsHANDLE dictionary = cmsDictAlloc(nullptr);
    for (const auto& pair : pairs) {
        const std::wstring name = pair.first.toStdWString();
        const std::wstring value = pair.second.toStdWString();
        cmsDictAddEntry(dictionary, name.c_str(), value.c_str(), nullptr, nullptr);
    }
    // The profile stores a duplicate, so the dictionary can be freed right after.
    cmsWriteTag(profile, cmsSigMetaTag, dictionary);
    cmsDictFree(dictionary);
}

// The engine's private tag 'QCx3' of type 'utf8': signature, four reserved
// bytes, the text and a closing NUL.
void writeCxfText(cmsHPROFILE profile, const QByteArray& text)
{
    if (text.isEmpty())
        return;
    // A text of "ab" gives 4 + 4 + 2 + 1 = 11 bytes.
    QByteArray data("utf8");
    data.append(4, '\0').append(text).append('\0');
    // Written raw because LittleCMS has no handler for this private tag; the type signature and
    // padding must therefore already be in the data.
    cmsWriteRawTag(profile, static_cast<cmsTagSignature>(0x51437833), data.constData(), cmsUInt32Number(data.size()));
}

}

QString withoutOwnData(const QString& source, const QString& target)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(source).constData(), "r");
    if (profile) {
        // Writing null deletes a tag. The results are not checked, so a source without these tags
        // is copied all the same.
        cmsWriteTag(profile, static_cast<cmsTagSignature>(0x51437833), nullptr);
        cmsWriteTag(profile, cmsSigMetaTag, nullptr);
    }
    // LittleCMS copies untouched tags from the still open source while saving, so the target must
    // be a different file.
    return save(profile, target);
}

QString deviceLinkWithMetaData(const QString& path, const QList<QPair<QString, QString>>& pairs)
{
    cmsHPROFILE profile = cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300.0);
    if (profile)
        writeMetaData(profile, pairs);
    return save(profile, path);
}

QString taggedProfile(const QString& path, int channels, const QList<QPair<QString, QString>>& pairs,
                      const QByteArray& cxfText)
{
    cmsHPROFILE profile = srgbLike();
    // Counts below 3 leave the profile a display profile.
    if (channels >= 3) {
        cmsSetDeviceClass(profile, cmsSigOutputClass);
        cmsSetColorSpace(profile, printerColorSpace(channels));
    }
    writeMetaData(profile, pairs);
    writeCxfText(profile, cxfText);
    return save(profile, path);
}

}

namespace IccFixtures {

QString calibratedDisplayProfile(const QString& path, const QList<QPair<QString, QString>>& pairs,
                                 const QVector<quint16>& calibration)
{
    cmsHPROFILE profile = srgbLike();
    writeMetaData(profile, pairs);
    // 768 is three channels of 256 entries, starting at offsets 0, 256 and 512. With another size
    // the tag is left out.
    if (calibration.size() == 768) {
        cmsToneCurve* curves[3];
        for (int channel = 0; channel < 3; ++channel)
            curves[channel] = cmsBuildTabulatedToneCurve16(nullptr, 256, calibration.constData() + 256 * channel);
        cmsWriteTag(profile, cmsSigVcgtTag, curves);
        // Here the three curves are separate allocations, so each is freed.
        cmsFreeToneCurveTriple(curves);
    }
    return save(profile, path);
}

QString qaDisplayProfile(const QString& folder, const QString& name, bool own, bool lumi, bool chad, double luminance)
{
    // This entry is present in both cases, so a profile without the product's mark still has a
    // 'meta' dictionary.
    QList<QPair<QString, QString>> meta{{QStringLiteral("Maker"), QStringLiteral("someone")}};
    if (own)
        meta << qMakePair(QStringLiteral("CreatorApp"), QStringLiteral("Palimor"));
    // An intermediate file stays in the folder under the plain name; the result goes to the "qa-"
    // name because the intermediate is still open while saving.
    const QString path = profileWithMetaData(folder, name, meta);
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    if (!profile)
        return QString();
    // A luminance of 100 gives X 95, Y 100 and Z 108.9.
    cmsCIEXYZ white{0.95 * luminance, luminance, 1.089 * luminance};
    cmsWriteTag(profile, cmsSigLuminanceTag, lumi ? &white : nullptr);
    if (chad) {
        double bradford[9] = {1.0479, 0.0229, -0.0502, 0.0296, 0.9904, -0.0171, -0.0092, 0.0151, 0.7519};
        cmsWriteTag(profile, cmsSigChromaticAdaptationTag, bradford);
    } else {
        // cmsCreateRGBProfile adds its own 'chad' when given a white point, so the tag has to be
        // removed explicitly.
        cmsWriteTag(profile, cmsSigChromaticAdaptationTag, nullptr);
    }
    const QString saved = folder + QStringLiteral("/qa-") + name;
    const bool ok = cmsSaveProfileToFile(profile, QFile::encodeName(saved).constData());
    cmsCloseProfile(profile);
    return ok ? saved : QString();
}

}
