// Printer profiles built and optimised through the C interface, with the
// built-in CMYK profile standing in for a printer whose colours are known.

#include "PrinterTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <thread>

using namespace EngineTest;
using namespace PrinterTest;

namespace {

// Owns a parameter handle for one scope. QVERIFY and QCOMPARE return from a test at the first
// failure, so the release has to sit in a destructor. Copying the struct would release the handle
// twice; this holds for Stream, Progress and Map as well.
struct Params {
    QuvProfilePrinterParamsRef handle = QuvProfilePrinterParamsCreate(nullptr);
    ~Params() { QuvProfilePrinterParamsRelease(handle); }
};

struct Stream {
    QuvStreamHandle handle = QuvCxf3OpenStream(nullptr);
    ~Stream() { QuvCxf3CloseStream(handle, nullptr); }
};

// Counts up to 100, the value buildsAProfileOfThePrinter expects once a build is over.
struct Progress {
    QuvProgressControlRef handle = QuvProgressControlObjectCreate(100, nullptr);
    ~Progress() { QuvProgressControlObjectRelease(handle); }
};

struct Map {
    QuvNameValueMapRef handle = QuvNameValueMapCreate(nullptr);
    ~Map() { QuvNameValueMapRelease(handle); }
};

// A chart printed on the "true" printer: device colours and their L*a*b*.
struct Chart {
    // The two colour vectors own the colours, and the handle vectors list the same colours as the
    // arrays the C interface takes. Entry i of all four belongs to one patch, and the handles are
    // good only while the chart lives.
    std::vector<Color> targets;
    std::vector<Color> measured;
    std::vector<QuvColorRef> targetHandles;
    std::vector<QuvColorRef> measuredHandles;

    void add(std::vector<double> cmyk, const cmsCIELab& lab)
    {
        targets.push_back(color(std::move(cmyk), kQuvColorSpace_CMYK));
        measured.push_back(labColor(lab));
        // The handles are taken after the colours are stored, because the vectors are their
        // owners.
        targetHandles.push_back(targets.back().get());
        measuredHandles.push_back(measured.back().get());
    }
    int count() const { return int(targets.size()); }
};

// A full grid of the four inks: 3 levels give 81 patches, 4 give 256 and 5 give 625. It needs at
// least 2 levels, as the step divides by levels - 1.
Chart gridChart(const LcmsLab& printer, int levels, double lightnessShift = 0)
{
    Chart chart;
    for (int c = 0; c < levels; ++c)
        for (int m = 0; m < levels; ++m)
            for (int y = 0; y < levels; ++y)
                for (int k = 0; k < levels; ++k) {
                    // With 5 levels the step is 25, so each ink takes 0, 25, 50, 75 and 100
                    // percent.
                    const double step = 100.0 / (levels - 1);
                    std::vector<double> cmyk = {c * step, m * step, y * step, k * step};
                    cmsCIELab lab = printer.lab(cmyk.data());
                    // A negative shift plays a printer that prints darker. L* cannot go below 0,
                    // so a patch at L* 8 shifted by -12 is recorded as 0.
                    lab.L = std::max(0.0, lab.L + lightnessShift);
                    chart.add(cmyk, lab);
                }
    return chart;
}

void setCmykParameters(QuvProfilePrinterParamsRef params, bool embed)
{
    KZRStatus status = 0;
    QuvProfilePrinterParamsSetColorSpace(params, kQuvColorSpace_CMYK, &status);
    // A failed check leaves only this helper; the calling function carries on with the parameters
    // as they are.
    QVERIFY(status == 0);
    // At most 300 percent of ink in total. blackLimitedProfile replaces it with 320 in its adjust
    // function, which runs after this one.
    QuvInkLimitRef limit = QuvInkLimitCreate(kQuvColorSpace_CMYK, 300, &status);
    QuvProfilePrinterParamsSetInkLimit(params, limit, &status);
    QuvInkLimitRelease(limit);
    QVERIFY(status == 0);
    // Small tables: quick builds.
    QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, 1, kQuvColorSpace_CMYK, &status);
    // This size gives 17 nodes along each side, the count maximumBlackHoldsOnEveryNode expects;
    // another value here breaks that test.
    QuvProfilePrinterParamsSetTableSizeBToAWithEnum(params, 1, &status);
    QuvProfilePrinterParamsSetEnableCxfData(params, embed, &status);
    QVERIFY(status == 0);
}

