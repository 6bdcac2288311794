#include "PrintingOptionNames.h"

#include <QObject>

const OptionNameTable printerColorSpaceNames{
    {-1, QT_TRANSLATE_NOOP("QObject", "Please select...")},
    {0, "RGB"},
    {1, "CMYK"},
    {2, "CMYK + 1"},
    {3, "CMYK + 2"},
    {4, "CMYK + 3"},
    {5, "CMYK + 4"},
};

const OptionNameTable patchCountOptionNames{
    {0, QT_TRANSLATE_NOOP("QObject", "None")},
    {1, QT_TRANSLATE_NOOP("QObject", "5 Patches")},
    {2, QT_TRANSLATE_NOOP("QObject", "17 Patches")},
    {3, QT_TRANSLATE_NOOP("QObject", "25 Patches")},
};

OptionNameTable printerTypeNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{0, QObject::tr("RGB Printer")},    {1, QObject::tr("CMYK Printer")},
                 {2, QObject::tr("CMYK+1 Printer")}, {3, QObject::tr("CMYK+2 Printer")},
                 {4, QObject::tr("CMYK+3 Printer")}, {5, QObject::tr("CMYK+4 Printer")}};
    });
}

static void buildTableSizeNames(OptionNameTable& table)
{
    table = {{-1, QObject::tr("None")}, {0, QObject::tr("Small")}, {1, QObject::tr("Medium")},
             {2, QObject::tr("Large")}};
}

OptionNameTable aToBTableSizeNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, buildTableSizeNames);
}

OptionNameTable bToATableSizeNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, buildTableSizeNames);
}

OptionNameTable tableTypeNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{0, QObject::tr("Custom")}, {1, QObject::tr("Optimize Quality")}, {2, QObject::tr("Optimize Size")}};
    });
}

OptionNameTable renderingStyleNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{0, QObject::tr("Custom")}, {1, QObject::tr("Colorful")}, {2, QObject::tr("Saturation")}};
    });
}

int channelCountOfChartColorSpace(int colorSpace)
{
    return colorSpace >= 0 && colorSpace <= 5 ? colorSpace + 3 : 0;
}

int engineColorSpaceFromPrinterType(int printerType)
{
    return OptionTable::mapCode({{0, 5}, {1, 9}, {2, 13}, {3, 14}, {4, 15}, {5, 16}}, printerType, 29);
}

int printerTypeFromEngineColorSpace(int colorSpace)
{
    return OptionTable::mapCode({{5, 0}, {9, 1}, {13, 2}, {14, 3}, {15, 4}, {16, 5}}, colorSpace, -1);
}

int patchCountOptionFromIndex(int index)
{
    return index >= 0 && index <= 3 ? index : -1;
}

int indexFromPatchCountOption(int option)
{
    return option >= 0 && option <= 3 ? option : -1;
}

int aToBTableSizeFromIndex(int sizeCode)
{
    return sizeCode >= 0 && sizeCode <= 3 ? sizeCode + 1 : 5;
}

int indexFromAToBTableSize(int engineSize)
{
    return engineSize >= 1 && engineSize <= 4 ? engineSize - 1 : -1;
}

int bToATableSizeFromIndex(int sizeCode)
{
    return aToBTableSizeFromIndex(sizeCode);
}

int indexFromBToATableSize(int engineSize)
{
    return indexFromAToBTableSize(engineSize);
}
