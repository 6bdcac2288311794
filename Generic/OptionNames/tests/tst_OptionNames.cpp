/*
 * Checks the general option name tables, the lookups in both directions and the mappers to engine
 * codes. An upper-casing translator is installed first, which makes it visible which texts went
 * through translation. Qt Test runs the slots in the order they are declared, and
 * firstUseTablesAreTranslated removes the translator halfway. Later slots still expect capitals
 * from tables that were built before that point, so the order of the slots matters.
 */
#include "IlluminantNames.h"
#include "MapperCheck.h"
#include "OptionNames.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QTranslator>

class TestOptionNames : public QObject
{
    Q_OBJECT

    UpperCaseTranslator translator{"QObject"};

private slots:
    // Translators are installed before any first-use table is asked for, as at start-up.
    void initTestCase() { QCoreApplication::installTranslator(&translator); }

    void loadTimeTablesKeepSourceTexts()
    {
        // The texts are in source case although the translator is already active. The inner
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(blackGenerationNames, (OptionNameTable{{0, "Brisolet Iterative"}, {1, "Automatic"}, {2, "UCRGCR"}}));
        QCOMPARE(strengthNames.value(0), QString("Light-"));
        QCOMPARE(strengthNames.value(4), QString("Max"));
        QCOMPARE(strengthNames.size(), 5);
    }

    void firstUseTablesAreTranslated()
    {
        QCOMPARE(chromaticAdaptationNames().value(0), QString("BRADFORD (DEFAULT)"));
        QCOMPARE(chromaticAdaptationNames().value(3), QString("CMCCAT2000"));
        // One table can mix both kinds: "Status T" keeps its case, while code 5 comes out in
        // capitals.
        QCOMPARE(densityStatusNames().value(0), QString("Status T"));
        QCOMPARE(densityStatusNames().value(5), QString("TYPE 1"));
        QCOMPARE(iccVersionNames().value(1), QString("VERSION 4 (DEFAULT)"));
        QCOMPARE(illuminantSourceNames().value(1), QString("DAYLIGHT TEMPERATURE..."));
        QCOMPARE(standardIlluminantShortNames().value(6), QString("Tungsten"));
        QCOMPARE(standardIlluminantNames().value(1), QString("CIE ILLUMINANT D50"));
        QCOMPARE(dimensionUnitNames().value(2), QString("MM"));
        // Built once: removing the translator changes nothing any more.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(chromaticAdaptationNames().value(0), QString("BRADFORD (DEFAULT)"));
        // Equal addresses show that the function returns a reference to one lasting table and not
        // a fresh copy.
        QCOMPARE(&chromaticAdaptationNames(), &chromaticAdaptationNames());
    }

    void deltaENamesUseTheIncrementSign()
    {
        // The numbering skips 2, so code must not treat a position in this table as its code.
        QCOMPARE(deltaETypeNames.keys(), (QList<int>{0, 1, 3, 4, 5, 6, 7}));
        // The literal is split before "E" because a hex escape takes in every hex digit that
        // follows, and E is one.
        QCOMPARE(deltaETypeNames.value(DeltaE2000), QString::fromUtf8("\xE2\x88\x86" "E 2000(1:1:1)"));
        QCOMPARE(deltaETypeNames.value(DeltaEJapanColor76), QString::fromUtf8("Japan Color (\xE2\x88\x86" "E76)"));
        // U+2206 is the increment sign; the Greek capital delta, U+0394, looks alike but would not
        // compare equal.
        QCOMPARE(deltaETypeNames.value(DeltaE1976).at(0).unicode(), ushort(0x2206));
        QCOMPARE(OptionTable::name(deltaETypeNames, DeltaEab), QString());
    }

    void gapsInTables()
    {
        QCOMPARE(OptionTable::name(dimensionUnitNames(), 1), QString());
        // A third argument replaces the empty text as the answer for a missing code.
        QCOMPARE(OptionTable::name(dimensionUnitNames(), 1, "??"), QString("??"));
        QCOMPARE(dimensionUnitNames().keys(), (QList<int>{0, 2}));
        QVERIFY(!densityStatusNames().contains(7));
    }

