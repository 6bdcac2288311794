// The printer-side document loaders refuse colour values the program could
// not write again (ColorValueRules.h) and viewing illuminants its writer
// cannot make: one message naming the file and what is wrong, and the
// records as they were.
#include "CmykColorValue.h"
#include "CreateProfileWorkflowModel.h"
#include "CxfTestSupport.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "LightingInfo.h"
#include "MeasurementDocumentFixtures.h"
#include "MeasurementModel.h"
#include "OBCInfo.h"
#include "PatchSetModel.h"
#include "PrinterChartFixtures.h"
#include "PrinterQAInfo.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "ViewingIlluminant.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using CxfTest::fileBytes;
using CxfTest::withValue;
using CxfTest::writeBytes;

// Every target and measured coordinate of the patches, as text.
QString patchValues(const Quvx::PatchList_t& patches)
{
    QStringList values;
    for (const Quvx::Patch& patch : patches) {
        for (const Quvx::ColorValue* value : patch.targetColors())
            for (double coordinate : value->coordinates())
                values << QString::number(coordinate);
        for (const Quvx::MeasuredColorValue* measured : patch.measuredColors())
            for (const Quvx::ColorValue* value : measured->color())
                for (double coordinate : value->coordinates())
                    values << QString::number(coordinate);
    }
    return values.join(QLatin1Char(' '));
}

// The printer-side records, and the model of each document kind over them.
struct Records
{
    TestChartWrapper wrapper;
    TestChartInfo chart;
    OBCInfo obc;
    ProfileSettingsInfo settings;
    LightingInfo lighting;
    PrinterQAInfo qa;
    PatchSetModel patchSets{&wrapper, CxfWrapper::getInstance(), &chart};
    TestChartModel charts{&wrapper, CxfWrapper::getInstance(), &chart};
    MeasurementModel measurements{&chart};
    CreateProfileWorkflowModel documents{&chart, &obc, &settings, &lighting, nullptr, CxfWrapper::getInstance()};
    WorkflowModel workflow{&qa, nullptr, &documents};

    Records()
    {
        chart.colorSpace = 1;
        chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
        settings.setColorSpace(1);
        lighting.setIlluminant(ViewingIlluminant(6500.0));
    }

    QString state() const
    {
        return QStringLiteral("%1 patches: %2; grey %3; illuminant %4 %5; QA %6 %7")
            .arg(chart.patchCount())
            .arg(patchValues(chart.patchesRef()), patchValues(obc.patches()))
            .arg(lighting.illuminant().kind())
            .arg(lighting.illuminant().daylightTemperature())
            .arg(patchValues(qa.controlWedgePatches), patchValues(qa.referencePatches));
    }
};

// Saves a small valid document of the kind from the records; true when written.
bool save(const QString& kind, Records& records, const QString& path)
{
    if (kind == QLatin1String("pxf")) {
        records.chart.setCorePatches(CxfTest::cmykPatches(2));
        return records.patchSets.savePatchSet(path, QStringLiteral("Patch set files (*.pxf)"));
    }
    if (kind == QLatin1String("txf")) {
        // A CMYK chart laid out as the test-chart step does.
        records.chart.reset();
        records.chart.colorSpace = 1;
        records.chart.setMeasurementDevice(1);
        records.wrapper.generatePatchSet(14, 50, 20, records.chart);
        records.wrapper.createGenerator(records.chart);
        records.charts.pageImage(1, 60, 80);
        return records.charts.saveTestChart(path, QStringLiteral("Test chart files (*.txf)"));
    }
    if (kind == QLatin1String("mxf")) {
        TestChartInfo measured = CxfTest::measuredChart(4);
        return CxfTest::writeMeasurementDocument(path, CxfVersion1_1, measured);
    }
    records.chart.setPatches(FacadeTest::cmykPatches(2), QStringLiteral("All"));
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
    records.workflow.setWorkflowStep(eWorkflowStep::Measurement);
    QSignalSpy saved(&records.workflow, &WorkflowModel::sgWorkflowSaved);
    records.workflow.onSaveWorkFlow(path);
    return saved.count() == 1 && saved.first().first().toBool();
}

// Loads the document of the kind into the records the way its page does.
bool load(const QString& kind, Records& records, const QString& path)
{
    if (kind == QLatin1String("pxf"))
        return records.patchSets.loadPatchFile(path);
    if (kind == QLatin1String("txf"))
        return records.charts.loadTestChart(path) == 0;
    if (kind == QLatin1String("mxf")) {
        CxfTest::CurrentWorkflow current(&records.measurements, eWorkflowType::PrinterProfilePro);
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::open(path, version));
        QString error;
        return file && records.measurements.deSerializeAndUpdate(file.get(), error);
    }
    QMap<QString, QString> attributes;
    return records.documents.loadWorkflow(path, records.qa, attributes);
}

}

