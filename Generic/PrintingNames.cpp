/*
 * Holds the tables that tie the ids of paper sizes, orientations and chart types to display texts
 * and chart-generator codes. The forward mappings check the id and index an array; the reverse
 * ones search the same array, so both directions stay in step. Paper-size and measurement-source
 * texts are translated on every call, while PrinterTypes keeps its two tables after the first
 * request. Several ids are simply array positions, so the order of rows is part of the data.
 */
#include "PrintingNames.h"

#include "OptionTable.h"

#include <iterator>

namespace {

// The id is stored in each row because the numbering has gaps, for example from 10 to 13. The
// texts are only marked for translation here; paperSizeNames() looks them up.
struct PaperSize
{
    int id;
    const char* metric;
    const char* inch;
};

// The spacing inside the texts is part of the stored names.
const PaperSize kPaperSizes[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Custom Paper Size"), QT_TRANSLATE_NOOP("QObject", "Custom Paper Size")},
    {1, QT_TRANSLATE_NOOP("QObject", "Paper Size A5  148 x 210 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size A5  5.8 x 8.3 in")},
    {2, QT_TRANSLATE_NOOP("QObject", "Paper Size A4  210 x 297 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size A4  8.3 x 11.7 in")},
    {3, QT_TRANSLATE_NOOP("QObject", "Paper Size A3  297 x 420 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size A3  11.7 x 16.5 in")},
    {4, QT_TRANSLATE_NOOP("QObject", "Paper Size A2  420 x 594 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size A2  16.5 x 23.4 in")},
    {5, QT_TRANSLATE_NOOP("QObject", "Paper Size Tabloid  279 x 432 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size Tabloid  11 x 17 in")},
    {6, QT_TRANSLATE_NOOP("QObject", "Paper Size Super-B  330 x 483 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size Super-B  13 x 19 in")},
    {7, QT_TRANSLATE_NOOP("QObject", "Paper Size B4  250 x 353 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size B4  9.8 x 13.9 in")},
    {8, QT_TRANSLATE_NOOP("QObject", "Paper Size B5_JIS  182 x 257 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size  B5_JIS 7.2 x 10.1 in")},
    {9, QT_TRANSLATE_NOOP("QObject", "Paper Size B5_ISO  176 x 250 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size  B5_ISO 6.9 x 9.8 in")},
    {10, QT_TRANSLATE_NOOP("QObject", "Paper Size C5  162 x 229 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size C5  6.4 x 9.0 in")},
    {13, QT_TRANSLATE_NOOP("QObject", "Paper Size Executive  184 x 267 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size Executive  7.2 x 10.9 in")},
    {15, QT_TRANSLATE_NOOP("QObject", "Paper Size Legal  216 x 356 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size Legal  8.5 x 14 in")},
    {16, QT_TRANSLATE_NOOP("QObject", "Paper Size Letter  216 x 279 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size Letter  8.5 x 11 in")},
    {17, QT_TRANSLATE_NOOP("QObject", "Paper Size Photo 203 x 254 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size Photo 8 x 10 in")},
    {18, QT_TRANSLATE_NOOP("QObject", "Paper Size Photo 203 x 305 mm"), QT_TRANSLATE_NOOP("QObject", "Paper Size Photo 8 x 12 in")},
};

// Chart-generator paper format of paper sizes 0 to 19.
const int kEngineFormats[] = {0, 1, 2, 3, 5, 17, 19, 6, 7, 8, 9, 10, 11, 21, 22, 23, 24, 14, 15, 25};

// Carries no id: a chart type's id is its row number in kChartTypes.
struct ChartType
{
    const char* name;
    int engineCode;
};

// Append new rows rather than inserting them, since an insertion shifts the ids of all rows after
// it. Row 0, "RGB 50 Patches", has engine code 1, while row 4, "CMYK 50 Patches", has code 0.
const ChartType kChartTypes[] = {
    {"RGB 50 Patches", 1},    {"RGB 343 patches", 2},   {"RGB 729 patches", 3},   {"RGB 1728 patches", 4},
    {"CMYK 50 Patches", 0},   {"CMYK 328 patches", 5},  {"CMYK 530 patches", 6},  {"CMYK 917 patches", 7},
    {"CMYK 1379 patches", 8}, {"CMYK 2989 patches", 9}, {"ECI", 10},              {"IT8.7 3", 11},
    {"IT8.7 4", 12},          {"RGB Variable", 18},     {"CMYK Variable", 17},    {"CMYK + 1", 13},
    {"CMYK + 2", 14},         {"CMYK + 3", 15},         {"CMYK + 4", 16},         {"Linear RGB", 19},
    {"Linear CMYK", 19},      {"Linear CMYK + 1", 19},  {"Linear CMYK + 2", 19},  {"Linear CMYK + 3", 19},
    {"Linear CMYK + 4", 19},
};
// Shared by the six linear charts, rows 19 to 24, so this code alone cannot tell which of them was
// meant.
const int kLinearChartCode = 19;
// Row of "CMYK + 4", the last one with a code of its own. It has to move along if rows are added
// before the linear charts.
const int kLastGeneratedChartType = 18;

// Numbers the texts from 0 in the order given. They must be marked with the "QObject" context,
// because QObject::tr() looks them up there.
QMap<int, QString> translatedTable(std::initializer_list<const char*> texts)
{
    QMap<int, QString> table;
    int id = 0;
    for (const char* text : texts)
        table.insert(id++, QObject::tr(text));
    return table;
}

}

