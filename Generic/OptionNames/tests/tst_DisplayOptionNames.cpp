/*
 * Checks the luminance and white point choice lists, their name tables, the mappers between list
 * codes and engine values, and RGBPrimaries. A choice list holds pairs of code and text, in which
 * code -1 marks a separator row. The lists begin with a fixed part, nine rows for luminance and
 * ten for white points, and optional sources are appended after it. The tests therefore cut at 9
 * or 10 to look at the two parts separately.
 */
#include "DisplayOptionNames.h"
#include "LuminanceSourceTypes.h"
#include "MapperCheck.h"
#include "RGBPrimaries.h"
#include "TestEnvironment.h"
#include "Utilities.h"

namespace {

// Keeps the row order and the separators, so one comparison checks codes, order and grouping
// together.
QList<int> codesOf(const ChoiceList& choices)
{
    QList<int> codes;
    for (const auto& choice : choices)
        codes.append(choice.first);
    return codes;
}

QStringList textsOf(const ChoiceList& choices)
{
    QStringList texts;
    for (const auto& choice : choices)
        texts.append(choice.second);
    return texts;
}

}

class TestDisplayOptionNames : public QObject
{
    Q_OBJECT

private slots:
    void luminanceTargetsOfThisEdition()
    {
        const QString m2 = "cd/m" + superscriptTwo;
        const ChoiceList targets = LuminanceSourceTypes::luminanceTargets();
        QCOMPARE(textsOf(targets), (QStringList{"  80 " + m2, "100 " + m2, "120 " + m2,
                                                "160 " + m2 + " (ISO 3664 condition P2)", "250 " + m2, "-", "Native",
                                                "-", "Custom..."}));
        // Separators take up a row but no code, so row and code drift apart: "Native" is row 6
        // with code 5, and "Custom..." is row 8 with code 6.
        QCOMPARE(codesOf(targets), (QList<int>{0, 1, 2, 3, 4, -1, 5, -1, 6}));
    }