// Mean and largest colour difference between a profile's A2B and the true
// printer over random device colours.
std::pair<double, double> recoveryErrors(const QString& profile, const LcmsLab& truth)
{
    LcmsLab built(profile, TYPE_CMYK_DBL);
    // A profile that cannot be opened returns errors no threshold accepts, so callers need no
    // check of their own.
    if (!built.isValid())
        return {1e9, 1e9};
    // The fixed seed gives the same device colours in each run, so the thresholds do not depend on
    // chance.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> percent(0, 100);
    double sum = 0, largest = 0;
    const int samples = 400;
    for (int i = 0; i < samples; ++i) {
        const double cmyk[4] = {percent(random), percent(random), percent(random), percent(random)};
        const cmsCIELab made = built.lab(cmyk);
        const cmsCIELab wanted = truth.lab(cmyk);
        // The built profile and the true printer get the same inks, and the resulting colours are
        // compared.
        const double error = cmsCIE2000DeltaE(&made, &wanted, 1, 1, 1);
        sum += error;
        largest = std::max(largest, error);
    }
    return {sum / samples, largest};
}

// Colour difference (CIE 2000) of device values taken to L*a*b* and back
// through a profile's tables; back takes the device values come back.
double roundTripError(const LcmsLab& profile, const double* cmyk, double* back = nullptr)
{
    // Used when the caller does not ask for the device values.
    double device[4];
    const cmsCIELab lab = profile.lab(cmyk);
    profile.device(lab, back ? back : device);
    const cmsCIELab again = profile.lab(back ? back : device);
    // The comparison is made in L*a*b* and not in inks, since different CMYK mixtures can print
    // the same colour: a grey may return with more black and less of the other three inks and
    // still be right.
    return cmsCIE2000DeltaE(&lab, &again, 1, 1, 1);
}

// Device values (0-100) at every node of a PCS-to-device table, read back
// with LittleCMS: the lattice's outputs through the table's output curves.
std::vector<std::vector<double>> tableNodes(const QString& path, cmsTagSignature tag)
{
    std::vector<std::vector<double>> nodes;
    // The profile has to stay open to the end of the function: the table read from it belongs to
    // it.
    LcmsProfile profile = openLcms(path);
    const auto* table = profile ? static_cast<const cmsPipeline*>(cmsReadTag(profile.get(), tag)) : nullptr;
    // A missing file, tag or lattice gives an empty list, which the caller's node count turns into
    // a failure.
    if (!table)
        return nodes;
    // A table is a chain of stages; the walk skips curves or matrices that come before the
    // lattice.
    cmsStage* lattice = cmsPipelineGetPtrToFirstStage(table);
    while (lattice && cmsStageType(lattice) != cmsSigCLutElemType)
        lattice = cmsStageNext(lattice);
    if (!lattice)
        return nodes;
    const cmsUInt32Number outputs = cmsStageOutputChannels(lattice);
    // Collects copies of the stages that follow the lattice. Copies are needed because a pipeline
    // frees its stages, and the originals belong to the profile's table.
    cmsPipeline* after = cmsPipelineAlloc(nullptr, outputs, cmsPipelineOutputChannels(table));
    for (cmsStage* stage = cmsStageNext(lattice); stage; stage = cmsStageNext(stage))
        cmsPipelineInsertStage(after, cmsAT_END, cmsStageDup(stage));
    // The sampler takes a plain function pointer, so the lambda below cannot capture anything;
    // what it needs travels through this struct.
    struct Reading {
        cmsPipeline* after;
        std::vector<std::vector<double>>* nodes;
    } reading{after, &nodes};
    auto inspect = [](const cmsUInt16Number*, cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
        auto* r = static_cast<Reading*>(cargo);
        cmsUInt16Number device[cmsMAXCHANNELS] = {0};
        // In inspect mode out holds the values stored at the node. They are not yet ink amounts:
        // the remaining stages have to be applied first.
        cmsPipelineEval16(out, device, r->after);
        std::vector<double> values;
        for (cmsUInt32Number c = 0; c < cmsPipelineOutputChannels(r->after); ++c)
            values.push_back(100.0 * device[c] / 65535.0);
        r->nodes->push_back(values);
        return TRUE;
    };
    // Calls inspect once per node and, with SAMPLER_INSPECT, writes nothing back to the lattice.
    cmsStageSampleCLut16bit(lattice, inspect, &reading, SAMPLER_INSPECT);
    cmsPipelineFree(after);
    return nodes;
}

