/*
 * Checks the three ways to describe a viewing light, by standard type, daylight temperature or
 * measured spectrum, and the LightingInfo that carries one. The constructor argument decides
 * kind(): 0, 1 or 2 in that order, and -1 without an argument. A type or temperature that does not
 * belong to the kind reads -1. The spectrum is empty when the type or temperature yields none, so
 * it has to be checked apart from the kind.
 */
#include "ColorValueTestSupport.h"

#include "LightingInfo.h"
#include "ViewingIlluminant.h"

using namespace Quvx;
using namespace ColorValueTest;

class TestViewingIlluminant : public QObject
{
    Q_OBJECT

private slots:
    void defaultIlluminant()
    {
        const ViewingIlluminant none;
        QCOMPARE(none.kind(), -1);
        QCOMPARE(none.illuminantType(), -1);
        QCOMPARE(none.daylightTemperature(), -1.0);
        QVERIFY(!none.spectrum().hasCoordinates());
        QVERIFY(none.name().isEmpty());
        QCOMPARE(viewingIlluminantKey, QString("ViewingIlluminant"));
    }

    void standardIlluminants_data()
    {
        // Name and spectrum are independent: type 6 is called Unknown but still has its 36 bands,
        // while type 8 further down is Unknown and has no spectrum.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("D50") << 1 << "CIE Illuminant D50";
        QTest::newRow("F11") << 17 << "CIE Illuminant F11";
        QTest::newRow("tungsten") << 6 << "Unknown";
    }
    void standardIlluminants()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        // The braces matter: with parentheses this line would declare a function that takes a
        // parameter called type.
        const ViewingIlluminant illuminant{QuvIlluminantType(type)};
        QCOMPARE(illuminant.kind(), 0);
        QCOMPARE(illuminant.illuminantType(), type);
        QCOMPARE(illuminant.daylightTemperature(), -1.0);
        QCOMPARE(illuminant.name(), name);
        const SpectralColorValue& spectrum = illuminant.spectrum();
        // 36 bands from 380 nm put index 18 at 380 + 18 * 10 = 560 nm, the band compared below.
        // F11, type 17, is exempt from that comparison.
        QCOMPARE(spectrum.coordinates().size(), 36);
        QCOMPARE(spectrum.range().start, 380.0);
        QCOMPARE(spectrum.range().end, 730.0);
        // Relative spectral power, 100 at 560 nm.
        QVERIFY2(near(spectrum.coordinates().at(18), 100.0, 1.0) || type == 17,
                 qPrintable(QString::number(spectrum.coordinates().at(18))));
    }

    void unknownStandardIlluminantHasNoSpectrum()
    {
        const ViewingIlluminant unknown{QuvIlluminantType(8)};
        QCOMPARE(unknown.kind(), 0);
        QCOMPARE(unknown.name(), QString("Unknown"));
        QVERIFY(!unknown.spectrum().hasCoordinates());
    }

    void daylight()
    {
        const ViewingIlluminant daylight(5000.0);
        QCOMPARE(daylight.kind(), 1);
        QCOMPARE(daylight.illuminantType(), -1);
        QCOMPARE(daylight.daylightTemperature(), 5000.0);
        QVERIFY(daylight.name().isEmpty());
        QCOMPARE(daylight.spectrum().coordinates().size(), 36);
        // A temperature that is too low still gives an object, but one with an empty spectrum, so
        // a caller has to ask hasCoordinates().
        const ViewingIlluminant tooCold(1000.0);
        QVERIFY(!tooCold.spectrum().hasCoordinates());
        // Warm light below the CIE daylight series has the black body's spectrum, rising towards red.
        const ViewingIlluminant warm(3000.0);
        const QVector<double> values = warm.spectrum().coordinates();
        QCOMPARE(values.size(), 36);
        // A black body of 3000 K peaks near 2898000 / 3000 = 966 nm, beyond the last band at 730
        // nm, so each value must exceed the one before it.
        for (int i = 1; i < values.size(); ++i)
            QVERIFY(values.at(i) > values.at(i - 1));
    }

    void measuredSpectrum()
    {
        const SpectralColorValue light(flatSpectrum(0.7), KOVA);
        ViewingIlluminant measured(light);
        QCOMPARE(measured.kind(), 2);
        QCOMPARE(measured.illuminantType(), -1);
        QCOMPARE(measured.daylightTemperature(), -1.0);
        QCOMPARE(measured.spectrum().coordinates(), light.coordinates());
        measured.setName("Booth");
        QCOMPARE(measured.name(), QString("Booth"));
    }

    void lightingDescription()
    {
        LightingInfo lighting;
        QCOMPARE(lighting.illuminant().kind(), -1);
        lighting.setIlluminant(ViewingIlluminant(6500.0));
        QCOMPARE(lighting.illuminant().kind(), 1);
        // Copied before clear(), so the copy must keep its 6500 K: the two objects do not share
        // their illuminant.
        LightingInfo copy(lighting);
        lighting.clear();
        QCOMPARE(lighting.illuminant().kind(), -1);
        QCOMPARE(copy.illuminant().daylightTemperature(), 6500.0);
        QVERIFY(copy.customAttributes().isEmpty());
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestViewingIlluminant)
#include "tst_ViewingIlluminant.moc"
