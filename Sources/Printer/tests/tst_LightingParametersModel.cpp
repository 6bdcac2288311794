#include <LightingInfo.h>
#include <LightingParametersModel.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>

#include <QtTest>

class tst_LightingParametersModel : public QObject
{
    Q_OBJECT
private slots:
    void predefinedIlluminantsCarryEngineSpectra_data();
    void predefinedIlluminantsCarryEngineSpectra();
    void spectraFollowCieTables();
    void tableIsBuiltOnce();
    void recordStartsAtD50();
};

void tst_LightingParametersModel::predefinedIlluminantsCarryEngineSpectra_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    const QStringList names{"D50", "D65", "A", "F1", "F2", "F3", "F7", "F8", "F9", "F10", "F11", "F12"};
    const QList<int> types{1, 3, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (int i = 0; i < types.size(); ++i)
        QTest::newRow(qPrintable(names[i])) << types[i] << QStringLiteral("CIE Illuminant ") + names[i];
}

void tst_LightingParametersModel::predefinedIlluminantsCarryEngineSpectra()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    TestChartInfo chart;
    LightingParametersModel model(nullptr, &chart, nullptr);
    const ViewingIlluminantMap* illuminants = model.viewingIlluminants();
    QCOMPARE(illuminants->size(), 12);
    QVERIFY(illuminants->contains(type));

    const ViewingIlluminant& illuminant = illuminants->value(type);
    QCOMPARE(illuminant.name(), name);
    QCOMPARE(illuminant.kind(), int(ViewingIlluminant::StandardKind));
    QCOMPARE(illuminant.illuminantType(), type);
    const QVector<double> bands = illuminant.spectrum().coordinates();
    QCOMPARE(bands.size(), 36);
    QCOMPARE(illuminant.spectrum().range().start, 380.0);
    // The engine's own spectrum of that illuminant, band for band.
    QCOMPARE(bands, ViewingIlluminant(QuvIlluminantType(type)).spectrum().coordinates());
    QVERIFY(*std::max_element(bands.cbegin(), bands.cend()) > 0.0);
}

// Relative spectral power of the CIE tables at 380 and 560 nm.
void tst_LightingParametersModel::spectraFollowCieTables()
{
    TestChartInfo chart;
    LightingParametersModel model(nullptr, &chart, nullptr);
    const ViewingIlluminantMap* illuminants = model.viewingIlluminants();
    const QVector<double> d65 = illuminants->value(kQuvIlluminant_D65).spectrum().coordinates();
    const QVector<double> a = illuminants->value(kQuvIlluminant_A).spectrum().coordinates();
    QCOMPARE(d65.value(0), 49.9755);
    QCOMPARE(d65.value(18), 100.0);
    QVERIFY(qAbs(a.value(0) - 9.7951) < 1e-4);
    QCOMPARE(a.value(18), 100.0);
    QCOMPARE(illuminants->value(kQuvIlluminant_D50).spectrum().coordinates().value(18), 100.0);
}

void tst_LightingParametersModel::tableIsBuiltOnce()
{
    TestChartInfo chart;
    LightingParametersModel first(nullptr, &chart, nullptr);
    const ViewingIlluminantMap* table = first.viewingIlluminants();
    const QString d50 = table->value(kQuvIlluminant_D50).name();
    {
        LightingParametersModel second(nullptr, &chart, nullptr);
        QCOMPARE(second.viewingIlluminants(), table);
    }
    QCOMPARE(LightingParametersModel::viewingIlluminants()->size(), 12);
    QCOMPARE(table->value(kQuvIlluminant_D50).name(), d50);
    QVERIFY(!table->contains(kQuvIlluminant_D55));
    QVERIFY(!table->contains(kQuvIlluminant_E));
}

void tst_LightingParametersModel::recordStartsAtD50()
{
    TestChartInfo chart;
    LightingInfo lighting;
    lighting.setIlluminant(ViewingIlluminant(6500.0));
    LightingParametersModel model(nullptr, &chart, &lighting);
    const ViewingIlluminant& illuminant = lighting.illuminant();
    QCOMPARE(illuminant.name(), QStringLiteral("CIE Illuminant D50"));
    QCOMPARE(illuminant.kind(), int(ViewingIlluminant::StandardKind));
    QCOMPARE(illuminant.illuminantType(), int(kQuvIlluminant_D50));
    QCOMPARE(illuminant.daylightTemperature(), -1.0);
    QCOMPARE(illuminant.spectrum().coordinates().size(), 36);
    QCOMPARE(illuminant.spectrum().coordinates().value(18), 100.0);
}

PALIMOR_TEST_GUILESS_MAIN(tst_LightingParametersModel)
#include "tst_LightingParametersModel.moc"
