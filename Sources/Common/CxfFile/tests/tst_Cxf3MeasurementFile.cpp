#include "Cxf3MeasurementFile.h"
#include "Cxf3MeasurementOnlyFile1_1.h"
#include "CxfDocumentFixtures.h"
#include "CxfFile.h"
#include "CxfMessages.h"
#include "Exception.h"
#include "PatchVec.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

TestChartInfo measuredChart(int count)
{
    TestChartInfo chart;
    chart.setTitle(QStringLiteral("Messkarte Ø"));
    chart.colorSpace = 1;
    chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
    chart.setMeasurementDevice(3);
    Quvx::PatchList_t patches = cmykPatches(count);
    measureSpectral(patches, ILLUMINATION_M0, 1);
    measureSpectral(patches, ILLUMINATION_M2, 5);
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    return chart;
}

QVector<double> measuredValues(const Quvx::Patch& patch, eIlluminationMode condition, QuvColorSpace space)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(space, value))
        return {};
    return value->coordinates();
}

std::unique_ptr<Cxf3MeasurementFile> writeDocument(const QString& path, TestChartInfo& chart)
{
    std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
    auto* writer = dynamic_cast<Cxf3MeasurementFile1_1*>(document.get());
    if (!writer || !writer->saveMeasurementsAndFile(chart, {{QStringLiteral("Auftrag"), QStringLiteral("Nr. 42 – blau")}}))
        return nullptr;
    return document;
}

}

