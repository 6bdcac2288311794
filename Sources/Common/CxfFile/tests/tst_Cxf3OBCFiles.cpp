#include "Cxf3OBCProfileFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "LightingInfo.h"
#include "OBCInfo.h"
#include "PrinterJobFixtures.h"
#include "QuartzelSDKWrapper.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace CxfTest;

namespace {

// Reflectance of a CMYK mix on a made-up press: each ink absorbs its band.
QVector<double> pressSpectrum(const QVector<double>& cmyk, double brightener)
{
    QVector<double> values;
    for (int band = 0; band < 36; ++band) {
        const double nm = 380 + 10 * band;
        const double cyan = 1 / (1 + std::exp(-(nm - 580) / 25)), yellow = 1 / (1 + std::exp((nm - 500) / 20));
        const double magenta = std::exp(-std::pow((nm - 540) / 45, 2));
        double r = 0.88 + (nm < 460 ? brightener : 0);
        r *= (1 - 0.9 * cyan * cmyk[0] / 100) * (1 - 0.85 * magenta * cmyk[1] / 100) *
             (1 - 0.9 * yellow * cmyk[2] / 100) * (1 - 0.93 * cmyk[3] / 100);
        values << r;
    }
    return values;
}

Quvx::PatchList_t pressPatches(int levels)
{
    Quvx::PatchList_t patches;
    const double step = 100.0 / (levels - 1);
    for (int i = 0; i < levels * levels * levels * levels; ++i) {
        const QVector<double> cmyk{(i % levels) * step, (i / levels % levels) * step,
                                   (i / (levels * levels) % levels) * step, (i / (levels * levels * levels)) * step};
        Quvx::Patch patch;
        patch.index = i;
        patch.location.sampleId = i + 1;
        patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
        patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(pressSpectrum(cmyk, 0.08), KOVA));
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(pressSpectrum(cmyk, 0), KOVA));
        patches << patch;
    }
    return patches;
}

TestChartInfo pressChart(int levels)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
    chart.setPatches(pressPatches(levels), QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(8));
    return chart;
}

// Four grays measured under M0 and M2, with gloss and standard choices.
void fillGrays(OBCInfo& obc)
{
    Quvx::PatchList_t grays;
    for (double k : {20.0, 40.0, 60.0, 80.0}) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{0, 0, 0, k}));
        patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(pressSpectrum({0, 0, 0, k}, 0.05), KOVA));
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(pressSpectrum({0, 0, 0, k}, 0), KOVA));
        grays << patch;
    }
    obc.setPatches(grays);
    obc.fromAttributeMap({{QStringLiteral("TitleString"), QStringLiteral("Graukarte Ü")},
                          {QStringLiteral("N8Index"), QStringLiteral("0")},
                          {QStringLiteral("N65Index"), QStringLiteral("1")},
                          {QStringLiteral("N5Index"), QStringLiteral("2")},
                          {QStringLiteral("N35Index"), QStringLiteral("3")}});
}

QVector<double> m2Values(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(ILLUMINATION_M2, measured) || !measured->color().colorValue(kQuvColorSpace_Spectral, value))
        return {};
    return value->coordinates();
}

// Steps for a CMYK build; the OBC correction halves the brightener's lift
// of the M2 spectra (a recognisable change).
PrinterParamsSteps obcSteps(QStringList& calls)
{
    PrinterParamsSteps steps = cmykBuildSteps(calls);
    steps.obcCorrection = [&calls](Quvx::PatchList_t& chart, const Quvx::PatchList_t& grays, const QList<int>& indices,
                                   Quvx::PatchList_t& corrected) {
        calls << QStringLiteral("correction %1 %2").arg(grays.size()).arg(indices.size());
        for (const Quvx::Patch& patch : chart) {
            Quvx::Patch made;
            Quvx::ColorValue* target = nullptr;
            patch.targetColor(kQuvColorSpace_CMYK, target);
            made.addTargetColor(*target);
            QVector<double> spectrum = m2Values(patch);
            for (double& value : spectrum)
                value *= 0.98;
            made.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(spectrum, KOVA));
            corrected << made;
        }
        return true;
    };
    return steps;
}

}