    void codeOfName()
    {
        QCOMPARE(OptionTable::code(standardIlluminantNames(), "CIE ILLUMINANT F7"), 13);
        // The search respects case, so "status t" does not find "Status T" and the default -1
        // comes back.
        QCOMPARE(OptionTable::code(densityStatusNames(), "status t"), -1);
        QCOMPARE(OptionTable::code(densityStatusNames(), "Status M"), 4);
        // The fallback 9 counts only when the name is absent; here the name is found and its code
        // 2 wins.
        QCOMPARE(OptionTable::code(blackGenerationNames, "UCRGCR", 9), 2);
        QCOMPARE(OptionTable::code(blackGenerationNames, "none", 9), 9);
    }

    void illuminantTables()
    {
        const OptionNameTable names = standardIlluminantNames();
        // The long and short tables complement each other: code 6 has only a short name and code 2
        // only a long one.
        QCOMPARE(names.value(6), QString());
        QCOMPARE(names.value(2), QString("CIE ILLUMINANT D55"));
        QCOMPARE(standardIlluminantShortNames().value(2), QString());
        for (int missing : {0, 5, 8}) {
            QVERIFY(!names.contains(missing));
            QVERIFY(!standardIlluminantShortNames().contains(missing));
        }
        QStringList fluorescent;
        // Iterating the table yields its texts, not its codes. The prefix "CIE ILLUMINANT " is 15
        // characters long, so mid(15) leaves "F1" and the like.
        for (const QString& name : names)
            if (name.startsWith("CIE ILLUMINANT F"))
                fluorescent << name.mid(15);
        QCOMPARE(fluorescent, (QStringList{"F1", "F2", "F3", "F7", "F8", "F9", "F10", "F11", "F12"}));
        QCOMPARE(illuminantSourceNames().keys(), (QList<int>{0, 1, 2, 3, 4}));
    }

    void mappers()
    {
        // The mapping reverses the order, so 0 and 2 swap and 1 stays. An invalid index gives 3,
        // which the reverse mapper in turn answers with -1.
        checkMapper(blackGenerationFromIndex, {{0, 2}, {1, 1}, {2, 0}, {-1, 3}, {3, 3}});
        checkMapper(indexFromBlackGeneration, {{0, 2}, {1, 1}, {2, 0}, {3, -1}, {-1, -1}});
        checkMapper(chromaticAdaptationFromIndex, {{0, 2}, {1, 5}, {2, 3}, {3, 4}, {4, -1}, {-1, -1}});
        // Engine codes 0 and 1 belong to no list entry. The other four undo the mapping above, for
        // example 1 to 5 and 5 back to 1.
        checkMapper(indexFromChromaticAdaptation, {{2, 0}, {3, 2}, {4, 3}, {5, 1}, {0, -1}, {1, -1}});
        // Here the answer for an index outside the list is 29, not -1.
        checkMapper(densityColorSpaceFromIndex,
                    {{0, 26}, {1, 27}, {2, 28}, {3, 24}, {4, 25}, {5, 22}, {6, 23}, {7, 21}, {8, 29}, {-1, 29}});
        checkMapper(iccVersionFromIndex, {{0, 2}, {1, 4}, {2, 5}, {3, -1}});
        // The engine values have a gap at 3, which must not be taken for a neighbouring version.
        checkMapper(indexFromIccVersion, {{2, 0}, {3, -1}, {4, 1}, {5, 2}, {6, -1}});
        // The targets lie two below the chart codes: 2 gives 0 and 17 gives 15. Codes 1 and 18 sit
        // just outside and give -1.
        checkMapper(scannerTargetFromChartCode, {{0, -1}, {1, -1}, {2, 0}, {3, 1}, {17, 15}, {18, -1}});
    }

    void cgatsExportFormats()
    {
        // The export list depends on the current workflow type as well as on its two flags, so the
        // type has to be set before the calls.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        const OptionNameTable all = cgatsExportFormatNames(false, true);
        QCOMPARE(all.keys(), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(all.value(3), QString("Lathmark5 CGATS Spectral (*.txt)"));
        // Swapping the flags removes formats 0 and 3; with both false, only format 2 remains.
        QCOMPARE(cgatsExportFormatNames(true, false).keys(), (QList<int>{1, 2, 4}));
        QCOMPARE(cgatsExportFormatNames(false, false).keys(), QList<int>{2});

        WorkflowModel::setWorkflowType(eWorkflowType::MeasureChart, 1);
        // In this workflow the flags add nothing, even when both are true.
        QCOMPARE(cgatsExportFormatNames(true, true).keys(), QList<int>{2});
        // The workflow type is shared state that outlasts this slot, so it is set to Unknown at
        // the end.
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestOptionNames)
#include "tst_OptionNames.moc"