// An unreadable file gives an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// Builds profiles from charts computed with a known printer, then asks LittleCMS how well they
// reproduce it. initTestCase prepares the printer and one full build; later slots copy that
// profile or use it as the reference of an optimisation, so they must write their results to other
// files.
class tst_QuartzelPrinterBuild : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // The known printer: it supplies the measurements of the charts and is also the judge of the
    // results. It is created in initTestCase and needed by the slots after it.
    std::unique_ptr<LcmsLab> m_printer;
    QString m_built;
    // The chart written out as text by a stream of its own, to compare with what the build embeds.
    QString m_document;
    // Status and last progress of the shared build, kept so that buildsAProfileOfThePrinter can
    // judge them later.
    KZRStatus m_buildStatus = -1;
    int m_finalProgress = -1;
    std::map<QString, QString> m_blackLimited; // profiles by maximum black and full black

    QString pathOf(const QString& name) const { return m_folder.filePath(name); }

    // A profile of ink limit 320 whose black generation is the program's:
    // preset 4 from black start 40 to the maximum black, intelligent black.
    QString blackLimitedProfile(double maximumBlack, bool fullBlack)
    {
        // The name is also the key of the cache, for instance black-90.icc or black-90-full.icc.
        // Another parameter added to this method must become part of it, or two different profiles
        // would share one entry.
        const QString name = QStringLiteral("black-%1%2.icc").arg(maximumBlack).arg(fullBlack ? "-full" : "");
        // The rows for the three intents ask for the same profile, so each combination is built
        // once and reused.
        if (m_blackLimited.count(name))
            return m_blackLimited[name];
        const QString path = pathOf(name);
        KZRStatus status = -1;
        QuvDeviceProfileRef profile = build(gridChart(*m_printer, 5), path, nullptr, &status, false,
            [&](QuvProfilePrinterParamsRef params) {
                KZRStatus set = -1;
                // Replaces the limit of 300 set by setCmykParameters; the node test checks totals
                // against this 320.
                QuvInkLimitRef limit = QuvInkLimitCreate(kQuvColorSpace_CMYK, 320, &set);
                QuvProfilePrinterParamsSetInkLimit(params, limit, &set);
                QuvInkLimitRelease(limit);
                // A failure here leaves the lambda only. It is recorded for the running test, but
                // the build still goes on.
                QCOMPARE(set, KZRStatus(0));
                double* black = nullptr;
                double* position = nullptr;
                int count = 0;
                // The engine fills in the two arrays and their length and keeps ownership, so they
                // are not freed here. The curve must be passed on before another preset is asked
                // for.
                QuvBlackGenerationGetPresetBlackCurve(4, &black, &position, &count, 40, maximumBlack, &set);
                QuvBlackGenerationRef generation = QuvBlackGenerationCreate(fullBlack, true, black, position, count, 4,
                    50, &set);
                QuvProfilePrinterParamsSetBlackGeneration(params, generation, &set);
                QuvBlackGenerationRelease(generation);
                QCOMPARE(set, KZRStatus(0));
            });
        // A failed build is not entered in the cache, so the next row tries again and reports its
        // own failure.
        if (!profile)
            return QString();
        // Only the file is needed from here on; the returned handle is released at once.
        QuvDeviceProfileRelease(profile);
        return m_blackLimited[name] = path;
    }

    // Builds the chart through QuvCxf3CreateProfileAdv; the stream carries
    // the chart as its document.
    QuvDeviceProfileRef build(const Chart& chart, const QString& path, QuvProgressControlRef progress,
        KZRStatus* status, bool embed = true, const std::function<void(QuvProfilePrinterParamsRef)>& adjust = {})
    {
        Params params;
        setCmykParameters(params.handle, embed);
        if (adjust)
            adjust(params.handle);
        Stream stream;
        // Mind the order of the arrays: this call takes the measurements before the targets,
        // QuvCxf3CreateProfileAdv below takes the targets first.
        QuvCxf3AddData(stream.handle, chart.count(), chart.measuredHandles.data(), chart.targetHandles.data(),
            params.handle, nullptr, nullptr, nullptr);
        Map meta;
        QuvNameValueMapAddValue(meta.handle, text("CreatorApp").get(), text("Palimor").get(), nullptr);
        return QuvCxf3CreateProfileAdv(stream.handle, chart.targetHandles.data(), chart.measuredHandles.data(),
            text(path).get(), chart.count(), params.handle, meta.handle, progress, status);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // Read with device values from 0 to 100, the range gridChart produces.
        m_printer = std::make_unique<LcmsLab>(builtinProfile("CMYK-Profile.icc"), TYPE_CMYK_DBL);
        QVERIFY(m_printer->isValid());
        const Chart chart = gridChart(*m_printer, 5);
        m_built = pathOf("built.icc");
        Progress progress;
        QuvDeviceProfileRef profile = build(chart, m_built, progress.handle, &m_buildStatus);
        // Read before the Progress object goes out of scope and releases the control.
        m_finalProgress = QuvProgressControlGetCurrentValue(progress.handle, nullptr);
        QVERIFY(profile);
        QuvDeviceProfileRelease(profile);
        // A second stream with the same chart: the one inside build() is gone by now, so the
        // document is written again for the comparison.
        Stream stream;
        Params params;
        QuvCxf3AddData(stream.handle, chart.count(), chart.measuredHandles.data(), chart.targetHandles.data(),
            params.handle, nullptr, nullptr, nullptr);
        char* textOut = nullptr;
        int length = 0;
        QuvCxf3WriteStream(stream.handle, &textOut, &length, nullptr);
        // The length comes from the engine and is used as given, instead of relying on a closing
        // zero.
        m_document = QString::fromUtf8(textOut, length);
        QuvUniCStringRelease(textOut);
    }

    // The profile follows the printer, carries the job's document and the
    // meta data, and the progress ends at 100.
    void buildsAProfileOfThePrinter()
    {
        // KZR_TARGET_INVALID_DATA is accepted as well: the engine can report doubtful patches and
        // still deliver a profile.
        QVERIFY(m_buildStatus == 0 || m_buildStatus == KZR_TARGET_INVALID_DATA);
        QCOMPARE(m_finalProgress, 100);
        const auto [mean, largest] = recoveryErrors(m_built, *m_printer);
        qInfo("recovery: mean %.3f, max %.3f", mean, largest);
        // The chart has only 5 steps per ink and the samples fall between them, so this measures
        // the interpolation as well as the patches.
        QVERIFY(mean <= 1.0);
        QVERIFY(largest <= 5.0);

        KZRStatus status = -1;
        QuvUniStringRef embedded = QuvProfileGetCxfDataBuffer(text(m_built).get(), &status);
        QCOMPARE(status, 0);
        QVERIFY(embedded);
        const QString document = toQString(embedded);
        QuvUniStringRelease(embedded);
        // The number of objects is compared, not the full text.
        QCOMPARE(document.count("<cc:Object "), m_document.count("<cc:Object "));
        QVERIFY(document.contains("Target"));

        Profile opened = openProfile(m_built);
        QVERIFY(opened);
        QuvNameValueMapRef meta = QuvProfileGetMetaDataMap(opened.get(), &status);
        QCOMPARE(status, 0);
        QuvUniStringRef creator = QuvNameValueMapGetValue(meta, text("CreatorApp").get(), &status);
        QCOMPARE(toQString(creator), QStringLiteral("Palimor"));
        QuvUniStringRelease(creator);
    }

    void embedsNothingWhenNotAsked()
    {
        const Chart chart = gridChart(*m_printer, 4);
        const QString path = pathOf("plain.icc");
        KZRStatus status = -1;
        QuvDeviceProfileRef profile = build(chart, path, nullptr, &status, false);
        QVERIFY(profile);
        QuvDeviceProfileRelease(profile);
        // No embedded data is not an error: the buffer is null and the status is still 0.
        QVERIFY(QuvProfileGetCxfDataBuffer(text(path).get(), &status) == nullptr);
        QCOMPARE(status, 0);
    }

    // A stop asked before or during the build ends it with 53 and leaves an
    // existing file as it was.
    void cancelLeavesTheFileAlone()
    {
        const Chart chart = gridChart(*m_printer, 5);
        const QString path = pathOf("cancelled.icc");
        // A finished profile is put in the place of the output, so that a write by a stopped build
        // would be noticed.
        QVERIFY(QFile::copy(m_built, path));
        const QByteArray before = fileBytes(path);

        Progress early;
        // Stopped before the build has begun; the request must still be there when the build looks
        // for it.
        QuvProgressControlStopProcess(early.handle, nullptr);
        KZRStatus status = -1;
        QVERIFY(!build(chart, path, early.handle, &status));
        QCOMPARE(status, 53);

        Progress late;
        // Tells the thread that the build has returned. Without it, a build that ended before
        // progress 5 would leave the thread waiting and join() would never come back.
        std::atomic<bool> done{false};
        std::thread stopper([&] {
            while (!done && QuvProgressControlGetCurrentValue(late.handle, nullptr) < 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // The stop comes from another thread while build() is running below, as it would from
            // a user interface.
            QuvProgressControlStopProcess(late.handle, nullptr);
        });
        QuvDeviceProfileRef profile = build(chart, path, late.handle, &status);
        // Has to come before join(), because the thread may still be waiting for progress.
        done = true;
        stopper.join();
        QVERIFY(!profile);
        QCOMPARE(status, 53);
        // Covers both attempts, as they had the same output path.
        QCOMPARE(fileBytes(path), before);
    }

    void refusesBadInput()
    {
        const Chart chart = gridChart(*m_printer, 3);
        Params params;
        setCmykParameters(params.handle, false);
        const auto path = text(pathOf("bad.icc"));
        KZRStatus status = -1;
        // No stream and a count of 0, with arrays that are otherwise good.
        QVERIFY(!QuvCxf3CreateProfileAdv(0, chart.targetHandles.data(), chart.measuredHandles.data(), path.get(), 0,
            params.handle, nullptr, nullptr, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);

        QVERIFY(!QuvCxf3CreateProfileAdv(0, chart.targetHandles.data(), chart.measuredHandles.data(), path.get(),
            chart.count(), nullptr, nullptr, nullptr, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);

        // RGB targets for CMYK parameters.
        Color rgb = color({10, 20, 30}, kQuvColorSpace_RGB);
        std::vector<QuvColorRef> targets = chart.targetHandles;
        // One wrong target among 81 is enough, so the colour space has to be checked for each
        // patch and not just the first. The list is a copy, which leaves the chart usable for the
        // next call.
        targets[3] = rgb.get();
        QVERIFY(!QuvCxf3CreateProfileAdv(0, targets.data(), chart.measuredHandles.data(), path.get(), chart.count(),
            params.handle, nullptr, nullptr, &status));
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);

        // Five patches are no chart.
        QVERIFY(!QuvCxf3CreateProfileAdv(0, chart.targetHandles.data(), chart.measuredHandles.data(), path.get(), 5,
            params.handle, nullptr, nullptr, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QVERIFY(!QFile::exists(pathOf("bad.icc")));
    }

    // New measurements of a printer that now prints darker pull the
    // optimised profile towards them; the reference's chart fills the rest.
    void optimisationFollowsNewMeasurements()
    {
        // 81 patches, each up to 4 L* darker than the printer that m_built describes.
        const Chart darker = gridChart(*m_printer, 3, -4.0);
        const QString output = pathOf("optimised.icc");
        Params params;
        KZRStatus status = -1;
        QuvProfilePrinterParamsSetEnableCxfData(params.handle, true, &status);
        Progress progress;
        QuvDeviceProfileRef profile = QuvProfileCreateOptimizedAdv(text(m_built).get(), darker.targetHandles.data(),
            darker.measuredHandles.data(), text(output).get(), darker.count(), params.handle, progress.handle,
            nullptr, nullptr, &status);
        QVERIFY2(status == 0 || status == KZR_TARGET_INVALID_DATA, qPrintable(QString::number(status)));
        QVERIFY(profile);
        QuvDeviceProfileRelease(profile);

        LcmsLab optimised(output, TYPE_CMYK_DBL);
        QVERIFY(optimised.isValid());
        // Sums over the patches of the distance to the new measurements, from the printer as it
        // was and from the optimised profile.
        double before = 0, after = 0;
        for (int i = 0; i < darker.count(); ++i) {
            const std::vector<double> cmyk = coordinates(darker.targetHandles[size_t(i)]);
            const std::vector<double> wanted = coordinates(darker.measuredHandles[size_t(i)]);
            const cmsCIELab goal = {wanted[0], wanted[1], wanted[2]};
            before += deltaE(m_printer->lab(cmyk.data()), goal);
            after += deltaE(optimised.lab(cmyk.data()), goal);
        }
        qInfo("distance to the new measurements: reference %.2f, optimised %.2f", before / darker.count(),
            after / darker.count());
        // At least half of the distance must be gone. Full agreement is not asked for, since the
        // result also holds the colours of the old chart.
        QVERIFY(after < 0.5 * before);

        QuvUniStringRef embedded = QuvProfileGetCxfDataBuffer(text(output).get(), &status);
        QVERIFY(embedded);
        // 625 is the 5-level chart embedded in m_built, so the data of the reference must have
        // been carried over.
        QVERIFY(toQString(embedded).count("<cc:Object ") >= 625);
        QuvUniStringRelease(embedded);
    }

    // A press that has become much darker moves the reference's darkest
    // colours by more than their lightness: they stop at L* 0 and the
    // optimisation still builds.
    void muchDarkerPressStillOptimises()
    {
        const Chart darker = gridChart(*m_printer, 3, -12.0);
        const QString output = pathOf("much-darker.icc");
        Params params;
        KZRStatus status = -1;
        QuvProfilePrinterParamsSetEnableCxfData(params.handle, false, &status);
        QuvDeviceProfileRef profile = QuvProfileCreateOptimizedAdv(text(m_built).get(), darker.targetHandles.data(),
            darker.measuredHandles.data(), text(output).get(), darker.count(), params.handle, nullptr, nullptr, nullptr,
            &status);
        QVERIFY2(status == 0 || status == KZR_TARGET_INVALID_DATA, qPrintable(QString::number(status)));
        QVERIFY(profile);
        QuvDeviceProfileRelease(profile);
        LcmsLab optimised(output, TYPE_CMYK_DBL);
        QVERIFY(optimised.isValid());
        const double black[4] = {100, 100, 100, 100};
        // Full ink on all four channels is the darkest end of the chart, where the shift runs into
        // L* 0; it must still come out darker than before.
        QVERIFY(optimised.lab(black).L < m_printer->lab(black).L);
    }

    // A reference without embedded data is rebuilt from its A2B table.
    void optimisesAProfileWithoutEmbeddedData()
    {
        // The measurements agree with the reference, so a good result must stay close to the true
        // printer.
        const Chart same = gridChart(*m_printer, 3);
        const QString output = pathOf("from-a2b.icc");
        Params params;
        KZRStatus status = -1;
        QuvDeviceProfileRef profile = QuvProfileCreateOptimizedAdv(text(builtinProfile("CMYK-Profile.icc")).get(),
            same.targetHandles.data(), same.measuredHandles.data(), text(output).get(), same.count(), params.handle,
            nullptr, nullptr, nullptr, &status);
        QVERIFY(profile);
        QuvDeviceProfileRelease(profile);
        const auto [mean, largest] = recoveryErrors(output, *m_printer);
        qInfo("rebuilt from the A2B table: mean %.3f, max %.3f", mean, largest);
        QVERIFY(mean <= 1.0);

        // The reference is the missing file here; the chart and the parameters are the same as in
        // the call that worked.
        QVERIFY(!QuvProfileCreateOptimizedAdv(text(pathOf("missing.icc")).get(), same.targetHandles.data(),
            same.measuredHandles.data(), text(output).get(), same.count(), params.handle, nullptr, nullptr, nullptr,
            &status));
        QCOMPARE(status, KZR_FILE_OPEN_ERROR);
    }

    // The maximum black is the most black any node of the three PCS-to-device
    // tables holds, as the ink limit is the most ink, also for colours darker
    // or more colourful than the printer makes with that much black; the
    // tables still use the black they may, and the printer's own colours come
    // back through them.
    void maximumBlackHoldsOnEveryNode_data()
    {
        QTest::addColumn<double>("maximumBlack");
        QTest::addColumn<bool>("fullBlack");
        QTest::addColumn<int>("intent");
        const char* intents[] = {"perceptual", "colorimetric", "saturation"};
        // Maximum black and full black. Three pairs with three intents make nine rows, each with
        // its own name in the report.
        const std::pair<double, bool> generations[] = {{90, false}, {90, true}, {70, false}};
        for (const auto& [maximum, full] : generations)
            for (int intent = 0; intent <= 2; ++intent)
                QTest::addRow("K %g%s, %s", maximum, full ? " full black" : "", intents[intent]) << maximum << full << intent;
    }

    void maximumBlackHoldsOnEveryNode()
    {
        QFETCH(double, maximumBlack);
        QFETCH(bool, fullBlack);
        QFETCH(int, intent);
        const QString path = blackLimitedProfile(maximumBlack, fullBlack);
        QVERIFY(!path.isEmpty());
        // The intent numbers 0, 1 and 2 pick the perceptual, colorimetric and saturation table in
        // this order.
        const cmsTagSignature tags[] = {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag};
        const std::vector<std::vector<double>> nodes = tableNodes(path, tags[intent]);
        QCOMPARE(int(nodes.size()), 17 * 17 * 17);
        constexpr double tolerance = 0.05; // percent: a 16-bit step is 0.0015
        int over = 0;
        double largestBlack = 0, largestTotal = 0;
        std::vector<double> worst;
        for (const std::vector<double>& node : nodes) {
            QCOMPARE(int(node.size()), 4);
            // Index 3 is black. Nodes over the limit are counted and the worst one kept, so a
            // failure shows how far it went instead of stopping at the first.
            if (node[3] > maximumBlack + tolerance)
                ++over;
            if (node[3] > largestBlack) {
                largestBlack = node[3];
                worst = node;
            }
            largestTotal = std::max(largestTotal, node[0] + node[1] + node[2] + node[3]);
        }
        QVERIFY2(over == 0, qPrintable(QStringLiteral("%1 nodes above K %2, up to %3").arg(over).arg(maximumBlack)
                                           .arg(show(worst))));
        QVERIFY2(largestTotal <= 320 + tolerance, qPrintable(QString::number(largestTotal)));
        // Guards the other side: a table that avoided black altogether would pass the limit above.
        // For K 90 a node must hold more than 87.
        QVERIFY2(largestBlack > maximumBlack - 3, qPrintable(QString::number(largestBlack)));

        // Colours the printer makes within the limits come back through the
        // colorimetric table (and the profile's own device-to-PCS table); a
        // black clamped after the separation misses them (K 90 full black:
        // mean 1.17, max 5.5).
        if (intent != INTENT_RELATIVE_COLORIMETRIC)
            return;
        LcmsLab built(path, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY(built.isValid());
        std::mt19937 random(5);
        std::uniform_real_distribution<double> percent(0, 100);
        double sum = 0, largest = 0;
        const int samples = 500;
        for (int i = 0; i < samples; ++i) {
            // Black is drawn only up to its maximum, since colours that need more are not expected
            // to come back.
            double cmyk[4] = {percent(random), percent(random), percent(random), percent(random) * maximumBlack / 100};
            const double total = cmyk[0] + cmyk[1] + cmyk[2] + cmyk[3];
            // Scales the inks together to at most 320 percent, keeping their proportions: a total
            // of 360 is multiplied by 0.889. Smaller totals keep the factor 1, and so does a total
            // of 0, where the division gives infinity.
            for (double& value : cmyk)
                value *= std::min(1.0, 320 / total);
            const double error = roundTripError(built, cmyk);
            sum += error;
            largest = std::max(largest, error);
        }
        qInfo("largest black %.2f; round trip within the limits: mean %.3f, max %.2f", largestBlack, sum / samples,
            largest);
        // The threshold lies below the mean of 1.17 named above for a black that is merely
        // clamped, so such a table would fail.
        QVERIFY2(sum / samples <= 0.95, qPrintable(QString::number(sum / samples)));
        QVERIFY2(largest <= 5.0, qPrintable(QString::number(largest)));
    }

    // Colours on the gamut's surface (solids, overprints, the single-ink
    // ramps) come back through the colorimetric table: the table's nodes
    // around them print the printer's own edge, not a boundary estimate
    // drawn a little inside it.
    void colorimetricTableKeepsTheGamutSurface()
    {
        // The tables' sizes a new printer workflow starts with.
        const QString path = pathOf("surface.icc");
        KZRStatus status = -1;
        QuvDeviceProfileRef profile = build(gridChart(*m_printer, 5), path, nullptr, &status, false,
            [](QuvProfilePrinterParamsRef params) {
                // Overrides the small tables of setCmykParameters, whose coarse grid suits the
                // quick builds of the other tests.
                QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, 2, kQuvColorSpace_CMYK, nullptr);
                QuvProfilePrinterParamsSetTableSizeBToAWithEnum(params, 3, nullptr);
            });
        QVERIFY(profile);
        QuvDeviceProfileRelease(profile);
        LcmsLab built(path, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY(built.isValid());
        // No colour here uses more than 200 percent of ink, so the limit of 300 does not affect
        // the result.
        const std::array<double, 4> surface[] = {{100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0}, {0, 100, 100, 0},
            {100, 0, 100, 0}, {100, 100, 0, 0}, {50, 0, 0, 0}, {0, 30, 0, 0}, {0, 0, 60, 0}, {0, 70, 70, 0},
            {40, 0, 40, 0}, {0, 0, 0, 100}};
        QStringList report;
        double sum = 0, largest = 0;
        for (const auto& cmyk : surface) {
            // Keeps the returned inks so the report can show which ones changed, for instance a
            // pure cyan that came back with some magenta.
            double back[4];
            const double error = roundTripError(built, cmyk.data(), back);
            sum += error;
            largest = std::max(largest, error);
            report << QString("%1 -> %2: %3").arg(show({cmyk.begin(), cmyk.end()}), show({back, back + 4}))
                          .arg(error, 0, 'f', 2);
        }
        const double mean = sum / std::size(surface);
        qInfo("%s", qPrintable(report.join("; ")));
        // The limits are tighter than for the random colours in maximumBlackHoldsOnEveryNode, and
        // the largest error counts too, as one bad solid would be lost in the mean of twelve.
        QVERIFY2(mean <= 0.4 && largest <= 1.2, qPrintable(QString("mean %1, max %2").arg(mean).arg(largest)));
    }

    void samplesTheAToBTable()
    {
        QuvColorRef* targets = nullptr;
        QuvColorRef* measured = nullptr;
        int count = 0;
        KZRStatus status = -1;
        QuvProfileGetColorDataFromAtoB(text(builtinProfile("CMYK-Profile.icc")).get(), &targets, &measured, &count,
            &status);
        QCOMPARE(status, 0);
        // Six steps per ink give 1296 patches.
        QCOMPARE(count, 6 * 6 * 6 * 6);
        double largest = 0;
        // Every 37th patch is enough, 36 in all, spread over the whole chart.
        for (int i = 0; i < count; i += 37) {
            const std::vector<double> cmyk = coordinates(targets[i]);
            const std::vector<double> lab = coordinates(measured[i]);
            QCOMPARE(int(cmyk.size()), 4);
            largest = std::max(largest, deltaE(m_printer->lab(cmyk.data()), {lab[0], lab[1], lab[2]}));
        }
        QVERIFY(largest < 0.01);
        // Both arrays belong to the caller and are released before the calls below reuse the
        // pointers.
        QuvReleaseChart(targets, count);
        QuvReleaseChart(measured, count);

        QuvProfileGetColorDataFromAtoB(text(builtinProfile("sRGB-Profile.icc")).get(), &targets, &measured, &count,
            &status);
        // This RGB profile has no A2B table to sample, which is a status of its own and not a
        // failure to open the file.
        QCOMPARE(status, KZR_ICC_MISS_TAG);
        QuvProfileGetColorDataFromAtoB(text(pathOf("missing.icc")).get(), &targets, &measured, &count, &status);
        QCOMPARE(status, KZR_FILE_OPEN_ERROR);
    }

    // The preset curves start at paper with no black, rise from the black
    // start and end at the maximum black; they stay the engine's.
    void presetBlackCurves()
    {
        double* black = nullptr;
        double* position = nullptr;
        int count = 0;
        KZRStatus status = -1;
        // Strengths 0 to 8 are valid; 9 and -1, just outside, are refused below.
        for (int strength = 0; strength <= 8; ++strength) {
            QuvBlackGenerationGetPresetBlackCurve(strength, &black, &position, &count, 20, 90, &status);
            QCOMPARE(status, 0);
            // At least three points: paper, the end of the stretch without black, and the maximum.
            QVERIFY(count >= 3);
            QCOMPARE(black[0], 0.0);
            QCOMPARE(black[count - 1], 90.0);
            QCOMPARE(position[count - 1], 100.0);
            for (int i = 1; i < count; ++i) {
                // Neither list may go backwards, otherwise a tone would have two amounts of black.
                // Equal neighbours are allowed, as in the stretch before the black start.
                QVERIFY(black[i] >= black[i - 1]);
                QVERIFY(position[i] >= position[i - 1]);
                // 20 is the black start passed in, so points up to and including it must hold no
                // black.
                if (position[i] <= 20)
                    QCOMPARE(black[i], 0.0);
            }
        }
        QuvBlackGenerationGetPresetBlackCurve(9, &black, &position, &count, 20, 90, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QuvBlackGenerationGetPresetBlackCurve(-1, &black, &position, &count, 20, 90, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
    }

    // K at L positions: through the points, flat outside them.
    void curveInterpolation()
    {
        const double k[] = {0, 0, 50, 100};
        const double l[] = {0, 30, 70, 100};
        // -10 and 110 lie outside the curve and must give the end values 0 and 100. 50 lies
        // between the points at 30 and 70.
        const double at[] = {-10, 0, 30, 70, 100, 110, 50};
        double out[7] = {};
        QCOMPARE(QuvBlackGenerationGetCurveInterpolation(k, l, 4, at, out, 7), KZRStatus(0));
        QCOMPARE(out[0], 0.0);
        QCOMPARE(out[2], 0.0);
        QCOMPARE(out[3], 50.0);
        QCOMPARE(out[4], 100.0);
        QCOMPARE(out[5], 100.0);
        // Between K 0 at 30 and K 50 at 70 a straight line would give 25. The test asks only for a
        // value strictly between the neighbours, so a smooth curve passes too.
        QVERIFY(out[6] > 0 && out[6] < 50);
        QCOMPARE(QuvBlackGenerationGetCurveInterpolation(nullptr, l, 4, at, out, 7), KZRStatus(KZR_BAD_PARAMETER));
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_QuartzelPrinterBuild)
#include "tst_QuartzelPrinterBuild.moc"
