#include "RGBPrimaries.h"

RGBPrimaries::RGBPrimaries(int preset)
    : m_preset(preset)
{
}

bool RGBPrimaries::isCustom() const
{
    return m_preset == CustomXy || m_preset == CustomUv;
}

bool RGBPrimaries::setCustomPrimaries(double redX, double redY, double greenX, double greenY, double blueX,
                                      double blueY)
{
    if (!isCustom())
        return false;
    const double values[6] = {redX, redY, greenX, greenY, blueX, blueY};
    std::copy(values, values + 6, m_coordinates);
    return true;
}

bool RGBPrimaries::customPrimaries(QPair<double, double>& red, QPair<double, double>& green,
                                   QPair<double, double>& blue) const
{
    if (!isCustom())
        return false;
    red = {m_coordinates[0], m_coordinates[1]};
    green = {m_coordinates[2], m_coordinates[3]};
    blue = {m_coordinates[4], m_coordinates[5]};
    return true;
}

const OptionNameTable& RGBPrimaries::names()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{0, "AdobeRGB"},
                 {1, "sRGB"},
                 {2, "Rec. 601"},
                 {3, "Rec. 709"},
                 {4, "DCI-P3 Emulation"},
                 {5, "SMPTE-C"},
                 {6, QObject::tr("Native")},
                 {CustomXy, QObject::tr("Custom xy...")},
                 {CustomUv, QObject::tr("Custom u'v'...")},
                 {9, "NTSC"},
                 {10, "PAL/SECAM"}};
    });
}
