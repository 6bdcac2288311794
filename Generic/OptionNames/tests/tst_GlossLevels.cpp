/*
 * Checks the eight gray spectra, four high gloss and four matte, and the names of the gloss
 * levels. The getters are handled as member function pointers, so the same checks can run over
 * every spectrum. Apart from the first test, which needs an unused object, the spectra come from
 * one shared GlossLevels member.
 */
#include "GlossLevels.h"
#include "TestEnvironment.h"

#include <algorithm>

using SpectrumGetter = Quvx::SpectralColorValue* (GlossLevels::*)();
// Qt Test stores column values by meta type, so the pointer type must be declared before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(SpectrumGetter)

class TestGlossLevels : public QObject
{
    Q_OBJECT

    GlossLevels levels;

    // The order N8, N6.5, N5, N3.5 must agree with matte(), with the names in shapes_data and with
    // the arrays in valuesAt560, since all are paired by index.
    static QList<SpectrumGetter> highGloss()
    {
        return {&GlossLevels::highGlossN8, &GlossLevels::highGlossN65, &GlossLevels::highGlossN5,
                &GlossLevels::highGlossN35};
    }

    static QList<SpectrumGetter> matte()
    {
        return {&GlossLevels::matteN8, &GlossLevels::matteN65, &GlossLevels::matteN5, &GlossLevels::matteN35};
    }

private slots:
    void spectraFillOnFirstRequest()
    {
        GlossLevels fresh;
        Quvx::SpectralColorValue* first = fresh.matteN5();
        // From 380 to 730 in steps of 10 makes 35 intervals and therefore 36 values.
        QCOMPARE(first->coordinates().size(), 36);
        // Kept as a separate vector, so the second request is compared with the earlier numbers;
        // the pointer itself must also stay the same.
        const QVector<double> values = first->coordinates();
        QCOMPARE(fresh.matteN5(), first);
        QCOMPARE(fresh.matteN5()->coordinates(), values);
        QCOMPARE(first->calibrationStandard(), KOVA);
        QCOMPARE(first->range().start, 380.0);
        QCOMPARE(first->range().end, 730.0);
        QCOMPARE(first->range().interval, 10.0);
    }

    void shapes_data()
    {
        QTest::addColumn<SpectrumGetter>("getter");
        const char* const names[] = {"N8", "N6.5", "N5", "N3.5"};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("high gloss %s", names[i]) << highGloss()[i];
            QTest::addRow("matte %s", names[i]) << matte()[i];
        }
    }

    void shapes()
    {
        QFETCH(SpectrumGetter, getter);
        const QVector<double> values = (levels.*getter)()->coordinates();
        // The distance from begin() is the array index; 7 and 8 stand for 450 and 460 nm.
        const int highest = int(std::max_element(values.begin(), values.end()) - values.begin());
        const int lowest = int(std::min_element(values.begin(), values.end()) - values.begin());
        QVERIFY2(highest == 7 || highest == 8, qPrintable(QString::number(highest)));
        QCOMPARE(lowest, 0);
        for (double value : values)
            QVERIFY(value > 0.0 && value < 1.0);
    }

    void valuesAt560()
    {
        const double glossAt560[] = {0.6079, 0.3689, 0.1949, 0.0898};
        const double matteAt560[] = {0.5782, 0.3619, 0.1934, 0.0898};
        for (int i = 0; i < 4; ++i) {
            // Index 18 is 380 + 18 * 10 = 560 nm.
            QCOMPARE((levels.*highGloss()[i])()->coordinates()[18], glossAt560[i]);
            QCOMPARE((levels.*matte()[i])()->coordinates()[18], matteAt560[i]);
            // At 380 nm matte lies above high gloss.
            QVERIFY((levels.*matte()[i])()->coordinates()[0] > (levels.*highGloss()[i])()->coordinates()[0]);
        }
        QCOMPARE(levels.highGlossN35()->coordinates().last(), 0.0749);
        // Index 1 is 390 nm.
        QCOMPARE(levels.matteN8()->coordinates()[1], 0.2078);
    }

    void names()
    {
        QCOMPARE(OptionTable::name(glossLevelNames, -1), QString("Unknown"));
        QCOMPARE(OptionTable::name(glossLevelNames, 0), QString("High Gloss"));
        QCOMPARE(OptionTable::name(glossLevelNames, 1), QString("Matte"));
        QCOMPARE(OptionTable::name(glossLevelNames, 2), QString());
        QCOMPARE(OptionTable::code(glossLevelNames, "Matte"), 1);
        // The fallback 0 is also the code of "High Gloss", so a caller passing it cannot tell an
        // unknown name from that level.
        QCOMPARE(OptionTable::code(glossLevelNames, "Satin", 0), 0);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestGlossLevels)
#include "tst_GlossLevels.moc"