// Builds a new table on each call, so the texts follow a change of language. The keys are not
// consecutive, so a key must not be taken for a row position.
QMap<int, QString> paperSizeNames(bool metric)
{
    QMap<int, QString> table;
    for (const PaperSize& size : kPaperSizes)
        table.insert(size.id, QObject::tr(metric ? size.metric : size.inch));
    return table;
}

// An explicit list rather than a calculation: A4 (2) and Letter (16) are landscape, A3 (3) and
// Legal (15) are not. Custom size 0 and unknown ids give false.
bool isLandscapePaperSize(int paperSize)
{
    switch (paperSize) {
    case 1: case 2: case 8: case 9: case 10: case 13: case 16: case 17: case 18:
        return true;
    default:
        return false;
    }
}

// Uses the paper size as an index, so the range check must come first. Tabloid, 5, gives format
// 17; 20 is past the end and gives -1. Sizes 11, 12, 14 and 19 have a format although
// paperSizeNames() has no text for them.
int engineFormatFromPaperSize(int paperSize)
{
    if (paperSize < 0 || paperSize >= int(std::size(kEngineFormats)))
        return -1;
    return kEngineFormats[paperSize];
}

// The formats in the array are all different, so the first hit is the only one: format 17 leads
// back to size 5. Format 4 does not occur and gives -1.
int paperSizeFromEngineFormat(int format)
{
    for (int id = 0; id < int(std::size(kEngineFormats)); ++id) {
        if (kEngineFormats[id] == format)
            return id;
    }
    return -1;
}

const QMap<int, QString>& paperOrientationNames()
{
    static const QMap<int, QString> table{{0, QStringLiteral("Portrait")}, {1, QStringLiteral("Landscape")}};
    return table;
}

// Both sides use the same numbers, so this only filters: 0 and 1 pass through and other values
// become -1.
int engineOrientationFromPaperOrientation(int orientation)
{
    return orientation == 0 || orientation == 1 ? orientation : -1;
}

int paperOrientationFromEngineOrientation(int orientation)
{
    return orientation == 0 || orientation == 1 ? orientation : -1;
}

// The lambda runs once, on the first call. The texts go in through fromLatin1() instead of tr(),
// which keeps them the same in every language.
const QMap<int, QString>& chartTypeNames()
{
    static const QMap<int, QString> table = [] {
        QMap<int, QString> names;
        for (int id = 0; id < int(std::size(kChartTypes)); ++id)
            names.insert(id, QString::fromLatin1(kChartTypes[id].name));
        return names;
    }();
    return table;
}

// Negative ids, the linear charts and ids past the table all give 19. Within 0 to 18 the row
// decides: "RGB Variable", 13, gives 18.
int engineChartTypeFromChartType(int chartType)
{
    if (chartType < 0 || chartType > kLastGeneratedChartType)
        return kLinearChartCode;
    return kChartTypes[chartType].engineCode;
}

