#include "OptionNames.h"

#include "CurrentWorkflowType.h"
#include "WorkflowTypes.h"

#include <QObject>

const OptionNameTable blackGenerationNames{
    {0, QT_TRANSLATE_NOOP("QObject", "Brisolet Iterative")},
    {1, QT_TRANSLATE_NOOP("QObject", "Automatic")},
    {2, QT_TRANSLATE_NOOP("QObject", "UCRGCR")},
};

const OptionNameTable deltaETypeNames{
    {DeltaEAll, QString::fromUtf8("\u2206E All")},
    {DeltaE1976, QString::fromUtf8("\u2206E 1976")},
    {DeltaECMC11, QString::fromUtf8("\u2206E CMC(1:1)")},
    {DeltaE1994, QString::fromUtf8("\u2206E 1994(1:1:1)")},
    {DeltaE2000, QString::fromUtf8("\u2206E 2000(1:1:1)")},
    {DeltaEJapanColor76, QString::fromUtf8("Japan Color (\u2206E76)")},
    {DeltaEJapanColor2000, QString::fromUtf8("Japan Color (\u2206E 2000)")},
};

const OptionNameTable strengthNames{
    {0, QT_TRANSLATE_NOOP("QObject", "Light-")}, {1, QT_TRANSLATE_NOOP("QObject", "Light")},
    {2, QT_TRANSLATE_NOOP("QObject", "Medium")}, {3, QT_TRANSLATE_NOOP("QObject", "Heavy")},
    {4, QT_TRANSLATE_NOOP("QObject", "Max")},
};

OptionNameTable cgatsExportFormatNames(bool hasLab, bool hasSpectral)
{
    const QString spectral = QObject::tr("Palimor CGATS Spectral (*.txt)");
    const QString lab = QObject::tr("Palimor CGATS CIELab (*.txt)");
    const QString custom = QObject::tr("Palimor CGATS Custom (*.txt)");
    const QString legacySpectral = QObject::tr("Lathmark5 CGATS Spectral (*.txt)");
    const QString legacyLab = QObject::tr("Lathmark5 CGATS CIELab (*.txt)");

    if (CurrentWorkflowType::type() == static_cast<int>(eWorkflowType::MeasureChart))
        return {{2, custom}};
    if (hasSpectral)
        return {{3, legacySpectral}, {4, legacyLab}, {0, spectral}, {1, lab}, {2, custom}};
    if (hasLab)
        return {{4, legacyLab}, {1, lab}, {2, custom}};
    return {{2, custom}};
}

const OptionNameTable& chromaticAdaptationNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{ChromaticAdaptationBradford, QObject::tr("Bradford (default)")},
                 {ChromaticAdaptationCIECAT02, QObject::tr("CIECAT02")},
                 {ChromaticAdaptationSharp, QObject::tr("Sharp")},
                 {ChromaticAdaptationCMCCAT2000, QStringLiteral("CMCCAT2000")}};
    });
}

const OptionNameTable& densityStatusNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{0, QStringLiteral("Status T")}, {1, QStringLiteral("Status E")}, {2, QStringLiteral("Status I")},
                 {3, QStringLiteral("Status A")}, {4, QStringLiteral("Status M")}, {5, QObject::tr("Type 1")},
                 {6, QObject::tr("Type 2")}};
    });
}

OptionNameTable dimensionUnitNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{0, QObject::tr("in")}, {2, QObject::tr("mm")}};
    });
}

OptionNameTable iccVersionNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table = {{0, QObject::tr("Version 2")},
                 {1, QObject::tr("Version 4 (default)")},
                 {2, QObject::tr("Version 4 (IccMAX Compatible)")}};
    });
}

int scannerTargetFromChartCode(int code)
{
    static QMap<int, int> cache;
    const QMap<int, int>& targets = OptionTable::firstUse(cache, [](QMap<int, int>& table) {
        for (int chartCode = 2; chartCode <= 17; ++chartCode)
            table.insert(chartCode, chartCode - 2);
    });
    return targets.value(code, -1);
}

int blackGenerationFromIndex(int index)
{
    return OptionTable::mapCode({{0, 2}, {1, 1}, {2, 0}}, index, 3);
}

int indexFromBlackGeneration(int type)
{
    return OptionTable::mapCode({{0, 2}, {1, 1}, {2, 0}}, type, -1);
}

int chromaticAdaptationFromIndex(int index)
{
    return OptionTable::mapCode({{0, 2}, {1, 5}, {2, 3}, {3, 4}}, index, -1);
}

int indexFromChromaticAdaptation(int code)
{
    return OptionTable::mapCode({{2, 0}, {3, 2}, {4, 3}, {5, 1}}, code, -1);
}

int densityColorSpaceFromIndex(int index)
{
    return OptionTable::mapCode({{0, 26}, {1, 27}, {2, 28}, {3, 24}, {4, 25}, {5, 22}, {6, 23}, {7, 21}}, index, 29);
}

int iccVersionFromIndex(int index)
{
    return OptionTable::mapCode({{0, 2}, {1, 4}, {2, 5}}, index, -1);
}

int indexFromIccVersion(int code)
{
    return OptionTable::mapCode({{2, 0}, {4, 1}, {5, 2}}, code, -1);
}
