/*
 * Checks the name tables for printer colour spaces, patch counts, profile table sizes and
 * rendering styles, together with their mappers. Colour space and patch count names stay in source
 * language under a translator, so a name can be turned back into its code in any language. Printer
 * type names do get translated.
 */
#include "PrintingOptionNames.h"
#include "MapperCheck.h"
#include "TestEnvironment.h"

#include <QTranslator>

class TestPrintingOptionNames : public QObject
{
    Q_OBJECT

private slots:
    void chartColorSpacesAreStoredTheSameInEveryLanguage()
    {
        UpperCaseTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(printerColorSpaceNames.value(-1), QString("Please select..."));
        QCOMPARE(OptionTable::code(printerColorSpaceNames, "CMYK + 1"), 2);
        QCOMPARE(OptionTable::code(patchCountOptionNames, "17 Patches"), 2);
        QCOMPARE(printerTypeNames().value(2), QString("CMYK+1 PRINTER"));
        // Must happen before the next slot, which expects its names in mixed case.
        QCoreApplication::removeTranslator(&translator);
    }

    void namesOfTheTables()
    {
        QCOMPARE(printerColorSpaceNames.keys(), (QList<int>{-1, 0, 1, 2, 3, 4, 5}));
        QCOMPARE(patchCountOptionNames.value(3), QString("25 Patches"));
        QCOMPARE(aToBTableSizeNames().keys(), (QList<int>{-1, 0, 1, 2}));
        // Both directions offer the same sizes, so the mapper tests below can also share their
        // expected values.
        QCOMPARE(bToATableSizeNames(), aToBTableSizeNames());
        QCOMPARE(OptionTable::name(aToBTableSizeNames(), 3), QString());
        QCOMPARE(tableTypeNames().value(2), QString("Optimize Size"));
        QCOMPARE(renderingStyleNames().values(), (QStringList{"Custom", "Colorful", "Saturation"}));
    }

    void mappers()
    {
        // The channel count is the code plus 3, as in 2 to 5. Codes outside the table give 0
        // channels, not -1.
        checkMapper(channelCountOfChartColorSpace, {{-1, 0}, {0, 3}, {1, 4}, {2, 5}, {5, 8}, {6, 0}});
        checkMapper(engineColorSpaceFromPrinterType, {{0, 5}, {1, 9}, {2, 13}, {5, 16}, {6, 29}, {-1, 29}});
        // 6, 12 and 17 lie beside valid engine codes and must not be rounded to them.
        checkMapper(printerTypeFromEngineColorSpace,
                    {{5, 0}, {9, 1}, {13, 2}, {16, 5}, {6, -1}, {12, -1}, {17, -1}});
        checkMapper(patchCountOptionFromIndex, {{0, 0}, {3, 3}, {4, -1}, {-1, -1}});
        checkMapper(indexFromPatchCountOption, {{0, 0}, {3, 3}, {4, -1}});
        // Sizes 0 to 3 move up by one. Both -1 and the invalid 4 become 5, so the way back from 5
        // can only give -1.
        for (auto toEngine : {aToBTableSizeFromIndex, bToATableSizeFromIndex})
            checkMapper(toEngine, {{-1, 5}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
        for (auto toIndex : {indexFromAToBTableSize, indexFromBToATableSize})
            checkMapper(toIndex, {{5, -1}, {1, 0}, {4, 3}, {0, -1}});
    }

    // Every size code, "None" included, comes back from the engine unchanged.
    void tableSizeRoundTrip()
    {
        for (int code = -1; code <= 3; ++code)
            QCOMPARE(indexFromAToBTableSize(aToBTableSizeFromIndex(code)), code);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestPrintingOptionNames)
#include "tst_PrintingOptionNames.moc"