// Stops at row 18, so code 19 gives -1 instead of the first linear chart. The codes up to there
// are all different, which makes the result unique: code 0 gives chart type 4.
int chartTypeFromEngineChartType(int code)
{
    for (int id = 0; id <= kLastGeneratedChartType; ++id) {
        if (kChartTypes[id].engineCode == code)
            return id;
    }
    return -1;
}

// The keys are fixed, so 0 means ambient light whichever way the flag is set.
QMap<int, QString> measurementSourceNames(bool ambientOnly)
{
    QMap<int, QString> table;
    table.insert(0, QObject::tr("...ambient light"));
    if (!ambientOnly) {
        table.insert(1, QObject::tr("...second display"));
        table.insert(2, QObject::tr("...paper in booth"));
    }
    return table;
}

PrinterTypes::PrinterTypes() = default;
PrinterTypes::~PrinterTypes() = default;

// The ids come from the position in the list: "Laser" is 1 and "Flexographic printing" is 11. A
// process added in the middle would renumber those after it. The returned reference points into
// this object and is valid only while it lives.
const QMap<int, QString>& PrinterTypes::printingProcessNames()
{
    return OptionTable::firstUse(m_printingProcesses, [](QMap<int, QString>& table) {
        table = translatedTable({
            QT_TRANSLATE_NOOP("QObject", "Not specified (default)"),
            QT_TRANSLATE_NOOP("QObject", "Laser"),
            QT_TRANSLATE_NOOP("QObject", "Solvent inkjet"),
            QT_TRANSLATE_NOOP("QObject", "UV inkjet"),
            QT_TRANSLATE_NOOP("QObject", "Thermo transfer"),
            QT_TRANSLATE_NOOP("QObject", "Sheet-offset printing"),
            QT_TRANSLATE_NOOP("QObject", "Coldset-offset printing"),
            QT_TRANSLATE_NOOP("QObject", "Heatset-offset printing"),
            QT_TRANSLATE_NOOP("QObject", "Gravure"),
            QT_TRANSLATE_NOOP("QObject", "Screen Printing"),
            QT_TRANSLATE_NOOP("QObject", "Pad printing"),
            QT_TRANSLATE_NOOP("QObject", "Flexographic printing"),
        });
    });
}

// Numbered by position like the printing processes, from 0 up to 14 for "Super calandered(SC) |
// uncoated". The bar and the finish after it are part of the text.
const QMap<int, QString>& PrinterTypes::paperTypeNames()
{
    return OptionTable::firstUse(m_paperTypes, [](QMap<int, QString>& table) {
        table = translatedTable({
            QT_TRANSLATE_NOOP("QObject", "Not Specified (default)"),
            QT_TRANSLATE_NOOP("QObject", "Photo paper | glossy"),
            QT_TRANSLATE_NOOP("QObject", "Photo paper | semi-gloss"),
            QT_TRANSLATE_NOOP("QObject", "Photo paper | semi-matte"),
            QT_TRANSLATE_NOOP("QObject", "Photo paper | matte"),
            QT_TRANSLATE_NOOP("QObject", "Coated offset paper | glossy"),
            QT_TRANSLATE_NOOP("QObject", "Coated offset paper | matte"),
            QT_TRANSLATE_NOOP("QObject", "Copy paper | matte"),
            QT_TRANSLATE_NOOP("QObject", "Uncoated offset paper | matte"),
            QT_TRANSLATE_NOOP("QObject", "Light weight coated(LWC) | matte"),
            QT_TRANSLATE_NOOP("QObject", "Light weight coated(LWC) | glossy"),
            QT_TRANSLATE_NOOP("QObject", "Newsprint | uncoated"),
            QT_TRANSLATE_NOOP("QObject", "Improved newsprint | uncoated"),
            QT_TRANSLATE_NOOP("QObject", "Machine finished coated(MFC)"),
            QT_TRANSLATE_NOOP("QObject", "Super calandered(SC) | uncoated"),
        });
    });
}