class TestCxf3OBCFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(8), 1);
    }

    void cleanup() { PrinterParamsSteps::install(PrinterParamsSteps()); }

    void factoriesFollowTheVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("1.1") << 3;
        QTest::newRow("1.0") << 2;
        QTest::newRow("unknown") << 0;
        QTest::newRow("newer") << 4;
    }

    void factoriesFollowTheVersion()
    {
        QFETCH(int, version);
        std::unique_ptr<Cxf3OBCParametersFile> parameters(Cxf3OBCParametersFile::create(QStringLiteral("a.oxf"), version));
        std::unique_ptr<Cxf3OBCProfileFile> profile(Cxf3OBCProfileFile::create(QStringLiteral("b.icc"), version));
        QCOMPARE(bool(parameters), version == 2 || version == 3);
        QCOMPARE(bool(profile), version == 2 || version == 3);
        QCOMPARE(bool(dynamic_cast<Cxf3OBCParametersFile1_1*>(parameters.get())), version == 3);
        QCOMPARE(bool(dynamic_cast<Cxf3OBCProfileFile1_1*>(profile.get())), version == 3);
        if (parameters)
            QCOMPARE(parameters->filePath(), QStringLiteral("a.oxf"));
    }

    // The chart's measurements, gray targets, gray measurements and OBC
    // attributes come back from the file.
    void parametersFileRoundTrips()
    {
        const QString path = m_dir.filePath(QStringLiteral("OBC Ä.oxf"));
        TestChartInfo chart = pressChart(2);
        OBCInfo obc;
        fillGrays(obc);
        {
            std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::create(path, 3));
            auto* writer = dynamic_cast<Cxf3OBCParametersFile1_1*>(document.get());
            QVERIFY(writer->saveOBCFile(chart, obc));
        }
        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::open(path, version));
        QCOMPARE(version, 3);
        auto* reader = dynamic_cast<Cxf3OBCParametersFile1_1*>(document.get());
        QVERIFY(reader);
        QCOMPARE(reader->name(), QStringLiteral("OBC Ä"));
        TestChartInfo readChart;
        QVERIFY(reader->load(readChart, 8));
        QCOMPARE(readChart.patchCount(), chart.patchCount());
        QCOMPARE(m2Values(readChart.patches()[5]), m2Values(chart.patches()[5]));
        OBCInfo readObc;
        QVERIFY(reader->loadGrayTargets(readObc));
        QVERIFY(reader->loadOBCAttributes(readObc));
        QVERIFY(reader->loadGrayMeasurements(readObc));
        QCOMPARE(readObc.patches().size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(m2Values(readObc.patches()[i]), m2Values(obc.patches()[i]));
            Quvx::MeasuredColorValue* m0 = nullptr;
            QVERIFY(readObc.patches()[i].measuredColor(ILLUMINATION_M0, m0));
        }
        QCOMPARE(readObc.toAttributeMap(), obc.toAttributeMap());
    }

    void emptyGrayListSavesTheChartOnly()
    {
        TestChartInfo chart = pressChart(2);
        OBCInfo obc;
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::create(QString(), 3));
        auto* writer = dynamic_cast<Cxf3OBCParametersFile1_1*>(document.get());
        QVERIFY(writer->saveOBCMeasurements(chart, obc));
        QStringList groups;
        QVERIFY(writer->objectTypes(groups));
        QVERIFY(!groups.contains(QStringLiteral("GrayTarget")));
        QVERIFY(!groups.filter(QStringLiteral("Gray")).size());
        QVERIFY(!groups.isEmpty());
    }

    // The version 1.0 text of the OBC writer reads into the document.
    void versionOneDataReadsIntoTheDocument()
    {
        TestChartInfo chart = pressChart(2);
        OBCInfo obc;
        fillGrays(obc);
        const QString text =
            CxfWrapper::getInstance()->serializeOBCDataToCxf(chart, nullptr, obc.patches(), obc.toAttributeMap());
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::create(QString(), 2));
        QVERIFY(document->deserializeOBCData(text));
        QCOMPARE(document->patches().size(), chart.patchCount());
        QCOMPARE(document->grayPatches().size(), 4);
        QCOMPARE(document->attributeMap().value(QStringLiteral("N35Index")), QStringLiteral("3"));
        int standard = -1;
        QVERIFY(document->calibrationStandard(standard));
        QCOMPARE(standard, int(KOVA));
        LogCapture log;
        QVERIFY(!document->deserializeOBCData(QStringLiteral("kein CxF")));
        QVERIFY(log.has(QStringLiteral("deSerializeOBCDataFromCxf() failed.")));
    }

    // The facade's OBC build: the facade's own parameter steps, a fresh
    // progress control released afterwards, the OBC data in the profile.
    void facadeBuildsAnOBCProfile()
    {
        PrinterParamsSteps::install(PrinterParamsSteps::facadeSteps());
        const QString path = m_dir.filePath(QStringLiteral("facade OBC.icc"));
        TestChartInfo chart = pressChart(4);
        OBCInfo obc;
        fillGrays(obc);
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
        QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
        int status = -1;
        LogCapture log;
        QVERIFY2(facade->createOBCPrinterProfile(path, chart, settings, lighting, obc, status),
                 qPrintable(log.texts().join(QLatin1Char('\n'))));
        QVERIFY2(status == 0 || status == 79, qPrintable(QString::number(status)));
        QCOMPARE(facade->profileBuildProgress(), -1);
        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> embedded(Cxf3OBCParametersFile::openFromProfile(path, version));
        QVERIFY(embedded);
        QCOMPARE(version, 3);
        QVERIFY(embedded->parse());
        OBCInfo read;
        QVERIFY(dynamic_cast<Cxf3OBCParametersFile1_1*>(embedded.get())->loadGrayTargets(read));
        QCOMPARE(read.patches().size(), 4);
    }

    // The build hands the corrected M2 spectra to the engine and leaves
    // them in the caller's chart; the job goes into the profile.
    void obcBuildUsesTheCorrectedSpectra()
    {
        const QString path = m_dir.filePath(QStringLiteral("OBC Drucker.icc"));
        TestChartInfo chart = pressChart(4);
        const QVector<double> before = m2Values(chart.patches()[17]);
        OBCInfo obc;
        fillGrays(obc);
        QStringList calls;
        PrinterParamsSteps::install(obcSteps(calls));
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        KZRStatus status = -1;
        {
            std::unique_ptr<Cxf3OBCProfileFile> job(Cxf3OBCProfileFile::create(path, 3));
            LogCapture log;
            QVERIFY(job->saveProfile(chart, settings, lighting, obc, nullptr, status));
            QCOMPARE(log.lines(), QStringList());
        }
        QCOMPARE(status, 0);
        QCOMPARE(calls, (QStringList{QStringLiteral("correction 4 4"), QStringLiteral("lighting"),
                                     QStringLiteral("settings")}));
        const QVector<double> after = m2Values(chart.patches()[17]);
        QCOMPARE(after.size(), before.size());
        QVERIFY(qFuzzyCompare(after[20], before[20] * 0.98));

        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> embedded(Cxf3OBCParametersFile::openFromProfile(path, version));
        QVERIFY(embedded);
        QCOMPARE(version, 3);
        QVERIFY(embedded->parse());
        OBCInfo readObc;
        QVERIFY(dynamic_cast<Cxf3OBCParametersFile1_1*>(embedded.get())->loadGrayTargets(readObc));
        QCOMPARE(readObc.patches().size(), 4);
    }

    void obcBuildFailures_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("version 1.0") << 2 << "" << "Cxf3OBCProfileFile::saveProfile(%1): creating v1.0 profiles is not supported.";
        QTest::newRow("no correction") << 3 << "no correction" << "Cxf3OBCParametersFile1_1::saveProfile(): getOBCCorrectedMeasurements() failed.";
        QTest::newRow("short correction") << 3 << "short" << "Cxf3OBCProfileFile1_1::saveProfile(): M2 lookup failed.";
        QTest::newRow("lighting refused") << 3 << "lighting" << "Error saving Lighting params";
    }

    void obcBuildFailures()
    {
        QFETCH(int, version);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(QStringLiteral("failed.icc"));
        TestChartInfo chart = pressChart(2);
        OBCInfo obc;
        fillGrays(obc);
        QStringList calls;
        PrinterParamsSteps steps = obcSteps(calls);
        if (failure == QLatin1String("no correction"))
            steps.obcCorrection = nullptr;
        if (failure == QLatin1String("short")) {
            steps.obcCorrection = [](Quvx::PatchList_t& patches, const Quvx::PatchList_t&, const QList<int>&,
                                     Quvx::PatchList_t& corrected) {
                corrected = patches.mid(0, patches.size() - 1);
                return true;
            };
        }
        if (failure == QLatin1String("lighting"))
            steps.viewIlluminant = [](QuvProfilePrinterParamsRef, LightingInfo&) { return false; };
        PrinterParamsSteps::install(steps);
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        KZRStatus status = -1;
        std::unique_ptr<Cxf3OBCProfileFile> job(Cxf3OBCProfileFile::create(path, version));
        LogCapture log;
        QVERIFY(!job->saveProfile(chart, settings, lighting, obc, nullptr, status));
        QCOMPARE(log.texts().size(), 1);
        QCOMPARE(log.texts().first(), message.arg(path));
        QVERIFY(!QFile::exists(path));
    }

    void obcWorkflowSavesTheJobWithItsAttributes()
    {
        const QString path = m_dir.filePath(QStringLiteral("OBC Ablauf.pwf"));
        TestChartInfo chart = pressChart(2);
        OBCInfo obc;
        fillGrays(obc);
        QStringList calls;
        PrinterParamsSteps::install(obcSteps(calls));
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        std::unique_ptr<Cxf3OBCProfileFile> document(Cxf3OBCProfileFile::create(path, 3));
        auto* writer = dynamic_cast<Cxf3OBCProfileFile1_1*>(document.get());
        QVERIFY(writer->saveOBCWorkflow(chart, obc, settings, lighting,
                                        {{QStringLiteral("WorkflowStep"), QStringLiteral("Schritt – 3")}}));
        int version = 0;
        std::unique_ptr<Cxf3OBCProfileFile> read(Cxf3OBCProfileFile::open(path, version));
        QCOMPARE(version, 3);
        QVERIFY(read->parse());
        QMap<QString, QString> attributes;
        QVERIFY(read->getCustomAttributes(attributes));
        QCOMPARE(attributes.value(QStringLiteral("WorkflowStep")), QStringLiteral("Schritt – 3"));
        QCOMPARE(attributes.value(QStringLiteral("N65Index")), QStringLiteral("1"));
        QVERIFY(attributes.contains(QStringLiteral("TableType")));
    }

private:
    QTemporaryDir m_dir;
};

PALIMOR_TEST_MAIN(TestCxf3OBCFiles)
#include "tst_Cxf3OBCFiles.moc"
