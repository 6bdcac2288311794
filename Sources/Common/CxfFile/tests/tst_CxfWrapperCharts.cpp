/*
 * Takes test charts through CxF3 and back, as measurement files, as text and as streams. The
 * helper chartWith builds charts whose spectra depend on the condition and the patch index, so a
 * value read back can be traced to its patch. Successful paths compare counts, titles and spectra.
 * Failing paths check that a chart passed in keeps its patches, or that the result is empty or a
 * zero handle.
 */
#include "Cxf3MeasurementFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// The spectra start at 2 for M0 and at 7 for M2, so the two conditions cannot be mistaken for each
// other: patch 3 holds spectrum(10) under M2. The title contains characters outside ASCII to show
// encoding errors.
TestChartInfo chartWith(int count, bool m0, bool m2)
{
    TestChartInfo chart;
    chart.setTitle(QStringLiteral("Alte Karte – ß"));
    chart.colorSpace = 1;
    Quvx::PatchList_t patches = cmykPatches(count);
    if (m0)
        measureSpectral(patches, ILLUMINATION_M0, 2);
    if (m2)
        measureSpectral(patches, ILLUMINATION_M2, 7);
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    return chart;
}

// Gives an empty vector if the patch lacks the condition or has no spectral value for it, which
// lets callers test for absence too.
QVector<double> measuredValues(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(kQuvColorSpace_Spectral, value))
        return {};
    return value->coordinates();
}

}

