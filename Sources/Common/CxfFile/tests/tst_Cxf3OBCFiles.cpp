/*
 * Takes OBC jobs, meaning a measured press chart with four grays, settings and lighting, through
 * parameter files, workflow files and printer profiles in versions 1.0 and 1.1. A simulated press
 * supplies the spectra: a brightener lifts M0 at short wavelengths and M2 goes without it. Profile
 * builds run either with the facade's real parameter steps or with recording steps that replace
 * the correction; those steps are installed globally and taken out after each test. Results are
 * read back from the file or the finished profile and compared with the job, and failures are
 * recognised by their log lines.
 */
#include "Cxf3OBCProfileFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "LightingInfo.h"
#include "LogText.h"
#include "MeasurementModel.h"
#include "OBCInfo.h"
#include "PrinterJobFixtures.h"
#include "PrinterQAInfo.h"
#include "QuartzelSDKWrapper.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace CxfTest;

namespace {

// Reflectance of a CMYK mix on a made-up press: each ink absorbs its band.
QVector<double> pressSpectrum(const QVector<double>& cmyk, double brightener)
{
    QVector<double> values;
    // 36 bands from 380 to 730 nm in steps of 10, the number of values that the spectra here have
    // throughout.
    for (int band = 0; band < 36; ++band) {
        const double nm = 380 + 10 * band;
        // Cyan absorbs towards long wavelengths and yellow towards short ones, each as a smooth
        // step that reaches one half at 580 and 500 nm; magenta is a bell around 540 nm. Full cyan
        // at 580 nm leaves 0.88 * (1 - 0.9 * 0.5) = 0.484.
        const double cyan = 1 / (1 + std::exp(-(nm - 580) / 25)), yellow = 1 / (1 + std::exp((nm - 500) / 20));
        const double magenta = std::exp(-std::pow((nm - 540) / 45, 2));
        // Bare paper reflects 0.88. The brightener adds its amount below 460 nm only, that is in
        // the eight bands from 380 to 450, so paper measured with 0.08 reads 0.96 there.
        double r = 0.88 + (nm < 460 ? brightener : 0);
        // The inks multiply, so their order does not matter and the result stays above zero: even
        // full black leaves 7 percent of the paper's reflectance.
        r *= (1 - 0.9 * cyan * cmyk[0] / 100) * (1 - 0.85 * magenta * cmyk[1] / 100) *
             (1 - 0.9 * yellow * cmyk[2] / 100) * (1 - 0.93 * cmyk[3] / 100);
        values << r;
    }
    return values;
}

// Builds the full grid of levels steps per ink, so levels to the power of four patches: 16 for 2,
// 81 for 3 and 256 for 4. At least two levels are needed, because the step is divided by levels -
// 1.
Quvx::PatchList_t pressPatches(int levels)
{
    Quvx::PatchList_t patches;
    const double step = 100.0 / (levels - 1);
    for (int i = 0; i < levels * levels * levels * levels; ++i) {
        // The index is read as a four-digit number in base levels, cyan being the lowest digit.
        // With 2 levels, patch 5 is 1 + 0 * 2 + 1 * 4 and gets C 100, Y 100. With 4 levels, patch
        // 17 gets one step of cyan and one of yellow, 33.3 percent each.
        const QVector<double> cmyk{(i % levels) * step, (i / levels % levels) * step,
                                   (i / (levels * levels) % levels) * step, (i / (levels * levels * levels)) * step};
        Quvx::Patch patch;
        patch.index = i;
        // Sample ids count from 1 while the index counts from 0.
        patch.location.sampleId = i + 1;
        patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
        // The two readings of a patch differ only by the brightener, so comparing M0 with M2 shows
        // its effect and nothing else.
        patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(pressSpectrum(cmyk, 0.08), KOVA));
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(pressSpectrum(cmyk, 0), KOVA));
        patches << patch;
    }
    return patches;
}