    void luminanceChoices_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<bool>("basic");
        QTest::addColumn<QList<int>>("added");
        // Code 7 needs a saved value and a mode other than basic, whereas code 8 is offered in all
        // three cases.
        QTest::newRow("basic mode hides saved") << true << false << true << QList<int>{8};
        // Code 9 comes with a measurement and brings its own separator.
        QTest::newRow("all sources") << true << true << false << QList<int>{7, 8, -1, 9};
        QTest::newRow("nothing saved") << false << false << false << QList<int>{8};
    }

    void luminanceChoices()
    {
        QFETCH(bool, saved);
        QFETCH(bool, measured);
        QFETCH(bool, basic);
        QFETCH(QList<int>, added);
        LuminanceSourceTypes types;
        const ChoiceList choices = types.luminanceChoices(saved, measured, basic);
        QCOMPARE(codesOf(choices.mid(9)), added);
        // The fixed rows must stay the same whatever the flags add behind them.
        QCOMPARE(choices.mid(0, 9), LuminanceSourceTypes::luminanceTargets());
        if (measured)
            QCOMPARE(choices.last().second, QString("From Measurement"));
    }

    void whitePointLists()
    {
        QCOMPARE(codesOf(whitePointChoices()), (QList<int>{0, 1, 2, 3, -1, 4, -1, 5, 6, 7}));
        // Position 7 holds code 5, because two separators come before it.
        QCOMPARE(whitePointChoices().at(7).second, QString("Daylight Temperature..."));
        QCOMPARE(codesOf(whitePointChoicesWithSources(true, true)).mid(10), (QList<int>{8, 9, -1, 10}));
        // With the second flag false, both code 10 and the separator in front of it disappear.
        QCOMPARE(codesOf(whitePointChoicesForWorkflow(eWorkflowType::DisplayProfile, true, false)).mid(10),
                 (QList<int>{8, 9}));
        // The easy workflow leaves out code 8 although the first flag is true.
        QCOMPARE(codesOf(whitePointChoicesForWorkflow(eWorkflowType::DisplayProfileEasy, true, true)).mid(10),
                 (QList<int>{9, -1, 10}));
        // Projector workflows ignore both flags and get just the fixed rows.
        for (eWorkflowType projector : {eWorkflowType::ProjectorProfile, eWorkflowType::ProjectorProfileEasy}) {
            const ChoiceList choices = whitePointChoicesForWorkflow(projector, true, true);
            QCOMPARE(choices, whitePointChoices());
            QVERIFY(!textsOf(choices).contains("Measure..."));
        }
        QVERIFY(whitePointChoicesForWorkflow(eWorkflowType::PrinterProfileEasy, true, true).isEmpty());
    }

    void tables()
    {
        const OptionNameTable blackPoints = blackPointOptionNames();
        QCOMPARE(blackPoints.keys(), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(blackPoints.value(2), QString("ICC PCS Black point (287:1)"));
        QCOMPARE(blackPoints.value(3), QString("From Printer Profile"));
        QCOMPARE(cieWhitePointNames.value(CieIlluminantD75), QString("CIE Illuminant D75"));
        QCOMPARE(luminanceSourceNames.value(3), QString("LuminanceSourceType_Native"));
        QCOMPARE(illuminantTypeFromCieIlluminant(),
                 (QMap<int, int>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
        // The fallback 99 tells a missing key from a stored value. Only keys 0 to 3 exist, each
        // mapped to the next higher number.
        QCOMPARE(illuminantTypeFromCieIlluminant().value(7, 99), 99);
    }

    void mappers()
    {
        // Codes 5 and 6, "Native" and "Custom..." in the target list, have no fixed luminance and
        // so give -1, as an invalid index does.
        checkMapper(luminanceFromIndex, {{0, 80}, {1, 100}, {2, 120}, {3, 160}, {4, 250}, {5, -1}, {6, -1}, {-1, -1}});
        // The match is exact: 90 lies between two targets and is not moved to the nearer one.
        checkMapper(indexFromLuminance, {{80, 0}, {250, 4}, {90, -1}, {0, -1}});
        // The four functions can share a braced list only because they have the same signature.
        for (auto same : {cieIlluminantFromIndex, indexFromCieIlluminant, rowFromCieIlluminant, cieIlluminantFromRow})
            checkMapper(same, {{0, 0}, {3, 3}, {4, -1}, {-1, -1}});
        // This table and the next are inverses: index 0 gives engine type 5, and 5 gives 0 again.
        // Engine type 2 is reached from no index, so the way back answers -1.
        checkMapper(whitePointTypeFromIndex, {{0, 5}, {1, 3}, {2, 4}, {3, 0}, {4, 1}, {5, 6}, {6, 7}, {7, -1}, {-1, -1}});
        checkMapper(indexFromWhitePointType, {{0, 3}, {1, 4}, {2, -1}, {3, 1}, {4, 2}, {5, 0}, {6, 5}, {7, 6}, {8, -1}});
        // Every named program type survives the trip through the engine's numbering.
        for (int type = 0; type <= 6; ++type)
            QCOMPARE(indexFromWhitePointType(whitePointTypeFromIndex(type)), type);
    }

    void rgbPrimaries()
    {
        QCOMPARE(RGBPrimaries::names().value(4), QString("DCI-P3 Emulation"));
        QCOMPARE(RGBPrimaries::names().value(8), QString("Custom u'v'..."));
        QCOMPARE(RGBPrimaries::names().size(), 11);

        RGBPrimaries adobe(0);
        QVERIFY(!adobe.isCustom());
        QVERIFY(!adobe.setCustomPrimaries(0.64, 0.33, 0.21, 0.71, 0.15, 0.06));
        // The starting value -1 is no result the getter would plausibly give, so finding it
        // afterwards in red shows that a refused call left the output alone.
        QPair<double, double> red{-1, -1}, green{-1, -1}, blue{-1, -1};
        QVERIFY(!adobe.customPrimaries(red, green, blue));
        QCOMPARE(red, qMakePair(-1.0, -1.0));

        RGBPrimaries custom(8);
        QVERIFY(custom.customPrimaries(red, green, blue));
        // A custom set reports success even before any values were stored, and then blue reads as
        // zero.
        QCOMPARE(blue, qMakePair(0.0, 0.0));
        // Six different numbers, so that swapped coordinates or colours would show up in the
        // comparisons below.
        QVERIFY(custom.setCustomPrimaries(0.451, 0.523, 0.125, 0.562, 0.175, 0.158));
        QVERIFY(custom.customPrimaries(red, green, blue));
        QCOMPARE(red, qMakePair(0.451, 0.523));
        QCOMPARE(green, qMakePair(0.125, 0.562));
        QCOMPARE(blue, qMakePair(0.175, 0.158));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestDisplayOptionNames)
#include "tst_DisplayOptionNames.moc"