class TestCxfWrapperCharts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
    }

    // M2 data is present in both rows; the flag only decides whether M0 data goes with it.
    void versionOneMeasurementDocumentsRoundTrip_data()
    {
        QTest::addColumn<bool>("m0");
        QTest::newRow("UV included and excluded") << true;
        QTest::newRow("measurements only") << false;
    }

    void versionOneMeasurementDocumentsRoundTrip()
    {
        QFETCH(bool, m0);
        const QString path = m_dir.filePath(QStringLiteral("alt ü.mxf"));
        TestChartInfo chart = chartWith(5, m0, true);
        // The factory functions return plain pointers, and the caller takes ownership of them.
        std::unique_ptr<Cxf3MeasurementFile> writer(Cxf3MeasurementFile::create(path, true, CxfVersion1_0));
        QVERIFY(writer->saveTestChart(chart));

        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
        // For this 1.0 document open reports 2 and must not choose the 1_1 class. The pointer is
        // tested first, so a failed open ends the test before it is used.
        QCOMPARE(version, 2);
        QVERIFY(document && !dynamic_cast<Cxf3MeasurementFile1_1*>(document.get()));
        TestChartInfo read;
        QVERIFY(document->load(read, 6));
        QCOMPARE(read.patchCount(), 5);
        // The title is the file name without its suffix, not the title given to the chart.
        QCOMPARE(read.title(), QStringLiteral("alt ü"));
        QCOMPARE(read.colorSpace, 1);
        // M2 is selected even when the document also carries M0.
        QCOMPARE(read.selectedMeasurementCondition(), static_cast<int>(ILLUMINATION_M2));
        const Quvx::PatchList_t patches = read.patches();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(measuredValues(patches[i], ILLUMINATION_M2), spectrum(7 + i));
            // M0 values must be there exactly when they were written, so an M2-only file must not
            // yield invented M0 data.
            QCOMPARE(measuredValues(patches[i], ILLUMINATION_M0).isEmpty(), !m0);
        }
        // The list is never cleared in this class, so it covers everything since initTestCase. Qt
        // Test runs the methods in declaration order, and a test that raises messages would break
        // this check if placed earlier.
        QVERIFY(m_messages.isEmpty());
    }

    // A document with targets alone cannot be loaded as measurements. The chart passed in differs
    // from it in patch count, 2 against 3, so a partial load would show.
    void documentWithoutMeasurementsLeavesTheChart()
    {
        const QString path = m_dir.filePath(QStringLiteral("targets.mxf"));
        TestChartInfo targetsOnly = chartWith(3, false, false);
        const QString text = CxfWrapper::getInstance()->serializeTestChartInfoToCxf(targetsOnly, 3);
        QVERIFY(!text.isEmpty());
        QVERIFY(writeBytes(path, text.toUtf8()));

        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
        TestChartInfo loaded = chartWith(2, true, true);
        QVERIFY(!document->load(loaded, 6));
        QVERIFY(mainLogText().contains(QStringLiteral("reading Measurements from CxF3 file. Neither UV data nor "
                                                      "Measurements available.")));
        QCOMPARE(loaded.patchCount(), 2);
        QCOMPARE(loaded.title(), QStringLiteral("Alte Karte – ß"));
    }

    // In contrast to the version 1.0 file, the title survives here, and it can also be read on its
    // own as the attribute "TitleString". An attribute that does not exist gives an empty string.
    void patchSetTextRoundTrips()
    {
        TestChartInfo chart = chartWith(6, false, false);
        EngineString text(CxfWrapper::getInstance()->serializeTestChartInfoToCxf(chart, 1));
        QVERIFY(!text.text().isEmpty());
        TestChartInfo read;
        QVERIFY(CxfWrapper::getInstance()->deSerializeTestChartInfoFromCxf(text, &read, 6, 6));
        QCOMPARE(read.patchCount(), 6);
        QCOMPARE(read.title(), QStringLiteral("Alte Karte – ß"));
        QCOMPARE(CxfWrapper::getInstance()->customAttributeFromCxf(text, QStringLiteral("TitleString")),
                 QStringLiteral("Alte Karte – ß"));
        QVERIFY(CxfWrapper::getInstance()->customAttributeFromCxf(text, QStringLiteral("Nothing")).isEmpty());

        TestChartInfo untouched = chartWith(1, false, false);
        // This is well-formed XML but no CxF document, so the refusal does not come from a syntax
        // error.
        EngineString garbage(QStringLiteral("<x/>"));
        QVERIFY(!CxfWrapper::getInstance()->deSerializeTestChartInfoFromCxf(garbage, &untouched, 6, 6));
        QCOMPARE(untouched.patchCount(), 1);
    }

    // Without patches there is nothing to serialize, which gives an empty string and a log entry.
    // The second half sets colour names on printer parameters: colour space -1 is refused, 3 with
    // two extra colours is accepted.
    void emptyChartGivesNoText()
    {
        TestChartInfo chart;
        QVERIFY(CxfWrapper::getInstance()->serializeTestChartInfoToCxf(chart, 3).isEmpty());
        QVERIFY(mainLogText().contains(QStringLiteral(" -> no target patches available")));
        chart.colorSpace = -1;
        KZRStatus status = KZR_SUCCESS;
        // Created by the test and therefore released by it at the end; both calls work on the same
        // object.
        QuvProfilePrinterParamsRef params = QuvProfilePrinterParamsCreate(&status);
        QVERIFY(!CxfWrapper::getInstance()->setNColorNames(params, chart));
        QVERIFY(mainLogText().contains(QStringLiteral("Unsupported colorspace: -1")));
        chart.colorSpace = 3;
        chart.setPlusNColor(1, PlusNColor(1, QStringLiteral("Orange"), 68.02, 43.06, 68.15));
        chart.setPlusNColor(2, PlusNColor(2, QStringLiteral("Grün"), 80.0, -60.0, 50.0));
        QVERIFY(CxfWrapper::getInstance()->setNColorNames(params, chart));
        QuvProfilePrinterParamsRelease(params);
    }

    void filesAsTextAndStreams()
    {
        const QString path = m_dir.filePath(QStringLiteral("stream.mxf"));
        TestChartInfo chart = chartWith(4, false, true);
        QVERIFY(writeBytes(path, CxfWrapper::getInstance()->serializeTestChartInfoToCxf(chart, 3).toUtf8()));
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        QString text;
        QVERIFY(wrapper->readCxfFile(path, text));
        // The same string is passed to the failing read and parsed further down, so a failed read
        // must leave its content alone.
        QVERIFY(!wrapper->readCxfFile(m_dir.filePath(QStringLiteral("absent")), text));
        const QuvStreamHandle stream = wrapper->openCxf3File(path);
        QVERIFY(stream != 0);
        QVector<QuvColorRef> colors;
        QVERIFY(wrapper->getColors(stream, colors));
        QCOMPARE(colors.size(), 4);
        wrapper->closeStream(stream);
        // A file that cannot be opened gives the handle 0, so no stream has to be closed.
        QCOMPARE(wrapper->openCxf3File(m_dir.filePath(QStringLiteral("absent"))), QuvStreamHandle(0));

        Quvx::PatchList_t patches = cmykPatches(4);
        QMap<QString, QString> attributes;
        QVERIFY(wrapper->deSerializeMeasurementsFromCxf(text, patches, attributes));
        // Patch 3 carries spectrum(7 + 3), that is spectrum(10), which shows that the measurements
        // were assigned in order.
        QCOMPARE(measuredValues(patches[3], ILLUMINATION_M2), spectrum(10));
        QCOMPARE(attributes.value(QStringLiteral("TitleString")), QStringLiteral("Alte Karte – ß"));
        // Four measurements do not fit three patches, so the call is refused.
        Quvx::PatchList_t fewer = cmykPatches(3);
        QVERIFY(!wrapper->deSerializeMeasurementsFromCxf(text, fewer, attributes));
    }

private:
    QTemporaryDir m_dir;
    QStringList m_messages;
};

PALIMOR_TEST_MAIN(TestCxfWrapperCharts)
#include "tst_CxfWrapperCharts.moc"