// Wraps the press patches into a chart with M2 selected. The 8 passed with the calibration is the
// same workflow type that initTestCase sets.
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
    // The order of the loop fixes the positions that the index attributes below refer to, and the
    // facade test expects black at 20 * (i + 1) for gray i. Adding or reordering a gray means
    // changing both.
    for (double k : {20.0, 40.0, 60.0, 80.0}) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{0, 0, 0, k}));
        patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(pressSpectrum({0, 0, 0, k}, 0.05), KOVA));
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(pressSpectrum({0, 0, 0, k}, 0), KOVA));
        grays << patch;
    }
    obc.setPatches(grays);
    // Each index attribute names one of the grays just set by its position, 0 to 3. The title has
    // an umlaut to test the encoding, and the workflow test expects it back as the independent
    // title.
    obc.fromAttributeMap({{QStringLiteral("TitleString"), QStringLiteral("Graukarte Ü")},
                          {QStringLiteral("N8Index"), QStringLiteral("0")},
                          {QStringLiteral("N65Index"), QStringLiteral("1")},
                          {QStringLiteral("N5Index"), QStringLiteral("2")},
                          {QStringLiteral("N35Index"), QStringLiteral("3")}});
}

// The records of an OBC build: a press chart, four greys, CMYK settings, D50.
struct ObcJob
{
    // Only the size of the chart varies; grays, settings and lighting are the same for each job.
    // The chart is built in the initialiser list, the rest is filled in the body.
    explicit ObcJob(int levels)
        : chart(pressChart(levels))
    {
        fillGrays(obc);
        settings.setColorSpace(1);
        lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
    }

    TestChartInfo chart;
    OBCInfo obc;
    ProfileSettingsInfo settings;
    LightingInfo lighting;
};

// Returns the spectrum read under the condition, or an empty vector when the patch lacks that
// reading. Two empty vectors are equal, so a comparison is only meaningful if one side is known to
// be measured.
QVector<double> spectrumOf(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(kQuvColorSpace_Spectral, value))
        return {};
    return value->coordinates();
}

QVector<double> m2Values(const Quvx::Patch& patch)
{
    return spectrumOf(patch, ILLUMINATION_M2);
}

