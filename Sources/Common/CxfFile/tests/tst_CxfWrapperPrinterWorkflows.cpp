#include "Cxf3MeasurementFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "LightingInfo.h"
#include "OBCInfo.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "ViewingIlluminant.h"

#include <memory>

using namespace CxfTest;

namespace {

void fillSettings(ProfileSettingsInfo& settings)
{
    settings.setColorSpace(1);
    settings.setInkLimit(310);
    settings.setSaturation(61);
    settings.setContrast(44);
    settings.setTableType(1);
    settings.setBlackWidth(70);
}

ViewingIlluminant measuredIlluminant()
{
    QVector<double> values;
    for (int band = 0; band < 36; ++band)
        values << 0.5 + band / 72.0;
    ViewingIlluminant illuminant{Quvx::SpectralColorValue(values, KOVA)};
    illuminant.setName(QStringLiteral("Lichtkabine – 3"));
    return illuminant;
}

TestChartInfo chartOf(int count, QList<eIlluminationMode> conditions)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setTitle(QStringLiteral("Karte Ö"));
    Quvx::PatchList_t patches = cmykPatches(count);
    int seed = 1;
    for (eIlluminationMode condition : conditions)
        measureSpectral(patches, condition, seed += 7);
    chart.setPatches(patches, QStringLiteral("Core"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(8));
    return chart;
}

QVector<double> valuesOf(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(value))
        return {};
    return value->coordinates();
}

QVector<double> targetOf(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    return patch.targetColor(kQuvColorSpace_CMYK, value) ? value->coordinates() : QVector<double>();
}

}

