#include "IlluminantNames.h"

#include <QObject>

OptionNameTable illuminantSourceNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{0, QObject::tr("Standard Illuminants")},
                 {1, QObject::tr("Daylight Temperature...")},
                 {2, QObject::tr("Saved Measurements...")},
                 {3, QObject::tr("Measure...")},
                 {4, QObject::tr("From Measurement")}};
    });
}

OptionNameTable standardIlluminantNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{1, QObject::tr("CIE Illuminant D50")},  {2, QObject::tr("CIE Illuminant D55")},
                 {3, QObject::tr("CIE Illuminant D65")},  {4, QObject::tr("CIE Illuminant D75")},
                 {7, QObject::tr("CIE Illuminant A")},    {9, QObject::tr("CIE Illuminant E")},
                 {10, QObject::tr("CIE Illuminant F1")},  {11, QObject::tr("CIE Illuminant F2")},
                 {12, QObject::tr("CIE Illuminant F3")},  {13, QObject::tr("CIE Illuminant F7")},
                 {14, QObject::tr("CIE Illuminant F8")},  {15, QObject::tr("CIE Illuminant F9")},
                 {16, QObject::tr("CIE Illuminant F10")}, {17, QObject::tr("CIE Illuminant F11")},
                 {18, QObject::tr("CIE Illuminant F12")}};
    });
}

OptionNameTable standardIlluminantShortNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{1, "D50"},  {3, "D65"},  {6, "Tungsten"}, {7, "A"},    {9, "E"},
                 {10, "F1"},  {11, "F2"},  {12, "F3"},      {13, "F7"},  {14, "F8"},
                 {15, "F9"},  {16, "F10"}, {17, "F11"},     {18, "F12"}};
    });
}