// Steps for a CMYK build; the OBC correction halves the brightener's lift
// of the M2 spectra (a recognisable change).
PrinterParamsSteps obcSteps(QStringList& calls)
{
    PrinterParamsSteps steps = cmykBuildSteps(calls);
    // The lambda keeps a reference to the caller's list, so the list must live as long as the
    // steps are installed. It notes the numbers of grays and indices it was handed, which lets a
    // test check that the OBC data reached it.
    steps.obcCorrection = [&calls](Quvx::PatchList_t& chart, const Quvx::PatchList_t& grays, const QList<int>& indices,
                                   Quvx::PatchList_t& corrected) {
        calls << QStringLiteral("correction %1 %2").arg(grays.size()).arg(indices.size());
        for (const Quvx::Patch& patch : chart) {
            // Each corrected patch is made anew with the target and an M2 reading only. The target
            // identifies the patch, and the M0 reading is not carried over.
            Quvx::Patch made;
            Quvx::ColorValue* target = nullptr;
            patch.targetColor(kQuvColorSpace_CMYK, target);
            made.addTargetColor(*target);
            QVector<double> spectrum = m2Values(patch);
            // The factor applies to each band, so an unprinted patch goes from 0.88 to 0.8624.
            // Running the correction on its own output would give the factor twice, which makes a
            // repeated correction easy to recognise.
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

// The tests share one temporary folder and the globally installed build steps; cleanup resets the
// steps, the files stay until the object is destroyed.
class TestCxf3OBCFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Messages are swallowed here; the tests look at the log instead.
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(8), 1);
        // The signal spies store arguments as QVariant, so the step type must be registered before
        // the first spy listens to a signal carrying it.
        qRegisterMetaType<eWorkflowStep>();
    }

    // Runs after each test, including failed ones. Steps made by obcSteps refer to a list on the
    // test's stack, so they must not remain installed once the test has returned.
    void cleanup() { PrinterParamsSteps::install(PrinterParamsSteps()); }

    void factoriesFollowTheVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("1.1") << 3;
        QTest::newRow("1.0") << 2;
        QTest::newRow("unknown") << 0;
        QTest::newRow("newer") << 4;
    }

    // Both factories know the versions 2 (1.0) and 3 (1.1) and return null for others, older or
    // newer. Only version 3 gives the derived class; a cast of the null pointer gives null again,
    // so the checks hold for the unknown versions too.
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
        // The writer is destroyed at the end of this block, before the file is opened for reading.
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
        // Patch 5 is full cyan with full yellow, whose spectrum is far from that of its
        // neighbours, so a shifted list would be noticed. The comparison is exact.
        QCOMPARE(m2Values(readChart.patches()[5]), m2Values(chart.patches()[5]));
        OBCInfo readObc;
        // The three loads fill the same OBCInfo one after another: the gray patches with their
        // targets, the choices, then the readings belonging to those grays. Each can fail on its
        // own and is checked on its own.
        QVERIFY(reader->loadGrayTargets(readObc));
        QVERIFY(reader->loadOBCAttributes(readObc));
        QVERIFY(reader->loadGrayMeasurements(readObc));
        QCOMPARE(readObc.patches().size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(m2Values(readObc.patches()[i]), m2Values(obc.patches()[i]));
            // The gray readings are written under both conditions; here it is enough that M0 is
            // present, as its values are compared in the workflow and profile tests.
            Quvx::MeasuredColorValue* m0 = nullptr;
            QVERIFY(readObc.patches()[i].measuredColor(ILLUMINATION_M0, m0));
        }
        QCOMPARE(readObc.toAttributeMap(), obc.toAttributeMap());
    }

    // A job without grays is no error: the save succeeds, the chart's groups are there, and no
    // group with "Gray" in its name is created.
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
        // A version 1.0 document takes the text as a whole and then offers chart patches, grays
        // and attributes through separate getters, where the 1.1 class loads them into records.
        QVERIFY(document->deserializeOBCData(text));
        QCOMPARE(document->patches().size(), chart.patchCount());
        QCOMPARE(document->grayPatches().size(), 4);
        QCOMPARE(document->attributeMap().value(QStringLiteral("N35Index")), QStringLiteral("3"));
        int standard = -1;
        QVERIFY(document->calibrationStandard(standard));
        // The calibration standard comes back as a number and must be the one the chart was
        // calibrated with. The variable starts at -1, so one that was never set is caught.
        QCOMPARE(standard, int(KOVA));
        LogCapture log;
        // Text that is no CxF must give false and a log line, and not throw.
        QVERIFY(!document->deserializeOBCData(QStringLiteral("kein CxF")));
        QVERIFY(log.has(QStringLiteral("deSerializeOBCDataFromCxf() failed.")));
    }

    // The facade's OBC build: the facade's own parameter steps, a fresh
    // progress control released afterwards, the OBC data in the profile.
    void facadeBuildsAnOBCProfile()
    {
        // The real steps are needed because this test runs a complete build; cleanup has put in
        // empty ones after the test before.
        PrinterParamsSteps::install(PrinterParamsSteps::facadeSteps());
        const QString path = m_dir.filePath(QStringLiteral("facade OBC.icc"));
        // Four levels per ink give 256 patches for the build; the tests that only write files make
        // do with 16.
        ObcJob job(4);
        TestChartInfo& chart = job.chart;
        OBCInfo& obc = job.obc;
        ProfileSettingsInfo& settings = job.settings;
        LightingInfo& lighting = job.lighting;
        QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
        int status = -1;
        LogCapture log;
        QVERIFY2(facade->createOBCPrinterProfile(path, chart, settings, lighting, obc, status),
                 qPrintable(log.texts().join(QLatin1Char('\n'))));
        // The build may end with status 0 or 79, and both count as success next to the true
        // result. The variable starts at -1, so a status that was never set fails.
        QVERIFY2(status == 0 || status == 79, qPrintable(QString::number(status)));
        // A value of -1 shows that no build is running any more, so the progress control was
        // released.
        QCOMPARE(facade->profileBuildProgress(), -1);
        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> embedded(Cxf3OBCParametersFile::openFromProfile(path, version));
        QVERIFY(embedded);
        QCOMPARE(version, 3);
        // The embedded document is parsed explicitly before the grays are taken from it.
        QVERIFY(embedded->parse());
        OBCInfo read;
        QVERIFY(dynamic_cast<Cxf3OBCParametersFile1_1*>(embedded.get())->loadGrayTargets(read));
        QCOMPARE(read.patches().size(), 4);

        // The OBC data read back from the profile as the facade reads OBC profiles.
        OBCInfo loaded;
        QVERIFY2(facade->loadOBCInfoFromProfile(path, loaded), qPrintable(mainLogText().right(600)));
        QCOMPARE(loaded.toAttributeMap(), obc.toAttributeMap());
        const Quvx::PatchList_t grays = loaded.patches();
        QCOMPARE(grays.size(), obc.patches().size());
        for (int i = 0; i < grays.size(); ++i) {
            for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2}) {
                // The spectra went through the profile, so they are compared by closeness and not
                // for equality.
                QVERIFY(closeValues(spectrumOf(grays[i], condition), spectrumOf(obc.patches()[i], condition)));
            }
            Quvx::ColorValue* target = nullptr;
            QVERIFY(grays[i].targetColor(kQuvColorSpace_CMYK, target));
            // The fourth coordinate is black: 20, 40, 60 and 80 for i from 0 to 3, the order in
            // which fillGrays set them.
            QCOMPARE(target->coordinates().at(3), 20.0 * (i + 1));
        }

        // The built profile can be optimised as an OBC profile with new M0 and M2 measurements.
        const QString optimised = m_dir.filePath(QStringLiteral("facade OBC optimised.icc"));
        TestChartInfo remeasured = pressChart(4);
        QString userError;
        status = -1;
        // The profile built above is the source and the result gets a new path, so the original
        // stays available. The log line checked below shows that the source was recognised as an
        // OBC profile, and the new file must be one as well.
        QVERIFY2(facade->optimizePrinterProfile(optimised, path, settings, remeasured, remeasured.patches(), userError,
                                                ILLUMINATION_M2, 7, status),
                 qPrintable(mainLogText().right(1000)));
        QVERIFY2(status == 0 || status == 79, qPrintable(QString::number(status)));
        QVERIFY(userError.isEmpty());
        QVERIFY(mainLogText().contains(path + QStringLiteral(" Is an OBC Profile.")));
        QVERIFY(facade->isOBCProfile(optimised));
    }

    // The build hands the corrected M2 spectra to the engine and leaves the
    // caller's chart with its readings, so a second build from the same
    // chart corrects the readings again (not the corrected values); the job
    // goes into the profile.
    void obcBuildUsesTheCorrectedSpectra()
    {
        const QString path = m_dir.filePath(QStringLiteral("OBC Drucker.icc"));
        TestChartInfo chart = pressChart(4);
        const QVector<double> before = m2Values(chart.patches()[17]);
        OBCInfo obc;
        fillGrays(obc);
        QStringList calls;
        PrinterParamsSteps steps = obcSteps(calls);
        QVector<QVector<double>> corrections;
        // The original step is copied before the member is replaced. The wrapper calls the copy;
        // calling the member itself would make it call itself without end.
        const auto correct = steps.obcCorrection;
        steps.obcCorrection = [&corrections, correct](Quvx::PatchList_t& patches, const Quvx::PatchList_t& grays,
                                                      const QList<int>& indices, Quvx::PatchList_t& corrected) {
            // Notes what the correction is given for patch 17, one step each of cyan and yellow,
            // before it is changed.
            corrections << m2Values(patches[17]);
            return correct(patches, grays, indices, corrected);
        };
        PrinterParamsSteps::install(steps);
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        KZRStatus status = -1;
        // Two builds from the same chart object under different file names. The chart is
        // deliberately not rebuilt in between, since the test is about what the first build leaves
        // behind.
        for (const QString& built : {path, m_dir.filePath(QStringLiteral("OBC Drucker 2.icc"))}) {
            std::unique_ptr<Cxf3OBCProfileFile> job(Cxf3OBCProfileFile::create(built, 3));
            LogCapture log;
            QVERIFY(job->saveProfile(chart, settings, lighting, obc, nullptr, status));
            // Apart from the lines that withoutRecordDefaults filters out, the build must log
            // nothing.
            QCOMPARE(withoutRecordDefaults(log.lines()), QStringList());
            QCOMPARE(status, 0);
        }
        // Only the entries of the first build are compared: the correction, with four grays and
        // four indices, has to run before the lighting and the settings are handed over.
        QCOMPARE(calls.mid(0, 3), (QStringList{QStringLiteral("correction 4 4"), QStringLiteral("lighting"),
                                               QStringLiteral("settings")}));
        // If the first build had written its result into the chart, the second entry would be 0.98
        // times the first. The check after it shows that the chart is still untouched after the
        // second build.
        QCOMPARE(corrections, (QVector<QVector<double>>{before, before}));
        QCOMPARE(m2Values(chart.patches()[17]), before);

        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> embedded(Cxf3OBCParametersFile::openFromProfile(path, version));
        QVERIFY(embedded);
        QCOMPARE(version, 3);
        QVERIFY(embedded->parse());
        OBCInfo readObc;
        QVERIFY(dynamic_cast<Cxf3OBCParametersFile1_1*>(embedded.get())->loadGrayTargets(readObc));
        QCOMPARE(readObc.patches().size(), 4);
    }

    // Each row breaks one part of the build and names the single log line expected for it; "%1"
    // stands for the profile path.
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
            // Returns one patch fewer than it was given, 15 instead of 16, and still reports
            // success. The build must therefore check the result itself and not rely on the return
            // value.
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
        // Exactly one line may remain, so a failure must be reported once and not again by each
        // caller on the way up.
        QCOMPARE(withoutRecordDefaults(log.texts()), QStringList{message.arg(path)});
        // A failed build leaves no file behind. The rows share the path, so a leftover of one
        // would also show in the next.
        QVERIFY(!QFile::exists(path));
    }

    // Checks that the file holds the attributes of several sources side by side: the step passed
    // by the caller, the gray choices of the OBC record, and TableType, which is not set anywhere
    // in this test.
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

    void obcWorkflowFilesRoundTrip_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("1.1") << 3;
        QTest::newRow("1.0") << 2;
    }

    // Saved and loaded again, an OBC workflow gives back the chart, the
    // greys, the settings, the illuminant and the attributes, and saving
    // what was loaded writes the same text.
    void obcWorkflowFilesRoundTrip()
    {
        // The same steps run for both versions, so each of them must keep the whole job. The
        // version is part of the file names, which keeps the rows apart.
        QFETCH(int, version);
        PrinterParamsSteps::install(PrinterParamsSteps::facadeSteps());
        const QString path = m_dir.filePath(QStringLiteral("Ablauf %1 ä.pwf").arg(version));
        TestChartInfo chart = pressChart(2);
        OBCInfo obc;
        fillGrays(obc);
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        // The ink limit and the illuminant of 6500 are set explicitly so that finding them again
        // shows they came from the file.
        settings.setInkLimit(305);
        LightingInfo lighting;
        // Given as a plain number, the illuminant has to come back as one of the daylight kind.
        lighting.setIlluminant(ViewingIlluminant(6500.0));
        // The OBC choices travel among the workflow's attributes.
        QMap<QString, QString> attributes = obc.toAttributeMap();
        attributes.insert(QStringLiteral("WorkflowStep"), QStringLiteral("Schritt – 3"));
        {
            std::unique_ptr<Cxf3OBCProfileFile> writer(Cxf3OBCProfileFile::create(path, version));
            QVERIFY2(writer->saveOBCWorkflow(chart, obc, settings, lighting, attributes),
                     qPrintable(mainLogText().right(800)));
        }
        const QString text = QString::fromUtf8(fileBytes(path));

        int readVersion = 0;
        std::unique_ptr<Cxf3OBCProfileFile> reader(Cxf3OBCProfileFile::open(path, readVersion));
        QCOMPARE(readVersion, version);
        TestChartInfo readChart;
        OBCInfo readObc;
        ProfileSettingsInfo readSettings;
        LightingInfo readLighting;
        QMap<QString, QString> readAttributes;
        PrinterQAInfo qa;
        LogCapture log;
        // Loading fills the chart, grays, settings, lighting and attributes in one call. The QA
        // record is required by the signature and stays unchecked here; it matters for files that
        // hold a printer-QA workflow.
        QVERIFY2(reader->loadWorkflow(readChart, readObc, readSettings, readLighting, readAttributes, qa),
                 qPrintable(log.texts().join(QLatin1Char('\n')) + mainLogText().right(800)));
        QCOMPARE(readChart.patchCount(), chart.patchCount());
        for (int i = 0; i < chart.patchCount(); ++i)
            QVERIFY(closeValues(m2Values(readChart.patches()[i]), m2Values(chart.patches()[i])));
        QCOMPARE(readObc.patches().size(), 4);
        for (int i = 0; i < 4; ++i) {
            for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2})
                QVERIFY(closeValues(spectrumOf(readObc.patches()[i], condition), spectrumOf(obc.patches()[i], condition)));
        }
        QCOMPARE(readObc.toAttributeMap(), obc.toAttributeMap());
        QCOMPARE(readAttributes.value(QStringLiteral("WorkflowStep")), QStringLiteral("Schritt – 3"));
        QCOMPARE(readSettings.inkLimit(), 305.0);
        QCOMPARE(readLighting.illuminant().kind(), int(ViewingIlluminant::DaylightKind));

        const QString againPath = m_dir.filePath(QStringLiteral("wieder %1.pwf").arg(version));
        std::unique_ptr<Cxf3OBCProfileFile> again(Cxf3OBCProfileFile::create(againPath, version));
        // Saves only what was loaded, none of the original records, so whatever the reader lost or
        // changed appears as a difference between the two texts.
        QVERIFY(again->saveOBCWorkflow(readChart, readObc, readSettings, readLighting, readAttributes));
        // The two files are written at different times, so their dates are taken out before
        // comparing.
        QCOMPARE(withoutDates(QString::fromUtf8(fileBytes(againPath))), withoutDates(text));
    }

    // A version 1.0 workflow file that holds a printer-QA workflow reads
    // through the second reader, after one line for the first.
    void printerQAWorkflowFileLoadsThroughTheSecondReader()
    {
        PrinterQAInfo written;
        // Five of the sixteen patches are enough, and the count is checked again after loading.
        written.controlWedgePatches = pressPatches(2).mid(0, 5);
        const QString text =
            CxfWrapper::getInstance()->serializePrinterQAWorkflowToCxf(written, {{QStringLiteral("Extra"), QStringLiteral("x")}});
        QVERIFY(!text.isEmpty());
        const QString path = m_dir.filePath(QStringLiteral("QA.pwf"));
        QVERIFY(writeBytes(path, text.toUtf8()));
        // Created for version 1.0 directly instead of being opened, so the test decides which
        // class reads the file.
        std::unique_ptr<Cxf3OBCProfileFile> reader(Cxf3OBCProfileFile::create(path, 2));
        TestChartInfo chart;
        OBCInfo obc;
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        QMap<QString, QString> attributes;
        PrinterQAInfo qa;
        LogCapture log;
        QVERIFY(reader->loadWorkflow(chart, obc, settings, lighting, attributes, qa));
        // The chart's printer type and the wedge patches show that the second reader filled the
        // caller's records, although the first one had failed on the same text.
        QCOMPARE(chart.printerType, 1);
        QCOMPARE(qa.controlWedgePatches.size(), 5);
        // The filter keeps the lines that mention loadWorkflow. Exactly one is allowed: the first
        // reader's failure is noted, the second must add none.
        QCOMPARE(log.texts().filter(QStringLiteral("loadWorkflow")),
                 QStringList{QStringLiteral(
                     "Cxf3OBCParametersFile::loadWorkflow(): deserializePrinterWorkflowFromCxf() failed.")});
        QCOMPARE(attributes.value(QStringLiteral("Extra")), QStringLiteral("x"));
    }

    // A reopened version 1.1 OBC workflow hands the chart to the shared
    // measurement model (the chart steps animated, the chart announced once), and the
    // OBC profile builds from what was read.
    void reopenedOBCWorkflowBuildsAProfile()
    {
        PrinterParamsSteps::install(PrinterParamsSteps::facadeSteps());
        const QString path = m_dir.filePath(QStringLiteral("OBC wieder geöffnet.pwxf"));
        {
            // Three levels give 81 patches. The job lives in this block only, so the build below
            // can use nothing but what was read from the file.
            ObcJob job(3);
            std::unique_ptr<Cxf3OBCProfileFile> writer(Cxf3OBCProfileFile::create(path, 3));
            QVERIFY(writer->saveOBCWorkflow(job.chart, job.obc, job.settings, job.lighting, job.obc.toAttributeMap()));
        }
        WorkFlow* workflow = WorkFlow::createInstance(static_cast<eWorkflowType>(8));
        QVERIFY(workflow);
        Quvx::IlluminationModeList before;
        // The workflow starts out with M1, a condition that the file does not contain, so the load
        // begins from settings that do not match the chart.
        before << ILLUMINATION_M1;
        workflow->setIlluminationModes(0, before);
        workflow->setMeasurementCondition(0, ILLUMINATION_M1);
        TestChartInfo chart;
        MeasurementModel measurements(&chart);
        // Loading reaches the model through this shared pointer and not through a parameter. The
        // model works on the same chart object that is passed to loadWorkflow.
        WorkFlow::setSharedMeasurementModel(&measurements);
        // The spies have to be in place before the load, since they record only what is emitted
        // afterwards.
        QSignalSpy animated(&measurements, &MeasurementModel::sgAnimateUpdate);
        QSignalSpy updated(&measurements, &MeasurementModel::sgTestChartInfoUpdated);
        QSignalSpy loaded(&measurements, &MeasurementModel::sgMeasurementFileLoaded);
        OBCInfo obc;
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        QMap<QString, QString> attributes;
        PrinterQAInfo qa;
        int version = 0;
        std::unique_ptr<Cxf3OBCProfileFile> reader(Cxf3OBCProfileFile::open(path, version));
        const bool read = reader->loadWorkflow(chart, obc, settings, lighting, attributes, qa);
        // Reset before the result is checked: a failing QVERIFY2 leaves the function at once, and
        // the shared pointer would then refer to a model on a stack frame that is gone.
        WorkFlow::setSharedMeasurementModel(nullptr);
        QVERIFY2(read, qPrintable(mainLogText().right(800)));

        // The cast brings both sides to the same list type, which QCOMPARE requires. The held
        // conditions are those of the file, and M1 is not among them.
        QCOMPARE(static_cast<QList<eIlluminationMode>>(MeasurementModel::heldConditions(chart.patchesRef())),
                 (QList<eIlluminationMode>{ILLUMINATION_M0, ILLUMINATION_M2}));
        QList<eWorkflowStep> steps;
        for (const QList<QVariant>& signal : qAsConst(animated))
            steps << signal.at(0).value<eWorkflowStep>();
        // The order counts as well as the content: patch set, test chart, measurement, each
        // announced once.
        QCOMPARE(steps, (QList<eWorkflowStep>{eWorkflowStep::PatchSet, eWorkflowStep::TestChart,
                                              eWorkflowStep::Measurement}));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(loaded.count(), 1);
        // The title comes from the attributes set in fillGrays and not from the file name, which
        // is different on purpose.
        QCOMPARE(reader->independentTitle(), QStringLiteral("Graukarte Ü"));

        const QString profile = m_dir.filePath(QStringLiteral("wieder geöffnet.icc"));
        int status = -1;
        // Uses the records just as the load left them, which is the real test of whether a
        // reopened job is complete enough to build from.
        QVERIFY2(QuartzelSDKWrapper::instance()->createOBCPrinterProfile(profile, chart, settings, lighting, obc, status),
                 qPrintable(mainLogText().right(800)));
        QVERIFY2(status == 0 || status == 79, qPrintable(QString::number(status)));
        QVERIFY(QuartzelSDKWrapper::instance()->isOBCProfile(profile));
    }

    // A CxF3 file that holds neither workflow (one ambient colour) loads
    // into nothing.
    void obcWorkflowLoadFailures()
    {
        Quvx::MeasuredColorValue ambient;
        // With no ink and no brightener the factors are all 1, so the spectrum is a flat 0.88 in
        // each band.
        ambient.addColorValue(new Quvx::SpectralColorValue(pressSpectrum({0, 0, 0, 0}, 0), KOVA));
        QString text;
        QVERIFY(CxfWrapper::getInstance()->serializeAmbientMeasurementToCxf(ambient, text));
        const QString path = m_dir.filePath(QStringLiteral("Umgebung.pwf"));
        QVERIFY(writeBytes(path, text.toUtf8()));
        TestChartInfo chart;
        OBCInfo obc;
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        QMap<QString, QString> attributes;
        PrinterQAInfo qa;
        std::unique_ptr<Cxf3OBCProfileFile> old(Cxf3OBCProfileFile::create(path, 2));
        LogCapture log;
        QVERIFY(!old->loadWorkflow(chart, obc, settings, lighting, attributes, qa));
        // The line comes from the second reader, so both have been tried on the file before the
        // load gives up.
        QVERIFY(log.has(QStringLiteral("Cxf3OBCParametersFile::loadWorkflow(): deSerializePrinterQAWorkflowFromCxf() "
                                       "failed.")));
        // The same file is read with the 1.1 class, which fails already when loading the
        // measurements. Both attempts get the same chart, so the last check covers them together:
        // neither may leave patches in it.
        std::unique_ptr<Cxf3OBCProfileFile> current(Cxf3OBCProfileFile::create(path, 3));
        QVERIFY(!current->loadWorkflow(chart, obc, settings, lighting, attributes, qa));
        QVERIFY(log.has(QStringLiteral("Cxf3MeasurementFile1_1::load() failed.")));
        QCOMPARE(chart.patchCount(), 0);
    }

private:
    // Checked for validity in initTestCase and deleted with its contents when the test object
    // goes.
    QTemporaryDir m_dir;
};

// As the class with Q_OBJECT is declared in this source file, its moc code is included below;
// leaving that out breaks the link step.
PALIMOR_TEST_MAIN(TestCxf3OBCFiles)
#include "tst_Cxf3OBCFiles.moc"