class TestCxfWrapperPrinterWorkflows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
    }

    // write -> read -> write gives the same text, and the values come back.
    void settingsTextRoundTrips()
    {
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        ProfileSettingsInfo sent;
        fillSettings(sent);
        const QString text = wrapper->serializeProfileSettingsToCxf(sent);
        QVERIFY2(!text.isEmpty(), qPrintable(mainLogText().right(800)));
        ProfileSettingsInfo read;
        QVERIFY(wrapper->deSerializeProfileSettingsFromCxf(text, read, true));
        QCOMPARE(read.inkLimit(), sent.inkLimit());
        QCOMPARE(read.saturation(), sent.saturation());
        QCOMPARE(read.contrast(), sent.contrast());
        QCOMPARE(withoutDates(wrapper->serializeProfileSettingsToCxf(read)), withoutDates(text));
    }

    void illuminantTextRoundTrips_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("D50") << int(ViewingIlluminant::StandardKind);
        QTest::newRow("daylight") << int(ViewingIlluminant::DaylightKind);
        QTest::newRow("measured, non-ASCII name") << int(ViewingIlluminant::MeasuredKind);
    }

    void illuminantTextRoundTrips()
    {
        QFETCH(int, kind);
        ViewingIlluminant sent = kind == ViewingIlluminant::StandardKind ? ViewingIlluminant(kQuvIlluminant_D50)
                                 : kind == ViewingIlluminant::DaylightKind ? ViewingIlluminant(6500.0)
                                                                           : measuredIlluminant();
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        const QString text = wrapper->serializeViewIlluminantToCxf(sent);
        QVERIFY2(!text.isEmpty(), qPrintable(mainLogText().right(800)));
        ViewingIlluminant read;
        QVERIFY(wrapper->deSerializeViewIlluminantFromCxf(text, read));
        QCOMPARE(read.kind(), kind);
        QCOMPARE(read.illuminantType(), sent.illuminantType());
        QCOMPARE(read.name(), sent.name());
        QCOMPARE(withoutDates(wrapper->serializeViewIlluminantToCxf(read)), withoutDates(text));
        // The illuminant's parameters are made for RGB; they read as settings too.
        ProfileSettingsInfo settings;
        QVERIFY(wrapper->deSerializeProfileSettingsFromCxf(text, settings, false));
    }

    // Texts that are not CxF3, or carry no parameters, change nothing.
    void badTextsLeaveTheRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not XML") << QStringLiteral("kein CxF – nur Text");
        QTest::newRow("other XML") << QStringLiteral("<Anything/>");
        QTest::newRow("empty") << QString();
    }

    void badTextsLeaveTheRecords()
    {
        QFETCH(QString, text);
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        ProfileSettingsInfo settings;
        fillSettings(settings);
        const QString before = wrapper->serializeProfileSettingsToCxf(settings);
        QVERIFY(!wrapper->deSerializeProfileSettingsFromCxf(text, settings, true));
        QCOMPARE(withoutDates(wrapper->serializeProfileSettingsToCxf(settings)), withoutDates(before));
        ViewingIlluminant illuminant = measuredIlluminant();
        QVERIFY(!wrapper->deSerializeViewIlluminantFromCxf(text, illuminant));
        QCOMPARE(illuminant.name(), measuredIlluminant().name());

        TestChartInfo chart = chartOf(2, {ILLUMINATION_M2});
        OBCInfo obc;
        LightingInfo lighting;
        QMap<QString, QString> attributes{{QStringLiteral("kept"), QStringLiteral("1")}};
        QVERIFY(!wrapper->deserializePrinterWorkflowFromCxf(text, &chart, &obc, &settings, &lighting, 8, &attributes));
        QCOMPARE(chart.patchCount(), 2);
        QCOMPARE(attributes.size(), 1);
        QVERIFY(mainLogText().contains(QStringLiteral("Error unmarshaling patch data: QuvDataUnmarshalFromCxf3() "
                                                      "Error code: ")));
    }

    void printerWorkflowRoundTrips_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::newRow("targets and M2") << true;
        QTest::newRow("targets only") << false;
    }

    // The chart, settings, illuminant and attributes come back; a chart
    // without measurements reads back with calibration 0.
    void printerWorkflowRoundTrips()
    {
        ProfileSettingsInfo settings;
        fillSettings(settings);
        QFETCH(bool, measured);
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        TestChartInfo chart = measured ? chartOf(6, {ILLUMINATION_M2}) : chartOf(6, {});
        LightingInfo lighting;
        lighting.setIlluminant(measuredIlluminant());
        const QMap<QString, QString> attributes{{QStringLiteral("Auftrag"), QStringLiteral("Nr. 7 – grün")}};
        const QString text = wrapper->serializePrinterWorkflowToCxf(chart, OBCInfo(), settings, lighting,
                                                                    attributes);
        QVERIFY2(!text.isEmpty(), qPrintable(mainLogText().right(800)));

        TestChartInfo readChart;
        readChart.measurementCalibration = PELD;
        OBCInfo readObc;
        ProfileSettingsInfo readSettings;
        LightingInfo readLighting;
        QMap<QString, QString> readAttributes{{QStringLiteral("old"), QStringLiteral("gone")}};
        QVERIFY2(wrapper->deserializePrinterWorkflowFromCxf(text, &readChart, &readObc, &readSettings, &readLighting,
                                                            8, &readAttributes),
                 qPrintable(mainLogText().right(800)));
        QCOMPARE(readChart.patchCount(), 6);
        QCOMPARE(int(readChart.measurementCalibration), measured ? int(KOVA) : 0);
        for (int i = 0; i < 6; ++i) {
            QVERIFY(closeValues(targetOf(readChart.patches()[i]), targetOf(chart.patches()[i])));
            QCOMPARE(closeValues(valuesOf(readChart.patches()[i], ILLUMINATION_M2),
                                 valuesOf(chart.patches()[i], ILLUMINATION_M2)),
                     measured);
        }
        QCOMPARE(readAttributes.value(QStringLiteral("Auftrag")), QStringLiteral("Nr. 7 – grün"));
        QVERIFY(!readAttributes.contains(QStringLiteral("old")));
        QCOMPARE(readSettings.inkLimit(), 310.0);
        QCOMPARE(readLighting.illuminant().name(), QStringLiteral("Lichtkabine – 3"));
        QVERIFY(!readObc.containsPatches());

        const QString again = wrapper->serializePrinterWorkflowToCxf(readChart, readObc, readSettings, readLighting,
                                                                     readAttributes);
        QCOMPARE(withoutDates(again), withoutDates(text));
    }

    // With M0 and M2 on the chart and a grey chart the OBC parameters carry
    // both spectra and the greys; without greys the record keeps its own.
    void obcWorkflowRoundTrips_data()
    {
        QTest::addColumn<int>("grays");
        QTest::newRow("three greys") << 3;
        QTest::newRow("no greys") << 0;
    }

    void obcWorkflowRoundTrips()
    {
        ProfileSettingsInfo settings;
        fillSettings(settings);
        QFETCH(int, grays);
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        TestChartInfo chart = chartOf(5, {ILLUMINATION_M0, ILLUMINATION_M2});
        OBCInfo obc;
        Quvx::PatchList_t grayPatches = cmykPatches(grays);
        measureSpectral(grayPatches, ILLUMINATION_M0, 40);
        measureSpectral(grayPatches, ILLUMINATION_M2, 50);
        obc.setPatches(grayPatches);
        obc.fromAttributeMap({{QStringLiteral("N8Index"), QStringLiteral("2")}});
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
        // The OBC choices travel among the workflow's attributes.
        const QString text = wrapper->serializePrinterWorkflowToCxf(chart, obc, settings, lighting, obc.toAttributeMap());
        QVERIFY2(!text.isEmpty(), qPrintable(mainLogText().right(800)));

        TestChartInfo readChart;
        OBCInfo readObc;
        Quvx::PatchList_t kept = cmykPatches(1);
        readObc.setPatches(kept);
        ProfileSettingsInfo readSettings;
        LightingInfo readLighting;
        QMap<QString, QString> readAttributes;
        QVERIFY2(wrapper->deserializePrinterWorkflowFromCxf(text, &readChart, &readObc, &readSettings, &readLighting,
                                                            8, &readAttributes),
                 qPrintable(mainLogText().right(800)));
        QCOMPARE(readChart.patchCount(), 5);
        for (int i = 0; i < 5; ++i) {
            for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2})
                QVERIFY(closeValues(valuesOf(readChart.patches()[i], condition), valuesOf(chart.patches()[i], condition)));
        }
        QCOMPARE(readObc.toAttributeMap().value(QStringLiteral("N8Index")), QStringLiteral("2"));
        const Quvx::PatchList_t readGrays = readObc.patches();
        QCOMPARE(readGrays.size(), grays ? grays : 1);
        for (int i = 0; i < grays; ++i) {
            QVERIFY(closeValues(valuesOf(readGrays[i], ILLUMINATION_M0), valuesOf(grayPatches[i], ILLUMINATION_M0)));
            QVERIFY(closeValues(valuesOf(readGrays[i], ILLUMINATION_M2), valuesOf(grayPatches[i], ILLUMINATION_M2)));
        }
        if (grays)
            QCOMPARE(withoutDates(wrapper->serializePrinterWorkflowToCxf(readChart, readObc, readSettings, readLighting,
                                                                         readAttributes)),
                     withoutDates(text));
    }

    void documentsCarryTheFacadesDefaultParameters_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("paramsTakeAttributes");
        QTest::newRow("measurement document") << "measurement" << false;
        QTest::newRow("older chart format") << "older chart" << false;
        QTest::newRow("OBC writer") << "obc" << false;
        QTest::newRow("chart writer") << "chart" << true;
    }

    // The writers' printer parameters are the facade's defaults for the
    // chart's colour space (the chart writer adds the chart's attributes).
    void documentsCarryTheFacadesDefaultParameters()
    {
        QFETCH(QString, writer);
        QFETCH(bool, paramsTakeAttributes);
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        TestChartInfo chart = chartOf(3, {ILLUMINATION_M0, ILLUMINATION_M2});
        QString text;
        if (writer == QLatin1String("measurement")) {
            std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(QString(), true, 3));
            QVERIFY(dynamic_cast<Cxf3MeasurementFile1_1*>(document.get())->saveMeasurements(chart, {}));
            text = document->writeToString();
        } else if (writer == QLatin1String("older chart")) {
            chart.setImagePatches(cmykPatches(2));
            Cxf3PatchSetFile1_1 document(stream0());
            QVERIFY(document.saveTestChartGroups(chart));
            text = document.writeToString();
        } else if (writer == QLatin1String("obc")) {
            text = wrapper->serializeOBCDataToCxf(chart, nullptr, chart.patches(), {});
        } else {
            text = wrapper->serializeTestChartInfoToCxf(chart, 2);
        }
        QVERIFY2(!text.isEmpty(), qPrintable(mainLogText().right(800)));
        QuvProfileParamsRef written = wrapper->profileParamsFromCxf(text);
        QVERIFY(written);
        QCOMPARE(QuvProfilePrinterParamsGetColorSpace(written, nullptr), kQuvColorSpace_CMYK);
        QuvProfilePrinterParamsRef defaults = QuartzelSDKWrapper::instance()->createDefaultPrinterProfileParams(1, nullptr);
        if (!paramsTakeAttributes)
            QCOMPARE(withoutDates(wrapper->profileParamsToCxf(written)), withoutDates(wrapper->profileParamsToCxf(defaults)));
        QuvProfilePrinterParamsRelease(defaults);
        QuvProfilePrinterParamsRelease(written);
    }

    void printerWorkflowWriterFailures()
    {
        ProfileSettingsInfo settings;
        fillSettings(settings);
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        // A patch without a target stops the writer at the targets.
        TestChartInfo chart = chartOf(2, {ILLUMINATION_M2});
        Quvx::PatchList_t patches = chart.patches();
        patches << Quvx::Patch();
        chart.setPatches(patches, QStringLiteral("Core"));
        QVERIFY(wrapper->serializePrinterWorkflowToCxf(chart, OBCInfo(), settings, lighting, {}).isEmpty());
        QVERIFY(mainLogText().contains(
            QStringLiteral("Error converting ink Patch Info to QuvColor Array [convertInkToQuvColorArray()] ")));

        // Measurements only under M0: no M2 values to write.
        TestChartInfo m0Only = chartOf(2, {ILLUMINATION_M0});
        QVERIFY(wrapper->serializePrinterWorkflowToCxf(m0Only, OBCInfo(), settings, lighting, {}).isEmpty());
        QVERIFY(mainLogText().contains(
            QStringLiteral("CxfWrapper::serializePrinterWorkflowToCxf(): Error extracting M2 measurements.")));
    }
};

PALIMOR_TEST_MAIN(TestCxfWrapperPrinterWorkflows)
#include "tst_CxfWrapperPrinterWorkflows.moc"