class TestCxf3MeasurementFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
    }

    void init() { m_messages.clear(); }

    void measuredChartRoundTrips()
    {
        const QString path = m_dir.filePath(QStringLiteral("Messung Ü.mxf"));
        TestChartInfo chart = measuredChart(6);
        QVERIFY(writeDocument(path, chart));
        const QString text = QString::fromUtf8(fileBytes(path));
        QCOMPARE(Cxf3PatchSetFile::textVersion(text), 3);

        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
        QCOMPARE(version, 3);
        QVERIFY(dynamic_cast<Cxf3MeasurementFile1_1*>(document.get()));
        QCOMPARE(document->name(), QStringLiteral("Messung Ü"));
        TestChartInfo read;
        QVERIFY(document->load(read, 6));
        QCOMPARE(read.patchCount(), 6);
        QCOMPARE(read.title(), QStringLiteral("Messung Ü"));
        QCOMPARE(read.colorSpace, 1);
        QCOMPARE(read.selectedMeasurementCondition(), static_cast<int>(ILLUMINATION_M2));
        QCOMPARE(read.measurementCalibration, static_cast<int>(KOVA));
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(measuredValues(read.patches()[i], ILLUMINATION_M0, kQuvColorSpace_Spectral), spectrum(1 + i));
            QCOMPARE(measuredValues(read.patches()[i], ILLUMINATION_M2, kQuvColorSpace_Spectral), spectrum(5 + i));
            Quvx::ColorValue* target = nullptr;
            QVERIFY(read.patches()[i].targetColor(kQuvColorSpace_CMYK, target));
        }
        QString order;
        QVERIFY(document->customAttribute(QStringLiteral("Auftrag"), order));
        QCOMPARE(order, QStringLiteral("Nr. 42 – blau"));
        // What was read writes out as the same text.
        QCOMPARE(document->writeToString(), text);
        QVERIFY(m_messages.isEmpty());
    }

    void recordsOfEachCondition()
    {
        const QString path = m_dir.filePath(QStringLiteral("records.mxf"));
        TestChartInfo chart = measuredChart(3);
        QVERIFY(writeDocument(path, chart));
        CxfFile file;
        QVERIFY(file.open(path) && file.parse());
        QStringList groups;
        QVERIFY(file.objectTypes(groups));
        QVERIFY(groups.contains(QStringLiteral("M0_Measurement")));
        QVERIFY(groups.contains(QStringLiteral("M2_Measurement")));
        QString id;
        int filter = -1, illumination = -1;
        QVERIFY(file.getMeasurementID(QStringLiteral("M0_Measurement"), id));
        QCOMPARE(id, QStringLiteral("M0_Measurement_spec"));
        QVERIFY(file.getDeviceFilterType(id, filter));
        QCOMPARE(filter, 0);
        QVERIFY(file.getMeasurementID(QStringLiteral("M2_Measurement"), id));
        QVERIFY(file.getDeviceFilterType(id, filter) && file.getDeviceIllumination(id, illumination));
        QCOMPARE(filter, 1);
        QCOMPARE(illumination, 2);
        QCOMPARE(file.calibrationStandard(QStringLiteral("M0_Measurement")), QStringLiteral("KOVA"));
    }

    void labMeasurementsRoundTrip()
    {
        const QString path = m_dir.filePath(QStringLiteral("lab.mxf"));
        TestChartInfo chart;
        chart.colorSpace = 1;
        Quvx::PatchList_t patches = cmykPatches(4);
        measureLab(patches, ILLUMINATION_M1);
        chart.setPatches(patches, QStringLiteral("All"));
        chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
        QVERIFY(writeDocument(path, chart));
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
        TestChartInfo read;
        QVERIFY(document->load(read, 6));
        QCOMPARE(measuredValues(read.patches()[3], ILLUMINATION_M1, kQuvColorSpace_Lab), (QVector<double>{53, -17.25, 30.5}));
        int condition = -7;
        QVERIFY(document->measurementCondition(condition));
        QCOMPARE(condition, 1); // the chart selected the condition it was measured under
    }

    void factoriesByVersion()
    {
        const QString path = m_dir.filePath(QStringLiteral("factory.mxf"));
        QString thrown;
        try {
            Cxf3MeasurementFile::create(path, false, CxfVersion1_0);
        } catch (const Exception& error) {
            thrown = error.text();
        }
        QVERIFY(thrown.endsWith(QStringLiteral(": v1.0 does not support this measurement file format.")));
        std::unique_ptr<Cxf3MeasurementFile> old(Cxf3MeasurementFile::create(path, true, CxfVersion1_0));
        QVERIFY(old && !dynamic_cast<Cxf3MeasurementFile1_1*>(old.get()));
        QVERIFY(!Cxf3MeasurementFile::create(path, true, 0));
        QVERIFY(!Cxf3MeasurementFile::create(path, true, 1));
        std::unique_ptr<Cxf3MeasurementFile> only(Cxf3MeasurementFile::create(path, false, CxfVersion1_1));
        QVERIFY(dynamic_cast<Cxf3MeasurementOnlyFile1_1*>(only.get()));
        QCOMPARE(only->filePath(), path);
        QVERIFY(!Cxf3MeasurementOnlyFile1_1::create(path, CxfVersion1_0));
    }

    void emptyChartWritesThePlaceholder()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.mxf"));
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
        auto* writer = dynamic_cast<Cxf3MeasurementFile1_1*>(document.get());
        TestChartInfo chart;
        QVERIFY(writer->saveMeasurements(chart, {}));
        Cxf3PatchSetFile reader(stream0());
        QVERIFY(reader.parseText(writer->writeToString()));
        Quvx::PatchList_t patches;
        QVERIFY(reader.getTargetPatches(patches));
        QVERIFY(patches.isEmpty());
    }

    void conditionsThatCannotBeWritten()
    {
        LogCapture log;
        TestChartInfo chart;
        chart.colorSpace = 1;
        Quvx::PatchList_t patches = cmykPatches(2);
        measureLab(patches, ILLUMINATION_AMBIENT);
        chart.setPatches(patches, QStringLiteral("All"));
        Cxf3MeasurementFile1_1 document(stream0());
        QVERIFY(!document.saveMeasurementValues(chart));
        QVERIFY(log.has(QStringLiteral("Cxf3MeasurementFile1_1::save(): unsupported measurement condition 4")));
        QVERIFY(log.has(QStringLiteral("Error saving measurements (condition=4).")));

        Quvx::PatchList_t gaps = cmykPatches(2);
        gaps[0].addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(50, 0, 0));
        QString thrown;
        try {
            document.save(ILLUMINATION_M2, EngineString(Cxf3MeasurementFile::MeasurementType), gaps, chart);
        } catch (const Exception& error) {
            thrown = error.text();
        }
        QVERIFY(thrown.endsWith(QStringLiteral(" -> Error converting Patch Info to QuvColor Array")));
        EngineString group;
        QVERIFY(!document.colorGroupName(ILLUMINATION_EMISSIVE, QStringLiteral("Measurement"), group));
        QVERIFY(document.colorGroupName(ILLUMINATION_AMBIENT, QStringLiteral("Measurement"), group));
        QCOMPARE(group.text(), QStringLiteral("Ambient_Measurement"));
    }

    void brokenDocumentLeavesTheChart()
    {
        const QString path = m_dir.filePath(QStringLiteral("broken.mxf"));
        TestChartInfo chart = measuredChart(5);
        QVERIFY(writeDocument(path, chart));
        QByteArray bytes = fileBytes(path);
        QVERIFY(writeBytes(path, bytes.left(bytes.indexOf("M2_Measurement") + 40)));

        TestChartInfo loaded = measuredChart(2);
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> document;
        try {
            document.reset(Cxf3MeasurementFile::open(path, version));
        } catch (const Exception&) {
        }
        if (document)
            QVERIFY(!document->load(loaded, 6));
        else
            QCOMPARE(m_messages.size(), 1);
        QCOMPARE(loaded.patchCount(), 2);
        QCOMPARE(loaded.title(), QStringLiteral("Messkarte Ø"));
    }

    void measurementsOnlyWorkflowDocument()
    {
        TestChartInfo chart;
        Cxf3MeasurementOnlyFile1_1 document(stream0());
        QVERIFY(!document.saveMeasurementValues(chart));
        LogCapture log;
        Cxf3MeasurementOnlyFile1_1 unmeasured(stream0());
        QVERIFY(!unmeasured.saveMeasurementValues(chart));
        QVERIFY(log.has(QStringLiteral("No measurements to save.")));
    }

    void insertAttributesLetsTheGivenValuesWin()
    {
        QMap<QString, QString> into{{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")}};
        insertAttributes(into, {{QStringLiteral("B"), QStringLiteral("3")}, {QStringLiteral("C"), QStringLiteral("4")}});
        QCOMPARE(into, (QMap<QString, QString>{{QStringLiteral("A"), QStringLiteral("1")},
                                                {QStringLiteral("B"), QStringLiteral("3")},
                                                {QStringLiteral("C"), QStringLiteral("4")}}));
    }

private:
    QTemporaryDir m_dir;
    QStringList m_messages;
};

PALIMOR_TEST_MAIN(TestCxf3MeasurementFile)
#include "tst_Cxf3MeasurementFile.moc"