class tst_UnusableColorValues : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_messages;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
    }

    void init() { m_messages.clear(); }

    void refusedWithTheRecordsKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        // Kind, element whose first number changes, what the message names.
        const QList<QStringList> places = {{QStringLiteral("pxf"), QStringLiteral("Cyan"), QStringLiteral("CMYK")},
                                           {QStringLiteral("txf"), QStringLiteral("Magenta"), QStringLiteral("CMYK")},
                                           {QStringLiteral("mxf"), QStringLiteral("Yellow"), QStringLiteral("CMYK")},
                                           {QStringLiteral("mxf"), QStringLiteral("ReflectanceSpectrum"),
                                            QStringLiteral("spectral")},
                                           {QStringLiteral("pwxf"), QStringLiteral("Black"), QStringLiteral("CMYK")},
                                           {QStringLiteral("pwxf"), QStringLiteral("L"), QStringLiteral("L*a*b*")},
                                           {QStringLiteral("pwxf"), QStringLiteral("B"), QStringLiteral("L*a*b*")},
                                           {QStringLiteral("pwxf"), QStringLiteral("Name=ColorTemperature"),
                                            QStringLiteral("illuminant")}};
        for (const QStringList& place : places) {
            for (const char* value : {"1e308", "-1e308", "1e26", "-1"}) {
                // b* may be negative; a temperature of zero or below is
                // taken from the illuminant's spectrum instead.
                const bool negative = value[0] == '-';
                if ((place[1] == QLatin1String("B") && QByteArray(value) == "-1")
                    || (place[2] == QLatin1String("illuminant") && negative))
                    continue;
                QTest::addRow("%s %s %s", qPrintable(place[0]), qPrintable(place[1]), value)
                    << place[0] << place[1] << QString::fromLatin1(value) << place[2];
            }
        }
        // Illuminant kinds the reader cannot take.
        for (const char* type : {"6", "8", "-1"}) {
            QTest::addRow("pwxf illuminant type %s", type)
                << QStringLiteral("pwxf") << QStringLiteral("Name=Type") << QString::fromLatin1(type)
                << QStringLiteral("illuminant");
        }
    }

    // A valid document of the kind loads; the same document with one value
    // out of range is refused with one message naming the file and the
    // value, and the records keep what the valid document gave them.
    void refusedWithTheRecordsKept()
    {
        QFETCH(QString, kind);
        QFETCH(QString, element);
        QFETCH(QString, value);
        QFETCH(QString, named);
        const QString valid = m_dir.filePath(QStringLiteral("gut.") + kind);
        {
            Records writer;
            QVERIFY(save(kind, writer, valid));
        }
        const QByteArray bad = withValue(fileBytes(valid), element, value);
        QVERIFY2(!bad.isEmpty(), qPrintable(element));
        const QString refused = m_dir.filePath(QStringLiteral("schlecht ö.") + kind);
        QVERIFY(writeBytes(refused, bad));

        Records records;
        QVERIFY(load(kind, records, valid));
        QVERIFY(m_messages.isEmpty());
        const QString before = records.state();
        QVERIFY(records.chart.patchCount() > 0);

        QVERIFY(!load(kind, records, refused));
        QCOMPARE(m_messages.size(), 1);
        const QString message = m_messages.first();
        QVERIFY2(message.endsWith(refused), qPrintable(message));
        if (named == QLatin1String("illuminant")) {
            QVERIFY2(message.contains(QStringLiteral("viewing illuminant")), qPrintable(message));
        } else {
            // A spectrum may come converted to the chart's measurement standard.
            const QString shown = named == QLatin1String("spectral") ? QString() : QString::number(value.toDouble());
            QVERIFY2(message.contains(QStringLiteral("a %1 value of %2").arg(named, shown)), qPrintable(message));
        }
        QCOMPARE(records.state(), before);
    }

    // A printer workflow that loads saves again with its illuminant, and the
    // saved one loads to the same records.
    void loadedWorkflowSavesAgain()
    {
        const QString first = m_dir.filePath(QStringLiteral("first.pwxf"));
        const QString second = m_dir.filePath(QStringLiteral("second.pwxf"));
        {
            Records writer;
            QVERIFY(save(QStringLiteral("pwxf"), writer, first));
        }
        Records records;
        QVERIFY(load(QStringLiteral("pwxf"), records, first));
        const QString loaded = records.state();
        QSignalSpy saved(&records.workflow, &WorkflowModel::sgWorkflowSaved);
        records.workflow.onSaveWorkFlow(second);
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved.first().first().toBool());
        Records again;
        QVERIFY(load(QStringLiteral("pwxf"), again, second));
        QCOMPARE(again.state(), loaded);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    }
};

PALIMOR_TEST_MAIN(tst_UnusableColorValues)
#include "tst_UnusableColorValues.moc"
